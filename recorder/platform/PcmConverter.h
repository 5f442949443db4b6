#pragma once

#include <QAudioFormat>
#include <QByteArray>

struct SwrContext;

// Converts interleaved PCM of any Qt sample format, channel count and rate
// into the recorder's format: signed 16-bit little-endian stereo, 44,100 Hz.
class PcmConverter
{
public:
    explicit PcmConverter(const QAudioFormat &from);
    ~PcmConverter();

    static bool isStandard(const QAudioFormat &format);
    static QAudioFormat standardFormat();

    bool isValid() const { return m_swr != nullptr; }
    QByteArray convert(const char *data, qint64 len);

private:
    SwrContext *m_swr = nullptr;
    int m_inBytesPerFrame = 0;
    QByteArray m_pending; // a split sample frame waits for its rest
};
