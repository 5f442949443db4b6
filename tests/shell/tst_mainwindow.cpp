/*
 * Tests the main window as built from its form: actions, menus and texts, its answers to numbered
 * messages, the splitter layout, the library folders and the teardown. The Window helper connects
 * a fresh MainWindow to a fake manager link and a fake main tool; a test sets the answers the link
 * will give, sends a message or clicks a button, then compares the form or the calls in the shared
 * log. The application folder and gLanguage are made once for the whole class, so a test that
 * changes the language has to set it back to 1033.
 */
#include "ShellFakes.h"

#include "ui/CUIParameter.h"
#include "shell/MainWindow.h"
#include "ui_MainWindow.h"
#include "document/CAnmtAttri.h"
#include "document/FigureContainer.h"
#include "document/RenderQueue.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/FormLanguageCheck.h"
#include "tests/common/TestAppDir.h"
#include "tests/common/TestTiming.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QSemaphore>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Flattens one menu level to strings for comparison: "|" for a separator, the sub-menu's object
// name for an entry that opens one, otherwise the action's name. Object names are used because
// texts change with the language.
QStringList entryNames(QMenu *menu)
{
    QStringList names;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            names << QStringLiteral("|");
        else if (a->menu())
            names << a->menu()->objectName();
        else
            names << a->objectName();
    }
    return names;
}

// The member order matters: the log comes first because both fakes take its address when they are
// constructed. The window is deleted in the destructor's body, which runs before any member is
// destroyed, so calls made during its teardown still reach a live link and log.
struct Window
{
    CallLog log;
    FakeLink link{&log};
    FakeMainTool tool{&log};
    CUIParameter param;
    // Owned by this struct. A test that really closes the window must first clear
    // WA_DeleteOnClose, or the window would be deleted twice.
    MainWindow *w = new MainWindow;

    Window()
    {
        w->setManagerLink(&link);
        w->setMainToolForm(&tool);
        w->setUIParam(&param);
    }
    ~Window()
    {
        // The window frees the manager's state on deletion; the fakes outlive it.
        delete w;
    }
    Ui::MainWindow *ui() const { return w->form(); }
};

} // namespace

// QtTest calls initTestCase() once before the first test and cleanupTestCase() once after the
// last. The windows are made anew in the tests.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void form_actionsMenusAndToolBars();
    void form_iconsAllLoad();
    void form_flagsAndShortcuts();
    void form_itemsHiddenAtStart();
    void texts_noMissingTextInAnyLanguage();
    void title_data();
    void title();

    void recordingStateTexts_data();
    void recordingStateTexts();
    void recordingOptions_data();
    void recordingOptions();
    void enableRefreshes();
    void selectAndFirstTab();
    void penAndEraserFromTheBoard();
    void minimisedOrHiddenQuery();
    void pointerTests();
    void close_cancelKeepsWindowUnlessForced();
    void close_waitsForWorkTheBoardWaitsFor();

    void layout_startState();
    void layout_tabWidthsAreRemembered();
    void layout_collapseAndSideSwitch();
    void layout_controlButtonsTakeClicks();
    void layout_annotationCanvasToggle();
    void layout_fullScreen();
    void layout_pageControlCorners_data();
    void layout_pageControlCorners();
    void libraryFolders_data();
    void libraryFolders();
    void insLib_falseOutsidePictureLibrary();
    void teardown_freesManagerLastAndDeletesTemp();
    void currentToolButton_data();
    void currentToolButton();
    void animationEffect_data();
    void animationEffect();

private:
    // Shared by the whole class, so files written into it stay there for later tests.
    TestAppDir *appDir = nullptr;
};

// The texts compared below are English unless a test switches language, so 1033 is set here before
// the first window is built.
void TestMainWindow::initTestCase()
{
    appDir = new TestAppDir;
    QVERIFY(appDir->isValid());
    gLanguage = new CMultiLanguage;
    gLanguage->setLangID(1033);
}

void TestMainWindow::cleanupTestCase()
{
    delete gLanguage;
    gLanguage = nullptr;
    delete appDir;
}

void TestMainWindow::form_actionsMenusAndToolBars()
{
    Window win;
    // Only direct children are taken, and findChildren() returns them in the order they were
    // added, so the first and last names also pin down the order in which the form creates its
    // actions.
    const QList<QAction *> actions = win.w->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly);
    QStringList named;
    for (QAction *a : actions)
        if (a->objectName().startsWith(QLatin1String("action_")))
            named << a->objectName();
    QCOMPARE(named.size(), 259);
    QCOMPARE(named.first(), QStringLiteral("action_New"));
    QCOMPARE(named.last(), QStringLiteral("action_OpenDBPen"));

    QStringList top;
    for (QAction *a : win.ui()->menuBar->actions())
        top << a->menu()->objectName();
    QCOMPARE(top, QStringList({"menu_F", "menu_E", "menu_V", "menu_I", "menu_O", "menu_D", "menu_T", "menu_H"}));
    QStringList file = {"action_NewMenu", "action_OpenMenu", "action_CloseFile", "|", "action_FileProtect",
                        "action_SaveMenu", "action_SaveAs", "action_SaveAsTemplates", "|", "action_Quit"};
    for (int i = 1; i <= 10; ++i)
        file << QStringLiteral("action_OpenHistory%1").arg(i, 2, 10, QLatin1Char('0'));
    QCOMPARE(entryNames(win.ui()->menu_F), file);
    // The four removed sub-menus are gone with their entries.
    QCOMPARE(entryNames(win.ui()->menu_V),
             QStringList({"action_FirstPage", "action_PrePage", "action_NextPage", "action_LastPage", "|",
                          "action_MovePageMenu", "|", "|", "action_EnlargePageMenu", "action_NarrowPageMenu",
                          "action_RestorePageMenu", "|", "action_AnnotationPage", "action_FullScreenShowMenu"}));
    QCOMPARE(entryNames(win.ui()->menu_O),
             QStringList({"LevelMenu", "AlignMenu", "TurnMenu", "LockMenu", "CombinationMenu",
                          "ShowCenterPointMenu", "|", "action_InsertAnnotation"}));
    QCOMPARE(entryNames(win.ui()->action_RecordMenu),
             QStringList({"action_startRecord", "action_pauseRecord", "action_playRecord", "action_recordOption"}));
    QCOMPARE(entryNames(win.ui()->action_recordOption),
             QStringList({"action_fullScreenRecord", "action_areaRecord", "|", "action_recordSound",
                          "action_unRecordSound", "|", "action_videoQuality"}));
    QCOMPARE(win.w->findChildren<QMenu *>().size(), 25);
    QVERIFY(!win.ui()->menuTR && !win.ui()->Shape3D_Menu && !win.ui()->menu_Scale && !win.ui()->LayoutMenu);

    // The factory settings' assistant bar (the on-screen keyboard has no
    // tool-bar id; it stays in the Tools menu).
    QCOMPARE(win.ui()->ToolBar_Assistant->actions().size(), 12);
    // A break before the draw bar puts it on a row of its own; the assistant bar goes on in the
    // row it is in.
    QCOMPARE(win.w->toolBarBreak(win.ui()->ToolBar_Draw), true);
    QCOMPARE(win.w->toolBarBreak(win.ui()->ToolBar_Assistant), false);
    // The reveal-animation page is offered: it is the only way to give
    // objects their effects.
    QCOMPARE(win.ui()->tabResource->count(), 7);
    QCOMPARE(win.ui()->tabResource->indexOf(win.ui()->tab_Anmt), 6);
}

