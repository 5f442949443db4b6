/*
 * Drives a tool frame and its pages through their public calls and compares the resulting
 * geometry, visibility and configuration with fixed values. Most tests build a ToolBarFixture,
 * hand its config and param to the frame, then call setShow or ReceiveMessage and read back what
 * changed. The param object works both ways: tests put parent, anchor and main tool bar geometry
 * into it, and the frame writes the shown kind, its rectangle and the lock state back. Tests that
 * replace process-wide state, namely the menu hook, the page registry and the language object, set
 * it up before the widgets that use it.
 */
#include "ToolBarFixture.h"

#include "services/CMultiLanguage.h"
#include "tests/common/FormLanguageCheck.h"
#include "properties/CFillToolBar.h"
#include "toolbars/CAlphaModule.h"
#include "toolbars/CAttributeToolBar.h"
#include "toolbars/CCustomColor.h"
#include "toolbars/CCustomRowBrushPenColor.h"
#include "toolbars/CEraserToolBar.h"
#include "toolbars/CLineTypeModule.h"
#include "toolbars/CShapeStyleModule.h"
#include "toolbars/CTableRowColumnModule.h"
#include "toolbars/CToolBarFrm.h"
#include "toolbars/PencilAmend.h"
#include "ui/CToolFramePage.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

// The secondary tool frame and its pages: layouts, placement, messages of
// target 3 and texts.
class TestToolBarFrm : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its _data slot by name and runs it once per row, so the two names
    // must change together.
    void pencilBarLayout_data();
    void pencilBarLayout();
    void barSizes_data();
    void barSizes();
    void separatorsOfTheFamily();

    void framePlacedInTheMainWindow();
    void frameBesideTheMainToolBar_data();
    void frameBesideTheMainToolBar();
    void unknownKindShowsNothing();
    void fillPages_data();
    void fillPages();
    void lockKeepsTheFrameOpen();
    void boardPenColourMessage();
    void polygonMessageOpensTheEdgeDialog();
    void mouseOutsideAHiddenFrame();
    void windowModeDisablesTransparency();
    void eraserAndInstrumentFollowTheMenus();
    void captureTargetMenu();
    void stripLayouts();
    void providedPages();

    void textsInEveryLanguage();
};

// The rectangle is relative to the widget's parent, so expected values below are in bar
// coordinates and do not depend on where the bar sits on screen.
static QRect geo(QWidget *w)
{
    return w->geometry();
}

// A shown main window that hosts the frame, as the UI manager wires it.
struct HostedFrame
{
    // The parent window goes into the param before setUIParameter hands that param over. The
    // fixture is held by pointer from then on, so it must be declared before the HostedFrame and
    // outlive it.
    explicit HostedFrame(ToolBarFixture &f)
    {
        f.param.parentWidget = &mainWindow;
        mainWindow.resize(1200, 800);
        mainWindow.show();
        frame.setNowSystemConfig(f.config.get());
        frame.setUIParameter(&f.param);
    }
    // Declaration order matters: members are destroyed in reverse, so the frame goes first and
    // detaches from its parent. If the window went first, it would delete its child frame, which
    // is a member here and not a heap object.
    QWidget mainWindow;
    CToolBarFrm frame;
};

