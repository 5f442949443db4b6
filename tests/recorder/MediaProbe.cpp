/*
 * Reads media files back through libavformat and libavcodec so that tests can check what was
 * written. probeMedia describes the streams and lists the packets in file order, and
 * checkInterleave replays that list without touching the file again. decodedSoundSamples stands
 * apart: it opens the file itself and counts what the decoder really yields.
 */
#include "MediaProbe.h"

#include <QFile>

#include <algorithm>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

int MediaInfo::videoIndex() const
{
    for (int i = 0; i < streams.size(); ++i)
        if (streams[i].video)
            return i;
    return -1;
}

int MediaInfo::audioIndex() const
{
    for (int i = 0; i < streams.size(); ++i)
        if (streams[i].audio)
            return i;
    return -1;
}

MediaInfo probeMedia(const QString &path)
{
    MediaInfo info;
    const QByteArray name = QFile::encodeName(path);
    AVFormatContext *ic = nullptr;
    // On failure libavformat leaves ic null, so there is nothing to close, and info goes back with
    // ok still false.
    if (avformat_open_input(&ic, name.constData(), nullptr, nullptr) != 0)
        return info;
    avformat_find_stream_info(ic, nullptr);
    info.format = QString::fromLatin1(ic->iformat->name);
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        const AVStream *st = ic->streams[i];
        MediaStreamInfo s;
        s.video = st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        s.audio = st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
        s.codec = QString::fromLatin1(avcodec_get_name(st->codecpar->codec_id));
        s.width = st->codecpar->width;
        s.height = st->codecpar->height;
        // An average rate with a zero numerator is unknown, so r_frame_rate stands in. If that has
        // a zero denominator too, fps is 0 instead of a division by zero.
        const AVRational fr = st->avg_frame_rate.num ? st->avg_frame_rate : st->r_frame_rate;
        s.fps = fr.den ? av_q2d(fr) : 0;
        s.sampleRate = st->codecpar->sample_rate;
        s.channels = st->codecpar->ch_layout.nb_channels;
        info.streams.append(s);
    }
    std::vector<std::pair<qint64, int>> packets;
    AVPacket *pkt = av_packet_alloc();
    qint64 seq = 0;
    while (av_read_frame(ic, pkt) >= 0) {
        // Some formats reveal streams only while packets are read; those have no entry in
        // info.streams and are skipped.
        if (pkt->stream_index >= 0 && pkt->stream_index < info.streams.size()) {
            info.streams[pkt->stream_index].packets++;
            // Byte position gives the order of writing even when the demuxer
            // reads by timestamps.
            packets.emplace_back(pkt->pos >= 0 ? pkt->pos : seq, pkt->stream_index);
        }
        ++seq;
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    avformat_close_input(&ic);
    // Must be stable: packets that share a byte position keep the order in which they were read.
    std::stable_sort(packets.begin(), packets.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &p : packets)
        info.order.append(p.second);
    info.ok = true;
    return info;
}

qint64 decodedSoundSamples(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    AVFormatContext *ic = nullptr;
    if (avformat_open_input(&ic, name.constData(), nullptr, nullptr) != 0)
        return -1;
    // Becomes 0 only once the decoder is open, so 0 means that it gave no frames and -1 that
    // decoding never began.
    qint64 samples = -1;
    avformat_find_stream_info(ic, nullptr);
    const int index = av_find_best_stream(ic, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // A missing stream or decoder passes on as null down to the shared cleanup, where
    // avcodec_free_context accepts a null context.
    const AVCodec *codec = index >= 0 ? avcodec_find_decoder(ic->streams[index]->codecpar->codec_id) : nullptr;
    AVCodecContext *dec = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (dec && avcodec_parameters_to_context(dec, ic->streams[index]->codecpar) >= 0
        && avcodec_open2(dec, codec, nullptr) >= 0) {
        samples = 0;
        AVPacket *pkt = av_packet_alloc();
        AVFrame *frame = av_frame_alloc();
        // One packet can yield several frames or none, so the decoder is emptied after each send;
        // otherwise it could refuse the next packet.
        auto receive = [&] {
            while (avcodec_receive_frame(dec, frame) == 0) {
                samples += frame->nb_samples;
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(ic, pkt) >= 0) {
            if (pkt->stream_index == index && avcodec_send_packet(dec, pkt) >= 0)
                receive();
            av_packet_unref(pkt);
        }
        // A null packet tells the decoder that the input is over, which releases the frames it
        // still holds. Without it the last samples would be missing from the count.
        avcodec_send_packet(dec, nullptr);
        receive();
        av_frame_free(&frame);
        av_packet_free(&pkt);
    }
    avcodec_free_context(&dec);
    avformat_close_input(&ic);
    return samples;
}

// Takes each packet as one frame lasting videoFrame or soundFrame seconds. With 0.04 and 0.02, the
// order sound, video, video fails at the second video packet: it starts at 0.04 while only 0.02 of
// sound is written.
QString checkInterleave(const MediaInfo &info, double videoFrame, double soundFrame)
{
    const int v = info.videoIndex();
    const int a = info.audioIndex();
    int videoSeen = 0, soundSeen = 0;
    for (int idx : info.order) {
        // Without a sound stream a is -1 and matches nothing, so sound time stays 0 and the second
        // video frame breaks the rule.
        if (idx == a) {
            ++soundSeen;
        } else if (idx == v) {
            const double videoTime = videoSeen * videoFrame;
            const double soundTime = soundSeen * soundFrame;
            // Equal times pass, and so does rounding: 3 * 0.1 comes out slightly above 0.3.
            if (videoTime > soundTime + 1e-9)
                return QStringLiteral("video frame %1 written at %2 s ahead of sound at %3 s")
                    .arg(videoSeen).arg(videoTime).arg(soundTime);
            ++videoSeen;
        }
    }
    return QString();
}
