/*
 * Draws, edits and stores a segment between two inherited points. The arrow cap is a separate
 * object built from those points, the pen and the arrow styles, so changes to them go through
 * setArrow or recolour the cap. A drag starts with toDraw_MouseDown, which makes both points;
 * toDraw_MouseMove then replaces the second.
 */
#pragma once

#include "document/TrackLine.h"

#include <QColor>
#include <QRectF>
#include <QString>

class CArrowCap;

// A straight segment with a dash style and optional arrow heads.
class StraightLine : public TrackLine
{
public:
    StraightLine();
    StraightLine(QColor colour, int width, int startArrow, int endArrow, QString unit, int decimals,
                 bool showReadout, int dashStyle);
    ~StraightLine() override;

    QColor getPenColor() const { return FPenColor; }
    void setPenColor(QColor c);
    int getPenAlpha() const;
    void setPenAlpha(int percent);
    int getPenWidth() const { return FPenWidth; }
    void setPenWidth(int w);
    int getStartArrow() const { return FStartArrow; }
    void setStartArrow(int style);
    int getEndArrow() const { return FEndArrow; }
    void setEndArrow(int style);
    int getLineDash() const { return FLineDash; }
    void setLineDash(int style) { FLineDash = style; }
    QString getUnit() const { return FUnit; }
    void setUnit(QString unit) { FUnit = unit; }
    int getDigit() const { return FDigit; }
    void setDigit(int digits) { FDigit = digits; }
    bool getShowUnitAndDigit() const { return FShowUnitAndDigit; }
    void setShowUnitAndDigit(bool show) { FShowUnitAndDigit = show; }
    // Deletes the old cap and builds a new one, so a pointer from getArrowCap does not outlive
    // this call. The cap stays null with both styles 0 or fewer than two points.
    void setArrow();
    CArrowCap *getArrowCap() const { return FArrowCap; }

    // Dash pattern of a dash style; empty for a solid line.
    static QList<qreal> dashPattern(int style);

    BaseFigure *Clone() override;
    int getFigureType() const override { return FigureType::StraightLine; }
    void toDraw(QPainter *painter, QBrush *brush) override;
    void toSlowDraw(QPainter *painter, int n) override;
    void toMove(float dx, float dy) override;
    void toExtend(float sx, float sy, QPointF centre) override;
    void toRotate(float angle, QPointF centre) override;
    // Flag 0 gives the bare segment; other values add the pen's width and the cap's bounds.
    QRectF getRectF(int flag) override;
    RDefineRectStruct getMoreMsgRect() override;
    bool getEmpty() override;
    bool DeleteArea(QRectF rect, QPointF point) override;
    // Takes effect only when both ends lie inside the path, and then drops the points, leaving the
    // figure empty.
    bool toEraserPath(QPainterPath *eraser, QList<BaseFigure *> *pieces, bool flag) override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    void toDraw_MouseDown(QPainter *painter, QPointF p) override;
    void toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *brush) override;
    void toDraw_MouseUp(QPainter *painter, QPointF p) override;
    QRectF getDrawRegion() override { return FDrawRegion; }

private:
    QRectF segmentRect() const;
    // Paints a segment shorter than a device pixel as the dot of its round
    // caps; false for a longer one, which strokes as a line.
    bool paintDot(QPainter *painter, const QColor &colour) const;

    QColor FPenColor;
    int FPenWidth = 0;
    int FStartArrow = 0;
    int FEndArrow = 0;
    QString FUnit;
    int FDigit = 0;
    bool FShowUnitAndDigit = false;
    // Styles 1 to 6 have patterns, measured in pen widths: style 1 at width 4 gives dashes of 2
    // and gaps of 8. Other values draw solid.
    int FLineDash = 0;
    CArrowCap *FArrowCap = nullptr;
    QRectF FDrawRegion;
};
