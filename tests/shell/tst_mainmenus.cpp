/*
 * Tests the main window's menus against the real manager. The first part feeds made-up page
 * objects to MenuEnableRules and compares the resulting flags, written as letters, with a table;
 * windowFollowsRules() then checks that the window's actions and submenus follow the same rules.
 * The remaining tests trigger actions and read the outcome from the manager's configuration, its
 * pages, the window title or the shared CUIParameter. Shell builds manager and windows anew for
 * each test or data row. Actions that open a modal dialog need a ModalScript started beforehand,
 * because the trigger does not return until the dialog is closed.
 */
#include "document/FigureContainer.h"
#include "document/CFillAttributeClass.h"
#include "document/Pencil.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/CUnDoReDo.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/TGolbalManager.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "ui/CUIParameter.h"
#include "shell/CWinUIStyleManage.h"
#include "shell/MainWindow.h"
#include "engine/selection/CGraphicRunType.h"
#include "shell/MenuEnableRules.h"
#include "tests/common/TestAppDir.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QMenu>
#include <QMessageBox>
#include <QAbstractButton>
#include "tests/common/ModalScript.h"
#include <QPointer>
#include <QTest>

namespace {

// Page objects of the kinds the rules tell apart.
struct Gif : FigureContainer
{
    // Nothing but the answer to one kind question differs from the base class, so a difference in
    // the flags comes from the kind alone.
    bool isAnimation() override { return true; }
};
struct Flash : FigureContainer
{
    bool isFlash() override { return true; }
};
struct Video : FigureContainer
{
    bool isAudioVideo() override { return true; }
};

// Reads the description as words. The start picks the class, and any text without a known start,
// such as "plain" or "locked group", gives a base FigureContainer. The other words are found
// anywhere in the text. "locked group" is thus a locked container with two pencils. The caller
// takes over the new object.
FigureContainer *make(const QString &kind)
{
    // The casts give the branches a common type, since Flash and Video pointers do not convert to
    // each other.
    FigureContainer *c = kind.startsWith("gif")     ? new Gif
                         : kind.startsWith("flash") ? static_cast<FigureContainer *>(new Flash)
                         : kind.startsWith("video") ? static_cast<FigureContainer *>(new Video)
                                                    : new FigureContainer;
    c->addFigure(new Pencil(2, Qt::black, 0, 0));
    // A second figure is what makes the container count as a group; the row with "centre group"
    // therefore expects U.
    if (kind.contains("group"))
        c->addFigure(new Pencil(2, Qt::red, 0, 0));
    c->setLocked(kind.contains("locked"));
    c->setShowCenterPoint(kind.contains("centre"));
    c->setBackground(kind.contains("background"));
    return c;
}

// The flags in a fixed order, as letters: C copy/cut/clone/delete, P paste,
// A select all, L level/turn/group/centre submenus, G align submenu,
// M combine, U ungroup, S show centre, H hide centre, K lock submenu,
// k lock, u unlock, B background, O properties.
QString flags(const MenuEnableRules &r)
{
    QString s;
    // The order of this list fixes the order of the letters in the result, and the expected
    // strings in rules_data() have to follow it.
    const QList<QPair<bool, char>> all = {
        {r.copyCutCloneDelete, 'C'}, {r.paste, 'P'}, {r.selectAll, 'A'},
        {r.levelTurnGroupCentre, 'L'}, {r.alignMenu, 'G'}, {r.combination, 'M'},
        {r.unCombination, 'U'}, {r.showCenterPoint, 'S'}, {r.hideCenterPoint, 'H'},
        {r.lockMenu, 'K'}, {r.lock, 'k'}, {r.unLock, 'u'}, {r.makeBackground, 'B'},
        {r.objectAttribute, 'O'}};
    for (const auto &f : all)
        if (f.first)
            s += QLatin1Char(f.second);
    return s;
}

} // namespace

class TestMainMenus : public QObject
{
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void windowFollowsRules();
    void twinsRunTheirCommands();
    void actionsReachTheManager_data();
    void actionsReachTheManager();
    void quitAsksTheSaveQuestion();
    void titleFollowsTheDocument();
    void toolActionsReachTheManager_data();
    void toolActionsReachTheManager();
    void insertAndCaptureActions();
};

