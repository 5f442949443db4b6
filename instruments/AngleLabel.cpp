/*
 * Places, edits, draws and stores an angle held as three points, from which the opening, hit areas
 * and boxes are worked out afresh at each use. While placing, the click count decides which point
 * a press or move sets, and the third press finishes the label. Later edits depend on order:
 * getDragType() leaves a code in FfAngle, and toExtend() reads it to know which point to move.
 * Painting happens in a frame turned so that the first arm lies along the x axis.
 */
#include "instruments/AngleLabel.h"

#include "document/DocStream.h"
#include "document/TCustomMath.h"
#include "instruments/InstrumentRecord.h"

#include <QDataStream>
#include <QPainter>

#include <cmath>

AngleLabel::AngleLabel()
{
    // Three counts as every point placed, so isFinish() is true from the start and mouse moves
    // shift nothing.
    FiClickCount = 3;
}

AngleLabel::AngleLabel(QColor colour, int width, int digits)
    : CMeasureLabel(colour, width, digits)
{
}

FigureContainer *AngleLabel::Clone()
{
    auto *clone = new AngleLabel();
    copyInto(clone);
    return clone;
}

double AngleLabel::getDegrees() const
{
    return double(openingAngle(FCenterPoint, FExtendPoint, FRoatePoint)) * 180.0 / M_PI;
}

QString AngleLabel::getReadout() const
{
    return degreeText(getDegrees(), FiDigit);
}

QRectF AngleLabel::sizingBox() const
{
    // Sized by the arm ends' distance so the box grows with the label.
    const QString text = lengthText(QStringLiteral(" "), FiDigit,
                                    TCustomMath::getDistance(FExtendPoint, FRoatePoint));
    return readoutBox(FCenterPoint, text, FiWidth);
}

// A square round the vertex with the longer arm as radius, so it holds both arms whichever way
// they point: arms of 30 and 40 give 80 by 80.
QRectF AngleLabel::reachBox() const
{
    const double r = std::max(TCustomMath::getDistance(FCenterPoint, FExtendPoint),
                              TCustomMath::getDistance(FCenterPoint, FRoatePoint));
    return QRectF(FCenterPoint.x() - r, FCenterPoint.y() - r, 2 * r, 2 * r);
}

void AngleLabel::toDraw_MouseDown(QPainter *, QPointF p)
{
    // The old count picks the point: first arm end, then vertex, then second arm end. Moves see
    // the raised count, so after one press they drag the vertex and after two the second arm end.
    const int n = FiClickCount++;
    if (n == 0) {
        FExtendPoint = p;
        // The small offset keeps the two arm ends from coinciding before the second one is placed.
        FRoatePoint = p + QPointF(0.1, 0.1);
        const QString text = lengthText(QStringLiteral(" "), FiDigit,
                                        TCustomMath::getDistance(FExtendPoint, FRoatePoint));
        FLastRegion = readoutBox(p, text, FiWidth);
        FDrawRegion = FLastRegion;
    } else if (n == 1) {
        FCenterPoint = p;
    } else {
        FRoatePoint = p;
    }
}

void AngleLabel::toDraw_MouseMove(QPainter *, QPointF p, QBrush *)
{
    if (FiClickCount == 2)
        FRoatePoint = p;
    else if (FiClickCount == 1)
        FCenterPoint = p;
    FNowRegion = TCustomMath::getCombinationRectF(reachBox(), sizingBox());
    // Joining the previous box with the new one lets the repaint also clear what the last move
    // drew.
    const QRectF both = TCustomMath::getCombinationRectF(FLastRegion, FNowRegion);
    FDrawRegion = both.adjusted(-10, -10, 10, 10);
    FLastRegion = FNowRegion;
}

// Besides returning the box, this overwrites FNowRegion and FDrawRegion.
QRectF AngleLabel::getOnDrawSizeRect()
{
    QPainterPath reach;
    reach.addEllipse(reachBox());
    for (const QPointF &p : {FExtendPoint, FRoatePoint, FCenterPoint})
        reach.addEllipse(p, 10, 10);
    FNowRegion = TCustomMath::getCombinationRectF(reach.boundingRect(), sizingBox());
    FDrawRegion = FNowRegion;
    return FNowRegion;
}

void AngleLabel::toExtend(float dx, float dy)
{
    const QPointF d(dx, dy);
    // getDragType() sets 3 for the first arm end, -3 for the second and 0 for the vertex.
    if (FfAngle <= -2)
        FRoatePoint += d;
    else if (FfAngle >= 2)
        FExtendPoint += d;
    else
        FCenterPoint += d;
}

