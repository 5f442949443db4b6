#pragma once

#include "document/FreehandPen.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

// Fountain-pen stroke: each segment's width follows the pointer speed and the
// nib is an ellipse twice as wide as high.
class Pen : public FreehandPen
{
public:
    // The widest segment a stroke holds: 3 pixels (the least a segment is
    // given) on a pen of width 1, rescaled to the widest tool width.
    static constexpr float MaxSegmentWidth = 3.0f * MaxToolWidth;
    Pen();
    Pen(QColor colour, int width);
    ~Pen() override;

    QColor getPenColor() const { return FPenColor; }
    void setPenColor(QColor c) { FPenColor = c; }
    int getPenWidth() const { return FPenWidth; }
    void setPenWidth(int w);
    int getPenAlpha() const;
    void setPenAlpha(int percent);
    QList<float> getSegmentWidths() const { return FWidthList; }

    BaseFigure *Clone() override;
    int getFigureType() const override { return FigureType::Pen; }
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
    QRectF getDrawRegion() override { return FDrawRegion; }

    void DrawGraphics(QPainter *painter, int n);
    void ReCalPenWidth();
    float SetWidth(float distance, float baseWidth);

private:
    float nextSmoothedWidth(float distance);

    QColor FPenColor;
    int FPenWidth = 1;
    QList<float> FWidthList;
    float FPrevWidth = 0.0f;
    float FNextWidth = 0.0f;
    float FRawWidth = 0.0f;
    QPointF FLastPoint;
    QPointF FCurPoint;
    QRectF FDrawRegion;
};