void TestMainMenus::rules_data()
{
    // "page" holds descriptions for make(), "selected" holds indexes into that list, and
    // "clipboard" is the number handed to compute().
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("clipboard");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty page") << QStringList{} << QList<int>{} << 0 << "";
    QTest::newRow("empty page, clipboard") << QStringList{} << QList<int>{} << 2 << "P";
    // An object that is a background does not count for "select all", so A is missing although the
    // page is not empty.
    QTest::newRow("background only") << QStringList{"background"} << QList<int>{} << 0 << "";
    QTest::newRow("nothing selected") << QStringList{"plain", "plain"} << QList<int>{} << 0 << "A";
    // A single unlocked object with its centre hidden offers S and k, but not H or u. O needs
    // exactly one object here, while G and M appear in the rows with two.
    QTest::newRow("one plain") << QStringList{"plain", "plain"} << QList<int>{0} << 0 << "CALSKkBO";
    // Compared with the plain object, a gif loses L. The video row below loses B as well.
    QTest::newRow("one gif") << QStringList{"gif"} << QList<int>{0} << 0 << "CASKkBO";
    QTest::newRow("two gifs") << QStringList{"gif", "gif"} << QList<int>{0, 1} << 0 << "CAGMSKkB";
    QTest::newRow("one video") << QStringList{"video"} << QList<int>{0} << 0 << "CASKkO";
    // One flash among the selected objects is enough to take away L, G and B, even though two
    // objects are selected; M stays. P comes from the clipboard count of 1.
    QTest::newRow("flash and plain") << QStringList{"flash", "plain"} << QList<int>{0, 1} << 1 << "CPAMSKk";
    // The flags add up over the selection: the locked object brings u and the plain one k, so both
    // are offered.
    QTest::newRow("locked and unlocked") << QStringList{"locked", "plain"} << QList<int>{0, 1} << 0
                                         << "CALGMSKkuB";
    // The first object shows its centre and brings H, the second hides it and brings S; U comes
    // from the first being a group.
    QTest::newRow("centre shown and hidden, group") << QStringList{"centre group", "plain"}
                                                    << QList<int>{0, 1} << 0 << "CALGMUSHKkB";
    QTest::newRow("only centre shown") << QStringList{"centre"} << QList<int>{0} << 0 << "CALHKkBO";
}

void TestMainMenus::rules()
{
    QFETCH(QStringList, page);
    QFETCH(QList<int>, selected);
    QFETCH(int, clipboard);
    QFETCH(QString, expected);
    QList<FigureContainer *> objects;
    for (const QString &k : page)
        objects << make(k);
    QList<FigureContainer *> selection;
    for (int i : selected) {
        // Selection is kept in two places, the object's own flag and the list. Both are set here,
        // and the last part of the test makes them disagree.
        objects.at(i)->setSelected(true);
        selection << objects.at(i);
    }
    // CGraphicRunType gets the addresses of both lists, so they have to live until compute()
    // returns.
    QCOMPARE(flags(MenuEnableRules::compute(CGraphicRunType(&objects, &selection), clipboard)),
             expected);

    // An entry of the list that does not report itself selected adds no
    // kind, though it still counts.
    if (!selection.isEmpty()) {
        // The list keeps its length while its first entry now denies being selected. In rows with
        // one object no entry reports itself selected any more, yet copy must still be offered.
        selection.first()->setSelected(false);
        const MenuEnableRules r
            = MenuEnableRules::compute(CGraphicRunType(&objects, &selection), clipboard);
        QCOMPARE(r.copyCutCloneDelete, true);
    }
    // The selection holds the same pointers, so deleting through the page list frees each object
    // once.
    qDeleteAll(objects);
}

namespace {

// Keeps the windows, the manager and the globals of one test together; the tests reach actions and
// menus by object name through act() and menu().
struct Shell
{
    // Wired as start-up wires the windows to the real manager.
    Shell()
    {
        gLanguage = new CMultiLanguage;
        gLanguage->setLangID(1033);
        gInterfaceMag = new TOtherInterfaceMag;
        manager = new TGolbalManager(QString());
        gServiceManager = manager;
        ui = new CWinUIStyleManage;
        gUIManage = ui;
        // Manager and UI manager are linked in both directions before the manager is told that the
        // whole UI exists.
        manager->SetUIManager(gUIManage);
        gUIManage->setSManager(manager);
        manager->setbAllUIIsCreate(true);
        window = static_cast<MainWindow *>(ui->getMainWindow());
        window->setUIParam(&param);
    }
    ~Shell()
    {
        // A forced close deletes the window and, with it, the manager.
        QPointer<MainWindow> alive(window);
        // With the save flag set, quitting asks a question, as quitAsksTheSaveQuestion() shows.
        // Clearing it first keeps a test that changed the document from meeting that box here. The
        // manager goes with the window, so it is touched only while the window is alive.
        if (alive)
            manager->toSetPageListNeedSave(false);
        gUIManage->ReceiveMessage(1, 29, 1, 0);
        QTRY_VERIFY(alive.isNull());
        delete gLanguage;
        gLanguage = nullptr;
    }
    // Gives null when no action has this name, and the callers use the result unchecked, so a
    // renamed action ends the test with a crash.
    QAction *act(const char *name) { return window->findChild<QAction *>(QLatin1String(name)); }
    QMenu *menu(const char *name) { return window->findChild<QMenu *>(QLatin1String(name)); }