void TestMainWindow::form_iconsAllLoad()
{
    Window win;
    QStringList broken;
    for (QAction *a : win.w->findChildren<QAction *>()) {
        // An icon made from a missing file is not null itself, only the pixmap it gives is. An
        // action without any icon is fine and is passed over.
        if (!a->icon().isNull() && a->icon().pixmap(24, 24).isNull())
            broken << a->objectName();
    }
    QStringList withIcon;
    for (QAction *a : win.w->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
        if (a->objectName().startsWith(QLatin1String("action_")) && !a->icon().isNull())
            withIcon << a->objectName();
    // A fixed count catches an icon that was dropped altogether, which the loop above would take
    // for an action meant to have none.
    QCOMPARE(withIcon.size(), 62);
    QVERIFY(withIcon.contains("action_Select") && withIcon.contains("action_RightTriangle30"));
    QVERIFY(!withIcon.contains("action_NewMenu"));
    for (QToolButton *b : win.w->findChildren<QToolButton *>()) {
        // Named tool buttons are held to a stricter rule than actions: a button with no icon at
        // all is reported too. Buttons Qt adds itself are left out, by the "qt_" prefix or by
        // having a tab bar as parent.
        if (!b->objectName().isEmpty() && !b->objectName().startsWith("qt_") && !qobject_cast<QTabBar *>(b->parentWidget()) && b->icon().pixmap(24, 24).isNull())
            broken << b->objectName();
    }
    for (int i = 0; i < win.ui()->tabResource->count(); ++i)
        if (win.ui()->tabResource->tabIcon(i).pixmap(32, 32).isNull())
            broken << win.ui()->tabResource->widget(i)->objectName();
    if (win.w->windowIcon().pixmap(32, 32).isNull())
        broken << QStringLiteral("window icon");
    // Failures are collected first and reported together, so one run names each broken picture.
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(", ")));
}

