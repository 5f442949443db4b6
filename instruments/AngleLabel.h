#pragma once

#include "instruments/CMeasureLabel.h"

#include <QPainterPath>

// The angle label: two arms meeting at a vertex, a small arc between them and
// the opening in degrees. First arm end = scale handle, second arm end =
// rotate handle, vertex = centre point. Stored as container record 3.
class AngleLabel : public CMeasureLabel
{
public:
    static constexpr qint16 RecordId = 3;

    AngleLabel();
    AngleLabel(QColor colour, int width, int digits);

    QPointF getFirstArmEnd() const { return FExtendPoint; }
    QPointF getSecondArmEnd() const { return FRoatePoint; }
    QPointF getVertex() const { return FCenterPoint; }
    // The opening in degrees, clockwise on screen from the first arm.
    double getDegrees() const;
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
    bool isAngleLabel() override { return true; }
    void toDraw_MouseDown(QPainter *painter, QPointF p) override;
    void toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *brush) override;
    bool isFinish() override { return FiClickCount > 2; }

    // The live drawing while the label is being placed.
    void toDraw_OnMouse(QPainter *painter);

private:
    bool nearArm(QPointF p) const;
    QPainterPath triangle() const;
    QPainterPath eraseArea() const override { return triangle(); }
    QRectF sizingBox() const;
    QRectF reachBox() const;
};