// Modules start 80 pixels apart after the first: it ends at 90, a 2 pixel separator sits at 91,
// and the next module starts at 94, then 174, 254 and 334. The column row is the same layout with
// x and y, and width and height, swapped. The last module ends at 334 + 29 = 363, which is past
// the bar's length of 360.
void TestToolBarFrm::pencilBarLayout_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QList<QRect>>("modules");
    QTest::addColumn<QList<QRect>>("separators");
    QTest::newRow("row") << 0
                         << QList<QRect>{QRect(0, 0, 90, 48), QRect(94, 0, 76, 48), QRect(174, 0, 76, 48),
                                         QRect(254, 0, 76, 48), QRect(334, 10, 29, 29)}
                         << QList<QRect>{QRect(91, 0, 2, 48), QRect(171, 0, 2, 48), QRect(251, 0, 2, 48),
                                         QRect(331, 0, 2, 48)};
    QTest::newRow("column") << 1
                            << QList<QRect>{QRect(0, 0, 48, 90), QRect(0, 94, 48, 76), QRect(0, 174, 48, 76),
                                            QRect(0, 254, 48, 76), QRect(10, 334, 29, 29)}
                            << QList<QRect>{QRect(0, 91, 48, 2), QRect(0, 171, 48, 2), QRect(0, 251, 48, 2),
                                            QRect(0, 331, 48, 2)};
}

void TestToolBarFrm::pencilBarLayout()
{
    QFETCH(int, orientation);
    QFETCH(QList<QRect>, modules);
    QFETCH(QList<QRect>, separators);
    ToolBarFixture f;
    CPencilToolBar bar(&f.host);
    bar.setNowSystemConfig(f.config.get());
    bar.setUIParameter(&f.param);
    bar.toSortCtrl(orientation);
    QCOMPARE(bar.size(), orientation == 0 ? QSize(360, 48) : QSize(48, 360));
    // Comparing whole lists checks the number and order of the modules as well as their
    // rectangles.
    QList<QRect> shown;
    for (QWidget *m : bar.modules())
        shown << geo(m);
    QCOMPARE(shown, modules);
    // Separators are numbered from 1 in the bar but from 0 in the expected list, hence the i + 1.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(geo(bar.separator(i + 1)), separators.at(i));
    QCOMPARE(bar.lineTypeModule()->getModule(), 1);
}

// Sizes are those of the row layout. They do not follow from the module count alone: bars with
// three modules are 248, 250 or 252 wide, so each kind needs its own row.
void TestToolBarFrm::barSizes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("modules");
    QTest::newRow("pen") << 2 << QSize(248, 48) << 3;
    QTest::newRow("writing brush") << 3 << QSize(248, 48) << 3;
    QTest::newRow("row pen") << 4 << QSize(248, 48) << 3;
    QTest::newRow("row brush") << 5 << QSize(252, 48) << 3;
    QTest::newRow("straight line") << 7 << QSize(330, 48) << 4;
    QTest::newRow("shape") << 10 << QSize(330, 48) << 4;
    QTest::newRow("function") << 11 << QSize(250, 48) << 3;
    QTest::newRow("elastic line") << 12 << QSize(250, 48) << 3;
    QTest::newRow("table") << 15 << QSize(380, 55) << 4;
}

// The bars are taken from the frame by tool kind and laid out directly, without showing the frame.
// The same bar is sorted twice, so the column pass also shows that no measurement of the row
// layout is left behind.
void TestToolBarFrm::barSizes()
{
    QFETCH(int, kind);
    QFETCH(QSize, size);
    QFETCH(int, modules);
    ToolBarFixture f;
    CToolBarFrm frame;
    frame.setNowSystemConfig(f.config.get());
    frame.setUIParameter(&f.param);
    CAttributeToolBar *bar = frame.drawingBar(kind);
    QVERIFY(bar);
    bar->toSortCtrl(0);
    QCOMPARE(bar->size(), size);
    QCOMPARE(bar->modules().size(), modules);
    bar->toSortCtrl(1);
    QCOMPARE(bar->size(), size.transposed());
}

