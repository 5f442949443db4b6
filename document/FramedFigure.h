#pragma once

#include "document/BaseFigure.h"

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QTransform>

// Shared frame of the figures placed as one item (symbol, rich text, picture):
// an origin, a size at scale 1, an angle about the origin and two scales.
class FramedFigure : public BaseFigure
{
public:
    FramedFigure();
    ~FramedFigure() override;

    float getX() const { return FX; }
    float getY() const { return FY; }
    float getFrameWidth() const { return FWidth; }
    float getFrameHeight() const { return FHeight; }
    float getAngle() const { return FAngle; }
    float getXScale() const { return FXScale; }
    float getYScale() const { return FYScale; }

    // translate(x, y), rotate(angle), scale(x scale, y scale).
    QTransform localFrame() const;
    // C0 to C3: the frame's corners after scaling and rotation.
    QList<QPointF> frameCorners() const;
    QRectF cornersBounds() const;

    void toSlowDraw(QPainter *painter, int n) override;
    void toMove(float dx, float dy) override;
    void toExtend(float fx, float fy, QPointF centre) override;
    void toRotate(float angle, QPointF centre) override;
    RDefineRectStruct getMoreMsgRect() override;
    bool DeleteArea(QRectF rect, QPointF point) override;
    bool toEraserPath(QPainterPath *eraser, QList<BaseFigure *> *pieces, bool flag) override;
    void setPageBackColor(QColor colour) override;
    void setAntiColor(bool on) override;
    void toSetWindowMode(bool on) override;
    void toDraw_MouseDown(QPainter *painter, QPointF p) override;
    void toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *brush) override;
    void toDraw_MouseUp(QPainter *painter, QPointF p) override;
    QRectF getDrawRegion() override;

protected:
    void copyFrame(const FramedFigure *other);
    void writeFrame(QDataStream *stream) const;
    void readFrame(QDataStream *stream);
    // Runs `paint` with the painter's transform combined with the local frame.
    template <typename F>
    void inLocalFrame(QPainter *painter, F paint) const;

    float FX = 0.0f;
    float FY = 0.0f;
    float FWidth = 0.0f;
    float FHeight = 0.0f;
    float FAngle = 0.0f;
    float FXScale = 1.0f;
    float FYScale = 1.0f;
};

template <typename F>
void FramedFigure::inLocalFrame(QPainter *painter, F paint) const
{
    const QTransform saved = painter->transform();
    painter->setTransform(localFrame(), true);
    paint();
    // Restoring the saved transform avoids the rounding of multiplying by an inverse.
    painter->setTransform(saved);
}
