#pragma once

#include "engine/TPaintBoxAbstractAction.h"

class QImage;
class QPainterPath;

// The paint bucket: gives the fill tool's attributes to the shape or fill
// region under the pointer, or turns the closed region of one colour around
// the click into a new fill region.
class TFillAction : public TPaintBoxAbstractAction
{
public:
    TFillAction();
    void toDraw(QPainter *) override {}
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *) override {}
    void mouseReleaseEvent(QMouseEvent *) override { m_bMouseDown = false; }
    void mouseDoubleClickEvent(QMouseEvent *) override {}
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *) override {}
    void setMouseCursor() override;

    // The region of one colour around (x, y) in a picture of the objects
    // alone, or null when it is open to the border. The caller owns it.
    static QPainterPath *findRegion(QImage &objects, int x, int y);

private:
    bool fillObjectAt(float x, float y);
    void seedFillAt(int x, int y);
};
