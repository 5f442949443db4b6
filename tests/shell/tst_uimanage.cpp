/*
 * Checks how the window manager routes messages, with recording fakes in place of the real
 * windows, dialogs and document link. The fakes write their calls as text lines into one shared
 * log, so a test sends a message through ReceiveMessage and compares the log with the expected
 * lines, order across windows included. Most tests start from a Rig, which wires the manager to
 * the fakes and empties the log. State that leaves no log line, such as positions, visibility and
 * a record's answer flag, is checked on the widgets or the record itself.
 */
#include "ShellFakes.h"

#include "ui/CUIParameter.h"
#include "shell/CFrmAbout.h"
#include "shell/CWinUIStyleManage.h"
#include "tests/common/ModalScript.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

// The log is declared first because the fakes take its address, and members are built in order of
// declaration and destroyed in reverse. The manager holds plain pointers to the fakes, so the
// destructor body deletes it while they still exist.
struct Rig
{
    CallLog log;
    FakeMainWindow main{&log};
    FakeMainTool tool{&log};
    FakeToolFrame frame{&log};
    FakePreview preview{&log};
    FakeHost host{&log};
    FakeLink link{&log};
    CWinUIStyleManage *manager = nullptr;

    Rig()
    {
        CWinUIStyleManage::Windows w;
        w.mainWindow = &main;
        w.mainTool = &tool;
        w.toolFrame = &frame;
        w.preview = &preview;
        w.host = &host;
        // A fixed desktop keeps the start position of the tool bar independent of the screen the
        // test runs on.
        w.desktop = [] { return QRect(0, 0, 1920, 1080); };
        manager = new CWinUIStyleManage(w);
        manager->setManagerLink(&link);
        host.windowPage = link.winPage;
        // Building the manager has already logged its wiring calls; dropping them lets a test
        // compare the whole log with what its own message caused.
        log.lines.clear();
    }
    ~Rig() { delete manager; }
};

} // namespace

// QtTest pairs a slot with the _data slot of the same name and runs it once per row, so each row
// gets a fresh Rig and no state passes from one row to the next.
class TestUIManage : public QObject
{
    Q_OBJECT
private slots:
    void construction_wiresWindowsAndSharesLayoutRecord();
    void integerRouting_data();
    void integerRouting();
    void recordRouting_data();
    void recordRouting();
    void record_thumbnailPanelGetsACopy();
    void record_target15AnswersMaskState();
    void settings_data();
    void settings();
    void attributeDialog_data();
    void attributeDialog();
    void hyperlinkDialog();
    void secondaryFramePosition_data();
    void secondaryFramePosition();
    void toolWindowsShownOrHidden();
    void playbackAndDualPenExistOnce();
    void languageReloadOrder();
    void setSManager_bindsShowsAndOpensStartDocument();
    void mainToolStartPosition();
    void getPaintbox_anyOtherValueIsLabelLayer();
    void aboutBoxRunsModallyAndIsDeleted();
};

// Builds its own fakes instead of a Rig, since the Rig throws away the very lines checked here.
// The manager is declared last and so goes before the windows it points to. Preview and host stay
// unset, which construction must bear.
void TestUIManage::construction_wiresWindowsAndSharesLayoutRecord()
{
    CallLog log;
    FakeMainWindow main(&log);
    FakeMainTool tool(&log);
    FakeToolFrame frame(&log);
    CWinUIStyleManage::Windows w;
    w.mainWindow = &main;
    w.mainTool = &tool;
    w.toolFrame = &frame;
    CWinUIStyleManage manager(w);
    // The windows learn of each other first and receive the layout record afterwards, the
    // secondary frame last.
    QCOMPARE(log.lines, QStringList({"main:setMainToolForm", "tool:setMainForm", "tool:setToolBarFrm",
                                     "main:setUIParam", "tool:setUIParam", "frame:setUIParameter"}));
    QVERIFY(manager.getCUIParam());
    QCOMPARE(manager.getCUIParam()->parentWidget, &main.widget);
    QCOMPARE(manager.getCUIParam()->orientation, 0);
    QVERIFY(!manager.getCUIParam()->followMainTool);
    QVERIFY(!manager.getCUIParam()->locked);
    QCOMPARE(manager.getCUIParam()->anchorPos, QPoint(0, 0));
}

