#pragma once

#include <QFile>
#include <QImage>
#include <QString>

#include <sys/stat.h>

// Files lesson HTML may name that the board must never read, made in
// `folder`: a red picture of `side` pixels (its red must not show) and a
// named pipe (reading it would block for good). Empty paths where either
// could not be made.
struct UnreadableSources
{
    QString picture;
    QString pipe;

    UnreadableSources(const QString &folder, int side)
    {
        const QString png = folder + QStringLiteral("/red.png");
        QImage red(side, side, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString fifo = folder + QStringLiteral("/pipe");
        if (red.save(png) && mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0) {
            picture = png;
            pipe = fifo;
        }
    }
    bool made() const { return !picture.isEmpty(); }
};
