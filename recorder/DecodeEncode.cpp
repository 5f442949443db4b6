/*
 * Transcodes one input file in a single pass. exec() opens the input and picks its streams, then
 * VideoExec() or AVExec() opens the decoders, lets setUpOutput() build the encoders and the output
 * file, and reads packet by packet. Decoded frames go to write_video_frame() or
 * write_audio_frame(), which encode them and pass the packets through drain() to the muxer.
 * closeDecode() then empties the encoders and finishes the file. The stages share their contexts
 * through members, so their order matters, and Init() has to come before exec().
 */
#include "recorder/DecodeEncode.h"
#include "recorder/RecorderFail.h"
#include "recorder/RecorderPaths.h"

#include <QFile>

#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {
void say(const char *line)
{
    // puts adds the line end itself. The flush lets a reader on a pipe see the line at once, since
    // piped output is otherwise held in a buffer.
    std::puts(line);
    std::fflush(stdout);
}

// Finds the encoder for `id`, adds its output stream and allocates its
// context; any failure ends the conversion.
AVCodecContext *newEncoder(AVFormatContext *oc, AVCodecID id, int streamId, const AVCodec **codec,
                           AVStream **st)
{
    *codec = avcodec_find_encoder(id);
    if (!*codec)
        recorderFail("codec not found\n");
    *st = avformat_new_stream(oc, nullptr);
    if (!*st)
        recorderFail("Could not alloc stream\n");
    (*st)->id = streamId;
    AVCodecContext *c = avcodec_alloc_context3(*codec);
    if (!c)
        recorderFail("Memory error\n");
    return c;
}

// Takes the context's time base onto the stream, opens the encoder and
// copies its parameters onto the stream.
void openEncoder(AVFormatContext *oc, AVCodecContext *c, const AVCodec *codec, AVStream *st)
{
    // The flag counts only if it is set before avcodec_open2, and the parameters are copied
    // afterwards because opening can add header data to the context.
    if (oc->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    st->time_base = c->time_base;
    if (avcodec_open2(c, codec, nullptr) < 0)
        recorderFail("could not open codec\n");
    if (avcodec_parameters_from_context(st->codecpar, c) < 0)
        recorderFail("could not open codec\n");
}
} // namespace

DecodeEncode::DecodeEncode() = default;

DecodeEncode::~DecodeEncode()
{
    closeInput();
}

void DecodeEncode::Init(const QString &in, const QString &out)
{
    // FFmpeg takes plain char paths. The encoded names are kept as members because setUpOutput()
    // and closeDecode() still use the output name later.
    m_in = QFile::encodeName(in);
    m_out = QFile::encodeName(out);
}

void DecodeEncode::exec()
{
    // Reset first, so that a run that ends early does not report the results of the one before.
    m_videoFrames = 0;
    m_outputCreated = false;
    if (!ReadFileSetting())
        return;
    // Without a picture stream nothing is converted, even if there is sound. No output has been
    // created at this point, so outputCreated() stays false.
    if (m_videoIndex < 0) {
        closeInput();
        return;
    }
    if (m_audioIndex < 0)
        VideoExec();
    else
        AVExec();
    closeInput();
}

bool DecodeEncode::ReadFileSetting()
{
    // On failure FFmpeg has already freed the context, so there is nothing to close.
    if (avformat_open_input(&m_ic, m_in.constData(), nullptr, nullptr) != 0) {
        say("av_open_input_file error");
        m_ic = nullptr;
        return false;
    }
    // Not fatal: the conversion goes on with what the file's header has told about the streams.
    if (avformat_find_stream_info(m_ic, nullptr) < 0)
        say("av_find_stream_info error");
    // The last stream of each kind wins: with sound in streams 1 and 2, stream 2 is converted. An
    // index that stays at -1 means there is no such stream.
    for (unsigned i = 0; i < m_ic->nb_streams; ++i) {
        const AVMediaType type = m_ic->streams[i]->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO)
            m_videoIndex = int(i);
        else if (type == AVMEDIA_TYPE_AUDIO)
            m_audioIndex = int(i);
    }
    return true;
}

