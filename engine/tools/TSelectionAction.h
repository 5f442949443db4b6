#pragma once

#include "engine/TPaintBoxAbstractAction.h"

// The selection tool. It owns the one list of selected objects that every
// tool of its canvas shares. Selecting, moving, scaling and rotating with the
// pointer are not part of it yet: until then it is the quiet fallback tool.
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

private:
    QList<FigureContainer *> *m_ownSelList = nullptr;
};
