#include "engine/tools/TTablesAction.h"

#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/TCustomMath.h"
#include "instruments/Tables.h"
#include "services/OSInfo.h"
#include "services/TkbNowSystemConfig.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

TTablesAction::TTablesAction()
{
    m_bMouseDown = false;
    toInit();
}

void TTablesAction::toDraw(QPainter *painter)
{
    if (m_drawing && m_nowContainer)
        m_nowContainer->toDraw(painter, false, nullptr);
}

void TTablesAction::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton || !m_config || !m_allFigures || !m_showImage)
        return;
    toHideSecFrm(0);
    m_bMouseDown = true;
    m_drawing = true;
    const QColor colour = getPenColor(m_config->drawColor, m_config->windowMode, OSInfo::isLinux());
    auto *table = new Tables(colour, m_config->drawWidth, m_config->tableRows, m_config->tableColumns);
    toStartNewObject(table, event->position());
    m_moved = false;
    m_press = event->position();
}

void TTablesAction::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::RightButton || !m_bMouseDown || !m_nowContainer || !m_showImage)
        return;
    {
        QPainter painter(m_showImage);
        m_nowContainer->toDraw_MouseMove(&painter, event->position(), nullptr);
    }
    const QRectF r = m_nowContainer->getDrawRegion();
    RePaintRegion2(int(r.x()), int(r.y()), int(r.width()), int(r.height()));
    m_moved = true;
}

void TTablesAction::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton || !m_bMouseDown || !m_nowContainer || !m_showImage)
        return;
    m_bMouseDown = false;
    m_drawing = false;
    const QPointF release = event->position();
    const float d = TCustomMath::getDistance(m_press, release);
    {
        QPainter painter(m_showImage);
        m_nowContainer->toDraw_MouseUp(&painter, release);
    }
    if (!m_nowContainer->IsEmpty() && m_moved && d > MinDragDistance) {
        m_nowContainer->setRect();
        {
            QPainter painter(m_showImage);
            m_nowContainer->toDraw(&painter, true, nullptr);
        }
        if (getCanAddPlayWorkList() && m_playWorkList)
            m_playWorkList->append(new CWorkCreate(m_nowContainer));
        RePaintRegion0(0, 0, m_showImage->width(), m_showImage->height());
        addOneUnDo();
        toPageView(0);
        toSetCtlsEnabled();
        return;
    }
    // The table went on the page at the press; take it out again.
    m_allFigures->removeAll(m_nowContainer);
    delete m_nowContainer;
    m_nowContainer = nullptr;
    RePaintRegion1(0, 0, m_showImage->width(), m_showImage->height());
}

void TTablesAction::enterEvent(QEvent *)
{
    SetMouseTracking(false);
    toSetCanShowPopupMenu(false);
}

void TTablesAction::setMouseCursor()
{
    SetMyCursor(1, 1);
}
