#include "ToolBarFixture.h"

#include "classroom/CScreenRecordToolBar.h"
#include "classroom/ClassroomInstall.h"
#include "tests/common/FakeRecorder.h"
#include "toolbars/CToolBarFrm.h"

#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

// The recording bar inside the secondary tool frame: while a recording runs,
// the way to stop it stays on screen whatever the frame shows, and stopping
// from there works.
class TestRecordFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { installClassroom(); }
    void stopStaysInSight_data();
    void stopStaysInSight();
    void idleBarStaysInItsPage();
};

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The bar's record button can be seen and pressed by the teacher.
bool stopInSight(CScreenRecordToolBar *bar)
{
    QToolButton *stop = bar->button(0);
    return stop->isVisible() && stop->isEnabled() && !stop->visibleRegion().isEmpty()
           && !bar->window()->isMinimized();
}

} // namespace

void TestRecordFrame::stopStaysInSight_data()
{
    QTest::addColumn<bool>("follow");
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<int>("then");
    // then: a tool kind whose page is shown next, or 0 for hiding the frame.
    QTest::newRow("menu start over the pencil page, in the main window") << false << true << 1;
    QTest::newRow("started on the page, then a pen, in the main window") << false << false << 2;
    QTest::newRow("started on the page, then a pen, beside the tool bar") << true << false << 2;
    QTest::newRow("started on the page, then the eraser, beside the tool bar") << true << false << 73;
    QTest::newRow("started on the page, then the frame hidden") << false << false << 0;
}

void TestRecordFrame::stopStaysInSight()
{
    QFETCH(bool, follow);
    QFETCH(bool, fromMenu);
    QFETCH(int, then);
    ToolBarFixture f;
    QWidget mainWindow;
    mainWindow.resize(1200, 800);
    mainWindow.show();
    f.param.followMainTool = follow;
    f.param.orientation = follow ? 1 : 0;
    f.param.parentWidget = follow ? nullptr : &mainWindow;
    f.param.anchorPos = follow ? QPoint(1700, 300) : QPoint(10, 40);
    f.param.mainToolX = 1700;
    f.param.mainToolY = 200;
    f.param.mainToolWidth = 50;
    f.param.mainToolHeight = 600;
    CToolBarFrm frame;
    frame.setNowSystemConfig(f.config.get());
    frame.setUIParameter(&f.param);
    auto *bar = qobject_cast<CScreenRecordToolBar *>(frame.recordPage());
    QVERIFY(bar);
    FakeRecorderRig rig;
    QVERIFY(rig.peer.bound);
    rig.wire(*bar);
    QWidget *page = frame.pages()->widget(15);
    QCOMPARE(bar->parentWidget(), page);

    if (fromMenu) {
        // Screen Recording > Start Recording while another tool's page shows.
        frame.setShow(then, 0);
        frame.ReceiveMessage(62, 1, 0);
    } else {
        frame.setShow(79, 0);
        bar->button(0)->click();
        QCOMPARE(bar->state(), 1);
        QTest::qWait(50);
        // On its page in sight, the bar needs no window of its own.
        QCOMPARE(bar->parentWidget(), page);
        QVERIFY(stopInSight(bar));
        QVERIFY(!frame.recordFloat() || !frame.recordFloat()->isVisible());
        if (then)
            frame.setShow(then, 0);
        else
            frame.ReceiveMessage(9, 1, 0);
    }
    QCOMPARE(bar->state(), 1);
    QTRY_VERIFY(frame.recordFloat() && frame.recordFloat()->isVisible());
    QCOMPARE(bar->window(), frame.recordFloat());
    QVERIFY(stopInSight(bar));
    QVERIFY(bar->button(0)->isChecked()); // shows that it records
    QVERIFY(frame.recordFloat()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    if (then) {
        QVERIFY(frame.isVisible());
        QCOMPARE(frame.getShowKind(), then);
        // Its window keeps clear of the frame and its page.
        const QRect frameOnScreen(frame.mapToGlobal(QPoint(0, 0)), frame.size());
        QVERIFY(!frame.recordFloat()->frameGeometry().intersects(frameOnScreen));
    }

    // Pausing and resuming from there works too.
    bar->button(1)->click();
    QCOMPARE(bar->state(), 2);
    QTest::qWait(50);
    QVERIFY(stopInSight(bar));
    bar->button(1)->click();
    QCOMPARE(bar->state(), 1);

    // Back to the recording page: the bar returns into the frame.
    frame.setShow(79, 0);
    QTRY_COMPARE(bar->parentWidget(), page);
    QVERIFY(!frame.recordFloat()->isVisible());
    QVERIFY(stopInSight(bar));
    // And out again with the next tool.
    frame.setShow(2, 0);
    QTRY_VERIFY(frame.recordFloat()->isVisible());
    QVERIFY(stopInSight(bar));

    // Stopping from the bar's own window ends the recording and copies it.
    bar->button(0)->click();
    QCOMPARE(bar->state(), 0);
    QCOMPARE(rig.messages, QStringList());
    QCOMPARE(readFile(rig.target), QByteArray("fresh recording"));
    QTRY_VERIFY(!frame.recordFloat()->isVisible());
    QCOMPARE(bar->parentWidget(), page);
}

// Without a recording nothing extra appears, whatever the frame shows.
void TestRecordFrame::idleBarStaysInItsPage()
{
    ToolBarFixture f;
    QWidget mainWindow;
    mainWindow.resize(1200, 800);
    mainWindow.show();
    f.param.parentWidget = &mainWindow;
    CToolBarFrm frame;
    frame.setNowSystemConfig(f.config.get());
    frame.setUIParameter(&f.param);
    for (int kind : {79, 2, 73, 79}) {
        frame.setShow(kind, 0);
        QTest::qWait(20);
        QCOMPARE(frame.recordPage()->parentWidget(), frame.pages()->widget(15));
        QVERIFY(!frame.recordFloat() || !frame.recordFloat()->isVisible());
    }
    frame.ReceiveMessage(9, 1, 0);
    QTest::qWait(20);
    QVERIFY(!frame.recordFloat() || !frame.recordFloat()->isVisible());
}

QTEST_MAIN(TestRecordFrame)
#include "tst_recordframe.moc"
