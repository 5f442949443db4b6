#pragma once

#include "document/FreehandPen.h"
#include "document/StrokeRaster.h"

#include <QColor>
#include <QPainterPath>

class CArrowCap;

// The plain stroke: a polyline through the pointer positions with a round pen
// of one width and colour (alpha carries the transparency), optionally with
// an arrow head at either end.
class Pencil : public FreehandPen
{
public:
    Pencil();
    Pencil(int width, QColor colour, int startArrow, int endArrow);
    ~Pencil() override;

    BaseFigure *Clone() override;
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
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    void toDraw_MouseDown(QPainter *painter, QPointF p) override;
    void toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *brush) override;
    void toDraw_MouseUp(QPainter *painter, QPointF p) override;
    QRectF getDrawRegion() override;
    int getFigureType() const override { return FigureType::Pencil; }

    int getPenWidth() const { return FiPenWidth; }
    void setPenWidth(int width);
    QColor getPenColor() const { return FPenColor; }
    void setPenColor(QColor colour);
    // Transparency in percent: 0 opaque, 100 invisible.
    int getPenAlpha() const;
    void setPenAlpha(int percent);
    int getStartArrow() const { return FiStartArrow; }
    void setStartArrow(int style);
    int getEndArrow() const { return FiEndArrow; }
    void setEndArrow(int style);

    void toReSetdrawPath(QPainterPath &path, int n);
    void toCreateArrow(int n);

    // The stroke as a path, built from the points when asked: a lesson holds
    // millions of points, and a second copy of each in a kept path doubled
    // the memory an open lesson takes.
    QPainterPath getDrawPath() const;
    CArrowCap *getArrowCap() const { return FArrowCap; }
    // The stroke as a bare polyline (points, pen width, colour on the page)
    // for painting many at once on an antialiased `painter`; false when it
    // paints more than that there: arrow heads, fewer than two points, or
    // window mode on a painter without antialiasing.
    bool plainPolyline(const QPainter *painter, StrokeRaster::Polyline *line) const;
    // The same for a painter that antialiases or not.
    bool plainPolyline(bool antialiased, StrokeRaster::Polyline *line) const;
    // Paints `count` points as a pencil without arrow heads paints its own,
    // turning antialiasing on when `antialias`.
    static void paintPolyline(QPainter *painter, const QPointF *points, int count, int width,
                              const QColor &colour, bool antialias);

private:
    QColor paintColor() const;
    void drawPoints(QPainter *painter, int n, bool alwaysAntialias);

    int FiPenWidth = 4;
    QColor FPenColor = QColor(0, 0, 255, 255);
    int FiStartArrow = 0;
    int FiEndArrow = 0;
    QPointF FLastPoint;
    QPointF FCurrentPoint;
    QRectF FDrawRegion;
    CArrowCap *FArrowCap = nullptr;
};
