/*
 * Draws, places and edits a straight dimension line whose geometry is two points, FExtendPoint and
 * FRoatePoint; length, readout and hit areas are worked out from them on demand. The first mouse
 * press sets the first point, moves drag the second, and the next press fixes it. Afterwards
 * getDragType notes the grabbed end in the sign of FfAngle and toExtend reads that sign, so the
 * hit test must come before the drag. Drawing happens in a frame turned along the line.
 */
#include "instruments/DimensionLabel.h"

#include "document/DocStream.h"
#include "document/TCustomMath.h"
#include "instruments/InstrumentRecord.h"

#include <QDataStream>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

DimensionLabel::DimensionLabel()
{
    FiClickCount = 2;
}

DimensionLabel::DimensionLabel(QColor colour, int width, QString unit, int digits)
    : CMeasureLabel(colour, width, digits)
    , FsUnit(unit)
{
}

FigureContainer *DimensionLabel::Clone()
{
    auto *clone = new DimensionLabel();
    // The unit is this class's own field and has to be copied here; a field added later needs the
    // same, and a place in both stream methods.
    clone->FsUnit = FsUnit;
    copyInto(clone);
    return clone;
}

float DimensionLabel::getLength() const
{
    return TCustomMath::getDistance(FExtendPoint, FRoatePoint);
}

QString DimensionLabel::getReadout() const
{
    return lengthText(FsUnit, FiDigit, getLength());
}

void DimensionLabel::toDraw_MouseDown(QPainter *, QPointF p)
{
    const int n = FiClickCount++;
    if (n == 0) {
        FExtendPoint = p;
        // The 0.1 offset keeps the ends apart, so the line has a length and a direction before the
        // pointer moves.
        FRoatePoint = p + QPointF(0.1, 0.1);
        const QSizeF t = textSize(getReadout());
        const double m = std::sqrt((t.height() + 10) * (t.height() + 10)
                                   + (t.width() + 10) * (t.width() + 10));
        // A square round the first point: a 40 by 20 text has a padded diagonal of 58.3, so with
        // width 2 the side is 2 * 60.3 + 44 = 164.6.
        const double side = 2 * (FiWidth + m) + 44;
        FLastRegion = QRectF(p.x() - side / 2, p.y() - side / 2, side, side);
        FDrawRegion = FLastRegion;
    } else {
        FRoatePoint = p;
    }
}

QRectF DimensionLabel::placementRegion() const
{
    const QSizeF t = textSize(getReadout());
    const double m = std::sqrt((t.height() + 10) * (t.height() + 10)
                               + (t.width() + 10) * (t.width() + 10));
    const double half = FiWidth + m;
    // The readout stands beside the first end and turns with the line, so a square with the padded
    // diagonal in its half side covers it at any angle.
    const QRectF text(FExtendPoint.x() - half, FExtendPoint.y() - half, 2 * half, 2 * half);
    const QRectF line = QRectF(FExtendPoint, FRoatePoint).normalized();
    const double grow = FiWidth + 22, growFar = FiWidth + 44;
    const QRectF lineBox(line.x() - grow, line.y() - grow, line.width() + grow + growFar,
                         line.height() + grow + growFar);
    return TCustomMath::getCombinationRectF(lineBox, text);
}

void DimensionLabel::toDraw_MouseMove(QPainter *, QPointF p, QBrush *)
{
    if (FiClickCount > 1)
        return;
    FRoatePoint = p;
    FNowRegion = placementRegion();
    FDrawRegion = TCustomMath::getCombinationRectF(FLastRegion, FNowRegion);
    FLastRegion = FNowRegion;
}

QRectF DimensionLabel::getOnDrawSizeRect()
{
    return placementRegion();
}

void DimensionLabel::toExtend(float dx, float dy)
{
    const QPointF d(dx, dy);
    if (FfAngle < 0)
        FRoatePoint += d;
    else
        FExtendPoint += d;
}

bool DimensionLabel::nearLine(QPointF p) const
{
    // Holds inside a narrow ellipse with the two ends as foci. On a line of 100 pixels a point
    // beside the middle counts up to about 12 pixels away, but one straight past an end only
    // within 1.5 pixels.
    return TCustomMath::getDistance(FExtendPoint, p) + TCustomMath::getDistance(FRoatePoint, p)
               - getLength()
           < 3;
}

int DimensionLabel::getDragType(float x, float y)
{
    if (FbBackground)
        return DragNone;
    const QPointF p(x, y);
    // Tested before the lock and the ends: a locked label still offers its icon, and the box wins
    // where it overlaps the first end's 10-pixel circle.
    const QRectF pop(FExtendPoint.x() + 5, FExtendPoint.y(), 20, 20);
    if (pop.contains(p))
        return DragPopIcon;
    if (FbLocked)
        return DragNone;
    if (TCustomMath::getDistance(FRoatePoint, p) < 10) {
        FfAngle = -1.0f;
        return DragScale;
    }
    if (TCustomMath::getDistance(FExtendPoint, p) < 10) {
        FfAngle = 1.0f;
        return DragScale;
    }
    return nearLine(p) ? DragMove : DragNone;
}

