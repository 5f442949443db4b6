#include "engine/Globals.h"
#include "engine/UdpRece.h"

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
    QStringList received(int waitMs = 1000)
    {
        QStringList texts;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < waitMs && texts.isEmpty()) {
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

// The ports are machine-wide: another test run on the same machine may hold
// them for a moment. That is not a fault of the code under test.
#define REQUIRE_PORT(link)                                                                 \
    if (!(link).isListening())                                                              \
        QSKIP("127.0.0.1:10000 is held by another program");

class TestUdpRece : public QObject
{
    Q_OBJECT
private slots:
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
        ServiceEnd service;
        if (!service.bound)
            QSKIP("127.0.0.1:9999 is held by another program");
        UdpRece link;
        REQUIRE_PORT(link)
        link.SendCommand(QStringLiteral("#KB@LANG@1033"));
        QCOMPARE(service.received(), QStringList{QStringLiteral("#KB@LANG@1033")});
    }

    void isStartIsAnswered()
    {
        ServiceEnd service;
        if (!service.bound)
            QSKIP("127.0.0.1:9999 is held by another program");
        UdpRece link;
        REQUIRE_PORT(link)
        QUdpSocket board;
        board.writeDatagram(QByteArray("  #KB@IsStart\n"), QHostAddress::LocalHost,
                            UdpRece::ListenPort);
        QCOMPARE(service.received(2000), QStringList{QStringLiteral("#KB@Start")});
    }

    void boardModel_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<int>("model");
        QTest::newRow("first") << QByteArray("#KB@Style@StyleET") << 1;
        QTest::newRow("tenth") << QByteArray("#KB@Style@StyleIRG") << 10;
        QTest::newRow("last") << QByteArray("#KB@Board@StyleOI") << 20;
        QTest::newRow("no second @: the command is the argument") << QByteArray("#KB@StyleUI") << 15;
        QTest::newRow("case matters") << QByteArray("#KB@Style@styleet") << 0;
        QTest::newRow("unknown") << QByteArray("#KB@Style@StyleXX") << 0;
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
            QTRY_COMPARE_WITH_TIMEOUT(int(gInterfaceMag->boardModel), model, 2000);
        } else {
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
        big.append(QByteArray(UdpRece::MaxDatagramSize, ' '));
        board.writeDatagram(big, QHostAddress::LocalHost, UdpRece::ListenPort);
        QTest::qWait(150);
        QCOMPARE(int(gInterfaceMag->boardModel), 0);
        // The queue moved on: a good one after it still gets through.
        board.writeDatagram(QByteArray("#KB@Style@StylePS"), QHostAddress::LocalHost,
                            UdpRece::ListenPort);
        QTRY_COMPARE_WITH_TIMEOUT(int(gInterfaceMag->boardModel), 5, 2000);
    }

    void datagramTextIsEscapedInTheLog_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QString>("logged");
        QTest::newRow("forged line") << QByteArray("#KB@IsStart@x\nfake: board taken over")
                                     << QStringLiteral("#KB@IsStart@x\\x0afake: board taken over");
        QTest::newRow("terminal escape") << QByteArray("#KB@\x1b[2J@StyleET")
                                         << QStringLiteral("#KB@\\x1b[2J@StyleET");
        QTest::newRow("backslash") << QByteArray("#KB@a\\x0a") << QStringLiteral("#KB@a\\\\x0a");
        QTest::newRow("line separator") << QByteArray("#KB@a\xe2\x80\xa8" "b")
                                        << QStringLiteral("#KB@a\\x2028b");
        QTest::newRow("plain text") << QByteArray("#KB@Style@StyleET ü") << QStringLiteral("#KB@Style@StyleET ü");
    }

    void datagramTextIsEscapedInTheLog()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(QString, logged);
        static QStringList lines;
        lines.clear();
        UdpRece link;
        const QtMessageHandler old = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &line) { lines << line; });
        link.Parse(datagram);
        qInstallMessageHandler(old);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first(), QStringLiteral("message--->  \"") + logged + QLatin1Char('"'));
        for (const QChar c : lines.first())
            QVERIFY(c.unicode() >= 0x20 && c.unicode() != 0x2028);
    }
};

QTEST_GUILESS_MAIN(TestUdpRece)
#include "tst_udprece.moc"
