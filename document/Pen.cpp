#include "document/Pen.h"

#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/RowBands.h"
#include "document/TCustomMath.h"
#include "document/VisibleClip.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>

namespace {
// The nib is squeezed to half its height: lines are drawn in a frame scaled by
// 0.5 in y with doubled y values, so only the pen's shape changes.
const QTransform kNibFrame = QTransform::fromScale(1.0, 0.5);
}

Pen::Pen() = default;

Pen::Pen(QColor colour, int width)
    : FPenColor(colour), FPenWidth(width)
{
}

Pen::~Pen() = default;

void Pen::setPenWidth(int w)
{
    rescaleWidths(FWidthList, FPenWidth, w);
}

int Pen::getPenAlpha() const
{
    return FigureAlpha::percentFromAlpha(FPenColor.alpha());
}

void Pen::setPenAlpha(int percent)
{
    FPenColor.setAlpha(FigureAlpha::alphaFromPercent(percent));
}

float Pen::SetWidth(float distance, float baseWidth)
{
    float g;
    if (distance <= 2.0f)
        g = 18.0f;
    else if (distance >= 26.0f)
        g = 2.0f;
    else
        g = (distance - 2.0f) / 3.0f * -2.0f + 18.0f;
    const float w = baseWidth / 18.0f * g;
    return w < 3.0f ? 3.0f : w;
}

float Pen::nextSmoothedWidth(float distance)
{
    FRawWidth = SetWidth(distance, float(FPenWidth));
    float w;
    if (qAbs(FPrevWidth) < 1e-6f) {
        w = FRawWidth;
    } else {
        FNextWidth = (FPrevWidth + FRawWidth) * 0.5f;
        w = FNextWidth;
    }
    FPrevWidth = w;
    return w;
}

void Pen::ReCalPenWidth()
{
    FWidthList.clear();
    FPrevWidth = FNextWidth = FRawWidth = 0.0f;
    for (int i = 1; i < getCount(); ++i)
        FWidthList.append(nextSmoothedWidth(TCustomMath::getDistance(getPoint(i - 1), getPoint(i))));
}

BaseFigure *Pen::Clone()
{
    Pen *p = new Pen(FPenColor, FPenWidth);
    p->FWidthList = FWidthList;
    p->Copy(this);
    return p;
}

