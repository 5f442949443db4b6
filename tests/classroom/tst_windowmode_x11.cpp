#include "classroom/AnnotationShared.h"
#include "classroom/CWindowModeTwo.h"
#include "classroom/ClassroomInstall.h"
#include "classroom/DesktopGrab.h"
#include "engine/CEngineWindowHost.h"
#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "services/CMultiLanguage.h"
#include "shell/CWinUIStyleManage.h"
#include "shell/MainToolForm.h"
#include "shell/MainWindow.h"
#include "tests/common/TestAppDir.h"
#include "tests/classroom/WindowModeShell.h"
#include "toolbars/CToolBarFrm.h"
#include "toolbars/ToolBarsInstall.h"

#include <QApplication>
#include <QPointer>
#include <QToolButton>
#include <QtTest>

#include <X11/Xlib.h>

namespace {

// Where a top-level window lies among the screen's windows, counted from
// the bottom; -1 when it is not there.
int stackingIndex(WId window)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return -1;
    Display *dpy = x11->display();
    XSync(dpy, False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count))
        return -1;
    int found = -1;
    for (unsigned int i = 0; i < count; ++i)
        if (children[i] == Window(window))
            found = int(i);
    if (children)
        XFree(children);
    return found;
}

// What a window manager does with a window that comes back: it raises it
// over the others. Without one on the test screen this stands in for it.
class RaiseWhenShown : public QObject
{
public:
    explicit RaiseWhenShown(QWidget *window) : QObject(window), window(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window && (event->type() == QEvent::Show || event->type() == QEvent::WindowStateChange)
            && window->isVisible() && !window->isMinimized()) {
            if (auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
                XRaiseWindow(x11->display(), Window(window->winId()));
                XFlush(x11->display());
            }
        }
        return false;
    }

private:
    QWidget *window;
};

} // namespace

// Window mode on a real X screen, where what covers what can be seen.
class TestWindowModeX11 : public QObject
{
    Q_OBJECT
private slots:
    // The attribute frame opened from the floating bar in window mode
    // stays open beside the bar when the board comes back, and the board
    // does not cover it: the teacher can still reach it.
    void attributeFrameAboveTheBoardAfterWindowMode_data()
    {
        QTest::addColumn<bool>("closeFirst");
        QTest::newRow("switch button") << false;
        QTest::newRow("annotation Close, then the switch button") << true;
    }
    void attributeFrameAboveTheBoardAfterWindowMode()
    {
        QFETCH(bool, closeFirst);
        TestAppDir appDir;
        QVERIFY(appDir.isValid());
        stageWindowMode();
        installToolBarFrame();
        QPointer<MainToolForm> bar;
        QPointer<CToolBarFrm> frame;
        QPointer<MainWindow> main = startShell(&bar, &frame);
        QVERIFY(main);
        QVERIFY(bar);
        QVERIFY(frame);

        bar->button(QStringLiteral("TBtnBoardWindowChange"))->click();
        QVERIFY(main->isMinimized());
        bar->button(QStringLiteral("TBtnPencil"))->click();
        QVERIFY(gServiceManager->getIsWindowMode());
        QTRY_VERIFY(frame->isVisible());

        if (closeFirst) {
            CWindowModeTwo *still = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *t = qobject_cast<CWindowModeTwo *>(w))
                    still = t;
            QVERIFY(still);
            still->controls()->findChild<QToolButton *>(QStringLiteral("btn_Close"))->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!gServiceManager->getIsWindowMode());
        }
        new RaiseWhenShown(main);
        bar->button(QStringLiteral("TBtnBoardWindowChange"))->click();
        QVERIFY(main->isVisible());
        QVERIFY(!main->isMinimized());
        QTest::qWait(200);

        QVERIFY(frame);
        QVERIFY(frame->isVisible());
        QVERIFY(!frame->parentWidget());
        const int boardAt = stackingIndex(main->winId());
        const int frameAt = stackingIndex(frame->winId());
        QVERIFY(boardAt >= 0);
        QVERIFY2(frameAt > boardAt, qPrintable(QStringLiteral("frame %1, board %2").arg(frameAt).arg(boardAt)));

        // The board closes.
        gServiceManager->toSetPageListNeedSave(false);
        QPointer<QWidget> mainGone(main.data());
        gUIManage->ReceiveMessage(1, 29, 1, 0);
        QTRY_VERIFY(mainGone.isNull());
        CToolFrameLink::factory = nullptr;
        unstageWindowMode();
    }
};

QTEST_MAIN(TestWindowModeX11)
#include "tst_windowmode_x11.moc"