void TestMainWindow::form_flagsAndShortcuts()
{
    Window win;
    Ui::MainWindow *ui = win.ui();
    QCOMPARE(ui->action_Quit->shortcut(), QKeySequence(Qt::Key_Escape));
    QCOMPARE(ui->action_PrePage->shortcut(), QKeySequence(Qt::Key_Up));
    QCOMPARE(ui->action_NextPage->shortcut(), QKeySequence(Qt::Key_Down));
    QCOMPARE(ui->action_DelObj->shortcut(), QKeySequence(Qt::Key_Delete));
    QCOMPARE(ui->action_UnDoMenu->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QVERIFY(ui->action_Pencil->isChecked());
    QVERIFY(ui->action_fullScreenRecord->isChecked());
    QVERIFY(ui->action_unRecordSound->isChecked());
    QVERIFY(ui->action_Low->isChecked());
    QVERIFY(ui->action_CaptureInsertNowPage->isChecked());
    QVERIFY(!ui->action_pauseRecord->isEnabled());
    QVERIFY(ui->action_Pen->autoRepeat());
    QVERIFY(!ui->action_New->isCheckable());
    // The drawing tools are one exclusive group.
    ui->action_Line->trigger();
    QVERIFY(ui->action_Line->isChecked());
    QVERIFY(!ui->action_Pencil->isChecked());
    QVERIFY(!ui->action_OneRightClick->actionGroup());
    // Texts are loaded; only macOS gives the settings entry a fixed name.
#ifdef Q_OS_MACOS
    QCOMPARE(ui->action_SystemSettings->text(), QStringLiteral("Config"));
#else
    QCOMPARE(ui->action_SystemSettings->text(), QStringLiteral("Settings..."));
#endif
    QCOMPARE(ui->btn_ShowHidePosPaintbox->text(), QStringLiteral("..."));
    QVERIFY(ui->btn_ShowHidePosPaintbox->toolTip().isEmpty());
}

void TestMainWindow::form_itemsHiddenAtStart()
{
    Window win;
    Ui::MainWindow *ui = win.ui();
    // QAction visibility is a flag of its own, so it can be read although the window is never
    // shown. The widgets further down need isHidden() instead.
    for (QAction *a : {ui->action_LimitClone, ui->action_BrushPen, ui->action_Function, ui->action_FormulaEditor,
                       ui->action_Handwriting, ui->action_Arrow, ui->action_ReturnPage, ui->action_InsertAnnotation,
                       ui->action_MakeBackground, ui->action_PageNumber, ui->action_OpenHistory01,
                       ui->action_OpenHistory10})
        QVERIFY2(!a->isVisible(), qPrintable(a->objectName()));
    QVERIFY(ui->action_Pencil->isVisible());
    QVERIFY(ui->BTN_Pause->isHidden());
    QVERIFY(ui->BTN_ExitFull->isHidden());
    QVERIFY(ui->PositionPaintbox->isHidden());
    // Being children of the canvas, these two are positioned in canvas coordinates, which the page
    // control corners tested later rely on.
    QCOMPARE(ui->PageControl01->parentWidget(), win.w->mainCanvasWidget());
    QCOMPARE(ui->Page_Scale->parentWidget(), win.w->mainCanvasWidget());
}

void TestMainWindow::texts_noMissingTextInAnyLanguage()
{
    Window win;
    const QStringList bad = FormLanguageCheck::check(gLanguage, win.w, QStringLiteral("MainWindow"));
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
    // The window already exists, so changing the language is followed by reloadLanguage() to put
    // the new texts on the form.
    gLanguage->setLangID(2052);
    win.w->reloadLanguage();
    QCOMPARE(win.ui()->action_Pencil->text(), QStringLiteral("铅笔"));
    QCOMPARE(win.ui()->tabWidget_View->tabText(1), QStringLiteral("平铺"));
#ifndef Q_OS_MACOS
    QCOMPARE(win.ui()->action_SystemSettings->text(), QStringLiteral("系统设置..."));
#endif
    gLanguage->setLangID(1028);
    win.w->reloadLanguage();
    QCOMPARE(win.ui()->menu_F->title(), QStringLiteral("檔案(&F)"));
    QCOMPARE(win.ui()->btnFullScreen->toolTip(), QStringLiteral("全螢幕顯示"));
    // Later tests share this gLanguage object and expect English texts.
    gLanguage->setLangID(1033);
}

// Codes 45 and 48 give the default title whatever name comes along, as "x.cdf" shows. Codes 46 and
// 47 put the name in front, and 46 falls back to the default when the name is empty.
void TestMainWindow::title_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("45 default") << 45 << "x.cdf" << "Untitled - Lumenta Whiteboard";
    QTest::newRow("48 default") << 48 << "" << "Untitled - Lumenta Whiteboard";
    QTest::newRow("46 opened") << 46 << "lesson.cdf" << "lesson.cdf - Lumenta Whiteboard";
    QTest::newRow("47 saved") << 47 << "week 3.cdf" << "week 3.cdf - Lumenta Whiteboard";
    QTest::newRow("46 empty name") << 46 << "" << "Untitled - Lumenta Whiteboard";
}

void TestMainWindow::title()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    Window win;
    QCOMPARE(win.w->windowTitle(), QStringLiteral("Untitled - Lumenta Whiteboard"));
    // The name travels in the text field of the record, so this test uses the record form of
    // ReceiveMessage() and not the one with three numbers.
    RUIMSG msg(1, code);
    msg.text = name;
    win.w->ReceiveMessage(msg);
    QCOMPARE(win.w->windowTitle(), expected);
}

void TestMainWindow::recordingStateTexts_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("pause");
    QTest::addColumn<bool>("pauseEnabled");
    QTest::newRow("stopped") << 0 << "Start Recording" << "Pause" << false;
    QTest::newRow("recording") << 1 << "Stop Recording" << "Pause" << true;
    QTest::newRow("paused") << 2 << "Stop Recording" << "Continue" << true;
}

void TestMainWindow::recordingStateTexts()
{
    QFETCH(int, state);
    QFETCH(QString, start);
    QFETCH(QString, pause);
    QFETCH(bool, pauseEnabled);
    Window win;
    // Leaves the tested state first, 0 by way of 1 and the others by way of 0, so the texts must
    // really be set by the second message and cannot be left from the start.
    win.w->ReceiveMessage(62, state == 0 ? 1 : 0, 0); // start from the other state
    win.w->ReceiveMessage(62, state, 0);
    QCOMPARE(win.ui()->action_startRecord->text(), start);
    QCOMPARE(win.ui()->action_pauseRecord->text(), pause);
    QCOMPARE(win.ui()->action_pauseRecord->isEnabled(), pauseEnabled);
    // Another value changes nothing.
    win.w->ReceiveMessage(62, 7, 0);
    QCOMPARE(win.ui()->action_startRecord->text(), start);
    QCOMPARE(win.ui()->action_pauseRecord->isEnabled(), pauseEnabled);
}

// The options fall into three independent choices: 0 and 1 for the area, 2 and 3 for the sound, 4
// to 6 for the quality. Each row changes one choice and the other two keep their starting marks.
// Rows 0, 3 and 6 pick what is already checked at the start, so they expect the same result as the
// two values that do nothing.
void TestMainWindow::recordingOptions_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("checked");
    QTest::newRow("0") << 0 << "action_fullScreenRecord,action_unRecordSound,action_Low";
    QTest::newRow("1") << 1 << "action_areaRecord,action_unRecordSound,action_Low";
    QTest::newRow("2") << 2 << "action_fullScreenRecord,action_recordSound,action_Low";
    QTest::newRow("3") << 3 << "action_fullScreenRecord,action_unRecordSound,action_Low";
    QTest::newRow("4") << 4 << "action_fullScreenRecord,action_unRecordSound,action_High";
    QTest::newRow("5") << 5 << "action_fullScreenRecord,action_unRecordSound,action_Middle";
    QTest::newRow("6") << 6 << "action_fullScreenRecord,action_unRecordSound,action_Low";
    QTest::newRow("7 nothing") << 7 << "action_fullScreenRecord,action_unRecordSound,action_Low";
    QTest::newRow("-1 nothing") << -1 << "action_fullScreenRecord,action_unRecordSound,action_Low";
}

