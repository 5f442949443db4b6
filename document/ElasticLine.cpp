/*
 * Builds, draws, stores and edits a line through a list of vertices kept by the TrackLine base. A
 * press fixes a vertex and a move drags a trailing one; both leave the area to repaint in
 * FDrawRegion. Closing is a flag, not a vertex: drawing goes back to the first point when it is
 * set. In later editing, getDragType picks a vertex and toMoveItemPoint shifts it, linked by
 * FGrabbed.
 */
#include "document/ElasticLine.h"

#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/TCustomMath.h"
#include "document/FreehandPen.h"
#include "document/VisibleClip.h"

#include <QPainter>
#include <QPainterPath>

ElasticLine::ElasticLine() = default;

ElasticLine::ElasticLine(QColor colour, int width, int style)
    : FPenColor(colour), FPenWidth(width), FStyle(style)
{
}

ElasticLine::~ElasticLine() = default;

int ElasticLine::getPenAlpha() const
{
    return FigureAlpha::percentFromAlpha(FPenColor.alpha());
}

void ElasticLine::setPenAlpha(int percent)
{
    FPenColor.setAlpha(FigureAlpha::alphaFromPercent(percent));
}

// Square centred on the vertex, shared by drawing, hit testing and bounds so that they agree. With
// a pen width of 4 the side is 18, reaching 9 out from the point each way.
QRectF ElasticLine::handleRect(QPointF p) const
{
    const qreal side = 3.0 * FPenWidth + 6;
    return QRectF(p.x() - 1.5 * FPenWidth - 3, p.y() - 1.5 * FPenWidth - 3, side, side);
}

void ElasticLine::removeLastPoint()
{
    // The list is cut as well, since the record writes the whole list.
    if (FiCount <= 0)
        return;
    FiCount = qMin(FiCount, int(FiPointList.size())) - 1;
    FiPointList.resize(FiCount);
}

// The lowest index wins where handles overlap. It stays in FGrabbed for toMoveItemPoint, and a
// miss resets it to -1, so a later move does nothing.
int ElasticLine::getDragType(float x, float y)
{
    FGrabbed = -1;
    for (int i = 0; i < getCount(); ++i) {
        if (handleRect(getPoint(i)).contains(QPointF(x, y))) {
            FGrabbed = i;
            return 16;
        }
    }
    return 0;
}

void ElasticLine::toMoveItemPoint(float dx, float dy)
{
    if (FGrabbed < 0 || FGrabbed >= getCount())
        return;
    SetPoint(FGrabbed, getPoint(FGrabbed) + QPointF(dx, dy));
}

void ElasticLine::toFinishMouseDraw()
{
    FFinished = true;
    // A line without vertices is never produced by the tool; nothing to close.
    if (getCount() == 0)
        return;
    // A single vertex is doubled, giving the two points getEmpty asks for; their distance is 0, so
    // the line is marked closed too.
    if (getCount() == 1)
        MustAddPoint(getPoint(0));
    if (TCustomMath::getDistance(getPoint(0), getPoint(getCount() - 1)) < 5.0f)
        FIsClose = true;
}

BaseFigure *ElasticLine::Clone()
{
    ElasticLine *e = new ElasticLine(FPenColor, FPenWidth, FStyle);
    e->FIsClose = FIsClose;
    e->FGrabbed = FGrabbed;
    e->FSelected = FSelected;
    e->Copy(this);
    return e;
}

