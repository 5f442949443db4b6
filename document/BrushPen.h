#pragma once

#include "document/FreehandPen.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QTransform>

// Writing-brush stroke: a chain of cubic pieces through midpoints, stroked with
// a nib slanted by 45 degrees; the width follows the hand's speed in steps.
class BrushPen : public FreehandPen
{
public:
    // The widest piece a stroke holds: 20 pixels (the most a piece grows to)
    // on a pen of width 1, rescaled to the widest tool width.
    static constexpr float MaxPieceWidth = 20.0f * MaxToolWidth;
    BrushPen();
    BrushPen(QColor colour, int width);
    ~BrushPen() override;

    QColor getPenColor() const { return FPenColor; }
    void setPenColor(QColor c) { FPenColor = c; }
    int getPenWidth() const { return FPenWidth; }
    void setPenWidth(int w);
    QList<float> getPieceWidths() const { return FWidthList; }
    float getCurrentWidth() const { return FCurWidth; }

    // A point (x, y) of the nib frame lands on the screen at
    // (0.5kx + ky, -0.5kx + ky); screen points enter it through toNibFrame.
    static QTransform nibFrame();
    static QPointF toNibFrame(QPointF screen);

    BaseFigure *Clone() override;
    int getFigureType() const override { return FigureType::BrushPen; }
    void toDraw(QPainter *painter, QBrush *brush) override;
    void toSlowDraw(QPainter *painter, int n) override;
    void toMove(float dx, float dy) override;
    void toExtend(float sx, float sy, QPointF centre) override;
    void toRotate(float angle, QPointF centre) override;
    QRectF getRectF(int flag) override;
    RDefineRectStruct getMoreMsgRect() override;
    bool getEmpty() override;
    bool DeleteArea(QRectF rect, QPointF point) override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    void toDraw_MouseDown(QPainter *painter, QPointF p) override;
    void toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *brush) override;
    void toDraw_MouseUp(QPainter *painter, QPointF p) override;
    QRectF getDrawRegion() override { return FDrawRegion; }

private:
    void paintPiece(QPainter *painter, const QColor &colour, float width) const;

    QColor FPenColor;
    int FPenWidth = 1;
    QList<float> FWidthList;
    QPointF FP0, FP1, FP2, FP3;
    float FCurWidth = 0.0f;
    QRectF FDrawRegion;
};
