#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace MediaFixtures {

// Media are made at test time by ffmpeg from its own test sources; the
// answer is the written file's path, or empty when ffmpeg failed.
inline QString make(const QString &path, const QStringList &source, const QStringList &extra = {})
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} + source
                + extra + QStringList{path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return path;
}

// An animated GIF of four 48 x 32 frames.
inline QString animatedGif(const QString &path)
{
    return make(path, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("testsrc=size=48x32:rate=4"), QStringLiteral("-t"), QStringLiteral("1")});
}

inline QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace MediaFixtures

namespace MediaFixtures {

// A 440 Hz tone as WAV, one second unless told.
inline QString toneWav(const QString &path, int seconds = 1)
{
    return make(path, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("sine=frequency=440:duration=%1").arg(seconds)});
}

// One second of a small test picture with a tone, as AVI (MPEG-4 and MP3).
inline QString smallAvi(const QString &path)
{
    return make(path,
                {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                 QStringLiteral("testsrc=size=64x48:rate=10:duration=1"), QStringLiteral("-f"),
                 QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=1")},
                {QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                 QStringLiteral("libmp3lame"), QStringLiteral("-shortest")});
}

} // namespace MediaFixtures