// A log line reads window:code:a:b. The expected list is the entire log, so an empty list demands
// that the message reaches no fake at all, not merely that nothing fails.
void TestUIManage::integerRouting_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("a");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("1 main window") << 1 << 21 << 0 << QStringList{"main:21:0:0"};
    QTest::newRow("1 carries both integers") << 1 << 62 << 2 << QStringList{"main:62:2:0"};
    QTest::newRow("2 main tool bar") << 2 << 65 << 1 << QStringList{"tool:65:1:0"};
    QTest::newRow("3 secondary frame") << 3 << 8 << 14 << QStringList{"frame:8:14:0"};
    QTest::newRow("4 thumbnails") << 4 << 31 << 0 << QStringList{"preview:31:0:0"};
    // Target 7 speaks to the main window and the tool bar together. Codes 7 and 6 are translated
    // into a different code for each of them, while 15 and 66 pass unchanged.
    QTest::newRow("7 code 7 becomes 1 and 4") << 7 << 7 << 0 << QStringList{"main:1:0:0", "tool:4:0:0"};
    QTest::newRow("7 code 6 becomes 3 and 5") << 7 << 6 << 0 << QStringList{"main:3:0:0", "tool:5:0:0"};
    QTest::newRow("7 code 15 unchanged to both") << 7 << 15 << 0 << QStringList{"main:15:0:0", "tool:15:0:0"};
    QTest::newRow("7 code 66") << 7 << 66 << 1 << QStringList{"main:66:1:0", "tool:66:1:0"};
    QTest::newRow("8 open") << 8 << 23 << 1 << QStringList{"host:openWindowMode", "frame:26:0:0"};
    // The argument is turned round on its way to the host: a = 0 closes with 1 (restore), a = 1
    // closes with 0 (stay hidden). Either way the frame gets code 26 afterwards.
    QTest::newRow("8 close restoring") << 8 << 24 << 0 << QStringList{"host:closeWindowMode:1", "frame:26:0:0"};
    QTest::newRow("8 close leaving hidden") << 8 << 24 << 1 << QStringList{"host:closeWindowMode:0", "frame:26:0:0"};
    QTest::newRow("8 other code") << 8 << 25 << 0 << QStringList{};
    QTest::newRow("10 mask") << 10 << 72 << 0 << QStringList{"host:mask:10:72"};
    QTest::newRow("11 clear mask") << 11 << 72 << 0 << QStringList{"host:mask:11:72"};
    QTest::newRow("12 other code") << 12 << 34 << 0 << QStringList{};
    // The frame position travels in a, not in the code. The bar answers here because
    // integerRouting makes it visible and lets the frame follow it.
    QTest::newRow("14 anchors frame") << 14 << 0 << 10 << QStringList{"tool:toSetSecAttri:10:1"};
    QTest::newRow("15 integer ignored") << 15 << 1 << 0 << QStringList{};
    QTest::newRow("16 mouse controls shown") << 16 << 0 << 0 << QStringList{"host:mouseCtl:1"};
    QTest::newRow("17 mouse controls hidden") << 17 << 0 << 0 << QStringList{"host:mouseCtl:0"};
    // Target 19 leads to the dual-pen board, which no message has opened in this Rig. With a board
    // open the same target does deliver, as playbackAndDualPenExistOnce shows.
    QTest::newRow("19 without board") << 19 << 87 << 0 << QStringList{};
    QTest::newRow("20 unknown target") << 20 << 1 << 0 << QStringList{};
    QTest::newRow("-1 unknown target") << -1 << 1 << 0 << QStringList{};
    QTest::newRow("0/67 activates annotation") << 0 << 67 << 0 << QStringList{"host:activate"};
    QTest::newRow("0/71 a=1 forgets") << 0 << 71 << 1 << QStringList{"host:forget:1"};
    QTest::newRow("0/83 playback step done") << 0 << 83 << 0 << QStringList{"link:toOnePlayBackEnd_Doing"};
    QTest::newRow("0/84 page controls") << 0 << 84 << 0 << QStringList{"main:toSetPageCtlPos"};
    // With no playback open, code 86 still places the page controls but must not ask the host to
    // close anything.
    QTest::newRow("0/86 closes nothing open") << 0 << 86 << 0 << QStringList{"main:toSetPageCtlPos"};
    QTest::newRow("0/90 no board") << 0 << 90 << 0 << QStringList{};
    QTest::newRow("0/unknown") << 0 << 12 << 0 << QStringList{};
}

