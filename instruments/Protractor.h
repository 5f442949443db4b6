#pragma once

#include "instruments/CFrameInstrument.h"

#include <QPainterPath>

// The protractor: a translucent half disc (style 0) or full disc (any other
// style) with a degree scale about the middle of its straight edge. The frame
// is (x, y, 2r, r) for a scale of radius r. Stored as container record 6.
class Protractor : public CFrameInstrument
{
public:
    static constexpr qint16 RecordId = 6;

    Protractor() = default;
    Protractor(QColor colour, float x, float y, float w, float h, int style);

    int getStyle() const { return FiStyle; }
    void setStyle(int style) { FiStyle = style; }

    FigureContainer *Clone() override;
    void toDraw(QPainter *painter, bool withSelection, QBrush *brush) override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    void setRect() override;
    QRectF getOnDrawSizeRect() override;
    int getDragType(float x, float y) override;
    void toMove(float dx, float dy) override;
    void toExtend(float dx, float dy) override;
    void toSelect(float x, float y) override;
    void toContain(QRectF r, QPointF p) override;
    bool EraserPath(QPainterPath *eraser, bool flag) override;
    bool isProtractor() override { return true; }

    // Degrees between two scale ticks for a scale of radius r.
    static int scaleStep(double radius);

private:
    // The body in local coordinates (origin at the frame origin, unturned).
    QPainterPath localShape() const;
    // A page polygon taken into local coordinates.
    QPainterPath toLocal(const QPolygonF &page) const;
    void drawScale(QPainter *painter, int last);
    void drawHalf(QPainter *painter);
    void drawAll(QPainter *painter);

    int FiStyle = 0;
};
