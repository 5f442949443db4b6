#include "instruments/MediaBackend.h"

#include <QByteArray>
#include <QtGlobal>

const char *MediaBackend::name()
{
    return "gstreamer";
}

void MediaBackend::choose()
{
    // Not left to the environment: a setting naming the FFmpeg backend
    // would bring its crashes back.
    if (qgetenv("QT_MEDIA_BACKEND") != name())
        qputenv("QT_MEDIA_BACKEND", name());
}