void TestUIManage::integerRouting()
{
    QFETCH(int, target);
    QFETCH(int, code);
    QFETCH(int, a);
    QFETCH(QStringList, expected);
    Rig rig;
    // The frame anchors beside the bar only while the bar is usable.
    rig.manager->getCUIParam()->followMainTool = true;
    rig.tool.widget.show();
    rig.manager->ReceiveMessage(target, code, a, 0);
    QCOMPARE(rig.log.lines, expected);
}

// The record is passed by reference, so flag is what the sender finds in its own record after the
// call. Targets 5 and 7 do work as integer messages yet are not routed as records.
void TestUIManage::recordRouting_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("flag");
    QTest::newRow("1") << 1 << QStringList{"main:rec:36"} << true;
    QTest::newRow("2") << 2 << QStringList{"tool:rec:36"} << false;
    QTest::newRow("3") << 3 << QStringList{"frame:rec:36"} << false;
    QTest::newRow("8") << 8 << QStringList{"host:rec:36"} << false;
    QTest::newRow("5 unrouted") << 5 << QStringList{} << false;
    QTest::newRow("7 unrouted") << 7 << QStringList{} << false;
    QTest::newRow("0 unrouted") << 0 << QStringList{} << false;
}

void TestUIManage::recordRouting()
{
    QFETCH(int, target);
    QFETCH(QStringList, expected);
    QFETCH(bool, flag);
    Rig rig;
    RUIMSG msg;
    msg.target = target;
    msg.code = 36;
    msg.text = QStringLiteral("kept");
    rig.manager->ReceiveMessage(msg);
    QCOMPARE(rig.log.lines, expected);
    QCOMPARE(msg.flag, flag);
    // The text must come back untouched whether or not the record was routed.
    QCOMPARE(msg.text, QStringLiteral("kept"));
}

void TestUIManage::record_thumbnailPanelGetsACopy()
{
    Rig rig;
    // The page pointer is a made-up address, so nothing on this path may dereference it.
    RUIMSG msg(4, 10, 0, 0, reinterpret_cast<TPageAttr *>(0x40));
    rig.manager->ReceiveMessage(msg);
    QCOMPARE(rig.log.lines, QStringList{"preview:rec:10"});
    // The panel did receive the record, as the log shows, but flag and text must still be as the
    // sender built them.
    QVERIFY(!msg.flag);
    QVERIFY(msg.text.isNull());
}

void TestUIManage::record_target15AnswersMaskState()
{
    Rig rig;
    RUIMSG msg(15, 0);
    rig.host.maskApplied = false;
    rig.manager->ReceiveMessage(msg);
    QVERIFY(!msg.flag);
    rig.host.maskApplied = true;
    // The same record is asked twice; its flag was false after the first call, so true can come
    // only from the second answer.
    rig.manager->ReceiveMessage(msg);
    QVERIFY(msg.flag);

    // Without any annotation window the answer is true.
    CallLog log;
    FakeMainWindow main(&log);
    CWinUIStyleManage::Windows w;
    w.mainWindow = &main;
    CWinUIStyleManage bare(w);
    RUIMSG q(15, 0);
    bare.ReceiveMessage(q);
    QVERIFY(q.flag);
}

