/*
 * Declares a freehand stroke that adds colour, width and the state of live drawing to the points
 * its base classes hold. Both toDraw and toSlowDraw end in DrawGraphics, the first with every
 * point, the second with the first n. The mouse handlers run in the order down, move, up.
 */
#pragma once

#include "document/FreehandPen.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

// Flat broad-pen stroke of one width, stroked with the writing brush's slanted nib.
class RowPen : public FreehandPen
{
public:
    RowPen();
    RowPen(QColor colour, int width);
    ~RowPen() override;

    QColor getPenColor() const { return FPenColor; }
    // Replaces the opacity too, which lives in the colour's alpha: call setPenAlpha after this,
    // not before.
    void setPenColor(QColor c) { FPenColor = c; }
    int getPenWidth() const { return FPenWidth; }
    void setPenWidth(int w) { FPenWidth = w; }
    int getPenAlpha() const;
    void setPenAlpha(int percent);

    BaseFigure *Clone() override;
    int getFigureType() const override { return FigureType::RowPen; }
    void toDraw(QPainter *painter, QBrush *brush) override;
    void toSlowDraw(QPainter *painter, int n) override;
    void toMove(float dx, float dy) override;
    void toExtend(float sx, float sy, QPointF centre) override;
    void toRotate(float angle, QPointF centre) override;
    QRectF getRectF(int flag) override;
    RDefineRectStruct getMoreMsgRect() override;
    bool getEmpty() override;
    bool DeleteArea(QRectF rect, QPointF point) override;
    bool toEraserPath(QPainterPath *eraser, QList<BaseFigure *> *pieces, bool flag) override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    void toDraw_MouseDown(QPainter *painter, QPointF p) override;
    void toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *brush) override;
    void toDraw_MouseUp(QPainter *painter, QPointF p) override;
    // Covers the newest segment only, as set by toDraw_MouseMove; getRectF gives the whole stroke.
    QRectF getDrawRegion() override { return FDrawRegion; }

    void DrawGraphics(QPainter *painter, int n);

private:
    QColor FPenColor;
    int FPenWidth = 1;
    // End of the last segment added, where the next one starts.
    QPointF FLastPoint;
    QPointF FCurPoint;
    QRectF FDrawRegion;
};
