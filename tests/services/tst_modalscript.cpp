#include "tests/common/ModalScript.h"
#include "tests/common/TestTiming.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// The scripted answers that the dialog tests of every subsystem rely on:
// they must act on the right dialog in order, and fail rather than hang.
class TestModalScript : public QObject
{
    Q_OBJECT
private slots:
    void answersDialogsInOrder();
    void missingDialogFailsInsteadOfHanging();
    void dialogIgnoringItsAnswerIsClosed();
};

void TestModalScript::answersDialogsInOrder()
{
    QStringList seen;
    ModalScript script;
    script.on<QMessageBox>([&](QMessageBox *box) {
        seen << box->text();
        box->button(QMessageBox::Ok)->click();
    });
    script.on<QMessageBox>([&](QMessageBox *box) {
        seen << box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    script.start();
    QMessageBox first(QMessageBox::NoIcon, "t", "first", QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(first.exec(), int(QMessageBox::Ok));
    QMessageBox second(QMessageBox::NoIcon, "t", "second", QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(second.exec(), int(QMessageBox::Cancel));
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QCOMPARE(seen, (QStringList{"first", "second"}));
}

void TestModalScript::missingDialogFailsInsteadOfHanging()
{
    ModalScript script(200);
    script.on<QMessageBox>([](QMessageBox *box) { box->accept(); });
    script.start();
    // A different kind of dialog appears: the script gives up and closes it.
    QDialog other;
    // Closed by the script's own timer, in its time even on a loaded machine.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(other.exec(), int(QDialog::Rejected));
    QVERIFY(clock.elapsed() < kWindowWaitMs);
    QVERIFY(!script.isDone());
    QVERIFY(script.failure().contains("QDialog"));
}

void TestModalScript::dialogIgnoringItsAnswerIsClosed()
{
    ModalScript script(200);
    script.on<QDialog>([](QDialog *) {});
    script.start();
    QDialog stubborn;
    QCOMPARE(stubborn.exec(), int(QDialog::Rejected));
    QVERIFY(!script.isDone());
    QVERIFY(script.failure().contains("did not close"));
}

QTEST_MAIN(TestModalScript)
#include "tst_modalscript.moc"
