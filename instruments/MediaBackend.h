#pragma once

// Qt Multimedia settles on one backend for the whole process when the first
// media object or device query is made; this names it before that happens.
namespace MediaBackend {

// The backend every player uses: GStreamer. Qt 6.4's FFmpeg backend is a
// technology preview that ends the process on plain playback (without a
// sound device on every format, and on Theora video in any case).
const char *name();

// Sets the choice; effective only before the first media object exists, so
// start-up calls it first and every player again before it builds its chain.
void choose();

} // namespace MediaBackend
