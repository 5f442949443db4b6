#pragma once

#include "instruments/CMeasureLabel.h"

#include <QPolygonF>
#include <QString>

// The length label: a dimension line between two points, with end bars,
// arrowheads and the length printed beside it. The first end is the scale
// handle, the second the rotate handle. Stored as container record 2.
class DimensionLabel : public CMeasureLabel
{
public:
    static constexpr qint16 RecordId = 2;

    DimensionLabel();
    DimensionLabel(QColor colour, int width, QString unit, int digits);

    QString getUnit() const { return FsUnit; }
    void setUnit(QString unit) { FsUnit = unit; }
    QPointF getFirstEnd() const { return FExtendPoint; }
    QPointF getSecondEnd() const { return FRoatePoint; }
    float getLength() const;
    QString getReadout() const;

    FigureContainer *Clone() override;
    void toDraw(QPainter *painter, bool withSelection, QBrush *brush) override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    QRectF getOnDrawSizeRect() override;
    int getDragType(float x, float y) override;
    void toExtend(float dx, float dy) override;
    void toRotate(float) override {}
    void toSelect(float x, float y) override;
    void toContain(QRectF r, QPointF p) override;
    bool isDimensionLabel() override { return true; }
    void toDraw_MouseDown(QPainter *painter, QPointF p) override;
    void toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *brush) override;
    bool isFinish() override { return FiClickCount > 1; }

private:
    bool nearLine(QPointF p) const;
    // 15 pixels to both sides of the line, from end to end.
    QPolygonF band() const;
    QPainterPath eraseArea() const override;
    QRectF placementRegion() const;

    QString FsUnit;
};
