#include "document/Symbol.h"
#include "document/SymbolGlyph.h"

#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/TCustomMath.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <cmath>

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

namespace {
// A symbol is one or a few characters from the symbol library.
constexpr int kMaxSymbolText = 32;
} // namespace

void Symbol::getInitSize()
{
    // The ink is the text's outline stroked 2 wide, placed at (tx, ty) in a
    // canvas six times the text's size; its extremes are the first and last
    // pixel centres it covers, clipped to that canvas. Working from the
    // outline instead of painting the canvas keeps the cost to the text's
    // length, whatever the font's size.
    QPainterPath textPath;
    textPath.addText(QPointF(0, 0), FFont, FText);
    const QRectF bounds = textPath.boundingRect();
    const double cw = 6.0 * bounds.width();
    const double ch = 6.0 * bounds.height();
    const int w = cw >= 1.0 && cw < 1.0e9 ? int(cw) : 0;
    const int h = ch >= 1.0 && ch < 1.0e9 ? int(ch) : 0;
    const float tx = float(0.3 * w);
    const float ty = float(0.5 * h);

    int minX = 1, maxX = 1, minY = 1, maxY = 1;
    if (w > 0 && h > 0 && !textPath.isEmpty()) {
        const QRectF ink = bounds.translated(tx, ty).adjusted(-1, -1, 1, 1);
        const auto first = [](double edge, int size) {
            return int(qBound(0.0, std::ceil(edge - 0.5), double(size - 1)));
        };
        const auto last = [](double edge, int size) {
            return int(qBound(0.0, std::floor(edge - 0.5), double(size - 1)));
        };
        minX = first(ink.left(), w);
        maxX = qMax(minX, last(ink.right(), w));
        minY = first(ink.top(), h);
        maxY = qMax(minY, last(ink.bottom(), h));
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
    DocIn(stream) >> FText >> FFont >> FPenColor;
    DocStream::require(stream, FText.size() <= kMaxSymbolText);
    symbolUseDrawnGlyph(FText, FFont);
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
