#pragma once

#include "document/FillCost.h"
#include "document/TrackLine.h"

#include <QList>
#include <QPainterPath>
#include <QPolygonF>

class CFillAttributeClass;

// A region found by the fill tool, kept as the points of its path with the
// indexes at which its subpaths start, painted with its own copy of a fill.
class FillFigure : public TrackLine
{
public:
    FillFigure();
    FillFigure(QPainterPath region, CFillAttributeClass *fill);
    ~FillFigure() override;

    void setFillAttriObj(CFillAttributeClass *fill);
    CFillAttributeClass *getFillAttriObj() const { return FFill; }
    QList<int> getSubpathStarts() const { return FStarts; }
    QPainterPath regionPath() const;

    // What painting the region costs at most on a 1920 x 1080 board at any
    // zoom, the cheapest way (FillCost::worstDraw), from its points and the
    // rows its edges cross: the same on every machine.
    double worstDraw() const;

    BaseFigure *Clone() override;
    int getFigureType() const override { return FigureType::FillFigure; }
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
    QRectF getDrawRegion() override;

private:
    // Fills the region without antialiasing through a mask of the pixels it
    // covers (see WindingMask), as painting it straight would; false (and
    // nothing painted) where this painter is not one this way serves, or
    // PaintSwitches::throughMask is off. Both fill the same pixels but for
    // the centres lying on an edge, which the library rounds to 1/64 pixel.
    // Where it paints, `cost` is what it was estimated to cost.
    bool fillThroughMask(QPainter *painter, double *cost) const;
    // Whether the region has more long edges than antialiasing is given.
    bool manyLongEdges(int n) const;
    // The region scaled to the board's largest zoom, each edge counted over
    // the board's rows at most, as the reader measures it.
    FillCost::Shape zoomedShape() const;
    // Whether fillInTiles can serve this painter: PaintSwitches::fillTiles
    // is on and the painter's transform neither turns nor skews.
    bool canTile(const QPainter *painter) const;
    // Fills the antialiased region in tiles; false (and nothing painted)
    // where canTile is not.
    bool fillInTiles(QPainter *painter, const QRectF &visible) const;
    // The region's closed parts among its first n points, as FillCost
    // measures them.
    QList<FillCost::Part> partSpans(int n) const;
    // The bounding rectangle of regionPath().
    QRectF regionBounds() const;
    // The region's closed parts among its first n points; starts a damaged
    // record points outside the list with are left out.
    QList<QPolygonF> parts(int n) const;
    QList<int> FStarts;
    CFillAttributeClass *FFill = nullptr;
    // worstDraw(), kept until the points change; below 0 when not known.
    mutable double FWorstDraw = -1;
};
