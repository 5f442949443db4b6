#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class AudioInfo;

// Stands in for the microphone in headless tests, chosen by
// LUMENTA_RECORDER_FAKE_AUDIO: "silence" and "tone" deliver 44,100 Hz 16-bit
// stereo at the real rate in blocks of at most 4096 bytes; "dead" opens
// nothing and never delivers, like a microphone that does not work.
class FakeAudioSource : public QObject
{
    Q_OBJECT
public:
    FakeAudioSource(const QString &mode, AudioInfo *info);

    void start();
    void stop();

private slots:
    void deliver();

private:
    QString m_mode;
    AudioInfo *m_info;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_sent = 0;     // sample frames delivered since start
    qint64 m_phase = 0;
};
