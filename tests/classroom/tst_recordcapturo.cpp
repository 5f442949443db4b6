#include "classroom/CScreenRecordToolBar.h"
#include "tests/common/TestAppDir.h"

#include <QFile>
#include <QtEndian>
#include <QtTest>

// The recording bar against the real recorder program: a short recording of
// a region with sound ends up in the teacher's file as a playable AVI.
class TestRecordCapturo : public QObject
{
    Q_OBJECT
private slots:
    void recordsIntoTheUsersFile()
    {
        TestAppDir app;
        QVERIFY(app.isValid());
        // The recorder runs headless on a stand-in screen and a silent microphone.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("LUMENTA_RECORDER_FAKE_SCREEN", "640x480");
        qputenv("LUMENTA_RECORDER_FAKE_AUDIO", "silence");
        const QString target = app.filePath(QStringLiteral("lesson.avi"));
        QStringList messages;
        CScreenRecordToolBar bar;
        auto &h = bar.hooks();
        h.program = QStringLiteral(CAPTURO_PATH);
        h.arguments = {};
        h.tempDir = app.filePath(QStringLiteral("temp"));
        h.saveAvi = [&] { return target; };
        h.pickRegion = [] { return QRect(0, 0, 320, 240); };
        h.message = [&](const QString &key) { messages << key; };
        bar.ReceiveRecordMessage(63, 1); // a region
        bar.ReceiveRecordMessage(63, 2); // with sound
        bar.ReceiveRecordMessage(63, 5); // middle quality

        bar.on_btnRecord_clicked();
        QCOMPARE(bar.state(), 1);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char(' '))));
        QTest::qWait(2000);
        bar.on_btnRecord_clicked();
        QCOMPARE(bar.state(), 0);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char(' '))));

        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray avi = f.readAll();
        QVERIFY(avi.size() > 4096);
        QCOMPARE(avi.mid(0, 4), QByteArray("RIFF"));
        QCOMPARE(avi.mid(8, 4), QByteArray("AVI "));
        // The main header: frames recorded and the region's size.
        const int avih = int(avi.indexOf("avih"));
        QVERIFY(avih > 0);
        auto field = [&](int n) { return qFromLittleEndian<quint32>(avi.constData() + avih + 8 + 4 * n); };
        QVERIFY(field(4) > 0); // total frames
        QCOMPARE(field(8), 320u);
        QCOMPARE(field(9), 240u);
        QVERIFY(avi.indexOf("movi") > avih);
        QVERIFY(avi.indexOf("auds") > 0); // the sound stream

        // Then converted: the SWF lands in the teacher's file as well.
        const QString swf = app.filePath(QStringLiteral("lesson.swf"));
        h.openAvi = [&] { return target; };
        h.saveSwf = [&] { return swf; };
        bar.avi2swfExec();
        QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), 60000);
        QCOMPARE(messages, QStringList{QStringLiteral("changeSuccess")});
        QFile out(swf);
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray head = out.read(3);
        QVERIFY2(head == "FWS" || head == "CWS", head.constData());
        QVERIFY(out.size() > 1024);
    }
};

QTEST_MAIN(TestRecordCapturo)
#include "tst_recordcapturo.moc"
