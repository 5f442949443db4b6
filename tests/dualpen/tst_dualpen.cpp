#include "tests/engine/WiredBoard.h"

#include "document/ExportRun.h"
#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "document/TPageAttr.h"
#include "dualpen/CDouPenEvent.h"
#include "dualpen/CDPStuMainToolFrm.h"
#include "dualpen/CDouPenMainFrm.h"
#include "dualpen/CDouPenTCP.h"
#include "dualpen/DouPenPeerCheck.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/TestAppDir.h"
#include "tests/common/TestTiming.h"

#include <QApplication>
#include <QFrame>
#include <QToolButton>
#include <QTcpSocket>
#include <QDialog>
#include <QTest>
#include <QThread>

#include <atomic>

#include <unistd.h>

namespace {

QByteArray record(int type, int x, int y, int word0 = 0)
{
    DouPenMessage m;
    m.word0 = word0;
    m.word1 = -1;
    m.type = type;
    m.x = x;
    m.y = y;
    return m.toBytes();
}

// A /proc/net/tcp table with one connection 127.0.0.1:40000 -> 127.0.0.1:9998
// owned by `uid`, and the server's end of it owned by 1000.
QByteArray procTable(int uid)
{
    return QByteArray("  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
                      "   0: 0100007F:270E 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 1 1\n"
                      "   1: 0100007F:9C40 0100007F:270E 01 00000000:00000000 00:00000000 00000000  ")
           + QByteArray::number(uid)
           + "        0 2 1\n"
             "   2: 0100007F:270E 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1000        0 3 1\n";
}

} // namespace

