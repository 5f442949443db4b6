#pragma once

#include "instruments/CFrameInstrument.h"

#include <QPainterPath>
#include <QString>

// The ruler and the two set squares: a frame instrument with a printed scale
// in a unit. They share the record layout (colour, unit, digits, geometry),
// the hit test by handle distances and the selection by body outline; each
// class gives its own body outline, handles, stretch and drawing.
class CScaleInstrument : public CFrameInstrument
{
public:
    QString getUnit() const { return FsUnit; }
    void setUnit(QString unit) { FsUnit = unit; }
    int getDigit() const { return FiDigit; }
    void setDigit(int digits) { FiDigit = digits; }

    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    QRectF getOnDrawSizeRect() override;
    int getDragType(float x, float y) override;
    void toSelect(float x, float y) override;
    void toContain(QRectF r, QPointF p) override;
    bool EraserPath(QPainterPath *eraser, bool flag) override;

    // The stored record's container type id.
    virtual qint16 recordId() const = 0;

protected:
    CScaleInstrument() = default;
    CScaleInstrument(QColor colour, QString unit, int digits, float x, float y, float w, float h);

    // The body in frame coordinates (unturned, page units).
    virtual QPainterPath bodyFramePath() const = 0;
    // The body outline carried onto the page.
    virtual QPainterPath outlinePath() const = 0;
    // Fills the clone's own fields; the clone is of the same class.
    void copyInto(CScaleInstrument *clone);
    // The black outline pen every scale instrument draws with.
    static void setDrawingPen(QPainter *painter);
    // Saves the painter, sets the readout font and outline pen and turns it
    // into body coordinates; answers the turn, for endBody.
    QTransform beginBody(QPainter *painter, const QFont &font);
    // Back in page coordinates: the handle circles when selected and shown,
    // the turn readout at a point, and the painter restored.
    void endBody(QPainter *painter, const QTransform &turn, bool withSelection, bool readout,
                 QPointF readoutAt, const QFont &font);

    QString FsUnit;
    int FiDigit = 0;
};
