#pragma once

// Makes the UI manager's window host open the settings dialog.
void installSettingsDialog();
