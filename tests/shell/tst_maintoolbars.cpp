/*
 * Checks the bars whose buttons come from a settings file: the main window's three tool bars,
 * numbered 1 to 3, and the floating bar. Each test gets a fresh application folder and an English
 * gLanguage from init(). Tests that need their own arrangement write the id groups, and for the
 * floating bar the column flags, before they build the window or form, so the first arrangement
 * already finds them. The results are read back as object names and pixel positions. Later tests
 * drive the floating bar with numbered messages, direct calls and synthetic mouse events.
 */
#include "ShellFakes.h"

#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "ui/CToolButtonSettings.h"
#include "ui/CUIParameter.h"
#include "shell/MainToolForm.h"
#include "shell/MainWindow.h"
#include "tests/common/TestAppDir.h"

#include <QFile>
#include <QMouseEvent>
#include <QSettings>
#include <QToolButton>
#include <QtTest>

namespace {

// Writes `ids` into `group` of the user's settings file as "<prefix>_Item<i>".
void writeIds(const QString &group, const QString &prefix, const QList<int> &ids)
{
    // The group is removed first so that a shorter list leaves no higher-numbered keys behind:
    // {314} written after {31, 32} leaves Item0 and no Item1. With an empty list nothing is
    // written back and the group is gone.
    QSettings ini(CMultiLanguage::applicationFolder() + "/SystemSetting.cof", QSettings::IniFormat);
    ini.remove(group);
    for (int i = 0; i < ids.size(); ++i)
        ini.setValue(QStringLiteral("%1/%2_Item%3").arg(group, prefix).arg(i), ids.at(i));
    // QSettings may delay its writes, so the keys are put on disk before the caller builds or
    // rebuilds a bar.
    ini.sync();
}

// The callers set exactly one of the two flags: (true, false) for one column, (false, true) for
// two. Call it before constructing the MainToolForm, since the tests never ask a live form to read
// the flags again.
void writeColumns(bool single, bool twoColumns)
{
    QSettings ini(CMultiLanguage::applicationFolder() + "/SystemSetting.cof", QSettings::IniFormat);
    ini.setValue("mainToolColumnFlag/singleFlag", single);
    ini.setValue("mainToolColumnFlag/doubleFlag", twoColumns);
    ini.sync();
}

// Last pixel row inside the widget, counted as QRect::bottom() does: y 10 and height 33 give 42,
// not 43. The spacing numbers in the layout tests are measured from this row.
int bottomEdge(QWidget *w)
{
    return w->y() + w->height() - 1;
}

// Asks isHidden() and not isVisible(), because the bar is usually never shown here and children of
// a hidden parent are never visible. The order is that of singleList(), so after a scroll the
// result also tells which button comes first.
QStringList visibleColumn(MainToolForm &bar)
{
    QStringList names;
    for (QToolButton *b : bar.singleList())
        if (!b->isHidden())
            names << b->objectName();
    return names;
}

} // namespace

// QtTest runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name.
class TestMainToolBars : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void idTable_data();
    void idTable();
    void toolBars_followTheSettingsFile_data();
    void toolBars_followTheSettingsFile();
    void toolBars_newUserGetsTheFactoryBars();
    void toolBars_noFileNoButtons();

    void floating_oneColumnScrolls();
    void floating_fewIdsNoScroll();
    void floating_unknownIdTakesNoRow();
    void floating_twoColumns();
    void floating_factoryLayoutCarriesTheBrush();
    void floating_frameBesideAnchor();
    void floating_marksAndBoardChoice_data();
    void floating_marksAndBoardChoice();
    void floating_opacityAndDragLock();
    void floating_messages();
    void floating_reparenting();

private:
    // Owned by the fixture. It is made in init() and freed in cleanup(), so settings written for
    // one row cannot reach the next.
    TestAppDir *appDir = nullptr;
};

// Runs before each test function and again before each of its data rows. The texts expected below
// are English, hence language 1033.
void TestMainToolBars::init()
{
    appDir = new TestAppDir;
    QVERIFY(appDir->isValid());
    gLanguage = new CMultiLanguage;
    gLanguage->setLangID(1033);
}

// Frees in the reverse order of init(). Windows and forms are locals of the tests, so they are
// already gone when the language object is deleted.
void TestMainToolBars::cleanup()
{
    delete gLanguage;
    gLanguage = nullptr;
    delete appDir;
    appDir = nullptr;
}

