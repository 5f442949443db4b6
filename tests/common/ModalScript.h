#pragma once

#include <QList>
#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers modal dialogs from inside their exec(), in order: each step waits
// for the next modal widget of its type and acts on it (clicks a button,
// presses a key, fills in a file name). A step that finds no such dialog
// within the time limit fails the script and rejects whatever modal dialog is
// open, so that a test never hangs.
//
//     ModalScript script;
//     script.on<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
//     script.start();
//     const int answer = box.saveMessageBox();
//     QVERIFY2(script.isDone(), qPrintable(script.failure()));
class ModalScript : public QObject
{
    Q_OBJECT
public:
    explicit ModalScript(int stepTimeoutMs = 5000, QObject *parent = nullptr);

    template <class T, class Act>
    ModalScript &on(Act act)
    {
        m_steps.append([act](QWidget *w) {
            T *t = qobject_cast<T *>(w);
            if (!t)
                return false;
            act(t);
            return true;
        });
        return *this;
    }

    void start();
    // Every step has acted and the last dialog acted on has closed.
    bool isDone() const
    {
        return m_next == m_steps.size() && m_failure.isEmpty()
            && !(m_lastActedOn && m_lastActedOn->isVisible());
    }
    QString failure() const { return m_failure; }

    // Answers a shown file dialog as a user would: picks the name filter
    // (when given), types the name into the file-name field and accepts.
    static void chooseFile(QFileDialog *dialog, const QString &name,
                           const QString &filter = QString());

private slots:
    void poll();

private:
    void fail(const QString &why, QWidget *modal);

    QList<std::function<bool(QWidget *)>> m_steps;
    qsizetype m_next = 0;
    QPointer<QWidget> m_lastActedOn;
    QTimer m_timer;
    int m_stepTimeoutMs;
    int m_waitedMs = 0;
    QString m_failure;
};
