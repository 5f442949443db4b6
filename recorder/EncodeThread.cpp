/*
 * Moves captured images from a Grab queue into an AVI writer, one after each sleep, until over()
 * sets the state to 2.
 */
#include "recorder/EncodeThread.h"
#include "recorder/Grab.h"
#include "recorder/RecorderFail.h"

EncodeThread::EncodeThread() = default;

EncodeThread::~EncodeThread()
{
    // Once started, run() leaves its loop only at state 2, so over() must come before destruction.
    wait();
}

void EncodeThread::Init(const QString &path, Grab *frames, AudioInfo *pcm, int w, int h,
                        int quality)
{
    m_frames = frames;
    m_pcm = pcm;
    m_state = 0;
    m_pause = recorderEncoderPause(quality);
    m_writer.Init(path, w, h, quality);
}

void EncodeThread::run()
{
    while (m_state.load() != 2) {
        msleep(m_pause);
        if (m_state.load() != 0)
            continue;
        QImage *image = m_frames->headFrame();
        // An image whose sound has not come yet stays at the head.
        if (image && m_writer.addFrame(image, m_pcm)) {
            m_frames->takeFrame();
            delete image;
        }
    }
    m_writer.closeAV();
}
