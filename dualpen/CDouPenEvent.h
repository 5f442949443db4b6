#pragma once

#include "dualpen/DouPenRecord.h"

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

// Replays second-pen records as mouse events. The pen belongs to the student,
// so it only ever reaches the student canvas and what lies on it (its tool
// bar and panels); a point over any other window of the program is treated
// as a point over nothing.
class CDouPenEvent : public QObject
{
    Q_OBJECT
public:
    explicit CDouPenEvent(QObject *parent = nullptr);

    // The widget whose subtree the pen may reach.
    void setAllowedRoot(QWidget *root) { m_root = root; }
    // Finds the widget under a global point; QApplication::widgetAt unless a
    // test replaces it.
    void setLocator(std::function<QWidget *(const QPoint &)> locator) { m_locator = std::move(locator); }

    void toResolveMessage(const DouPenMessage &record);

    QWidget *target() const { return m_target; }
    bool isPressed() const { return m_pressed; }

private:
    QWidget *widgetUnder(const QPoint &global) const;
    void send(QWidget *to, QEvent::Type type, const QPoint &global, Qt::MouseButton button);

    QPointer<QWidget> m_root;
    QPointer<QWidget> m_target;
    bool m_pressed = false;
    std::function<QWidget *(const QPoint &)> m_locator;
};
