#pragma once

#include "instruments/CScaleInstrument.h"

// The ruler: a filled rectangle with a scale hanging from its top edge and
// its turn written beside its centre. Stored as container record 5.
class Ruler : public CScaleInstrument
{
public:
    static constexpr qint16 RecordId = 5;
    static constexpr float MinWidth = 100.0f;
    static constexpr float MinHeight = 75.0f;

    Ruler() = default;
    Ruler(QColor colour, QString unit, int digits, float x, float y, float w, float h);

    FigureContainer *Clone() override;
    void toDraw(QPainter *painter, bool withSelection, QBrush *brush) override;
    void setRect() override;
    void toExtend(float dx, float dy) override;
    bool isRuler() override { return true; }
    qint16 recordId() const override { return RecordId; }

protected:
    QPainterPath bodyFramePath() const override;
    QPainterPath outlinePath() const override;
};
