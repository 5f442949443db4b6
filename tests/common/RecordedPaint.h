#pragma once

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QSize>

// A figure painted straight onto a white picture, and its drawing recorded
// whole first and played back onto another: a figure that leaves out what the
// view cannot show must still look like its whole drawing.
struct RecordedPaint
{
    QImage recorded;
    QImage direct;
};

template <class Figure>
RecordedPaint paintDirectAndRecorded(Figure *figure, const QSize &size)
{
    QPicture whole;
    {
        QPainter p(&whole);
        figure->toDraw(&p, nullptr);
    }
    auto paint = [&](bool throughPicture) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        if (throughPicture)
            p.drawPicture(0, 0, whole);
        else
            figure->toDraw(&p, nullptr);
        return image;
    };
    return {paint(true), paint(false)};
}
