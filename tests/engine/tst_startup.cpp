#include "engine/UdpRece.h"
#include "tests/common/TestAppDir.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QUdpSocket>

// The board program as a whole: it announces itself and its language to the
// board service, and a second copy ends at once without a word.
class TestStartup : public QObject
{
    Q_OBJECT

    QUdpSocket service;
    TestAppDir appDir;

    QStringList receive(int count, int waitMs)
    {
        QStringList texts;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < waitMs && texts.size() < count) {
            service.waitForReadyRead(50);
            while (service.hasPendingDatagrams()) {
                const QString text = QString::fromUtf8(service.receiveDatagram().data());
                // Another run on this machine closing its board program; nothing
                // in this test sends it.
                if (text != QLatin1String("#KB@Close"))
                    texts << text;
            }
        }
        return texts;
    }

    void startBoard(QProcess &process, QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
    {
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LUMENTA_APPDIR"), appDir.path());
        process.setProcessEnvironment(env);
        process.setProgram(TestAppDir::shippedDataPath() + QStringLiteral("/Lumenta_Software"));
        process.start();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(appDir.isValid());
        // The ports are machine-wide; another run on this machine may hold
        // them, and then nothing here can be shown.
        if (!service.bind(QHostAddress::LocalHost, UdpRece::ServicePort))
            QFAIL("127.0.0.1:9999 is held by another program (ss -lunp names it): this test needs the port free");
        QUdpSocket probe;
        if (!probe.bind(QHostAddress::LocalHost, UdpRece::ListenPort, QAbstractSocket::DontShareAddress))
            QFAIL("127.0.0.1:10000 is held by another program (ss -lunp names it): this test needs the port free");
    }

    void announcesStartAndLanguage_secondCopyIsSilent()
    {
        QProcess first;
        startBoard(first);
        QVERIFY(first.waitForStarted());
        const QStringList start = receive(1, 30000);
        QCOMPARE(start, QStringList{QStringLiteral("#KB@Start")});

        // The language follows once the windows exist (after the splash).
        const QStringList language = receive(1, 30000);
        QCOMPARE(language.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^#KB@LANG@(1028|1033|2052)$"))
                     .match(language.first()).hasMatch(),
                 qPrintable(language.first()));

        QProcess second;
        startBoard(second);
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(receive(1, 500).isEmpty());

        first.kill();
        first.waitForFinished(5000);
    }

    // On a real X screen the first window shown makes Qt connect to the
    // session bus; a bus that accepts and never answers once held the splash
    // open for good.
    void startsWithoutAnAnsweringSessionBus_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("bus that never answers") << true;
        QTest::newRow("no bus at the address") << false;
    }

    void startsWithoutAnAnsweringSessionBus()
    {
        QFETCH(bool, silent);
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs the X screen test.sh starts");
        QTemporaryDir busDir;
        QVERIFY(busDir.isValid());
        const QString busPath = busDir.filePath(QStringLiteral("bus"));
        QLocalServer bus;
        if (silent)
            QVERIFY(bus.listen(busPath));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + busPath);
        QProcess board;
        startBoard(board, env);
        QVERIFY(board.waitForStarted());
        // The language is announced once the splash has closed and the main
        // window exists.
        QElapsedTimer t;
        t.start();
        QStringList texts;
        while (t.elapsed() < 15000 && !texts.join(QLatin1Char(' ')).contains(QLatin1String("#KB@LANG@")))
            texts += receive(1, 200);
        board.kill();
        board.waitForFinished(5000);
        QVERIFY2(texts.join(QLatin1Char(' ')).contains(QLatin1String("#KB@LANG@")),
                 qPrintable(texts.join(QLatin1Char(' '))));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
