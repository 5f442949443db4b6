#pragma once

// The small X11 layer of the main program: questions that Qt does not answer
// itself. Every call is safe without an X connection (offscreen tests): it
// then answers as if no X server were there.
typedef struct _XDisplay Display;

namespace X11Display {

// Opens a connection of our own to $DISPLAY, or nullptr when there is none.
// A busy server can turn a connection away for a moment (EAGAIN on connect,
// seen under Xvfb), so a refusal is retried briefly before giving up.
Display *open();

// True when a compositing manager owns the _NET_WM_CM_S0 selection.
bool compositeManagerRunning();

} // namespace X11Display