void Pen::DrawGraphics(QPainter *painter, int n)
{
    if (!painter)
        return;
    const PaintSwitches switches = PaintSwitches::current();
    const bool manyLong = manyLongSegments(n);
    if (manyLong)
        painter->setRenderHint(QPainter::Antialiasing, false);
    else if (!getWindowMode())
        painter->setRenderHint(QPainter::Antialiasing, true);
    const QTransform saved = painter->transform();
    painter->setTransform(kNibFrame, true);
    const QColor colour = onPageColor(FPenColor);
    // Segments are cut to what shows (each grown by its own width).
    const QRectF visible = VisibleClip::area(painter, 0);
    n = qMin(n, getCount());
    for (int i = 0; i + 1 < n; ++i) {
        const qreal width = widthAt(FWidthList, i, FPenWidth);
        QPointF a(getPoint(i).x(), 2.0 * getPoint(i).y());
        QPointF b(getPoint(i + 1).x(), 2.0 * getPoint(i + 1).y());
        if (visible.isValid()
            && !VisibleClip::segment(a, b, visible.adjusted(-width, -width, width, width)))
            continue;
        QPen pen(QBrush(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(pen);
        if (manyLong && RowBands::bandsServe(painter, width, switches))
            RowBands::drawInRowBands(painter, QRectF(a, b).normalized().adjusted(-width, -width, width, width),
                           [painter, a, b] { painter->drawLine(a, b); });
        else
            painter->drawLine(a, b);
    }
    // Restoring the saved transform avoids the rounding of multiplying by an inverse.
    painter->setTransform(saved);
}

void Pen::toDraw(QPainter *painter, QBrush *)
{
    DrawGraphics(painter, getCount());
}

void Pen::toSlowDraw(QPainter *painter, int n)
{
    DrawGraphics(painter, n);
}

void Pen::toMove(float dx, float dy)
{
    TrackLine::toMove(dx, dy);
}

void Pen::toExtend(float sx, float sy, QPointF centre)
{
    TrackLine::toExtend(sx, sy, centre);
}

void Pen::toRotate(float angle, QPointF centre)
{
    TrackLine::toRotate(angle, centre);
}

QRectF Pen::getRectF(int flag)
{
    QRectF r = pointsBox(getCount());
    if (flag != 0)
        r = grownByPen(r, FPenWidth);
    return r;
}

RDefineRectStruct Pen::getMoreMsgRect()
{
    return RDefineRectStruct(getRectF(0), 0.0f, 1.0f, 1.0f);
}

bool Pen::getEmpty()
{
    return getCount() < 2;
}

bool Pen::DeleteArea(QRectF, QPointF)
{
    return false;
}

bool Pen::toEraserPath(QPainterPath *eraser, QList<BaseFigure *> *pieces, bool)
{
    // Each piece keeps the widths its lines had in the stroke: worked out
    // anew from the piece's points, a line from the cut point would be drawn
    // as if written slowly, far wider than the rest.
    return cutByEraserAlong(
        eraser, pieces, [this] { return new Pen(FPenColor, FPenWidth); },
        [this](FreehandPen *piece, const QList<int> &segments) {
            QList<float> widths;
            widths.reserve(segments.size());
            for (int segment : segments)
                widths.append(widthAt(FWidthList, segment, FPenWidth));
            static_cast<Pen *>(piece)->FWidthList = widths;
            piece->CopyPageBackColorAttri(this);
        });
}

void Pen::SaveToStream(QDataStream *stream)
{
    saveWidthStroke(stream, 2, FPenColor, FPenWidth, FWidthList);
}

bool Pen::LoadFromStream(QDataStream *stream, float version)
{
    if (!loadWidthStroke(stream, version, FPenColor, FPenWidth, FWidthList))
        return false;
    // A segment is at most as wide as the pen (3 pixels at the least), and
    // changing a stroke's width rescales its segments with it: a stroke of
    // width 1 rescaled to the widest tool width holds the widest.
    return DocStream::require(stream, FPenWidth <= MaxToolWidth
                                          && std::all_of(FWidthList.cbegin(), FWidthList.cend(),
                                                         [](float w) { return w <= MaxSegmentWidth; }));
}

void Pen::toDraw_MouseDown(QPainter *, QPointF p)
{
    FLastPoint = p;
    FCurPoint = p;
    FPrevWidth = FNextWidth = FRawWidth = 0.0f;
    FWidthList.clear();
    setCount(0);
    AddPoint(p);
}

void Pen::toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *)
{
    const int before = getCount();
    AddPoint(p);
    if (getCount() == before)
        return;
    FCurPoint = p;
    const float w = nextSmoothedWidth(TCustomMath::getDistance(FLastPoint, p));
    FWidthList.append(w);

    if (painter) {
        if (!getWindowMode())
            painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(QBrush(onPageColor(FPenColor)), w, Qt::SolidLine, Qt::RoundCap));
        const QTransform saved = painter->transform();
        painter->setTransform(kNibFrame);
        painter->drawLine(QPointF(FLastPoint.x(), 2.0 * FLastPoint.y()), QPointF(p.x(), 2.0 * p.y()));
        painter->setTransform(saved);
    }

    FDrawRegion = segmentRegion(FLastPoint, p, FPenWidth);
    FLastPoint = p;
}

void Pen::toDraw_MouseUp(QPainter *, QPointF)
{
    while (getCount() > 0 && getCount() < 2) {
        FWidthList.append(float(FPenWidth));
        AddPoint(getPoint(getCount() - 1) + QPointF(0.1, 0.1));
    }
}
