/*
 * Keeps a stroke as a list of points with one colour and one width, and paints it through the
 * slanted frame of BrushPen. While the pointer moves, each new segment is painted alone and its
 * end point added; a repaint takes the points again, as one path or segment by segment when
 * manyLongSegments says so. The base classes move, scale and turn the points.
 */
#include "document/RowPen.h"

#include "document/BrushPen.h"
#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/VisibleClip.h"

#include <QPainter>
#include <QPainterPath>

RowPen::RowPen() = default;

RowPen::RowPen(QColor colour, int width)
    : FPenColor(colour), FPenWidth(width)
{
}

RowPen::~RowPen() = default;

int RowPen::getPenAlpha() const
{
    return FigureAlpha::percentFromAlpha(FPenColor.alpha());
}

void RowPen::setPenAlpha(int percent)
{
    FPenColor.setAlpha(FigureAlpha::alphaFromPercent(percent));
}

BaseFigure *RowPen::Clone()
{
    RowPen *r = new RowPen(FPenColor, FPenWidth);
    // Copy is inherited and cannot name this class's private colour and width, so the constructor
    // has to pass them.
    r->Copy(this);
    return r;
}

void RowPen::DrawGraphics(QPainter *painter, int n)
{
    // A caller may ask for more points than there are; without this bound getPoint would be asked
    // past the end.
    n = qMin(n, getCount());
    if (!painter || n <= 0)
        return;
    QList<QPointF> nib;
    nib.reserve(n);
    for (int i = 0; i < n; ++i)
        nib.append(BrushPen::toNibFrame(getPoint(i)));
    if (manyLongSegments(n)) {
        painter->setRenderHint(QPainter::Antialiasing, false);
        strokeSegmentsOnce(painter, BrushPen::nibFrame(), nib.constData(), n,
                           QPen(QBrush(onPageColor(FPenColor)), FPenWidth));
        return;
    }
    if (!getWindowMode())
        painter->setRenderHint(QPainter::Antialiasing, true);
    const QTransform saved = painter->transform();
    // Combined with the transform already set, so the page's own scale and offset still apply. The
    // points were put in nib coordinates above, so the slant falls on the pen's outline.
    painter->setTransform(BrushPen::nibFrame(), true);
    painter->setPen(QPen(QBrush(onPageColor(FPenColor)), FPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    // The visible area is asked for while the nib transform is set, because the points handed over
    // are in that frame.
    painter->drawPath(VisibleClip::polyline(nib.constData(), n, VisibleClip::area(painter, FPenWidth)));
    painter->setTransform(saved);
}

void RowPen::toDraw(QPainter *painter, QBrush *)
{
    DrawGraphics(painter, getCount());
}

void RowPen::toSlowDraw(QPainter *painter, int n)
{
    DrawGraphics(painter, n);
}

void RowPen::toMove(float dx, float dy)
{
    TrackLine::toMove(dx, dy);
}

void RowPen::toExtend(float sx, float sy, QPointF centre)
{
    TrackLine::toExtend(sx, sy, centre);
}

void RowPen::toRotate(float angle, QPointF centre)
{
    TrackLine::toRotate(angle, centre);
}

QRectF RowPen::getRectF(int flag)
{
    QRectF r = pointsBox(getCount());
    // Flag 0 gives the box of the points alone; any other value adds room for the pen's width.
    if (flag != 0)
        r = grownByPen(r, FPenWidth);
    return notFlat(r);
}

RDefineRectStruct RowPen::getMoreMsgRect()
{
    return RDefineRectStruct(getRectF(0), 0.0f, 1.0f, 1.0f);
}

bool RowPen::getEmpty()
{
    return getCount() < 2;
}

bool RowPen::DeleteArea(QRectF, QPointF)
{
    return false;
}

bool RowPen::toEraserPath(QPainterPath *eraser, QList<BaseFigure *> *pieces, bool)
{
    return cutByEraser(
        eraser, pieces, [this] { return new RowPen(FPenColor, FPenWidth); },
        [this](FreehandPen *piece) { piece->CopyPageBackColorAttri(this); });
}

void RowPen::SaveToStream(QDataStream *stream)
{
    *stream << qint16(4) << qint16(0);
    FreehandPen::SaveToStream(stream);
    *stream << FPenColor << qint32(FPenWidth);
}

bool RowPen::LoadFromStream(QDataStream *stream, float version)
{
    if (!FreehandPen::LoadFromStream(stream, version))
        return false;
    // Read into a local, so a width past the limit leaves FPenWidth as it was; the colour has been
    // replaced by then.
    qint32 width = 0;
    DocIn(stream) >> FPenColor >> DocStream::penWidth(width);
    // No tool draws the row pen wider than its widest width: wider, a
    // stroke through points far apart strokes for seconds.
    if (!DocStream::require(stream, width <= FreehandPen::MaxToolWidth))
        return false;
    FPenWidth = width;
    return DocStream::ok(stream);
}

void RowPen::toDraw_MouseDown(QPainter *, QPointF p)
{
    FLastPoint = FCurPoint = p;
    setCount(0);
    AddPoint(p);
}

void RowPen::toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *)
{
    FCurPoint = p;
    if (painter) {
        if (!getWindowMode())
            painter->setRenderHint(QPainter::Antialiasing, true);
        const QTransform saved = painter->transform();
        painter->setTransform(BrushPen::nibFrame());
        painter->setPen(QPen(QBrush(onPageColor(FPenColor)), FPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        painter->drawLine(BrushPen::toNibFrame(FLastPoint), BrushPen::toNibFrame(p));
        painter->setTransform(saved);
    }
    // Must come before FLastPoint moves on, or the segment would shrink to a point.
    FDrawRegion = segmentRegion(FLastPoint, p, FPenWidth);
    AddPoint(p);
    FLastPoint = p;
}

void RowPen::toDraw_MouseUp(QPainter *, QPointF)
{
    // A tap leaves one point, which getEmpty counts as empty: (10, 10) gains (10.1, 10.1) and the
    // stroke stays. With no points nothing is added.
    while (getCount() > 0 && getCount() < 2)
        AddPoint(getPoint(getCount() - 1) + QPointF(0.1, 0.1));
}