void TestToolBarFrm::separatorsOfTheFamily()
{
    ToolBarFixture f;
    CPenToolBarN pen(&f.host);
    pen.toSortCtrl(0);
    // Three-module bars end with a separator (cut off at 248).
    QCOMPARE(geo(pen.separator(3)), QRect(251, 0, 2, 48));
    // The table module reaches to 254 + 130 = 384 and is 60 high, while the bar is 380 x 55, so
    // its right and bottom edges are clipped. Separator 4 has no place in this layout and is
    // parked at x 1000 or beyond, outside the visible bar.
    CTableToolBar table(&f.host);
    table.setNowSystemConfig(f.config.get());
    table.toSortCtrl(0);
    QCOMPARE(geo(table.tableModule()), QRect(254, 0, 130, 60));
    QVERIFY(geo(table.separator(4)).x() >= 1000);
    CLineToolBar line(&f.host);
    line.toSortCtrl(1);
    QCOMPARE(geo(line.separator(4)), QRect(0, 0, 488, 41));
    QCOMPARE(line.lineTypeModule()->getModule(), 7);
}

// Inside a parent window the frame goes one pixel right of and below the anchor: (300, 90) gives
// (301, 91). Its width is the page plus a 20 pixel strip for the lock button, so the 360 wide
// pencil bar makes 380 and puts the button at x 360.
void TestToolBarFrm::framePlacedInTheMainWindow()
{
    ToolBarFixture f;
    QWidget mainWindow;
    mainWindow.resize(1200, 800);
    f.param.parentWidget = &mainWindow;
    f.param.anchorPos = QPoint(300, 90);
    CToolBarFrm frame;
    frame.setNowSystemConfig(f.config.get());
    frame.setUIParameter(&f.param);
    mainWindow.show();
    frame.ReceiveMessage(8, 1, 0);
    QCOMPARE(frame.parentWidget(), &mainWindow);
    QVERIFY(frame.isVisible());
    QCOMPARE(frame.geometry(), QRect(301, 91, 380, 48));
    QCOMPARE(frame.lockButton()->pos(), QPoint(360, 0));
    QCOMPARE(frame.pages()->currentWidget()->objectName(), QStringLiteral("Page_Pencil"));
    // The frame publishes its rectangle and current kind through the shared param, so other
    // holders of the param can read them without asking the frame.
    QCOMPARE(f.param.frameRect, frame.geometry());
    QCOMPARE(f.param.nowToolKind, 1);
    // The mask cuts off the corner pixel while the inside stays part of the window.
    QVERIFY(frame.mask().contains(QPoint(10, 10)));
    QVERIFY(!frame.mask().contains(QPoint(0, 0)));

    // The record form of the message shows a page too.
    RUIMSG msg(3, 8, 73);
    // The record carries target 3, code 8 and kind 73. The frame shrinks to the new page at the
    // same position: 280 + 20 for the lock strip gives 300, and the height drops from 48 to 28.
    frame.ReceiveMessage(msg);
    QCOMPARE(frame.pages()->currentWidget()->objectName(), QStringLiteral("Page_Eraser"));
    QCOMPARE(frame.geometry(), QRect(301, 91, 300, 28));
}

// Each row gives the anchor, the main tool bar's rectangle and the expected top left corner.
// Bottom alignment: the bar ends at 300 + 600 = 900, so the frame starts at 900 - 380 = 520.
// Centring: the bar's middle is 100 + 100 = 200, so the frame starts at 200 - 190 = 10. Left of
// the bar: 1840 - 48 = 1792 and 100 - 48 = 52. In the last row 10 - 48 would be negative, so the
// frame goes to the right edge at 10 + 400 = 410.
void TestToolBarFrm::frameBesideTheMainToolBar_data()
{
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QRect>("mainTool");
    QTest::addColumn<QPoint>("expected");
    // A 48 x 380 frame (vertical pencil bar and the lock strip).
    QTest::newRow("right of a narrow bar") << QPoint(1761, 400) << QRect(1700, 300, 60, 600) << QPoint(1761, 400);
    QTest::newRow("bottom aligned with the bar") << QPoint(1761, 700) << QRect(1700, 300, 60, 600)
                                                 << QPoint(1761, 520);
    QTest::newRow("centred on a short bar") << QPoint(1761, 100) << QRect(1700, 100, 60, 200)
                                            << QPoint(1761, 10);
    QTest::newRow("past the desktop: left of the bar") << QPoint(1900, 400) << QRect(1840, 300, 59, 600)
                                                       << QPoint(1792, 400);
    QTest::newRow("wide bar, left half: to the left") << QPoint(100, 400) << QRect(100, 300, 400, 600)
                                                      << QPoint(52, 400);
    QTest::newRow("at the screen's left edge: right of the bar") << QPoint(10, 400) << QRect(10, 300, 400, 600)
                                                                 << QPoint(410, 400);
}