class TestDualPen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_appDir.isValid()); }

    void recordsSplitAtEveryByteBoundaryOverTcp()
    {
        CDouPenTCP link(nullptr, CDouPenTCP::DefaultPort);
        QVERIFY(link.isListening());
        QList<DouPenMessage> seen;
        connect(&link, &CDouPenTCP::recordReplayed, this, [&](const DouPenMessage &m) { seen << m; });

        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, CDouPenTCP::DefaultPort);
        QVERIFY(client.waitForConnected(3000));
        // The real peer check ran: the client is ours, on loopback.
        QTRY_VERIFY(link.isConnected());
        QVERIFY(!link.isListening());

        int expected = 0;
        for (int split = 1; split < 2 * DouPenMessage::Size; ++split) {
            const QByteArray two = record(0, split, 1000 + split, 7) + record(2, -split, 2000 + split);
            client.write(two.left(split));
            QVERIFY(client.waitForBytesWritten(1000));
            const int whole = split / DouPenMessage::Size;
            QTRY_COMPARE(link.bufferedBytes(), split % DouPenMessage::Size);
            QTRY_COMPARE(seen.size(), expected + whole);
            client.write(two.mid(split));
            QVERIFY(client.waitForBytesWritten(1000));
            expected += 2;
            QTRY_COMPARE(seen.size(), expected);
            QCOMPARE(link.bufferedBytes(), 0);
            const DouPenMessage first = seen.at(expected - 2);
            const DouPenMessage second = seen.at(expected - 1);
            QCOMPARE(first.type, 0);
            QCOMPARE(first.x, split);
            QCOMPARE(first.y, 1000 + split);
            QCOMPARE(second.type, 2);
            QCOMPARE(second.x, -split);
            QCOMPARE(second.y, 2000 + split);
        }
    }

    void peerOwnerIsLookedUpByAddressPair_data()
    {
        QTest::addColumn<quint16>("peerPort");
        QTest::addColumn<int>("tableUid");
        QTest::addColumn<int>("found");
        QTest::newRow("same user") << quint16(40000) << 1000 << 1000;
        QTest::newRow("other user") << quint16(40000) << 0 << 0;
        QTest::newRow("no such socket") << quint16(40001) << 1000 << -1;
    }
    void peerOwnerIsLookedUpByAddressPair()
    {
        QFETCH(quint16, peerPort);
        QFETCH(int, tableUid);
        QFETCH(int, found);
        const QHostAddress lo(QHostAddress::LocalHost);
        // The peer's socket: local end the peer, remote end our server. The
        // server's own end of the same connection (uid 1000) must not match.
        QCOMPARE(DouPenPeerCheck::socketOwnerUid(procTable(tableUid), lo, peerPort, lo, 9998), found);
    }

    void peerOfAnotherUserIsRefusedAndListeningGoesOn()
    {
        CDouPenTCP link(nullptr, CDouPenTCP::DefaultPort);
        QStringList rejected;
        connect(&link, &CDouPenTCP::peerRejected, this, [&](const QString &why) { rejected << why; });
        int checks = 0;
        link.setPeerCheck([&](const QTcpSocket *socket, QString *why) {
            ++checks;
            // The first caller claims to be someone else.
            return DouPenPeerCheck::accept(socket, why, {}, checks == 1 ? long(getuid()) + 1 : -1);
        });
        QTcpSocket stranger;
        stranger.connectToHost(QHostAddress::LocalHost, CDouPenTCP::DefaultPort);
        QVERIFY(stranger.waitForConnected(3000));
        QTRY_COMPARE(rejected.size(), 1);
        QVERIFY(rejected.first().contains(QLatin1String("uid")));
        QVERIFY(link.isListening());
        QVERIFY(!link.isConnected());

        QTcpSocket owner;
        owner.connectToHost(QHostAddress::LocalHost, CDouPenTCP::DefaultPort);
        QVERIFY(owner.waitForConnected(3000));
        QTRY_VERIFY(link.isConnected());
        QVERIFY(!link.isListening());
        QCOMPARE(rejected.size(), 1);
    }

    void logTextIsEscaped()
    {
        QCOMPARE(DouPenPeerCheck::escapedForLog(QStringLiteral("a\nb\\c")), QStringLiteral("a\\u000ab\\u005cc"));
    }

    void splitGeometry_data()
    {
        QTest::addColumn<QSize>("desktop");
        QTest::addColumn<QRect>("teacher");
        QTest::addColumn<QRect>("split");
        QTest::addColumn<QRect>("student");
        // W - 5 odd: the last pixel column belongs to neither canvas.
        QTest::newRow("1920") << QSize(1920, 1080) << QRect(0, 0, 957, 1080) << QRect(957, 0, 5, 1080)
                              << QRect(962, 0, 957, 1080);
        QTest::newRow("1921") << QSize(1921, 1080) << QRect(0, 0, 958, 1080) << QRect(958, 0, 5, 1080)
                              << QRect(963, 0, 958, 1080);
    }
    void splitGeometry()
    {
        QFETCH(QSize, desktop);
        QFETCH(QRect, teacher);
        QFETCH(QRect, split);
        QFETCH(QRect, student);
        const CDouPenMainFrm::Layout l = CDouPenMainFrm::layoutFor(desktop, 5);
        QCOMPARE(l.teacher, teacher);
        QCOMPARE(l.split, split);
        QCOMPARE(l.student, student);

        CDouPenMainFrm frame(nullptr, 0);
        frame.toLayout(desktop);
        QCOMPARE(frame.geometry(), QRect(QPoint(0, 0), desktop));
        QCOMPARE(frame.teacherCanvas()->geometry(), teacher);
        QCOMPARE(frame.splitLine()->geometry(), split);
        QCOMPARE(frame.studentCanvas()->geometry(), student);
        // The exit button sits 50 px in and 50 px up in the teacher half.
        const QWidget *ctls = frame.exitButton()->parentWidget();
        QCOMPARE(ctls->parentWidget(), frame.teacherCanvas());
        QCOMPARE(ctls->geometry(), QRect(50, desktop.height() - 31 - 50, 40, 31));
    }

    void boardIsMaximisedAndFollowsItsSize()
    {
        CDouPenMainFrm frame(nullptr, 0);
        // A borderless window that merely covers the screen is lifted above
        // the teacher's floating bar by window managers once it has focus.
        QVERIFY(frame.windowState() & Qt::WindowMaximized);
        frame.toLayout(QSize(1920, 1080));
        frame.show();
        // The window manager may give it the work area instead.
        frame.resize(1920, 1040);
        QTRY_COMPARE(frame.studentCanvas()->geometry(), QRect(962, 0, 957, 1040));
        QCOMPARE(frame.teacherCanvas()->geometry(), QRect(0, 0, 957, 1040));
        const QWidget *bar = frame.studentToolBar();
        QCOMPARE(bar->mapTo(&frame, QPoint(bar->width(), bar->height())), QPoint(1920, 1040 - 25));
        QCOMPARE(frame.exitButton()->parentWidget()->y(), 1040 - 31 - 50);
    }

    void studentStrokeOverTheLinkLandsOnTheStudentCanvasOnly()
    {
        CDouPenMainFrm frame(nullptr, CDouPenTCP::DefaultPort);
        frame.toLayout(QSize(1200, 700));
        FakeUIManage ui;
        TPageAttr teacherPage(Qt::white);
        frame.teacherCanvas()->setPageAttri(&teacherPage);
        frame.teacherCanvas()->getAcionCategory()->SetPageAttri(&teacherPage);
        TkbNowSystemConfig teacherConfig;
        teacherConfig.LoadKindActionIndex(1);
        frame.teacherCanvas()->getAcionCategory()->SetNowSystemConfig(&teacherConfig);
        frame.teacherCanvas()->getAcionCategory()->SetUIManage(&ui);
        frame.studentCanvas()->getAcionCategory()->SetUIManage(&ui);
        frame.studentConfig()->toSetPenColor(QColor(200, 10, 20));
        frame.studentConfig()->toSetPenWidth(9);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame, kWindowWaitMs));
        // Tell widgets apart by geometry, as the window system would.
        frame.penLink()->translator()->setLocator([&frame](const QPoint &global) {
            return frame.childAt(frame.mapFromGlobal(global));
        });

        QTcpSocket pen;
        pen.connectToHost(QHostAddress::LocalHost, CDouPenTCP::DefaultPort);
        QVERIFY(pen.waitForConnected(3000));
        QTRY_VERIFY(frame.penLink()->isConnected());

        const QPoint s = frame.studentCanvas()->mapToGlobal(QPoint(100, 100));
        QByteArray stroke = record(0, s.x(), s.y());
        for (int i = 1; i <= 10; ++i)
            stroke += record(1, s.x() + 10 * i, s.y() + 4 * i);
        stroke += record(2, s.x() + 100, s.y() + 40);
        // A press over the teacher half must not reach it.
        const QPoint t = frame.teacherCanvas()->mapToGlobal(QPoint(300, 300));
        stroke += record(0, t.x(), t.y()) + record(1, t.x() + 50, t.y()) + record(2, t.x() + 50, t.y());
        pen.write(stroke);
        QVERIFY(pen.waitForBytesWritten(1000));

        QTRY_COMPARE(frame.studentPage()->getFCList()->size(), 1);
        QTest::qWait(50);
        QCOMPARE(teacherPage.getFCList()->size(), 0);
        auto *pencil = dynamic_cast<Pencil *>(frame.studentPage()->getFCList()->first()->getBaseFigure(false));
        QVERIFY(pencil);
        QCOMPARE(pencil->getPenColor().rgb(), QColor(200, 10, 20).rgb());
        // The pencil gives new strokes twice the chosen width.
        QCOMPARE(pencil->getPenWidth(), frame.studentConfig()->drawWidth);
        QCOMPARE(pencil->getPenWidth(), 18);
        QVERIFY(!frame.penLink()->translator()->isPressed());
    }

    void teacherHalfShowsTheLessonAtOnce()
    {
        WiredBoard board;
        board.config()->LoadKindActionIndex(1);
        board.config()->toSetPenColor(QColor(0, 0, 255));
        board.stroke(QPointF(100, 100));
        QCOMPARE(board.figures()->size(), 1);

        CDouPenMainFrm frame(nullptr, 0);
        frame.toLayout(QSize(1200, 700));
        frame.SetGolbalManager(board.manager);
        // Nothing drawn yet in dual-pen mode: the stroke already on the
        // lesson must show on the teacher half from the start.
        const QImage shown = frame.teacherCanvas()->grab().toImage();
        int blue = 0;
        for (int y = 90; y < 150; ++y)
            for (int x = 90; x < 175; ++x) {
                const QColor c(shown.pixel(x, y));
                blue += c.blue() > 150 && c.red() < 100 && c.green() < 100;
            }
        QVERIFY2(blue > 20, qPrintable(QString::number(blue)));
    }

    void penNeverReachesOtherWindows()
    {
        QWidget root;
        QWidget inside(&root);
        QWidget elsewhere;
        CDouPenEvent events;
        events.setAllowedRoot(&root);
        QWidget *under = &elsewhere;
        events.setLocator([&](const QPoint &) { return under; });
        DouPenMessage press;
        press.type = 0;
        events.toResolveMessage(press);
        QCOMPARE(events.target(), nullptr);
        QVERIFY(!events.isPressed());
        under = &inside;
        events.toResolveMessage(press);
        QCOMPARE(events.target(), &inside);
        QVERIFY(events.isPressed());
        DouPenMessage release;
        release.type = 2;
        events.toResolveMessage(release);
        QCOMPARE(events.target(), nullptr);
        QVERIFY(!events.isPressed());
    }

    // The pen is held off the board by what holds the mouse off: a modal
    // window; and by an export drawing the lesson, even mid-stroke.
    void penWaitsForModalWindowsAndExports()
    {
        QWidget root;
        QWidget inside(&root);
        CDouPenEvent events;
        events.setAllowedRoot(&root);
        events.setLocator([&](const QPoint &) { return &inside; });
        DouPenMessage press;
        press.type = 0;
        DouPenMessage move;
        move.type = 1;

        QDialog modal;
        modal.setModal(true);
        modal.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), &modal);
        events.toResolveMessage(press);
        QCOMPARE(events.target(), nullptr);
        QVERIFY(!events.isPressed());
        modal.hide();
        QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
        events.toResolveMessage(press);
        QCOMPARE(events.target(), &inside);
        QVERIFY(events.isPressed());

        std::atomic<bool> letGo{false};
        QVERIFY(ExportRun::instance().start([&letGo] {
            while (!letGo)
                QThread::msleep(5);
            return true;
        }));
        QVERIFY(ExportRun::running());
        events.toResolveMessage(move);
        QCOMPARE(events.target(), nullptr);
        QVERIFY(!events.isPressed());
        events.toResolveMessage(press);
        QCOMPARE(events.target(), nullptr);
        letGo = true;
        QVERIFY(ExportRun::instance().finish());
        events.toResolveMessage(press);
        QCOMPARE(events.target(), &inside);
    }

private:
    TestAppDir m_appDir;
};

QTEST_MAIN(TestDualPen)
#include "tst_dualpen.moc"