AVCodecContext *DecodeEncode::openDecoder(int streamIndex)
{
    AVStream *st = m_ic->streams[streamIndex];
    const AVCodec *codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) {
        say("error no Codec found");
        return nullptr;
    }
    AVCodecContext *ctx = avcodec_alloc_context3(codec);
    // The parameters carry the size, sample layout and codec headers, so they have to be in place
    // before the decoder is opened. avcodec_free_context accepts the null left by a failed
    // allocation.
    if (!ctx || avcodec_parameters_to_context(ctx, st->codecpar) < 0) {
        avcodec_free_context(&ctx);
        say("error avcodec_open failed.");
        return nullptr;
    }
    // Tells the decoder the unit of the packet timestamps, which a bare packet does not carry
    // reliably.
    ctx->pkt_timebase = st->time_base;
    ctx->thread_count = 1;
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        say("error avcodec_open failed.");
        return nullptr;
    }
    return ctx;
}

void DecodeEncode::VideoExec()
{
    m_videoDec = openDecoder(m_videoIndex);
    if (!m_videoDec)
        return;
    // The output is set up from the opened decoder's parameters, before the first picture is
    // decoded.
    VideoEncode(m_videoDec);
    m_frame = av_frame_alloc();
    AVPacket *pkt = av_packet_alloc();
    if (m_frame && pkt) {
        // The loop ends at the end of the file and at a read error alike; what was read until then
        // is still finished as a file.
        while (av_read_frame(m_ic, pkt) >= 0) {
            if (pkt->stream_index == m_videoIndex)
                decodeVideo(pkt);
            av_packet_unref(pkt);
        }
        decodeVideo(nullptr); // pictures the decoder still holds
    }
    av_packet_free(&pkt);
    closeDecode();
}

void DecodeEncode::AVExec()
{
    m_videoDec = openDecoder(m_videoIndex);
    if (!m_videoDec)
        return;
    // Both decoders have to open before any output is made. If the sound cannot be decoded the
    // conversion stops here, rather than going on with pictures alone, and exec() frees the
    // picture decoder through closeInput().
    m_audioDec = openDecoder(m_audioIndex);
    if (!m_audioDec)
        return;
    AVEncode(m_videoDec, m_audioDec);
    m_frame = av_frame_alloc();
    AVPacket *pkt = av_packet_alloc();
    if (m_frame && pkt) {
        while (av_read_frame(m_ic, pkt) >= 0) {
            if (pkt->stream_index == m_videoIndex)
                decodeVideo(pkt);
            else if (pkt->stream_index == m_audioIndex)
                decodeAudio(pkt);
            av_packet_unref(pkt);
        }
        // A null packet makes each decoder give up the frames it still holds. This has to happen
        // before closeDecode() ends the encoders, which take no more frames after that.
        decodeVideo(nullptr);
        decodeAudio(nullptr);
    }
    av_packet_free(&pkt);
    closeDecode();
}

void DecodeEncode::VideoEncode(AVCodecContext *video)
{
    setUpOutput(video, nullptr);
}

void DecodeEncode::AVEncode(AVCodecContext *video, AVCodecContext *sound)
{
    setUpOutput(video, sound);
}

void DecodeEncode::setUpOutput(AVCodecContext *video, AVCodecContext *sound)
{
    const char *out = m_out.constData();
    // The file name's extension picks the format, which in turn decides the default codecs below.
    m_fmt = av_guess_format(nullptr, out, nullptr);
    if (!m_fmt) {
        say("Could not deduce output format from file extension: using MPEG.");
        m_fmt = av_guess_format("mpeg", nullptr, nullptr);
    }
    if (!m_fmt)
        recorderFail("Could not find suitable output format\n");
    if (avformat_alloc_output_context2(&m_oc, m_fmt, nullptr, out) < 0 || !m_oc)
        recorderFail("Memory error\n");

    if (m_fmt->video_codec != AV_CODEC_ID_NONE)
        m_videoSt = add_video_stream(m_oc, video);
    // A null sound context, as VideoEncode() passes, leaves the output without a sound stream.
    if (sound && m_fmt->audio_codec != AV_CODEC_ID_NONE)
        m_audioSt = add_audio_stream(m_oc, sound);

    // The MP3 encoder's priming samples start before zero; SWF keeps no
    // timestamps, so they need no shifting.
    m_oc->avoid_negative_ts = AVFMT_AVOID_NEG_TS_DISABLED;
    av_dump_format(m_oc, 0, out, 1);

    m_outPacket = av_packet_alloc();
    m_heldPicture = av_packet_alloc();
    if (!m_outPacket || !m_heldPicture)
        recorderFail("Memory error\n");
    // Only this user may read what the recorder writes.
    RecorderPaths::makePrivateFile(QFile::decodeName(out));
    if (!(m_fmt->flags & AVFMT_NOFILE) && avio_open(&m_oc->pb, out, AVIO_FLAG_WRITE) < 0)
        recorderFail("Could not open '%s'\n", out);
    m_outputCreated = true;
    // Streams have to be complete before the header. Writing it may also change their time bases,
    // which is why drain() converts timestamps.
    if (avformat_write_header(m_oc, nullptr) < 0)
        recorderFail("Could not write header to '%s'\n", out);
}

