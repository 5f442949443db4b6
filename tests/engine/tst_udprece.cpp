#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "engine/UdpRece.h"
#include "services/TkbNowSystemConfig.h"

#include <QWidget>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

// Stands in for the board service: listens where the program sends.
class ServiceEnd
{
public:
    ServiceEnd() { bound = socket.bind(QHostAddress::LocalHost, UdpRece::ServicePort); }
    // Returns everything pending as soon as at least one datagram has come, or an empty list after
    // waitMs. A comparison with a one-element list therefore fails both on silence and on a second
    // datagram read in the same round.
    QStringList received(int waitMs = 10000)
    {
        QStringList texts;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < waitMs && texts.isEmpty()) {
            // The link lives in this same thread, so it gets to read its own incoming datagrams
            // only while events are processed here; isStartIsAnswered depends on that.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            socket.waitForReadyRead(20);
            while (socket.hasPendingDatagrams())
                texts << QString::fromUtf8(socket.receiveDatagram().data());
        }
        return texts;
    }
    QUdpSocket socket;
    bool bound = false;
};

// The ports are machine-wide: another program or test run on the same
// machine may hold them. The code under test is then not at fault, but a
// test that could not run must not pass: it fails and names the port.
#define REQUIRE_PORT(link)                                                                 \
    if (!(link).isListening())                                                              \
        QFAIL("127.0.0.1:10000 is held by another program (ss -lunp names it): this test needs the port free");


// Records what the board commands ask of the manager.
class RecordingManager : public TGolbalManager
{
public:
    // Commands are ignored until the windows are reported as created, so the recorder reports them
    // from the start. commandsWaitForTheWindows takes this back.
    RecordingManager() { setbAllUIIsCreate(true); }
    QStringList calls;
    // The answer given to getMousePosIn: the tests use 1 for over the canvas, 2 and 3 for other
    // windows, 0 for elsewhere.
    int pointer = 1;
    bool minimised = false;
    void BlankPage_CallBack() override { calls << "anew"; }
    void Save_CallBack() override { calls << "save"; }
    void PrePage_CallBack() override { calls << "prev"; }
    void NextPage_CallBack() override { calls << "next"; }
    void Select_CallBack() override { calls << "select"; }
    void MovePage_CallBack() override { calls << "movepage"; }
    // The bool is written as a number, so true gives "eraser 1".
    void Eraser_CallBack(bool bar) override { calls << QString("eraser %1").arg(bar); }
    void Pencil_CallBack(bool bar) override { calls << QString("pencil %1").arg(bar); }
    QColor getBoardColor(int slot) override
    {
        // The lookup is logged, but the colour comes from the real manager, so a row such as rpen
        // checks both the slot asked for (1) and the colour found there (#ff0000).
        calls << QString("slot %1").arg(slot);
        return TGolbalManager::getBoardColor(slot);
    }
    void toSetColorFromBoard(const QColor &c, bool flag) override
    {
        calls << QString("colour %1 %2").arg(c.name()).arg(flag);
    }
    void setDrawStyleFrmBoardMsg(int a, int b) override { calls << QString("tool %1 %2").arg(a).arg(b); }
    int getMousePosIn() override { return pointer; }
    bool isMainFrmMinOrHide() override { return minimised; }
    void toSetSecToolPos(int pos) override { calls << QString("secpos %1").arg(pos); }
};

// A clock the test moves by hand.
struct HandClock
{
    qint64 ms = 100000;
    // The function reads ms through this at every call, so adding to ms later also moves the time
    // of a link that already holds the clock.
    UdpRece::Clock clock()
    {
        return [this]() { return ms; };
    }
};

