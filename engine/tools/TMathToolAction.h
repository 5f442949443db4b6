#pragma once

#include "engine/TPaintBoxAbstractAction.h"

// The instrument tool: a click places a ruler, protractor or set square
// whole; the length label, the angle label and the compasses are built from
// several clicks, drawn live between them. The instrument follows the live
// configuration's instrument kind (60-66).
class TMathToolAction : public TPaintBoxAbstractAction
{
public:
    TMathToolAction();
    ~TMathToolAction() override;

    void toDraw(QPainter *painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void setMouseCursor() override;

    // The object a press with the current instrument kind creates at p.
    FigureContainer *createInstrument(QPointF p) const;
    // True while a measuring label waits for further clicks.
    bool isBuilding() const { return !m_bFinished; }

private:
    void placeWhole(FigureContainer *instrument);
    void commitLabel();

    bool m_bFinished = true;
    bool m_bBackToSelection = false;
};
