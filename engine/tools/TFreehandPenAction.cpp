#include "engine/tools/TFreehandPenAction.h"

#include "document/CWorkObject.h"
#include "document/BrushPen.h"
#include "document/FigureContainer.h"
#include "document/Pen.h"
#include "document/Pencil.h"
#include "document/PencilAutoAmend.h"
#include "document/RowBrush.h"
#include "document/RowPen.h"
#include "services/OSInfo.h"
#include "services/TkbNowSystemConfig.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

TFreehandPenAction::TFreehandPenAction()
{
    m_bMouseDown = false;
    m_bPencil = false;
    toInit();
}

void TFreehandPenAction::toDraw(QPainter *)
{
    // The stroke goes straight into the back buffer; there is no overlay.
}

BaseFigure *TFreehandPenAction::createFigure()
{
    if (!m_config)
        return nullptr;
    const QColor colour = getPenColor(m_config->drawColor, m_config->windowMode,
                                      OSInfo::isLinux());
    const int width = m_config->drawWidth;
    switch (m_config->lastDrawKind) {
    case 2:
        return new Pen(colour, width);
    case 3:
        return new BrushPen(colour, width);
    case 4:
        return new RowPen(colour, width);
    case 5:
        return new RowBrush(QList<QColor>(m_config->rowBrushColors), width);
    default:
        return new Pencil(width, colour, m_config->penCilStartArrow,
                          m_config->penCilEndArrow);
    }
}

void TFreehandPenAction::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton || !m_config || !m_allFigures || !m_showImage)
        return;

    toHideSecFrm(0);
    m_bPencil = false;
    m_bMouseDown = true;

    const int kind = m_config->lastDrawKind;
    m_nowContainer = new FigureContainer(createFigure());
    m_bPencil = kind < 2 || kind > 5;
    m_nowContainer->toSetWindowMode(m_config->windowMode);

    // The brush keeps the page as it was before the stroke, so that release
    // can paint it back in one fill instead of re-rendering the page.
    toSetBrush();
    {
        QPainter painter(m_showImage);
        toSetReverseColor(m_nowContainer);
        m_nowContainer->toDraw_MouseDown(&painter, event->position());
    }
    m_allFigures->append(m_nowContainer);
}

void TFreehandPenAction::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bMouseDown || !m_nowContainer || !m_showImage)
        return;
    QRectF changed;
    {
        QPainter painter(m_showImage);
        m_nowContainer->toDraw_MouseMove(&painter, event->position(), nullptr);
        changed = m_nowContainer->getDrawRegion();
    }
    RePaintRegion2(int(changed.x()), int(changed.y()), int(changed.width()),
                   int(changed.height()));
}

void TFreehandPenAction::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton || !m_bMouseDown || !m_nowContainer || !m_showImage)
        return;
    m_bMouseDown = false;

    m_showImage->fill(Qt::transparent);
    QPainter painter(m_showImage);
    m_nowContainer->toDraw_MouseUp(&painter, event->position());

    bool replaced = false;
    if (m_bPencil && m_config && m_config->penCilAmend) {
        PencilAutoAmend amend(m_nowContainer);
        FigureContainer *answer = amend.getAutoAmendObject(replaced);
        m_nowContainer = answer;
        m_nowContainer->setRect();
        if (replaced) {
            // The pencil's container was the last entry since the press.
            if (m_allFigures && !m_allFigures->isEmpty())
                (*m_allFigures)[m_allFigures->size() - 1] = m_nowContainer;
            toPageView(0);
            RePaintRegion1(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
            addOneUnDo();
        }
    }

    if (!replaced) {
        m_nowContainer->setRect();
        if (QBrush *brush = getDrawBrush())
            painter.fillRect(QRect(0, 0, getPaintBoxWidth(), getPaintBoxHeight()), *brush);
        m_nowContainer->toDraw(&painter, true, nullptr);
        RePaintRegion0(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
        addOneUnDo();
        toPageView(0);
    }

    if (getCanAddPlayWorkList() && m_playWorkList)
        m_playWorkList->append(new CWorkCreate(m_nowContainer));

    toSetCtlsEnabled();
    painter.end();
    toSetBrush();
}

void TFreehandPenAction::mouseDoubleClickEvent(QMouseEvent *) {}

void TFreehandPenAction::enterEvent(QEvent *)
{
    SetMouseTracking(false);
    toSetCanShowPopupMenu(false);
}

void TFreehandPenAction::leaveEvent(QEvent *) {}

void TFreehandPenAction::setMouseCursor()
{
    SetMyCursor(1, 1);
}
