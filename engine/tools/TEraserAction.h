#pragma once

#include "engine/TPaintBoxAbstractAction.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>

class QPainterPath;

// The ten erasers: six area erasers (round or square, three sizes) that cut
// ink strokes along the pointer's track, the object eraser, the free-outline
// and rectangle erasers that remove what they enclose, and erase-all.
class TEraserAction : public TPaintBoxAbstractAction
{
public:
    TEraserAction();
    ~TEraserAction();

    void toDraw(QPainter *painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *) override {}
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *) override {}
    void setMouseCursor() override;

    void CreateTempImage(bool all);
    void AreaCircleEraser_Press(float x, float y);
    void AreaCircleEraser_Move(float x, float y);
    void AreaCircleEraser_Up();
    void AreaRectEraser_Press(float x, float y);
    void AreaRectEraser_Move(float x, float y);
    void AreaRectEraser_Up();
    void CircleEraser_Move();
    void RectEraser_Move();
    void ObjEraser_Press(float x, float y);
    void AllObjectEraser();
    void AreaCircleEraser_ReDraw(QPainter *painter);
    void AreaRectEraser_ReDraw(QPainter *painter);

    // How many squares an area eraser of side `size` sets along one move.
    static int stepCount(QPointF from, QPointF to, int size);
    int getEraserSize() const { return m_size; }

private:
    int kind() const;
    void areaStep(bool round);
    void releaseTempImage();
    void enclosedErase(QPainterPath *path);
    static QRectF squareAround(QPointF p);

    QPixmap *m_tempImage = nullptr;
    int m_size = 8;
    QPointF m_last;
    QPointF m_current;
    QPointF m_press;
    QRectF m_pressSquare;
    QRectF m_prevSquare;
    QRectF m_curSquare;
    QPainterPath *m_outline = nullptr;
    QList<QPointF> m_outlinePoints;

    // The ink an area eraser may cut, gathered at the press with each
    // stroke's box and sorted into a grid of cells, so that a step looks only
    // at the strokes in the cells its square reaches instead of asking every
    // object of the page.
    struct Ink
    {
        QRectF box;
        FigureContainer *container; // null once cut into pieces
    };
    void gatherInk();
    // Ink made during the gesture (the pieces of a cut stroke) is kept in a
    // short list of its own beside the grid.
    void addInk(FigureContainer *c);
    QList<int> inkReaching(const QRectF &reach);
    void cellsOf(const QRectF &box, int &x0, int &y0, int &x1, int &y1) const;
    // Gives every cut stroke (by its ink index) its pieces as objects of
    // their own, in its place in the figure list, and keeps the gathered ink
    // up to date.
    void splitCut(const QList<int> &cut);
    QList<Ink> m_ink;
    // The grid in one block: the ink indexes of cell i are
    // m_cellItems[m_cellStart[i]] up to m_cellItems[m_cellStart[i + 1]].
    QList<int> m_cellStart;
    QList<int> m_cellItems;
    QList<int> m_lateInk;
    QList<quint32> m_seen;
    quint32 m_stamp = 0;
    int m_cols = 1, m_rows = 1;
};
