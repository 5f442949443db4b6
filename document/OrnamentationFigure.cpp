/*
 * Draws a short text repeated along an edge: once along the diagonal of a dragged frame, or along
 * its four sides. The constructor and readBody measure one copy of the text on a scratch image,
 * and the width found divides an edge's length into a number of copies. Mouse down and move set
 * the start point, extents and signed scales, from which the corners are worked out on demand.
 * toDraw totals glyphs and bounds and passes them with a clone to drawWithin, which describes the
 * painting to the frame budget; the painting itself goes through drawRuns.
 */
#include "document/OrnamentationFigure.h"
#include "document/SymbolGlyph.h"

#include "document/CCommonUse.h"
#include "document/DocStream.h"
#include "document/RepeatedRun.h"
#include "document/ResolvedFont.h"
#include "document/FigureAlpha.h"
#include "document/FrameBudget.h"
#include "document/TCustomMath.h"
#include "document/TextCost.h"

#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
const double kPi = 3.141592653589793;

// Brings an angle into the range -pi to pi by whole turns: 4.0 becomes about -2.283. Each pass of
// the loops takes off or adds one turn only, so boundedAngle comes first.
float wrapAngle(float a)
{
    a = TCustomMath::boundedAngle(a);
    while (a > float(kPi))
        a = float(a - 2 * kPi);
    while (a < float(-kPi))
        a = float(a + 2 * kPi);
    return a;
}

// The symbol library's decorative strings are a few characters each.
constexpr qsizetype kMaxDecorativeText = 4096;

// A run puts down no more glyphs than painting at its font's size allows,
// however long its edge: a stored text or glyph size no tool makes must not
// ask for gigabytes, nor pile glyphs without end.
int runCopies(const QString &text, const QFont &font, int n)
{
    // An edge too short for its margins gives a count of zero or less, which means no copies.
    // Testing for empty text here also keeps the division by text.size() below from dividing by
    // zero.
    if (n <= 0 || text.isEmpty())
        return 0;
    const qreal size = TextCost::pixelsOf(font);
    const qint64 glyphs = TextCost::glyphsToPaint(size);
    // The glyph allowance is turned into whole copies: 1000 glyphs of a three-character text allow
    // 333. One copy is kept even when the text alone is longer than the allowance.
    return int(qMin<qint64>(n, qMax<qint64>(1, glyphs / text.size())));
}

// The size of one copy of the text as the symbol tool measures it: drawn on
// an image cleared to zero, with the default black pen, the extent of what
// differs from its corner.
QSize measuredGlyph(const QString &text, const QFont &font)
{
    QImage image(800, 800, QImage::Format_RGB32);
    image.fill(0);
    {
        // The painter's scope ends before the image is measured, so that painting on it has
        // finished by then.
        QPainter p(&image);
        ResolvedFont::setOn(&p, font);
        p.drawText(QPointF(10, 150), text);
    }
    return CCommonUse::getImageDrawSize(image);
}

// Gives a frame with its origin at `from` and its x axis pointing at `to`, so that runs can be
// laid out as level text. QTransform::rotate takes degrees, hence the conversion. From (0,0) to
// (0,10) the turn is 90 degrees, and the local point (5,0) lands on (0,5).
QTransform sideFrame(QPointF from, QPointF to)
{
    QTransform t;
    t.translate(from.x(), from.y());
    t.rotate(std::atan2(to.y() - from.y(), to.x() - from.x()) * 180.0 / kPi);
    return t;
}
} // namespace

OrnamentationFigure::OrnamentationFigure() = default;

// The extents and the angle stay zero until a drag sets them. The scales start at 1 here, while
// the default constructor leaves them at 0 for copyFrom or readBody to fill.
OrnamentationFigure::OrnamentationFigure(QString text, QColor colour, QFont font)
    : FText(text), FFont(font), FColor(colour), FXScale(1.0f), FYScale(1.0f)
{
    // The measuring image is cleared to zero so that its content is defined.
    const QSize size = measuredGlyph(FText, FFont);
    FGlyphWidth = size.width();
    FGlyphHeight = size.height();
}