void TestMainWindow::recordingOptions()
{
    QFETCH(int, option);
    QFETCH(QString, checked);
    Window win;
    win.w->ReceiveMessage(63, option, 0);
    QStringList on;
    Ui::MainWindow *ui = win.ui();
    // The order of this list is the order of the names in the expected strings, so keep the two in
    // step.
    for (QAction *a : {ui->action_fullScreenRecord, ui->action_areaRecord, ui->action_recordSound,
                       ui->action_unRecordSound, ui->action_High, ui->action_Middle, ui->action_Low})
        if (a->isChecked())
            on << a->objectName();
    QCOMPARE(on.join(','), checked);
}

void TestMainWindow::enableRefreshes()
{
    Window win;
    Ui::MainWindow *ui = win.ui();
    // The window does not hold these states itself. It asks the link when a message tells it to
    // refresh, so the fake's answers are set before the message is sent.
    win.link.canUndo = true;
    win.link.canNext = true;
    win.link.zoom = QStringLiteral("150%");
    // Code 21 refreshes undo and redo, the page buttons and the zoom text in one go. Codes 3 and
    // 49 below are the narrower ones, for undo and redo and for the zoom. Tool-bar and menu
    // entries for the same command have to change together.
    win.w->ReceiveMessage(21, 0, 0);
    QVERIFY(ui->action_UnDo->isEnabled() && ui->action_UnDoMenu->isEnabled());
    QVERIFY(!ui->action_ReDo->isEnabled() && !ui->action_ReDoMenu->isEnabled());
    QVERIFY(!ui->action_PrePage->isEnabled() && !ui->BTN_Pre->isEnabled());
    QVERIFY(ui->action_NextPage->isEnabled() && ui->BTN_Next->isEnabled());
    QCOMPARE(ui->Page_Scale->text(), QStringLiteral("Zoom: 150%"));

    win.link.canUndo = false;
    win.link.canRedo = true;
    win.w->ReceiveMessage(3, 0, 0);
    QVERIFY(!ui->action_UnDo->isEnabled() && ui->action_ReDo->isEnabled());
    win.link.zoom = QStringLiteral("25%");
    win.w->ReceiveMessage(49, 0, 0);
    QCOMPARE(ui->Page_Scale->text(), QStringLiteral("Zoom: 25%"));
}

void TestMainWindow::selectAndFirstTab()
{
    Window win;
    // Moves off the first tab so that the return caused by message 34 can be seen.
    win.ui()->tabWidget_View->setCurrentIndex(1);
    win.w->ReceiveMessage(15, 0, 0);
    QVERIFY(win.ui()->action_Select->isChecked());
    QVERIFY(!win.ui()->action_Pencil->isChecked());
    win.w->ReceiveMessage(34, 0, 0);
    QCOMPARE(win.ui()->tabWidget_View->currentIndex(), 0);
}

void TestMainWindow::penAndEraserFromTheBoard()
{
    Window win;
    // While the floating tool is visible, the window passes the pencil on to it and runs no
    // command of its own, so the log holds that single call.
    win.tool.widget.show();
    win.w->ReceiveMessage(52, 0, 0);
    QCOMPARE(win.log.lines, QStringList{"tool:toPencilClick"});

    win.log.lines.clear();
    win.tool.widget.hide();
    // With the tool hidden the window runs the command itself and must take over the parameter
    // record: the flag preset here is cleared, the parent becomes the window and the orientation
    // goes to 0.
    win.param.followMainTool = true;
    win.w->ReceiveMessage(52, 0, 0);
    QCOMPARE(win.log.lines, QStringList{"link:Pencil:1"});
    QVERIFY(!win.param.followMainTool);
    QCOMPARE(win.param.parentWidget, win.w);
    QCOMPARE(win.param.orientation, 0);

    win.log.lines.clear();
    // Switching from pencil to eraser is a real change, so the cursor call follows. The second
    // message finds the eraser already chosen and leaves that call out.
    win.w->ReceiveMessage(53, 0, 0);
    QCOMPARE(win.log.lines, QStringList({"link:Eraser:1", "tool:setBtnDown", "link:toSetMouseCurosr"}));
    // Already the eraser: the cursors stay.
    win.log.lines.clear();
    win.w->ReceiveMessage(53, 0, 0);
    QCOMPARE(win.log.lines, QStringList({"link:Eraser:1", "tool:setBtnDown"}));
}

void TestMainWindow::minimisedOrHiddenQuery()
{
    Window win;
    // The flag field carries the answer back in the same record. A window that was never shown
    // counts as hidden, so the first answer is true.
    RUIMSG msg(1, 75);
    win.w->ReceiveMessage(msg);
    QVERIFY(msg.flag);
    win.w->show();
    msg.flag = false;
    win.w->ReceiveMessage(msg);
    QVERIFY(!msg.flag);
    // Unknown record codes leave the record alone.
    RUIMSG other(1, 99);
    other.flag = true;
    other.text = QStringLiteral("x");
    win.w->ReceiveMessage(other);
    QVERIFY(other.flag);
    QCOMPARE(other.text, QStringLiteral("x"));
}