void TestToolBarFrm::frameBesideTheMainToolBar()
{
    QFETCH(QPoint, anchor);
    QFETCH(QRect, mainTool);
    QFETCH(QPoint, expected);
    ToolBarFixture f;
    f.param.followMainTool = true;
    f.param.orientation = 1;
    f.param.anchorPos = anchor;
    f.param.mainToolX = mainTool.x();
    f.param.mainToolY = mainTool.y();
    f.param.mainToolWidth = mainTool.width();
    f.param.mainToolHeight = mainTool.height();
    CToolBarFrm frame;
    frame.setNowSystemConfig(f.config.get());
    frame.setUIParameter(&f.param);
    frame.setShow(1, 0);
    // In a column the lock strip is added to the height, 360 + 20, and the button is right-aligned
    // in it: 48 - 20 = 28.
    QCOMPARE(frame.size(), QSize(48, 380));
    QCOMPARE(frame.lockButton()->pos(), QPoint(28, 360));
    // The offscreen platform shows windows a frame margin lower-right.
    QVERIFY2((frame.pos() - expected).manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1,%2").arg(frame.x()).arg(frame.y())));
    QVERIFY(frame.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The corrected position must not be written back to the anchor. Otherwise the next placement
    // would start from an already shifted point.
    QCOMPARE(f.param.anchorPos, anchor);
}

void TestToolBarFrm::unknownKindShowsNothing()
{
    ToolBarFixture f;
    HostedFrame hosted(f);
    CToolBarFrm &frame = hosted.frame;
    // Kind 13 has no page to show. It is still recorded as the current kind in both the frame and
    // the param, so a recorded kind does not imply a visible frame.
    frame.setShow(13, 0);
    QCOMPARE(frame.getShowKind(), 13);
    QCOMPARE(f.param.nowToolKind, 13);
    QVERIFY(!frame.isVisible());
}

void TestToolBarFrm::fillPages_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("page");
    QTest::newRow("fill tool") << 17 << "Page_Fill";
    QTest::newRow("page background") << 16 << "page_PageFill";
}

// fillBar is looked up by the same kind that was shown, and the bar must report that kind as its
// fill style. This catches two fill pages that are swapped or share one style.
void TestToolBarFrm::fillPages()
{
    QFETCH(int, kind);
    QFETCH(QString, page);
    ToolBarFixture f;
    HostedFrame hosted(f);
    CToolBarFrm &frame = hosted.frame;
    frame.setShow(kind, 0);
    QCOMPARE(frame.pages()->currentWidget()->objectName(), page);
    QCOMPARE(frame.fillBar(kind)->getNowFillStyle(), kind);
    QCOMPARE(frame.size(), QSize(380, 48));
}

// Message 9 asks the frame to hide. While locked, it is ignored for kind 73, the page on show, but
// still obeyed for kind 1. Hiding does not release the lock: the second click on the button is
// what clears it, after which message 9 with kind 73 hides the frame as well.
void TestToolBarFrm::lockKeepsTheFrameOpen()
{
    ToolBarFixture f;
    HostedFrame hosted(f);
    CToolBarFrm &frame = hosted.frame;
    frame.setShow(73, 0);
    frame.lockButton()->click();
    QVERIFY(f.param.locked);
    frame.ReceiveMessage(9, 73, 0);
    QVERIFY(frame.isVisible());
    frame.ReceiveMessage(9, 1, 0);
    QVERIFY(!frame.isVisible());
    frame.lockButton()->click();
    QVERIFY(!f.param.locked);
    frame.setShow(73, 0);
    frame.ReceiveMessage(9, 73, 0);
    QVERIFY(!frame.isVisible());
}

void TestToolBarFrm::boardPenColourMessage()
{
    ToolBarFixture f;
    HostedFrame hosted(f);
    CToolBarFrm &frame = hosted.frame;
    f.config->LoadKindActionIndex(1);
    RUIMSG msg(3, 41);
    msg.color = QColor(0, 0, 255);
    // Without the flag, the colour goes straight into the config and the frame is shown, with no
    // dialog expected.
    msg.flag = false;
    frame.ReceiveMessage(msg);
    QCOMPARE(f.config->penColor, QColor(0, 0, 255));
    QVERIFY(frame.isVisible());
    // With the flag the palette opens in board-pen mode, modal.
    int modalRuns = 0;
    // The handler counts modal dialogs only, so a palette opened non-modally would leave the count
    // at 0. It answers 0, which is QDialog::Rejected, and the colour carried by the message must
    // be in the config all the same.
    f.answerDialogs([&](QDialog *d) {
        modalRuns += d->isModal() ? 1 : 0;
        return 0;
    });
    msg.color = QColor(0, 255, 0);
    msg.flag = true;
    frame.ReceiveMessage(msg);
    QCOMPARE(modalRuns, 1);
    QCOMPARE(f.config->penColor, QColor(0, 255, 0));
}

void TestToolBarFrm::polygonMessageOpensTheEdgeDialog()
{
    ToolBarFixture f;
    HostedFrame hosted(f);
    f.config->LoadKindActionIndex(10);
    f.config->shapeStyle = 45;
    QStringList asked;
    f.answerDialogs([&](QDialog *d) {
        asked << d->objectName();
        return 0;
    });
    // The last argument decides: 0 just shows the shape page, 1 also opens the edge dialog.
    // Dismissing the dialog with 0 still leaves the shape page current.
    hosted.frame.ReceiveMessage(8, 10, 0);
    QVERIFY(asked.isEmpty());
    hosted.frame.ReceiveMessage(8, 10, 1);
    QCOMPARE(asked, QStringList{QStringLiteral("CDefineShapeStyle")});
    QCOMPARE(hosted.frame.pages()->currentWidget()->objectName(), QStringLiteral("Page_Shape"));
}

void TestToolBarFrm::mouseOutsideAHiddenFrame()
{
    ToolBarFixture f;
    CToolBarFrm frame;
    frame.setUIParameter(&f.param);
    // The record is passed by reference and the answer comes back in its flag. It starts as true
    // so that the final false can only have been written by the frame.
    RUIMSG ask(3, 40);
    ask.flag = true;
    frame.ReceiveMessage(ask);
    QVERIFY(!ask.flag);
}

// Message 26 makes the frame apply the config's windowMode to its bars. Kind 3 is left out of the
// loop because its transparency module stays enabled in window mode. Switching the mode off and
// sending the message again must enable the others, checked here on kind 1.
void TestToolBarFrm::windowModeDisablesTransparency()
{
    ToolBarFixture f;
    CToolBarFrm frame;
    frame.setNowSystemConfig(f.config.get());
    frame.setUIParameter(&f.param);
    f.config->windowMode = true;
    frame.ReceiveMessage(26, 0, 0);
    for (int kind : {1, 2, 4, 5, 7, 10, 11, 12, 15})
        QVERIFY2(!frame.drawingBar(kind)->alphaModule()->isEnabled(), qPrintable(QString::number(kind)));
    QVERIFY(frame.drawingBar(3)->alphaModule()->isEnabled());
    f.config->windowMode = false;
    frame.ReceiveMessage(26, 0, 0);
    QVERIFY(frame.drawingBar(1)->alphaModule()->isEnabled());
}

// Works in both directions: messages 60 and 59 carry a changed config value to the checked button,
// and a click carries the button's value back into the config.
void TestToolBarFrm::eraserAndInstrumentFollowTheMenus()
{
    ToolBarFixture f;
    CToolBarFrm frame;
    frame.setNowSystemConfig(f.config.get());
    CEraserToolBar *eraser = frame.eraserBar();
    QVERIFY(eraser->button(1)->isChecked());
    // Eraser kinds are one above the button index: kind 9 checks button 8, and clicking button 3
    // stores kind 4.
    f.config->eraserKind = 9;
    frame.ReceiveMessage(60, 0, 0);
    QVERIFY(eraser->button(8)->isChecked());
    QVERIFY(!eraser->button(1)->isChecked());
    // Kind 11 leaves the earlier choice standing, so button 8 stays checked.
    f.config->eraserKind = 11;
    frame.ReceiveMessage(60, 0, 0);
    QVERIFY(eraser->button(8)->isChecked());
    eraser->button(3)->click();
    QCOMPARE(f.config->eraserKind, 4);

    CLabelToolToolBar *instruments = frame.instrumentBar();
    QVERIFY(instruments->button(0)->isChecked());
    // Instrument kinds do not follow the button order. Button 4 is 64, but button 5 is 66 and
    // button 6 is 65, so a kind cannot be computed from the index.
    f.config->instrumentKind = 64;
    frame.ReceiveMessage(59, 0, 0);
    QVERIFY(instruments->button(4)->isChecked());
    // Loading kind 73 first makes the switch visible: the click on an instrument must itself set
    // the current kind to 19 and the mode to 1.
    f.config->LoadKindActionIndex(73);
    instruments->button(5)->click();
    QCOMPARE(f.config->instrumentKind, 66);
    QCOMPARE(f.config->nowKind, 19);
    QCOMPARE(f.config->nowMode, 1);
    instruments->button(6)->click();
    QCOMPARE(f.config->instrumentKind, 65);
}

void TestToolBarFrm::captureTargetMenu()
{
    ToolBarFixture f;
    CToolBarFrm frame;
    frame.setNowSystemConfig(f.config.get());
    QStringList checked;
    // Stands in for the menu's blocking run. It notes which entries were checked when the menu
    // opened, clearing the list first so that each opening is judged alone, and picks the same
    // entry every time.
    ToolBarCommon::runMenu = [&](QMenu *menu, const QPoint &) -> QAction * {
        checked.clear();
        for (QAction *a : menu->actions()) {
            if (a->isChecked())
                checked << a->objectName();
        }
        return menu->findChild<QAction *>(QStringLiteral("insertNextPage"));
    };
    // The seam returns the action; a real menu would trigger it.
    const auto choose = [&] {
        QAction *a = nullptr;
        // The current hook is copied, wrapped for one click and put back. Without restoring it,
        // the next call would wrap the wrapper, whose references to the locals of this lambda are
        // dead by then.
        auto run = ToolBarCommon::runMenu;
        ToolBarCommon::runMenu = [&](QMenu *m, const QPoint &p) {
            a = run(m, p);
            if (a)
                a->trigger();
            return a;
        };
        frame.capturePage()->button(3)->click();
        ToolBarCommon::runMenu = run;
    };
    choose();
    QCOMPARE(checked, QStringList{QStringLiteral("insertCurrentPage")});
    QCOMPARE(f.config->captureTarget, 2);
    // The second opening shows that the check mark follows the stored target: the value 2 written
    // by the first choice now marks insertNextPage.
    choose();
    QCOMPARE(checked, QStringList{QStringLiteral("insertNextPage")});
    // Closed without a choice: nothing is written.
    ToolBarCommon::runMenu = [](QMenu *, const QPoint &) -> QAction * { return nullptr; };
    // Set to 1, unlike the 2 chosen before, so that a repeated earlier choice would be noticed.
    f.config->captureTarget = 1;
    frame.capturePage()->button(3)->click();
    QCOMPARE(f.config->captureTarget, 1);
}

// The x of the last button checks the spacing of the whole strip in one number. Orientation 5 must
// give the transposed size, so a column is not tied to the value 1. The frame is not shown here,
// so the last check uses isHidden, which reports an explicit hide; isVisible would be false for
// every button.
void TestToolBarFrm::stripLayouts()
{
    ToolBarFixture f;
    CToolBarFrm frame;
    struct Strip
    {
        CButtonStripPage *page;
        QSize row;
        int lastX;
    };
    const Strip strips[] = {{frame.eraserBar(), QSize(280, 28), 245},
                            {frame.instrumentBar(), QSize(198, 28), 164},
                            {frame.capturePage(), QSize(150, 35), 100},
                            {frame.specialPage(), QSize(140, 40), 130}};
    for (const Strip &s : strips) {
        s.page->toSortCtrl(0);
        QCOMPARE(s.page->size(), s.row);
        QCOMPARE(s.page->button(s.page->buttonCount() - 1)->x(), s.lastX);
        s.page->toSortCtrl(5);
        QCOMPARE(s.page->size(), s.row.transposed());
    }
    // Without the Linkat distribution the web search stays hidden.
    QVERIFY(frame.specialPage()->button(4)->isHidden());
}

// The recording and custom-programs pages come from whoever registered
// them: built into their pages, laid out, re-texted and sent their messages
// through the registration; without one the pages stay empty.
void TestToolBarFrm::providedPages()
{
    QList<int> sorts;
    int texts = 0;
    QList<QPair<int, int>> messages;
    QMap<int, CToolFramePage> &provided = CToolFrameLink::providedPages();
    // The entries must be registered before the frame is built, because the frame creates its
    // pages from them. The callbacks capture local variables by reference, so the registry has to
    // be emptied before this function ends. Page 81 supplies only a factory, and the frame must
    // skip its empty callbacks.
    provided.insert(79, {[] { return new QLabel; }, [&](QWidget *, int o) { sorts << o; },
                         [&](QWidget *) { ++texts; },
                         [&](QWidget *, int code, int a) { messages << qMakePair(code, a); }, {}, {}});
    provided.insert(81, {[] { return new QLabel; }, {}, {}, {}, {}, {}});
    {
        // This scope destroys the first frame before the registry is cleared, so the callbacks
        // stay registered for as long as that frame lives.
        ToolBarFixture f;
        HostedFrame hosted(f);
        CToolBarFrm &frame = hosted.frame;
        QWidget *record = frame.pageObject(79);
        QVERIFY(qobject_cast<QLabel *>(record));
        QCOMPARE(frame.recordPage(), record);
        QCOMPARE(record->parentWidget()->objectName(), QStringLiteral("Page_VideoRecord"));
        QVERIFY(qobject_cast<QLabel *>(frame.pageObject(81)));
        QCOMPARE(frame.pageObject(81)->parentWidget()->objectName(), QStringLiteral("Page_CustomPrograms"));
        // Building the frame sets the texts once, and LoadLanguage adds exactly one more call.
        QCOMPARE(texts, 1);
        frame.LoadLanguage();
        QCOMPARE(texts, 2);
        // Codes 62 and 63 reach the recording page with their argument, while 64 does not.
        frame.ReceiveMessage(62, 2, 0);
        frame.ReceiveMessage(63, 4, 0);
        frame.ReceiveMessage(64, 1, 0);
        QCOMPARE(messages, (QList<QPair<int, int>>{{62, 2}, {63, 4}}));
        frame.setShow(79, 0);
        QCOMPARE(frame.pages()->currentWidget()->objectName(), QStringLiteral("Page_VideoRecord"));
        // Exactly one entry means that the page is laid out when shown, with the frame's own
        // orientation, and not already while being built.
        QCOMPARE(sorts, QList<int>{frame.getOrientation()});
        // A page registered without a layout shows all the same.
        frame.setShow(81, 0);
        QCOMPARE(frame.pages()->currentWidget()->objectName(), QStringLiteral("Page_CustomPrograms"));
    }
    provided.clear();
    ToolBarFixture f;
    HostedFrame hosted(f);
    QVERIFY(!hosted.frame.pageObject(79));
    QVERIFY(!hosted.frame.pageObject(81));
    QVERIFY(!hosted.frame.recordPage());
    // The empty container page stays in the stack even without a provider. The two calls after it
    // must cope with the null page object.
    QVERIFY(hosted.frame.pages()->findChild<QWidget *>(QStringLiteral("Page_VideoRecord")));
    hosted.frame.LoadLanguage();
    hosted.frame.ReceiveMessage(62, 2, 0);
}

void TestToolBarFrm::textsInEveryLanguage()
{
    ToolBarFixture f;
    // The forms read their texts through this global, so it must exist before the first one is
    // built and may go only after the last one is destroyed. The pen and the dialog in the loop
    // are locals and are gone after each pass.
    gLanguage = new CMultiLanguage;
    // Faults are collected as strings and checked once at the end, so one run lists the faulty
    // texts of all languages instead of stopping at the first.
    QStringList bad = FormLanguageCheck::checkBuilt(gLanguage, [] { return new CDefineShapeStyle; });
    bad << FormLanguageCheck::checkBuilt(gLanguage, [] { return new CCustomType; });
    bad << FormLanguageCheck::checkBuilt(gLanguage, [] {
        auto *table = new CTableRowColumnModule;
        return table;
    });
    bad << FormLanguageCheck::checkBuilt(gLanguage, [] { return new CCustomColor; });
    bad << FormLanguageCheck::checkBuilt(gLanguage, [] { return new CCustomRowBrushPenColor; });
    const int original = gLanguage->getLangID();
    for (int id : FormLanguageCheck::languageIds()) {
        gLanguage->setLangID(id);
        for (const char *key : {"CToolBarFrm", "insertCurrentPage", "insertNextPage", "labRowCount"}) {
            const QString text = gLanguage->getLangStr(QStringLiteral("CToolBarFrm"), QString::fromLatin1(key),
                                                       QStringLiteral("???"));
            if (text == QStringLiteral("???"))
                bad << QStringLiteral("%1: CToolBarFrm/%2").arg(id).arg(QLatin1String(key));
        }
        // The pen palettes speak the board's language, as the fill palette does.
        CCustomColor pen;
        const QString more = pen.findChild<QToolButton *>(QStringLiteral("toolButton_Custom"))->text();
        const QString red = pen.findChild<QToolButton *>(QStringLiteral("toolButton_17"))->toolTip();
        // Each comparison fails in both directions: English, id 1033, without the English text,
        // and any other language that still shows it. For example, "Red" under another id gives
        // false != true and is reported.
        if ((id == 1033) != (more == QStringLiteral("More Colors...")) || (id == 1033) != (red == QStringLiteral("Red")))
            bad << QStringLiteral("%1: pen palette reads %2 / %3").arg(id).arg(more, red);
        // The built-in Chinese texts never reach an English user.
        CDefineShapeStyle dialog;
        if (id == 1033)
            QCOMPARE(dialog.findChild<QWidget *>(QStringLiteral("btnCancel"))->property("text").toString(),
                     QStringLiteral("Cancel"));
    }
    gLanguage->setLangID(original);
    delete gLanguage;
    gLanguage = nullptr;
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
}

// Generates a main function that creates the application and runs the slots. The .moc include
// after it supplies the meta-object code for the Q_OBJECT class declared in this source file,
// which Qt Test needs to find them.
QTEST_MAIN(TestToolBarFrm)
#include "tst_toolbarfrm.moc"