OrnamentationFigure::~OrnamentationFigure() = default;

int OrnamentationFigure::getPenAlpha() const
{
    return FigureAlpha::percentFromAlpha(FColor.alpha());
}

void OrnamentationFigure::setPenAlpha(int percent)
{
    FColor.setAlpha(FigureAlpha::alphaFromPercent(percent));
}

// Turns a point of the upright frame about the start point by FAngle. The start is the pivot,
// which is why cornerS needs no turning.
QPointF OrnamentationFigure::turned(QPointF p) const
{
    return TCustomMath::getPointRotate(p, QPointF(FX, FY), FAngle);
}

QPointF OrnamentationFigure::cornerS() const
{
    return QPointF(FX, FY);
}

// The sign of the scale decides the side the frame lies on: with FX 10, FWidth 50 and FXScale -1
// the corner is at x = -40 before it is turned.
QPointF OrnamentationFigure::cornerA() const
{
    return turned(QPointF(FX + FWidth * FXScale, FY));
}

QPointF OrnamentationFigure::cornerF() const
{
    return turned(QPointF(FX + FWidth * FXScale, FY + FHeight * FYScale));
}

QPointF OrnamentationFigure::cornerB() const
{
    return turned(QPointF(FX, FY + FHeight * FYScale));
}

// A font set in pixels reports a point size of -1, so its pixel size is taken instead. The result
// is cut to a whole number: 12 points give 14.
int OrnamentationFigure::runHeight() const
{
    const qreal size = FFont.pointSizeF() > 0 ? FFont.pointSizeF() : qreal(FFont.pixelSize());
    return int(1.2 * size);
}

void OrnamentationFigure::toSlowDraw(QPainter *, int)
{
}

void OrnamentationFigure::toMove(float dx, float dy)
{
    FX += dx;
    FY += dy;
}

// FWidth, FHeight and the glyph size are not passed on and keep their values, so a stretched edge
// takes more copies of the text, not larger letters.
void OrnamentationFigure::toExtend(float a, float b, QPointF c)
{
    TCustomMath::extendTurnedFrame(FX, FY, FXScale, FYScale, FAngle, a, b, c);
}

// FAngle turns the frame about its own start point, so a turn about another centre needs two
// parts: the angle grows by the step, and the start point itself is carried round the centre by
// the same step.
void OrnamentationFigure::toRotate(float angle, QPointF centre)
{
    const float step = wrapAngle(angle);
    FAngle = wrapAngle(FAngle + step);
    const QPointF s = TCustomMath::getPointRotate(QPointF(FX, FY), centre, step);
    FX = float(s.x());
    FY = float(s.y());
}

QRectF OrnamentationFigure::getRectF(int flag)
{
    // Once the frame is mirrored or turned, any corner may be the leftmost or topmost, so all four
    // are compared.
    const QPointF pts[4] = {cornerS(), cornerA(), cornerB(), cornerF()};
    qreal minX = pts[0].x(), maxX = pts[0].x(), minY = pts[0].y(), maxY = pts[0].y();
    for (const QPointF &p : pts) {
        minX = qMin(minX, p.x());
        maxX = qMax(maxX, p.x());
        minY = qMin(minY, p.y());
        maxY = qMax(maxY, p.y());
    }
    QRectF r(minX, minY, maxX - minX, maxY - minY);
    // A non-zero flag makes room for text standing outside the bare frame: four glyph sizes on
    // each side, so a glyph width of 10 adds 40 left and right, 80 in all.
    if (flag != 0)
        r = QRectF(r.x() - 4 * FGlyphWidth, r.y() - 4 * FGlyphHeight, r.width() + 8 * FGlyphWidth,
                   r.height() + 8 * FGlyphHeight);
    return r;
}

