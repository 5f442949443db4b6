#include "document/Symbol.h"

#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/TCustomMath.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

Symbol::Symbol() = default;

Symbol::Symbol(QString text, QColor outline, QColor fill, QFont font, float x, float y)
    : FText(text), FFont(font), FPenColor(outline), FFillColor(fill)
{
    FX = x;
    FY = y;
    getInitSize();
    QPainterPath path;
    path.addText(QPointF(0, 0), FFont, FText);
    const QRectF r = path.boundingRect();
    FWidth = float(1.2 * r.width());
    FHeight = float(1.2 * r.height());
}

Symbol::~Symbol() = default;

int Symbol::getPenAlpha() const
{
    return FigureAlpha::percentFromAlpha(FPenColor.alpha());
}

void Symbol::setPenAlpha(int percent)
{
    FPenColor.setAlpha(FigureAlpha::alphaFromPercent(percent));
}

void Symbol::getInitSize()
{
    QPainterPath textPath;
    textPath.addText(QPointF(0, 0), FFont, FText);
    const QRectF bounds = textPath.boundingRect();
    const int w = int(6 * bounds.width());
    const int h = int(6 * bounds.height());
    const float tx = float(0.3 * w);
    const float ty = float(0.5 * h);

    int minX = 1, maxX = 1, minY = 1, maxY = 1;
    if (w > 0 && h > 0) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setFont(FFont);
            p.setBrush(QBrush(Qt::black));
            p.setPen(QPen(QBrush(Qt::black), 2, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
            QPainterPath ink;
            ink.addText(QPointF(tx, ty), FFont, FText);
            p.drawPath(ink);
        }
        bool found = false;
        for (int yy = 0; yy < h; ++yy) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(yy));
            for (int xx = 0; xx < w; ++xx) {
                const QRgb px = line[xx];
                if (qRed(px) == 255 && qGreen(px) == 255 && qBlue(px) == 255)
                    continue;
                if (!found) {
                    minX = maxX = xx;
                    minY = maxY = yy;
                    found = true;
                } else {
                    minX = qMin(minX, xx);
                    maxX = qMax(maxX, xx);
                    minY = qMin(minY, yy);
                    maxY = qMax(maxY, yy);
                }
            }
        }
    }
    FLeft = tx - minX;
    FRight = (tx + (maxX - minX)) - maxX;
    FTop = ty - (maxY - minY) - minY;
    FBottom = ty - maxY;
}

qreal Symbol::getOutlineWidth() const
{
    return qMax(0.2, 1.5 / std::sqrt(double(FXScale) * FXScale + double(FYScale) * FYScale));
}

BaseFigure *Symbol::Clone()
{
    Symbol *s = new Symbol();
    s->FText = FText;
    s->FFont = FFont;
    s->FPenColor = FPenColor;
    s->FFillColor = FFillColor;
    s->copyFrame(this);
    s->FLeft = FLeft;
    s->FRight = FRight;
    s->FTop = FTop;
    s->FBottom = FBottom;
    return s;
}

void Symbol::toDraw(QPainter *painter, QBrush *)
{
    if (!painter)
        return;
    inLocalFrame(painter, [&]() {
        painter->setRenderHint(QPainter::Antialiasing, true);
        const qreal width = getOutlineWidth();
        painter->setFont(FFont);
        QPainterPath path;
        path.addText(QPointF(FLeft, FHeight + FBottom), FFont, FText);
        painter->fillPath(path, QBrush(FFillColor));
        painter->strokePath(path, QPen(QBrush(FPenColor), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    });
}

QRectF Symbol::getRectF(int)
{
    const QPointF local[8] = {QPointF(0, 0), QPointF(0, FHeight), QPointF(FWidth, FHeight), QPointF(FWidth, 0),
                              QPointF(FLeft, FTop), QPointF(FLeft, FHeight + FBottom),
                              QPointF(FWidth + FRight, FHeight + FBottom), QPointF(FWidth + FRight, FTop)};
    QPolygonF poly;
    for (const QPointF &p : local) {
        const QPointF scaled(p.x() * FXScale, p.y() * FYScale);
        poly << TCustomMath::getPointRotate(scaled, QPointF(0, 0), FAngle) + QPointF(FX, FY);
    }
    return poly.boundingRect();
}

bool Symbol::getEmpty()
{
    return FText.isEmpty();
}

void Symbol::SaveToStream(QDataStream *stream)
{
    *stream << qint16(25) << qint16(0) << FText << FFont << FPenColor;
    writeFrame(stream);
}

bool Symbol::LoadFromStream(QDataStream *stream, float)
{
    *stream >> FText >> FFont >> FPenColor;
    readFrame(stream);
    if (!DocStream::ok(stream))
        return false;
    // Neither the fill colour nor the ink offsets are stored: the offsets follow
    // from text and font, and the glyph is filled in its own outline colour
    // rather than in an invalid (black) colour.
    FFillColor = FPenColor;
    getInitSize();
    return true;
}
