#pragma once

#include "engine/TPaintBoxAbstractAction.h"

// Drags the page (mode 6), or enlarges (mode 7) or shrinks (mode 8) it by a
// factor of two about the clicked point.
class TPageOperate : public TPaintBoxAbstractAction
{
public:
    TPageOperate();
    void toDraw(QPainter *) override {}
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *) override {}
    void enterEvent(QEvent *) override { toSetCanShowPopupMenu(false); }
    void leaveEvent(QEvent *) override {}
    void setMouseCursor() override;

private:
    int mode() const;

    double m_pressX = 0, m_pressY = 0;
    double m_lastX = 0, m_lastY = 0;
    double m_curX = 0, m_curY = 0;
    bool m_dragging = false;
};
