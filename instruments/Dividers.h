#pragma once

#include "instruments/CMeasureLabel.h"

#include <QPainterPath>
#include <QString>

// The compasses: an arc (style other than 0) or a sector with an angle mark
// (style 0) labelled with its radius and opening. Centre = centre point,
// radius end = scale handle, sweep end = rotate handle, always on the circle.
// Stored as container record 4.
class Dividers : public CMeasureLabel
{
public:
    static constexpr qint16 RecordId = 4;

    Dividers();
    Dividers(QColor colour, int width, QString unit, int digits, int style);

    QString getUnit() const { return FsUnit; }
    void setUnit(QString unit) { FsUnit = unit; }
    int getStyle() const { return FiStyle; }
    void setStyle(int style) { FiStyle = style; }
    // The opening from the radius end clockwise (on screen) to the sweep end,
    // in radians in [0, 2 pi).
    float getCenterAngle() const;
    float getRadius() const;
    QPointF getRadiusEnd() const { return FExtendPoint; }
    QPointF getSweepEnd() const { return FRoatePoint; }
    QString getRadiusText() const;
    QString getAngleText() const;

    FigureContainer *Clone() override;
    void toDraw(QPainter *painter, bool withSelection, QBrush *brush) override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    QRectF getOnDrawSizeRect() override;
    int getDragType(float x, float y) override;
    void toExtend(float dx, float dy) override;
    void toRotate(float angle) override;
    void toSelect(float x, float y) override;
    void toContain(QRectF r, QPointF p) override;
    bool isDividor() override { return true; }
    void toDraw_MouseDown(QPainter *painter, QPointF p) override;
    void toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *brush) override;
    bool isFinish() override { return FiClickCount > 2; }

    // The live drawing while the compasses are being placed.
    void toDraw_OnMouse(QPainter *painter);

private:
    QPainterPath sectorPath() const;
    QPainterPath eraseArea() const override { return sectorPath(); }
    void placementExtras(QPainter *painter) override;
    // The readout boxes about the radius end while the radius is being
    // chosen, about the centre once the sweep is.
    QRectF readoutArea() const;
    // Puts the sweep end back on the circle at the given opening.
    void placeSweep(float opening);

    QString FsUnit;
    int FiStyle = 0;
};
