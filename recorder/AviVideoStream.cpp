/*
 * Feeds captured BGRA pictures through an encoder into a container that the caller owns. open()
 * prepares the encoder, one reusable picture and the colour converter; write() fills that picture,
 * numbers it and sends it, and drain() moves finished packets into the container. flush() belongs
 * after the last write() and before the caller's trailer.
 */
#include "recorder/AviVideoStream.h"
#include "recorder/RecorderFail.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

bool recorderWritePacket(AVFormatContext *oc, AVPacket *pkt)
{
    // Direct write in the order the writer chose; the writer interleaves.
    const int ret = av_write_frame(oc, pkt);
    // av_write_frame leaves the packet with its caller, so it is released here whether the write
    // worked or not.
    av_packet_unref(pkt);
    return ret == 0;
}

AviVideoStream::~AviVideoStream()
{
    close();
}

void AviVideoStream::open(AVFormatContext *oc, int codecId, int w, int h, int quality)
{
    m_oc = oc;
    m_w = w;
    m_h = h;
    m_fps = recorderFramesPerSecond(quality);

    const AVCodec *codec = avcodec_find_encoder(AVCodecID(codecId));
    if (!codec)
        recorderFail("codec not found\n");
    m_stream = avformat_new_stream(oc, nullptr);
    if (!m_stream)
        recorderFail("Could not alloc stream\n");
    m_stream->id = 0;
    m_codec = avcodec_alloc_context3(codec);
    if (!m_codec)
        recorderFail("Memory error\n");
    m_codec->codec_id = AVCodecID(codecId);
    m_codec->codec_type = AVMEDIA_TYPE_VIDEO;
    m_codec->bit_rate = 2000000;
    m_codec->width = w;
    m_codec->height = h;
    m_codec->time_base = AVRational{1, m_fps};
    m_codec->framerate = AVRational{m_fps, 1};
    m_codec->gop_size = 12;
    m_codec->pix_fmt = AV_PIX_FMT_YUV420P;
    m_codec->thread_count = 1;
    // Has to be decided before avcodec_open2: such containers want the codec headers in the stream
    // parameters, not in the packets.
    if (oc->oformat->flags & AVFMT_GLOBALHEADER)
        m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    m_stream->time_base = m_codec->time_base;
    m_stream->avg_frame_rate = m_codec->framerate;

    if (avcodec_open2(m_codec, codec, nullptr) < 0)
        recorderFail("could not open codec\n");
    // Copied only after opening, because opening the encoder can fill in header data that the
    // muxer needs.
    if (avcodec_parameters_from_context(m_stream->codecpar, m_codec) < 0)
        recorderFail("could not open codec\n");

    m_picture = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_picture || !m_packet)
        recorderFail("Could not allocate picture\n");
    m_picture->format = m_codec->pix_fmt;
    m_picture->width = w;
    m_picture->height = h;
    if (av_frame_get_buffer(m_picture, 0) < 0)
        recorderFail("Could not allocate picture\n");

    m_sws = sws_getContext(w, h, AV_PIX_FMT_BGRA, w, h, AV_PIX_FMT_YUV420P, SWS_BICUBIC,
                           nullptr, nullptr, nullptr);
    if (!m_sws)
        recorderFail("Cannot initialize the conversion context\n");
}

double AviVideoStream::time() const
{
    // Counts packets written, not pictures handed in: 25 packets at 10 frames per second give 2.5
    // seconds. Before open() the rate is 0 and so is the time.
    return m_fps > 0 ? double(m_packets) / m_fps : 0.0;
}

void AviVideoStream::write(const unsigned char *bgra)
{
    if (!m_codec)
        return;
    // The encoder may still hold the previous picture by reference.
    if (av_frame_make_writable(m_picture) < 0)
        recorderFail("Could not allocate picture\n");
    const uint8_t *src[4] = {bgra, nullptr, nullptr, nullptr};
    // BGRA is one packed plane, so only the first stride is used: 640 pixels make 2560 bytes.
    const int srcStride[4] = {4 * m_w, 0, 0, 0};
    sws_scale(m_sws, src, srcStride, 0, m_h, m_picture->data, m_picture->linesize);
    // The encoder numbers the frames: one tick of the time base each.
    m_picture->pts = m_nextPts++;
    if (avcodec_send_frame(m_codec, m_picture) < 0)
        return;
    drain();
}

void AviVideoStream::drain()
{
    while (avcodec_receive_packet(m_codec, m_packet) == 0) {
        // The muxer may replace the stream's time base when the header is written, so frame counts
        // are converted here.
        av_packet_rescale_ts(m_packet, m_codec->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        if (!recorderWritePacket(m_oc, m_packet))
            recorderFail("Error while writing video frame\n");
        ++m_packets;
    }
}

void AviVideoStream::flush()
{
    if (!m_codec)
        return;
    // Frames the encoder still holds would be lost without this.
    if (avcodec_send_frame(m_codec, nullptr) == 0)
        drain();
}

void AviVideoStream::close()
{
    // The FFmpeg free calls also null their pointers, so the destructor may repeat an explicit
    // close().
    avcodec_free_context(&m_codec);
    av_frame_free(&m_picture);
    av_packet_free(&m_packet);
    if (m_sws) {
        sws_freeContext(m_sws);
        m_sws = nullptr;
    }
    // Only forgotten, not freed: the stream belongs to the format context.
    m_stream = nullptr;
}
