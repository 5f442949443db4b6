#include "engine/TAcionCategory.h"
#include "engine/tools/TFreehandPenAction.h"
#include "engine/tools/TSelectionAction.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/TestAppDir.h"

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
        QTest::addColumn<bool>("freehand");
        for (int kind = 1; kind <= 5; ++kind)
            QTest::newRow(qPrintable(QStringLiteral("draw %1").arg(kind))) << 1 << kind << true;
        QTest::newRow("draw 6") << 1 << 6 << false;
        QTest::newRow("draw 16 (text kind outside text mode)") << 1 << 16 << false;
        QTest::newRow("select, pencil kind kept") << 2 << 1 << false;
        QTest::newRow("erase") << 3 << 1 << false;
        QTest::newRow("mode 0") << 0 << 1 << false;
        QTest::newRow("mode 9") << 9 << 1 << false;
    }

    void toolByModeAndKind()
    {
        QFETCH(int, mode);
        QFETCH(int, kind);
        QFETCH(bool, freehand);
        TAcionCategory registry;
        TPaintBoxAbstractAction *expected = freehand
            ? static_cast<TPaintBoxAbstractAction *>(registry.getFreehandPenAction())
            : registry.getSelectionAction();
        QCOMPARE(registry.actionFor(mode, kind), expected);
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
        config.LoadKindActionIndex(79);
        QCOMPARE(registry.getAction(), registry.getFreehandPenAction());
    }

    void selectionIsSharedWithinACanvasOnly()
    {
        TAcionCategory main;
        TAcionCategory label;
        QVERIFY(main.getSelectionAction()->getSelFiguresList());
        QCOMPARE(main.getFreehandPenAction()->getSelFiguresList(),
                 main.getSelectionAction()->getSelFiguresList());
        QVERIFY(main.getSelectionAction()->getSelFiguresList()
                != label.getSelectionAction()->getSelFiguresList());
    }
};

QTEST_MAIN(TestRegistry)
#include "tst_registry.moc"