bool AngleLabel::nearArm(QPointF p) const
{
    auto near = [&](QPointF end) {
        // The detour through p exceeds the arm's length by under 3. On an arm of 100, a point 12
        // off the middle gives about 102.8 and hits, while 13 off gives 103.3 and misses.
        return TCustomMath::getDistance(end, p) + TCustomMath::getDistance(FCenterPoint, p)
                   - TCustomMath::getDistance(end, FCenterPoint)
               < 3;
    };
    return near(FExtendPoint) || near(FRoatePoint);
}

int AngleLabel::getDragType(float x, float y)
{
    if (FbBackground)
        return DragNone;
    const QPointF p(x, y);
    // Tested before the handles because its circle overlaps the first arm end's; where both match,
    // the icon wins.
    if (TCustomMath::getDistance(p, FExtendPoint + QPointF(15, 10)) < 15)
        return DragPopIcon;
    if (TCustomMath::getDistance(p, FExtendPoint) < 15) {
        FfAngle = 3.0f;
        return DragScale;
    }
    if (TCustomMath::getDistance(p, FRoatePoint) < 15) {
        FfAngle = -3.0f;
        return DragScale;
    }
    if (TCustomMath::getDistance(p, FCenterPoint) < 15) {
        FfAngle = 0.0f;
        return DragScale;
    }
    return nearArm(p) ? DragMove : DragNone;
}

void AngleLabel::toSelect(float x, float y)
{
    FbSelected = nearArm(QPointF(x, y));
}

QPainterPath AngleLabel::triangle() const
{
    QPainterPath path;
    path.moveTo(FExtendPoint);
    path.lineTo(FRoatePoint);
    path.lineTo(FCenterPoint);
    path.closeSubpath();
    return path;
}

void AngleLabel::toContain(QRectF r, QPointF)
{
    QPainterPath area;
    area.addRect(r);
    // The triangle is filled, so a rectangle lying wholly between the arms selects too, though a
    // click there does not.
    FbSelected = area.intersects(triangle());
}

void AngleLabel::toDraw_OnMouse(QPainter *painter)
{
    drawWhilePlacing(painter);
}

void AngleLabel::toDraw(QPainter *painter, bool withSelection, QBrush *)
{
    if (!painter)
        return;
    const float a0 = float(std::atan2(FExtendPoint.y() - FCenterPoint.y(),
                                      FExtendPoint.x() - FCenterPoint.x()));
    const QPointF f = TCustomMath::getPointRotate(FExtendPoint, FCenterPoint, -a0) - FCenterPoint;
    const QPointF s = TCustomMath::getPointRotate(FRoatePoint, FCenterPoint, -a0) - FCenterPoint;
    const double D = getDegrees();
    const QString text = degreeText(D, FiDigit);

    QPainterPath path;
    path.moveTo(f);
    path.lineTo(0, 0);
    path.lineTo(s);
    // arcTo() joins the current point to the arc's start, so starting from the vertex keeps that
    // line on the first arm.
    path.moveTo(0, 0);
    // Qt counts positive sweeps anticlockwise, hence the minus for a clockwise opening.
    path.arcTo(QRectF(-25, -25, 50, 50), 0, -D);

    beginLocal(painter, FCenterPoint, a0, Qt::RoundJoin);
    painter->drawPath(path);
    useReadoutFont(painter);
    const double tw = textSize(text).width();
    drawUpright(painter, a0, text, QPointF(25, FiWidth + 25), QPointF(-25 - tw, -FiWidth - 5));
    if (withSelection && FbSelected) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(255, 0, 0));
        for (const QPointF &p : {QPointF(0, 0), f, s})
            painter->drawEllipse(p, 6, 6);
    }
    painter->restore();
}

void AngleLabel::SaveToStream(QDataStream *stream)
{
    *stream << RecordId << qint16(0);
    *stream << FColor << qint32(FiWidth) << qint32(FiDigit) << FExtendPoint << FRoatePoint
            << FCenterPoint;
}

bool AngleLabel::LoadFromStream(QDataStream *stream, float)
{
    QColor colour;
    qint32 width = 0, digits = 0;
    QPointF first, second, vertex;
    if (!loadColourWidth(stream, &colour, &width))
        return false;
    *stream >> digits >> first >> second >> vertex;
    // Checked before the values, since a failed read can leave zeros that look plausible.
    if (!DocStream::ok(stream))
        return false;
    if (!InstrumentRecord::plausibleDigits(digits) || !InstrumentRecord::plausible(first)
        || !InstrumentRecord::plausible(second) || !InstrumentRecord::plausible(vertex))
        return InstrumentRecord::damaged(stream);
    // Fields change only after every check has passed, so a refused record leaves the label as it
    // was.
    FColor = colour;
    FiWidth = width;
    FiDigit = digits;
    FExtendPoint = first;
    FRoatePoint = second;
    FCenterPoint = vertex;
    FbSelected = false;
    FiClickCount = 3;
    return true;
}