// The frame is told 9:1 before the dialog runs, whatever the outcome. Anything beyond those two
// lines needs both code 13 and result 1.
void TestUIManage::settings_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("languageChanged");
    QTest::addColumn<QStringList>("expected");
    const QStringList run = {"frame:9:1:0", "settings:13:0:0"};
    QTest::newRow("accepted, same language") << 13 << 1 << false << (run + QStringList{"link:applyStoredSettings"});
    // The language reload falls between the dialog and applyStoredSettings, with the same nine
    // calls in the same order as in languageReloadOrder.
    QTest::newRow("accepted, new language")
        << 13 << 1 << true
        << (run + QStringList{"main:reloadLanguage", "tool:reloadLanguage", "frame:LoadLanguage", "main:49:0:0",
                              "host:symbolLanguage", "main:toResetReSourceLibPath", "host:libraryLanguage",
                              "link:toReSetVideoLan", "host:annotationLanguage", "link:applyStoredSettings"});
    // languageChanged is true here on purpose: after a cancel, even a changed language must not
    // start a reload.
    QTest::newRow("cancelled") << 13 << 0 << true << run;
    QTest::newRow("other code applies nothing") << 12 << 1 << true << QStringList{"frame:9:1:0", "settings:12:0:0"};
}

void TestUIManage::settings()
{
    QFETCH(int, code);
    QFETCH(int, result);
    QFETCH(bool, languageChanged);
    QFETCH(QStringList, expected);
    Rig rig;
    rig.host.settingsResult = result;
    rig.host.settingsChangesLanguage = languageChanged;
    rig.manager->ReceiveMessage(5, code, 0, 0);
    QCOMPARE(rig.log.lines, expected);
}

// An accepted edit goes to undo first, then the repaint, then the thumbnails. Window mode changes
// two things: the page asked about, and the repaint argument, 2 instead of 0.
void TestUIManage::attributeDialog_data()
{
    QTest::addColumn<bool>("windowMode");
    QTest::addColumn<bool>("hasContent");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("board, accepted")
        << false << true << 1
        << QStringList{"attri:has:board", "attri:run", "link:toAddOnUndo", "link:toRepaint:0", "preview:toViewPage"};
    QTest::newRow("window mode, accepted")
        << true << true << 1
        << QStringList{"attri:has:win", "attri:run", "link:toAddOnUndo", "link:toRepaint:2", "preview:toViewPage"};
    QTest::newRow("cancelled") << false << true << 0 << QStringList{"attri:has:board", "attri:run"};
    // The result is set to accepted, yet attri:run is absent: without content the dialog is not
    // opened, so its result cannot matter.
    QTest::newRow("nothing to edit") << false << false << 1 << QStringList{"attri:has:board"};
}

void TestUIManage::attributeDialog()
{
    QFETCH(bool, windowMode);
    QFETCH(bool, hasContent);
    QFETCH(int, result);
    QFETCH(QStringList, expected);
    Rig rig;
    rig.link.windowMode = windowMode;
    rig.host.attriHasContent = hasContent;
    rig.host.attriResult = result;
    rig.manager->ReceiveMessage(6, 99, 0, 0);
    QCOMPARE(rig.log.lines, expected);
}

// Accepting repaints and refreshes the thumbnails, but unlike the attribute dialog the manager
// adds no undo step here. Cancelling leaves just the run itself.
void TestUIManage::hyperlinkDialog()
{
    Rig rig;
    rig.manager->ReceiveMessage(18, 0, 0, 0);
    QCOMPARE(rig.log.lines, QStringList({"link:run", "link:toRepaint:0", "preview:toViewPage"}));
    rig.log.lines.clear();
    rig.host.linkResult = 0;
    rig.manager->ReceiveMessage(18, 0, 0, 0);
    QCOMPARE(rig.log.lines, QStringList{"link:run"});
}

// The setting names the preferred anchor, and the other window steps in when the preferred one is
// hidden. In the third row both are visible, so the setting alone decides. Both hidden is not
// covered.
void TestUIManage::secondaryFramePosition_data()
{
    QTest::addColumn<bool>("follow");
    QTest::addColumn<bool>("toolShown");
    QTest::addColumn<bool>("mainShown");
    QTest::addColumn<QString>("expected");
    QTest::newRow("follow, bar shown") << true << true << false << "tool:toSetSecAttri:19:1";
    QTest::newRow("follow, bar hidden") << true << false << true << "main:toSetSecAttri";
    QTest::newRow("main, main shown") << false << true << true << "main:toSetSecAttri";
    QTest::newRow("main, main hidden") << false << true << false << "tool:toSetSecAttri:19:1";
}

