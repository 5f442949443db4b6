/*
 * Holds the geometry shared by the frame instruments and moves, turns, measures, saves and loads
 * it as one. The frame rectangle stays unturned, with FfAngle in radians beside it, while the
 * handles and the centre point are kept where they stand on the page. A turn therefore carries the
 * frame's corner around the centre, and drawing then turns the body about that corner by the whole
 * angle. Code that changes one of these values must keep the others in step.
 */
#include "instruments/CFrameInstrument.h"

#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/ResolvedFont.h"
#include "document/TCustomMath.h"
#include "instruments/InstrumentRecord.h"

#include <QDataStream>
#include <QFont>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {
constexpr float Pi = 3.141592653589793f;
constexpr float TwoPi = 2.0f * 3.141592653589793f;
} // namespace

QFont InstrumentText::arial(int pointSize)
{
    QFont font(QStringLiteral("Arial"), pointSize);
    font.setItalic(false);
    return ResolvedFont::of(font);
}

QString InstrumentText::degreeText(float angle)
{
    double deg = double(angle) * 180.0 / 3.141592653589793;
    // Angles are kept in [-pi, pi], so a negative one is shown as its positive equal: -pi/2 gives
    // -90 and reads 270.
    if (deg < 0)
        deg += 360.0;
    return QString::asprintf("%.0f", deg) + QChar(0x00B0);
}

CFrameInstrument::CFrameInstrument(QColor colour, float x, float y, float w, float h)
    : FColor(colour)
{
    FMySizeRect1 = QRectF(x, y, w, h);
    FfAngle = 0.0f;
}

int CFrameInstrument::getPenAlpha() const
{
    return FigureAlpha::percentFromAlpha(FColor.alpha());
}

void CFrameInstrument::setPenAlpha(int percent)
{
    // The percentage has no field of its own but lives in the colour's alpha, so setPenColor
    // replaces it too.
    FColor.setAlpha(FigureAlpha::alphaFromPercent(percent));
}

QPointF CFrameInstrument::bodyToPage(QPointF body) const
{
    const QPointF origin = FMySizeRect1.topLeft();
    return TCustomMath::getPointRotate(origin + body, origin, FfAngle);
}

QPointF CFrameInstrument::pageToFrame(QPointF page) const
{
    // The inverse of bodyToPage except for the offset: subtract the frame's top-left corner to get
    // (u, v).
    return TCustomMath::getPointRotate(page, FMySizeRect1.topLeft(), -FfAngle);
}

float CFrameInstrument::wrapAngle(float angle)
{
    angle = TCustomMath::boundedAngle(angle);
    // Takes off or adds whole turns, so 1.5 pi becomes -0.5 pi; pi and -pi themselves both stay.
    while (angle > Pi)
        angle -= TwoPi;
    while (angle < -Pi)
        angle += TwoPi;
    return angle;
}

void CFrameInstrument::toMove(float dx, float dy)
{
    const QRectF r = FMySizeRect1;
    FMySizeRect1 = QRectF(float(r.x() + dx), float(r.y() + dy), float(r.width()),
                          float(r.height()));
    const QPointF d(dx, dy);
    // The handles and the centre take the same shift as the frame; one left behind would circle at
    // the wrong distance on the next turn.
    FExtendPoint += d;
    FRoatePoint += d;
    FCenterPoint += d;
}

void CFrameInstrument::toRotate(float angle)
{
    const float step = wrapAngle(angle);
    FfAngle = wrapAngle(FfAngle + step);
    // The points already carry the earlier turns, so they move by the step and not by the total
    // angle.
    FExtendPoint = TCustomMath::getPointRotate(FExtendPoint, FCenterPoint, step);
    FRoatePoint = TCustomMath::getPointRotate(FRoatePoint, FCenterPoint, step);
    // Only the corner moves; the size stays that of the unturned body. A 20 by 20 frame at (0, 0)
    // with its centre at (10, 10) has its corner at (20, 20) after a half turn.
    const QPointF origin = TCustomMath::getPointRotate(FMySizeRect1.topLeft(), FCenterPoint, step);
    FMySizeRect1 = QRectF(origin.x(), origin.y(), float(FMySizeRect1.width()),
                          float(FMySizeRect1.height()));
}

void CFrameInstrument::toSurround(QRectF)
{
    // A surrounding rectangle never takes an instrument.
    FbSelected = false;
}

void CFrameInstrument::drawHandleCircles(QPainter *painter)
{
    // The hint, pen and brush stay set on the painter after the return.
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QBrush(Qt::black), 1.1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    for (const QPointF &p : {FRoatePoint, FExtendPoint})
        painter->drawEllipse(QRectF(p.x() - 10, p.y() - 10, 20, 20));
}

