#include "classroom/CRandom.h"
#include "classroom/setrandom.h"
#include "engine/menus/ModalRun.h"
#include "services/CMessageBox.h"
#include "tests/common/ModalScript.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {
// Answers the settings dialog with a count and a maximum typed in.
void answerSettings(int count, int max, bool accept = true)
{
    ModalRun::setDialogRunner([=](QDialog *d) {
        auto *dialog = qobject_cast<setrandom *>(d);
        if (!dialog)
            return 0;
        // The dialog always opens at 49 and 7.
        if (dialog->maxspinBox->value() != 49 || dialog->numberspinBox->value() != 7)
            return 0;
        dialog->numberspinBox->setValue(count);
        dialog->maxspinBox->setValue(max);
        return accept ? 1 : 0;
    });
}

QString sheet(CRandom &r, int k)
{
    return r.cell(k)->styleSheet();
}

} // namespace

class TestRandomPicker : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ModalRun::setDialogRunner({}); }

    void layout_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("xs");
        QTest::newRow("1") << 1 << QList<int>{189};
        QTest::newRow("2") << 2 << QList<int>{160, 217};
        QTest::newRow("3") << 3 << QList<int>{132, 189, 245};
        QTest::newRow("4") << 4 << QList<int>{103, 160, 217, 274};
        QTest::newRow("5") << 5 << QList<int>{75, 132, 189, 245, 302};
        QTest::newRow("6") << 6 << QList<int>{46, 103, 160, 217, 274, 331};
        QTest::newRow("7") << 7 << QList<int>{0, 60, 120, 180, 240, 300, 360};
    }
    void layout()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, xs);
        CRandom r;
        answerSettings(count, 49);
        r.setButton->click();
        for (int k = 1; k <= CRandom::kCells; ++k) {
            if (k <= count) {
                QCOMPARE(r.cell(k)->geometry(), QRect(xs.at(k - 1), 50, 57, 57));
                // Before any draw every cell counts as holding its 8.
                QCOMPARE(sheet(r, k), QStringLiteral("background-image:url(:/RanDom/8.jpg);"));
                QCOMPARE(r.cell(k)->frameShape(), QFrame::Box);
            } else {
                QCOMPARE(sheet(r, k), QStringLiteral("background-image:url();"));
                QCOMPARE(r.cell(k)->frameShape(), QFrame::NoFrame);
            }
        }
    }

    void refusedSettingsFallBack_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("max");
        QTest::newRow("maximum below count") << 5 << 3;
        QTest::newRow("empty count") << 0 << 10;
    }
    void refusedSettingsFallBack()
    {
        QFETCH(int, count);
        QFETCH(int, max);
        CRandom r;
        ModalRun::setDialogRunner([=](QDialog *d) {
            auto *dialog = static_cast<setrandom *>(d);
            dialog->maxspinBox->setValue(max);
            dialog->numberspinBox->setValue(count);
            if (count == 0)
                dialog->numberspinBox->findChild<QLineEdit *>()->clear();
            return 1;
        });
        ModalScript script;
        script.on<CMessageBox>([](CMessageBox *box) { box->accept(); });
        script.start();
        r.setButton->click();
        QVERIFY2(script.isDone(), qPrintable(script.failure()));
        QCOMPARE(r.count(), 7);
        QCOMPARE(r.maximum(), 49);
        QCOMPARE(r.cell(1)->geometry(), QRect(0, 50, 57, 57));
    }

    void cancelledSettingsChangeNothing()
    {
        CRandom r;
        answerSettings(3, 20);
        r.setButton->click();
        answerSettings(5, 30, false);
        r.setButton->click();
        QCOMPARE(r.count(), 3);
        QCOMPARE(r.maximum(), 20);
        QCOMPARE(r.cell(4)->frameShape(), QFrame::NoFrame);
    }

    void drawsDistinctNumbersInRange_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("max");
        QTest::newRow("all of 1..7") << 7 << 7;
        QTest::newRow("one of one") << 1 << 1;
        QTest::newRow("three of 10") << 3 << 10;
    }
    void drawsDistinctNumbersInRange()
    {
        QFETCH(int, count);
        QFETCH(int, max);
        CRandom r;
        answerSettings(count, max);
        r.setButton->click();
        r.startButton->click();
        QVERIFY(r.isDrawing());
        for (int k = 1; k <= count; ++k)
            QCOMPARE(sheet(r, k), QStringLiteral("background-image:url(:/RanDom/%1.jpg);").arg(count));
        // A click during the draw is ignored.
        r.startButton->click();
        for (int k = 1; k <= count; ++k)
            for (int t = 0; t < CRandom::kTicks; ++t) {
                r.tick(k);
                QVERIFY(r.number(k) >= 1 && r.number(k) <= max);
            }
        QVERIFY(!r.isDrawing());
        QSet<int> seen;
        for (int k = 1; k <= count; ++k) {
            seen.insert(r.number(k));
            QCOMPARE(sheet(r, k), QStringLiteral("background-image:url(:/RanDom/%1.jpg);").arg(r.number(k)));
        }
        QCOMPARE(seen.size(), count);
    }

    void drawWithTimersRunsCellsInTurn()
    {
        CRandom r;
        answerSettings(2, 49);
        r.setButton->click();
        r.startButton->click();
        // Cell 1 ends after its 51 ticks while cell 2 still shows the count.
        QTRY_VERIFY_WITH_TIMEOUT(
            sheet(r, 1) != QStringLiteral("background-image:url(:/RanDom/2.jpg);") || !r.isDrawing(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!r.isDrawing(), 30000);
        QVERIFY(r.number(1) != r.number(2));
    }

    void noNumberLeftEndsTheDraw()
    {
        // Cells 1 and 2 of a three-cell draw from 1..3 end on 1 and 2 in a
        // third of all draws; then count and maximum drop to 2 while cell 3
        // runs, and no number is left for it.
        for (int attempt = 0; attempt < 60; ++attempt) {
            CRandom r;
            r.seed(quint32(attempt));
            answerSettings(3, 3);
            r.setButton->click();
            r.startButton->click();
            for (int k = 1; k <= 2; ++k)
                for (int t = 0; t < CRandom::kTicks; ++t)
                    r.tick(k);
            if (r.number(1) + r.number(2) != 3)
                continue;
            answerSettings(2, 2);
            r.setButton->click();
            QVERIFY(r.isDrawing());
            r.tick(3);
            QVERIFY(!r.isDrawing());
            return;
        }
        QFAIL("no draw ended on 1 and 2 in 60 attempts");
    }

    void settingsAfterDrawKeepNumbers()
    {
        CRandom r;
        answerSettings(3, 49);
        r.setButton->click();
        r.startButton->click();
        for (int k = 1; k <= 3; ++k)
            for (int t = 0; t < CRandom::kTicks; ++t)
                r.tick(k);
        const int first = r.number(1);
        answerSettings(5, 49);
        r.setButton->click();
        QCOMPARE(sheet(r, 1), QStringLiteral("background-image:url(:/RanDom/%1.jpg);").arg(first));
        QCOMPARE(sheet(r, 5), QStringLiteral("background-image:url();"));
        QCOMPARE(r.cell(5)->frameShape(), QFrame::StyledPanel);
        answerSettings(2, 49);
        r.setButton->click();
        QCOMPARE(r.cell(2)->frameShape(), QFrame::Box);
        QCOMPARE(sheet(r, 3), QStringLiteral("background-image:url();"));
        QCOMPARE(r.cell(3)->frameShape(), QFrame::NoFrame);
    }
};

QTEST_MAIN(TestRandomPicker)
#include "tst_randompicker.moc"
