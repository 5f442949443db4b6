#include "recorder/VideoEncode.h"
#include "recorder/RecorderFail.h"
#include "recorder/RecorderPaths.h"

#include <QFile>

#include <cstdio>

extern "C" {
#include <libavformat/avformat.h>
}

VideoEncode::VideoEncode() = default;

VideoEncode::~VideoEncode()
{
    if (m_fmt)
        closeVideo();
}

void VideoEncode::Init(const QString &path, int w, int h, int quality)
{
    m_quality = quality;
    m_fileName = QFile::encodeName(path);
    const char *name = m_fileName.constData();

    m_fmt = av_guess_format(nullptr, name, nullptr);
    if (!m_fmt) {
        std::printf("Could not deduce output format from file extension: using MPEG.\n");
        std::fflush(stdout);
        m_fmt = av_guess_format("mpeg", nullptr, nullptr);
    }
    if (!m_fmt)
        recorderFail("Could not find suitable output format\n");
    if (avformat_alloc_output_context2(&m_oc, m_fmt, nullptr, name) < 0 || !m_oc)
        recorderFail("Memory error\n");

    if (m_fmt->video_codec != AV_CODEC_ID_NONE) {
        // MPEG-4 Part 2 whatever this FFmpeg's default is: it keeps the AVI
        // format, and MPEG-1 would refuse the low frame rates.
        m_video.open(m_oc, AV_CODEC_ID_MPEG4, w, h, quality);
    }

    av_dump_format(m_oc, 0, name, 1);

    // Only this user may read what the recorder writes.
    RecorderPaths::makePrivateFile(QFile::decodeName(name));
    if (!(m_fmt->flags & AVFMT_NOFILE) && avio_open(&m_oc->pb, name, AVIO_FLAG_WRITE) < 0)
        recorderFail("Could not open '%s'\n", name);
    if (avformat_write_header(m_oc, nullptr) < 0)
        recorderFail("Could not write header to '%s'\n", name);
}

void VideoEncode::addFrame(const char *data)
{
    if (!m_oc || !m_video.isOpen())
        return;
    m_video.write(reinterpret_cast<const unsigned char *>(data));
}

void VideoEncode::closeVideo()
{
    if (!m_oc) {
        m_fmt = nullptr;
        return;
    }
    m_video.flush();
    // The trailer flushes what is still buffered: a full disk shows here.
    bool written = av_write_trailer(m_oc) >= 0;
    m_video.close();
    if (!(m_fmt->flags & AVFMT_NOFILE))
        written = avio_closep(&m_oc->pb) >= 0 && written;
    avformat_free_context(m_oc);
    m_oc = nullptr;
    m_fmt = nullptr;
    if (!written)
        recorderDropOutput(m_fileName.constData());
}
