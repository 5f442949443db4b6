#pragma once

#include "document/TrackLine.h"

#include <functional>

// Common base of the freehand strokes (pencil, fountain pen, writing brush,
// row pen, row brush). Gives every figure operation a neutral answer that the
// strokes replace.
class FreehandPen : public TrackLine
{
public:
    // The widest stroke a tool makes: twice the widest pen width the width
    // bar, the properties dialog and the dual-pen width box offer (10), as
    // freehand strokes are given. The readers of the fountain pen, writing
    // brush, row pen and elastic line take no wider one.
    static constexpr int MaxToolWidth = 20;
    FreehandPen() = default;
    ~FreehandPen() override = default;

    BaseFigure *Clone() override = 0;
    void toDraw(QPainter *painter, QBrush *brush) override;
    void toSlowDraw(QPainter *painter, int n) override;
    void toMove(float dx, float dy) override;
    void toExtend(float sx, float sy, QPointF c) override;
    void toRotate(float angle, QPointF c) override;
    QRectF getRectF(int flag) override;
    bool getEmpty() override;
    bool DeleteArea(QRectF rect, QPointF point) override;
    bool toEraserPath(QPainterPath *eraser, QList<BaseFigure *> *pieces, bool flag) override;
    // The point-list part only; each stroke writes its own type id first.
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    void toDraw_MouseDown(QPainter *painter, QPointF p) override;
    void toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *brush) override;
    void toDraw_MouseUp(QPainter *painter, QPointF p) override;
    QRectF getDrawRegion() override;

protected:
    // The area that painting the segment from `from` to `to` may touch.
    static QRectF segmentRegion(QPointF from, QPointF to, int penWidth);

    // Strokes keeping one width per piece. A damaged record may carry fewer
    // widths than pieces: the last one (or the pen width) stands in.
    static float widthAt(const QList<float> &widths, int piece, int penWidth);
    // A new pen width scales every stored width by the same ratio; a width of
    // 0 gives no ratio, so the widths then stay as they are.
    static void rescaleWidths(QList<float> &widths, int &penWidth, int newWidth);
    // Their record: type id, the point list, colour, pen width, width list.
    // Loading leaves width and widths as they were when the list is damaged.
    void saveWidthStroke(QDataStream *stream, qint16 typeId, const QColor &colour, int penWidth,
                         const QList<float> &widths);
    bool loadWidthStroke(QDataStream *stream, float version, QColor &colour, int &penWidth,
                         QList<float> &widths);

    // Splits the stroke where the eraser crosses it. Each run that is left
    // becomes a piece from newPiece(), filled with the run's points; pieces of
    // fewer than two points are dropped, the others are passed to finish and
    // handed back in `pieces`. False when the eraser missed the stroke.
    bool cutByEraser(QPainterPath *eraser, QList<BaseFigure *> *pieces,
                     const std::function<FreehandPen *()> &newPiece,
                     const std::function<void(FreehandPen *)> &finish);
    // The same, `finish` also given for each line of the piece (from point
    // i to point i + 1) the segment of this stroke it runs along.
    bool cutByEraserAlong(QPainterPath *eraser, QList<BaseFigure *> *pieces,
                          const std::function<FreehandPen *()> &newPiece,
                          const std::function<void(FreehandPen *, const QList<int> &)> &finish);
};
