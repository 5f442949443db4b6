#include "dualpen/CDouPenEvent.h"

#include "document/ExportRun.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

CDouPenEvent::CDouPenEvent(QObject *parent)
    : QObject(parent)
{
}

QWidget *CDouPenEvent::widgetUnder(const QPoint &global) const
{
    // The pen's events are sent, and sent events pass the modality a real
    // click meets: a modal window (a message, a dialog) holds the pen off
    // the board as it holds the mouse off.
    if (QApplication::activeModalWidget())
        return nullptr;
    QWidget *w = m_locator ? m_locator(global) : QApplication::widgetAt(global);
    if (!w || !m_root)
        return nullptr;
    if (w != m_root && !m_root->isAncestorOf(w))
        return nullptr;
    return w;
}

void CDouPenEvent::send(QWidget *to, QEvent::Type type, const QPoint &global, Qt::MouseButton button)
{
    const QPointF local = to->mapFromGlobal(QPointF(global));
    const Qt::MouseButtons buttons = button == Qt::NoButton ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, QPointF(QCursor::pos()), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

void CDouPenEvent::toResolveMessage(const DouPenMessage &record)
{
    // While an export draws the lesson on a thread of its own, nothing may
    // change it, not even a stroke already under way: the pen is let go.
    if (ExportRun::running()) {
        m_pressed = false;
        m_target = nullptr;
        return;
    }
    const QPoint p(record.x, record.y);
    switch (quint32(record.type)) {
    case 0:
        m_target = widgetUnder(p);
        if (m_target) {
            m_pressed = true;
            send(m_target, QEvent::MouseButtonPress, p, Qt::LeftButton);
        }
        break;
    case 1:
        if (m_pressed) {
            if (m_target)
                send(m_target, QEvent::MouseMove, p, Qt::LeftButton);
        } else {
            m_target = widgetUnder(p);
            if (m_target)
                send(m_target, QEvent::MouseMove, p, Qt::NoButton);
        }
        break;
    case 2:
        m_pressed = false;
        if (QWidget *t = m_target) {
            send(t, QEvent::MouseButtonRelease, p, Qt::LeftButton);
            m_target = nullptr;
        }
        break;
    case 3:
        m_pressed = false;
        m_target = widgetUnder(p);
        if (m_target)
            send(m_target, QEvent::MouseButtonDblClick, p, Qt::LeftButton);
        break;
    default:
        break;
    }
}
