/*
 * Asks a TAcionCategory for tools in two ways: directly, by handing actionFor a mode and a draw
 * kind, and through getAction, which answers from the TkbNowSystemConfig attached beforehand.
 * Results are compared by pointer with the registry's own getters, or by dynamic_cast where the
 * class is what counts. One test also drives the elastic line tool with a mouse press, after
 * giving the registry its configuration, page and image. Each test builds its own registry, so no
 * selection or half-drawn line passes from one to the next.
 */
#include "engine/TAcionCategory.h"
#include "document/TPageAttr.h"
#include "engine/tools/TEraserAction.h"
#include "engine/tools/TFillAction.h"
#include "engine/tools/TFreehandPenAction.h"
#include "engine/tools/TLineShapeActions.h"
#include "engine/tools/TPageOperate.h"
#include "engine/tools/TPieBarAction.h"
#include "engine/tools/TTablesAction.h"
#include "engine/tools/TSelectionAction.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/TestAppDir.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QTest>

// The current tool follows the live configuration's mode and draw kind, and
// every tool of one canvas shares that canvas's selection.
class TestRegistry : public QObject
{
    Q_OBJECT
private slots:
    void toolByModeAndKind_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("tool");
        for (int kind = 1; kind <= 5; ++kind)
            QTest::newRow(qPrintable(QStringLiteral("draw %1").arg(kind))) << 1 << kind << "freehand";
        // Kind 6 has no tool of its own even in mode 1, so the selection tool answers.
        QTest::newRow("draw 6") << 1 << 6 << "select";
        QTest::newRow("line") << 1 << 7 << "line";
        QTest::newRow("shape") << 1 << 10 << "shape";
        QTest::newRow("function") << 1 << 11 << "function";
        QTest::newRow("elastic line") << 1 << 12 << "elastic";
        QTest::newRow("one right click") << 1 << 72 << "oneright";
        QTest::newRow("pie chart") << 1 << 13 << "piebar";
        QTest::newRow("bar chart") << 1 << 14 << "piebar";
        QTest::newRow("table") << 1 << 15 << "tables";
        QTest::newRow("draw 16 (text kind outside text mode)") << 1 << 16 << "select";
        QTest::newRow("draw 74 (fill kind outside fill mode)") << 1 << 74 << "select";
        // From here on the mode outranks the kind: 12 gives the elastic line in mode 1 but the
        // eraser in mode 3.
        QTest::newRow("select, pencil kind kept") << 2 << 1 << "select";
        QTest::newRow("erase") << 3 << 1 << "eraser";
        QTest::newRow("erase, elastic kind kept") << 3 << 12 << "eraser";
        QTest::newRow("fill") << 5 << 1 << "fill";
        QTest::newRow("page drag") << 6 << 1 << "page";
        QTest::newRow("zoom in") << 7 << 1 << "page";
        QTest::newRow("zoom out") << 8 << 1 << "page";
        // Modes 0 and 9 lie on either side of the ones above; both must fall back to the selection
        // tool rather than to null.
        QTest::newRow("mode 0") << 0 << 1 << "select";
        QTest::newRow("mode 9") << 9 << 1 << "select";
    }

    void toolByModeAndKind()
    {
        QFETCH(int, mode);
        QFETCH(int, kind);
        QFETCH(QString, tool);
        TAcionCategory registry;
        TPaintBoxAbstractAction *got = registry.actionFor(mode, kind);
        // All entries are worked out for every row, but only the one the row names is looked at.
        // dynamic_cast also accepts a subclass, so several entries may be true at once.
        const QHash<QString, bool> is{
            {"freehand", dynamic_cast<TFreehandPenAction *>(got) != nullptr},
            {"select", got == registry.getSelectionAction()},
            {"line", dynamic_cast<TStraightLineAction *>(got) != nullptr},
            {"shape", dynamic_cast<TGeometryPlaneSolidAction *>(got) != nullptr},
            {"function", dynamic_cast<TFunctionAction *>(got) != nullptr},
            {"elastic", got == registry.getElasticLineAction()},
            {"oneright", dynamic_cast<TOneRightMouseAction *>(got) != nullptr},
            {"eraser", got == registry.getEraserAction()},
            {"fill", dynamic_cast<TFillAction *>(got) != nullptr},
            {"page", dynamic_cast<TPageOperate *>(got) != nullptr},
            {"piebar", got == registry.getPieBarAction()},
            {"tables", got == registry.getTablesAction()},
        };
        // value() gives false for a name that is not in the table, so a misspelt tool in a row
        // fails here instead of passing.
        QVERIFY2(is.value(tool), qPrintable(tool));
        // Every tool sees the canvas's one selection.
        QCOMPARE(got->getSelFiguresList(), registry.getSelectionAction()->getSelFiguresList());
    }

    // Ending an elastic line reaches the tool only while it is the tool in use.
    void endElasticLineOnlyInItsMode()
    {
        // Declared before the configuration, so it is set up first and destroyed last.
        TestAppDir appDir;
        TkbNowSystemConfig config;
        TAcionCategory registry;
        registry.SetNowSystemConfig(&config);
        TPageAttr page(Qt::white);
        registry.SetPageAttri(&page);
        QPixmap image(200, 200);
        registry.SetShowDrawImage(&image);
        config.LoadKindActionIndex(12);
        TElasticLineAction *elastic = registry.getElasticLineAction();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        elastic->mousePressEvent(&press);
        QVERIFY(elastic->isDrawing());
        // Another kind is chosen while the line is still open. The call that follows must leave it
        // open, and only going back to 12 lets the same call end it.
        config.LoadKindActionIndex(73);
        registry.toEndElasticLineDraw();
        QVERIFY(elastic->isDrawing());
        config.LoadKindActionIndex(12);
        registry.toEndElasticLineDraw();
        QVERIFY(!elastic->isDrawing());
        // The ended line has become one object on the page.
        QCOMPARE(page.getFCList()->size(), 1);
    }

    void followsTheConfiguration()
    {
        TestAppDir appDir;
        TkbNowSystemConfig config;
        TAcionCategory registry;
        // Without a configuration the selection tool answers.
        QCOMPARE(registry.getAction(), registry.getSelectionAction());
        registry.SetNowSystemConfig(&config);
        config.LoadKindActionIndex(3);
        QCOMPARE(registry.getAction(), registry.getFreehandPenAction());
        config.LoadKindActionIndex(71);
        QCOMPARE(registry.getAction(), registry.getSelectionAction());
        // Recording keeps the tool that was in use.
        config.LoadKindActionIndex(4);
        // Index 4 has just brought the pen back after the selection tool, so the pen can only be
        // the tool kept from before 79; a fallback would give the selection tool.
        config.LoadKindActionIndex(79);
        QCOMPARE(registry.getAction(), registry.getFreehandPenAction());
    }

    void selectionIsSharedWithinACanvasOnly()
    {
        TAcionCategory main;
        TAcionCategory label;
        // Checked first, since two null lists would pass the comparison below.
        QVERIFY(main.getSelectionAction()->getSelFiguresList());
        QCOMPARE(main.getFreehandPenAction()->getSelFiguresList(),
                 main.getSelectionAction()->getSelFiguresList());
        QVERIFY(main.getSelectionAction()->getSelFiguresList()
                != label.getSelectionAction()->getSelFiguresList());
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestRegistry)
#include "tst_registry.moc"
