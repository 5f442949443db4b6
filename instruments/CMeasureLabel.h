#pragma once

#include "document/FigureContainer.h"

#include <QColor>

class QFont;
class QPaintDevice;
class QPainterPath;

// Base of the labels built point by point with several presses: the length
// label, the angle label and the compasses. Their defining points live in the
// container's scale handle, rotate handle and centre point; the angle field
// only remembers which point the last hit test took, for toExtend.
class CMeasureLabel : public FigureContainer
{
public:
    QColor getPenColor() const { return FColor; }
    void setPenColor(QColor colour) { FColor = colour; }
    int getPenWidth() const { return FiWidth; }
    void setPenWidth(int width) { FiWidth = width; }
    int getDigit() const { return FiDigit; }
    void setDigit(int digits) { FiDigit = digits; }
    int getPenAlpha() const;
    void setPenAlpha(int percent);
    int getClickCount() const { return FiClickCount; }

    void toSurround(QRectF r) override;
    bool isLabelTool() override { return true; }
    void toDraw_MouseUp(QPainter *, QPointF) override {}
    QRectF getDrawRegion() override { return FDrawRegion; }
    void toMove(float dx, float dy) override;
    bool EraserPath(QPainterPath *eraser, bool flag) override;

    // The readout font of the labels, resolved for the given device's
    // resolution (the default resolution without one). Each thread keeps the
    // fonts it has resolved for as long as it runs: see the definition.
    static QFont readoutFont(const QPaintDevice *device = nullptr);
    // Width and height of a text's outline in the readout font.
    static QSizeF textSize(const QString &text);
    // The square about p that holds a readout of this text next to a line
    // of this width: side 2l + 44, l = width + the text box's padded diagonal.
    static QRectF readoutBox(QPointF p, const QString &text, int width);
    // The readout of a length in a unit, as the labels print it.
    static QString lengthText(const QString &unit, int digits, float pixels);
    // An angle in degrees printed with the given decimals and no sign.
    static QString degreeText(double degrees, int digits);
    // The opening from the ray centre->from clockwise (on screen) to the ray
    // centre->to, in [0, 2 pi).
    static float openingAngle(QPointF centre, QPointF from, QPointF to);
    // Draws a readout upright whatever the turn of the label's local frame:
    // at `right` when the frame's x axis points right, else at `left` in a
    // half-turned frame.
    static void drawUpright(QPainter *painter, float turn, const QString &text, QPointF right,
                            QPointF left);

protected:
    CMeasureLabel();
    // The area an eraser must cover whole to remove the label.
    virtual QPainterPath eraseArea() const = 0;
    // The drawing while points are still being placed: the whole label once
    // its second point is fixed, before that the line from the first point
    // to the centre point and whatever placementExtras adds.
    void drawWhilePlacing(QPainter *painter);
    virtual void placementExtras(QPainter *) {}
    CMeasureLabel(QColor colour, int width, int digits);
    // The line between two points as the placement shows it, in the label's
    // colour and width.
    void drawPlacementLine(QPainter *painter, QPointF from, QPointF to) const;
    // Saves the painter and turns it into the label's own frame: origin at
    // `origin`, x axis turned by `radians`; antialiased, with the line pen.
    void beginLocal(QPainter *painter, QPointF origin, double radians, Qt::PenJoinStyle join) const;
    // Sets the readout font on the painter, resolved for its device.
    static void useReadoutFont(QPainter *painter);
    // The pen of the label's lines.
    QPen linePen(Qt::PenJoinStyle join) const;
    // Reads the colour and width that every label record starts with.
    bool loadColourWidth(QDataStream *stream, QColor *colour, qint32 *width);
    // Fills a clone's own fields; the clone counts as placed.
    void copyInto(CMeasureLabel *clone);

    QColor FColor;
    int FiWidth = 1;
    int FiDigit = 0;
    int FiClickCount = 0;
    QRectF FLastRegion;
    QRectF FNowRegion;
    QRectF FDrawRegion;
};