void TestMainWindow::pointerTests()
{
    Window win;
    win.w->resize(1000, 700);
    win.w->show();
    // The test maps canvas points to the screen, so the window must be up and in its place first.
    QVERIFY(QTest::qWaitForWindowExposed(win.w, kWindowWaitMs));
    QWidget *canvas = win.w->mainCanvasWidget();
    // (width, height) lies one pixel beyond the last column and row, which are width - 1 and
    // height - 1. Moving one more pixel to the right then has to count as outside.
    const QPoint corner = canvas->mapToGlobal(QPoint(canvas->width(), canvas->height()));
    QCursor::setPos(corner);
    // Some platforms do not let a program move the pointer. The checks below would then say
    // nothing about the window, so the test is skipped, not failed.
    if (QCursor::pos() != corner)
        QSKIP("The platform cannot place the pointer.");
    RUIMSG msg(1, 38);
    win.w->ReceiveMessage(msg);
    QVERIFY2(msg.flag, "one pixel past the last column still counts");
    QCursor::setPos(corner + QPoint(1, 0));
    msg.flag = true;
    win.w->ReceiveMessage(msg);
    QVERIFY(!msg.flag);

    QCursor::setPos(win.w->mapToGlobal(QPoint(5, 5)));
    RUIMSG form(1, 36);
    win.w->ReceiveMessage(form);
    QVERIFY(form.flag);
    // The pointer stays where it was, inside the form's area. A hidden window must still answer
    // false, and the flag is preset to true so that this answer has to be written.
    win.w->hide();
    form.flag = true;
    win.w->ReceiveMessage(form);
    QVERIFY(!form.flag);
}

void TestMainWindow::close_cancelKeepsWindowUnlessForced()
{
    Window win;
    win.w->show();
    // The answer 3 means cancel. The log then holds the question alone, which shows that none of
    // the closing steps had begun.
    win.link.closeAnswer = 3;
    win.w->ReceiveMessage(29, 0, 0);
    QVERIFY(win.w->isVisible());
    QCOMPARE(win.log.lines, QStringList{"link:toCloseMessageDiglog"});

    // Forced: the question is asked, the answer is overruled.
    win.w->setAttribute(Qt::WA_DeleteOnClose, false);
    win.log.lines.clear();
    // The 1 asks for a forced close. The link still answers 3, yet the window goes on, and the log
    // fixes the order: question, end of text editing, window mode, web search.
    win.w->ReceiveMessage(29, 1, 0);
    QVERIFY(!win.w->isVisible());
    QVERIFY(win.w->isForcedClose());
    QCOMPARE(win.log.lines, QStringList({"link:toCloseMessageDiglog", "link:toEndTextEdit", "link:windowMode:0:0",
                                         "link:WebSearch:1"}));
}

// A close that comes while the board waits for a picture being read or
// encoded aside (an insert, a save) leaves the lesson alone until that work
// is whole; then the window asks and closes as always.
void TestMainWindow::close_waitsForWorkTheBoardWaitsFor()
{
    Window win;
    // Otherwise the close would delete the window while the test still reads it and the helper
    // still means to delete it.
    win.w->setAttribute(Qt::WA_DeleteOnClose, false);
    win.w->show();
    // An answer that lets the close go on, so only the running work can hold it back.
    win.link.closeAnswer = 0;
    QSemaphore gate;
    bool visibleDuring = false;
    QStringList askedDuring;
    // Queued before the wait begins and run by the event loop that turns inside it. Only this
    // callback releases the gate, so a wait that handled no events would never end.
    QTimer::singleShot(0, win.w, [&] {
        win.w->close();
        // Gives a close that was put off a chance to run too early. The window's state and the log
        // are noted after this and before the gate opens.
        QCoreApplication::processEvents();
        visibleDuring = win.w->isVisible();
        askedDuring = win.log.lines;
        gate.release();
    });
    // The work stays blocked on the semaphore until the callback has tried to close the window, so
    // the close is certain to arrive while the work is unfinished.
    RenderQueue::instance().runAsideAndWait([&gate] { gate.acquire(); });
    QVERIFY(visibleDuring);
    QVERIFY(askedDuring.isEmpty());
    // The postponed close comes through the event loop after the wait has returned, so the test
    // polls for it.
    QTRY_VERIFY(!win.w->isVisible());
    QCOMPARE(win.log.lines.value(0), QStringLiteral("link:toCloseMessageDiglog"));
}

void TestMainWindow::layout_startState()
{
    Window win;
    win.w->resize(1280, 800);
    win.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(win.w, kWindowWaitMs));
    Ui::MainWindow *ui = win.ui();
    const QList<int> widths = win.w->rememberedWidths();
    // Slot 5 is the main canvas and slot 6 the annotation canvas, which starts at 0. The slots
    // before them are panel widths for the resource pages: page view starts at 230 in slot 0, and
    // the library page uses the 300.
    QCOMPARE(widths, QList<int>({230, 230, 230, 300, 230, 1000, 0}));
    QVERIFY(win.w->isResourceOnLeft());
    QCOMPARE(ui->tabResource->currentIndex(), 0);
    QCOMPARE(win.w->splitterSizes().at(2), 0);
    QVERIFY(!ui->action_AnnotationPage->isChecked());
    const QRect btn = ui->btn_ShowHidePosPaintbox->geometry();
    // Both sides come from QRect::right(), so equal values mean the last pixel columns match.
    QCOMPARE(btn.right(), ui->MainPaintBox->geometry().right());
    QCOMPARE(ui->fram_ReSourceCtl->x(), 5);
    QCOMPARE(ui->fram_ReSourceCtl->geometry().bottom(), ui->centralWidget->height() - 1);
    QCOMPARE(ui->FrameSplitter->geometry(), ui->centralWidget->rect());
    QCOMPARE(ui->tabResource->geometry(), ui->ReSourceWidget->rect());
}

