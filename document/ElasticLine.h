/*
 * Holds the state of a polyline figure and the small accessors over it, while the vertices
 * themselves live in TrackLine. Pen, style and closed flag are saved with the figure; selection
 * and grabbed index serve editing; the rectangles, the last press and the two drawing flags serve
 * the mouse handlers.
 */
#pragma once

#include "document/TrackLine.h"

#include <QColor>
#include <QRectF>

// Polyline built press by press with a rubber-band segment; closes when a press
// lands near its first vertex; its vertices can be dragged one by one.
class ElasticLine : public TrackLine
{
public:
    ElasticLine();
    ElasticLine(QColor colour, int width, int style);
    ~ElasticLine() override;

    QColor getPenColor() const { return FPenColor; }
    void setPenColor(QColor c) { FPenColor = c; }
    // Transparency in percent, not opacity: 0 is opaque, and 50 is stored as alpha 128.
    int getPenAlpha() const;
    void setPenAlpha(int percent);
    int getPenWidth() const { return FPenWidth; }
    void setPenWidth(int w) { FPenWidth = w; }
    int getShapeStyle() const { return FStyle; }
    void setShapeStyle(int style) { FStyle = style; }
    bool getIsClose() const { return FIsClose; }
    void setIsClose(bool closed) { FIsClose = closed; }
    bool isFinish() const { return FFinished; }
    bool getSelected() const { return FSelected; }
    void toSetSelected(bool selected) { FSelected = selected; }
    int getGrabbedIndex() const { return FGrabbed; }
    // Has to run before toMoveItemPoint, which shifts the vertex found here.
    int getDragType(float x, float y);
    void toMoveItemPoint(float dx, float dy);
    void toFinishMouseDraw();
    QRectF handleRect(QPointF p) const;

    BaseFigure *Clone() override;
    int getFigureType() const override { return FigureType::ElasticLine; }
    void toDraw(QPainter *painter, QBrush *brush) override;
    void toSlowDraw(QPainter *painter, int n) override;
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
    void removeLastPoint();

    QColor FPenColor;
    int FPenWidth = 0;
    int FStyle = 0;
    bool FIsClose = false;
    // Index of the vertex being dragged, -1 for none; loading clears it.
    int FGrabbed = -1;
    bool FSelected = false;
    QRectF FPrevRect;
    QRectF FCurRect;
    QRectF FDrawRegion;
    QPointF FLastPress;
    // True while the last vertex is the loose end following the mouse; the next press fixes that
    // vertex instead of adding one.
    bool FTrailing = false;
    // Once set, mouse moves are ignored.
    bool FFinished = false;
};
