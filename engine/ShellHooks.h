#pragma once

// Gives the shell's windows the engine's canvases: the main window places
// canvases it does not know how to build. Called once before the windows
// are created.
void installCanvasHooks();
