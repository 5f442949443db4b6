#include "classroom/CCustomProcess.h"
#include "classroom/CScreenRecordToolBar.h"
#include "classroom/ClassroomInstall.h"
#include "tests/toolbars/ToolBarFixture.h"
#include "toolbars/CToolBarFrm.h"
#include "ui/CToolFramePage.h"

#include <QStackedWidget>
#include <QtTest>

// The classroom gives the secondary tool frame its recording and
// custom-programs pages at start-up.
class TestFramePages : public QObject
{
    Q_OBJECT
private slots:
    void classroomPagesInTheFrame();
};

void TestFramePages::classroomPagesInTheFrame()
{
    installClassroom();
    ToolBarFixture f;
    CToolBarFrm frame;
    frame.setNowSystemConfig(f.config.get());
    frame.setUIParameter(&f.param);

    auto *record = qobject_cast<CScreenRecordToolBar *>(frame.pageObject(79));
    QVERIFY(record);
    QCOMPARE(frame.recordPage(), record);
    QCOMPARE(record->parentWidget()->objectName(), QStringLiteral("Page_VideoRecord"));
    auto *programs = qobject_cast<CCustomProcess *>(frame.pageObject(81));
    QVERIFY(programs);
    QCOMPARE(programs->parentWidget()->objectName(), QStringLiteral("Page_CustomPrograms"));

    // Laid out by the registration: one row, or one column beside a vertical bar.
    const CToolFramePage calls = CToolFrameLink::providedPages().value(79);
    calls.sort(record, 0);
    QCOMPARE(record->size(), QSize(150, 28));
    calls.sort(record, 1);
    QCOMPARE(record->size(), QSize(28, 150));
    frame.setShow(79, 0);
    QCOMPARE(frame.pages()->currentWidget()->objectName(), QStringLiteral("Page_VideoRecord"));
}

QTEST_MAIN(TestFramePages)
#include "tst_framepages.moc"
