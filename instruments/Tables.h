#pragma once

#include "document/TrackLine.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class CFillAttributeClass;

// One cell of a table, in the table's own frame.
class TableItem
{
public:
    TableItem();
    TableItem(float x, float y, float w, float h);
    explicit TableItem(const TableItem *other);

    // Draws the text as painter->drawText(textRect, text, QTextOption())
    // does. A cell whose text cannot reach `shown` (the painter's visible
    // area in its current frame; invalid: everything shows) draws nothing.
    void DrawStringInRect(QPainter *painter, float sx, float sy, float insetX, float insetY,
                          const QRectF &shown = QRectF());
    // The part of the text the cell paints into `r` with the painter's font.
    QString shownText(QPainter *painter, const QRectF &r) const;
    // What laying out the text in the cell costs at most (TextCost), drawn
    // with the table's scales and insets.
    qint64 layoutCost(float sx, float sy, float insetX, float insetY) const;
    // Where the cell's text goes, in the table's translated and turned frame.
    QRectF textRect(float sx, float sy, float insetX, float insetY) const;
    bool getbInRect(float x, float y) const;

    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool selected = false;
    QFont font;
    QString text;
    int hitEdge = 0;
};

// A grid of rows x columns cells, each holding text, dragged out with the
// table tool. The grid keeps its frame geometry after the creating drag;
// resizing changes only the scale factors.
class Tables : public TrackLine
{
public:
    // Cells are never narrower or lower than this in the table's frame;
    // smaller tables are drawn scaled down.
    static constexpr float MinCellSize = 20.0f;

    Tables();
    Tables(QColor lineColour, int lineWidth, int rows, int columns);
    ~Tables() override;

    BaseFigure *Clone() override;
    int getFigureType() const override { return FigureType::Tables; }
    void toDraw(QPainter *painter, QBrush *brush) override;
    void toSlowDraw(QPainter *, int) override {}
    void toMove(float dx, float dy) override;
    void toExtend(float fx, float fy, QPointF centre) override;
    void toRotate(float a, QPointF centre) override;
    QRectF getRectF(int flag) override;
    RDefineRectStruct getMoreMsgRect() override;
    bool getEmpty() override { return m_cells.isEmpty(); }
    bool DeleteArea(QRectF, QPointF) override { return false; }
    bool toEraserPath(QPainterPath *path, QList<BaseFigure *> *pieces, bool flag) override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    qint64 layoutCost() override;
    void toDraw_MouseDown(QPainter *painter, QPointF p) override;
    void toDraw_MouseMove(QPainter *painter, QPointF q, QBrush *brush) override;
    void toDraw_MouseUp(QPainter *painter, QPointF p) override;
    QRectF getDrawRegion() override { return m_drawRegion; }

    QColor getPenColor() const { return m_lineColour; }
    void setPenColor(QColor c) { m_lineColour = c; }
    int getPenWidth() const { return m_lineWidth; }
    void setPenWidth(int w) { m_lineWidth = w; }
    int getPenAlpha() const;
    void setPenAlpha(int percent);
    int getTableRowNum() const { return m_rows; }
    int getTableColNum() const { return m_columns; }
    CFillAttributeClass *getFillAttribute() const { return m_fill; }
    void setFillAttribute(CFillAttributeClass *fill);
    // Cells outside the grid read as "" and are not written.
    QString getItemString(int row, int col) const;
    void setItemString(int row, int col, QString text);
    void setFont(QFont font);
    QFont getFont() const;

    // Which cell edge lies near a page point: 11 left or right, 10 top or
    // bottom, 0 none; the cell hit becomes the current cell.
    int getDragType(float px, float py);
    void SetAllSelect(bool on);
    QPointF getRightBottomPoint() const;

    QPointF position() const { return QPointF(m_x, m_y); }
    float scaleX() const { return m_sx; }
    float scaleY() const { return m_sy; }
    float angle() const { return m_angle; }
    const QList<TableItem> &cells() const { return m_cells; }

private:
    int cellIndex(int row, int col) const;
    QPointF toPage(QPointF local) const;
    // The outlines of the cells, leaving out those wholly outside `visible`
    // when it is valid.
    QPainterPath gridPath(const QRectF &visible = QRectF()) const;
    bool cellCorners(const TableItem &c, const QRectF &visible, QPointF corners[4]) const;
    QSizeF extent() const;
    void frameCorners(QPointF corners[4]) const;

    QColor m_lineColour;
    int m_lineWidth = 0;
    float m_x = 0.0f, m_y = 0.0f;
    float m_sx = 1.0f, m_sy = 1.0f;
    float m_angle = 0.0f;
    int m_rows = 0;
    int m_columns = 0;
    CFillAttributeClass *m_fill = nullptr;
    QList<TableItem> m_cells;
    int m_currentCell = 0;
    QPointF m_dragStart;
    QPointF m_current;
    QRectF m_previousRect;
    QRectF m_drawRegion;
};
