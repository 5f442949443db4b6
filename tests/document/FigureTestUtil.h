#pragma once

#include <QColor>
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

} // namespace FigureTestUtil
