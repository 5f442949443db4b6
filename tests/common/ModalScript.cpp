/*
 * Drives modal dialogs by polling: a repeating timer also fires inside a dialog's own event loop,
 * so poll() can hand the active modal widget to the current step while the test is blocked in
 * exec(). Steps are queued before start(), and fail() ends the run early.
 */
#include "tests/common/ModalScript.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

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
    QWidget *modal = QApplication::activeModalWidget();
    // The QPointer turns null once the dialog is destroyed, which counts as closed here.
    const bool lastStillOpen = m_lastActedOn && m_lastActedOn->isVisible();
    if (m_next >= m_steps.size()) {
        // Keep watching until the last dialog is gone: one that ignored its
        // answer would otherwise hang the test.
        if (!lastStillOpen) {
            m_timer.stop();
            return;
        }
    } else if (modal && modal != m_lastActedOn && modal->isVisible() && m_steps[m_next](modal)) {
        m_lastActedOn = modal;
        ++m_next;
        m_waitedMs = 0;
        return;
    }
    // Counts ticks, not clock time: a 5000 ms limit fails on the 500th tick without progress.
    m_waitedMs += PollMs;
    if (m_waitedMs < m_stepTimeoutMs)
        return;
    // m_next has already moved past the acted step, so it equals that step's 1-based number.
    if (m_next >= m_steps.size())
        fail(QStringLiteral("the dialog of step %1 did not close after its answer").arg(m_next),
             m_lastActedOn);
    else
        fail(QStringLiteral("step %1 of %2: no matching modal dialog appeared (active: %3)")
                 .arg(m_next + 1)
                 .arg(m_steps.size())
                 .arg(modal ? QString::fromLatin1(modal->metaObject()->className())
                            : QStringLiteral("none")),
             modal);
}

void ModalScript::fail(const QString &why, QWidget *modal)
{
    m_failure = why;
    m_timer.stop();
    // Rejecting ends exec() and returns control to the test.
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
}

void ModalScript::chooseFile(QFileDialog *dialog, const QString &name, const QString &filter)
{
    if (!filter.isEmpty())
        dialog->selectNameFilter(filter);
    // selectFile() leaves the field alone while it has the keyboard focus.
    if (auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        field->setText(name);
    else
        dialog->selectFile(name);
    // accept() is protected in QFileDialog, so it is invoked by name, synchronously.
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
}
