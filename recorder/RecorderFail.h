#pragma once

// A writer that cannot go on ends the whole recorder: the board program then
// sees the heartbeat stop. The message goes to standard error first.
[[noreturn]] void recorderFail(const char *message, const char *arg = nullptr);
// A file that could not be finished (a full disk during its last write) is
// removed, and the recorder ends as on any other writer failure.
[[noreturn]] void recorderDropOutput(const char *path);

// The quality levels of a recording: 1 high, 2 middle, 3 low.
int recorderFramesPerSecond(int quality);   // 10, 5, 4
int recorderCaptureInterval(int quality);   // 100, 200, 250 ms; 0 for others
int recorderEncoderPause(int quality);      // 30, 60, 100 ms
