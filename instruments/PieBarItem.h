#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

class QDataStream;
class QPainter;

// One item of a chart: a pie slice or a bar. Coordinates are those of the
// chart's own frame; the painter already carries the chart's transform.
class PieBarItemBasic
{
public:
    PieBarItemBasic() = default;
    // Charts hold their items through this base, so deleting through it must
    // reach the concrete class.
    virtual ~PieBarItemBasic() = default;
    virtual PieBarItemBasic *Clone() = 0;
    virtual void SaveToStream(QDataStream *stream) = 0;
    virtual bool LoadFromStream(QDataStream *stream, float version) = 0;

    PieBarItemBasic(const PieBarItemBasic &) = delete;
    PieBarItemBasic &operator=(const PieBarItemBasic &) = delete;
};

class PieItem : public PieBarItemBasic
{
public:
    PieItem() = default;
    PieItem(float value, QColor colour, QString title);

    PieBarItemBasic *Clone() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;

    void toDraw(QPainter *painter);
    void ReSetFrStrPosFloat();
    void CalcuateArea();
    void P_DrawPie2D(QPainter *painter);
    void P_DrawStr2D(QPainter *painter);
    void P_DrawStr3D(QPainter *painter) { P_DrawStr2D(painter); }
    void P_DrawBorder(QPainter *painter);
    void P_DrawBorder12(QPainter *painter);
    void P_DrawPie3D(QPainter *painter);
    static QColor getDarkColor(QColor colour);
    bool FillItem(QColor colour, QPointF p);
    // 7 when p lies in the slice within 5 px of its start edge (hit edge 0)
    // or its end edge (hit edge 1) and edges may be dragged, else 0.
    int getDragType(QPointF p);

    float value = 0.0f;
    float percentage = 0.0f;
    QColor colour;
    float span = 0.0f;
    float startAngle = 0.0f;
    QPointF centre;
    QPointF squareTopLeft;
    QPointF labelAnchor;
    QString title;
    float radius = 0.0f;
    QRectF labelRect;
    bool edgeDrag = false;
    QPainterPath topFace, rim, startSide, endSide;
    bool view3D = false;
    bool showTitle = false;
    bool showPercentage = false;
    bool showValue = false;
    int hitEdge = 0;

private:
    QPainterPath sector() const;
    QPointF rimPoint(double degrees) const;
};

class BarItem : public PieBarItemBasic
{
public:
    BarItem() = default;
    BarItem(float value, QColor colour, QString title);

    PieBarItemBasic *Clone() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;

    void toDraw(QPainter *painter);
    void ReSetPoints(float x, float baseY, float w);
    bool FillItem(QColor colour, QPointF p);
    // 8 when p lies over the bar's width within 5 px of its top, else 0.
    int getDragType(QPointF p) const;
    // The outline drawn around a bar of this colour.
    static QColor outlineColour(QColor colour);

    float value = 0.0f;
    QColor colour;
    QString title;
    float barHeight = 0.0f;
    QList<QPointF> front, top, side;
    bool view3D = false;
    bool whiteOutline = false;

private:
    QPainterPath facesPath() const;
    QPainterPath silhouette() const;
};