void TestMainWindow::layout_tabWidthsAreRemembered()
{
    Window win;
    win.w->resize(1280, 800);
    win.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(win.w, kWindowWaitMs));
    Ui::MainWindow *ui = win.ui();
    // Drag the handle on the page-view page.
    const int total = win.w->splitterSizes().at(0) + win.w->splitterSizes().at(1);
    ui->FrameSplitter->setSizes({260, total - 260, 0});
    // Calling setSizes() from code does not emit splitterMoved, so the slot is called by hand, as
    // a drag would do.
    win.w->on_FrameSplitter_splitterMoved(260, 1);
    QCOMPARE(win.w->rememberedWidths().at(0), 260);
    const int main = win.w->rememberedWidths().at(5);
    ui->tabResource->setCurrentWidget(ui->tab_SourceLib);
    // Changing the page swaps only the first entry for that page's own width; the canvas value
    // stays. Coming back finds the 260 again, not the original 230.
    QCOMPARE(win.w->lastSplitterList(), QList<int>({300, main, 0}));
    ui->tabResource->setCurrentWidget(ui->tab_PageView);
    QCOMPARE(win.w->lastSplitterList(), QList<int>({260, main, 0}));
    // Tile view: the thumbnails cover the splitter.
    ui->tabWidget_View->setCurrentWidget(ui->tab_PageView_Tile);
    QCOMPARE(win.w->lastSplitterList(), QList<int>({500, 0, 0}));
    QCOMPARE(win.w->splitterSizes().at(1), 0);
    ui->tabWidget_View->setCurrentWidget(ui->tab_PageView_Table);
    // The 500 of the tile view was not kept as the panel's width, so the table view gets its 260
    // back.
    QCOMPARE(win.w->lastSplitterList(), QList<int>({260, main, 0}));
}

void TestMainWindow::layout_collapseAndSideSwitch()
{
    Window win;
    win.w->resize(1280, 800);
    win.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(win.w, kWindowWaitMs));
    Ui::MainWindow *ui = win.ui();
    const QList<int> before = win.w->splitterSizes();
    ui->btnHideReSource->click();
    QVERIFY(win.w->isResourceCollapsed());
    // Collapsed, the panel is asked for 45 while the other two entries stay as they were. The real
    // width is only checked to have shrunk, because QSplitter fits the requested sizes to the
    // space and to minimum widths.
    QCOMPARE(win.w->lastSplitterList(), QList<int>({45, before[1], before[2]}));
    QVERIFY(win.w->splitterSizes().at(0) < before[0]);
    ui->btnHideReSource->click();
    QVERIFY(!win.w->isResourceCollapsed());
    // Expanding restores the width remembered for the current page and not the 45 last set.
    QCOMPARE(win.w->lastSplitterList().at(0), 230);

    ui->btnReSourceTurnLefRight->click();
    QVERIFY(!win.w->isResourceOnLeft());
    // The panel moves from first to last in the splitter, so the three size lists are mirrored
    // from here on: index 2 is now the panel.
    QCOMPARE(ui->FrameSplitter->widget(2), ui->ReSourceWidget);
    QCOMPARE(ui->tabResource->tabPosition(), QTabWidget::East);
    QCOMPARE(ui->fram_ReSourceCtl->x(), ui->centralWidget->width() - ui->fram_ReSourceCtl->width() - 5);
    // The tab pictures turn to face the page.
    auto tabPicture = [ui](int i) {
        // Both helpers convert to the same format, because QImage's comparison must not fail over
        // a difference in pixel format alone.
        return ui->tabResource->tabIcon(i).pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    auto picture = [](const char *name) {
        return QIcon(QString(":/ReSource/") + name).pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    // Two null images compare equal, so a missing file would let the comparisons below pass
    // without proving anything.
    QVERIFY(!picture("2_R.png").isNull());
    QCOMPARE(tabPicture(1), picture("2_R.png"));
    QCOMPARE(tabPicture(0), picture("1_R.png"));
    QVERIFY(picture("2_R.png") != picture("2.png"));
    const QList<int> right = win.w->splitterSizes();
    ui->btnHideReSource->click();
    // On the right side the collapsed width goes into the last entry.
    QCOMPARE(win.w->lastSplitterList(), QList<int>({right[0], right[1], 45}));
    // Switching sides keeps the collapsed state: the panel returns to index 0 and is still
    // collapsed.
    ui->btnReSourceTurnLefRight->click();
    QVERIFY(win.w->isResourceOnLeft());
    QVERIFY(win.w->isResourceCollapsed());
    QCOMPARE(ui->FrameSplitter->widget(0), ui->ReSourceWidget);
    QCOMPARE(ui->tabResource->tabPosition(), QTabWidget::West);
    QCOMPARE(ui->fram_ReSourceCtl->x(), 5);
    QCOMPARE(tabPicture(1), picture("2.png"));
}

void TestMainWindow::layout_controlButtonsTakeClicks()
{
    // The panel's buttons lie over the splitter: a click where a button is
    // drawn must reach that button, on either side.
    Window win;
    win.w->resize(1280, 800);
    win.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(win.w, kWindowWaitMs));
    Ui::MainWindow *ui = win.ui();
    // childAt() returns the topmost child at that point. If the splitter or panel lay above a
    // button, that widget would come back instead and the comparison would fail.
    const auto hitAt = [&](QWidget *button) {
        QWidget *central = ui->centralWidget;
        return central->childAt(button->mapTo(central, button->rect().center()));
    };
    // Each pass checks the four buttons and then switches the side by a real click, so both sides
    // are covered and the panel ends where it began.
    for (int side = 0; side < 2; ++side) {
        for (QWidget *button : {static_cast<QWidget *>(ui->btnFullScreen), static_cast<QWidget *>(ui->btnToolBarTopBottom),
                                static_cast<QWidget *>(ui->btnReSourceTurnLefRight), static_cast<QWidget *>(ui->btnHideReSource)})
            QCOMPARE(hitAt(button), button);
        const bool left = win.w->isResourceOnLeft();
        QTest::mouseClick(hitAt(ui->btnReSourceTurnLefRight), Qt::LeftButton);
        QCOMPARE(win.w->isResourceOnLeft(), !left);
    }
    const bool collapsed = win.w->isResourceCollapsed();
    QTest::mouseClick(hitAt(ui->btnHideReSource), Qt::LeftButton);
    QCOMPARE(win.w->isResourceCollapsed(), !collapsed);
}