RDefineRectStruct OrnamentationFigure::getMoreMsgRect()
{
    return RDefineRectStruct::ofTurnedFrame(FX, FY, FWidth, FHeight, FAngle, FXScale, FYScale);
}

// The text alone decides: a figure with text but a frame of no size does not count as empty.
bool OrnamentationFigure::getEmpty()
{
    return FText.isEmpty();
}

bool OrnamentationFigure::DeleteArea(QRectF, QPointF)
{
    return false;
}

void OrnamentationFigure::setPageBackColor(QColor) {}
void OrnamentationFigure::setAntiColor(bool) {}
void OrnamentationFigure::toSetWindowMode(bool) {}

void OrnamentationFigure::toDraw_MouseDown(QPainter *, QPointF p)
{
    FX = float(p.x());
    FY = float(p.y());
}

// Extents are kept positive and the direction of the drag goes into the scales. From a start of
// (100,100), a pointer at (40,130) gives FWidth 60 with FXScale -1, and FHeight 30 with FYScale 1.
void OrnamentationFigure::toDraw_MouseMove(QPainter *, QPointF q, QBrush *)
{
    const float dx = float(q.x() - FX);
    // An offset of practically nothing has no direction to take a sign from, so the extent and
    // scale stay as the last move left them.
    if (qAbs(dx) > 1e-6f) {
        FXScale = dx > 0 ? 1.0f : -1.0f;
        FWidth = qAbs(dx);
    }
    const float dy = float(q.y() - FY);
    if (qAbs(dy) > 1e-6f) {
        FYScale = dy > 0 ? 1.0f : -1.0f;
        FHeight = qAbs(dy);
    }
}

void OrnamentationFigure::toDraw_MouseUp(QPainter *, QPointF)
{
}

QRectF OrnamentationFigure::getDrawRegion()
{
    return getRectF(1);
}

// Both Clone methods fill the new figure through this, and drawWithin paints from such a clone. A
// field added to the class has to be copied here as well.
void OrnamentationFigure::copyFrom(const OrnamentationFigure *o)
{
    FText = o->FText;
    FFont = o->FFont;
    FColor = o->FColor;
    FX = o->FX;
    FY = o->FY;
    FWidth = o->FWidth;
    FHeight = o->FHeight;
    FAngle = o->FAngle;
    FXScale = o->FXScale;
    FYScale = o->FYScale;
    FGlyphWidth = o->FGlyphWidth;
    FGlyphHeight = o->FGlyphHeight;
}

// The order of the fields is the stored format, and readBody takes them in the same order. The
// glyph size is part of it although readBody measures it anew.
void OrnamentationFigure::writeBody(QDataStream *s) const
{
    *s << FText << FFont << FColor << FX << FY << FWidth << FHeight << FAngle << FXScale << FYScale << FGlyphWidth
       << FGlyphHeight;
}

bool OrnamentationFigure::readBody(QDataStream *s)
{
    DocIn(s) >> FText >> FFont >> FColor >> FX >> FY >> FWidth >> FHeight >> FAngle >> FXScale >> FYScale
             >> FGlyphWidth >> FGlyphHeight;
    symbolUseDrawnGlyph(FText, FFont);
    // The run's text is repeated once per glyph width along the frame: the
    // glyph is measured in whole pixels, and the frame stays within what can
    // be drawn.
    auto glyph = [](float g) { return g == 0 || (g >= 1 && g <= DocStream::MaxFontSize * 4); };
    // A glyph side must be 0 or at least 1, so 0.25 is refused, and NaN fails every comparison.
    // Extent times scale is checked because the corners are built from that product; it is taken
    // in double so that two large floats cannot overflow first.
    DocStream::require(s, glyph(FGlyphWidth) && glyph(FGlyphHeight) && FText.size() <= kMaxDecorativeText
                              && DocStream::saneReal(double(FWidth) * FXScale)
                              && DocStream::saneReal(double(FHeight) * FYScale));
    // Refused data leaves here, before its text and font are used for measuring.
    if (!DocStream::ok(s))
        return false;
    // Marks past what one letter may carry are left out, and the glyph is
    // measured again: a stored size far below the text's own piled
    // thousands of copies on one spot.
    FText = TextCost::streamSafe(FText);
    const QSize measured = measuredGlyph(FText, FFont);
    FGlyphWidth = measured.width();
    FGlyphHeight = measured.height();
    return true;
}

