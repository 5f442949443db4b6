#pragma once

#include "document/FreehandPen.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

// True unless the segments p1p2 and q1q2 lie strictly apart, each wholly on
// one side of the other's line.
bool IntersectLineToLine(QPointF p1, QPointF p2, QPointF q1, QPointF q2);

// Multi-colour flat brush: K parallel bands of width W, one per colour, mitred
// through the corners of the stroke's path.
class RowBrush : public FreehandPen
{
public:
    RowBrush();
    RowBrush(QList<QColor> colours, int width);
    ~RowBrush() override;

    QList<QColor> getPenColor() const { return FColors; }
    void setPenColor(QList<QColor> colours);
    int getPenWidth() const { return FPenWidth; }
    void setPenWidth(int w);
    int getPenAlpha() const;
    void setPenAlpha(int percent);

    void ReSetDrawPoints();
    // Band k's polyline as last built (empty before the first build).
    QList<QPointF> getBandPoints(int band) const;
    int getBandCount() const { return FBands.size(); }

    BaseFigure *Clone() override;
    int getFigureType() const override { return FigureType::RowBrush; }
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

private:
    void clearBands();
    void startPoints(const QPointF &c0, const QPointF &c1, QList<QPointF> &a) const;
    void endPoints(const QPointF &prev, const QPointF &cur, const QList<QPointF> &a, QList<QPointF> &b) const;
    void middlePoints(const QPointF &prev, const QPointF &cur, const QPointF &next,
                      const QList<QPointF> &a, QList<QPointF> &b) const;
    void drawBandPath(QPainter *painter, int band, int count) const;

    QList<QColor> FColors;
    int FPenWidth = 1;
    QList<QList<QPointF> *> FBands;
    QPointF FP0, FP1, FP2;
    QRectF FDrawRegion;
    bool FStarted = false;
};
