#pragma once

#include "document/BaseFigure.h"

#include <QColor>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QtGlobal>

// Small helpers shared by the figure tests: a white canvas and colour checks
// that tolerate antialiased edges.
namespace FigureTestUtil {

inline QImage whiteCanvas(int w = 200, int h = 200)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::white);
    return img;
}

inline bool isWhite(const QImage &img, int x, int y)
{
    const QColor c = img.pixelColor(x, y);
    return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}

// True when the pixel is close to the given opaque colour.
inline bool isColour(const QImage &img, int x, int y, const QColor &want, int tolerance = 40)
{
    const QColor c = img.pixelColor(x, y);
    return qAbs(c.red() - want.red()) <= tolerance && qAbs(c.green() - want.green()) <= tolerance
        && qAbs(c.blue() - want.blue()) <= tolerance;
}

inline int inkCount(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!isWhite(img, x, y))
                ++n;
    return n;
}

// The figure written and read back through its record as a page reader reads
// it, type id and zero first (the id in `type`); null when the reader refuses
// the record.
template <typename T>
T *reread(BaseFigure &figure, float version = 4.62f, qint16 *type = nullptr)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_6);
        figure.SaveToStream(&out);
    }
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_6);
    qint16 id = 0, zero = 0;
    in >> id >> zero;
    if (type)
        *type = id;
    T *loaded = new T();
    if (!loaded->LoadFromStream(&in, version)) {
        delete loaded;
        return nullptr;
    }
    return loaded;
}

} // namespace FigureTestUtil
