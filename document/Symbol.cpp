#include "document/Symbol.h"
#include "document/SymbolGlyph.h"

#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/FrameBudget.h"
#include "document/TextCost.h"
#include "document/TCustomMath.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>
#include <cmath>

Symbol::Symbol() = default;

Symbol::Symbol(QString text, QColor outline, QColor fill, QFont font, float x, float y)
    : FText(text), FFont(font), FPenColor(outline), FFillColor(fill)
{
    FX = x;
    FY = y;
    getInitSize();
    QPainterPath path;
    path.addText(QPointF(0, 0), FFont, TextCost::streamSafe(FText));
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
    textPath.addText(QPointF(0, 0), FFont, TextCost::streamSafe(FText));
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
    // Marks past what one letter may carry are not drawn: each lands on the
    // same spot at full size, and a symbol of one letter and hundreds of
    // them at a large size took seconds.
    const QString text = TextCost::streamSafe(FText);
    const qreal width = getOutlineWidth();
    const QPointF origin(FLeft, FHeight + FBottom);
    const QFont font = FFont;
    const QColor fill = FFillColor;
    const QColor outline = FPenColor;
    const auto drawSymbol = [text, width, origin, fill, outline](QPainter *p, const QFont &font) {
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setFont(font);
        QPainterPath path;
        path.addText(origin, font, text);
        p->fillPath(path, QBrush(fill));
        p->strokePath(path, QPen(QBrush(outline), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    };
    inLocalFrame(painter, [&]() {
        const double pixels = TextCost::pixelsOf(FFont);
        FrameBudget::Paint paint;
        QDataStream out(&paint.content, QIODevice::WriteOnly);
        out << QByteArray("symbol") << text << font.toString() << fill << outline << width << origin;
        const QRectF frame(0, 0, FWidth, FHeight);
        const QRectF ink(QPointF(FLeft, FTop), QPointF(FWidth + FRight, FHeight + FBottom));
        const double reach = std::isfinite(pixels) ? std::clamp(pixels, 0.0, 1e6) : 0.0;
        paint.bounds = frame.united(ink.normalized()).adjusted(-reach, -reach, reach, reach);
        // Each glyph filled and stroked as an outline, at its size on the device.
        const double glyphs = double(text.size());
        paint.bound = qint64(std::min(1e15, 2 * FrameBudget::glyphCost(glyphs, pixels * FrameBudget::scaleOf(painter),
                                                                       FrameBudget::deviceArea(painter))
                                                + FrameBudget::kPerChar * glyphs));
        paint.direct = [&](QPainter *p) { drawSymbol(p, font); };
        // A font object is not shared with a worker: it keeps what it has
        // resolved inside it. The worker makes its own from the description.
        paint.fromCopies = [drawSymbol, described = font.toString()](QPainter *p) {
            QFont own;
            own.fromString(described);
            drawSymbol(p, own);
        };
        paint.cheap = [frame](QPainter *p) { FrameBudget::drawFrame(p, frame); };
        paint.draw(painter);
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