void OrnamentationFigure::setUpPainter(QPainter *painter) const
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QBrush(FColor), 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    // Held resolved: the run may hold a script no installed font covers,
    // whose search through every face would otherwise come back after each
    // trim of the font cache.
    ResolvedFont::setOn(painter, FFont);
}

// The larger of the line height and twice the font's pixel size, plus 2. With a height of 14 and
// 16 pixels the reach is 34.
qreal OrnamentationFigure::runReach() const
{
    const qreal size = TextCost::pixelsOf(FFont);
    return std::max<qreal>({qreal(runHeight()), 2 * size, 0}) + 2;
}

void OrnamentationFigure::drawWithin(QPainter *painter, qint64 glyphs, const QRectF &bounds, OrnamentationFigure *copy,
                                     void (*drawn)(const OrnamentationFigure *, QPainter *))
{
    // The copy draws with a font of its own: a font object resolves itself
    // inside and is not shared with a worker.
    QFont own;
    own.fromString(FFont.toString());
    copy->FFont = own;
    // Takes ownership of the clone, which is deleted with the last holder; the caller must not use
    // or delete it afterwards.
    const std::shared_ptr<OrnamentationFigure> kept(copy);
    const qreal size = TextCost::pixelsOf(FFont);
    const double area = FrameBudget::deviceArea(painter);
    const double pixels = size * FrameBudget::scaleOf(painter);
    // Only the copies that reach the device are laid out and painted.
    const double side = std::isfinite(pixels) ? std::max(pixels, 16.0) : 1e9;
    // Estimates how many glyphs can show: twice the number of glyph-sized squares in the device
    // area, at least 64, never more than there are. An area of 2073600 with 20-pixel glyphs gives
    // 10368, so a run of 20000 counts as 10368 and one of 30 as 30.
    const double shown = std::min(double(glyphs), std::max(64.0, 2 * area / (side * side)));
    FrameBudget::Paint paint;
    QDataStream out(&paint.content, QIODevice::WriteOnly);
    // The figure type and the values the drawing depends on go into the content, so figures that
    // differ in one of them have different bytes. A new field that alters the drawing belongs here
    // too.
    out << QByteArray("decorative") << getFigureType() << FText << FFont.toString() << FColor << FX << FY
        << FWidth << FHeight << FAngle << FXScale << FYScale << FGlyphWidth << FGlyphHeight;
    paint.bounds = bounds;
    // The cost is capped while still a double, since converting one beyond the range of qint64 is
    // undefined.
    paint.bound = qint64(std::min(1e15, FrameBudget::glyphCost(shown, pixels, area) + FrameBudget::kPerChar * shown));
    paint.direct = [this, drawn](QPainter *p) { drawn(this, p); };
    // Holds the shared clone and so does not depend on this figure's lifetime, whereas the direct
    // and cheap painters capture `this` and may run only while the figure exists.
    paint.fromCopies = [kept, drawn](QPainter *p) { drawn(kept.get(), p); };
    paint.cheap = [this](QPainter *p) {
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(QPen(QColor(128, 128, 128, 160), 0, Qt::DotLine));
        // The corners go round the frame in the order S, A, F, B; swapping the last two would
        // cross the outline. The pen of width 0 stays one pixel wide at any zoom.
        p->drawPolygon(QPolygonF({cornerS(), cornerA(), cornerF(), cornerB()}));
        p->restore();
    };
    paint.draw(painter);
}

