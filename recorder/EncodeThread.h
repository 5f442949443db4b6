#pragma once

#include "recorder/AVEncode.h"

#include <QImage>
#include <QQueue>
#include <QThread>

#include <atomic>

class AudioInfo;
class Grab;

// Drains the grabber's frame queue into the AVI writer with sound, one image
// per wake-up, and closes the file on its own thread when told to end.
class EncodeThread : public QThread
{
public:
    EncodeThread();
    ~EncodeThread() override;

    void Init(const QString &path, Grab *frames, AudioInfo *pcm, int w, int h, int quality);

    void stop() { m_state = 1; }
    void goon() { m_state = 0; }
    void over() { m_state = 2; }

    AVEncode *writer() { return &m_writer; }

protected:
    void run() override;

private:
    AVEncode m_writer;
    Grab *m_frames = nullptr;
    AudioInfo *m_pcm = nullptr;
    int m_pause = 100;
    std::atomic<int> m_state{0};
};
