/*
 * Builds the heads at both ends of a line as two shared paths, one to be filled and one to be
 * stroked, and paints them. Sizes are multiples of the line width, measured along the direction
 * from each end's "from" point to its tip. The paths and their two flags are worked out ahead by
 * toSetStartEndArrow, and painting and measuring only read them. A change of style, point or width
 * therefore shows only after a rebuild.
 */
#include "document/CArrowCap.h"

#include "document/TCustomMath.h"

#include <QPainter>
#include <cmath>

namespace {
constexpr float kQuarterTurn = 1.5707964f;
}

CArrowCap::CArrowCap()
{
    FFilledPath.setFillRule(Qt::WindingFill);
}

CArrowCap::CArrowCap(int startStyle, int endStyle, QPointF startFrom, QPointF startTip,
                     QPointF endFrom, QPointF endTip, QColor colour, int width)
    : FColor(colour)
    , FiStartStyle(startStyle)
    , FiEndStyle(endStyle)
    , FStartFrom(startFrom)
    , FStartTip(startTip)
    , FEndFrom(endFrom)
    , FEndTip(endTip)
    , FiWidth(width)
{
    FFilledPath.setFillRule(Qt::WindingFill);
    toSetStartEndArrow();
}

CArrowCap *CArrowCap::Clone() const
{
    // The built paths and flags are copied along with their inputs, so the clone needs no rebuild.
    auto *c = new CArrowCap();
    c->FColor = FColor;
    c->FiStartStyle = FiStartStyle;
    c->FiEndStyle = FiEndStyle;
    c->FStartFrom = FStartFrom;
    c->FStartTip = FStartTip;
    c->FEndFrom = FEndFrom;
    c->FEndTip = FEndTip;
    c->FiWidth = FiWidth;
    c->FFilledPath = FFilledPath;
    c->FOutlinedPath = FOutlinedPath;
    c->FbFilled = FbFilled;
    c->FbOutlined = FbOutlined;
    return c;
}

// Adds one head to the paths passed in and raises the flag of the kind it used. It clears nothing,
// which lets both ends share the paths but leaves the reset to the caller.
void CArrowCap::toSetArrow(int style, QPainterPath &filled, QPainterPath &outlined, QPointF from,
                           QPointF tip)
{
    if (style < 1 || style > 6)
        return;
    const double w = FiWidth;
    const QPointF d = tip - from;
    const float len = static_cast<float>(std::sqrt(d.x() * d.x() + d.y() * d.y()));
    // Coinciding points leave no direction: point down and to the right.
    const QPointF u = len < 1e-6f ? QPointF(0.7071067811865476, 0.7071067811865476) : d / len;
    const QPointF q = tip;
    auto turn = [](QPointF p, QPointF c, float a) { return TCustomMath::getPointRotate(p, c, a); };

    switch (style) {
    case 1:
    case 2: {
        // The tip is the middle of the head's base, and the point lies beyond it. With width 2,
        // tip (10, 0) and direction (1, 0), b is (19, 0), m is (14.5, 0), and turning m about the
        // tip puts the base corners at (10, 4.5) and (10, -4.5).
        const QPointF b = q + 4.5 * w * u;
        const QPointF m = q + 2.25 * w * u;
        const QPointF l = turn(m, q, kQuarterTurn);
        const QPointF r = turn(m, q, -kQuarterTurn);
        if (style == 1) {
            filled.moveTo(b);
            filled.lineTo(l);
            filled.lineTo(r);
            FbFilled = true;
        } else {
            // A stroked path is not closed for it, so the last side back to q is drawn explicitly;
            // filling closes the other shapes by itself.
            outlined.moveTo(q);
            outlined.lineTo(l);
            outlined.lineTo(b);
            outlined.lineTo(r);
            outlined.lineTo(q);
            FbOutlined = true;
        }
        break;
    }
    case 3: {
        // The barbs start behind the tip and m is the notch between them. With width 4, s is 10
        // behind the tip, b 8 beyond it and m 1 behind it, with the barbs 9 to either side of s.
        const QPointF s = q - 2.5 * w * u;
        const QPointF b = q + 2 * w * u;
        const QPointF m = (s + b) / 2;
        const QPointF l = turn(m, s, kQuarterTurn);
        const QPointF r = turn(m, s, -kQuarterTurn);
        filled.moveTo(b);
        filled.lineTo(l);
        filled.lineTo(m);
        filled.lineTo(r);
        FbFilled = true;
        break;
    }
    case 4: {
        // A square of side 3.5 widths whose near side is centred on the tip: l and r are the
        // middles of two opposite sides, and h shifts them to the corners.
        const QPointF b = q + 3.5 * w * u;
        const QPointF m = (b + q) / 2;
        const QPointF l = turn(b, m, kQuarterTurn);
        const QPointF r = turn(b, m, -kQuarterTurn);
        const QPointF h = (b - q) / 2;
        filled.moveTo(l + h);
        filled.lineTo(r + h);
        filled.lineTo(r - h);
        filled.lineTo(l - h);
        FbFilled = true;
        break;
    }
    case 5: {
        // Both diagonals are 3.5 widths long. With width 2 the diamond runs from 1 behind the tip
        // to 6 beyond it.
        const QPointF b = q + 3 * w * u;
        const QPointF s = q - 0.5 * w * u;
        const QPointF m = (b + s) / 2;
        const QPointF l = turn(b, m, kQuarterTurn);
        const QPointF r = turn(b, m, -kQuarterTurn);
        filled.moveTo(b);
        filled.lineTo(l);
        filled.lineTo(s);
        filled.lineTo(r);
        FbFilled = true;
        break;
    }
    case 6:
        filled.addEllipse(QRectF(q.x() - 1.5 * w, q.y() - 1.5 * w, 3 * w, 3 * w));
        FbFilled = true;
        break;
    default:
        break;
    }
}

