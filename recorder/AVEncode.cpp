/*
 * Interleaves encoded pictures and sound into one container file through FFmpeg. Init opens the
 * streams and writes the header, addFrame then takes the pictures, and closeAV drains the encoders
 * and writes the trailer; the calls must come in that order. Sound passes from the AudioInfo queue
 * into a byte FIFO and from there in fixed frames through the encoder. Comparing videoTime with
 * soundTime, which counts encoded packets, settles which stream is written next.
 */
#include "recorder/AVEncode.h"
#include "recorder/Grab.h"
#include "recorder/RecorderFail.h"
#include "recorder/RecorderPaths.h"
#include "recorder/RecorderLog.h"
#include "recorder/audiosample.h"

#include <QFile>
#include <QImage>

#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/fifo.h>
}

AVEncode::AVEncode() = default;

AVEncode::~AVEncode()
{
    if (m_oc)
        closeAV();
}

// The steps after each recorderFail use what was just checked, so they count on that call not
// returning. The streams must exist before the header is written, since the header describes them.
void AVEncode::Init(const QString &path, int w, int h, int quality)
{
    m_quality = quality;
    m_fileName = QFile::encodeName(path);
    m_w = w;
    m_h = h;
    const char *name = m_fileName.constData();

    const AVOutputFormat *fmt = av_guess_format(nullptr, name, nullptr);
    if (!fmt)
        recorderFail("Could not find suitable output format\n");
    if (avformat_alloc_output_context2(&m_oc, fmt, nullptr, name) < 0 || !m_oc)
        recorderFail("Memory error\n");

    // The file format stays that of the board's AVI files whatever this
    // FFmpeg's defaults are: MPEG-4 Part 2 video and MP2 sound.
    if (fmt->video_codec != AV_CODEC_ID_NONE)
        m_video.open(m_oc, AV_CODEC_ID_MPEG4, w, h, quality);
    if (fmt->audio_codec != AV_CODEC_ID_NONE)
        add_audio_stream(m_oc, AV_CODEC_ID_MP2);

    av_dump_format(m_oc, 0, name, 1);

    // Only this user may read what the recorder writes.
    RecorderPaths::makePrivateFile(QFile::decodeName(name));
    if (!(fmt->flags & AVFMT_NOFILE) && avio_open(&m_oc->pb, name, AVIO_FLAG_WRITE) < 0)
        recorderFail("Could not open '%s'\n", name);
    if (avformat_write_header(m_oc, nullptr) < 0)
        recorderFail("Could not write header to '%s'\n", name);
}

void AVEncode::add_audio_stream(AVFormatContext *oc, int codecId)
{
    const AVCodec *codec = avcodec_find_encoder(AVCodecID(codecId));
    if (!codec)
        recorderFail("codec not found\n");
    m_audioStream = avformat_new_stream(oc, nullptr);
    if (!m_audioStream)
        recorderFail("Could not alloc stream\n");
    m_audioStream->id = 1;
    m_audio = avcodec_alloc_context3(codec);
    if (!m_audio)
        recorderFail("Memory error\n");
    m_audio->codec_id = AVCodecID(codecId);
    m_audio->codec_type = AVMEDIA_TYPE_AUDIO;
    m_audio->bit_rate = 64000;
    m_audio->sample_rate = 44100;
    av_channel_layout_default(&m_audio->ch_layout, 2);
    m_audio->sample_fmt = AV_SAMPLE_FMT_S16;
    m_audio->time_base = AVRational{1, 44100};
    m_audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    m_audioStream->time_base = m_audio->time_base;

    if (avcodec_open2(m_audio, codec, nullptr) < 0)
        recorderFail("could not open codec\n");
    if (avcodec_parameters_from_context(m_audioStream->codecpar, m_audio) < 0)
        recorderFail("could not open codec\n");

    // An encoder that sets no fixed frame size reports 0, and 1152 samples are used then. That is
    // about 26 ms of sound, or 1152 * 2 * 2 = 4608 bytes.
    m_frameSize = m_audio->frame_size > 0 ? m_audio->frame_size : 1152;
    m_samples = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_samples || !m_packet)
        recorderFail("Memory error\n");
    m_samples->nb_samples = m_frameSize;
    m_samples->format = AV_SAMPLE_FMT_S16;
    m_samples->sample_rate = 44100;
    av_channel_layout_default(&m_samples->ch_layout, 2);
    if (av_frame_get_buffer(m_samples, 0) < 0)
        recorderFail("Memory error\n");
    // Counted in single bytes and without automatic growth: with 1152 samples it holds 1152 * 20 +
    // 40 = 23080 bytes, enough for five sound frames.
    m_fifo = av_fifo_alloc2(size_t(m_frameSize) * 20 + 40, 1, 0);
    if (!m_fifo)
        recorderFail("Memory error\n");
}