void TestUIManage::secondaryFramePosition()
{
    QFETCH(bool, follow);
    QFETCH(bool, toolShown);
    QFETCH(bool, mainShown);
    QFETCH(QString, expected);
    Rig rig;
    rig.manager->getCUIParam()->followMainTool = follow;
    rig.tool.widget.setVisible(toolShown);
    rig.main.widget.setVisible(mainShown);
    rig.manager->ReceiveMessage(14, 0, 19, 0);
    QCOMPARE(rig.log.lines, QStringList{expected});
}

void TestUIManage::toolWindowsShownOrHidden()
{
    Rig rig;
    // Shown first so that its hiding below is a real change.
    rig.frame.widget.show();
    rig.manager->ReceiveMessage(9, 25, 0, 0);
    QVERIFY(!rig.tool.widget.isVisible());
    QVERIFY(!rig.frame.widget.isVisible());
    QCOMPARE(rig.log.lines, QStringList{"host:annotationVisible:0"});

    rig.log.lines.clear();
    rig.manager->ReceiveMessage(9, 25, 1, 0);
    QVERIFY(rig.tool.widget.isVisible());
    // Showing the tool windows again leaves the secondary frame hidden.
    QVERIFY(!rig.frame.widget.isVisible());
    QCOMPARE(rig.log.lines, QStringList{"host:annotationVisible:1"});
}

void TestUIManage::playbackAndDualPenExistOnce()
{
    Rig rig;
    rig.tool.widget.move(700, 300);
    rig.manager->ReceiveMessage(0, 82, 0, 0);
    // The second request finds playback open and must not open another; the count of one proves
    // it.
    rig.manager->ReceiveMessage(0, 82, 0, 0);
    QCOMPARE(rig.log.lines.count("host:openPlayBack"), 1);
    rig.log.lines.clear();
    rig.manager->ReceiveMessage(0, 84, 0, 0);
    // While playback is open, code 84 places its control as well as the page controls; without
    // playback the routing table expects the page controls alone.
    QCOMPARE(rig.log.lines, QStringList({"main:toSetPageCtlPos", "host:placePlayBackCtl"}));
    rig.log.lines.clear();
    rig.manager->ReceiveMessage(0, 86, 0, 0);
    QCOMPARE(rig.log.lines, QStringList({"host:closePlayBack", "main:toSetPageCtlPos"}));
    QVERIFY(rig.tool.widget.isVisible());

    rig.log.lines.clear();
    rig.manager->ReceiveMessage(0, 89, 0, 0);
    rig.manager->ReceiveMessage(0, 89, 0, 0);
    QCOMPARE(rig.log.lines, QStringList{"host:openDualPen"});
    // Dual-pen mode moves the bar to the left edge and keeps its height: from 700, 300 to 0, 300.
    QCOMPARE(rig.tool.widget.pos(), QPoint(0, 300));
    rig.log.lines.clear();
    // Code 88 arrives while the board is open; code 87, sent after the close, leaves no line in
    // the log.
    rig.manager->ReceiveMessage(19, 88, 0, 0);
    rig.manager->ReceiveMessage(0, 90, 0, 0);
    rig.manager->ReceiveMessage(19, 87, 0, 0);
    QCOMPARE(rig.log.lines, QStringList({"dualpen:88:0:0", "host:closeDualPen"}));
    // Leaving gives the bar back its place.
    QCOMPARE(rig.tool.widget.pos(), QPoint(700, 300));

    // A bar the teacher moved during dual-pen mode stays where it was put.
    rig.manager->ReceiveMessage(0, 89, 0, 0);
    // Moved between entering and leaving, so leaving must not bring back 700, 300.
    rig.tool.widget.move(40, 120);
    rig.manager->ReceiveMessage(0, 90, 0, 0);
    QCOMPARE(rig.tool.widget.pos(), QPoint(40, 120));
}

