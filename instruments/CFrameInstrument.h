#pragma once

#include "document/FigureContainer.h"

#include <QColor>

class QFont;
class QTransform;

// Base of the instruments that are placed whole by one click and then moved,
// turned and stretched by their frame: the ruler, the set squares and the
// protractor. The frame (size rectangle 1) is the body before turning; its
// top-left corner is the frame origin about which the body is turned when it
// is drawn, while the centre point is the pivot of every turn.
class CFrameInstrument : public FigureContainer
{
public:
    QColor getPenColor() const { return FColor; }
    void setPenColor(QColor colour) { FColor = colour; }
    int getPenAlpha() const;
    void setPenAlpha(int percent);

    QPointF getCenterPoint() override { return FCenterPoint; }
    void toMove(float dx, float dy) override;
    void toRotate(float angle) override;
    void toSurround(QRectF r) override;
    bool isLabelTool() override { return true; }
    void toDraw_MouseDown(QPainter *, QPointF) override {}
    void toDraw_MouseMove(QPainter *, QPointF, QBrush *) override {}
    void toDraw_MouseUp(QPainter *, QPointF) override {}
    QRectF getDrawRegion() override { return QRectF(0, 0, 1, 1); }
    bool isFinish() override { return true; }

    // A body point (u, v), measured from the frame origin along the unturned
    // frame, carried onto the page.
    QPointF bodyToPage(QPointF body) const;
    // A page point turned back about the frame origin by the angle, still in
    // page units (the frame rectangle's coordinates).
    QPointF pageToFrame(QPointF page) const;
    // Where the turn readout's baseline starts for an anchor point: shifted
    // off the body by the quadrant of the turn.
    QPointF readoutPosition(QPointF anchor) const;

    // Brings an angle into [-pi, pi]; every turned figure of this library
    // keeps its angle there.
    static float wrapAngle(float angle);

protected:
    CFrameInstrument() = default;
    CFrameInstrument(QColor colour, float x, float y, float w, float h);

    // The selection-handle circles (diameter 20) around both handles.
    void drawHandleCircles(QPainter *painter);
    // The turn of the body in degrees written at a point, shifted off the
    // body by the quadrant of the angle.
    void drawAngleReadout(QPainter *painter, QPointF at, const QFont &font);
    // The repaint area around a body rectangle (u0, v0)-(u1, v1) and the
    // squares of the given side about both handles.
    QRectF boundsWithHandles(float u0, float v0, float u1, float v1, float handleSide) const;
    // Page coordinates of the unturned body: the frame origin, then the turn.
    QTransform bodyTransform() const;
    // Ends a stretch: a frame dragged to a negative size is reflected through
    // the centre point and turned by a half turn, then the handles are rebuilt
    // for the new frame and turned with it.
    void settleStretch();
    // Loaded geometry is the same for every frame instrument: both handles,
    // the centre point, the angle and the frame, in this order.
    bool loadGeometry(QDataStream *stream);
    void saveGeometry(QDataStream *stream);

    QColor FColor;
};

namespace InstrumentText {
// The readout font of the instruments. Arial is an alias of the installed
// metric-compatible family.
QFont arial(int pointSize);
// The turn as "N°", with N in [0, 360).
QString degreeText(float angle);
} // namespace InstrumentText
