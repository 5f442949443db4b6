#pragma once

#include "document/BaseFigure.h"

#include <QColor>
#include <QList>
#include <QPointF>

class QPainter;
class QPen;
class QTransform;

// A figure made of a list of points: the base of the strokes, lines, shapes,
// fills and tables. Operations walk the first getCount() points; the record
// writes the whole list.
class TrackLine : public BaseFigure
{
public:
    TrackLine() = default;
    ~TrackLine() override = default;

    BaseFigure *Clone() override = 0;
    void toDraw(QPainter *painter, QBrush *brush) override;
    void toSlowDraw(QPainter *painter, int n) override;
    void toMove(float dx, float dy) override;
    void toExtend(float sx, float sy, QPointF c) override;
    void toRotate(float angle, QPointF c) override;
    QRectF getRectF(int flag) override;
    RDefineRectStruct getMoreMsgRect() override;
    bool getEmpty() override;
    bool DeleteArea(QRectF rect, QPointF point) override;
    bool toEraserPath(QPainterPath *eraser, QList<BaseFigure *> *pieces, bool flag) override;
    // The point-list part of a record: count, points, anti-colour flag and
    // page background colour. No type id.
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    void setPageBackColor(QColor colour) override;
    void setAntiColor(bool on) override;
    void toSetWindowMode(bool on) override;
    void toDraw_MouseDown(QPainter *painter, QPointF p) override;
    void toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *brush) override;
    void toDraw_MouseUp(QPainter *painter, QPointF p) override;
    QRectF getDrawRegion() override;
    int getFigureType() const override { return FigureType::None; }

    void setCount(int count) { FiCount = count; }
    int getCount() const { return FiCount; }
    QPointF getPoint(int i) const { return FiPointList.at(i); }
    void SetPoint(int i, QPointF p);
    void AddPoint(QPointF p);
    void MustAddPoint(QPointF p);
    QColor getPageBackColor() const { return FPageBackColor; }
    bool getAntiColor() const { return FbAntiColor; }
    bool getWindowMode() const { return FbWindowMode; }
    // The whole stored list (may hold more than getCount() points).
    const QList<QPointF> &getPointList() const { return FiPointList; }

    void Copy(TrackLine *other);
    void CopyPageBackColorAttri(TrackLine *other);

protected:
    // Points actually walked: the first min(count, list size).
    int usedCount() const;
    // Whether the first `count` points make more than 256 segments longer
    // than 400 pixels (across plus down). A hand leaves short segments; a
    // stroke of thousands crossing the board cost the painting library's
    // antialiasing stroker and rasteriser seconds a draw, so the wide
    // strokes paint such a one without antialiasing, which costs by rows.
    bool manyLongSegments(int count) const;
    // Strokes the polyline through `points` segment by segment, without
    // antialiasing, with round caps (the round joins of the whole line) onto
    // a layer of the painter's device, then lays the layer down once, so a
    // see-through colour covers each pixel once, as one stroked path does.
    // `frame` is the painter's transform the points are in. Costs by each
    // segment's rows where one path of thousands of long edges costs far more.
    static void strokeSegmentsOnce(QPainter *painter, const QTransform &frame, const QPointF *points,
                                   int count, const QPen &pen);
    // The colour a line is painted in: reversed against the page's
    // background while anti-colour is on.
    QColor onPageColor(const QColor &colour) const;
    // Whether the first `count` points all lie inside the eraser: the rule for
    // figures that an eraser takes away only as a whole.
    bool pointsInside(const QPainterPath &eraser, int count) const;
    // A figure's box as selection frames and repaints take it: grown by the
    // pen width to the left and top and by twice the width to the right and
    // bottom.
    static QRectF grownByPen(const QRectF &box, qreal penWidth);
    // The bounding box of the first `count` points.
    QRectF pointsBox(int count) const;
    // A box never flat: a width or height of (nearly) 0 becomes 1, so that
    // hit tests and frames still have something to hold.
    static QRectF notFlat(QRectF box);
    // What a drag step repaints: the span of the previous and the current
    // box, its corners kept in single precision.
    static QRectF repaintSpan(const QRectF &previous, const QRectF &current);

    QList<QPointF> FiPointList;
    int FiCount = 0;
    bool FbAntiColor = false;
    QColor FPageBackColor;
    bool FbWindowMode = false;
};