void TestUIManage::languageReloadOrder()
{
    Rig rig;
    // The reload also detaches the frame from its parent; giving it one first makes the null check
    // below mean something.
    rig.frame.widget.setParent(&rig.main.widget);
    rig.manager->ReceiveMessage(13, 0, 0, 0);
    QVERIFY(!rig.frame.widget.parentWidget());
    QCOMPARE(rig.log.lines,
             QStringList({"main:reloadLanguage", "tool:reloadLanguage", "frame:LoadLanguage", "main:49:0:0",
                          "host:symbolLanguage", "main:toResetReSourceLibPath", "host:libraryLanguage",
                          "link:toReSetVideoLan", "host:annotationLanguage"}));
}

void TestUIManage::setSManager_bindsShowsAndOpensStartDocument()
{
    Rig rig;
    rig.link.startFile = QStringLiteral("  /home/t/lesson.cdf ");
    // A dummy address that the fakes merely receive; this path must not dereference it. The start
    // file comes from the fake link instead.
    rig.manager->setSManager(reinterpret_cast<TGolbalManager *>(0x1));
    // Windows are bound and configured before the first messages go out, and the document opens
    // before the library paths are set up. The path reaches the link with its surrounding blanks
    // intact.
    QCOMPARE(rig.log.lines,
             QStringList({"main:SetGolbalManager", "tool:SetGolbalManager", "preview:SetGolbalManager",
                          "main:setNowSystemConfig", "tool:setNowSystemConfig", "frame:setNowSystemConfig",
                          "main:1:0:0", "main:21:0:0", "tool:4:0:0", "link:open:  /home/t/lesson.cdf ",
                          "main:toInitReSourceLibPath"}));
    QVERIFY(rig.tool.widget.isVisible());
    QVERIFY(rig.main.widget.isVisible());
    QCOMPARE(rig.tool.widget.pos(), QPoint(1660, 290));

    // A blank start path opens nothing.
    Rig quiet;
    quiet.link.startFile = QStringLiteral("   ");
    quiet.manager->setSManager(reinterpret_cast<TGolbalManager *>(0x1));
    // The other start-up calls are still logged, so the test looks for an open line instead of
    // expecting an empty log.
    for (const QString &line : quiet.log.lines)
        QVERIFY2(!line.startsWith("link:open"), qPrintable(line));
}

void TestUIManage::mainToolStartPosition()
{
    // The numbers fit a bar 200 from the right edge and 50 below centre: 1920 - 60 - 200 = 1660
    // and 540 - 300 + 50 = 290. In the odd-sized case, 1025 - 61 - 200 = 764 and 384 - 300 + 50 =
    // 134.
    QCOMPARE(CWinUIStyleManage::mainToolStartPos(QRect(0, 0, 1920, 1080), QSize(60, 600)), QPoint(1660, 290));
    // Integer halves.
    QCOMPARE(CWinUIStyleManage::mainToolStartPos(QRect(0, 0, 1025, 769), QSize(61, 601)), QPoint(764, 134));
}

// Zero alone selects the main canvas; larger and negative values fall through to the annotation
// canvas instead of giving null.
void TestUIManage::getPaintbox_anyOtherValueIsLabelLayer()
{
    Rig rig;
    QCOMPARE(rig.manager->getPaintbox(0), rig.main.getMainCanvas());
    QCOMPARE(rig.manager->getPaintbox(1), rig.main.getAnnotationCanvas());
    QCOMPARE(rig.manager->getPaintbox(2), rig.main.getAnnotationCanvas());
    QCOMPARE(rig.manager->getPaintbox(-5), rig.main.getAnnotationCanvas());
}

void TestUIManage::aboutBoxRunsModallyAndIsDeleted()
{
    Rig rig;
    QPointer<CFrmAbout> seen;
    ModalScript script;
    script.on<CFrmAbout>([&seen](CFrmAbout *box) {
        seen = box;
        QVERIFY(box->isModal());
        box->findChild<QPushButton *>("btnOK")->click();
    });
    // Must start before the message: ReceiveMessage blocks in the modal box until the scripted
    // click on btnOK ends it.
    script.start();
    rig.manager->ReceiveMessage(12, 33, 0, 0);
    // Checked before the pointer, because seen is also null when no box ever appeared. Once the
    // script has run, null means the box was deleted.
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QVERIFY(seen.isNull());
    QVERIFY(rig.log.lines.isEmpty());
}

QTEST_MAIN(TestUIManage)
#include "tst_uimanage.moc"