void TestMainWindow::layout_annotationCanvasToggle()
{
    Window win;
    win.w->resize(1280, 800);
    win.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(win.w, kWindowWaitMs));
    Ui::MainWindow *ui = win.ui();
    // 200 + 1075 and one handle of 5 fill the 1280 exactly. The two checks that follow make sure
    // this start holds, since the figures below are worked out from it.
    ui->FrameSplitter->setSizes({200, 1075, 0});
    QCOMPARE(ui->ReSourceWidget->width(), 200);
    QCOMPARE(win.w->width(), 1280);
    ui->btn_ShowHidePosPaintbox->click();
    QVERIFY(ui->PositionPaintbox->isVisible());
    // (1280 - 200 - 2 * 5) / 5 and 4 * 1070 / 5.
    QCOMPARE(win.w->rememberedWidths().at(6), 214);
    QCOMPARE(win.w->rememberedWidths().at(5), 856);
    QCOMPARE(win.w->lastSplitterList(), QList<int>({200, 856, 214}));
    QVERIFY(ui->action_AnnotationPage->isChecked());
    // The toggle button sits at the annotation canvas's left edge and reaches 3 pixels over it.
    QCOMPARE(ui->btn_ShowHidePosPaintbox->x(), ui->PositionPaintbox->x() + 3 - ui->btn_ShowHidePosPaintbox->width());

    const int panel = ui->ReSourceWidget->width();
    // Switched off through the action this time, which must undo what the button did and also
    // report the command to the link.
    ui->action_AnnotationPage->trigger();
    QVERIFY(!ui->PositionPaintbox->isVisible());
    QCOMPARE(win.w->rememberedWidths().at(6), 0);
    // With the third pane gone only one handle of 5 remains, not two: a panel of 200 would leave
    // 1075.
    QCOMPARE(win.w->rememberedWidths().at(5), 1280 - panel - 5);
    QVERIFY(!ui->action_AnnotationPage->isChecked());
    QVERIFY(win.log.lines.contains("link:AnnotationPage"));
}

void TestMainWindow::layout_fullScreen()
{
    Window win;
    win.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(win.w, kWindowWaitMs));
    Ui::MainWindow *ui = win.ui();
    // Kept so that leaving full screen can be compared flag for flag with the window as it was.
    const Qt::WindowFlags before = win.w->windowFlags();
    // A value with no full-screen meaning must change nothing, so the menu bar stays and the exit
    // button stays hidden.
    win.w->toChangeFullScreen(5);
    QVERIFY(ui->menuBar->isVisible());
    QVERIFY(ui->BTN_ExitFull->isHidden());

    win.w->ReceiveMessage(61, 0, 0);
    QVERIFY(win.w->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(!win.w->windowFlags().testFlag(Qt::WindowTitleHint));
    // The casts give the list one element type, QWidget pointers, because the form's members have
    // different classes.
    for (QWidget *w : {static_cast<QWidget *>(ui->menuBar), static_cast<QWidget *>(ui->ToolBar_Common),
                       static_cast<QWidget *>(ui->ToolBar_Assistant), static_cast<QWidget *>(ui->ToolBar_Draw),
                       ui->ReSourceWidget, ui->PositionPaintbox, static_cast<QWidget *>(ui->fram_ReSourceCtl)})
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    QVERIFY(!ui->BTN_ExitFull->isHidden());
    QVERIFY(win.log.lines.contains("tool:setBtnDown"));

    ui->BTN_ExitFull->click();
    QCOMPARE(win.w->windowFlags(), before);
    QVERIFY(ui->menuBar->isVisible());
    QVERIFY(ui->ReSourceWidget->isVisible());
    QVERIFY(ui->BTN_ExitFull->isHidden());
    // Leaving full screen brings back what was visible before, not whatever was hidden: the
    // annotation canvas was off at the start and stays off.
    QVERIFY(ui->PositionPaintbox->isHidden());
}

// For a canvas of 1000 by 700 and a control of 210 by 31, the right side is 1000 - 210 = 790. The
// control keeps 50 from the top and from the bottom, so the lower y is 700 - 31 - 50 = 619. Any
// other position value returns the current point, here (7, 8).
void TestMainWindow::layout_pageControlCorners_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("left-top") << 0 << QPoint(0, 50);
    QTest::newRow("left-bottom") << 1 << QPoint(0, 619);
    QTest::newRow("right-bottom") << 2 << QPoint(790, 619);
    QTest::newRow("right-top") << 3 << QPoint(790, 50);
    QTest::newRow("other stays") << 9 << QPoint(7, 8);
}

void TestMainWindow::layout_pageControlCorners()
{
    QFETCH(int, position);
    QFETCH(QPoint, expected);
    QCOMPARE(MainWindow::pageCtlPos(position, QSize(1000, 700), QSize(210, 31), QPoint(7, 8)), expected);

    Window win;
    // The second half takes the position from the link and moves the real control. Canvas size and
    // starting point match the static call above, so one expected value serves both.
    win.link.pageCtlPosition = position;
    win.w->mainCanvasWidget()->resize(1000, 700);
    win.ui()->PageControl01->move(7, 8);
    win.w->toSetPageCtlPos();
    QCOMPARE(win.ui()->PageControl01->pos(), expected);
}

void TestMainWindow::libraryFolders_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("favorite");
    QTest::newRow("2052") << 2052 << "Simplified" << "收藏夹";
    QTest::newRow("1028") << 1028 << "Traditional" << "我的最愛";
    QTest::newRow("1033") << 1033 << "English" << "Favourites";
}

