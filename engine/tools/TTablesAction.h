#pragma once

#include "engine/TPaintBoxAbstractAction.h"

#include <QPointF>

// Table tool (kind 15): a press starts a grid of the live table size, the
// drag sizes it and the release keeps it, unless the drag was too short.
class TTablesAction : public TPaintBoxAbstractAction
{
public:
    // A press and release at most this far apart leave no table.
    static constexpr float MinDragDistance = 3.0f;

    TTablesAction();

    void toDraw(QPainter *painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *) override {}
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *) override {}
    void setMouseCursor() override;

private:
    QPointF m_press;
    bool m_moved = false;
    bool m_drawing = false;
};