// An id is the bar's digit followed by the position in that bar's table, written as plain decimal
// digits. So 39 is position 9 of bar 3, the next one is 310, and 314 is position 14, the last of
// 15. The rows try the ends of the tables, ids of another bar, one past the end, zero and a
// negative id; those without an action must give an empty name.
void TestMainToolBars::idTable_data()
{
    QTest::addColumn<int>("bar");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("action");
    QTest::newRow("common first") << 3 << 30 << "action_New";
    QTest::newRow("common after 39") << 3 << 310 << "action_RestorePage";
    QTest::newRow("common last") << 3 << 314 << "action_FullScreenShow";
    QTest::newRow("draw pencil") << 2 << 24 << "action_Pencil";
    QTest::newRow("draw brush") << 2 << 25 << "action_BrushPen";
    QTest::newRow("draw eraser") << 2 << 29 << "action_Eraser";
    QTest::newRow("draw last") << 2 << 219 << "action_LabelTool";
    QTest::newRow("assistant first") << 1 << 10 << "action_Handwriting";
    QTest::newRow("assistant record") << 1 << 19 << "action_Record";
    QTest::newRow("assistant last") << 1 << 111 << "action_DefineTool";
    QTest::newRow("common id in draw bar") << 2 << 30 << "";
    QTest::newRow("draw id in assistant bar") << 1 << 24 << "";
    QTest::newRow("past the common table") << 3 << 315 << "";
    QTest::newRow("past the draw table") << 2 << 220 << "";
    QTest::newRow("zero") << 2 << 0 << "";
    QTest::newRow("negative") << 2 << -24 << "";
}

void TestMainToolBars::idTable()
{
    QFETCH(int, bar);
    QFETCH(int, id);
    QFETCH(QString, action);
    QCOMPARE(MainWindow::toolBarActionName(bar, id), action);
}

// The first row repeats id 24 to show that duplicates are kept: three ids give three buttons, in
// file order. In the second row only 24 belongs to bar 2, so four ids leave one button.
void TestMainToolBars::toolBars_followTheSettingsFile_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("pencil eraser pencil") << QList<int>{24, 29, 24}
                                          << QStringList{"action_Pencil", "action_Eraser", "action_Pencil"};
    QTest::newRow("other bars' ids add nothing") << QList<int>{30, 24, 19, 0}
                                                 << QStringList{"action_Pencil"};
    QTest::newRow("empty group") << QList<int>{} << QStringList{};
}

void TestMainToolBars::toolBars_followTheSettingsFile()
{
    QFETCH(QList<int>, ids);
    QFETCH(QStringList, shown);
    CallLog log;
    FakeLink link{&log};
    writeIds("DrawBtn", "DrawBtn", ids);
    // The key prefix starts in lower case while the group does not, unlike the draw bar, where
    // both are "DrawBtn". The reader has to look for exactly this spelling.
    writeIds("UsualBtn", "usualBtn", {31, 32});
    writeIds("AssistantBtn", "assistantBtn", {19});
    MainWindow w;
    w.setManagerLink(&link);
    if (ids.isEmpty()) {
        // An emptied group is not written at all: the factory bar returns.
        QCOMPARE(w.toolBarActionNames(2).size(), 20);
    } else {
        QCOMPARE(w.toolBarActionNames(2), shown);
    }
    QCOMPARE(w.toolBarActionNames(3), QStringList({"action_Open", "action_Save"}));
    QCOMPARE(w.toolBarActionNames(1), QStringList({"action_Record"}));

    // The settings dialog rebuilds a bar after writing the group.
    writeIds("UsualBtn", "usualBtn", {314});
    // The bar already holds Open and Save here. Expecting only the new button shows that arranging
    // clears the old contents and does not append to them.
    w.ArrangeToolBar_Common();
    QCOMPARE(w.toolBarActionNames(3), QStringList({"action_FullScreenShow"}));
}

