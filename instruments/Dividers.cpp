/*
 * Draws, places and edits an arc or sector held as three points: the centre, a radius end
 * (FExtendPoint) and a sweep end (FRoatePoint). Radius and opening are computed from them when
 * needed. Three presses set the points in that order, and a drag that changes the radius finishes
 * with placeSweep, which puts the sweep end back on the circle. getDragType leaves in the sign of
 * FfAngle whether the radius end or the centre was grabbed, and toExtend depends on it. Hit
 * testing and selection share sectorPath.
 */
#include "instruments/Dividers.h"

#include "document/DocStream.h"
#include "document/TCustomMath.h"
#include "instruments/InstrumentRecord.h"

#include <QDataStream>
#include <QPainter>

#include <cmath>

Dividers::Dividers()
{
    FiClickCount = 3;
}

Dividers::Dividers(QColor colour, int width, QString unit, int digits, int style)
    : CMeasureLabel(colour, width, digits)
    , FsUnit(unit)
    , FiStyle(style)
{
}

FigureContainer *Dividers::Clone()
{
    auto *clone = new Dividers();
    clone->FsUnit = FsUnit;
    clone->FiStyle = FiStyle;
    copyInto(clone);
    return clone;
}

float Dividers::getCenterAngle() const
{
    return openingAngle(FCenterPoint, FExtendPoint, FRoatePoint);
}

float Dividers::getRadius() const
{
    return TCustomMath::getDistance(FCenterPoint, FExtendPoint);
}

QString Dividers::getRadiusText() const
{
    return lengthText(FsUnit, FiDigit, getRadius());
}

QString Dividers::getAngleText() const
{
    return degreeText(double(getCenterAngle()) * 180.0 / M_PI, FiDigit);
}

void Dividers::placeSweep(float opening)
{
    // Turning the radius end by the opening puts the sweep end at exactly the radius, however far
    // off the pointer was: centre (0, 0), radius end (100, 0) and pointer (0, 40) give (0, 100).
    FRoatePoint = TCustomMath::getPointRotate(FExtendPoint, FCenterPoint, opening);
}

QRectF Dividers::readoutArea() const
{
    const QString chord = lengthText(FsUnit, FiDigit,
                                     TCustomMath::getDistance(FExtendPoint, FRoatePoint));
    // Once placed, the figure has its texts near the centre, so the area is centred there and
    // allows for the chord's length and a three-digit angle. During placement the text is under
    // the radius end.
    if (FiClickCount > 2)
        return TCustomMath::getCombinationRectF(readoutBox(FCenterPoint, chord, FiWidth),
                                                readoutBox(FCenterPoint, QStringLiteral("360"),
                                                           FiWidth));
    return readoutBox(FExtendPoint, chord, FiWidth);
}

void Dividers::toDraw_MouseDown(QPainter *, QPointF p)
{
    const int n = FiClickCount++;
    if (n == 0) {
        FCenterPoint = p;
        FExtendPoint = p + QPointF(0.1, 0.1);
        FLastRegion = readoutBox(p, lengthText(FsUnit, FiDigit,
                                               TCustomMath::getDistance(FExtendPoint, FRoatePoint)),
                                 FiWidth);
        FDrawRegion = FLastRegion;
    } else if (n == 1) {
        FExtendPoint = p;
    } else {
        FRoatePoint = p;
        placeSweep(getCenterAngle());
    }
}

void Dividers::toDraw_MouseMove(QPainter *, QPointF p, QBrush *)
{
    if (FiClickCount == 2)
        FRoatePoint = p;
    else if (FiClickCount == 1)
        FExtendPoint = p;
    // The move may have changed the radius or the pointed angle, so the sweep end is put back on
    // the circle before the regions are measured.
    placeSweep(getCenterAngle());
    const float reach = getRadius() + FiWidth;
    const QRectF circle(FCenterPoint.x() - reach, FCenterPoint.y() - reach, 2 * reach, 2 * reach);
    FNowRegion = TCustomMath::getCombinationRectF(circle, readoutArea());
    FDrawRegion = TCustomMath::getCombinationRectF(FLastRegion, FNowRegion);
    FLastRegion = FNowRegion;
}

QRectF Dividers::getOnDrawSizeRect()
{
    QPainterPath reach;
    reach.addEllipse(FCenterPoint, getRadius() + FiWidth, getRadius() + FiWidth);
    reach.addEllipse(FExtendPoint, 12, 12);
    reach.addEllipse(FRoatePoint, 12, 12);
    FNowRegion = TCustomMath::getCombinationRectF(reach.boundingRect(), readoutArea());
    FDrawRegion = FNowRegion;
    return FNowRegion;
}

