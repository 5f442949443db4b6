#pragma once

#include "document/TrackLine.h"

// Common base of the freehand strokes (pencil, fountain pen, writing brush,
// row pen, row brush). Gives every figure operation a neutral answer that the
// strokes replace.
class FreehandPen : public TrackLine
{
public:
    FreehandPen() = default;
    ~FreehandPen() override = default;

    BaseFigure *Clone() override = 0;
    void toDraw(QPainter *painter, QBrush *brush) override;
    void toSlowDraw(QPainter *painter, int n) override;
    void toMove(float dx, float dy) override;
    void toExtend(float sx, float sy, QPointF c) override;
    void toRotate(float angle, QPointF c) override;
    QRectF getRectF(int flag) override;
    bool getEmpty() override;
    bool DeleteArea(QRectF rect, QPointF point) override;
    bool toEraserPath(QPainterPath *eraser, QList<BaseFigure *> *pieces, bool flag) override;
    // The point-list part only; each stroke writes its own type id first.
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    void toDraw_MouseDown(QPainter *painter, QPointF p) override;
    void toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *brush) override;
    void toDraw_MouseUp(QPainter *painter, QPointF p) override;
    QRectF getDrawRegion() override;
};
