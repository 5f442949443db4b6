#pragma once

#include "instruments/CScaleInstrument.h"

// The set squares: a right triangle with its right angle at body point
// (0, height), a scale along each leg and its turn written inside. The two
// kinds differ only in the ratio of the vertical leg to the horizontal one,
// which a stretch restores, and in their record id.
class CRightTriangle : public CScaleInstrument
{
public:
    void toDraw(QPainter *painter, bool withSelection, QBrush *brush) override;
    void setRect() override;
    void toExtend(float dx, float dy) override;

protected:
    CRightTriangle() = default;
    CRightTriangle(QColor colour, QString unit, int digits, float x, float y, float w, float h);

    // Height over width that a stretch establishes.
    virtual double legRatio() const = 0;
    QPainterPath bodyFramePath() const override;
    QPainterPath outlinePath() const override;
};

// The 45-degree set square, container record 8.
class RightTriangle45 : public CRightTriangle
{
public:
    static constexpr qint16 RecordId = 8;

    RightTriangle45() = default;
    RightTriangle45(QColor colour, QString unit, int digits, float x, float y, float w, float h);

    FigureContainer *Clone() override;
    bool isRightTriangle45() override { return true; }
    qint16 recordId() const override { return RecordId; }

protected:
    double legRatio() const override { return 1.0; }
};

// The 30/60-degree set square, container record 7.
class RightTriangle30 : public CRightTriangle
{
public:
    static constexpr qint16 RecordId = 7;
    // The vertical leg of a newly placed square: 242 times the square root of
    // three at single precision.
    static constexpr float PlacedHeight = 419.15628f;

    RightTriangle30() = default;
    RightTriangle30(QColor colour, QString unit, int digits, float x, float y, float w, float h);

    FigureContainer *Clone() override;
    bool isRightTriangle30() override { return true; }
    qint16 recordId() const override { return RecordId; }

protected:
    double legRatio() const override { return 1.7320508075688772; }
};
