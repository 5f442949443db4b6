#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class QDataStream;
class QPainter;

// The axes, grid, value labels and item labels of a bar chart, in the
// chart's own frame.
class AxesPieBar
{
public:
    AxesPieBar() = default;
    AxesPieBar(QColor colour, float xLength, float yLength, QPointF origin);

    void toDraw(QPainter *painter);
    void SaveToStream(QDataStream *stream) const;
    bool LoadFromStream(QDataStream *stream, float version);
    AxesPieBar Clone() const { return *this; }

    QColor colour;
    QPointF origin;
    float xLength = 0.0f;
    float yLength = 0.0f;
    QString xTitle;
    QString yTitle;
    bool showTitles = false;
    float valueStep = 0.0f;
    int xDivisions = 0;
    int tickCount = 0;
    float xStep = 0.0f;
    float tickSpacing = 0.0f;
    float tickLength = 0.0f;
    QStringList xLabels;
    bool view3D = false;
};

// The framed legend of colour swatches and item titles.
class LegendPieBar
{
public:
    LegendPieBar() = default;
    LegendPieBar(float widthLimit, float heightLimit) : widthLimit(widthLimit), heightLimit(heightLimit) {}

    void toDraw(QPainter *painter);
    void SaveToStream(QDataStream *stream) const;
    bool LoadFromStream(QDataStream *stream, float version);
    LegendPieBar Clone() const { return *this; }

    // The legend box as drawn, relative to the chart frame.
    QRectF boxRect() const;

    int position = 0;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    float widthLimit = 0.0f;
    float heightLimit = 0.0f;
    QStringList titles;
    QList<QColor> colours;

private:
    struct Entry
    {
        QPointF swatch;
        QPointF text;
    };
    QList<Entry> layout(QRectF *box) const;
};

// Width and height of a text's outline in a font, as the chart lays text out.
QSizeF chartTextSize(const QString &text, int pointSize);
