#include "instruments/Ruler.h"

#include "document/CCommonUse.h"
#include "document/TCustomMath.h"

#include <QPainter>

#include <cmath>

Ruler::Ruler(QColor colour, QString unit, int digits, float x, float y, float w, float h)
    : CScaleInstrument(colour, unit, digits, x, y, w, h)
{
}

FigureContainer *Ruler::Clone()
{
    auto *clone = new Ruler();
    copyInto(clone);
    return clone;
}

void Ruler::setRect()
{
    const QRectF r = FMySizeRect1;
    FExtendPoint = QPointF(r.x() + r.width() + 10, r.y() + r.height() + 10);
    FRoatePoint = QPointF(r.x() + r.width() * 0.5, r.y() - 15);
    FCenterPoint = QPointF(r.x() + r.width() * 0.5, r.y() + r.height() * 0.5);
}

void Ruler::toExtend(float dx, float dy)
{
    if (FbLocked)
        return;
    float du = dx, dv = dy;
    if (std::fabs(FfAngle) >= 0.000001f) {
        const float c = std::cos(FfAngle), s = std::sin(FfAngle);
        du = dx * c + dy * s;
        dv = dy * c - dx * s;
    }
    float w = float(FMySizeRect1.width());
    float h = float(FMySizeRect1.height());
    if (w + du > MinWidth)
        w += du;
    if (h + dv > MinHeight)
        h += dv;
    FMySizeRect1.setWidth(w);
    FMySizeRect1.setHeight(h);
    setRect();
    const QPointF origin = FMySizeRect1.topLeft();
    FExtendPoint = TCustomMath::getPointRotate(FExtendPoint, origin, FfAngle);
    FRoatePoint = TCustomMath::getPointRotate(FRoatePoint, origin, FfAngle);
    FCenterPoint = TCustomMath::getPointRotate(FCenterPoint, origin, FfAngle);
}

QPainterPath Ruler::bodyFramePath() const
{
    QPainterPath path;
    path.addRect(FMySizeRect1);
    return path;
}

QPainterPath Ruler::outlinePath() const
{
    const float w = float(FMySizeRect1.width());
    const float h = float(FMySizeRect1.height());
    QPainterPath path;
    path.moveTo(bodyToPage(QPointF(0, 0)));
    path.lineTo(bodyToPage(QPointF(0, h)));
    path.lineTo(bodyToPage(QPointF(w, h)));
    path.lineTo(bodyToPage(QPointF(w, 0)));
    path.closeSubpath();
    return path;
}

void Ruler::toDraw(QPainter *painter, bool withSelection, QBrush *)
{
    if (!painter)
        return;
    const QFont font = InstrumentText::arial(8);
    const QTransform turn = beginBody(painter, font);

    const double w = std::fabs(FMySizeRect1.width());
    const double h = std::fabs(FMySizeRect1.height());
    painter->fillRect(QRectF(0, 0, w, h), QBrush(FColor, Qt::SolidPattern));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(0, 0, w, h));

    QPainterPath ticks;
    CCommonUse::drawUnitDigit(painter, float(w), 8, 8, FsUnit, QFont(font), ticks, true, false,
                              true, true);
    painter->drawPath(ticks);
    endBody(painter, turn, withSelection, true, FCenterPoint, font);
}
