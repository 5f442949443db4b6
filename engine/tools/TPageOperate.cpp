/*
 * Turns presses and drags into page moves and zoom steps, with the behaviour looked up in the
 * configuration at each event. A zoom is complete within the press, whereas a drag is applied step
 * by step during the moves, with m_lastX and m_lastY holding the point already dealt with. Applied
 * steps are recorded while recording is on, and the whole paint box is repainted after a change.
 */
#include "engine/tools/TPageOperate.h"

#include "document/CWorkPage.h"
#include "document/TPageAttr.h"
#include "services/TkbNowSystemConfig.h"

#include <QMouseEvent>
#include <functional>

TPageOperate::TPageOperate()
{
    toInit();
    m_bMouseDown = false;
}

// Without a configuration the result is 0, which matches no case in the switches, so the page is
// neither moved nor zoomed.
int TPageOperate::mode() const
{
    return m_config ? m_config->nowMode : 0;
}

void TPageOperate::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    toHideSecFrm(0);
    m_bMouseDown = true;
    m_dragging = true;
    const QPointF p = event->position();
    m_pressX = m_lastX = p.x();
    m_pressY = m_lastY = p.y();
    const bool log = getCanAddPlayWorkList() && m_playWorkList;
    // The page may refuse a step it can otherwise take (one that would carry
    // objects past what a lesson can hold): only a step that changed the
    // scale is recorded and repainted.
    auto zoomed = [this](const std::function<void()> &step) {
        // Reads m_pageAttri without a check. Both callers test it further left in the same &&
        // chain, so the lambda does not run when it is null.
        const float before = m_pageAttri->getZoomScaleValue();
        step();
        return m_pageAttri->getZoomScaleValue() != before;
    };
    switch (mode()) {
    case 8:
        CleanSelect();
        if (m_pageAttri && m_pageAttri->getCanZoomOut()
            && zoomed([&] { m_pageAttri->ZoomOutForPoint(p); })) {
            // The record takes 1 for shrinking and 0 for enlarging, together with the clicked
            // point the zoom was centred on.
            if (log)
                m_playWorkList->append(new CWorkPageZoomInOut(1, p));
            RePaintRegion1(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
            toPageView(1);
        }
        break;
    case 7:
        CleanSelect();
        if (m_pageAttri && m_pageAttri->getCanZoomIn()
            && zoomed([&] { m_pageAttri->ZoomInForPoint(p); })) {
            RePaintRegion1(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
            if (log)
                m_playWorkList->append(new CWorkPageZoomInOut(0, p));
            toPageView(1);
        }
        break;
    case 6:
        SetMyCursor(0, 6);
        CleanSelect();
        break;
    default:
        break;
    }
    sendUI(1, 49);
}

void TPageOperate::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::RightButton) || !m_bMouseDown)
        return;
    const QPointF p = event->position();
    m_curX = p.x();
    m_curY = p.y();
    if (mode() != 6 || !m_dragging || !m_pageAttri)
        return;
    const float dx = float(m_curX - m_lastX);
    const float dy = float(m_curY - m_lastY);
    // Only the distance since the previous move is applied: x going from 100 to 104 to 110 gives
    // steps of 4 and 6. Each record carries the same step, so together they add up to the whole
    // drag.
    m_pageAttri->PageMove(dx, dy, false);
    if (getCanAddPlayWorkList() && m_playWorkList)
        m_playWorkList->append(new CWorkPageDrag(dx, dy));
    RePaintRegion1(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
    m_lastX = m_curX;
    m_lastY = m_curY;
}

void TPageOperate::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton || !m_bMouseDown)
        return;
    m_bMouseDown = false;
    m_dragging = false;
    // A zoom may have reached its limit, so the cursor is chosen again; getCanZoomIn or
    // getCanZoomOut then selects 1 in place of 0. After a drag this also undoes the cursor set by
    // the press.
    setMouseCursor();
    // A drag updates the page view once, at its end. Zooms have already done so during the press.
    if (mode() == 6)
        toPageView(1);
}

void TPageOperate::setMouseCursor()
{
    switch (mode()) {
    case 8:
        SetMyCursor(m_pageAttri && m_pageAttri->getCanZoomOut() ? 0 : 1, 8);
        break;
    case 7:
        SetMyCursor(m_pageAttri && m_pageAttri->getCanZoomIn() ? 0 : 1, 7);
        break;
    case 6:
        SetMyCursor(1, 6);
        break;
    default:
        break;
    }
}