    TestAppDir appDir;
    TGolbalManager *manager = nullptr;
    CWinUIStyleManage *ui = nullptr;
    MainWindow *window = nullptr;
    // Lent to the window by address, which lets the tests set values beforehand and read what an
    // action wrote.
    CUIParameter param;
};

} // namespace

void TestMainMenus::windowFollowsRules()
{
    Shell s;
    QList<FigureContainer *> *page = s.manager->getBoardPageAttri()->getFCList();
    // The test changes the page and selection lists directly, so it has to ask for the refresh
    // itself after every change.
    s.window->toSetFigureMenuItemsEnabled();
    QVERIFY(!s.act("action_SelAll")->isEnabled());
    QVERIFY(!s.act("action_CopyMenu")->isEnabled());
    QVERIFY(!s.act("action_PasteMenu")->isEnabled());

    page->append(make("plain"));
    page->append(make("locked group"));
    QList<FigureContainer *> *sel = s.manager->getSelFiguresList();
    for (FigureContainer *c : *page) {
        c->setSelected(true);
        sel->append(c);
    }
    s.window->toSetFigureMenuItemsEnabled();
    QVERIFY(s.act("action_SelAll")->isEnabled());
    QVERIFY(s.act("action_CutMenu")->isEnabled());
    QVERIFY(s.menu("AlignMenu")->isEnabled());
    QVERIFY(s.menu("LevelMenu")->isEnabled());
    QVERIFY(s.act("action_Lock")->isEnabled());
    QVERIFY(s.act("action_UnLock")->isEnabled());
    QVERIFY(s.act("action_UnCombination")->isEnabled());
    // Properties go with a single object, and two are selected. Lock and unlock are both on
    // because one object is locked and the other is not.
    QVERIFY(!s.act("action_ObjectAttribute")->isEnabled());

    // Copy through the command: paste is offered afterwards.
    s.manager->Select_CallBack();
    s.manager->Copy_CallBack();
    s.window->toSetFigureMenuItemsEnabled();
    // Paste was off at the start of the test, so finding it on now shows that the copy reached the
    // clipboard count.
    QVERIFY(s.act("action_PasteMenu")->isEnabled());
    QVERIFY(s.act("action_Paste")->isEnabled());
}

void TestMainMenus::twinsRunTheirCommands()
{
    Shell s;
    TkbNowSystemConfig *config = s.manager->getNowSystemConfig();
    // Set to the opposite of the expected value, so that false afterwards can only come from the
    // action.
    s.param.followMainTool = true;
    s.act("action_LineMenu")->trigger();
    QCOMPARE(config->nowKind, 7);
    // The line's bar opens in this window.
    QCOMPARE(s.param.parentWidget, s.window);
    QVERIFY(!s.param.followMainTool);
    QCOMPARE(s.param.orientation, 0);

    // Pie does not anchor the frame.
    s.param.followMainTool = true;
    // Pie selects its tool like the line does but leaves the flag at true.
    s.act("action_PieMenu")->trigger();
    QCOMPARE(config->nowKind, 13);
    QVERIFY(s.param.followMainTool);

    s.act("action_SelectMenu")->trigger();
    QCOMPARE(config->nowMode, 2);
    QVERIFY(s.act("action_Select")->isChecked());
    // The menu twin switches the tool bar action on, and that must also switch off the one checked
    // before.
    s.act("action_PencilMenu")->trigger();
    QCOMPARE(config->nowKind, 1);
    QVERIFY(s.act("action_Pencil")->isChecked());
    QVERIFY(!s.act("action_Select")->isChecked());
}

