#pragma once

#include <QList>
#include <QString>

// What libavformat finds in a media file, for the recorder's tests.
struct MediaStreamInfo
{
    bool video = false;
    bool audio = false;
    QString codec;
    int width = 0, height = 0;
    double fps = 0;        // frames per second the container declares
    int sampleRate = 0, channels = 0;
    int packets = 0;
};

struct MediaInfo
{
    bool ok = false;
    QString format;
    QList<MediaStreamInfo> streams;
    QList<int> order; // stream index of every packet, in the file's byte order

    int videoIndex() const;
    int audioIndex() const;
};

MediaInfo probeMedia(const QString &path);

// Sound samples (per channel) that decoding the file's sound stream yields;
// -1 when the file or its sound cannot be decoded.
qint64 decodedSoundSamples(const QString &path);

// The writer's interleaving rule: no video frame is written while the video
// time is ahead of the sound time. Empty when it holds, else what broke it.
QString checkInterleave(const MediaInfo &info, double videoFrame, double soundFrame);
