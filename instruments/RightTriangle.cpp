#include "instruments/RightTriangle.h"

#include "document/CCommonUse.h"
#include "document/TCustomMath.h"

#include <QPainter>

#include <cmath>

CRightTriangle::CRightTriangle(QColor colour, QString unit, int digits, float x, float y, float w,
                               float h)
    : CScaleInstrument(colour, unit, digits, x, y, w, h)
{
}

void CRightTriangle::setRect()
{
    const QRectF r = FMySizeRect1;
    FExtendPoint = QPointF(r.x() + r.width() + 10, r.y() + r.height() + 10);
    FRoatePoint = QPointF(r.x(), r.y() - 15);
    FCenterPoint = QPointF(r.x(), r.y() + r.height());
}

void CRightTriangle::toExtend(float dx, float dy)
{
    if (FbLocked)
        return;
    const float angle = FfAngle;
    float d = dx;
    if (std::fabs(angle) >= 0.000001f)
        d = dx * std::cos(angle) + dy * std::sin(angle);

    toRotate(-angle);
    const QRectF r = FMySizeRect1;
    const double ratio = legRatio();
    const float w = float(r.width() + d);
    const float y = float(r.y() - d * ratio);
    const float h = float(double(w) * ratio);
    FMySizeRect1 = QRectF(float(r.x()), y, w, h);
    toRotate(angle);
    // Dragged past the right-angle vertex, the square turns over to the
    // other side of it.
    settleStretch();
}

QPainterPath CRightTriangle::bodyFramePath() const
{
    const QRectF r = FMySizeRect1;
    QPainterPath path;
    path.moveTo(r.x(), r.y());
    path.lineTo(r.x(), r.y() + r.height());
    path.lineTo(r.x() + r.width(), r.y() + r.height());
    path.lineTo(r.x(), r.y());
    return path;
}

QPainterPath CRightTriangle::outlinePath() const
{
    const float w = float(FMySizeRect1.width());
    const float h = float(FMySizeRect1.height());
    QPainterPath path;
    path.moveTo(bodyToPage(QPointF(0, 0)));
    path.lineTo(bodyToPage(QPointF(0, h)));
    path.lineTo(bodyToPage(QPointF(w, h)));
    return path;
}

void CRightTriangle::toDraw(QPainter *painter, bool withSelection, QBrush *)
{
    if (!painter)
        return;
    const QFont font = InstrumentText::arial(8);
    const QTransform turn = beginBody(painter, font);

    const double w = std::fabs(FMySizeRect1.width());
    const double h = std::fabs(FMySizeRect1.height());
    QPainterPath body;
    body.moveTo(0, 0);
    body.lineTo(0, h);
    body.lineTo(w, h);
    body.lineTo(0, 0);
    painter->fillPath(body, QBrush(FColor, Qt::SolidPattern));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(body);

    const bool large = w > 40;
    if (large) {
        const double vertex = FMySizeRect1.height();
        painter->translate(0, vertex);
        QPainterPath along;
        CCommonUse::drawUnitDigit(painter, float(w), 0, 40, FsUnit, QFont(font), along, true, true,
                                  false, false);
        painter->drawPath(along);
        painter->rotate(-90);
        QPainterPath up;
        CCommonUse::drawUnitDigit(painter, float(h), 0, 40, FsUnit, QFont(font), up, false, false,
                                  false, false);
        painter->drawPath(up);
        painter->rotate(90);
        painter->translate(0, -vertex);
    }
    const QPointF mean = (FCenterPoint + FRoatePoint + FExtendPoint) / 3.0;
    endBody(painter, turn, withSelection, large, mean, font);
}

RightTriangle45::RightTriangle45(QColor colour, QString unit, int digits, float x, float y,
                                 float w, float h)
    : CRightTriangle(colour, unit, digits, x, y, w, h)
{
}

FigureContainer *RightTriangle45::Clone()
{
    auto *clone = new RightTriangle45();
    copyInto(clone);
    return clone;
}

RightTriangle30::RightTriangle30(QColor colour, QString unit, int digits, float x, float y,
                                 float w, float h)
    : CRightTriangle(colour, unit, digits, x, y, w, h)
{
}

FigureContainer *RightTriangle30::Clone()
{
    auto *clone = new RightTriangle30();
    copyInto(clone);
    return clone;
}
