#include "ToolBoard.h"

#include "document/FigureContainer.h"
#include "engine/selection/CGraphicRunType.h"
#include "engine/selection/CSetFigureAttri.h"
#include "engine/tools/TPieBarAction.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/PieBar.h"
#include "instruments/Tables.h"

#include <QtTest>

namespace {

BaseFigure *onlyFigure(Board &b, int i = 0)
{
    return b.page.getFCList()->at(i)->getABFList().first();
}

NewChartAnswers threeRows()
{
    NewChartAnswers a;
    a.title = QStringLiteral("Fruit");
    a.xTitle = QStringLiteral("Kind");
    a.yTitle = QStringLiteral("Count");
    a.transparency = 50;
    for (int i = 0; i < 3; ++i)
        a.rows.append(TableData{QStringLiteral("r%1").arg(i), QColor(200, 10 * i, 0, 178), 178, i + 1});
    return a;
}

} // namespace

class TestChartTools : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerInstrumentKinds(); }
    void cleanup() { TPieBarAction::setDialogRunner(nullptr); }

    void pieChartIsCentredOnTheClick()
    {
        Board b(0);
        b.config.LoadKindActionIndex(13);
        int asked = -1;
        TPieBarAction::setDialogRunner([&](int kind, NewChartAnswers *a) {
            asked = kind;
            *a = threeRows();
            return true;
        });
        b.mouse(QEvent::MouseButtonPress, QPointF(500, 400));
        b.mouse(QEvent::MouseButtonRelease, QPointF(500, 400));
        QCOMPARE(asked, 13);
        QCOMPARE(b.page.getFCList()->size(), 1);
        auto *chart = static_cast<PieBar *>(onlyFigure(b));
        QCOMPARE(chart->getFigureType(), int(FigureType::PieBar));
        QCOMPARE(chart->getMoreMsgRect().rect, QRectF(300, 200, 400, 400));
        QCOMPARE(chart->getItemsListSize(), 3);
        QCOMPARE(chart->getItemTitle(2), QStringLiteral("r2"));
        QCOMPARE(chart->getItemColor(1).alpha(), 178);
        QCOMPARE(chart->getXTitleString(), QStringLiteral("X Axes"));
        QCOMPARE(chart->getYTitleString(), QStringLiteral("Y Axes"));
        QCOMPARE(chart->getBackColorTran(), 127);
        QCOMPARE(b.undo.getCount(), 1);
        QCOMPARE(b.page.getPlayWorkList()->size(), 1);
        // A one-object kind: the selection tool is current again.
        QCOMPARE(b.config.nowMode, 2);

        QList<FigureContainer *> selected{b.page.getFCList()->first()};
        selected.first()->setSelected(true);
        CGraphicRunType kinds(b.page.getFCList(), &selected);
        QVERIFY(kinds.havePieBar && kinds.havePie && !kinds.haveBar);
        CSetFigureAttri attri(b.page.getFCList(), &selected, nullptr);
        QCOMPARE(attri.getPieBar(), chart);
        QCOMPARE(attri.getTables(), nullptr);
    }

    void barChartTakesTheAxisTitles()
    {
        Board b(0);
        b.config.LoadKindActionIndex(14);
        TPieBarAction::setDialogRunner([](int kind, NewChartAnswers *a) {
            *a = threeRows();
            return kind == 14;
        });
        b.mouse(QEvent::MouseButtonPress, QPointF(300, 300));
        auto *chart = static_cast<PieBar *>(onlyFigure(b));
        QCOMPARE(chart->getFiChartType(), 1);
        QCOMPARE(chart->getXTitleString(), QStringLiteral("Kind"));
        QCOMPARE(chart->getYTitleString(), QStringLiteral("Count"));
        QList<FigureContainer *> selected{b.page.getFCList()->first()};
        selected.first()->setSelected(true);
        CGraphicRunType kinds(b.page.getFCList(), &selected);
        QVERIFY(kinds.haveBar && !kinds.havePie);
    }

    void cancelledOrEmptyChartAddsNothing_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("rows");
        QTest::newRow("cancelled") << false << true;
        QTest::newRow("no rows") << true << false;
    }

    void cancelledOrEmptyChartAddsNothing()
    {
        QFETCH(bool, accept);
        QFETCH(bool, rows);
        Board b(0);
        b.config.LoadKindActionIndex(13);
        TPieBarAction::setDialogRunner([&](int, NewChartAnswers *a) {
            if (rows)
                *a = threeRows();
            return accept;
        });
        b.mouse(QEvent::MouseButtonPress, QPointF(300, 300));
        b.mouse(QEvent::MouseButtonPress, QPointF(300, 300), Qt::RightButton);
        QVERIFY(b.page.getFCList()->isEmpty());
        QCOMPARE(b.undo.getCount(), 0);
    }

    void tableDrag_data()
    {
        QTest::addColumn<QPointF>("release");
        QTest::addColumn<bool>("move");
        QTest::addColumn<bool>("kept");
        QTest::newRow("2 px apart after moving") << QPointF(102, 100) << true << false;
        QTest::newRow("4 px apart after moving") << QPointF(104, 103) << true << true;
        QTest::newRow("no move event") << QPointF(300, 200) << false << false;
        QTest::newRow("flat drag") << QPointF(300, 100) << true << false;
        QTest::newRow("a real table") << QPointF(340, 220) << true << true;
    }

    void tableDrag()
    {
        QFETCH(QPointF, release);
        QFETCH(bool, move);
        QFETCH(bool, kept);
        Board b(0);
        b.config.LoadKindActionIndex(15);
        b.config.tableRows = 2;
        b.config.tableColumns = 3;
        b.mouse(QEvent::MouseButtonPress, QPointF(100, 100));
        if (move)
            b.mouse(QEvent::MouseMove, release);
        b.mouse(QEvent::MouseButtonRelease, release);
        QCOMPARE(b.page.getFCList()->size(), kept ? 1 : 0);
        QCOMPARE(b.undo.getCount(), kept ? 1 : 0);
        QCOMPARE(b.page.getPlayWorkList()->size(), kept ? 1 : 0);
        QCOMPARE(b.config.nowMode, 2);
        if (!kept)
            return;
        auto *table = static_cast<Tables *>(onlyFigure(b));
        QCOMPARE(table->getTableRowNum(), 2);
        QCOMPARE(table->getTableColNum(), 3);
        QCOMPARE(table->cells().size(), 6);
        QCOMPARE(table->position(), QPointF(100, 100));
    }
};

QTEST_MAIN(TestChartTools)
#include "tst_charttools.moc"