void TestMainMenus::actionsReachTheManager_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("eraser");
    // A value of -1 means the field is not checked in that row. Several rows share kind 10 or 73,
    // and there the shape or eraser number tells the commands apart.
    QTest::newRow("diamond") << "action_Diamond" << 10 << 36 << -1;
    QTest::newRow("circle by radius") << "action_RadiusCircle" << 10 << 32 << -1;
    QTest::newRow("custom polygon") << "action_CustomPolygon" << 10 << 45 << -1;
    QTest::newRow("dihedral") << "action_Dihedral" << 10 << 55 << -1;
    QTest::newRow("row brush") << "action_RowBrushPenMenu" << 5 << -1 << -1;
    QTest::newRow("object eraser") << "action_ObjectEraser" << 73 << -1 << 7;
    QTest::newRow("eraser all") << "action_EraserAll" << 73 << -1 << 10;
    QTest::newRow("text") << "action_TextMenu" << 16 << -1 << -1;
    QTest::newRow("fill") << "action_FillMenu" << 74 << -1 << -1;
    QTest::newRow("enlarge page") << "action_EnlargePageMenu" << 77 << -1 << -1;
    QTest::newRow("move page") << "action_MovePageMenu" << 76 << -1 << -1;
    QTest::newRow("eraser twin") << "action_EraserMenu" << 73 << -1 << -1;
    QTest::newRow("shape button") << "action_Shape" << 10 << -1 << -1;
}

void TestMainMenus::actionsReachTheManager()
{
    QFETCH(QString, action);
    QFETCH(int, kind);
    QFETCH(int, shape);
    QFETCH(int, eraser);
    Shell s;
    QAction *a = s.window->findChild<QAction *>(action);
    QVERIFY2(a, qPrintable(action));
    a->trigger();
    TkbNowSystemConfig *config = s.manager->getNowSystemConfig();
    QCOMPARE(config->nowKind, kind);
    // Both fields are compared just for rows that name a value; "diamond" checks shapeStyle
    // against 36 and skips eraserKind.
    if (shape >= 0)
        QCOMPARE(config->shapeStyle, shape);
    if (eraser >= 0)
        QCOMPARE(config->eraserKind, eraser);
}

void TestMainMenus::quitAsksTheSaveQuestion()
{
    Shell s;
    s.manager->getBoardPageAttri()->getFCList()->append(make("plain"));
    // The object and the flag together make a document with something to lose, which is what
    // brings up the question.
    s.manager->toSetPageListNeedSave(true);
    ModalScript script;
    script.on<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Cancel)->click(); });
    // Must come before the trigger: the message box blocks inside it, and the script is what
    // presses Cancel meanwhile.
    script.start();
    s.act("action_Quit")->trigger();
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    // Cancel keeps the program and the document.
    QTest::qWait(50);
    // The short wait gives a close that was merely queued the chance to take effect, so it would
    // be noticed here.
    QVERIFY(s.window->isVisible());
    QCOMPARE(s.manager->getBoardPageAttri()->getFCList()->size(), 1);
}

void TestMainMenus::titleFollowsTheDocument()
{
    Shell s;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString untitled = QStringLiteral("Untitled - Lumenta Whiteboard");
    // Triggers an action that opens a file dialog and answers it with the given path and filter.
    // The result is empty on success and the script's failure text otherwise, so comparing it with
    // QString() prints the reason.
    const auto run = [&](const char *action, const QString &path,
                         const QString &filter = QString()) {
        ModalScript script;
        script.on<QFileDialog>(
            [path, filter](QFileDialog *d) { ModalScript::chooseFile(d, path, filter); });
        script.start();
        s.act(action)->trigger();
        return script.isDone() ? QString() : script.failure();
    };
    QCOMPARE(s.window->windowTitle(), untitled);

    // Save As names the document at once, and again under a second name.
    s.manager->getBoardPageAttri()->getFCList()->append(make("plain"));
    s.manager->toSetPageListNeedSave(true);
    const QString lesson = dir.filePath(QStringLiteral("lesson.cdf"));
    QCOMPARE(run("action_SaveAs", lesson), QString());
    QCOMPARE(s.window->windowTitle(), QStringLiteral("lesson.cdf - Lumenta Whiteboard"));
    const QString copy = dir.filePath(QStringLiteral("copy.cdf"));
    QCOMPARE(run("action_SaveAs", copy), QString());
    QCOMPARE(s.window->windowTitle(), QStringLiteral("copy.cdf - Lumenta Whiteboard"));
    // An export keeps the lesson's name.
    QCOMPARE(run("action_SaveAs", dir.filePath(QStringLiteral("page.png")), "*.png"), QString());
    QCOMPARE(s.window->windowTitle(), QStringLiteral("copy.cdf - Lumenta Whiteboard"));
    // Clears the unsaved state, since a save question from New would find no script ready to
    // answer it.
    s.manager->toSetPageListNeedSave(false);

    // New drops the name; Open shows the opened file's; Close drops it.
    s.act("action_NewMenu")->trigger();
    QCOMPARE(s.window->windowTitle(), untitled);
    // Opens the file that the first Save As wrote, so this step depends on that one.
    QCOMPARE(run("action_OpenMenu", lesson), QString());
    QCOMPARE(s.window->windowTitle(), QStringLiteral("lesson.cdf - Lumenta Whiteboard"));
    s.act("action_CloseFile")->trigger();
    QCOMPARE(s.window->windowTitle(), untitled);
}

