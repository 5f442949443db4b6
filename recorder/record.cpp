/*
 * Drives one recording from a timer whose ticks call screen(). With sound, a tick leaves its
 * picture in m_grab for the encoder thread; without, it passes the frame straight to
 * m_videoEncode. Pausing clears m_running while the timer runs on, and the destructor finishes the
 * file.
 */
#include "recorder/record.h"
#include "recorder/EncodeThread.h"
#include "recorder/RecorderFail.h"
#include "recorder/RecorderLog.h"
#include "recorder/audiosample.h"

#include <QTimer>

Record::Record(const QString &path, int x, int y, int w, int h, int quality, bool audio)
    : m_audio(audio)
    , m_x(x)
    , m_y(y)
    , m_w(w)
    , m_h(h)
{
    m_timer = new QTimer;
    // The timer may tick from here on, but nothing is grabbed until start() connects it. That
    // connection is made once per recording; goon() resumes without adding another.
    const int interval = recorderCaptureInterval(quality);
    if (interval > 0)
        m_timer->start(interval);
    m_grab.setRect(x, y, w, h);
    if (m_audio) {
        m_audioSample = new AudioSample;
        m_thread = new EncodeThread;
        m_thread->Init(path, &m_grab, m_audioSample->getInfo(), w, h, quality);
    } else {
        m_videoEncode.Init(path, w, h, quality);
    }
}

Record::~Record()
{
    qCDebug(lcRecorder) << "~Record";
    over();
}

void Record::start()
{
    m_running = 1;
    connect(m_timer, &QTimer::timeout, this, &Record::screen);
    if (m_audio) {
        m_audioSample->start();
        m_thread->start();
    }
}

void Record::stop()
{
    m_running = 0;
    if (m_audio)
        m_audioSample->stop();
}

void Record::goon()
{
    m_running = 1;
    if (m_audio)
        m_audioSample->goon();
}

void Record::setRect(int x, int y, int w, int h)
{
    // The next running tick uses the new rectangle; the encoder's size was given in the
    // constructor and is not changed here.
    m_x = x;
    m_y = y;
    m_w = w;
    m_h = h;
}

void Record::screen()
{
    if (!m_running)
        return;
    if (m_audio) {
        m_grab.setRect(m_x, m_y, m_w, m_h);
        m_grab.screen();
        return;
    }
    const QImage frame = Grab::getCursorImage(m_x, m_y, m_w, m_h);
    m_videoEncode.addFrame(reinterpret_cast<const char *>(frame.constBits()));
}

void Record::over()
{
    // With the timer gone no further tick can add a frame while the file is being closed.
    delete m_timer;
    m_timer = nullptr;
    if (m_audio) {
        m_audioSample->stop();
        m_thread->over();
        // The file is complete only when the thread has closed it; the
        // heartbeat goes on meanwhile so the board does not copy it early.
        while (!m_thread->wait(100)) {
            if (m_keepAlive)
                m_keepAlive();
        }
        // The thread holds a pointer to m_grab, so it must have ended before this object's members
        // are destroyed.
        delete m_thread;
        m_thread = nullptr;
        delete m_audioSample;
        m_audioSample = nullptr;
    } else {
        m_videoEncode.closeVideo();
    }
    if (m_keepAlive)
        m_keepAlive();
}
