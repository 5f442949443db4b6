#pragma once

#include "recorder/AviVideoStream.h"

#include <QByteArray>
#include <QString>

struct AVFormatContext;
struct AVOutputFormat;

// The AVI writer of a recording without sound: one MPEG-4 video stream,
// written frame by frame on the caller's thread.
class VideoEncode
{
public:
    VideoEncode();
    ~VideoEncode();

    void Init(const QString &path, int w, int h, int quality);
    // data: w x h pixels of 4 bytes (blue, green, red, alpha), rows of 4 * w.
    void addFrame(const char *data);
    void closeVideo();

    bool isOpen() const { return m_oc != nullptr; }
    long long framesWritten() const { return m_video.packetsWritten(); }

private:
    int m_quality = 0;
    const AVOutputFormat *m_fmt = nullptr;
    AVFormatContext *m_oc = nullptr;
    AviVideoStream m_video;
    QByteArray m_fileName;
};