void ElasticLine::toDraw(QPainter *painter, QBrush *)
{
    if (!painter || getCount() == 0)
        return;
    QList<QPointF> vertices;
    vertices.reserve(getCount() + 1);
    for (int i = 0; i < getCount(); ++i)
        vertices.append(getPoint(i));
    if (FIsClose)
        vertices.append(getPoint(0));
    // Only a line that is not filled may be cut to what shows: a painter's
    // brush would fill the whole polygon.
    const QRectF visible = painter->brush().style() == Qt::NoBrush
        ? VisibleClip::area(painter, FPenWidth)
        : QRectF();
    QPainterPath handles;
    // Winding fill keeps overlapping handles solid; the default odd-even rule would leave holes
    // where two squares cross.
    handles.setFillRule(Qt::WindingFill);
    for (int i = 0; i < getCount(); ++i)
        handles.addRect(handleRect(getPoint(i)));

    const bool manyLong = manyLongSegments(getCount());
    if (manyLong)
        painter->setRenderHint(QPainter::Antialiasing, false);
    else if (!getWindowMode())
        painter->setRenderHint(QPainter::Antialiasing, true);
    const QColor colour = onPageColor(FPenColor);
    painter->setPen(QPen(QBrush(colour), FPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (manyLong && painter->brush().style() == Qt::NoBrush) {
        strokeSegmentsOnce(painter, QTransform(), vertices.constData(), int(vertices.size()), painter->pen());
    } else {
        QPainterPath line = VisibleClip::polyline(vertices.constData(), int(vertices.size()), visible);
        line.setFillRule(Qt::WindingFill);
        painter->drawPath(line);
    }
    if (FSelected) {
        const QColor handle(255 - FPenColor.red(), 255 - FPenColor.green(), 255 - FPenColor.blue(),
                            FPenColor.alpha());
        painter->fillPath(handles, QBrush(handle));
    }
}

void ElasticLine::toSlowDraw(QPainter *, int)
{
}

QRectF ElasticLine::getRectF(int flag)
{
    if (getCount() == 0)
        return QRectF();
    QPainterPath path(getPoint(0));
    for (int i = 1; i < getCount(); ++i)
        path.lineTo(getPoint(i));
    // The vertex squares give even a level line some height. With pen width 4, style 0 reaches 9
    // out from a vertex and the other styles reach 4.
    for (int i = 0; i < getCount(); ++i) {
        const QPointF p = getPoint(i);
        if (FStyle == 0)
            path.addRect(handleRect(p));
        else
            path.addRect(QRectF(p.x() - FPenWidth, p.y() - FPenWidth, 2.0 * FPenWidth, 2.0 * FPenWidth));
    }
    QRectF r = path.boundingRect();
    if (flag != 0)
        r = grownByPen(r, FPenWidth);
    return r;
}

// The frame is reported unturned, so setRect on a container holding this line resets its angle;
// FigureContainer::modifyLinesRect saves and restores it for that reason.
RDefineRectStruct ElasticLine::getMoreMsgRect()
{
    return RDefineRectStruct(getRectF(0), 0.0f, 1.0f, 1.0f);
}

bool ElasticLine::getEmpty()
{
    return getCount() < 2;
}

bool ElasticLine::DeleteArea(QRectF, QPointF)
{
    return false;
}

bool ElasticLine::toEraserPath(QPainterPath *eraser, QList<BaseFigure *>*, bool flag)
{
    if (flag || !eraser)
        return false;
    return pointsInside(*eraser, getCount());
}

// Keep the field order in step with LoadFromStream: base record, colour, width, style, closed
// flag. Grab and selection are not stored, and loading resets them.
void ElasticLine::SaveToStream(QDataStream *stream)
{
    *stream << qint16(12) << qint16(0);
    TrackLine::SaveToStream(stream);
    *stream << FPenColor << qint32(FPenWidth) << qint32(FStyle) << FIsClose;
}

bool ElasticLine::LoadFromStream(QDataStream *stream, float version)
{
    if (!TrackLine::LoadFromStream(stream, version))
        return false;
    qint32 width = 0, style = 0;
    DocIn(stream) >> FPenColor >> DocStream::penWidth(width) >> style >> FIsClose;
    // The line tool and shape recognition give at most the widest tool
    // width; wider, a line through points far apart strokes for seconds.
    if (!DocStream::require(stream, width <= FreehandPen::MaxToolWidth))
        return false;
    FPenWidth = width;
    FStyle = style;
    FGrabbed = -1;
    FSelected = false;
    return DocStream::ok(stream);
}

void ElasticLine::toDraw_MouseDown(QPainter *, QPointF p)
{
    FLastPress = p;
    if (getCount() == 0) {
        FFinished = false;
        MustAddPoint(p);
        const qreal w = FPenWidth;
        FPrevRect = QRectF(p.x() - 1.5 * w, p.y() - 1.5 * w, 3 * w, 3 * w);
        FDrawRegion = FPrevRect;
    } else {
        // After a move the last vertex is the trailing one, so the press pins it; with no move
        // since the last press a new vertex is needed.
        if (FTrailing)
            SetPoint(getCount() - 1, p);
        else
            MustAddPoint(p);
        if (TCustomMath::getDistance(getPoint(0), p) < 5.0f) {
            FIsClose = true;
            FFinished = true;
            // The closed flag already draws the last side, so the vertex of this press is dropped.
            // With a first vertex at (100, 100), a press at (103, 102) is about 3.6 away and
            // closes the line.
            removeLastPoint();
        }
        if (getCount() > 1) {
            const qreal g = 2.0 * FPenWidth + 3;
            FPrevRect = FCurRect.adjusted(-g, -g, g, g);
            FDrawRegion = FPrevRect;
        }
    }
    FTrailing = false;
}

void ElasticLine::toDraw_MouseMove(QPainter *, QPointF q, QBrush *)
{
    if (FFinished || getCount() == 0)
        return;
    // The appended vertex is just a slot, set to q straight after. It also guarantees the two
    // points that the segment below is made from.
    if (!FTrailing) {
        MustAddPoint(FLastPress);
        FTrailing = true;
    }
    SetPoint(getCount() - 1, q);
    const QRectF seg = TCustomMath::getTwoPointMakeRectF(getPoint(getCount() - 2), getPoint(getCount() - 1));
    const qreal g = 2.0 * FPenWidth + 3;
    FCurRect = QRectF(seg.x() - g, seg.y() - g, seg.width() + 6.0 * FPenWidth + 9, seg.height() + 6.0 * FPenWidth + 9);
    // The previous rectangle goes in as well, because the old segment has to be wiped when the new
    // one is drawn.
    FDrawRegion = repaintSpan(FPrevRect, FCurRect);
    FPrevRect = FCurRect;
}

void ElasticLine::toDraw_MouseUp(QPainter *, QPointF)
{
}
