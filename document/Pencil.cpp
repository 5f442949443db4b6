/*
 * Builds a stroke from pointer positions and paints it as one round-ended polyline, with arrow
 * heads held in a separate cap object. While the pointer is down, each move adds a point and
 * paints just the new segment; release pads a stroke that is too short and builds the cap. Whole
 * strokes go through paintPolyline, which tries the rasteriser first and falls back to a clipped
 * path. The cap is derived from the points at both ends, the arrow styles, the colour and the
 * width, so a change to one of these must rebuild or recolour it.
 */
#include "document/Pencil.h"

#include "document/CArrowCap.h"
#include "document/CCommonUse.h"
#include "document/DocStream.h"
#include "document/RecordDigest.h"
#include "document/StrokeRaster.h"
#include "document/TCustomMath.h"
#include "document/VisibleClip.h"

#include <QDataStream>
#include <QPainter>
#include <cmath>

namespace {

QPainterPath pathThrough(const QList<QPointF> &points, int count)
{
    QPainterPath path;
    if (count > 0) {
        path.reserve(count);
        path.moveTo(points.at(0));
        for (int i = 1; i < count; ++i)
            path.lineTo(points.at(i));
    }
    return path;
}

// How a pencil sets the painter it paints with. Inlined: a pointer move
// runs it, and as a call it cost each move a few more instructions.
[[gnu::always_inline]] inline void setPencilPen(QPainter *painter, const QColor &colour, int width,
                                              bool antialias)
{
    // The hint is only ever turned on here: with false, a painter that already antialiases goes on
    // doing so.
    if (antialias)
        painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QBrush(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this, drawPath would also fill the area the stroke encloses.
    painter->setBrush(Qt::NoBrush);
}

} // namespace

Pencil::Pencil() = default;

Pencil::Pencil(int width, QColor colour, int startArrow, int endArrow)
    : FiPenWidth(width)
    , FPenColor(colour)
    , FiStartArrow(startArrow)
    , FiEndArrow(endArrow)
{
}

Pencil::~Pencil()
{
    delete FArrowCap;
}

BaseFigure *Pencil::Clone()
{
    auto *p = new Pencil();
    p->FiPenWidth = FiPenWidth;
    p->FPenColor = FPenColor;
    p->FiStartArrow = FiStartArrow;
    p->FiEndArrow = FiEndArrow;
    // The destructor deletes the cap, so the clone needs one of its own; sharing the pointer would
    // delete it twice.
    if (FArrowCap)
        p->FArrowCap = FArrowCap->Clone();
    p->Copy(this);
    return p;
}

QColor Pencil::paintColor() const
{
    return onPageColor(FPenColor);
}

void Pencil::paintPolyline(QPainter *painter, const QPointF *points, int count, int width,
                           const QColor &colour, bool antialias)
{
    painter->save();
    setPencilPen(painter, colour, width, antialias);
    // The path is built only when the rasteriser declines the stroke by returning false.
    if (!StrokeRaster::drawRoundPolyline(painter, points, count, width, colour))
        painter->drawPath(
            VisibleClip::polyline(points, count, VisibleClip::area(painter, width)));
    painter->restore();
}

void Pencil::toReSetdrawPath(QPainterPath &path, int n)
{
    const int m = qMin(n, usedCount());
    path = pathThrough(FiPointList, m);
    toCreateArrow(m);
}

QPainterPath Pencil::getDrawPath() const
{
    return pathThrough(FiPointList, usedCount());
}

void Pencil::drawPoints(QPainter *painter, int n, bool alwaysAntialias)
{
    const int m = qMin(n, usedCount());
    paintPolyline(painter, FiPointList.constData(), m, FiPenWidth, paintColor(),
                  alwaysAntialias || !FbWindowMode);
    if (FArrowCap) {
        // The cap is built with the stored colour, while the stroke paints in its page colour, so
        // the cap is given that colour before it paints.
        FArrowCap->setPenColor(paintColor());
        FArrowCap->toDraw(painter, nullptr);
    }
}

bool Pencil::plainPolyline(const QPainter *painter, StrokeRaster::Polyline *line) const
{
    return plainPolyline(painter->testRenderHint(QPainter::Antialiasing), line);
}

// In window mode drawPoints leaves the painter's hint alone, so the stroke matches an antialiased
// one only where the painter already antialiases.
bool Pencil::plainPolyline(bool antialiased, StrokeRaster::Polyline *line) const
{
    // drawPoints turns antialiasing on unless the pencil is in window mode.
    if (FArrowCap || usedCount() < 2 || (FbWindowMode && !antialiased))
        return false;
    // The points are borrowed, not copied: the pointer holds only while this pencil lives and its
    // point list is unchanged.
    line->points = FiPointList.constData();
    line->count = usedCount();
    line->width = FiPenWidth;
    line->colour = paintColor();
    return true;
}

// Replaces the cap with one fitted to the first n points. Strokes of fewer than four points get
// none built, and with both styles 0 the old cap is deleted and none takes its place.
void Pencil::toCreateArrow(int n)
{
    n = qMin(n, usedCount());
    if (n < 4)
        return;
    delete FArrowCap;
    FArrowCap = nullptr;
    if (FiStartArrow == 0 && FiEndArrow == 0)
        return;
    // For each end the neighbouring point comes first, then the end point itself, which together
    // give the direction of the head.
    FArrowCap = new CArrowCap(FiStartArrow, FiEndArrow, FiPointList.at(1), FiPointList.at(0),
                              FiPointList.at(n - 2), FiPointList.at(n - 1), FPenColor,
                              FiPenWidth);
}

void Pencil::setPenWidth(int width)
{
    FiPenWidth = width;
    toCreateArrow(FiCount);
}

void Pencil::setPenColor(QColor colour)
{
    FPenColor = colour;
    if (FArrowCap)
        FArrowCap->FColor = colour;
}

int Pencil::getPenAlpha() const
{
    // Alpha 128 gives 127 / 255 * 100 = 49.8, rounded to 50. The rounding makes up for the
    // truncation in setPenAlpha, so percentages from 0 to 100 come back as they were set.
    return qRound((255 - FPenColor.alpha()) / 255.0 * 100);
}

void Pencil::setPenAlpha(int percent)
{
    // Integer division truncates: 50 percent takes off 12750 / 100 = 127 and leaves alpha 128. The
    // bounds keep percentages outside 0 to 100 within a valid alpha.
    FPenColor.setAlpha(qBound(0, 255 - (percent * 255 / 100), 255));
    if (FArrowCap)
        FArrowCap->FColor = FPenColor;
}

void Pencil::setStartArrow(int style)
{
    FiStartArrow = style;
    toCreateArrow(FiCount);
}

void Pencil::setEndArrow(int style)
{
    FiEndArrow = style;
    toCreateArrow(FiCount);
}

void Pencil::toDraw(QPainter *painter, QBrush *)
{
    if (painter)
        drawPoints(painter, FiCount, false);
}

void Pencil::toSlowDraw(QPainter *painter, int n)
{
    if (!painter)
        return;
    // Refitting the cap to the part being painted puts the end arrow on the last point shown, not
    // on the end of the whole stroke.
    toCreateArrow(qMin(n, usedCount()));
    drawPoints(painter, n, true);
}

void Pencil::toMove(float dx, float dy)
{
    TrackLine::toMove(dx, dy);
    // The cap was built from the old end points, so it is rebuilt after the points have moved;
    // stretching and rotating do the same.
    toCreateArrow(FiCount);
}

void Pencil::toExtend(float sx, float sy, QPointF c)
{
    TrackLine::toExtend(sx, sy, c);
    toCreateArrow(FiCount);
}

void Pencil::toRotate(float angle, QPointF c)
{
    TrackLine::toRotate(angle, c);
    toCreateArrow(FiCount);
}

// The box of the points, grown for the pen when flag is not 0 and joined with that of the arrow
// heads. Points (10, 40) and (30, 20) give a box at (10, 20), 20 wide and 20 high.
QRectF Pencil::getRectF(int flag)
{
    QRectF r;
    const int n = usedCount();
    if (n > 0) {
        double l = FiPointList.at(0).x(), t = FiPointList.at(0).y();
        double rt = l, b = t;
        for (int i = 1; i < n; ++i) {
            const QPointF &p = FiPointList.at(i);
            l = qMin(l, p.x());
            t = qMin(t, p.y());
            rt = qMax(rt, p.x());
            b = qMax(b, p.y());
        }
        r = QRectF(l, t, rt - l, b - t);
    }
    if (flag != 0)
        r = grownByPen(r, FiPenWidth);
    if ((FiStartArrow != 0 || FiEndArrow != 0) && FArrowCap)
        r = TCustomMath::getCombinationRectF(r, FArrowCap->getRectF());
    return notFlat(r);
}

RDefineRectStruct Pencil::getMoreMsgRect()
{
    return RDefineRectStruct(getRectF(0), 0.0f, 1.0f, 1.0f);
}

bool Pencil::getEmpty()
{
    return FiCount < 2;
}

bool Pencil::DeleteArea(QRectF, QPointF)
{
    return true;
}

// Returns false with no pieces added when the eraser leaves the stroke unchanged. True can come
// with no pieces too, when no run keeps two points. The runs are deleted here on both paths, while
// the new pieces are left to the caller.
bool Pencil::toEraserPath(QPainterPath *eraser, QList<BaseFigure *> *pieces, bool)
{
    if (!eraser || !pieces)
        return false;
    QList<QList<QPointF> *> runs;
    const QList<QPointF> points = FiPointList.mid(0, usedCount());
    const bool changed = CCommonUse::toEraserPathAGT(points, &runs, eraser);
    if (!changed) {
        qDeleteAll(runs);
        return false;
    }
    for (QList<QPointF> *run : std::as_const(runs)) {
        auto *piece = new Pencil(FiPenWidth, FPenColor, FiStartArrow, FiEndArrow);
        for (const QPointF &p : std::as_const(*run))
            piece->AddPoint(p);
        // Counted after adding, since the piece's own count decides whether it is a stroke at all.
        if (piece->getCount() < 2) {
            delete piece;
            continue;
        }
        piece->toCreateArrow(piece->getCount());
        piece->CopyPageBackColorAttri(this);
        pieces->append(piece);
    }
    qDeleteAll(runs);
    return true;
}

void Pencil::SaveToStream(QDataStream *stream)
{
    // A digest takes the same fields in the same order, but without the second qint16 that a saved
    // record carries.
    if (RecordDigest::isDigesting(stream)) {
        RecordDigest::Fields(stream) << qint16(FigureType::Pencil);
        FreehandPen::SaveToStream(stream);
        RecordDigest::Fields(stream) << FPenColor << qint32(FiPenWidth) << qint32(FiStartArrow) << qint32(FiEndArrow);
        return;
    }
    *stream << qint16(FigureType::Pencil) << qint16(0);
    FreehandPen::SaveToStream(stream);
    *stream << FPenColor << static_cast<qint32>(FiPenWidth) << static_cast<qint32>(FiStartArrow)
            << static_cast<qint32>(FiEndArrow);
}

bool Pencil::LoadFromStream(QDataStream *stream, float version)
{
    if (!FreehandPen::LoadFromStream(stream, version))
        return false;
    // Read into locals first, so that a failed read leaves the colour, width, arrows and cap as
    // they were. The order must match SaveToStream.
    QColor colour;
    qint32 width = 0, startArrow = 0, endArrow = 0;
    DocIn(stream) >> colour >> DocStream::penWidth(width) >> startArrow >> endArrow;
    if (!DocStream::ok(stream))
        return false;
    FPenColor = colour;
    FiPenWidth = width;
    FiStartArrow = startArrow;
    FiEndArrow = endArrow;
    delete FArrowCap;
    FArrowCap = nullptr;
    toCreateArrow(FiCount);
    return true;
}

void Pencil::toDraw_MouseDown(QPainter *, QPointF p)
{
    FLastPoint = p;
    FCurrentPoint = p;
    setCount(0);
    AddPoint(p);
}

void Pencil::toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *)
{
    FCurrentPoint = p;
    AddPoint(p);
    if (painter) {
        // This runs for every pointer move of a stroke: putting back what
        // setPencilPen changes costs a fraction of what a whole save() and
        // restore() of the painter's state does (a state copied to the heap
        // and freed again each move).
        const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
        const QPen pen = painter->pen();
        const QBrush brush = painter->brush();
        setPencilPen(painter, paintColor(), FiPenWidth, !FbWindowMode);
        painter->drawLine(FLastPoint, p);
        painter->setPen(pen);
        painter->setBrush(brush);
        painter->setRenderHint(QPainter::Antialiasing, antialiased);
    }
    // The region is worked out even without a painter. With width 4, a move from (10, 10) to (20,
    // 15) spans 6 to 28 across and 6 to 23 down, giving a region 22 by 17.
    const double w = FiPenWidth;
    const double left = qMin(p.x(), FLastPoint.x()) - w;
    const double top = qMin(p.y(), FLastPoint.y()) - w;
    const double right = qMax(p.x(), FLastPoint.x()) + 2 * w;
    const double bottom = qMax(p.y(), FLastPoint.y()) + 2 * w;
    FDrawRegion = QRectF(left, top, right - left, bottom - top);
    // Updated last, because both the painted segment and the region start from the previous point.
    FLastPoint = p;
}

void Pencil::toDraw_MouseUp(QPainter *, QPointF)
{
    // getEmpty and plainPolyline both turn down fewer than two points. A click at (10, 20) ends as
    // (10, 20) and (10.1, 20.1); an empty list starts from the last pointer position instead.
    while (FiCount <= 1) {
        // A click without movement still leaves a dot of two points.
        const QPointF last = FiPointList.isEmpty() ? FCurrentPoint : FiPointList.last();
        MustAddPoint(last + QPointF(0.1, 0.1));
    }
    toCreateArrow(FiCount);
}

QRectF Pencil::getDrawRegion()
{
    return FDrawRegion;
}