// ---- decorative line ----

OrnamentationLine::OrnamentationLine() = default;

OrnamentationLine::OrnamentationLine(QString text, QColor colour, QFont font)
    : OrnamentationFigure(text, colour, font)
{
}

QRect OrnamentationLine::runRect() const
{
    const float len = TCustomMath::getDistance(cornerS(), cornerF());
    const float m = len - 4 * FGlyphWidth;
    // A frame mirrored along just one axis has scales of opposite sign, and its run is set higher
    // by a glyph height: for 40 the top is -50 instead of -10.
    const int top = FXScale * FYScale < 0 ? int(-FGlyphHeight / 2 - 30) : int(FGlyphHeight / 2 - 30);
    return QRect(20, top, int(m), runHeight());
}

int OrnamentationLine::runCopies() const
{
    if (FGlyphWidth <= 0)
        return 0;
    // A diagonal of 300 with a glyph width of 20 leaves 220, room for 11 copies, of which two are
    // held back: 9. A diagonal of 100 gives -1, and so none.
    const float len = TCustomMath::getDistance(cornerS(), cornerF());
    const float m = len - 4 * FGlyphWidth;
    // The leading :: reaches the file's own function, which the member of the same name would
    // otherwise hide.
    return ::runCopies(FText, FFont, int(m / FGlyphWidth - 2));
}

QString OrnamentationLine::runText() const
{
    return FText.repeated(runCopies());
}

BaseFigure *OrnamentationLine::Clone()
{
    OrnamentationLine *l = new OrnamentationLine();
    l->copyFrom(this);
    return l;
}

void OrnamentationLine::toDraw(QPainter *painter, QBrush *)
{
    if (!painter)
        return;
    const qreal reach = runReach();
    // The run's rectangle lies in the line's own frame, so it is widened there and then mapped to
    // the coordinates the figure is drawn in.
    const QRectF bounds = sideFrame(cornerS(), cornerF()).mapRect(QRectF(runRect()).adjusted(-reach, -reach, reach, reach));
    drawWithin(painter, qint64(runCopies()) * FText.size(), bounds, static_cast<OrnamentationFigure *>(Clone()),
               [](const OrnamentationFigure *f, QPainter *p) {
                   static_cast<const OrnamentationLine *>(f)->drawRuns(p, RepeatedRun::draw);
               });
}

void OrnamentationLine::drawRuns(QPainter *painter, RunPainter run) const
{
    if (!painter)
        return;
    const QTransform saved = painter->transform();
    // Combines with the painter's current transform rather than replacing it, so the board's zoom
    // and offset still apply.
    painter->setTransform(sideFrame(cornerS(), cornerF()), true);
    setUpPainter(painter);
    run(painter, runRect(), FText, runCopies());
    painter->setTransform(saved);
}

// The line is erased whole or not at all: both ends of the diagonal must lie in the eraser's path,
// and no pieces are made.
bool OrnamentationLine::toEraserPath(QPainterPath *eraser, QList<BaseFigure *>*, bool flag)
{
    if (flag || !eraser)
        return false;
    return eraser->contains(cornerS()) && eraser->contains(cornerF());
}

void OrnamentationLine::SaveToStream(QDataStream *stream)
{
    *stream << qint16(8) << qint16(0);
    writeBody(stream);
}

// Reading starts at the text, so the two numbers SaveToStream writes first must already have been
// taken from the stream.
bool OrnamentationLine::LoadFromStream(QDataStream *stream, float)
{
    return readBody(stream);
}

// ---- decorative rectangle ----

OrnamentationRectangle::OrnamentationRectangle() = default;

OrnamentationRectangle::OrnamentationRectangle(QString text, QColor colour, QFont font)
    : OrnamentationFigure(text, colour, font)
{
}

