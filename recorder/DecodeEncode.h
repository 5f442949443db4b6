#pragma once

#include <QByteArray>
#include <QString>

struct AVAudioFifo;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVOutputFormat;
struct AVPacket;
struct AVStream;
struct SwrContext;
struct SwsContext;

// Converts one AVI file into an SWF file (FLV1 video, MP3 sound), packet by
// packet in file order. Problems of the input print a line on standard output
// and end the conversion early; problems of the output end the recorder.
class DecodeEncode
{
public:
    DecodeEncode();
    ~DecodeEncode();

    void Init(const QString &in, const QString &out);
    void exec();

    // What the last exec() wrote, for the caller's checks.
    long long videoFramesWritten() const { return m_videoFrames; }
    bool outputCreated() const { return m_outputCreated; }

private:
    bool ReadFileSetting();
    void VideoExec();
    void AVExec();
    void VideoEncode(AVCodecContext *video);
    void AVEncode(AVCodecContext *video, AVCodecContext *sound);
    void setUpOutput(AVCodecContext *video, AVCodecContext *sound);
    AVStream *add_video_stream(AVFormatContext *oc, AVCodecContext *video);
    AVStream *add_audio_stream(AVFormatContext *oc, AVCodecContext *sound);
    void decodeVideo(AVPacket *pkt);
    void decodeAudio(AVPacket *pkt);
    // Sends one packet (null drains) and hands every frame it yields to `write`.
    void decodePacket(AVCodecContext *dec, AVPacket *pkt, void (DecodeEncode::*write)(AVFrame *));
    void write_video_frame(AVFrame *frame);
    void write_audio_frame(AVFrame *samples);
    void encodeQueuedSound(bool final);
    void drain(AVCodecContext *enc, AVStream *st, bool audio);
    void writePacket(AVPacket *pkt, bool audio);
    void writeHeldPicture();
    void closeDecode();
    void closeInput();
    AVCodecContext *openDecoder(int streamIndex);

    QByteArray m_in, m_out;
    const AVOutputFormat *m_fmt = nullptr;
    AVFormatContext *m_oc = nullptr;
    AVStream *m_videoSt = nullptr;
    AVStream *m_audioSt = nullptr;
    AVCodecContext *m_videoEnc = nullptr;
    AVCodecContext *m_audioEnc = nullptr;
    AVFormatContext *m_ic = nullptr;
    AVCodecContext *m_videoDec = nullptr;
    AVCodecContext *m_audioDec = nullptr;
    int m_videoIndex = -1;
    int m_audioIndex = -1;
    AVFrame *m_frame = nullptr;
    AVFrame *m_outPicture = nullptr;
    AVFrame *m_outSamples = nullptr;
    AVPacket *m_outPacket = nullptr;
    AVPacket *m_heldPicture = nullptr; // the last encoded picture, not yet written
    SwsContext *m_sws = nullptr;
    SwrContext *m_swr = nullptr;
    AVAudioFifo *m_audioFifo = nullptr;
    long long m_videoPts = 0;
    long long m_audioPts = 0;
    long long m_videoFrames = 0;
    bool m_outputCreated = false;
};
