#include "document/Pen.h"

#include "document/CCommonUse.h"
#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/TCustomMath.h"

#include <QPainter>
#include <QPolygonF>
#include <QtMath>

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
    // A record with base width 0 gives no ratio to scale by.
    if (FPenWidth <= 0) {
        FPenWidth = w;
        return;
    }
    const float ratio = float(double(w) / double(FPenWidth));
    for (float &v : FWidthList)
        v *= ratio;
    FPenWidth = w;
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

QColor Pen::drawingColor() const
{
    if (getAntiColor())
        return CCommonUse::getReverseColor(FPenColor, getPageBackColor());
    return FPenColor;
}

float Pen::widthAt(int segment) const
{
    // A damaged record may carry fewer widths than segments.
    if (FWidthList.isEmpty())
        return float(FPenWidth);
    if (segment >= FWidthList.size())
        return FWidthList.last();
    return FWidthList.at(segment);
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
    if (!getWindowMode())
        painter->setRenderHint(QPainter::Antialiasing, true);
    const QTransform saved = painter->transform();
    painter->setTransform(kNibFrame, true);
    const QColor colour = drawingColor();
    n = qMin(n, getCount());
    for (int i = 0; i + 1 < n; ++i) {
        QPen pen(QBrush(colour), widthAt(i), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(pen);
        const QPointF a = getPoint(i);
        const QPointF b = getPoint(i + 1);
        painter->drawLine(QPointF(a.x(), 2.0 * a.y()), QPointF(b.x(), 2.0 * b.y()));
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
    QPolygonF poly;
    for (int i = 0; i < getCount(); ++i)
        poly << getPoint(i);
    QRectF r = poly.boundingRect();
    if (flag != 0) {
        const qreal w = FPenWidth;
        r = QRectF(r.x() - w, r.y() - w, r.width() + 3 * w, r.height() + 3 * w);
    }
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
    QList<QPointF> points;
    for (int i = 0; i < getCount(); ++i)
        points.append(getPoint(i));
    QList<QList<QPointF> *> runs;
    const bool changed = CCommonUse::toEraserPathAGT(points, &runs, eraser);
    if (!changed) {
        qDeleteAll(runs);
        return false;
    }
    for (QList<QPointF> *run : runs) {
        Pen *piece = new Pen(FPenColor, FPenWidth);
        for (const QPointF &p : *run)
            piece->AddPoint(p);
        if (piece->getCount() < 2) {
            delete piece;
            continue;
        }
        piece->ReCalPenWidth();
        piece->CopyPageBackColorAttri(this);
        if (pieces)
            pieces->append(piece);
        else
            delete piece;
    }
    qDeleteAll(runs);
    return true;
}

void Pen::SaveToStream(QDataStream *stream)
{
    *stream << qint16(2) << qint16(0);
    FreehandPen::SaveToStream(stream);
    *stream << FPenColor << qint32(FPenWidth) << qint32(FWidthList.size());
    for (float w : FWidthList)
        *stream << w;
}

bool Pen::LoadFromStream(QDataStream *stream, float version)
{
    if (!FreehandPen::LoadFromStream(stream, version))
        return false;
    qint32 width = 0;
    qint32 m = 0;
    *stream >> FPenColor >> width >> m;
    if (!DocStream::ok(stream) || !DocStream::countFits(stream, m, 8))
        return false;
    FPenWidth = width;
    FWidthList.clear();
    FWidthList.reserve(m);
    for (qint32 i = 0; i < m; ++i) {
        float w = 0;
        *stream >> w;
        FWidthList.append(w);
    }
    return DocStream::ok(stream);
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
        painter->setPen(QPen(QBrush(drawingColor()), w, Qt::SolidLine, Qt::RoundCap));
        const QTransform saved = painter->transform();
        painter->setTransform(kNibFrame);
        painter->drawLine(QPointF(FLastPoint.x(), 2.0 * FLastPoint.y()), QPointF(p.x(), 2.0 * p.y()));
        painter->setTransform(saved);
    }

    const float W = float(FPenWidth);
    const float left = float(qMin(FLastPoint.x(), p.x())) - 1.5f * W;
    const float top = float(qMin(FLastPoint.y(), p.y())) - 1.5f * W;
    const float width = float(qMax(FLastPoint.x(), p.x())) + 3.0f * W - left;
    const float height = float(qMax(FLastPoint.y(), p.y())) + 3.0f * W - top;
    FDrawRegion = QRectF(left, top, width, height);
    FLastPoint = p;
}

void Pen::toDraw_MouseUp(QPainter *, QPointF)
{
    while (getCount() > 0 && getCount() < 2) {
        FWidthList.append(float(FPenWidth));
        AddPoint(getPoint(getCount() - 1) + QPointF(0.1, 0.1));
    }
}