void TestMainToolBars::toolBars_newUserGetsTheFactoryBars()
{
    // Proves the starting point: with no user file, what the bars show below must come from the
    // factory settings.
    QVERIFY(!QFile::exists(appDir->filePath("SystemSetting.cof")));
    CallLog log;
    FakeLink link{&log};
    MainWindow w;
    w.setManagerLink(&link);
    // At least what the fixed bars used to show.
    const QStringList draw = w.toolBarActionNames(2);
    for (const char *name : {"action_Select", "action_UnDo", "action_Pencil", "action_BrushPen",
                             "action_Eraser", "action_Text", "action_Fill", "action_LabelTool"})
        QVERIFY2(draw.contains(name), name);
    QCOMPARE(w.toolBarActionNames(3).size(), 15);
    QVERIFY(w.toolBarActionNames(1).contains("action_Record"));
    // The counting rule: keys are counted, their names are not checked.
    {
        // Three keys are counted, so only Item0 to Item2 are looked up. Item0 gives the pencil,
        // Item1 and Item2 are absent and add nothing, and Item5 lies beyond the count, so its
        // eraser never appears. The inner block closes the QSettings object, which writes the file
        // before the bar is arranged again.
        QSettings ini(appDir->filePath("SystemSetting.cof"), QSettings::IniFormat);
        ini.setValue("DrawBtn/DrawBtn_Item0", 24);
        ini.setValue("DrawBtn/DrawBtn_Item5", 29);
        ini.setValue("DrawBtn/Other", 29);
    }
    w.ArrangeToolBar_Draw();
    QCOMPARE(w.toolBarActionNames(2), QStringList({"action_Pencil"}));
}

void TestMainToolBars::toolBars_noFileNoButtons()
{
    // init() leaves no user file, so removing the factory file as well takes away both sources of
    // ids.
    QVERIFY(QFile::remove(appDir->filePath("InitSystemSetting.cof")));
    CallLog log;
    FakeLink link{&log};
    MainWindow w;
    w.setManagerLink(&link);
    for (int bar = 1; bar <= 3; ++bar)
        QVERIFY(w.toolBarActionNames(bar).isEmpty());
    MainToolForm tool;
    // Neither layout chosen: the form's own arrangement offers every button.
    QVERIFY(!tool.getToolButton(45)->isHidden());
    QVERIFY(!tool.getToolButton(452)->isHidden());
}

void TestMainToolBars::floating_oneColumnScrolls()
{
    writeColumns(true, false);
    // Sixteen ids, one more than the fifteen rows the column shows, which is the smallest list
    // that needs scrolling.
    const QList<int> ids = {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 410, 411, 412, 413, 414, 415};
    writeIds("mainToolBtn", "mainToolBtn", ids);
    MainToolForm bar;
    QStringList names;
    for (int id : ids)
        names << MainToolForm::nameForId(id);
    QCOMPARE(visibleColumn(bar), names.mid(0, 15));
    QToolButton *up = bar.button("TBtnUp");
    QToolButton *down = bar.button("TBtnDown");
    QVERIFY(!up->isHidden() && !down->isHidden());
    // 504 is a gap of 4, fifteen rows of 33 (495) and a gap of 5. The first button starts 5 below
    // the last pixel row of the up button, and each further one 33 lower.
    QCOMPARE(down->y(), bottomEdge(up) + 504);
    QCOMPARE(bar.button(names.at(0))->y(), bottomEdge(up) + 5);
    QCOMPARE(bar.button(names.at(1))->y(), bottomEdge(up) + 5 + 33);
    QCOMPARE(bar.width(), 58);
    QToolButton *popup = bar.button("TBtnShowPopuMenu");
    QCOMPARE(bar.height(), popup->y() + popup->height() + 10);

    // One step turns the list by one: the first button is hidden, the sixteenth comes in at the
    // bottom and the second moves up into the top row.
    down->click();
    QCOMPARE(visibleColumn(bar), names.mid(1, 15));
    QVERIFY(bar.button(names.at(0))->isHidden());
    QCOMPARE(bar.button(names.at(1))->y(), bottomEdge(up) + 5);
    // Fifteen more clicks make sixteen, the length of the list, so the column has gone once round
    // and is back at its start.
    for (int i = 0; i < 15; ++i)
        down->click();
    QCOMPARE(visibleColumn(bar), names.mid(0, 15));
    // Scrolling up from the start wraps as well, which puts the last id in the top row.
    up->click();
    QCOMPARE(visibleColumn(bar).first(), names.last());
}

