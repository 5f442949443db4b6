/*
 * Keeps a figure's placement as an origin, a size, an angle in radians and two scales, and answers
 * geometric questions from those numbers. Moving and turning change the numbers, while the
 * corners, the bounds and the painter transform are worked out from them afresh on each request.
 * Page colour, window mode and mouse drawing have no effect at this level. The record is read back
 * in the order in which it was written.
 */
#include "document/FramedFigure.h"

#include "document/DocStream.h"
#include "document/TCustomMath.h"

#include <QDataStream>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {
const double kPi = 3.141592653589793;

// Steps by whole turns to within about -pi to pi, so 3.5 becomes -2.783. The bounding has to come
// first: near 1e9 a float cannot resolve a change of 2 pi, and the loop would not end.
float wrapAngle(float a)
{
    a = TCustomMath::boundedAngle(a);
    while (a > kPi)
        a = float(double(a) - 2 * kPi);
    while (a < -kPi)
        a = float(double(a) + 2 * kPi);
    return a;
}
} // namespace

FramedFigure::FramedFigure() = default;
FramedFigure::~FramedFigure() = default;

QTransform FramedFigure::localFrame() const
{
    // Qt applies the last call first, so a point is scaled, then turned, then shifted, which
    // agrees with frameCorners. rotate() takes degrees.
    QTransform t;
    t.translate(FX, FY);
    t.rotate(FAngle * 180.0 / kPi);
    t.scale(FXScale, FYScale);
    return t;
}

QList<QPointF> FramedFigure::frameCorners() const
{
    // The scales act before the turn, and a negative one puts the corners on the other side of the
    // origin.
    const QPointF c0(FX, FY);
    const QPointF c1(FX + FWidth * FXScale, FY);
    const QPointF c2(FX + FWidth * FXScale, FY + FHeight * FYScale);
    const QPointF c3(FX, FY + FHeight * FYScale);
    return {c0, TCustomMath::getPointRotate(c1, c0, FAngle), TCustomMath::getPointRotate(c2, c0, FAngle),
            TCustomMath::getPointRotate(c3, c0, FAngle)};
}

QRectF FramedFigure::cornersBounds() const
{
    return QPolygonF(frameCorners().toVector()).boundingRect();
}

void FramedFigure::toSlowDraw(QPainter *, int)
{
}

void FramedFigure::toMove(float dx, float dy)
{
    FX += dx;
    FY += dy;
}

void FramedFigure::toExtend(float fx, float fy, QPointF c)
{
    TCustomMath::extendTurnedFrame(FX, FY, FXScale, FYScale, FAngle, fx, fy, c);
}

void FramedFigure::toRotate(float angle, QPointF c)
{
    // Origin and angle must take the same step, or the frame would not turn rigidly about c.
    const float step = wrapAngle(angle);
    FAngle = wrapAngle(FAngle + step);
    const QPointF origin = TCustomMath::getPointRotate(QPointF(FX, FY), c, step);
    FX = float(origin.x());
    FY = float(origin.y());
}

RDefineRectStruct FramedFigure::getMoreMsgRect()
{
    return RDefineRectStruct::ofTurnedFrame(FX, FY, FWidth, FHeight, FAngle, FXScale, FYScale);
}

bool FramedFigure::DeleteArea(QRectF, QPointF)
{
    return false;
}

// All or nothing: true only when the four corners lie inside the eraser, and no pieces are
// produced.
bool FramedFigure::toEraserPath(QPainterPath *eraser, QList<BaseFigure *>*, bool flag)
{
    if (flag || !eraser)
        return false;
    for (const QPointF &p : frameCorners())
        if (!eraser->contains(p))
            return false;
    return true;
}

void FramedFigure::setPageBackColor(QColor) {}
void FramedFigure::setAntiColor(bool) {}
void FramedFigure::toSetWindowMode(bool) {}
void FramedFigure::toDraw_MouseDown(QPainter *, QPointF) {}
void FramedFigure::toDraw_MouseMove(QPainter *, QPointF, QBrush *) {}
void FramedFigure::toDraw_MouseUp(QPainter *, QPointF) {}

QRectF FramedFigure::getDrawRegion()
{
    return QRectF(0, 0, 1, 1);
}

void FramedFigure::copyFrame(const FramedFigure *o)
{
    FX = o->FX;
    FY = o->FY;
    FWidth = o->FWidth;
    FHeight = o->FHeight;
    FAngle = o->FAngle;
    FXScale = o->FXScale;
    FYScale = o->FYScale;
}

void FramedFigure::writeFrame(QDataStream *s) const
{
    *s << FX << FY << FWidth << FHeight << FAngle << FXScale << FYScale;
}

void FramedFigure::readFrame(QDataStream *s)
{
    DocIn(s) >> FX >> FY >> FWidth >> FHeight >> FAngle >> FXScale >> FYScale;
    // The drawn extent, not only its factors, stays within what can be drawn.
    DocStream::require(s, DocStream::saneReal(double(FWidth) * FXScale)
                              && DocStream::saneReal(double(FHeight) * FYScale));
}
