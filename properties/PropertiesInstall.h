#pragma once

// Makes the UI manager's window host open the properties dialog.
void installPropertiesDialog();