void TestMainWindow::libraryFolders()
{
    QFETCH(int, lang);
    QFETCH(QString, suffix);
    QFETCH(QString, favorite);
    // 1041 has no folder set of its own, so the English one is used.
    QCOMPARE(MainWindow::libraryLanguageSuffix(1041), QStringLiteral("English"));
    Window win;
    gLanguage->setLangID(lang);
    // The language was changed after the window was built, so the paths have to be worked out
    // again by this call.
    win.w->toInitReSourceLibPath();
    QCOMPARE(win.w->pictureFolder(), "/app/Pictures/" + suffix);
    QCOMPARE(win.w->multimediaFolder(), "/app/Multimedia/" + suffix);
    QCOMPARE(win.w->templateFolder(), "/app/Template Resourse/" + suffix);
    // The favourites folder lies inside the picture folder of the language, has a translated name
    // itself, and is handed on to the link.
    QCOMPARE(win.link.favorites, "/app/Pictures/" + suffix + "/" + favorite);
    gLanguage->setLangID(1033);
}

void TestMainWindow::insLib_falseOutsidePictureLibrary()
{
    Window win;
    win.w->show();
    Ui::MainWindow *ui = win.ui();
    ui->tabResource->setCurrentWidget(ui->tab_SourceLib);
    // The multimedia page is in front, so the picture list is not the page on view even though the
    // pointer is put at its centre. The position alone must not count as being inside the library.
    ui->tab_SourceLibSub->setCurrentWidget(ui->tab_MultiMedia);
    QCursor::setPos(ui->Photo_Widget->mapToGlobal(ui->Photo_Widget->rect().center()));
    RUIMSG msg(1, 43);
    msg.flag = true;
    win.w->ReceiveMessage(msg);
    QVERIFY(!msg.flag);
    QCOMPARE(msg.text, QStringLiteral(""));
    // QString treats a null and an empty string as equal, so the comparison before this cannot
    // tell them apart. The answer has to be an empty string that is not null.
    QVERIFY(!msg.text.isNull());
}

void TestMainWindow::teardown_freesManagerLastAndDeletesTemp()
{
    QVERIFY(QDir().mkpath(appDir->filePath("Temp/sub")));
    // The Window helper is not used here, because its log would vanish together with the window.
    // These locals outlive the delete, so the whole teardown can be read afterwards.
    CallLog log;
    FakeLink link(&log);
    auto *w = new MainWindow;
    w->setManagerLink(&link);
    delete w;
    // The link is told to free its variables before anything else, and the manager is deleted last
    // because the steps in between may still call it.
    QCOMPARE(log.lines.first(), QStringLiteral("link:toFreeVars"));
    QCOMPARE(log.lines.last(), QStringLiteral("link:deleteManager"));
    QVERIFY(!QDir(appDir->filePath("Temp/sub")).exists());
}

void TestMainWindow::currentToolButton_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("checked");
    QTest::newRow("select") << 71 << "action_Select";
    QTest::newRow("eraser") << 73 << "action_Eraser";
    QTest::newRow("text") << 16 << "action_Text";
    QTest::newRow("fill") << 74 << "action_Fill";
    QTest::newRow("pen") << 2 << "action_Pen";
    QTest::newRow("shape") << 10 << "action_Shape";
    QTest::newRow("instrument") << 19 << "action_LabelTool";
    // A tool without a button leaves the marks alone.
    QTest::newRow("symbol") << 25 << "action_Line";
}

void TestMainWindow::currentToolButton()
{
    QFETCH(int, kind);
    QFETCH(QString, checked);
    Window win;
    TkbNowSystemConfig config;
    win.w->setNowSystemConfig(&config);
    // A mark is put on the line tool first. The rows must then move it to their own action, while
    // kind 25, which has no button, must leave it where it is.
    win.ui()->action_Line->setChecked(true);
    // The kind goes into the configuration; message 51 carries no tool and makes the window look
    // it up there.
    config.LoadKindActionIndex(kind);
    win.w->ReceiveMessage(51, 0, 0);
    QAction *on = win.w->findChild<QAction *>(checked);
    QVERIFY(on && on->isChecked());
}

// The effect number is not simply the item index plus one: item 2 gives effect 5. An index of -1
// means nothing is chosen.
void TestMainWindow::animationEffect_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("effect");
    QTest::newRow("blinds") << 0 << 1;
    QTest::newRow("wipe") << 1 << 2;
    QTest::newRow("rectangle") << 2 << 5;
    QTest::newRow("none chosen") << -1 << 0;
}

void TestMainWindow::animationEffect()
{
    QFETCH(int, item);
    QFETCH(int, effect);
    Window win;
    FigureContainer a, b;
    CAnmtAttri old;
    // Effect 9 is none of the values the rows expect, so an old record that was left in place
    // would be noticed.
    old.setPlayEffect(9);
    a.getAnmtAttriManage()->toAddAnmtAttri(&old);
    QList<FigureContainer *> selected{&a, &b};
    win.link.selected = &selected;
    win.ui()->cbbAnmtEffect->setCurrentIndex(item);
    // The combo box emits activated only for a user's choice and not for setCurrentIndex(), so the
    // slot is called directly.
    win.w->on_cbbAnmtEffect_activated(item);
    for (FigureContainer *fc : selected) {
        const QList<CAnmtAttri *> list = fc->getAnmtAttriManage()->getAnmtList();
        if (effect == 0) {
            // With nothing chosen both objects keep what they had: one old record for a and none
            // for b.
            QCOMPARE(list.size(), fc == &a ? 1 : 0);
            continue;
        }
        // The new record replaces any earlier one.
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first()->getPlayEffect(), effect);
        QCOMPARE(list.first()->getPlayEffectAttri(), 1);
        QCOMPARE(list.first()->getAllPlayTime(), 1000);
    }
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
