#pragma once

#include <QPointF>
#include <QRectF>

// The frame a figure reports to its container: an unrotated rectangle, scaled
// about its top-left corner and then rotated about that same corner.
struct RDefineRectStruct
{
    QRectF rect;
    float angle = 0.0f;
    float xscale = 1.0f;
    float yscale = 1.0f;

    RDefineRectStruct() = default;
    RDefineRectStruct(QRectF r, float a = 0.0f, float sx = 1.0f, float sy = 1.0f)
        : rect(r), angle(a), xscale(sx), yscale(sy) {}

    // The record of a frame width x height at (x, y), scaled about that
    // corner and turned by `turn` about it, as framed figures, decorative
    // figures and charts report theirs: the angle is that of its first side
    // (an arc tangent), and the frame is told from its far corner where that
    // angle points against the turn.
    static RDefineRectStruct ofTurnedFrame(float x, float y, float width, float height, float turn,
                                           float xscale, float yscale);

    // Corners 0 top-left, 1 bottom-left, 2 bottom-right, 3 top-right.
    void getCorners(QPointF corners[4]) const;

    // Becomes the axis-parallel union of this frame and other (a group frame).
    void toCombination(RDefineRectStruct other);
};
