#include "recorder/RecorderFail.h"

#include <cstdio>
#include <cstdlib>

void recorderFail(const char *message, const char *arg)
{
    if (arg)
        std::fprintf(stderr, message, arg);
    else
        std::fputs(message, stderr);
    std::fflush(stdout);
    std::fflush(stderr);
    // Another thread may be inside FFmpeg or Qt right now; running static
    // destructors under it could crash instead of ending cleanly with 1.
    std::_Exit(1);
}

void recorderDropOutput(const char *path)
{
    // A cut recording or conversion must not be taken for a whole one.
    std::remove(path);
    recorderFail("Could not finish writing '%s'\n", path);
}

int recorderFramesPerSecond(int quality)
{
    switch (quality) {
    case 1: return 10;
    case 2: return 5;
    default: return 4;
    }
}

int recorderCaptureInterval(int quality)
{
    switch (quality) {
    case 1: return 100;
    case 2: return 200;
    case 3: return 250;
    default: return 0;
    }
}

int recorderEncoderPause(int quality)
{
    switch (quality) {
    case 1: return 30;
    case 2: return 60;
    default: return 100;
    }
}
