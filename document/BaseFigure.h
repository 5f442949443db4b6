#pragma once

#include "document/RDefineRectStruct.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

class QBrush;
class QDataStream;
class QPainter;
class QPainterPath;

// Figure type ids as they appear in stored figure records.
namespace FigureType {
enum : int {
    None = 0,
    Pencil = 1,
    Pen = 2,
    BrushPen = 3,
    RowPen = 4,
    RowBrush = 5,
    StraightLine = 7,
    OrnamentationLine = 8,
    OrnamentationRectangle = 9,
    GeometryPlaneSolid = 10,
    Placeholder = 11, // a record with no body and no figure
    ElasticLine = 12,
    PieBar = 13,
    PieBarAlt = 14,   // read as a chart, written back as 13
    Tables = 15,
    StringText = 16,
    FillFigure = 17,
    Photograph = 24,
    Symbol = 25,
};
}

// Everything a teacher puts on a page. A figure is owned by its container and
// destroyed through a BaseFigure pointer.
class BaseFigure
{
public:
    BaseFigure() = default;
    virtual ~BaseFigure() = default;

    virtual BaseFigure *Clone() = 0;
    virtual void toDraw(QPainter *painter, QBrush *brush) = 0;
    virtual void toSlowDraw(QPainter *painter, int n) = 0;
    virtual void toMove(float dx, float dy) = 0;
    virtual void toExtend(float sx, float sy, QPointF c) = 0;
    virtual void toRotate(float angle, QPointF c) = 0;
    // flag 0: geometric bounds; otherwise the painted bounds.
    virtual QRectF getRectF(int flag) = 0;
    virtual RDefineRectStruct getMoreMsgRect() = 0;
    virtual bool getEmpty() = 0;
    virtual bool DeleteArea(QRectF rect, QPointF point) = 0;
    // Answers true when the eraser touches the figure; the surviving pieces
    // (new figures, owned by the caller) are appended to pieces.
    virtual bool toEraserPath(QPainterPath *eraser, QList<BaseFigure *> *pieces, bool flag) = 0;
    virtual void SaveToStream(QDataStream *stream) = 0;
    virtual bool LoadFromStream(QDataStream *stream, float version) = 0;
    virtual void setPageBackColor(QColor colour) = 0;
    virtual void setAntiColor(bool on) = 0;
    virtual void toSetWindowMode(bool on) = 0;
    virtual void toDraw_MouseDown(QPainter *painter, QPointF p) = 0;
    virtual void toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *brush) = 0;
    virtual void toDraw_MouseUp(QPainter *painter, QPointF p) = 0;
    virtual QRectF getDrawRegion() = 0;

    // The stored type id of the concrete class (FigureType). Containers use it
    // to recognise the exact class of a figure; a subclass that is a kind of
    // its own must answer its own id.
    virtual int getFigureType() const = 0;

    // A figure whose parts can be dragged on their own (a chart's slices and
    // bars) answers the selection tool's hit code for a page point inside
    // its frame; 0 lets the whole object move.
    virtual int getItemDragType(float, float) { return 0; }

    // What laying out the text the figure shows costs, estimated from what
    // it holds (TextCost) and not yet paid: the texts of a page share one
    // budget.
    virtual qint64 layoutCost() { return 0; }

private:
    BaseFigure(const BaseFigure &) = delete;
    BaseFigure &operator=(const BaseFigure &) = delete;
};
