#pragma once

// The small X11 layer of the main program: questions that Qt does not answer
// itself. Every call is safe without an X connection (offscreen tests): it
// then answers as if no X server were there.
namespace X11Display {

// True when a compositing manager owns the _NET_WM_CM_S0 selection.
bool compositeManagerRunning();

} // namespace X11Display
