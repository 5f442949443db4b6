#include "tests/common/ModalScript.h"

#include <QApplication>
#include <QDialog>

namespace {
constexpr int PollMs = 10;
}

ModalScript::ModalScript(int stepTimeoutMs, QObject *parent)
    : QObject(parent)
    , m_stepTimeoutMs(stepTimeoutMs)
{
    m_timer.setInterval(PollMs);
    connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
}

void ModalScript::start()
{
    m_next = 0;
    m_waitedMs = 0;
    m_failure.clear();
    m_timer.start();
}

void ModalScript::poll()
{
    if (m_next >= m_steps.size()) {
        m_timer.stop();
        return;
    }
    QWidget *modal = QApplication::activeModalWidget();
    // The dialog just answered may still be on screen for a moment.
    if (modal && modal != m_lastActedOn && modal->isVisible()) {
        if (m_steps[m_next](modal)) {
            m_lastActedOn = modal;
            ++m_next;
            m_waitedMs = 0;
            if (m_next >= m_steps.size())
                m_timer.stop();
            return;
        }
    }
    m_waitedMs += PollMs;
    if (m_waitedMs < m_stepTimeoutMs)
        return;
    m_failure = QStringLiteral("step %1 of %2: no matching modal dialog appeared (active: %3)")
                    .arg(m_next + 1)
                    .arg(m_steps.size())
                    .arg(modal ? QString::fromLatin1(modal->metaObject()->className())
                               : QStringLiteral("none"));
    m_timer.stop();
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
}
