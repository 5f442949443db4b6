#include "engine/tools/TSelectionAction.h"

TSelectionAction::TSelectionAction()
{
    toInit();
    m_ownSelList = new QList<FigureContainer *>;
    m_selFigures = m_ownSelList;
}

TSelectionAction::~TSelectionAction()
{
    delete m_ownSelList;
}

void TSelectionAction::toDraw(QPainter *) {}
void TSelectionAction::mousePressEvent(QMouseEvent *) {}
void TSelectionAction::mouseMoveEvent(QMouseEvent *) {}
void TSelectionAction::mouseReleaseEvent(QMouseEvent *) {}
void TSelectionAction::mouseDoubleClickEvent(QMouseEvent *) {}

void TSelectionAction::enterEvent(QEvent *)
{
    SetMouseTracking(true);
    toSetCanShowPopupMenu(true);
}

void TSelectionAction::leaveEvent(QEvent *) {}

void TSelectionAction::setMouseCursor()
{
    SetMyCursor(0, 2);
}
