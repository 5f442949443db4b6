/*
 * Delivers generated sound to an AudioInfo from a 20 ms timer, at the pace of a clock started in
 * start().
 */
#include "recorder/platform/FakeAudioSource.h"
#include "recorder/audiosample.h"

#include <QtMath>

FakeAudioSource::FakeAudioSource(const QString &mode, AudioInfo *info)
    : m_mode(mode)
    , m_info(info)
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &FakeAudioSource::deliver);
}

void FakeAudioSource::start()
{
    if (m_mode == QLatin1String("dead"))
        return;
    m_sent = 0;
    m_clock.start();
    m_timer.start();
}

void FakeAudioSource::stop()
{
    m_timer.stop();
}

void FakeAudioSource::deliver()
{
    // Counted from the start, so a late tick catches up. Normally 20 ms give 882 frames; after a
    // 100 ms stall, 4410 are sent as four blocks of 1024 and one of 314.
    const qint64 due = m_clock.elapsed() * 44100 / 1000;
    QByteArray block;
    while (m_sent < due) {
        const int frames = int(qMin<qint64>(due - m_sent, 1024));
        block.resize(frames * 4);
        qint16 *s = reinterpret_cast<qint16 *>(block.data());
        for (int i = 0; i < frames; ++i) {
            qint16 v = 0;
            if (m_mode == QLatin1String("tone"))
                v = qint16(8000 * qSin(2 * M_PI * 440.0 * double(m_phase++) / 44100.0));
            s[2 * i] = v;
            s[2 * i + 1] = v;
        }
        m_info->write(block);
        m_sent += frames;
    }
}
