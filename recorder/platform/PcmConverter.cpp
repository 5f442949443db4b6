/*
 * Turns PCM of another rate, channel count or sample type into 16-bit stereo at 44,100 Hz with
 * libswresample. The constructor sets up the resampler for one input format, and convert() is then
 * fed blocks in order, since both the resampler and m_pending carry data from one call to the
 * next.
 */
#include "recorder/platform/PcmConverter.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace {
AVSampleFormat avFormat(QAudioFormat::SampleFormat f)
{
    switch (f) {
    case QAudioFormat::UInt8: return AV_SAMPLE_FMT_U8;
    case QAudioFormat::Int16: return AV_SAMPLE_FMT_S16;
    case QAudioFormat::Int32: return AV_SAMPLE_FMT_S32;
    case QAudioFormat::Float: return AV_SAMPLE_FMT_FLT;
    default: return AV_SAMPLE_FMT_NONE;
    }
}
} // namespace

QAudioFormat PcmConverter::standardFormat()
{
    QAudioFormat f;
    f.setSampleRate(44100);
    f.setChannelCount(2);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

bool PcmConverter::isStandard(const QAudioFormat &format)
{
    return format.sampleRate() == 44100 && format.channelCount() == 2
           && format.sampleFormat() == QAudioFormat::Int16;
}

PcmConverter::PcmConverter(const QAudioFormat &from)
{
    const AVSampleFormat fmt = avFormat(from.sampleFormat());
    if (fmt == AV_SAMPLE_FMT_NONE || from.channelCount() < 1 || from.channelCount() > 8
        || from.sampleRate() < 1000 || from.sampleRate() > 384000)
        return;
    AVChannelLayout inLayout, outLayout;
    av_channel_layout_default(&inLayout, from.channelCount());
    av_channel_layout_default(&outLayout, 2);
    if (swr_alloc_set_opts2(&m_swr, &outLayout, AV_SAMPLE_FMT_S16, 44100, &inLayout, fmt,
                            from.sampleRate(), 0, nullptr) < 0) {
        // swr_free() also nulls the pointer, and convert() returns nothing while it is null.
        swr_free(&m_swr);
    } else {
        // A mono microphone is heard at its own level on both sides, not
        // 3 dB lower as a centre channel would be.
        if (from.channelCount() == 1) {
            // One row per output channel and one column for the single input. The matrix must be
            // set before swr_init().
            const double both[2] = {1.0, 1.0};
            swr_set_matrix(m_swr, both, 1);
        }
        if (swr_init(m_swr) < 0)
            swr_free(&m_swr);
    }
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    m_inBytesPerFrame = from.bytesPerFrame();
}

PcmConverter::~PcmConverter()
{
    swr_free(&m_swr);
}

QByteArray PcmConverter::convert(const char *data, qint64 len)
{
    if (!m_swr || m_inBytesPerFrame <= 0 || len <= 0)
        return QByteArray();
    m_pending.append(data, len);
    // Only whole frames are converted. With 8-byte frames, 4100 bytes give 512 frames and leave 4
    // bytes waiting for the next call.
    const int frames = int(m_pending.size() / m_inBytesPerFrame);
    if (frames == 0)
        return QByteArray();
    // An upper bound that includes samples the resampler still holds, plus some room.
    const int outMax = int(swr_get_out_samples(m_swr, frames)) + 32;
    QByteArray out(outMax * 4, Qt::Uninitialized);
    const uint8_t *in[1] = {reinterpret_cast<const uint8_t *>(m_pending.constData())};
    uint8_t *outp[1] = {reinterpret_cast<uint8_t *>(out.data())};
    const int got = swr_convert(m_swr, outp, outMax, in, frames);
    // Removed only after the conversion, because the input pointer refers to this buffer.
    m_pending.remove(0, frames * m_inBytesPerFrame);
    // Four bytes per output frame; an error or no output gives an empty array.
    out.resize(got > 0 ? got * 4 : 0);
    return out;
}