AVStream *DecodeEncode::add_video_stream(AVFormatContext *oc, AVCodecContext *video)
{
    // SWF keeps FLV1 (Sorenson H.263) whatever this FFmpeg's default is.
    const AVCodecID id = QByteArray(m_fmt->name) == "swf" ? AV_CODEC_ID_FLV1
                                                          : m_fmt->video_codec;
    const AVCodec *codec = nullptr;
    AVStream *st = nullptr;
    AVCodecContext *c = newEncoder(oc, id, 0, &codec, &st);
    m_videoEnc = c;

    // The SWF keeps the AVI's picture size and frame rate.
    AVStream *in = m_ic->streams[m_videoIndex];
    // Falls back to the inverse of the stream's time base when no rate can be found. The encoder
    // then ticks once per picture: a rate of 10/1 gives a time base of 1/10.
    AVRational rate = av_guess_frame_rate(m_ic, in, nullptr);
    if (rate.num <= 0 || rate.den <= 0)
        rate = av_inv_q(in->time_base);
    c->codec_id = id;
    c->codec_type = AVMEDIA_TYPE_VIDEO;
    c->width = video->width;
    c->height = video->height;
    c->time_base = av_inv_q(rate);
    c->framerate = rate;
    c->gop_size = video->gop_size;
    c->pix_fmt = video->pix_fmt;
    // The list ends with AV_PIX_FMT_NONE. If the decoder's format is not in it, the encoder's
    // first choice is used and write_video_frame() converts each picture.
    if (codec->pix_fmts) {
        bool supported = false;
        for (const AVPixelFormat *p = codec->pix_fmts; *p != AV_PIX_FMT_NONE; ++p)
            supported = supported || *p == c->pix_fmt;
        if (!supported)
            c->pix_fmt = codec->pix_fmts[0];
    }
    c->bit_rate = 2000000;
    c->qcompress = 0.6f;
    c->qmin = 18;
    c->qmax = 41;
    c->max_qdiff = 10;
    c->me_range = 0;
    c->thread_count = 1;
    st->avg_frame_rate = rate;
    openEncoder(oc, c, codec, st);
    return st;
}

