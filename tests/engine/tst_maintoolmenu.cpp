// The floating tool bar's file menu: its items in order, each running its
// one command, and only quit offered while the desktop is annotated.

#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "engine/menus/CMainToolMenu.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/TestAppDir.h"

#include <QAction>
#include <QTest>

namespace {

// Records which file command ran instead of running it.
class RecordingManager : public TGolbalManager
{
public:
    // The commands in the order they ran. The overrides only append here, so the whole list can be
    // compared with the menu order.
    QStringList ran;
    bool NewFile_CallBack() override { ran << "new"; return true; }
    bool Open_CallBack() override { ran << "open"; return true; }
    bool CloseFile_CallBack() override { ran << "close"; return true; }
    void FileProtect_CallBack() override { ran << "protect"; }
    void Save_CallBack() override { ran << "save"; }
    void SaveAs_CallBack() override { ran << "saveAs"; }
    void SaveAsTemplates_CallBack() override { ran << "template"; }
    void Quit_CallBack() override { ran << "quit"; }
};

} // namespace

class TestMainToolMenu : public QObject
{
    Q_OBJECT
private slots:
    // Triggers the items in menu order and collects two lists: the object names with "-" for each
    // separator, and the commands that ran. Ten entries, two of them separators, must give eight
    // commands.
    void itemsRunTheirCommands()
    {
        TestAppDir appDir;
        gLanguage = new CMultiLanguage;
        RecordingManager manager;
        CMainToolMenu menu(nullptr, &manager);
        menu.createAction();
        QStringList order;
        for (QAction *a : menu.actions()) {
            order << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
            if (a->isSeparator())
                continue;
            // trigger() does nothing on a disabled action, so a disabled item is reported here and
            // not as a gap in the command list.
            QVERIFY(a->isEnabled());
            QVERIFY2(!a->text().contains(QStringLiteral("???")), qPrintable(a->objectName()));
            a->trigger();
        }
        QCOMPARE(order, (QStringList{"new_Action", "open_Action", "close_Action", "-",
                                     "protected_Action", "save_Action", "saveAs_Action",
                                     "saveAsTemplate_Action", "-", "quit_Action"}));
        QCOMPARE(manager.ran, (QStringList{"new", "open", "close", "protect", "save", "saveAs",
                                           "template", "quit"}));
        delete gLanguage;
        gLanguage = nullptr;
    }

    void windowModeOffersOnlyQuit()
    {
        TestAppDir appDir;
        RecordingManager manager;
        // Set before createAction(), so the items are built with window mode already on.
        manager.getNowSystemConfig()->windowMode = true;
        CMainToolMenu menu(nullptr, &manager);
        menu.createAction();
        for (QAction *a : menu.actions()) {
            if (a->isSeparator())
                continue;
            // Checks both directions: quit must be enabled, and each other item must be disabled.
            QCOMPARE(a->isEnabled(), a->objectName() == QLatin1String("quit_Action"));
            // Without a language file every text shows the missing mark.
            QCOMPARE(a->text(), QStringLiteral("???"));
        }
        manager.getNowSystemConfig()->windowMode = false;
    }
};

QTEST_MAIN(TestMainToolMenu)
#include "tst_maintoolmenu.moc"
