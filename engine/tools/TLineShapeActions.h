#pragma once

#include "engine/TPaintBoxAbstractAction.h"

class ElasticLine;

// A straight line from the press point to the release point.
class TStraightLineAction : public TPaintBoxAbstractAction
{
public:
    TStraightLineAction();
    void toDraw(QPainter *painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *) override {}
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *) override {}
    void setMouseCursor() override;
};

// A plane shape in the rectangle spanned by the press point and the pointer.
class TGeometryPlaneSolidAction : public TPaintBoxAbstractAction
{
public:
    TGeometryPlaneSolidAction();
    void toDraw(QPainter *painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *) override {}
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *) override {}
    void setMouseCursor() override;

private:
    bool m_shaping = false;
};

// A polyline, one vertex per click; it closes into a polygon when a vertex
// is set next to the first one, and ends on a double click or when any
// command starts.
class TElasticLineAction : public TPaintBoxAbstractAction
{
public:
    TElasticLineAction();
    void toDraw(QPainter *painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *) override {}
    void setMouseCursor() override;

    void toEndElasticLineDraw();
    bool isDrawing() const { return m_line != nullptr; }

private:
    void completeLine();

    bool m_finished = true;
    ElasticLine *m_line = nullptr;
};

// The function-graph kind places nothing yet: a click only hides the
// attribute bar before the canvas hands back to the selection tool.
class TFunctionAction : public TPaintBoxAbstractAction
{
public:
    TFunctionAction() = default;
    void toDraw(QPainter *) override {}
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *) override {}
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *) override {}
    void enterEvent(QEvent *) override {}
    void leaveEvent(QEvent *) override {}
    void setMouseCursor() override {}
};

// While one right click is armed the canvas only keeps its context menu
// away; the click itself is turned into a right click outside the canvas.
class TOneRightMouseAction : public TPaintBoxAbstractAction
{
public:
    TOneRightMouseAction() = default;
    void toDraw(QPainter *) override {}
    void mousePressEvent(QMouseEvent *) override {}
    void mouseMoveEvent(QMouseEvent *) override {}
    void mouseReleaseEvent(QMouseEvent *) override {}
    void mouseDoubleClickEvent(QMouseEvent *) override {}
    void enterEvent(QEvent *) override { toSetCanShowPopupMenu(false); }
    void leaveEvent(QEvent *) override {}
    void setMouseCursor() override {}
};
