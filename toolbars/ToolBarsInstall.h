#pragma once

// Makes the UI manager build the secondary tool frame of this library. Call
// before the manager is created.
void installToolBarFrame();
