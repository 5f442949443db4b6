#pragma once

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

// The video half that both AVI writers share: an MPEG-4 Part 2 stream fed
// with 32-bit BGRA pictures, converted to planar YUV 4:2:0 and encoded.
// Every failure ends the recorder (recorderFail).
class AviVideoStream
{
public:
    AviVideoStream() = default;
    ~AviVideoStream();

    // Adds the stream (id 0) to oc and opens its encoder.
    void open(AVFormatContext *oc, int codecId, int w, int h, int quality);
    // Converts, encodes and writes one picture: w x h pixels, rows of 4 * w.
    void write(const unsigned char *bgra);
    // Drains the encoder into the file; then the trailer may be written.
    void flush();
    void close();

    bool isOpen() const { return m_codec != nullptr; }
    AVStream *stream() const { return m_stream; }
    // Time after the last packet written, in seconds.
    double time() const;
    long long packetsWritten() const { return m_packets; }

private:
    void drain();

    AVFormatContext *m_oc = nullptr;
    AVStream *m_stream = nullptr;
    AVCodecContext *m_codec = nullptr;
    AVFrame *m_picture = nullptr;
    AVPacket *m_packet = nullptr;
    SwsContext *m_sws = nullptr;
    int m_w = 0, m_h = 0, m_fps = 0;
    long long m_nextPts = 0;
    long long m_packets = 0;
};

// Both writers treat a sound or video packet write the same way.
bool recorderWritePacket(AVFormatContext *oc, AVPacket *pkt);