void CArrowCap::toSetStartEndArrow()
{
    FbFilled = false;
    FbOutlined = false;
    FFilledPath = QPainterPath();
    // A new path starts with the odd-even rule, which would leave a hole where two heads of the
    // same style overlap, so winding fill is set again after each reset.
    FFilledPath.setFillRule(Qt::WindingFill);
    FOutlinedPath = QPainterPath();
    toSetArrow(FiStartStyle, FFilledPath, FOutlinedPath, FStartFrom, FStartTip);
    toSetArrow(FiEndStyle, FFilledPath, FOutlinedPath, FEndFrom, FEndTip);
}

void CArrowCap::setPenColor(QColor colour)
{
    FColor = colour;
    toSetStartEndArrow();
}

void CArrowCap::setPenWidth(int width)
{
    // Each head's measures are multiples of the width, so the paths must be built anew.
    FiWidth = width;
    toSetStartEndArrow();
}

QRectF CArrowCap::getRectF() const
{
    // These are the bounds of the bare shapes: the stroke of an open arrow reaches outside them.
    // With no head at all the result is an empty rectangle.
    if (FbFilled && FbOutlined)
        return TCustomMath::getCombinationRectF(FFilledPath.boundingRect(),
                                                FOutlinedPath.boundingRect());
    if (FbOutlined)
        return FOutlinedPath.boundingRect();
    return FFilledPath.boundingRect();
}

void CArrowCap::toDraw(QPainter *painter, QBrush *brush)
{
    if (!painter)
        return;
    if (FbFilled) {
        // The brush goes underneath, so it shows only where FColor is not opaque.
        if (brush)
            painter->fillPath(FFilledPath, *brush);
        painter->fillPath(FFilledPath, QBrush(FColor));
    }
    if (FbOutlined) {
        // The pen and brush set for the outline must not leak into what is painted next.
        painter->save();
        painter->setBrush(Qt::NoBrush);
        if (brush) {
            painter->setPen(QPen(*brush, FiWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter->drawPath(FOutlinedPath);
        }
        painter->setPen(QPen(QBrush(FColor), FiWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter->drawPath(FOutlinedPath);
        painter->restore();
    }
}