QPointF CFrameInstrument::readoutPosition(QPointF anchor) const
{
    // In single precision, like the angle itself, so that a quarter or an
    // eighth turn reads as exactly 90 or 45 degrees.
    float deg = FfAngle * 180.0f / 3.1415927f;
    if (deg < 0)
        deg += 360.0f;
    // Exactly 45 and 90 degrees, and everything from 180 to 270, get no shift; 120 degrees gives
    // (-30, 0).
    QPointF shift(0, 0);
    if (deg < 45)
        shift = QPointF(0, 20);
    else if (deg > 45 && deg < 90)
        shift = QPointF(-20, 20);
    else if (deg > 90 && deg < 180)
        shift = QPointF(-30, 0);
    else if (deg > 270)
        shift = QPointF(0, 20);
    return anchor + shift;
}

void CFrameInstrument::drawAngleReadout(QPainter *painter, QPointF at, const QFont &font)
{
    ResolvedFont::setOn(painter, font);
    painter->drawText(readoutPosition(at), InstrumentText::degreeText(FfAngle));
}

QRectF CFrameInstrument::boundsWithHandles(float u0, float v0, float u1, float v1,
                                           float handleSide) const
{
    // All four corners are needed, since once turned any of them can be the outermost.
    const QPointF corners[4] = {bodyToPage(QPointF(u0, v0)), bodyToPage(QPointF(u0, v1)),
                                bodyToPage(QPointF(u1, v1)), bodyToPage(QPointF(u1, v0))};
    float minX = float(corners[0].x()), maxX = minX;
    float minY = float(corners[0].y()), maxY = minY;
    for (const QPointF &c : corners) {
        minX = std::min(minX, float(c.x()));
        maxX = std::max(maxX, float(c.x()));
        minY = std::min(minY, float(c.y()));
        maxY = std::max(maxY, float(c.y()));
    }
    QRectF box(minX, minY, maxX - minX, maxY - minY);
    const float half = handleSide / 2;
    for (const QPointF &h : {FRoatePoint, FExtendPoint})
        box = TCustomMath::getCombinationRectF(
            box, QRectF(h.x() - half, h.y() - half, handleSide, handleSide));
    return box;
}

QTransform CFrameInstrument::bodyTransform() const
{
    QTransform turn;
    // The last call applies first: a body point is turned, then moved to the corner. With the
    // frame at (100, 50) and a quarter turn, (10, 0) becomes (0, 10) and lands on (100, 60).
    turn.translate(FMySizeRect1.x(), FMySizeRect1.y());
    turn.rotate(double(FfAngle) * 180.0 / M_PI);
    return turn;
}

void CFrameInstrument::settleStretch()
{
    if (FMySizeRect1.width() < 0) {
        const QRectF f = FMySizeRect1;
        // With the centre at x 10, a frame at x 30 and width -40 becomes x -10 and width 40. The
        // half turn then brings the corner back to x 30, so the body covers the same place with a
        // positive width.
        FMySizeRect1 = QRectF(2 * FCenterPoint.x() - f.x(), 2 * FCenterPoint.y() - f.y(),
                              -f.width(), -f.height());
        toRotate(3.1415927f);
    }
    // Copied after the possible half turn, because toRotate changes FfAngle. setRect must see the
    // frame at angle zero, where the rectangle matches the body.
    const float b = FfAngle;
    toRotate(-b);
    setRect();
    toRotate(b);
}

// The order is the record's layout: loadGeometry must read the same five values in the same order.
void CFrameInstrument::saveGeometry(QDataStream *stream)
{
    *stream << FExtendPoint << FRoatePoint << FCenterPoint << FfAngle << FMySizeRect1;
}

bool CFrameInstrument::loadGeometry(QDataStream *stream)
{
    // Read into locals first, so a short or damaged record leaves the object as it was.
    QPointF extend, rotate, centre;
    float angle = 0.0f;
    QRectF frame;
    DocIn(stream) >> extend >> rotate >> centre >> angle >> frame;
    if (!DocStream::ok(stream))
        return false;
    // An angle that is not finite is refused here, since the loops of wrapAngle cannot bring an
    // infinite one into range.
    if (!InstrumentRecord::plausible(extend) || !InstrumentRecord::plausible(rotate)
        || !InstrumentRecord::plausible(centre) || !InstrumentRecord::plausible(frame)
        || !std::isfinite(angle))
        return InstrumentRecord::damaged(stream);
    FExtendPoint = extend;
    FRoatePoint = rotate;
    FCenterPoint = centre;
    FfAngle = wrapAngle(angle);
    FMySizeRect1 = frame;
    // Selection is not part of the record, so a loaded instrument starts unselected.
    FbSelected = false;
    return true;
}
