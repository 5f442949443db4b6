/*
 * Records a turned frame with its scaled size in the rectangle and only the mirroring left in the
 * scales, and merges two frames into one upright box through their corners.
 */
#include "document/RDefineRectStruct.h"

#include "document/TCustomMath.h"

#include <algorithm>

RDefineRectStruct RDefineRectStruct::ofTurnedFrame(float x, float y, float width, float height, float turn,
                                                    float xscale, float yscale)
{
    QPointF v = TCustomMath::getPointRotate(QPointF(width * xscale, 0), QPointF(0, 0), turn);
    // A negative xscale points v backwards along the side; the half turn undoes that, leaving the
    // mirroring to the sign of xscale.
    if (xscale < 0)
        v = TCustomMath::getPointRotate(v, QPointF(0, 0), 3.1415927f);
    const float a = TCustomMath::getArcTan(v, QPointF(0, 0));
    const QPointF far =
        TCustomMath::getPointRotate(QPointF(x + width * xscale, y + height * yscale), QPointF(x, y), turn);
    const QPointF corner = TCustomMath::frameRecordCorner(QPointF(x, y), far, a, turn);
    // Width 100 at xscale -2 is stored as 200 with scale -1, so getCorners gets w = -200.
    return RDefineRectStruct(QRectF(corner.x(), corner.y(), width * qAbs(xscale), height * qAbs(yscale)), a,
                             xscale < 0 ? -1.0f : 1.0f, yscale < 0 ? -1.0f : 1.0f);
}

void RDefineRectStruct::getCorners(QPointF corners[4]) const
{
    const QPointF tl = rect.topLeft();
    const double w = rect.width() * xscale;
    const double h = rect.height() * yscale;
    const QPointF raw[4] = {tl, QPointF(tl.x(), tl.y() + h), QPointF(tl.x() + w, tl.y() + h),
                            QPointF(tl.x() + w, tl.y())};
    for (int i = 0; i < 4; ++i)
        corners[i] = TCustomMath::getPointRotate(raw[i], tl, angle);
}

void RDefineRectStruct::toCombination(RDefineRectStruct other)
{
    QPointF pts[8];
    getCorners(pts);
    other.getCorners(pts + 4);
    // Starting from a real corner, not zero, keeps the origin out of the box.
    float minX = static_cast<float>(pts[0].x());
    float maxX = minX;
    float minY = static_cast<float>(pts[0].y());
    float maxY = minY;
    for (const QPointF &p : pts) {
        const float x = static_cast<float>(p.x());
        const float y = static_cast<float>(p.y());
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    rect = QRectF(minX, minY, maxX - minX, maxY - minY);
    // The corners already include turn and scale; keeping the old values would apply them twice.
    angle = 0.0f;
    xscale = 1.0f;
    yscale = 1.0f;
}
