#pragma once

#include "document/FreehandPen.h"

#include <QColor>
#include <QList>
#include <QPen>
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

    // The bands follow the path, colours and width as they are now. They are
    // laid out when first wanted (drawn, moved, measured or asked for): a
    // long scribble's bands take tens of megabytes and much of a second,
    // and a lesson opened or a stroke copied for undo may never need them.
    void ReSetDrawPoints();
    // Band k's polyline as last built (empty before the first build).
    QList<QPointF> getBandPoints(int band) const;
    int getBandCount() const;
    // How often the bands were laid out; what a copy shared from its
    // original is not counted.
    int getBandBuildCount() const { return FBandBuilds; }
    // Takes over the bands of `other` as they stand (shared, or still to be
    // laid out from the same path), so that this copy paints exactly as
    // `other` does even after `other` was moved or turned. `other` is only
    // read: it may go on being used on another thread.
    void shareBandsOf(const RowBrush &other);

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
    void ensureBands() const;
    void buildBands() const;
    bool bandsMatchPath() const;
    void clearBands() const;
    static void startPoints(int K, int width, const QPointF &c0, const QPointF &c1, QList<QPointF> &a);
    static void endPoints(int K, int width, const QPointF &prev, const QPointF &cur, const QList<QPointF> &a,
                          QList<QPointF> &b);
    static void middlePoints(int K, int width, const QPointF &prev, const QPointF &cur, const QPointF &next,
                             const QList<QPointF> &a, QList<QPointF> &b);
    // The pen a band is stroked with: its colour, the brush's width, round
    // caps and bevel joins.
    QPen bandPen(int band) const;
    void drawBandPath(QPainter *painter, int band, int count) const;
    // Paints the first `count` points of every band (all of them when
    // negative), in order.
    void drawBands(QPainter *painter, int count) const;

    QList<QColor> FColors;
    int FPenWidth = 1;
    mutable QList<QList<QPointF> *> FBands;
    // What the bands are (to be) laid out from: the path as it was when
    // ReSetDrawPoints was called, its point count, the width and the number
    // of colours. Kept after the layout, so that a copy of an untouched
    // stroke can share the bands instead of laying them out again.
    mutable QList<QPointF> FBandPath;
    mutable int FBandPathCount = 0;
    mutable int FBandWidth = 1;
    mutable int FBandColours = 0;
    // The bands wait for their layout from FBandPath.
    mutable bool FBandsPending = false;
    // The bands are the layout of FBandPath as it was made, neither moved
    // nor turned since.
    mutable bool FBandsFromPath = true;
    mutable int FBandBuilds = 0;
    QPointF FP0, FP1, FP2;
    QRectF FDrawRegion;
    bool FStarted = false;
};
