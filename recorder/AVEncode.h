#pragma once

#include "recorder/AviVideoStream.h"

#include <QByteArray>

class AudioInfo;
class QImage;
struct AVCodecContext;
struct AVFifo;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

// The AVI writer of a recording with sound: MPEG-4 video and MP2 sound,
// interleaved so that the video never runs more than one frame ahead.
class AVEncode
{
public:
    AVEncode();
    ~AVEncode();

    void Init(const QString &path, int w, int h, int quality);
    // Writes the sound that is due, then the image as the next video frame.
    // Returns false, writing no picture, while the sound lags and too little
    // of it is waiting; the caller offers the same image again later.
    bool addFrame(QImage *image, AudioInfo *pcm);
    void closeAV();

    bool isOpen() const { return m_oc != nullptr; }
    double videoTime() const { return m_video.isOpen() ? m_video.time() : 0.0; }
    double soundTime() const;
    int soundFrameBytes() const { return m_frameSize * 2 * 2; }

private:
    void add_audio_stream(AVFormatContext *oc, int codecId);
    void write_audio_frame();
    void drainAudio();

    int m_quality = 0;
    QByteArray m_fileName;
    int m_w = 0, m_h = 0;
    AVFormatContext *m_oc = nullptr;
    AviVideoStream m_video;
    AVStream *m_audioStream = nullptr;
    AVCodecContext *m_audio = nullptr;
    AVFrame *m_samples = nullptr;
    AVPacket *m_packet = nullptr;
    AVFifo *m_fifo = nullptr;
    int m_frameSize = 0;
    long long m_samplePts = 0;
    long long m_soundPackets = 0;
};