AVStream *DecodeEncode::add_audio_stream(AVFormatContext *oc, AVCodecContext *sound)
{
    const AVCodecID id = QByteArray(m_fmt->name) == "swf" ? AV_CODEC_ID_MP3
                                                          : m_fmt->audio_codec;
    const AVCodec *codec = nullptr;
    AVStream *st = nullptr;
    AVCodecContext *c = newEncoder(oc, id, 1, &codec, &st);
    m_audioEnc = c;
    c->codec_id = id;
    c->codec_type = AVMEDIA_TYPE_AUDIO;
    c->bit_rate = sound->bit_rate > 0 ? sound->bit_rate : 64000;
    c->sample_rate = sound->sample_rate > 0 ? sound->sample_rate : 44100;
    if (sound->ch_layout.nb_channels > 0)
        av_channel_layout_copy(&c->ch_layout, &sound->ch_layout);
    else
        av_channel_layout_default(&c->ch_layout, 2);
    c->flags = sound->flags;
    // The decoder's sample format when the encoder takes it; otherwise the
    // encoder's own (the MP3 encoder wants planar samples).
    c->sample_fmt = sound->sample_fmt;
    if (codec->sample_fmts) {
        bool supported = false;
        for (const AVSampleFormat *f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
            supported = supported || *f == c->sample_fmt;
        if (!supported) {
            // Starts from the encoder's first format, then lets a 16-bit one replace it. If both
            // the packed and the planar form are listed, the later one wins.
            c->sample_fmt = codec->sample_fmts[0];
            for (const AVSampleFormat *f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
                if (*f == AV_SAMPLE_FMT_S16P || *f == AV_SAMPLE_FMT_S16)
                    c->sample_fmt = *f;
        }
    }
    // One tick is one sample, so sound timestamps are plain sample counts.
    c->time_base = AVRational{1, c->sample_rate};
    openEncoder(oc, c, codec, st);

    // Known only after opening, since the encoder sets its frame size there. Zero means it has no
    // fixed size, and blocks of 1152 samples are used.
    const int frameSize = c->frame_size > 0 ? c->frame_size : 1152;
    m_outSamples = av_frame_alloc();
    if (!m_outSamples)
        recorderFail("Memory error\n");
    m_outSamples->nb_samples = frameSize;
    m_outSamples->format = c->sample_fmt;
    m_outSamples->sample_rate = c->sample_rate;
    av_channel_layout_copy(&m_outSamples->ch_layout, &c->ch_layout);
    if (av_frame_get_buffer(m_outSamples, 0) < 0)
        recorderFail("Memory error\n");
    // The size is only a start, as the queue grows when more is written. It bridges the decoder's
    // frame length and the fixed length the encoder wants.
    m_audioFifo = av_audio_fifo_alloc(c->sample_fmt, c->ch_layout.nb_channels, frameSize * 4);
    if (!m_audioFifo)
        recorderFail("Memory error\n");
    return st;
}

void DecodeEncode::decodeVideo(AVPacket *pkt)
{
    decodePacket(m_videoDec, pkt, &DecodeEncode::write_video_frame);
}

void DecodeEncode::decodeAudio(AVPacket *pkt)
{
    decodePacket(m_audioDec, pkt, &DecodeEncode::write_audio_frame);
}

void DecodeEncode::decodePacket(AVCodecContext *dec, AVPacket *pkt, void (DecodeEncode::*write)(AVFrame *))
{
    if (!dec)
        return;
    int ret = avcodec_send_packet(dec, pkt);
    if (ret == AVERROR(EAGAIN)) {
        // Take what the decoder holds, then offer the packet once more; a
        // decoder that still takes nothing ends this packet, so a damaged
        // file cannot keep the conversion going round.
        while (avcodec_receive_frame(dec, m_frame) == 0) {
            (this->*write)(m_frame);
            av_frame_unref(m_frame);
        }
        ret = avcodec_send_packet(dec, pkt);
    }
    if (ret < 0 && ret != AVERROR_EOF && ret != AVERROR(EAGAIN))
        say("Error while decoding.");
    // One packet may yield no frame, one or several, so frames are taken until the decoder asks
    // for more input or reports its end.
    for (;;) {
        ret = avcodec_receive_frame(dec, m_frame);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            break;
        if (ret < 0) {
            say("Error while decoding.");
            break;
        }
        (this->*write)(m_frame);
        av_frame_unref(m_frame);
    }
}

void DecodeEncode::write_video_frame(AVFrame *frame)
{
    if (!m_videoEnc || !m_videoSt)
        return;
    AVFrame *pic = frame;
    if (frame->format != m_videoEnc->pix_fmt || frame->width != m_videoEnc->width
        || frame->height != m_videoEnc->height) {
        // Only for an input whose pictures the SWF encoder cannot take as
        // they are; the recorder's own files need no conversion.
        if (!m_outPicture) {
            // Allocated at the first picture that needs it and then reused, so it has to be made
            // writable each time: the encoder may still refer to the last contents.
            m_outPicture = av_frame_alloc();
            m_outPicture->format = m_videoEnc->pix_fmt;
            m_outPicture->width = m_videoEnc->width;
            m_outPicture->height = m_videoEnc->height;
            if (av_frame_get_buffer(m_outPicture, 0) < 0)
                recorderFail("Could not allocate picture\n");
        }
        // Reuses the converter as long as size and format stay the same and replaces it when the
        // input changes them.
        m_sws = sws_getCachedContext(m_sws, frame->width, frame->height,
                                     AVPixelFormat(frame->format), m_videoEnc->width,
                                     m_videoEnc->height, m_videoEnc->pix_fmt, SWS_BICUBIC,
                                     nullptr, nullptr, nullptr);
        if (!m_sws || av_frame_make_writable(m_outPicture) < 0)
            recorderFail("Cannot initialize the conversion context\n");
        sws_scale(m_sws, frame->data, frame->linesize, 0, frame->height, m_outPicture->data,
                  m_outPicture->linesize);
        pic = m_outPicture;
    }
    // Pictures are numbered by count, one tick each; the input's own timestamps are not used.
    pic->pts = m_videoPts++;
    // Clears the type the decoder left, which would otherwise force the encoder to repeat the
    // input's choice of key frames.
    pic->pict_type = AV_PICTURE_TYPE_NONE;
    if (avcodec_send_frame(m_videoEnc, pic) < 0)
        return;
    drain(m_videoEnc, m_videoSt, false);
}

void DecodeEncode::write_audio_frame(AVFrame *samples)
{
    if (!m_audioEnc || !m_audioSt)
        return;
    // Built at the first decoded frame, whose real sample format, rate and layout are known by
    // then.
    if (!m_swr) {
        if (swr_alloc_set_opts2(&m_swr, &m_audioEnc->ch_layout, m_audioEnc->sample_fmt,
                                m_audioEnc->sample_rate, &samples->ch_layout,
                                AVSampleFormat(samples->format), samples->sample_rate, 0,
                                nullptr) < 0
            || swr_init(m_swr) < 0)
            recorderFail("could not open codec\n");
    }
    // An upper bound that includes samples the resampler still holds from earlier calls, with a
    // little room added.
    const int outMax = swr_get_out_samples(m_swr, samples->nb_samples) + 32;
    uint8_t **buf = nullptr;
    if (av_samples_alloc_array_and_samples(&buf, nullptr, m_audioEnc->ch_layout.nb_channels,
                                           outMax, m_audioEnc->sample_fmt, 0) < 0)
        recorderFail("Memory error\n");
    const int got = swr_convert(m_swr, buf, outMax,
                                const_cast<const uint8_t **>(samples->extended_data),
                                samples->nb_samples);
    if (got > 0)
        av_audio_fifo_write(m_audioFifo, reinterpret_cast<void **>(buf), got);
    // The samples of all channels lie in one block that starts at buf[0], so that block is freed
    // before the array of pointers to it.
    av_freep(&buf[0]);
    av_freep(&buf);
    encodeQueuedSound(false);
}

void DecodeEncode::encodeQueuedSound(bool final)
{
    // With frames of 1152 and 2500 samples queued, two frames go out and 196 samples wait for more
    // sound. In the final call those 196 are sent too, followed by 956 samples of silence.
    const int frameSize = m_outSamples->nb_samples;
    while (av_audio_fifo_size(m_audioFifo) >= frameSize
           || (final && av_audio_fifo_size(m_audioFifo) > 0)) {
        if (av_frame_make_writable(m_outSamples) < 0)
            recorderFail("Memory error\n");
        const int got = av_audio_fifo_read(m_audioFifo, reinterpret_cast<void **>(m_outSamples->data),
                                           frameSize);
        // The last frame is filled out with silence, never with older samples.
        if (got < frameSize)
            av_samples_set_silence(m_outSamples->data, qMax(got, 0), frameSize - qMax(got, 0),
                                   m_audioEnc->ch_layout.nb_channels, m_audioEnc->sample_fmt);
        m_outSamples->pts = m_audioPts;
        // Advances by the full frame, silence included: 0, 1152, 2304 and so on for frames of
        // 1152.
        m_audioPts += frameSize;
        if (avcodec_send_frame(m_audioEnc, m_outSamples) < 0)
            recorderFail("Error while writing audio frame\n");
        drain(m_audioEnc, m_audioSt, true);
    }
}

void DecodeEncode::drain(AVCodecContext *enc, AVStream *st, bool audio)
{
    while (avcodec_receive_packet(enc, m_outPacket) == 0) {
        av_packet_rescale_ts(m_outPacket, enc->time_base, st->time_base);
        m_outPacket->stream_index = st->index;
        if (audio) {
            m_outPacket->flags |= AV_PKT_FLAG_KEY;
            writePacket(m_outPacket, true);
            continue;
        }
        // The SWF muxer writes the sound it has collected only with the next
        // picture, so sound that comes after the last picture would be lost:
        // each picture waits until the next one (or the end) arrives, and
        // the last one goes out after all of the sound.
        writeHeldPicture();
        // Moves the data without copying and leaves m_outPacket blank for the next round. The
        // target is empty here because writeHeldPicture() has just released the picture before.
        av_packet_move_ref(m_heldPicture, m_outPacket);
    }
}

void DecodeEncode::writeHeldPicture()
{
    // No data means that no picture is waiting, as before the first one or just after a write, so
    // a repeated call writes nothing twice.
    if (m_heldPicture && m_heldPicture->data)
        writePacket(m_heldPicture, false);
}

void DecodeEncode::writePacket(AVPacket *pkt, bool audio)
{
    const int ret = av_write_frame(m_oc, pkt);
    // The muxer call does not take the packet over. Releasing it also marks the held picture as
    // written.
    av_packet_unref(pkt);
    if (ret != 0)
        recorderFail(audio ? "Error while writing audio frame\n" : "Error while writing video frame\n");
    // Counted after a successful write, so videoFramesWritten() leaves out pictures that are still
    // held back.
    if (!audio)
        ++m_videoFrames;
}

void DecodeEncode::closeDecode()
{
    // Without an output context there is nothing to finish.
    if (!m_oc)
        return;
    // Frames the encoders still hold are written before the trailer.
    if (m_audioEnc && m_audioFifo)
        encodeQueuedSound(true);
    // A null frame ends the encoder's input. Ending the picture encoder before the sound encoder
    // keeps the newest picture held until the remaining sound is out.
    if (m_videoEnc && avcodec_send_frame(m_videoEnc, nullptr) == 0)
        drain(m_videoEnc, m_videoSt, false);
    if (m_audioEnc && avcodec_send_frame(m_audioEnc, nullptr) == 0)
        drain(m_audioEnc, m_audioSt, true);
    writeHeldPicture();
    // The trailer flushes what is still buffered: a full disk shows here.
    bool written = av_write_trailer(m_oc) >= 0;
    avcodec_free_context(&m_videoEnc);
    avcodec_free_context(&m_audioEnc);
    av_frame_free(&m_outPicture);
    av_frame_free(&m_outSamples);
    av_packet_free(&m_outPacket);
    av_packet_free(&m_heldPicture);
    if (m_audioFifo) {
        av_audio_fifo_free(m_audioFifo);
        m_audioFifo = nullptr;
    }
    swr_free(&m_swr);
    if (m_sws) {
        sws_freeContext(m_sws);
        m_sws = nullptr;
    }
    // Closing comes first in the expression so that the file is closed even if the trailer failed.
    // Its result counts too, as the last buffered bytes may be written only now.
    if (!(m_fmt->flags & AVFMT_NOFILE))
        written = avio_closep(&m_oc->pb) >= 0 && written;
    avformat_free_context(m_oc);
    m_oc = nullptr;
    // Freeing the format context has freed its streams, so these pointers must not outlive it.
    m_videoSt = m_audioSt = nullptr;
    if (!written)
        recorderDropOutput(m_out.constData());
}

void DecodeEncode::closeInput()
{
    // Runs at the end of exec() and again in the destructor. The free calls null their pointers,
    // so the second run finds nothing left, and after an early return it frees whatever was
    // opened.
    avcodec_free_context(&m_videoDec);
    avcodec_free_context(&m_audioDec);
    av_frame_free(&m_frame);
    if (m_ic)
        avformat_close_input(&m_ic);
}
