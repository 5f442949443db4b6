#include "classroom/CScreenRecordToolBar.h"
#include "instruments/MediaPlayers.h"
#include "tests/common/FakeRecorder.h"
#include "tests/common/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QNetworkDatagram>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUdpSocket>
#include <QtTest>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestRecordBar : public QObject
{
    Q_OBJECT
private:
    struct Rig : FakeRecorderRig
    {
        CScreenRecordToolBar bar;
        explicit Rig(int exitCode = 0) { wire(bar, exitCode); }
    };

private slots:
    void startText_data();
    void startText();
    void fileNames_data();
    void fileNames();
    void layout();
    void playerWindowKept();
    void recordPauseStop();
    void failedStops_data();
    void failedStops();
    void failedCopyKeepsTheRecording();
    void recorderNeverAnswers();
    void heartbeatOnlyFromOwnRecorder();
    void conversion_data();
    void conversion();
    void busyPortReportedOnce();
};

void TestRecordBar::startText_data()
{
    QTest::addColumn<int>("regionMode");
    QTest::addColumn<int>("sound");
    QTest::addColumn<int>("quality");
    QTest::addColumn<QRect>("picked");
    QTest::addColumn<QByteArray>("expected");
    const QSize desk = QGuiApplication::primaryScreen()->geometry().size();
    const QByteArray whole = QByteArray::number(desk.width()) + '@' + QByteArray::number(desk.height());
    QTest::newRow("whole screen, sound, middle") << 0 << 1 << 2 << QRect()
                                                 << QByteArray("#Re@0@0@" + whole + "@2@1@0@");
    QTest::newRow("region, no sound, low") << 1 << 0 << 3 << QRect(100, 100, 200, 150)
                                           << QByteArray("#Re@100@100@200@150@3@0@1@");
}

void TestRecordBar::startText()
{
    QFETCH(int, regionMode);
    QFETCH(int, sound);
    QFETCH(int, quality);
    QFETCH(QRect, picked);
    QFETCH(QByteArray, expected);
    Rig rig;
    QVERIFY(rig.peer.bound);
    rig.bar.hooks().pickRegion = [picked] { return picked; };
    rig.bar.ReceiveRecordMessage(63, regionMode);
    rig.bar.ReceiveRecordMessage(63, sound ? 2 : 3);
    rig.bar.ReceiveRecordMessage(63, 3 + quality);
    rig.bar.on_btnRecord_clicked();
    QCOMPARE(rig.bar.state(), 1);
    QCOMPARE(rig.bar.startDatagram(), expected);
    QTRY_VERIFY(rig.peer.received.contains(expected));
    rig.bar.on_btnRecord_clicked();
    QCOMPARE(rig.bar.state(), 0);
}

void TestRecordBar::fileNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("stored");
    QTest::newRow("no extension") << "clip" << "clip.avi";
    QTest::newRow("has extension") << "clip.avi" << "clip.avi";
    QTest::newRow("other case") << "clip.AVI" << "clip.AVI.avi";
}

void TestRecordBar::fileNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    QCOMPARE(CScreenRecordToolBar::withAviExtension(chosen), stored);
    QVERIFY(!CScreenRecordToolBar::regionLargeEnough(QRect(0, 0, 49, 300)));
    QVERIFY(!CScreenRecordToolBar::regionLargeEnough(QRect(0, 0, 300, 49)));
    QVERIFY(CScreenRecordToolBar::regionLargeEnough(QRect(0, 0, 50, 50)));
}

void TestRecordBar::layout()
{
    Rig rig;
    rig.bar.toSortCtrl(0);
    QCOMPARE(rig.bar.geometry(), QRect(0, 0, 150, 28));
    QCOMPARE(rig.bar.button(4)->pos(), QPoint(110, 2));
    rig.bar.toSortCtrl(1);
    QCOMPARE(rig.bar.geometry(), QRect(0, 0, 28, 150));
    QCOMPARE(rig.bar.button(3)->pos(), QPoint(2, 83));
}

// The player button opens one media player window and shows that same one
// again after it was closed.
void TestRecordBar::playerWindowKept()
{
    Rig rig;
    QVERIFY(!rig.bar.player());
    rig.bar.button(2)->click();
    QWidget *first = rig.bar.player();
    QVERIFY(qobject_cast<PhononPlayer *>(first));
    QVERIFY(first->isVisible());
    QVERIFY(!first->parentWidget());
    first->close();
    QVERIFY(!first->isVisible());
    rig.bar.button(2)->click();
    QCOMPARE(rig.bar.player(), first);
    QVERIFY(first->isVisible());
}

void TestRecordBar::recordPauseStop()
{
    Rig rig;
    QVERIFY(rig.peer.bound);
    writeFile(rig.target, "the teacher's old file");
    rig.bar.on_btnRecord_clicked();
    QCOMPARE(rig.bar.state(), 1);
    QVERIFY(rig.bar.button(1)->isEnabled());
    QTRY_VERIFY(rig.peer.hasStart());

    rig.bar.on_btnStop_clicked();
    QCOMPARE(rig.bar.state(), 2);
    rig.bar.on_btnStop_clicked();
    QCOMPARE(rig.bar.state(), 1);
    QTRY_VERIFY(rig.peer.received.contains("#Go"));
    const int stIndex = rig.peer.received.indexOf("#St");
    QVERIFY(stIndex >= 0 && stIndex < rig.peer.received.indexOf("#Go"));

    rig.bar.on_btnRecord_clicked();
    QVERIFY(rig.peer.received.contains("#En"));
    QCOMPARE(rig.bar.state(), 0);
    QVERIFY(!rig.bar.button(1)->isEnabled());
    QCOMPARE(readFile(rig.target), QByteArray("fresh recording"));
    QVERIFY(rig.messages.isEmpty());
    // Copied into the teacher's file, the working recording is gone.
    QVERIFY(!QFileInfo::exists(rig.peer.tempDir + QStringLiteral("/tt.avi")));

    // Pause while idle sends nothing.
    const int before = rig.peer.received.size();
    rig.bar.on_btnStop_clicked();
    QTest::qWait(50);
    QCOMPARE(rig.peer.received.size(), before);
}