void TestMainToolBars::floating_fewIdsNoScroll()
{
    writeColumns(true, false);
    writeIds("mainToolBtn", "mainToolBtn", {44, 45, 49});
    MainToolForm bar;
    QCOMPARE(visibleColumn(bar), QStringList({"TBtnPencil", "TBtnBrushPen", "TBtnEraser"}));
    QToolButton *up = bar.button("TBtnUp");
    QToolButton *down = bar.button("TBtnDown");
    QVERIFY(up->isHidden() && down->isHidden());
    // Three rows of 33 plus 5 make the 104. The scroll buttons are hidden but still placed,
    // because the fixed buttons below take their position from the down button.
    QCOMPARE(down->y(), bottomEdge(up) + 4 + 104);
    QCOMPARE(bar.button("TBtnBoardWindowChange")->y(), bottomEdge(down) + 5);
    // Only the buttons placed are shown; the rest are hidden.
    QVERIFY(bar.button("TBtnSelect")->isHidden());
}

void TestMainToolBars::floating_unknownIdTakesNoRow()
{
    writeColumns(true, false);
    // Neither 427 nor 999 names a button in this layout. They are dropped before rows are handed
    // out, so the eraser, fourth in the file, sits directly under the pencil and the height counts
    // two rows.
    writeIds("mainToolBtn", "mainToolBtn", {44, 427, 999, 49});
    MainToolForm bar;
    QCOMPARE(visibleColumn(bar), QStringList({"TBtnPencil", "TBtnEraser"}));
    QCOMPARE(bar.button("TBtnEraser")->y(), bar.button("TBtnPencil")->y() + 33);
    QCOMPARE(bar.button("TBtnDown")->y(), bottomEdge(bar.button("TBtnUp")) + 4 + 33 * 2 + 5);
    // Scrolling a short list never meets an empty entry.
    bar.button("TBtnDown")->click();
    QCOMPARE(visibleColumn(bar), QStringList({"TBtnEraser", "TBtnPencil"}));
}

void TestMainToolBars::floating_twoColumns()
{
    writeColumns(false, true);
    // Unlike the single column, each id here owns the row of its index. 999 at index 2 leaves a
    // gap, and the pen at index 3 sits three rows of 33 below the first.
    writeIds("leftMainToolBtn", "leftMainToolBtn", {40, 44, 999, 46, 47});
    writeIds("rightMainToolBtn", "rightMainToolBtn", {48, 49, 410, 411, 413, 416, 417});
    MainToolForm bar;
    QToolButton *lock = bar.button("TBtnLock");
    QToolButton *min = bar.button("TBtnMin");
    QCOMPARE(bar.width(), 86);
    // Each column hangs from its own header button, the left one at x 10 under TBtnMin and the
    // right one at x 44 under TBtnLock.
    QCOMPARE(bar.button("TBtnSelect")->pos(), QPoint(10, bottomEdge(min) + 5));
    // The unknown id leaves its row empty in this layout.
    QCOMPARE(bar.button("TBtnPen")->y(), bottomEdge(min) + 5 + 3 * 33);
    QCOMPARE(bar.button("TBtnRowBrushPen")->pos(), QPoint(44, bottomEdge(lock) + 5));
    // The right list has seven ids and the left five, so the longer column decides where the last
    // row goes: seven rows of 33 below the lock button, plus its height and a gap of 10.
    const int y = lock->y() + 33 * 7 + lock->height() + 10;
    QCOMPARE(bar.button("TBtnBoardWindowChange")->pos(), QPoint(10, y));
    QCOMPARE(bar.button("TBtnShowPopuMenu")->pos(), QPoint(44, y));
    QCOMPARE(bar.height(), y + 33 + 10);
    QVERIFY(bar.button("TBtnBrushPen")->isHidden());
}

void TestMainToolBars::floating_factoryLayoutCarriesTheBrush()
{
    MainToolForm bar;
    QVERIFY(!bar.singleList().isEmpty());
    QVERIFY(!bar.button("TBtnBrushPen")->isHidden());
    QVERIFY(!bar.button("TBtnPencil")->isHidden());
    QVERIFY(bar.button("TBtnPencil")->isChecked());
    // Every picture of the bar loads.
    for (QToolButton *b : bar.findChildren<QToolButton *>()) {
        // The scroll buttons are left out of the picture and tool tip checks.
        if (b->objectName() == "TBtnUp" || b->objectName() == "TBtnDown")
            continue;
        QVERIFY2(!b->icon().pixmap(32, 32).isNull(), qPrintable(b->objectName()));
        QVERIFY2(!b->toolTip().contains("???"), qPrintable(b->objectName()));
    }
    QCOMPARE(bar.windowTitle(), QStringLiteral("Main Tool Bar"));
}