// Masking with 3 wraps the index, so side 3 runs from B back to S.
void OrnamentationRectangle::sideEnds(int side, QPointF *from, QPointF *to) const
{
    const QPointF corners[4] = {cornerS(), cornerA(), cornerF(), cornerB()};
    *from = corners[side & 3];
    *to = corners[(side + 1) & 3];
}

float OrnamentationRectangle::usableLength(int side) const
{
    QPointF from, to;
    sideEnds(side, &from, &to);
    const float len = TCustomMath::getDistance(from, to);
    // Even sides keep three glyph widths free at each end, odd sides one in all. With a length of
    // 200 and a glyph width of 20 that leaves 80 for 4 copies, or 180 for 9.
    return (side % 2 == 0) ? len - 6 * FGlyphWidth : len - FGlyphWidth;
}

QRect OrnamentationRectangle::sideRect(int side) const
{
    const float l = usableLength(side);
    const int h = runHeight();
    // Text lies below its baseline frame, which is inside the figure while the corners run
    // clockwise. Mirroring one axis reverses that order, so the run is lifted by its height to
    // stay inside.
    const int top = FXScale * FYScale < 0 ? int(-1.2 * (FFont.pointSizeF() > 0 ? FFont.pointSizeF()
                                                                                : qreal(FFont.pixelSize())))
                                          : 0;
    if (side % 2 == 0)
        return QRect(int(3 * FGlyphWidth), top, int(l), h);
    return QRect(0, top, int(l + 5), h);
}

int OrnamentationRectangle::sideCopies(int side) const
{
    if (FGlyphWidth <= 0)
        return 0;
    return ::runCopies(FText, FFont, int(usableLength(side) / FGlyphWidth));
}

QString OrnamentationRectangle::sideText(int side) const
{
    return FText.repeated(sideCopies(side));
}

BaseFigure *OrnamentationRectangle::Clone()
{
    OrnamentationRectangle *r = new OrnamentationRectangle();
    r->copyFrom(this);
    return r;
}

// The glyphs and bounds of all four sides are added up first, so that the budget weighs the
// rectangle as one painting.
void OrnamentationRectangle::toDraw(QPainter *painter, QBrush *)
{
    if (!painter)
        return;
    qint64 glyphs = 0;
    QRectF bounds;
    const qreal reach = runReach();
    for (int side = 0; side < 4; ++side) {
        glyphs += qint64(sideCopies(side)) * FText.size();
        QPointF from, to;
        sideEnds(side, &from, &to);
        bounds |= sideFrame(from, to).mapRect(QRectF(sideRect(side)).adjusted(-reach, -reach, reach, reach));
    }
    drawWithin(painter, glyphs, bounds, static_cast<OrnamentationFigure *>(Clone()), [](const OrnamentationFigure *f, QPainter *p) {
        static_cast<const OrnamentationRectangle *>(f)->drawRuns(p, RepeatedRun::draw);
    });
}

void OrnamentationRectangle::drawRuns(QPainter *painter, RunPainter run) const
{
    if (!painter)
        return;
    setUpPainter(painter);
    for (int side = 0; side < 4; ++side) {
        QPointF from, to;
        sideEnds(side, &from, &to);
        const QTransform saved = painter->transform();
        painter->setTransform(sideFrame(from, to), true);
        run(painter, sideRect(side), FText, sideCopies(side));
        // Put back after each side, because the next side's frame is combined with whatever
        // transform is set.
        painter->setTransform(saved);
    }
}

bool OrnamentationRectangle::toEraserPath(QPainterPath *eraser, QList<BaseFigure *>*, bool flag)
{
    if (flag || !eraser)
        return false;
    return eraser->contains(cornerS()) && eraser->contains(cornerA()) && eraser->contains(cornerF())
        && eraser->contains(cornerB());
}

void OrnamentationRectangle::SaveToStream(QDataStream *stream)
{
    *stream << qint16(9) << qint16(0);
    writeBody(stream);
}

bool OrnamentationRectangle::LoadFromStream(QDataStream *stream, float)
{
    return readBody(stream);
}
