#pragma once

#include "document/FramedFigure.h"

#include <QColor>
#include <QFont>
#include <QString>

// One character of the symbol library placed on the page: its text outline in
// an outline colour, filled with a fill colour, inside a frame of its own.
class Symbol : public FramedFigure
{
public:
    Symbol();
    Symbol(QString text, QColor outline, QColor fill, QFont font, float x, float y);
    ~Symbol() override;

    QString getText() const { return FText; }
    QFont getFont() const { return FFont; }
    QColor getPenColor() const { return FPenColor; }
    void setPenColor(QColor c) { FPenColor = c; }
    QColor getFillColor() const { return FFillColor; }
    void setFillColor(QColor c) { FFillColor = c; }
    int getPenAlpha() const;
    void setPenAlpha(int percent);
    void getInitSize();
    // Outline pen width in the symbol's own units: thinner as the symbol grows.
    qreal getOutlineWidth() const;
    float getLeftOffset() const { return FLeft; }
    float getRightOffset() const { return FRight; }
    float getTopOffset() const { return FTop; }
    float getBottomOffset() const { return FBottom; }

    BaseFigure *Clone() override;
    int getFigureType() const override { return FigureType::Symbol; }
    void toDraw(QPainter *painter, QBrush *brush) override;
    QRectF getRectF(int flag) override;
    bool getEmpty() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;

private:
    QString FText;
    QFont FFont;
    QColor FPenColor;
    QColor FFillColor;
    float FLeft = 0.0f;
    float FRight = 0.0f;
    float FTop = 0.0f;
    float FBottom = 0.0f;
};
