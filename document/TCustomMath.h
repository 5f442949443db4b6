#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cmath>

// Plane geometry shared by figures, containers, tools and instruments.
// Page coordinates are pixels, y downwards, angles in radians (a positive
// angle turns clockwise on screen). Several helpers deliberately round to
// single precision on the way: the rounded values end up in stored figures,
// and documents must come out the same as they always have.
class TCustomMath
{
public:
    TCustomMath() = default;

    static QPointF getPointRotate(QPointF p, QPointF c, float angle);
    // The sine and cosine of `angle` as the rotations take them (in double,
    // then single precision). A turn by nothing is most of them (a zoom
    // turns each object back and forth by its angle), and for it libm
    // would give exactly these.
    static void sinCos(float angle, float *s, float *k)
    {
        if (angle == 0.0f) {
            *s = angle; // keeps the sign, as sin(-0) does
            *k = 1.0f;
            return;
        }
        *s = static_cast<float>(std::sin(static_cast<double>(angle)));
        *k = static_cast<float>(std::cos(static_cast<double>(angle)));
    }
    static QPointF getPointExtend(QPointF p, QPointF c, float sx, float sy);
    static float getDistance(QPointF a, QPointF b);
    static float getDistancePointToLine(QPointF p, QPointF a, QPointF b);
    static QPointF getPointVerticalToLine(QPointF p, QPointF a, QPointF b);
    static float getPointInLineValue(QPointF p, QPointF a, QPointF b);
    static float getArcTan(QPointF a, QPointF b);
    // The corner a turned frame's record (RDefineRectStruct) is told from.
    // The record's angle is an arc tangent, within a quarter turn either
    // way of level; where it points against the frame's own turn `turn`, the
    // frame is told from `opposite`, its far corner, about which that angle
    // lays the same rectangle. Else `corner`.
    static QPointF frameRecordCorner(QPointF corner, QPointF opposite, float recordAngle, float turn);
    static bool getBPointBetweenLines(QPointF *out, float a1, float b1, float c1,
                                      float a2, float b2, float c2);
    static bool getBPointBetweenLines(QPointF *out, QPointF p1, QPointF p2,
                                      QPointF p3, QPointF p4);
    static bool getBPointBetweenSegmentLines(QPointF *out, QPointF p1, QPointF p2,
                                             QPointF p3, QPointF p4);
    static bool getBPointInRectF(QPointF p, QRectF r);
    static QRectF getTwoPointMakeRectF(QPointF a, QPointF b);
    static QRectF getThreePointMakeRectF(QPointF a, QPointF b, QPointF c);
    static QRectF getCombinationRectF(QRectF r1, QRectF r2);
    static QRectF getCombinationRectFArr(QList<QRectF> list);
    static QString getUnitDigitStr(QString unit, int digits, float pixels);

    // Stretches a turned, scaled figure placed at (x, y) by (sx, sy) about c:
    // the origin moves with the stretch, and the scales follow a reference
    // point 50 units out along both axes, read back in the turned frame.
    static void extendTurnedFrame(float &x, float &y, float &xScale, float &yScale, float angle,
                                  float sx, float sy, QPointF c);

    // Brings an angle read from a file or handed over by a caller into a range
    // that the figures' own +-2pi wrapping loops can finish: a non-finite angle
    // becomes 0, and one beyond +-4pi is reduced first, since stepping a huge
    // float by 2pi never changes it.
    static float boundedAngle(float angle);
};