void Dividers::toRotate(float angle)
{
    FRoatePoint = TCustomMath::getPointRotate(FRoatePoint, FCenterPoint, angle);
}

void Dividers::toExtend(float dx, float dy)
{
    const QPointF d(dx, dy);
    if (FfAngle > 0) {
        // The opening is taken before the radius end moves; measured afterwards it would include
        // the drag, and the arc would change its angle as well as its size and direction.
        const float opening = getCenterAngle();
        FExtendPoint += d;
        placeSweep(opening);
        return;
    }
    // The centre slides along the bisector of the chord: the line through the
    // old centre at right angles to the chord. Projecting onto the line
    // through the old centre and the chord's midpoint would lose its
    // direction when the opening nears 180 degrees and that midpoint meets
    // the centre.
    const QPointF old = FCenterPoint;
    const QPointF chord = FRoatePoint - FExtendPoint;
    const double len = std::hypot(chord.x(), chord.y());
    // Ends that coincide have no bisector, and their distance cannot be divided by, so the centre
    // just follows the drag.
    if (len < 1e-6) {
        FCenterPoint += d;
    } else {
        const QPointF normal(-chord.y() / len, chord.x() / len);
        // Only the part of the drag along the bisector counts, which keeps both ends equally far
        // from the centre. With centre (0, 0) and ends (100, 0) and (0, 100), a drag of (10, 0)
        // moves the centre to (5, 5).
        const double along = d.x() * normal.x() + d.y() * normal.y();
        FCenterPoint = old + along * normal;
    }
    placeSweep(getCenterAngle());
}

QPainterPath Dividers::sectorPath() const
{
    const double r = getRadius();
    const double a0 = std::atan2(FExtendPoint.y() - FCenterPoint.y(),
                                 FExtendPoint.x() - FCenterPoint.x())
                      * 180.0 / M_PI;
    const double opening = double(getCenterAngle()) * 180.0 / M_PI;
    QPainterPath path;
    path.moveTo(FCenterPoint);
    // arcTo counts angles counterclockwise, while atan2 with y pointing down grows clockwise, so
    // both are negated. A radius end straight below the centre has a0 = 90 and starts the arc at
    // -90.
    path.arcTo(QRectF(FCenterPoint.x() - r, FCenterPoint.y() - r, 2 * r, 2 * r), -a0, -opening);
    path.closeSubpath();
    return path;
}

int Dividers::getDragType(float x, float y)
{
    if (FbBackground)
        return DragNone;
    const QPointF p(x, y);
    if (TCustomMath::getDistance(p, FExtendPoint + QPointF(15, 10)) < 15)
        return DragPopIcon;
    // Tested before the radius end, so a closed opening, where both ends meet, can be pulled open
    // again.
    if (TCustomMath::getDistance(p, FRoatePoint) < 15)
        return DragRotate;
    if (TCustomMath::getDistance(p, FExtendPoint) < 15) {
        FfAngle = 2.0f;
        return DragScale;
    }
    if (TCustomMath::getDistance(p, FCenterPoint) < 15) {
        FfAngle = -2.0f;
        return DragScale;
    }
    // The whole sector takes a move, even for the styles that draw only its arc.
    QPainterPath area = sectorPath();
    area.addEllipse(FCenterPoint, 6, 6);
    area.setFillRule(Qt::WindingFill);
    return area.contains(p) ? DragMove : DragNone;
}

void Dividers::toSelect(float x, float y)
{
    FbSelected = sectorPath().contains(QPointF(x, y));
}

void Dividers::toContain(QRectF r, QPointF)
{
    QPainterPath area;
    area.addRect(r);
    FbSelected = !sectorPath().intersected(area).isEmpty();
}

void Dividers::toDraw_OnMouse(QPainter *painter)
{
    drawWhilePlacing(painter);
}

void Dividers::placementExtras(QPainter *painter)
{
    // The radius being chosen, written under its free end.
    const QString text = getRadiusText();
    useReadoutFont(painter);
    painter->drawText(QPointF(FExtendPoint.x(), FExtendPoint.y() + FiWidth + textSize(text).height()),
                      text);
}

