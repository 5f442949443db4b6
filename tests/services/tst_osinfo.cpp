/*
 * Checks the operating system answers on Linux and the reader that runs a command and hands back
 * its output. The release tests feed made-up text to a parser whose result lands in static fields,
 * so those are cleared before each row. The reader tests start real programs such as printf, echo
 * and sh. Several tests measure elapsed time, with bounds wide enough for a slow machine.
 */
#include "services/OSInfo.h"
#include "services/ReadTerminal.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

class TestOSInfo : public QObject
{
    Q_OBJECT
private slots:
    void linuxAnswers();
    void releaseText_data();
    void releaseText();
    void outputStopsAtFirstZeroByte();
    void missingProgramGivesEmptyOutputAtOnce();
    void argumentsAreNotSplitByAShell();
    void longCommandIsLeftAtTheLimit();
    void waitThreadEndsAfterItsTime();
    void noCompositorWithoutX();
};

void TestOSInfo::linuxAnswers()
{
    OSInfo::toInit();
    QVERIFY(OSInfo::isLinux());
    QVERIFY(!OSInfo::isMac());
    QVERIFY(!OSInfo::isWin());
    QCOMPARE(OSInfo::getOSStyle(), 2);
}

void TestOSInfo::releaseText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("linkat");
    QTest::addColumn<bool>("u1010");
    QTest::addColumn<bool>("u1104");
    QTest::addColumn<bool>("u1110");
    QTest::newRow("Linkat") << "Distributor ID:\tLinkat\n" << true << false << false << false;
    QTest::newRow("Ubuntu 11.04") << "Distributor ID:\tUbuntu\nRelease:\t11.04\n" << false << false << true << false;
    QTest::newRow("Ubuntu 10.10") << "Distributor ID:\tUbuntu\nRelease:\t10.10\n" << false << true << false << false;
    QTest::newRow("Debian") << "Distributor ID:\tDebian\nRelease:\t12\n" << false << false << false << false;
    // A name at the very first position is not a match.
    QTest::newRow("at start") << "Linkat" << false << false << false << false;
}

void TestOSInfo::releaseText()
{
    QFETCH(QString, text);
    // These fields are static and outlive a row. Cleared here, a row that matches nothing, such as
    // Debian, cannot inherit the answer of the Ubuntu row before it.
    OSInfo::FiLinuxStyle = false;
    OSInfo::FiMainVersion = OSInfo::FiSecVersion = OSInfo::FiThirVersion = 0;
    OSInfo::parseReleaseText(text);
    QTEST(OSInfo::isLinkat(), "linkat");
    QTEST(OSInfo::isUbuntu10_10(), "u1010");
    QTEST(OSInfo::isUbuntu11_04(), "u1104");
    QTEST(OSInfo::isUbuntu11_10(), "u1110");
}

void TestOSInfo::outputStopsAtFirstZeroByte()
{
    ReadTerminal t;
    // printf itself turns \0 into a zero byte, since d is no octal digit, and so writes seven
    // bytes; just the three before the zero count.
    t.setCommand(QStringLiteral("printf"), {QStringLiteral("abc\\0def")});
    QCOMPARE(t.getOutput(), QStringLiteral("abc"));
}

void TestOSInfo::missingProgramGivesEmptyOutputAtOnce()
{
    QElapsedTimer timer;
    timer.start();
    ReadTerminal t;
    t.setCommand(QStringLiteral("/nonexistent/lumenta-no-such-program"));
    QVERIFY(t.getOutput().isEmpty());
    // Not after the time limit: well within it, whatever the machine's load.
    QVERIFY(timer.elapsed() < ReadTerminal::TimeLimitMs * 2 / 3);
}

void TestOSInfo::argumentsAreNotSplitByAShell()
{
    ReadTerminal t;
    t.setCommand(QStringLiteral("echo"), {QStringLiteral("a; echo injected")});
    // A shell would have printed "a" and "injected" on two lines. Here echo gets a single
    // argument, and the newline is its own.
    QCOMPARE(t.getOutput(), QStringLiteral("a; echo injected\n"));
}

void TestOSInfo::longCommandIsLeftAtTheLimit()
{
    QCOMPARE(ReadTerminal::TimeLimitMs, 30000);
    QElapsedTimer timer;
    timer.start();
    {
        // The inner block ends the reader before the clock is read, so the time measured includes
        // what its destructor does with the process still sleeping.
        ReadTerminal t;
        t.setTimeLimit(300);
        t.setCommand(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo early; sleep 40")});
        QCOMPARE(t.getOutput(), QStringLiteral("early\n"));
    }
    // The command would sleep 40 s; room for a loaded machine below that.
    QVERIFY2(timer.elapsed() < 20000, "the process must be stopped when the reader goes");
}

void TestOSInfo::waitThreadEndsAfterItsTime()
{
    WaitThread w;
    w.setTime(150);
    // The spy is connected before the start, so the signal cannot slip by unseen.
    QSignalSpy finished(&w, &QThread::finished);
    QElapsedTimer timer;
    timer.start();
    w.start();
    QVERIFY(finished.wait(30000));
    // Ten milliseconds of slack below the 150 asked for allow for clocks that round.
    QVERIFY(timer.elapsed() >= 140);
}

void TestOSInfo::noCompositorWithoutX()
{
    // Offscreen tests have no X connection.
    QVERIFY(!OSInfo::isCompositeRun());
}

QTEST_MAIN(TestOSInfo)
#include "tst_osinfo.moc"
