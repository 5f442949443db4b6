#pragma once

#include "engine/TPaintBoxAbstractAction.h"

#include <QPointF>
#include <QRectF>

#include <functional>

// The selection tool. It owns the one list of selected objects that every
// tool of its canvas shares, selects by click and rubber band, and drags the
// selection: move, scale, rotate, the centre mark and an elastic line's
// corner points.
class PieBar;

class TSelectionAction : public TPaintBoxAbstractAction
{
public:
    TSelectionAction();
    ~TSelectionAction() override;

    void toDraw(QPainter *painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void setMouseCursor() override;

    void DragSelectRect();
    void DragFigureMove();
    void DragFigureExtend();
    void DragFigureRoate();
    void DragCenterPoint();
    void DragLinesOneMove();
    void DragBarItemMove();
    PieBar *hitChart() const;
    void chartStep(const std::function<void(PieBar *)> &change);
    void DragPieItemMove() {}
    void DragPieItemRoate();
    void DragTableRowColumn() {}
    QRectF getCombinationRectF() const;
    void toDrawSelectRectF(QPainter *painter);
    bool toSaveToFavorite();
    void toOpenLink();

    int getHitCode() const { return m_hitCode; }
    FigureContainer *getHitContainer() const { return m_hitContainer; }
    QRectF getSelectRect() const { return m_selectRect; }

    // The favourites file a drop writes next: the folder, today's date and
    // the smallest number not taken yet.
    static QString favoriteFilePath(const QString &folder);

private:
    void hitTest(double x, double y);
    void repaintStep(const QRectF &area);
    void dragSelection(const std::function<void(FigureContainer *)> &change,
                       const std::function<CBasicWork *(QList<int> &)> &record);
    QList<int> selectedIndices() const;
    void clickSelect(double x, double y);
    void rubberBandSelect();
    void finalSteps();

    QList<FigureContainer *> *m_ownSelList = nullptr;
    bool m_leftDrag = false;
    int m_hitCode = 0;
    bool m_firstStep = false;
    FigureContainer *m_hitContainer = nullptr;
    double m_lastX = 0, m_lastY = 0;
    double m_curX = 0, m_curY = 0;
    double m_pressX = 0, m_pressY = 0;
    float m_startAngle = 0.0f;
    double m_centreX = 0, m_centreY = 0;
    // A chart item was dragged in this gesture: its new state is logged once
    // at the release.
    bool m_itemDragged = false;
    QRectF m_selectRect;
};