void DimensionLabel::toSelect(float x, float y)
{
    FbSelected = nearLine(QPointF(x, y));
}

QPolygonF DimensionLabel::band() const
{
    float len = getLength();
    // Coincident ends would divide by zero; with 1 the direction comes out as practically zero and
    // the band shrinks to a point.
    if (len < 1e-6f)
        len = 1;
    const QPointF u = (FExtendPoint - FRoatePoint) / len;
    const QPointF perp(-u.y(), u.x());
    return QPolygonF{FRoatePoint + 15 * perp, FRoatePoint - 15 * perp, FExtendPoint - 15 * perp,
                     FExtendPoint + 15 * perp};
}

void DimensionLabel::toContain(QRectF r, QPointF)
{
    QPainterPath area;
    area.addRect(r);
    FbSelected = area.intersects(eraseArea());
}

QPainterPath DimensionLabel::eraseArea() const
{
    QPainterPath strip;
    strip.addPolygon(band());
    strip.closeSubpath();
    return strip;
}

void DimensionLabel::toDraw(QPainter *painter, bool withSelection, QBrush *)
{
    if (!painter)
        return;
    const QPointF d = FRoatePoint - FExtendPoint;
    const double length = std::hypot(d.x(), d.y());
    const QString text = getReadout();
    const QSizeF t = textSize(text);
    double a;
    if (std::fabs(d.x()) < 1e-6)
        a = d.y() > 0 ? M_PI / 2 : -M_PI / 2;
    else
        a = std::atan2(d.y(), d.x());
    // Turned back by its own angle about the first end, the second end lands on the x axis: ends
    // (0, 0) and (30, 40) give L = 50 and y near 0.
    const QPointF end = TCustomMath::getPointRotate(FRoatePoint, FExtendPoint, float(-a)) - FExtendPoint;
    const double L = end.x(), y = end.y();
    const double W = FiWidth;

    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(0, -15);
    path.lineTo(0, 15);
    path.moveTo(0, 0);
    path.lineTo(L, y);
    path.moveTo(L, -15);
    path.lineTo(L, 15);
    path.moveTo(W, 0);
    path.lineTo(4 * W, -W);
    path.lineTo(4 * W, W);
    path.lineTo(W, 0);
    path.moveTo(L - W, y);
    path.lineTo(L - 4 * W, -W);
    path.lineTo(L - 4 * W, W);
    path.lineTo(L - W, y);
    // On a line shorter than an arrowhead's reach, a shaft is added behind each head. With width 5
    // and length 12 the heads run to 20 and -8, beyond the opposite ends.
    if (4 * W > length) {
        path.moveTo(0, 0);
        path.lineTo(4 * W, 0);
        path.moveTo(L, y);
        path.lineTo(L - 4 * W, y);
    }

    beginLocal(painter, FExtendPoint, a, Qt::MiterJoin);
    painter->drawPath(path);
    if (withSelection && FbSelected) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(255, 0, 0));
        painter->drawEllipse(QPointF(0, 0), 6, 6);
        painter->drawEllipse(QPointF(L, y), 6, 6);
        painter->setPen(linePen(Qt::MiterJoin));
        painter->setBrush(Qt::NoBrush);
    }
    useReadoutFont(painter);
    drawUpright(painter, float(a), text, QPointF(5, W + t.height() + 5),
                QPointF(-t.width() - 5, W + t.height() + 5));
    painter->restore();
}

void DimensionLabel::SaveToStream(QDataStream *stream)
{
    *stream << RecordId << qint16(0);
    *stream << FColor << qint32(FiWidth) << FsUnit << qint32(FiDigit) << FExtendPoint
            << FRoatePoint;
}

bool DimensionLabel::LoadFromStream(QDataStream *stream, float)
{
    // Values are read into locals in SaveToStream's order and assigned only after the checks pass,
    // so a rejected record does not leave the label half changed.
    QColor colour;
    qint32 width = 0, digits = 0;
    QString unit;
    QPointF first, second;
    if (!loadColourWidth(stream, &colour, &width) || !InstrumentRecord::readString(stream, &unit))
        return false;
    *stream >> digits >> first >> second;
    if (!DocStream::ok(stream))
        return false;
    if (!InstrumentRecord::plausibleDigits(digits) || !InstrumentRecord::plausible(first)
        || !InstrumentRecord::plausible(second))
        return InstrumentRecord::damaged(stream);
    FColor = colour;
    FiWidth = width;
    FsUnit = unit;
    FiDigit = digits;
    FExtendPoint = first;
    FRoatePoint = second;
    FbSelected = false;
    FiClickCount = 2;
    return true;
}
