#pragma once

// Makes the dual-pen board available to the UI manager.
void installDualPen();