double AVEncode::soundTime() const
{
    if (!m_audio)
        return 0.0;
    return double(m_soundPackets) * m_frameSize / 44100.0;
}

// Writes sound frames until the sound has caught up with the video. With the video at 0.04 s, one
// packet of 1152 samples brings the sound to 0.026 and a second to 0.052, and the picture goes
// out. Sound written before a false return stays written, and bytes waiting in the FIFO remain for
// the next call.
bool AVEncode::addFrame(QImage *image, AudioInfo *pcm)
{
    if (!m_oc)
        return false;
    const int frameBytes = soundFrameBytes();
    for (;;) {
        const double vt = videoTime();
        const double st = soundTime();
        if (m_video.isOpen() && (!m_audio || vt <= st)) {
            // The image's own memory is handed over only if its rows are 4 * w bytes without
            // padding.
            if (image->width() == m_w && image->height() == m_h && image->depth() == 32
                && image->bytesPerLine() == 4 * m_w) {
                m_video.write(image->constBits());
            } else {
                // Never read a picture of another size as w x h.
                const QImage fitted = Grab::fitFrame(*image, m_w, m_h);
                m_video.write(fitted.constBits());
            }
            return true;
        }
        if (!m_audio)
            return false;
        while (pcm && av_fifo_can_read(m_fifo) < size_t(frameBytes)) {
            char *chunk = nullptr;
            int size = 0;
            if (!pcm->takeChunk(&chunk, &size))
                break;
            if (size > 0 && av_fifo_can_write(m_fifo) >= size_t(size))
                av_fifo_write(m_fifo, chunk, size_t(size));
            // takeChunk hands over ownership, so the memory is freed here even if the chunk was
            // empty or did not fit.
            std::free(chunk);
        }
        // The sound lags and less than a frame of it is waiting: the image
        // waits in the queue for the sound, so none is lost. Only a
        // microphone that has stopped delivering (or none at all) is made up
        // with silence.
        const bool starved = !pcm || pcm->isStarved();
        if (av_fifo_can_read(m_fifo) < size_t(frameBytes) && !starved)
            return false;
        // A short read is filled out with silence, never with older samples.
        if (av_frame_make_writable(m_samples) < 0)
            recorderFail("Memory error\n");
        // The encoder may still hold a reference to the previous buffer. Making the frame writable
        // can give it a new one, so the pointer is fetched only afterwards.
        uint8_t *dst = m_samples->data[0];
        const size_t have = qMin(av_fifo_can_read(m_fifo), size_t(frameBytes));
        if (have > 0)
            av_fifo_read(m_fifo, dst, have);
        if (have < size_t(frameBytes))
            std::memset(dst + have, 0, size_t(frameBytes) - have);
        write_audio_frame();
    }
}

void AVEncode::write_audio_frame()
{
    // Timestamps count samples, as the time base is 1/44100: 0, 1152, 2304 and so on.
    m_samples->pts = m_samplePts;
    m_samplePts += m_frameSize;
    if (avcodec_send_frame(m_audio, m_samples) < 0)
        recorderFail("Error while writing audio frame\n");
    drainAudio();
}

// The loop ends when the encoder wants more input or, after the closing null frame, has nothing
// left. Writing the header may change the stream's time base, so the encoder's timestamps are
// converted.
void AVEncode::drainAudio()
{
    while (avcodec_receive_packet(m_audio, m_packet) == 0) {
        av_packet_rescale_ts(m_packet, m_audio->time_base, m_audioStream->time_base);
        m_packet->stream_index = m_audioStream->index;
        m_packet->flags |= AV_PKT_FLAG_KEY;
        if (!recorderWritePacket(m_oc, m_packet))
            recorderFail("Error while writing audio frame\n");
        ++m_soundPackets;
    }
}

void AVEncode::closeAV()
{
    if (!m_oc)
        return;
    qCDebug(lcRecorder) << "closeav";
    m_video.flush();
    // The null frame marks the end of input and makes the encoder give out what it still holds,
    // which must reach the file before the trailer.
    if (m_audio && avcodec_send_frame(m_audio, nullptr) == 0)
        drainAudio();
    // The trailer flushes what is still buffered: a full disk shows here.
    bool written = av_write_trailer(m_oc) >= 0;
    m_video.close();
    avcodec_free_context(&m_audio);
    av_frame_free(&m_samples);
    av_packet_free(&m_packet);
    av_fifo_freep2(&m_fifo);
    m_audioStream = nullptr;
    // The close stands first in the expression so that it runs even when the trailer has failed.
    if (!(m_oc->oformat->flags & AVFMT_NOFILE))
        written = avio_closep(&m_oc->pb) >= 0 && written;
    avformat_free_context(m_oc);
    // Makes a second closeAV, and the destructor after it, do nothing.
    m_oc = nullptr;
    if (!written)
        recorderDropOutput(m_fileName.constData());
}
