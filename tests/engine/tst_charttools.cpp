#include "ToolBoard.h"

#include "document/FigureContainer.h"
#include "engine/selection/CGraphicRunType.h"
#include "engine/selection/CSetFigureAttri.h"
#include "engine/tools/TPieBarAction.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/PieBar.h"
#include "instruments/PieBarItem.h"
#include "instruments/Tables.h"
#include "document/CWorkObject.h"
#include "tests/document/DocTestPages.h"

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

// A bar chart of two bars at (100, 100), 400 x 400, on the board's page.
PieBar *addBarChart(Board &b, QColor back, float second)
{
    auto *chart = new PieBar(QStringLiteral("T"), 1, 100, 100, 400, 400, back, false, 0);
    chart->AddPieItemOrBarItem(1, 5, QColor(200, 0, 0), QStringLiteral("a"));
    chart->AddPieItemOrBarItem(1, second, QColor(0, 200, 0), QStringLiteral("b"));
    chart->setTitleLegondValue(0);
    auto *c = new FigureContainer(chart);
    c->setRect();
    b.page.getFCList()->append(c);
    return chart;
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
    // Selected, a bar chart's bar top drags the bar's value; anywhere else
    // inside the frame the chart moves. One undo step and one replacing
    // record per item drag.
    void draggingABarTop()
    {
        Board b(0);
        PieBar *chart = addBarChart(b, Qt::white, 10);
        FigureContainer *c = b.page.getFCList()->last();
        b.config.LoadKindActionIndex(71);
        const auto *bar = static_cast<BarItem *>(chart->item(0));
        const QPointF top = chart->position() + bar->front.at(0) + QPointF(5, 1);
        b.mouse(QEvent::MouseButtonPress, top);
        b.mouse(QEvent::MouseButtonRelease, top);
        QVERIFY(c->getSelected());
        QCOMPARE(c->getDragType(float(top.x()), float(top.y())), 8);
        const int undo = b.undo.getCount();
        b.page.getPlayWorkList()->clear();

        const float step = chart->axes().tickSpacing;
        b.mouse(QEvent::MouseButtonPress, top);
        b.mouse(QEvent::MouseMove, top - QPointF(0, step));
        b.mouse(QEvent::MouseMove, top - QPointF(0, 2 * step));
        b.mouse(QEvent::MouseButtonRelease, top - QPointF(0, 2 * step));
        QCOMPARE(chart->getItemValue(0), 5.0f + 2 * chart->axes().valueStep);
        QCOMPARE(chart->position(), QPointF(100, 100));
        QCOMPARE(b.undo.getCount(), undo + 1);
        QCOMPARE(b.page.getPlayWorkList()->size(), 1);
        QCOMPARE(b.page.getPlayWorkList()->last()->getWorkId(), qint16(CBasicWork::WorkReplace));

        // Inside the frame away from the bars, the whole chart moves.
        const QPointF inside(130, 130);
        b.mouse(QEvent::MouseButtonPress, inside);
        b.mouse(QEvent::MouseMove, inside + QPointF(10, 5));
        b.mouse(QEvent::MouseButtonRelease, inside + QPointF(10, 5));
        QCOMPARE(chart->position(), QPointF(110, 105));
    }

    // The paint bucket reaches charts (a plain colour only) and tables, even
    // under a stroke drawn later; a chart with another fill style is passed
    // by and the click seed-fills instead.
    void fillToolReachesChartsAndTables_data()
    {
        QTest::addColumn<bool>("table");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("onItem");
        QTest::addColumn<bool>("strokeOver");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("colour on a bar") << false << 1 << true << false << "bar";
        QTest::newRow("colour on a bar under a stroke") << false << 1 << true << true << "bar";
        QTest::newRow("colour beside the bars") << false << 1 << false << false << "back";
        QTest::newRow("hatch on a bar") << false << 2 << true << false << "seed";
        QTest::newRow("hatch on a table") << true << 2 << true << false << "table";
        QTest::newRow("colour on a table under a stroke") << true << 1 << true << true << "table";
        QTest::newRow("no fill on a table") << true << 0 << true << false << "table";
    }

    void fillToolReachesChartsAndTables()
    {
        QFETCH(bool, table);
        QFETCH(int, style);
        QFETCH(bool, onItem);
        QFETCH(bool, strokeOver);
        QFETCH(QString, outcome);
        Board b(0);
        PieBar *chart = nullptr;
        Tables *grid = nullptr;
        QPointF at;
        if (table) {
            grid = new Tables(Qt::black, 2, 2, 2);
            grid->toDraw_MouseDown(nullptr, QPointF(100, 100));
            grid->toDraw_MouseMove(nullptr, QPointF(300, 200), nullptr);
            grid->toDraw_MouseUp(nullptr, QPointF(300, 200));
            auto *c = new FigureContainer(grid);
            c->setRect();
            b.page.getFCList()->append(c);
            at = QPointF(150, 130);
        } else {
            chart = addBarChart(b, QColor(255, 255, 255, 127), 3);
            const auto *bar = static_cast<BarItem *>(chart->item(0));
            at = onItem ? chart->position() + (bar->front[0] + bar->front[2]) / 2 : QPointF(110, 490);
        }
        if (strokeOver)
            b.page.getFCList()->append(DocTest::makeStroke({at - QPointF(40, 0), at + QPointF(40, 0)}));
        const int before = int(b.page.getFCList()->size());
        b.config.LoadKindActionIndex(74);
        b.config.toolFillAttri.setFillStyle(style);
        b.config.toolFillAttri.setColorFillColor(QColor(10, 20, 250));
        b.mouse(QEvent::MouseButtonPress, at);
        b.mouse(QEvent::MouseButtonRelease, at);

        QCOMPARE(b.undo.getCount(), 1);
        if (outcome == "seed") {
            QCOMPARE(b.page.getFCList()->size(), before + 1);
            QVERIFY(b.page.getFCList()->last()->isFillFigure());
            QCOMPARE(chart->getItemColor(0), QColor(200, 0, 0));
            QVERIFY(b.page.getPlayWorkList()->isEmpty());
            return;
        }
        QCOMPARE(b.page.getFCList()->size(), before);
        QCOMPARE(b.page.getPlayWorkList()->size(), 1);
        QCOMPARE(b.page.getPlayWorkList()->last()->getWorkId(), qint16(CBasicWork::WorkReplace));
        QVERIFY(!b.page.getFCList()->first()->getSelected());
        if (outcome == "table") {
            QCOMPARE(grid->getFillAttribute()->getFillStyle(), style);
        } else if (outcome == "bar") {
            QCOMPARE(chart->getItemColor(0), QColor(10, 20, 250));
            QCOMPARE(chart->getItemColor(1), QColor(0, 200, 0));
        } else {
            QCOMPARE(chart->getBackColor(), QColor(10, 20, 250));
            QCOMPARE(chart->getItemColor(0), QColor(200, 0, 0));
        }
    }
};

QTEST_MAIN(TestChartTools)
#include "tst_charttools.moc"
