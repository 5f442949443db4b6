#include "classroom/AnnotationShared.h"
#include "classroom/CScreenRecordToolBar.h"
#include "classroom/CWindowModeTwo.h"
#include "classroom/ClassroomInstall.h"
#include "classroom/DesktopGrab.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/CEngineWindowHost.h"
#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "services/CMultiLanguage.h"
#include "services/TopWindow.h"
#include "shell/CWinUIStyleManage.h"
#include "shell/MainToolForm.h"
#include "shell/MainWindow.h"
#include "tests/common/TestAppDir.h"
#include "tests/classroom/WindowModeShell.h"
#include "toolbars/CToolBarFrm.h"
#include "toolbars/ToolBarsInstall.h"
#include "tests/common/TestTiming.h"
#include "tests/common/X11PrivateScreen.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>

// What covers what is the window manager's business: these tests run on a
// screen of their own under openbox, the window manager without compositor
// on which teachers saw the floating bar sink behind the board. main() below
// starts that screen and runs the tests again on it.

namespace {

using namespace X11PrivateScreen;

// Whether the window manager keeps the widget's window above the others.
bool keptAbove(const QWidget *w)
{
    Display *dpy = display();
    if (!dpy || !w || !w->isWindow() || !w->internalWinId())
        return false;
    XSync(dpy, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const Atom state = XInternAtom(dpy, "_NET_WM_STATE", False);
    const Atom above = XInternAtom(dpy, "_NET_WM_STATE_ABOVE", False);
    bool found = false;
    if (XGetWindowProperty(dpy, Window(w->internalWinId()), state, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success && data && format == 32) {
        const auto *atoms = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i < count; ++i)
            found = found || atoms[i] == above;
    }
    if (data)
        XFree(data);
    return found;
}

void realStroke(const QList<QPoint> &points)
{
    Display *dpy = display();
    XTestFakeMotionEvent(dpy, -1, points.first().x(), points.first().y(), CurrentTime);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XFlush(dpy);
    for (const QPoint &p : points) {
        QTest::qWait(15);
        XTestFakeMotionEvent(dpy, -1, p.x(), p.y(), CurrentTime);
        XFlush(dpy);
    }
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
    QTest::qWait(200);
}

CWindowModeTwo *stillWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<CWindowModeTwo *>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// The window manager has shown the board again (not minimised, drawn).
bool boardBack(MainWindow *main)
{
    return main->isVisible() && !main->isMinimized() && main->windowHandle() && main->windowHandle()->isExposed();
}

// Board mode to window mode, the pencil, a stroke over the desktop still,
// the annotation panel's Close, and back to board mode: what a teacher does
// to mark up the desktop once.
bool windowModeRoundTrip(MainWindow *main, MainToolForm *bar)
{
    bar->button(QStringLiteral("TBtnBoardWindowChange"))->click();
    if (!QTest::qWaitFor([&] { return main->isMinimized(); }, kWindowWaitMs))
        return false;
    bar->button(QStringLiteral("TBtnPencil"))->click();
    if (!QTest::qWaitFor([&] { return stillWindow() && stillWindow()->windowHandle()->isExposed(); }, kWindowWaitMs))
        return false;
    QList<QPoint> stroke;
    for (int i = 0; i < 20; ++i)
        stroke << QPoint(600 + 15 * i, 420 + (i % 5) * 8);
    realStroke(stroke);
    auto *close = stillWindow()->controls()->findChild<QToolButton *>(QStringLiteral("btn_Close"));
    if (!close)
        return false;
    close->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (gServiceManager->getIsWindowMode())
        return false;
    bar->button(QStringLiteral("TBtnBoardWindowChange"))->click();
    return QTest::qWaitFor([&] { return boardBack(main); }, kWindowWaitMs);
}

int currentPage()
{
    return gServiceManager->getPagesList()->getCurrent();
}

int figuresOn(TPageAttr *page)
{
    return page ? int(page->getFCList()->size()) : -1;
}

// A point of the page, clear of the floating bar and of whatever opened
// beside it.
QPoint pointOnThePage(MainWindow *main)
{
    QWidget *canvas = main->getMainCanvas();
    return canvas->mapToGlobal(QPoint(canvas->width() / 5, canvas->height() / 2));
}

// The main window's own action (menu entry or tool-bar button) by name.
void trigger(MainWindow *main, const char *action)
{
    if (auto *a = main->findChild<QAction *>(QLatin1String(action)))
        a->trigger();
}

QString barPlace(const QWidget *bar, const QWidget *main)
{
    return QStringLiteral("kept above: %1, window at %2 and board at %3 of %4")
        .arg(keptAbove(bar))
        .arg(stackingIndex(bar))
        .arg(stackingIndex(main))
        .arg(stackingOrder().size());
}

} // namespace

// Window mode on a real X screen, where what covers what can be seen.
class TestWindowModeX11 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(display(), "the tests need the X screen");
        QVERIFY2(windowManagerRuns(display()), "no window manager on the test screen");
    }

    // Flags already in force leave the window alone; other flags give it
    // a new native window, shown where it was and kept above.
    void topWindowFlags()
    {
        const Qt::WindowFlags barFlags =
            Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint;
        QWidget w(nullptr, barFlags);
        w.setGeometry(1500, 200, 60, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, kWindowWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(keptAbove(&w), kWindowWaitMs);
        const WId first = w.internalWinId();
        QVERIFY(TopWindow::inForce(&w, barFlags));
        TopWindow::setFlags(&w, barFlags);
        QVERIFY(w.isVisible());
        QCOMPARE(w.internalWinId(), first);

        const Qt::WindowFlags frameFlags = Qt::SplashScreen | Qt::WindowStaysOnTopHint;
        QVERIFY(!TopWindow::inForce(&w, frameFlags));
        TopWindow::setFlags(&w, frameFlags);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, kWindowWaitMs));
        QVERIFY(w.internalWinId() != first);
        QCOMPARE(w.pos(), QPoint(1500, 200));
        QVERIFY(TopWindow::inForce(&w, frameFlags));
        QTest::qWait(300);
        QVERIFY(keptAbove(&w));

        // A child is never "in force" as a window.
        QWidget parent;
        QWidget child(&parent);
        QVERIFY(!TopWindow::inForce(&child, barFlags));
        QVERIFY(!TopWindow::inForce(&child, Qt::WindowFlags(Qt::Widget)));
    }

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
        QVERIFY(QTest::qWaitForWindowExposed(main, kWindowWaitMs));

        bar->button(QStringLiteral("TBtnBoardWindowChange"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(main->isMinimized(), kWindowWaitMs);
        bar->button(QStringLiteral("TBtnPencil"))->click();
        QVERIFY(gServiceManager->getIsWindowMode());
        QTRY_VERIFY_WITH_TIMEOUT(frame->isVisible(), kWindowWaitMs);

        if (closeFirst) {
            CWindowModeTwo *still = stillWindow();
            QVERIFY(still);
            still->controls()->findChild<QToolButton *>(QStringLiteral("btn_Close"))->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!gServiceManager->getIsWindowMode());
        }
        bar->button(QStringLiteral("TBtnBoardWindowChange"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(boardBack(main), kWindowWaitMs);
        // The window manager raises the board that comes back.
        QTest::qWait(400);

        QVERIFY(frame);
        QVERIFY(frame->isVisible());
        QVERIFY(!frame->parentWidget());
        QTRY_VERIFY2_WITH_TIMEOUT(keptAbove(frame), qPrintable(barPlace(frame, main)), kWindowWaitMs);
        QVERIFY2(stackingIndex(frame) > stackingIndex(main), qPrintable(barPlace(frame, main)));
        QVERIFY(stackingIndex(main) >= 0);

        QVERIFY(closeShell(main));
        CToolFrameLink::factory = nullptr;
        unstageWindowMode();
    }

    // Full screen, however it is entered: Down and Up on the keyboard turn
    // to the next and the previous page, one page a key, and so they do
    // again once full screen is left.
    void fullScreenKeysTurnPages_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("View menu") << QStringLiteral("menu");
        QTest::newRow("tool bar button") << QStringLiteral("tool bar");
        QTest::newRow("button beside the library") << QStringLiteral("side");
        QTest::newRow("floating bar") << QStringLiteral("floating bar");
    }
    void fullScreenKeysTurnPages()
    {
        QFETCH(QString, way);
        TestAppDir appDir;
        QVERIFY(appDir.isValid());
        stageWindowMode();
        QPointer<MainToolForm> bar;
        QPointer<MainWindow> main = startShell(&bar);
        QVERIFY(main);
        QVERIFY(bar);
        QVERIFY(QTest::qWaitForWindowExposed(main, kWindowWaitMs));
        for (int i = 0; i < 3; ++i)
            gServiceManager->BlankPage_CallBack();
        trigger(main, "action_FirstPage");
        QCOMPARE(currentPage(), 0);
        // The teacher has been at the board.
        realClick(pointOnThePage(main));

        if (way == QLatin1String("menu")) {
            trigger(main, "action_FullScreenShowMenu");
        } else if (way == QLatin1String("tool bar")) {
            auto *common = main->findChild<QToolBar *>(QStringLiteral("ToolBar_Common"));
            QVERIFY(common);
            QWidget *b = common->widgetForAction(main->findChild<QAction *>(QStringLiteral("action_FullScreenShow")));
            QVERIFY(b && b->isVisible());
            realClick(b->mapToGlobal(b->rect().center()));
        } else if (way == QLatin1String("side")) {
            QWidget *b = main->findChild<QWidget *>(QStringLiteral("btnFullScreen"));
            QVERIFY(b);
            QVERIFY(b->isVisible());
            realClick(b->mapToGlobal(b->rect().center()));
        } else {
            // A press on the bar, as its button takes it (the factory layout
            // does not show this one).
            realClick(bar->mapToGlobal(QPoint(bar->width() / 2, 3)));
            bar->button(QStringLiteral("TBtnFullScreenShow"))->click();
        }
        QTRY_VERIFY_WITH_TIMEOUT(main->findChild<QWidget *>(QStringLiteral("BTN_ExitFull"))->isVisible(), kWindowWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(boardBack(main), kWindowWaitMs);
        QVERIFY(!main->menuBar()->isVisible());
        QTest::qWait(400);

        realKey(XK_Down, 400);
        QCOMPARE(currentPage(), 1);
        realKey(XK_Down, 400);
        QCOMPARE(currentPage(), 2);
        realKey(XK_Up, 400);
        QCOMPARE(currentPage(), 1);

        main->on_BTN_ExitFull_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(boardBack(main), kWindowWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(main->menuBar()->isVisible(), kWindowWaitMs);
        QTest::qWait(400);
        realClick(pointOnThePage(main));
        realKey(XK_Down, 400);
        QCOMPARE(currentPage(), 2);
        realKey(XK_Up, 400);
        QCOMPARE(currentPage(), 1);

        QVERIFY(closeShell(main));
        unstageWindowMode();
    }

    // The switch into window mode, several times, after the board: the
    // tool the floating bar shows as chosen draws over the desktop at once,
    // and back on the board it draws there. The way back alternates between
    // the switch and the annotation panel's Close.
    void shownToolDrawsAfterRoundTrips_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::newRow("pencil") << QStringLiteral("TBtnPencil");
        QTest::newRow("pen") << QStringLiteral("TBtnPen");
        QTest::newRow("writing brush") << QStringLiteral("TBtnBrushPen");
    }
    void shownToolDrawsAfterRoundTrips()
    {
        QFETCH(QString, tool);
        TestAppDir appDir;
        QVERIFY(appDir.isValid());
        stageWindowMode();
        installToolBarFrame();
        QPointer<MainToolForm> bar;
        QPointer<CToolBarFrm> frame;
        QPointer<MainWindow> main = startShell(&bar, &frame);
        QVERIFY(main);
        QVERIFY(bar);
        QVERIFY(QTest::qWaitForWindowExposed(main, kWindowWaitMs));
        QVERIFY(QTest::qWaitForWindowExposed(bar, kWindowWaitMs));

        // Chosen on the board: the board draws with it, window mode stays shut.
        bar->button(tool)->click();
        QVERIFY(!gServiceManager->getIsWindowMode());
        QList<QPoint> stroke;
        for (int i = 0; i < 20; ++i)
            stroke << QPoint(600 + 15 * i, 420 + (i % 5) * 8);

        for (int round = 1; round <= 4; ++round) {
            const QString where = QStringLiteral("round %1: ").arg(round);
            bar->button(QStringLiteral("TBtnBoardWindowChange"))->click();
            QTRY_VERIFY_WITH_TIMEOUT(main->isMinimized(), kWindowWaitMs);
            QVERIFY2(bar->button(tool)->isChecked(), qPrintable(where + QStringLiteral("the tool is shown")));
            QTRY_VERIFY2_WITH_TIMEOUT(stillWindow() && stillWindow()->windowHandle()->isExposed(),
                                      qPrintable(where + QStringLiteral("the annotation window opens")),
                                      kWindowWaitMs);
            QVERIFY(gServiceManager->getIsWindowMode());
            TPageAttr *annotation = gServiceManager->getWinPageAttri();
            const int before = figuresOn(annotation);
            realStroke(stroke);
            QVERIFY2(figuresOn(gServiceManager->getWinPageAttri()) == before + 1,
                     qPrintable(where + QStringLiteral("a stroke over the desktop leaves a figure")));
            QVERIFY(bar->button(tool)->isChecked());

            if (round % 2 == 0) {
                stillWindow()->controls()->findChild<QToolButton *>(QStringLiteral("btn_Close"))->click();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QVERIFY(!gServiceManager->getIsWindowMode());
            }
            bar->button(QStringLiteral("TBtnBoardWindowChange"))->click();
            QTRY_VERIFY_WITH_TIMEOUT(boardBack(main), kWindowWaitMs);
            QVERIFY(!gServiceManager->getIsWindowMode());
            QVERIFY2(bar->button(tool)->isChecked(), qPrintable(where + QStringLiteral("the board shows the tool")));
            QTest::qWait(400);
            TPageAttr *board = gServiceManager->getBoardPageAttri();
            const int onBoard = figuresOn(board);
            const QPoint at = pointOnThePage(main);
            realStroke({at, at + QPoint(40, 10), at + QPoint(80, 30), at + QPoint(120, 20)});
            QVERIFY2(figuresOn(board) == onBoard + 1,
                     qPrintable(where + QStringLiteral("a stroke on the board leaves a figure")));
        }

        QVERIFY(closeShell(main));
        CToolFrameLink::factory = nullptr;
        unstageWindowMode();
    }

    // Five times over, in each language: window mode and back, then a click
    // on the page. The floating bar stays above the board, in the normal
    // view and in full screen, where it is the only tool bar; and the
    // recording bar that the tool bar's Screen Recording shows on the page
    // is the one that records: a real click on its Record button asks for
    // the file name.
    void barAboveTheBoardAndRecordingAfterRoundTrips_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 1033;
        QTest::newRow("Simplified Chinese") << 2052;
        QTest::newRow("Traditional Chinese") << 1028;
    }
    void barAboveTheBoardAndRecordingAfterRoundTrips()
    {
        QFETCH(int, language);
        TestAppDir appDir;
        QVERIFY(appDir.isValid());
        stageWindowMode();
        gLanguage->setLangID(language);
        installToolBarFrame();
        QPointer<MainToolForm> bar;
        QPointer<CToolBarFrm> frame;
        QPointer<MainWindow> main = startShell(&bar, &frame);
        QVERIFY(main);
        QVERIFY(bar);
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowExposed(main, kWindowWaitMs));
        QVERIFY(QTest::qWaitForWindowExposed(bar, kWindowWaitMs));
        auto *recorder = qobject_cast<CScreenRecordToolBar *>(frame->pageObject(79));
        QVERIFY(recorder);
        int asked = 0;
        // The file name prompt: cancelled, so nothing records.
        recorder->hooks().saveAvi = [&asked] {
            ++asked;
            return QString();
        };

        for (int round = 1; round <= 5; ++round) {
            const QString where = QStringLiteral("round %1: ").arg(round);
            QVERIFY2(windowModeRoundTrip(main, bar), qPrintable(where + QStringLiteral("the round trip")));
            QVERIFY(bar->isVisible());
            QVERIFY(!bar->parentWidget());

            realClick(pointOnThePage(main));
            QTRY_VERIFY2_WITH_TIMEOUT(keptAbove(bar), qPrintable(where + barPlace(bar, main)), kWindowWaitMs);
            QVERIFY2(stackingIndex(bar) > stackingIndex(main), qPrintable(where + barPlace(bar, main)));

            trigger(main, "action_FullScreenShowMenu");
            QTRY_VERIFY_WITH_TIMEOUT(boardBack(main), kWindowWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(main->findChild<QWidget *>(QStringLiteral("BTN_ExitFull"))->isVisible(),
                                     kWindowWaitMs);
            realClick(pointOnThePage(main));
            QTRY_VERIFY2_WITH_TIMEOUT(keptAbove(bar),
                                      qPrintable(where + QStringLiteral("full screen, ") + barPlace(bar, main)),
                                      kWindowWaitMs);
            QVERIFY2(stackingIndex(bar) > stackingIndex(main),
                     qPrintable(where + QStringLiteral("full screen, ") + barPlace(bar, main)));
            main->on_BTN_ExitFull_clicked();
            QTRY_VERIFY_WITH_TIMEOUT(boardBack(main), kWindowWaitMs);

            // The tool bar's Screen Recording, then Record where the bar shows.
            trigger(main, "action_Record");
            QToolButton *record = recorder->button(0);
            QTRY_VERIFY2_WITH_TIMEOUT(record->isVisible(),
                                      qPrintable(where + QStringLiteral("the recording bar shows")), kWindowWaitMs);
            QCOMPARE(recorder->window(), static_cast<QWidget *>(main.data()));
            QTest::qWait(300);
            realClick(record->mapToGlobal(record->rect().center()));
            QTRY_VERIFY2_WITH_TIMEOUT(
                asked == round, qPrintable(where + QStringLiteral("Record asked for a file %1 times").arg(asked)),
                kWindowWaitMs);
            QCOMPARE(recorder->state(), 0);
        }

        QVERIFY(closeShell(main));
        CToolFrameLink::factory = nullptr;
        unstageWindowMode();
    }
};

int main(int argc, char **argv)
{
    if (!inPrivateScreen())
        return runOnPrivateScreen(argc, argv);
    QApplication app(argc, argv);
    TestWindowModeX11 tests;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_windowmode_x11.moc"