void TestMainToolBars::floating_frameBesideAnchor()
{
    writeColumns(false, true);
    // One button in each column is enough to try both sides: the left column starts at x 10 and
    // the right one at x 44 of a bar 86 wide.
    writeIds("leftMainToolBtn", "leftMainToolBtn", {44, 448});
    writeIds("rightMainToolBtn", "rightMainToolBtn", {49});
    MainToolForm bar;
    CUIParameter param;
    bar.setUIParam(&param);
    bar.move(300, 200);

    bar.toSetSecAttri(16, true);
    QCOMPARE(bar.anchorButton(), bar.button("TBtnInsertBackGround"));
    QCOMPARE(param.orientation, 1);
    QVERIFY(param.followMainTool);
    // For a button in the left half the anchor x is the bar's own left edge, 300. The y is the
    // button's y moved by the bar's 200, so the point is in screen coordinates while the bar has
    // no parent.
    QCOMPARE(param.anchorPos, QPoint(300, 200 + bar.button("TBtnInsertBackGround")->y()));
    QCOMPARE(param.mainToolWidth, 86);

    // A button in the right half opens the frame on the right.
    bar.toSetSecAttri(73, true);
    QCOMPARE(param.anchorPos.x(), 300 + 86 + 1);
    // A kind without a button leaves the record as it was and no anchor.
    param.anchorPos = QPoint(-1, -1);
    bar.toSetSecAttri(72, true);
    QCOMPARE(bar.anchorButton(), nullptr);
    QCOMPARE(param.anchorPos, QPoint(-1, -1));
}

// In mode 1 the kind chooses the button, while modes 2, 3 and 5 stand for select, eraser and fill.
// An empty name means no button. Marking and clicking differ on purpose in the data: function is
// marked but not clicked, and text and eraser given by kind are clicked but not marked.
void TestMainToolBars::floating_marksAndBoardChoice_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("clicked");
    QTest::newRow("pencil") << 1 << 1 << "TBtnPencil" << "TBtnPencil";
    QTest::newRow("brush") << 1 << 3 << "TBtnBrushPen" << "TBtnBrushPen";
    QTest::newRow("function") << 1 << 11 << "TBtnFunction" << "";
    QTest::newRow("text by kind") << 1 << 16 << "" << "TBtnText";
    QTest::newRow("eraser by kind") << 1 << 73 << "" << "TBtnEraser";
    QTest::newRow("one right click") << 1 << 72 << "" << "";
    QTest::newRow("select") << 2 << 0 << "TBtnSelect" << "TBtnSelect";
    QTest::newRow("eraser") << 3 << 1 << "TBtnEraser" << "TBtnEraser";
    QTest::newRow("fill") << 5 << 17 << "TBtnFill" << "TBtnFill";
    QTest::newRow("unknown mode") << 9 << 1 << "" << "";
}

void TestMainToolBars::floating_marksAndBoardChoice()
{
    QFETCH(int, mode);
    QFETCH(int, kind);
    QFETCH(QString, marked);
    QFETCH(QString, clicked);
    QCOMPARE(MainToolForm::markNameFor(mode, kind), marked);
    QCOMPARE(MainToolForm::boardChoiceNameFor(mode, kind), clicked);

    // Through the message: with no manager a click runs no command but
    // still checks the button.
    MainToolForm bar;
    // The message carries the kind first and the mode second, the other way round from the two
    // static functions above.
    bar.ReceiveMessage(76, kind, mode);
    if (!clicked.isEmpty() && bar.button(clicked)->isCheckable())
        QVERIFY(bar.button(clicked)->isChecked());
    else
        QVERIFY(bar.button("TBtnPencil")->isChecked());
}

