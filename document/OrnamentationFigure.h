#pragma once

#include "document/BaseFigure.h"

#include <QColor>
#include <QFont>
#include <QString>

// Common part of the decorative line and rectangle: a character string
// repeated along a dragged frame kept as a start point, two extents, an angle,
// two signed scales and the measured size of one copy of the string.
class OrnamentationFigure : public BaseFigure
{
public:
    // Draws one run: a number of copies of a text into a rectangle.
    using RunPainter = void (*)(QPainter *painter, const QRect &rect, const QString &text, int copies);

    OrnamentationFigure();
    OrnamentationFigure(QString text, QColor colour, QFont font);
    ~OrnamentationFigure() override;

    QString getText() const { return FText; }
    QFont getFont() const { return FFont; }
    QColor getPenColor() const { return FColor; }
    void setPenColor(QColor c) { FColor = c; }
    int getPenAlpha() const;
    void setPenAlpha(int percent);
    float getX() const { return FX; }
    float getY() const { return FY; }
    float getFrameWidth() const { return FWidth; }
    float getFrameHeight() const { return FHeight; }
    float getAngle() const { return FAngle; }
    float getXScale() const { return FXScale; }
    float getYScale() const { return FYScale; }
    float getGlyphWidth() const { return FGlyphWidth; }
    float getGlyphHeight() const { return FGlyphHeight; }

    // S, A, F and B: the start, the corner along x, the opposite corner, the corner along y.
    QPointF cornerS() const;
    QPointF cornerA() const;
    QPointF cornerF() const;
    QPointF cornerB() const;
    // The integer text height of one run: 1.2 times the font's point size.
    int runHeight() const;

    void toSlowDraw(QPainter *painter, int n) override;
    void toMove(float dx, float dy) override;
    void toExtend(float a, float b, QPointF centre) override;
    void toRotate(float angle, QPointF centre) override;
    QRectF getRectF(int flag) override;
    RDefineRectStruct getMoreMsgRect() override;
    bool getEmpty() override;
    bool DeleteArea(QRectF rect, QPointF point) override;
    void setPageBackColor(QColor colour) override;
    void setAntiColor(bool on) override;
    void toSetWindowMode(bool on) override;
    void toDraw_MouseDown(QPainter *painter, QPointF p) override;
    void toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *brush) override;
    void toDraw_MouseUp(QPainter *painter, QPointF p) override;
    QRectF getDrawRegion() override;

protected:
    void copyFrom(const OrnamentationFigure *other);
    void writeBody(QDataStream *stream) const;
    bool readBody(QDataStream *stream);
    void setUpPainter(QPainter *painter) const;
    // Draws the figure with `drawn` (this figure's whole drawing), held to
    // the frame's budget when it puts down `glyphs` glyphs within `bounds`:
    // made off the board's thread from `copy`, a clone no one else
    // touches, when costly.
    void drawWithin(QPainter *painter, qint64 glyphs, const QRectF &bounds, OrnamentationFigure *copy,
                    void (*drawn)(const OrnamentationFigure *figure, QPainter *painter));
    QPointF turned(QPointF p) const;
    // How far a run's glyphs may reach out of its text rectangle.
    qreal runReach() const;

    QString FText;
    QFont FFont;
    QColor FColor;
    float FX = 0.0f;
    float FY = 0.0f;
    float FWidth = 0.0f;
    float FHeight = 0.0f;
    float FAngle = 0.0f;
    float FXScale = 0.0f;
    float FYScale = 0.0f;
    float FGlyphWidth = 0.0f;
    float FGlyphHeight = 0.0f;
};

class OrnamentationLine : public OrnamentationFigure
{
public:
    OrnamentationLine();
    OrnamentationLine(QString text, QColor colour, QFont font);

    // The text rectangle and repeated string of the run, in the line's own frame.
    QRect runRect() const;
    int runCopies() const;
    QString runText() const;
    // Draws the run with `run` (the board's drawing lays out only what shows).
    void drawRuns(QPainter *painter, RunPainter run) const;

    BaseFigure *Clone() override;
    int getFigureType() const override { return FigureType::OrnamentationLine; }
    void toDraw(QPainter *painter, QBrush *brush) override;
    bool toEraserPath(QPainterPath *eraser, QList<BaseFigure *> *pieces, bool flag) override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
};

class OrnamentationRectangle : public OrnamentationFigure
{
public:
    OrnamentationRectangle();
    OrnamentationRectangle(QString text, QColor colour, QFont font);

    // Side i (0 to 3: S->A, A->F, F->B, B->S): its text rectangle in the
    // side's own frame and its repeated string.
    QRect sideRect(int side) const;
    int sideCopies(int side) const;
    QString sideText(int side) const;
    // Draws the four runs with `run` (the board's drawing lays out only what shows).
    void drawRuns(QPainter *painter, RunPainter run) const;

    BaseFigure *Clone() override;
    int getFigureType() const override { return FigureType::OrnamentationRectangle; }
    void toDraw(QPainter *painter, QBrush *brush) override;
    bool toEraserPath(QPainterPath *eraser, QList<BaseFigure *> *pieces, bool flag) override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;

private:
    float usableLength(int side) const;
    void sideEnds(int side, QPointF *from, QPointF *to) const;
};