void Dividers::toDraw(QPainter *painter, bool withSelection, QBrush *)
{
    if (!painter)
        return;
    const double r = getRadius();
    const float a0 = float(std::atan2(FExtendPoint.y() - FCenterPoint.y(),
                                      FExtendPoint.x() - FCenterPoint.x()));
    // The local frame has the centre as origin and the radius along x. Centre (0, 0), radius end
    // (0, 100) and sweep end (-100, 0) give a0 = 90 degrees and s = (0, 100).
    const QPointF s = TCustomMath::getPointRotate(FRoatePoint, FCenterPoint, -a0) - FCenterPoint;
    const double D = double(getCenterAngle()) * 180.0 / M_PI;
    const QString angleText = degreeText(D, FiDigit);
    const QString radiusText = getRadiusText();
    const bool marked = withSelection && FbSelected;

    QPainterPath path;
    if (FiStyle == 0) {
        path.moveTo(0, 0);
        path.arcTo(QRectF(-r, -r, 2 * r, 2 * r), 0, -D);
        path.closeSubpath();
        path.moveTo(0, 0);
        path.arcTo(QRectF(-0.1 * r, -0.1 * r, 0.2 * r, 0.2 * r), 0, -D);
    } else {
        path.moveTo(r, 0);
        path.arcTo(QRectF(-r, -r, 2 * r, 2 * r), 0, -D);
    }

    beginLocal(painter, FCenterPoint, a0, Qt::RoundJoin);
    QPen pen = linePen(Qt::RoundJoin);
    painter->drawPath(path);
    if (FiStyle != 0 && marked) {
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->drawLine(QPointF(0, 0), QPointF(r, 0));
        painter->drawLine(QPointF(0, 0), s);
        painter->setPen(linePen(Qt::RoundJoin));
    }
    if (FiStyle == 0 || marked) {
        useReadoutFont(painter);
        const double W = FiWidth;
        if (a0 >= -M_PI / 2 && a0 <= M_PI / 2) {
            painter->drawText(QPointF(25, W + 25), angleText);
            painter->drawText(QPointF(25, -W - 5), radiusText);
        } else {
            // With the radius pointing left the texts would stand on their heads, so the frame is
            // turned by 180 degrees and the positions are mirrored. A 30-pixel text then runs from
            // -55 to -25, and the angle stays on the sector's side of the radius.
            painter->rotate(180);
            painter->drawText(QPointF(-25 - textSize(angleText).width(), -W - 5), angleText);
            painter->drawText(QPointF(-25 - textSize(radiusText).width(), W + 25), radiusText);
            painter->rotate(-180);
        }
    }
    // Red marks the two points that scale the figure, yellow the one that rotates it, as
    // getDragType tells them apart.
    if (marked) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(255, 0, 0));
        painter->drawEllipse(QPointF(0, 0), 6, 6);
        painter->drawEllipse(QPointF(r, 0), 6, 6);
        painter->setBrush(QColor(255, 255, 0));
        painter->drawEllipse(s, 12, 12);
    }
    painter->restore();
}

void Dividers::SaveToStream(QDataStream *stream)
{
    *stream << RecordId << qint16(0);
    *stream << FColor << qint32(FiWidth) << FsUnit << qint32(FiDigit) << qint32(FiStyle)
            << FExtendPoint << FRoatePoint << FCenterPoint;
}

bool Dividers::LoadFromStream(QDataStream *stream, float)
{
    QColor colour;
    qint32 width = 0, digits = 0, style = 0;
    QString unit;
    QPointF radiusEnd, sweepEnd, centre;
    if (!loadColourWidth(stream, &colour, &width) || !InstrumentRecord::readString(stream, &unit))
        return false;
    *stream >> digits >> style >> radiusEnd >> sweepEnd >> centre;
    if (!DocStream::ok(stream))
        return false;
    if (!InstrumentRecord::plausibleDigits(digits) || !InstrumentRecord::plausible(radiusEnd)
        || !InstrumentRecord::plausible(sweepEnd) || !InstrumentRecord::plausible(centre))
        return InstrumentRecord::damaged(stream);
    FColor = colour;
    FiWidth = width;
    FsUnit = unit;
    FiDigit = digits;
    FiStyle = style;
    FExtendPoint = radiusEnd;
    FRoatePoint = sweepEnd;
    FCenterPoint = centre;
    // Selection is not stored, and a count of 3 marks all three presses as done.
    FbSelected = false;
    FiClickCount = 3;
    return true;
}