void TestMainToolBars::floating_opacityAndDragLock()
{
    // Declared before the bar, which is given a pointer to it, so the bar is destroyed first.
    TkbNowSystemConfig config;
    config.setMainToolAlpha(true);
    MainToolForm bar;
    bar.setNowSystemConfig(&config);
    // Window opacity is stored in 8 bits.
    QVERIFY(qAbs(bar.windowOpacity() - 0.5) < 0.01);
    // The events are sent straight to the bar, so the result does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&bar, &enter);
    QCOMPARE(bar.windowOpacity(), 1.0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&bar, &leave);
    QVERIFY(qAbs(bar.windowOpacity() - 0.5) < 0.01);
    // This message switches the half opacity off in the configuration too, not only on the window.
    bar.ReceiveMessage(65, 0, 0);
    QCOMPARE(bar.windowOpacity(), 1.0);
    QVERIFY(!config.getMainToolAlpha());

    bar.move(100, 100);
    // Sends press, move and release in that order. The global point of the move is worked out
    // while the bar is still in its old place, so going from (5, 5) to (25, 15) is a shift of (20,
    // 10) and takes the bar from (100, 100) to (120, 110).
    auto drag = [&bar](QPoint from, QPoint to) {
        QMouseEvent press(QEvent::MouseButtonPress, from, bar.mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &press);
        QMouseEvent move(QEvent::MouseMove, to, bar.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, bar.mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &release);
    };
    drag(QPoint(5, 5), QPoint(25, 15));
    QCOMPARE(bar.pos(), QPoint(120, 110));
    bar.button("TBtnLock")->setChecked(true);
    drag(QPoint(5, 5), QPoint(25, 15));
    QCOMPARE(bar.pos(), QPoint(120, 110));
}

void TestMainToolBars::floating_messages()
{
    TkbNowSystemConfig config;
    MainToolForm bar;
    bar.setNowSystemConfig(&config);
    // Message 51 carries no tool itself; the bar takes the mode from the configuration, and mode 3
    // is the eraser.
    config.nowMode = 3;
    bar.ReceiveMessage(51, 0, 0);
    QVERIFY(bar.button("TBtnEraser")->isChecked());
    QVERIFY(!bar.button("TBtnPencil")->isChecked());
    bar.ReceiveMessage(15, 0, 0);
    QVERIFY(bar.button("TBtnSelect")->isChecked());
    QCOMPARE(bar.lastModeValue(), 2);

    bar.toSetBoardWindowICO(false);
    QVERIFY(!bar.button("TBtnNew")->isEnabled());
    QVERIFY(!bar.button("TBtnRestorePage")->isEnabled());
    QVERIFY(bar.button("TBtnPencil")->isEnabled());
    bar.toSetBoardWindowICO(true);
    QVERIFY(bar.button("TBtnNew")->isEnabled());
    QVERIFY(bar.button("TBtnRestorePage")->isEnabled());
    config.windowMode = true;
    // Even with true passed in, window mode keeps this button disabled.
    bar.toSetMainToolWMBtnWnabled(true);
    QVERIFY(!bar.button("TBtnRestorePage")->isEnabled());

    RUIMSG query(2, 37);
    // Set to true beforehand, so the false checked below must have been written by the bar.
    query.flag = true;
    bar.ReceiveMessage(query);
    QVERIFY(!query.flag); // hidden bar: the pointer is never inside
}

void TestMainToolBars::floating_reparenting()
{
    // The bar is declared before desk, so desk is destroyed first and would delete any child it
    // still had. The bar lives on the stack and has to be out of desk again before the test ends.
    MainToolForm bar;
    QWidget desk;
    desk.resize(800, 600);
    desk.show();
    // A hidden bar is left alone.
    bar.toSetParent(&desk, 24, true);
    QVERIFY(!bar.parentWidget());
    bar.move(100, 200);
    bar.show();
    // The offset is taken off the y: 200 - 24 gives 176. Taking the bar out again adds the
    // remembered 24, not the 0 passed in that call.
    bar.toSetParent(&desk, 24, true);
    QCOMPARE(bar.parentWidget(), &desk);
    QCOMPARE(bar.pos(), QPoint(100, 176));
    // The same parent again changes nothing.
    bar.toSetParent(&desk, 50, true);
    QCOMPARE(bar.pos(), QPoint(100, 176));
    // Back to the desktop with the stored offset.
    bar.toSetParent(nullptr, 0, false);
    QVERIFY(!bar.parentWidget());
    QCOMPARE(bar.pos(), QPoint(100, 200));
    // QWidget::setParent() hides the widget and resets its window flags, so a bar put back on the
    // desktop must be shown again and given its frameless and stay-on-top flags anew.
    QVERIFY(bar.isVisible());
    QVERIFY(bar.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(bar.windowFlags() & Qt::WindowStaysOnTopHint);
}

// A QApplication is needed for the widgets, which this macro creates. The moc include after it is
// needed because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestMainToolBars)
#include "tst_maintoolbars.moc"
