#pragma once

#include "recorder/Grab.h"
#include "recorder/VideoEncode.h"

#include <QObject>
#include <QString>

#include <functional>

class AudioSample;
class EncodeThread;
class QTimer;

// One recording of a screen rectangle into an AVI file. With sound the tick
// only grabs and queues, and an encoder thread writes; without sound every
// tick encodes its frame at once.
class Record : public QObject
{
    Q_OBJECT
public:
    Record(const QString &path, int x, int y, int w, int h, int quality, bool audio);
    ~Record() override;

    void start();
    void stop();
    void goon();
    void setRect(int x, int y, int w, int h);

    // Called now and then while the end of a recording waits for its encoder
    // thread, so that the owner can keep its heartbeat going.
    void setKeepAlive(std::function<void()> keepAlive) { m_keepAlive = std::move(keepAlive); }

    bool isRunning() const { return m_running != 0; }
    Grab *grabber() { return &m_grab; }
    AudioSample *audioSample() { return m_audioSample; }

public slots:
    void screen();

private:
    void over();

    bool m_audio;
    QTimer *m_timer = nullptr;
    AudioSample *m_audioSample = nullptr;
    Grab m_grab;
    EncodeThread *m_thread = nullptr;
    VideoEncode m_videoEncode;
    qint16 m_running = 0;
    int m_x, m_y, m_w, m_h;
    std::function<void()> m_keepAlive;
};
