#pragma once

#include "engine/TPaintBoxAbstractAction.h"

class BaseFigure;

// Pencil, pen, writing brush, row pen and row brush: one stroke from press to
// release becomes one new object on the page.
class TFreehandPenAction : public TPaintBoxAbstractAction
{
public:
    TFreehandPenAction();

    void toDraw(QPainter *painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void setMouseCursor() override;

    // The figure a stroke of the configuration's current kind starts with.
    BaseFigure *createFigure();

private:
    bool m_bPencil = false;
};
