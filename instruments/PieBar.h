#pragma once

#include "document/BaseFigure.h"
#include "instruments/ChartAxesLegend.h"

#include <QColor>
#include <QList>
#include <QString>

class PieBarItemBasic;

// One chart item as the chart dialogs hand it over.
struct TableData
{
    QString itemName;
    QColor itemColor;
    int itemAlpha = 255;
    int itemValue = 0;
};

// A pie chart (type 0) or bar chart (type 1) on the page. Its content is laid
// out in its own frame of width x height; position, scale and rotation are
// applied only when drawing and hit-testing.
class PieBar : public BaseFigure
{
public:
    static constexpr float MinSpanDegrees = 3.0f;

    PieBar();
    PieBar(QString title, int type, float x, float y, float w, float h, QColor back, bool view3D,
           int legendValue);
    ~PieBar() override;

    BaseFigure *Clone() override;
    void toDraw(QPainter *painter, QBrush *brush) override;
    void toSlowDraw(QPainter *, int) override {}
    void toMove(float dx, float dy) override;
    void toExtend(float fx, float fy, QPointF centre) override;
    void toRotate(float a, QPointF centre) override;
    QRectF getRectF(int flag) override;
    RDefineRectStruct getMoreMsgRect() override;
    bool getEmpty() override { return m_items.isEmpty(); }
    bool DeleteArea(QRectF, QPointF) override { return false; }
    bool toEraserPath(QPainterPath *path, QList<BaseFigure *> *pieces, bool flag) override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    void setPageBackColor(QColor) override {}
    void setAntiColor(bool) override {}
    void toSetWindowMode(bool) override {}
    void toDraw_MouseDown(QPainter *, QPointF) override {}
    void toDraw_MouseMove(QPainter *, QPointF, QBrush *) override {}
    void toDraw_MouseUp(QPainter *, QPointF) override {}
    QRectF getDrawRegion() override { return QRectF(0, 0, 1, 1); }
    int getFigureType() const override { return FigureType::PieBar; }
    int getItemDragType(float x, float y) override { return getDragType(x, y); }

    void AddPieItemOrBarItem(int kind, float value, QColor colour, QString title);
    void DeletePieItemOrBarItem(int i);
    int getItemsListSize() const { return int(m_items.size()); }
    float getItemValue(int i) const;
    void setItemValue(int i, float v);
    QColor getItemColor(int i) const;
    void setItemColor(int i, QColor c);
    QString getItemTitle(int i) const;
    void setItemTitle(int i, QString t);
    int getItemAlpha(int i) const;
    void setItemAlpha(int i, int percent);
    QString getTitleString() const { return m_title; }
    void setTitleString(QString t) { m_title = std::move(t); }
    QString getXTitleString() const { return m_axes.xTitle; }
    void setXTitleString(QString t) { m_axes.xTitle = std::move(t); }
    QString getYTitleString() const { return m_axes.yTitle; }
    void setYTitleString(QString t) { m_axes.yTitle = std::move(t); }
    QString getXAxesString() const { return m_axes.xTitle; }
    QString getYAxesString() const { return m_axes.yTitle; }
    int getFiChartType() const { return m_type; }
    bool getView3D() const { return m_view3D; }
    void SetView3D(bool on);
    QColor getBackColor() const { return m_back; }
    void setBackColor(QColor c) { m_back = c; }
    int getBackColorTran() const { return m_back.alpha(); }
    void setBackColorTran(int alpha);
    int getTitleLegondValue() const { return m_legendValue; }
    int getTitleLegonShowStyle() const { return m_legendValue; }
    void setTitleLegondValue(int v);
    bool FillItem(QColor colour, float px, float py);

    // Dragging items: the hit code at a page point (7 a slice edge, 9 the
    // same where slices no longer share one centre, 8 a bar top, 0 none);
    // the item hit becomes the current item.
    int getDragType(float px, float py);
    // Turns the current slice's hit edge by a radians, between the two
    // slices it separates; both keep at least MinSpanDegrees. The values
    // follow the new shares of the same total.
    void toRoatePieItem(float a);
    // Raises or lowers the current bar by a pointer step in page pixels.
    void toMovePieItemOrBarItem(float dx, float dy);
    QPointF getPieItemIndexCenterPoint() const;
    bool getbPieItemsInSameCenterPoint() const;
    int currentItem() const { return m_currentItem; }
    void toClearAllItems() {}

    void ReSetTitleItemsAxesLegendAttribute(bool pieFlag);

    // Read access for drawing checks and tests.
    const AxesPieBar &axes() const { return m_axes; }
    const LegendPieBar &legend() const { return m_legend; }
    QPointF pieCentre() const { return m_pieCentre; }
    PieBarItemBasic *item(int i) const { return m_items.value(i); }
    QPointF position() const { return QPointF(m_x, m_y); }
    QSizeF size() const { return QSizeF(m_w, m_h); }
    float scaleX() const { return m_sx; }
    float scaleY() const { return m_sy; }
    float angle() const { return m_angle; }
    int titlePlacement() const { return m_titlePlace; }
    int legendPosition() const { return m_legendPos; }

    // The value step for a tick span of L pixels and a rounded range t:
    // (tick count, value step, tick spacing).
    struct Ticks
    {
        int count;
        float step;
        float spacing;
    };
    static Ticks valueTicks(double range, double span);

    // The chart dialogs' transparency (percent, 0..100) and colour opacity
    // (0..255), converted in double arithmetic and truncated, so that every
    // whole percentage survives the round trip.
    static int alphaFromTransparency(int percent);
    static int transparencyFromAlpha(int alpha);

private:
    void toCalcuValue();
    void clearItems();
    PieBarItemBasic *newItem(bool bar, float value, QColor colour, const QString &title) const;
    QPointF toLocal(float px, float py) const;
    void frameCorners(QPointF corners[4]) const;

    QString m_title;
    float m_titleX = 0.0f;
    float m_titleY = 0.0f;
    int m_titlePlace = 1;
    int m_type = 0;
    float m_x = 0.0f, m_y = 0.0f, m_w = 0.0f, m_h = 0.0f;
    float m_sx = 1.0f, m_sy = 1.0f;
    float m_angle = 0.0f;
    QColor m_back;
    bool m_view3D = false;
    int m_legendValue = 0;
    AxesPieBar m_axes;
    LegendPieBar m_legend;
    int m_legendPos = 0;
    QList<PieBarItemBasic *> m_items;
    QPointF m_pieCentre;
    int m_currentItem = 0;
};