void TestMainMenus::toolActionsReachTheManager_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("instrument");
    QTest::newRow("length label") << "action_DimensionMenu" << 60;
    QTest::newRow("angle label") << "action_AngleDimensions" << 61;
    QTest::newRow("compasses") << "action_CompassMenu" << 62;
    QTest::newRow("ruler") << "action_Ruler" << 63;
    QTest::newRow("protractor") << "action_Protractor" << 64;
    QTest::newRow("45-degree set square") << "action_RightTriangle45Menu" << 65;
    QTest::newRow("30-degree set square") << "action_RightTriangle30" << 66;
}

void TestMainMenus::toolActionsReachTheManager()
{
    QFETCH(QString, action);
    QFETCH(int, instrument);
    Shell s;
    TkbNowSystemConfig *config = s.manager->getNowSystemConfig();
    // Both values start out wrong on purpose: a null parent and a true flag show that the action
    // itself filled them in.
    s.param.followMainTool = true;
    s.param.parentWidget = nullptr;
    QAction *a = s.window->findChild<QAction *>(action);
    QVERIFY2(a, qPrintable(action));
    a->trigger();
    // The instruments share kind 19, so instrumentKind is what identifies the one chosen.
    QCOMPARE(config->nowKind, 19);
    QCOMPARE(config->instrumentKind, instrument);
    // The instrument bar opens in this window.
    QCOMPARE(s.param.parentWidget, s.window);
    QVERIFY(!s.param.followMainTool);
}

void TestMainMenus::insertAndCaptureActions()
{
    Shell s;
    TkbNowSystemConfig *config = s.manager->getNowSystemConfig();
    TPageAttrList *pages = s.manager->getPagesList();

    s.act("action_BlankPage")->trigger();
    QCOMPARE(pages->getCount(), 2);
    // Page indexes start at 0, so the second page is index 1. Comparing the pointers shows that
    // the new page has also become the current one.
    QCOMPARE(s.manager->getBoardPageAttri(), pages->getPageAttr(1));
    s.act("action_NewPage")->trigger();
    QCOMPARE(pages->getCount(), 3);
    QCOMPARE(s.manager->getBoardPageAttri(), pages->getPageAttr(2));

    // The background bar opens in this window.
    s.param.followMainTool = true;
    s.act("action_InsertBackgroundMenu")->trigger();
    QVERIFY(!s.param.followMainTool);
    QCOMPARE(s.param.parentWidget, s.window);

    // Removing the background restores a white page.
    TPageAttr *page = s.manager->getBoardPageAttri();
    // Yellow is set first so that white afterwards is the action's doing and not the page's
    // starting colour.
    page->getFillAttri()->setColorFillColor(Qt::yellow);
    s.act("action_CancelBackground")->trigger();
    QCOMPARE(page->getFillAttri()->getColorFillColor(), QColor(Qt::white));

    // The two capture targets exclude each other.
    QAction *now = s.act("action_CaptureInsertNowPage");
    QAction *next = s.act("action_CaptureInsertNextPage");
    // setChecked() does not emit triggered(), so the starting state is set without running the
    // command; the triggers below do run it.
    now->setChecked(true);
    next->trigger();
    QCOMPARE(config->captureTarget, 2);
    QVERIFY(!now->isChecked());
    now->trigger();
    QCOMPARE(config->captureTarget, 1);
    QVERIFY(!next->isChecked());

    // The custom-programs bar opens in this window.
    s.param.followMainTool = true;
    s.act("action_DefineToolMenu")->trigger();
    // parentWidget is not compared here, as the background step already set it to this window and
    // it would prove nothing.
    QVERIFY(!s.param.followMainTool);
}

QTEST_MAIN(TestMainMenus)
#include "tst_mainmenus.moc"