class TestUdpRece : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each data row as well, so a board model set by one row
    // cannot satisfy the next.
    void init() { gInterfaceMag = new TOtherInterfaceMag; }
    void cleanup()
    {
        delete gInterfaceMag;
        gInterfaceMag = nullptr;
    }

    void bindsLoopbackPortExclusively()
    {
        UdpRece link;
        QVERIFY(link.isListening());
        // A second program's probe must fail while the link holds the port,
        // also with the address-reuse option Qt sets by default on Unix.
        QUdpSocket probe;
        QVERIFY(!probe.bind(QHostAddress::LocalHost, UdpRece::ListenPort,
                            QAbstractSocket::DontShareAddress));
        QUdpSocket sharing;
        QVERIFY(!sharing.bind(QHostAddress::LocalHost, UdpRece::ListenPort));
    }

    void sendCommandReachesService()
    {
        // The service end must be bound before anything is sent: UDP does not keep a datagram for
        // a port that nobody holds yet.
        ServiceEnd service;
        if (!service.bound)
            QFAIL("127.0.0.1:9999 is held by another program (ss -lunp names it): this test needs the port free");
        UdpRece link;
        // This is a macro because QFAIL returns from the function it is written in; inside a
        // helper it would end only the helper and the test would go on.
        REQUIRE_PORT(link)
        link.SendCommand(QStringLiteral("#KB@LANG@1033"));
        QCOMPARE(service.received(), QStringList{QStringLiteral("#KB@LANG@1033")});
    }

    void isStartIsAnswered()
    {
        ServiceEnd service;
        if (!service.bound)
            QFAIL("127.0.0.1:9999 is held by another program (ss -lunp names it): this test needs the port free");
        UdpRece link;
        REQUIRE_PORT(link)
        QUdpSocket board;
        // The blanks and the newline around the command must be trimmed for it to be known. The
        // answer is expected on the service port, not on the port this socket sends from.
        board.writeDatagram(QByteArray("  #KB@IsStart\n"), QHostAddress::LocalHost,
                            UdpRece::ListenPort);
        QCOMPARE(service.received(30000), QStringList{QStringLiteral("#KB@Start")});
    }

    void boardModel_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        // 0 stands for a style that was not recognised, which is also the value a fresh
        // gInterfaceMag is expected to have.
        QTest::addColumn<int>("model");
        QTest::newRow("first") << QByteArray("#KB@Style@StyleET") << 1;
        QTest::newRow("tenth") << QByteArray("#KB@Style@StyleIRG") << 10;
        QTest::newRow("last") << QByteArray("#KB@Board@StyleOI") << 20;
        QTest::newRow("no second @: the command is the argument") << QByteArray("#KB@StyleUI") << 15;
        QTest::newRow("case matters") << QByteArray("#KB@Style@styleet") << 0;
        QTest::newRow("unknown") << QByteArray("#KB@Style@StyleXX") << 0;
        // The length is given because a plain literal would end at the zero byte: 17 characters of
        // command, the zero and the D make 19.
        QTest::newRow("zero byte ends the text") << QByteArray("#KB@Style@StyleET\0D", 19) << 1;
    }

    void boardModel()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(int, model);
        UdpRece link;
        REQUIRE_PORT(link)
        QUdpSocket board;
        board.writeDatagram(datagram, QHostAddress::LocalHost, UdpRece::ListenPort);
        if (model != 0) {
            QTRY_COMPARE_WITH_TIMEOUT(int(gInterfaceMag->boardModel), model, 30000);
        } else {
            // An ignored datagram gives no sign to wait for, so the test lets events run for a
            // fixed time and then checks that the model has not moved.
            QTest::qWait(300);
            QCOMPARE(int(gInterfaceMag->boardModel), 0);
        }
    }

    void oversizedDatagramIsDropped()
    {
        UdpRece link;
        REQUIRE_PORT(link)
        QUdpSocket board;
        QByteArray big("#KB@Style@StyleET");
        // The padding makes the datagram 17 bytes longer than the limit. The text in front is the
        // command for model 1, so a model still at 0 shows that the whole datagram was dropped
        // rather than cut.
        big.append(QByteArray(UdpRece::MaxDatagramSize, ' '));
        board.writeDatagram(big, QHostAddress::LocalHost, UdpRece::ListenPort);
        QTest::qWait(150);
        QCOMPARE(int(gInterfaceMag->boardModel), 0);
        // The queue moved on: a good one after it still gets through.
        board.writeDatagram(QByteArray("#KB@Style@StylePS"), QHostAddress::LocalHost,
                            UdpRece::ListenPort);
        QTRY_COMPARE_WITH_TIMEOUT(int(gInterfaceMag->boardModel), 5, 30000);
    }

    void datagramTextIsEscapedInTheLog_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QString>("logged");
        QTest::newRow("forged line") << QByteArray("#KB@IsStart@x\nfake: board taken over")
                                     << QStringLiteral("#KB@IsStart@x\\x0afake: board taken over");
        QTest::newRow("terminal escape") << QByteArray("#KB@\x1b[2J@StyleET")
                                         << QStringLiteral("#KB@\\x1b[2J@StyleET");
        // A backslash in the input is doubled, so these typed characters cannot be mistaken for
        // the escape of a real newline, which is logged with a single backslash.
        QTest::newRow("backslash") << QByteArray("#KB@a\\x0a") << QStringLiteral("#KB@a\\\\x0a");
        // The three bytes are U+2028 in UTF-8. The literal is split because b is a hex digit and
        // would otherwise be read as part of the escape before it.
        QTest::newRow("line separator") << QByteArray("#KB@a\xe2\x80\xa8" "b")
                                        << QStringLiteral("#KB@a\\x2028b");
        QTest::newRow("plain text") << QByteArray("#KB@Style@StyleET ü") << QStringLiteral("#KB@Style@StyleET ü");
    }

    void datagramTextIsEscapedInTheLog()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(QString, logged);
        // Static, because a message handler is a plain function pointer: the lambda may not
        // capture, yet can reach a static. It keeps its content between rows, hence the clear.
        static QStringList lines;
        lines.clear();
        // Built before the handler is installed, so that anything logged during construction is
        // not counted among the lines.
        UdpRece link;
        const QtMessageHandler old = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &line) { lines << line; });
        link.Parse(datagram);
        // The old handler goes back before the checks, since a failing QCOMPARE leaves the
        // function at once and would skip this.
        qInstallMessageHandler(old);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first(), QStringLiteral("message--->  \"") + logged + QLatin1Char('"'));
        for (const QChar c : lines.first())
            QVERIFY(c.unicode() >= 0x20 && c.unicode() != 0x2028);
    }

    void commandTable_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<int>("pointer");
        // The value put in nowMode: by the row names here and in penButtonClassifier_data, 1 is
        // drawing, 2 selecting and 3 erasing.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("anew") << QByteArray("anew") << 1 << 1 << QStringList{"anew"};
        QTest::newRow("trimmed") << QByteArray("  next\r\n") << 1 << 1 << QStringList{"next"};
        QTest::newRow("cut to four") << QByteArray("prevxyz") << 1 << 1 << QStringList{"prev"};
        QTest::newRow("case matters") << QByteArray("NEXT") << 1 << 1 << QStringList{};
        QTest::newRow("too short") << QByteArray("nex") << 1 << 1 << QStringList{};
        // The text ends at the zero byte, leaving "ne", which is too short to be a command; the
        // letters after it are not joined on.
        QTest::newRow("zero byte ends it") << QByteArray("ne\0xt", 5) << 1 << 1 << QStringList{};
        QTest::newRow("mous") << QByteArray("mous") << 0 << 1 << QStringList{"select"};
        // Unlike mous, which selects wherever the pointer is, moue acts only with the pointer over
        // the canvas.
        QTest::newRow("moue over canvas") << QByteArray("moue") << 1 << 1 << QStringList{"select"};
        QTest::newRow("moue elsewhere") << QByteArray("moue") << 0 << 1 << QStringList{};
        QTest::newRow("eare") << QByteArray("eare") << 0 << 1 << QStringList{"eraser 1"};
        QTest::newRow("earh over canvas") << QByteArray("earh") << 1 << 1 << QStringList{"tool 73 1"};
        QTest::newRow("earh elsewhere") << QByteArray("earh") << 2 << 1 << QStringList{};
        QTest::newRow("rpen") << QByteArray("rpen") << 1 << 1
                              << QStringList{"slot 1", "colour #ff0000 0"};
        // The two pen families differ in the flag: names ending in pen pass 0 and those ending in
        // ped pass 1.
        QTest::newRow("gped") << QByteArray("gped") << 1 << 1
                              << QStringList{"slot 3", "colour #00ff00 1"};
        // The order counts: the tool position is set before the pencil is called, and the lists
        // are compared element by element.
        QTest::newRow("pend in selection") << QByteArray("pend") << 1 << 2
                                           << QStringList{"secpos 1", "pencil 0"};
        QTest::newRow("pend while drawing") << QByteArray("pend") << 1 << 1 << QStringList{};
        QTest::newRow("pend elsewhere") << QByteArray("pend") << 0 << 3 << QStringList{};
    }

    void commandTable()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(int, pointer);
        QFETCH(int, mode);
        QFETCH(QStringList, calls);
        RecordingManager m;
        m.pointer = pointer;
        m.getNowSystemConfig()->nowMode = mode;
        UdpRece link;
        HandClock clock;
        link.setClock(clock.clock());
        // Moves past the one-second repeat rule, which counts from the link's start and would
        // otherwise swallow the gped row.
        clock.ms += 5000;
        link.setManager(&m);
        link.Parse(datagram);
        QCOMPARE(m.calls, calls);
    }

    void commandsWaitForTheWindows()
    {
        RecordingManager m;
        m.setbAllUIIsCreate(false);
        UdpRece link;
        link.setManager(&m);
        link.Parse("anew");
        // The early command is dropped, not queued: were it kept, the last comparison would find
        // "anew" twice.
        QVERIFY(m.calls.isEmpty());
        m.setbAllUIIsCreate(true);
        link.Parse("anew");
        QCOMPARE(m.calls, QStringList{"anew"});
    }

    void commandOverLoopbackTurnsThePage()
    {
        // Declared before the link, so it is destroyed after the link that was given its address.
        RecordingManager m;
        UdpRece link;
        REQUIRE_PORT(link)
        link.setManager(&m);
        QUdpSocket board;
        board.writeDatagram(QByteArray("  next\r\n"), QHostAddress::LocalHost, UdpRece::ListenPort);
        QTRY_COMPARE_WITH_TIMEOUT(m.calls, QStringList{"next"}, 30000);
    }

    // Every save datagram renews the time stamp, even one that is dropped, and a save needs at
    // least 1000 ms since the stamp. With the clock starting at 100000, the datagrams come at
    // 100999 (dropped), 101999 (saved), 102799 and 103599 (both 800 ms after the one before,
    // dropped) and 104599 (saved).
    void saveRepeatRule()
    {
        RecordingManager m;
        UdpRece link;
        HandClock clock;
        link.setClock(clock.clock());
        link.setManager(&m);
        clock.ms += 999; // within a second of the link's start: a repeat
        link.Parse("save");
        QCOMPARE(m.calls.count("save"), 0);
        clock.ms += 1000; // exactly one second after the last save datagram
        link.Parse("save");
        QCOMPARE(m.calls.count("save"), 1);
        clock.ms += 800;
        link.Parse("save");
        clock.ms += 800; // 1.6 s after the last save, 0.8 s after the last datagram
        link.Parse("save");
        QCOMPARE(m.calls.count("save"), 1);
        clock.ms += 1000;
        link.Parse("save");
        QCOMPARE(m.calls.count("save"), 2);
    }

    // Here only an accepted command renews the stamp, and more than 1000 ms must have passed. bped
    // at 101001 is 1001 ms after the start and works; rped at 102001 is exactly 1000 ms later and
    // is dropped; lped at 102501 is 1500 ms after bped and works. Had rped moved the stamp, lped
    // would be only 500 ms late and dropped too. The colours share one stamp.
    void fixedPenRepeatRule()
    {
        RecordingManager m;
        UdpRece link;
        HandClock clock;
        link.setClock(clock.clock());
        link.setManager(&m);
        clock.ms += 1001;
        link.Parse("bped");
        QCOMPARE(m.calls.last(), QStringLiteral("colour #000000 1"));
        clock.ms += 1000; // exactly one second: dropped, the stamp stays
        link.Parse("rped");
        // Still the two entries from bped, its slot lookup and its colour, so the dropped command
        // did not even look up a slot.
        QCOMPARE(m.calls.size(), 2);
        clock.ms += 500;
        link.Parse("lped");
        QCOMPARE(m.calls.last(), QStringLiteral("colour #0000ff 1"));
        // The pen-slot commands know no repeat rule.
        link.Parse("bpen");
        QCOMPARE(m.calls.last(), QStringLiteral("colour #000000 0"));
    }

    void pointerAnswer_data()
    {
        QTest::addColumn<int>("pointer");
        QTest::addColumn<QString>("answer");
        QTest::newRow("over the board") << 1 << QStringLiteral("#KB@InBoardFrm");
        // Any window of the program counts for this answer, whereas moue and earh require the
        // canvas itself.
        QTest::newRow("over another window") << 3 << QStringLiteral("#KB@InBoardFrm");
        QTest::newRow("elsewhere") << 0 << QStringLiteral("#KB@NotInBoardFrm");
    }

    void pointerAnswer()
    {
        QFETCH(int, pointer);
        QFETCH(QString, answer);
        ServiceEnd service;
        if (!service.bound)
            QFAIL("127.0.0.1:9999 is held by another program (ss -lunp names it): this test needs the port free");
        RecordingManager m;
        m.pointer = pointer;
        UdpRece link;
        link.setManager(&m);
        link.Parse("bard");
        QCOMPARE(service.received(), QStringList{answer});
    }

    void penButtonClassifier_data()
    {
        QTest::addColumn<QByteArrayList>("messages");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("windowMode");
        // The value expected in KeyThread::res: 1 first button held, 2 first clicked, 3 second
        // held, 4 second clicked.
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("first clicked") << QByteArrayList{"elfc", "elfd"} << 1 << false << 2
                                       << QStringList{"movepage"};
        // Window mode suppresses only the action: the click is still classified as 2, but no page
        // move follows.
        QTest::newRow("first clicked in window mode") << QByteArrayList{"elfc", "elfd"} << 1 << true
                                                      << 2 << QStringList{};
        QTest::newRow("first held") << QByteArrayList{"elfc"} << 1 << false << 1
                                    << QStringList{"select"};
        QTest::newRow("first held while selecting") << QByteArrayList{"elfc"} << 2 << false << 1
                                                    << QStringList{};
        QTest::newRow("second held while drawing") << QByteArrayList{"elbc"} << 1 << false << 3
                                                   << QStringList{"tool 73 3"};
        // The action of holding the second button depends on the mode: tool 73 while drawing, tool
        // 1 while erasing.
        QTest::newRow("second held while erasing") << QByteArrayList{"elbc"} << 3 << false << 3
                                                   << QStringList{"tool 1 1"};
        QTest::newRow("second clicked") << QByteArrayList{"elbc", "elbd"} << 3 << false << 4
                                        << QStringList{"tool 73 3"};
    }

    void penButtonClassifier()
    {
        QFETCH(QByteArrayList, messages);
        QFETCH(int, mode);
        QFETCH(bool, windowMode);
        QFETCH(int, result);
        QFETCH(QStringList, calls);
        // A press whose release does not come within this window counts as held. The shorter
        // window keeps the held rows quick.
        KeyThread::holdWindowMs = 150;
        // The result is static and would still hold the previous row's value; 0 is a value that no
        // row expects.
        KeyThread::res = 0;
        RecordingManager m;
        m.getNowSystemConfig()->nowMode = mode;
        m.getNowSystemConfig()->windowMode = windowMode;
        UdpRece link;
        link.setManager(&m);
        for (const QByteArray &message : messages)
            link.Parse(message);
        // The classification finishes after Parse has returned, so both the result and the calls
        // are polled rather than read once.
        QTRY_COMPARE_WITH_TIMEOUT(int(KeyThread::res), result, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(m.calls, calls, 30000);
        KeyThread::holdWindowMs = 500;
    }

    void customPanelsToggle()
    {
        RecordingManager m;
        UdpRece link;
        link.setManager(&m);
        // Plain widgets replace the real panels, and the object name tells which of the two kinds
        // the link asked for.
        UdpRece::panelFactory = [](bool tools) {
            auto *w = new QWidget;
            w->setObjectName(tools ? "tools" : "programs");
            w->resize(200, 40);
            return w;
        };
        link.Parse("cust");
        QVERIFY(link.customToolPanel());
        // A QPointer turns null when its widget is deleted, so the check after cusp proves that
        // opening one panel destroys the other rather than hiding it. No events run in between, so
        // the deletion must be immediate.
        QPointer<QWidget> tools = link.customToolPanel();
        link.Parse("cusp");
        QVERIFY(!tools);
        QCOMPARE(link.customProgramPanel()->objectName(), QStringLiteral("programs"));
        link.Parse("cusp");
        QVERIFY(!link.customProgramPanel());
        // The same command twice opens the panel and closes it again, leaving none.
        link.Parse("cust");
        link.Parse("cust");
        QVERIFY(!link.customToolPanel());
        UdpRece::panelFactory = nullptr;
    }
};

// Supplies main with the application object that the widgets and the event loop need. The moc file
// is included below because a Q_OBJECT class defined in a .cpp file needs its generated code here.
QTEST_MAIN(TestUdpRece)
#include "tst_udprece.moc"