void TestRecordBar::failedStops_data()
{
    QTest::addColumn<bool>("writes");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no new recording, stale one left") << false << 0;
    QTest::newRow("recorder failed") << true << 3;
    QTest::newRow("same-second stale file left unchanged") << false << 0;
}

void TestRecordBar::failedStops()
{
    QFETCH(bool, writes);
    QFETCH(int, exitCode);
    Rig rig(exitCode);
    rig.peer.writeResult = writes;
    // A recording of an earlier run must never pass for this one.
    const QString stale = rig.peer.tempDir + QStringLiteral("/tt.avi");
    writeFile(stale, "stale recording");
    if (QTest::currentDataTag() == QByteArray("no new recording, stale one left")) {
        QFile old(stale);
        QVERIFY(old.open(QIODevice::ReadWrite));
        QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    writeFile(rig.target, "the teacher's old file");

    rig.bar.on_btnRecord_clicked();
    QCOMPARE(rig.bar.state(), 1);
    rig.bar.on_btnRecord_clicked();
    QCOMPARE(rig.bar.state(), 0);
    QCOMPARE(rig.messages, QStringList{QStringLiteral("recordFailed")});
    QCOMPARE(readFile(rig.target), QByteArray("the teacher's old file"));
}

// A recording that could not reach the teacher's file stays where it is.
void TestRecordBar::failedCopyKeepsTheRecording()
{
    Rig rig;
    rig.target = rig.dir.filePath(QStringLiteral("no such folder/lesson.avi"));
    rig.bar.on_btnRecord_clicked();
    QCOMPARE(rig.bar.state(), 1);
    rig.bar.on_btnRecord_clicked();
    QCOMPARE(rig.bar.state(), 0);
    QCOMPARE(rig.messages, QStringList{QStringLiteral("recordFailed")});
    QCOMPARE(readFile(rig.peer.tempDir + QStringLiteral("/tt.avi")), QByteArray("fresh recording"));
}

void TestRecordBar::recorderNeverAnswers()
{
    Rig rig;
    rig.peer.answer = false;
    rig.bar.on_btnRecord_clicked();
    QCOMPARE(rig.bar.state(), 0);
    QVERIFY(!rig.bar.button(1)->isEnabled());
    QVERIFY(!rig.bar.button(0)->isChecked());
    QCOMPARE(rig.messages, QStringList{QStringLiteral("noRecorder")});
    QVERIFY(!rig.peer.hasStart());
}

void TestRecordBar::heartbeatOnlyFromOwnRecorder()
{
    Rig rig;
    QVERIFY(rig.bar.ensureBound());
    // The peer beats, but no recorder of ours runs.
    QTest::qWait(150);
    QVERIFY(!rig.bar.isConnected());
    // "#Tok" without a conversion of ours does nothing.
    rig.peer.send("#Tok");
    QTest::qWait(150);
    QVERIFY(rig.messages.isEmpty());
}

void TestRecordBar::conversion_data()
{
    QTest::addColumn<bool>("writes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("result");
    QTest::newRow("converted") << true << "changeSuccess" << QByteArray("fresh swf");
    QTest::newRow("nothing written") << false << "changeFailed" << QByteArray("old swf");
}

void TestRecordBar::conversion()
{
    QFETCH(bool, writes);
    QFETCH(QString, message);
    QFETCH(QByteArray, result);
    Rig rig;
    rig.peer.writeResult = writes;
    const QString source = rig.dir.filePath(QStringLiteral("in.avi"));
    const QString swf = rig.dir.filePath(QStringLiteral("out.swf"));
    writeFile(swf, "old swf");
    rig.bar.hooks().openAvi = [source] { return source; };
    rig.bar.hooks().saveSwf = [swf] { return swf; };
    rig.bar.avi2swfExec();
    QTRY_VERIFY(rig.peer.received.contains("#Tr" + source.toUtf8()));
    QTRY_COMPARE(rig.messages, QStringList{message});
    QCOMPARE(readFile(swf), result);
    // A copied result is not kept twice.
    if (writes)
        QVERIFY(!QFileInfo::exists(rig.peer.tempDir + QStringLiteral("/ll.swf")));
}

void TestRecordBar::busyPortReportedOnce()
{
    QUdpSocket squatter;
    QVERIFY(squatter.bind(QHostAddress::LocalHost, 1999));
    Rig rig;
    rig.bar.on_btnRecord_clicked();
    QVERIFY(!rig.bar.isBound());
    rig.bar.on_btnRecord_clicked();
    QCOMPARE(rig.messages, QStringList{QStringLiteral("portBusy")});
    QCOMPARE(rig.bar.state(), 0);
    QVERIFY(!rig.peer.hasStart());
}

QTEST_MAIN(TestRecordBar)
#include "tst_recordbar.moc"
