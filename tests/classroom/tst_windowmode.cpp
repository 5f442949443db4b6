#include "classroom/AnnotationShared.h"
#include "classroom/CWindowModeTwo.h"
#include "classroom/CWindowMode.h"
#include "classroom/ClassroomInstall.h"
#include "document/CWorkPage.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/engine/WiredBoard.h"
#include "classroom/DesktopGrab.h"
#include "document/CFillAttributeClass.h"
#include "document/CWorkObject.h"
#include "document/TPageAttr.h"
#include "engine/CEngineWindowHost.h"
#include "engine/QPaintbox.h"
#include "shell/CWinUIStyleManage.h"
#include "shell/MainToolForm.h"
#include "shell/MainWindow.h"
#include "ui/RUIMSG.h"
#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "services/CMultiLanguage.h"
#include "tests/common/TestAppDir.h"
#include "tests/classroom/WindowModeShell.h"

#include <QApplication>
#include <QPointer>
#include <QToolButton>

#include <QCloseEvent>
#include <QMouseEvent>
#include <QtTest>

// The floating bar stands on the desktop on its own, the main window comes
// back and reaches it on the way, the bar still works, and the board closes.
static void barOnDesktopThenBoardCloses(const QPointer<MainToolForm> &bar, const QPointer<MainWindow> &main)
{
    QVERIFY(bar);
    QVERIFY(!bar->parentWidget());
    QVERIFY(bar->isVisible());
    QVERIFY(bar->windowFlags() & Qt::WindowStaysOnTopHint);

    main->showNormal();
    main->activateWindow();
    QCoreApplication::processEvents();
    QVERIFY(bar);
    bar->button(QStringLiteral("TBtnBoardWindowChange"))->click();
    QVERIFY(main->isMinimized());

    QVERIFY(closeShell(main));
}

class TestWindowMode : public QObject
{
    Q_OBJECT
private slots:
    void snapshotPageAndClear()
    {
        const QSize desk = DesktopGrab::desktopRect().size();
        // Each still is one colour with a marker row, so the shift shows.
        QColor ground = Qt::blue;
        AnnotationShared::takeStill = [&] {
            QImage still(desk, QImage::Format_ARGB32);
            still.fill(ground);
            for (int x = 0; x < desk.width(); ++x)
                still.setPixelColor(x, 100, Qt::red);
            return still;
        };
        CWindowModeTwo window(nullptr);
        QCOMPARE(window.geometry(), QRect(0, 0, desk.width() + 1, desk.height() + 1));
        QCOMPARE(window.getPaintBox()->geometry(), QRect(QPoint(0, 0), window.size()));
        const QRect panel = window.controls()->geometry();
        QCOMPARE(panel.right(), window.width() - 1);
        QCOMPARE(panel.bottom(), window.height() - 1 - 45);

        TPageAttr *page = window.page();
        QVERIFY(page);
        QCOMPARE(page->getPlayWorkList()->size(), 1);
        const int fillRecord = page->getPlayWorkList()->first()->getWorkId();
        QImage shown = *page->getFillAttri()->getPicFillImage();
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.pixelColor(5, 76), QColor(Qt::red)); // row 100, 24 px up
        QCOMPARE(shown.pixelColor(5, 100), QColor(Qt::blue));

        ground = Qt::green;
        window.on_btn_Clear_clicked();
        shown = *page->getFillAttri()->getPicFillImage();
        QCOMPARE(shown.pixelColor(5, 100), QColor(Qt::red)); // no shift after Clear
        QCOMPARE(shown.pixelColor(5, 50), QColor(Qt::green));
        QCOMPARE(page->getPlayWorkList()->size(), 1);
        QCOMPARE(page->getPlayWorkList()->first()->getWorkId(), fillRecord);
        AnnotationShared::takeStill = nullptr;
    }

    void saveAddsThePageAndLeavingHandsUndoBack()
    {
        yellowStills();
        WiredBoard b;
        const int pages = b.pages()->getCount();
        const int current = b.pages()->getCurrent();
        auto *window = new CWindowModeTwo(b.manager);
        window->on_btn_Save_clicked();
        QCOMPARE(b.pages()->getCount(), pages + 1);
        QCOMPARE(b.pages()->getCurrent(), current);
        TPageAttr *saved = b.pages()->getPageAttr(pages);
        QVERIFY(saved != window->page());
        QCOMPARE(saved->getFillAttri()->getPicFillImage()->pixelColor(3, 3), QColor(Qt::yellow));
        QCOMPARE(saved->getPlayWorkList()->size(), 1);
        // A stroke's state on the annotation page...
        b.manager->getUnDoReDo()->toAddOneUnDoReDo(window->page()->getFCList());
        QCOMPARE(b.undoCount(), 1);
        delete window;
        // ...is gone: the store now belongs to the board's page again.
        QCOMPARE(b.undoCount(), 0);
        QVERIFY(b.manager->getUnDoReDo()->holdsHistoryOf(b.figures()));
        AnnotationShared::takeStill = nullptr;
    }

    void variantFollowsCompositing_data()
    {
        QTest::addColumn<bool>("composite");
        QTest::newRow("compositing: live desktop") << true;
        QTest::newRow("no compositing: still") << false;
    }
    void variantFollowsCompositing()
    {
        QFETCH(bool, composite);
        AnnotationShared::takeStill = [] { return QImage(DesktopGrab::desktopRect().size(), QImage::Format_ARGB32); };
        AnnotationChoice::compositeRunning = [composite] { return composite; };
        std::unique_ptr<QWidget> window(AnnotationChoice::create(nullptr));
        QCOMPARE(qobject_cast<CWindowMode *>(window.get()) != nullptr, composite);
        QCOMPARE(qobject_cast<CWindowModeTwo *>(window.get()) != nullptr, !composite);
        AnnotationChoice::compositeRunning = nullptr;
        AnnotationShared::takeStill = nullptr;
    }

    void maskedWindowLayoutAndMask()
    {
        const QSize desk = DesktopGrab::desktopRect().size();
        auto *window = new CWindowMode(nullptr);
        QVERIFY(window->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(window->geometry(), QRect(QPoint(0, 0), desk));
        QCOMPARE(window->getPaintBox()->geometry(), QRect(QPoint(0, 0), desk));
        const QRect panel = window->controls()->geometry();
        QCOMPARE(panel.right(), window->width() - 1);
        QCOMPARE(panel.bottom(), window->height() - 1 - 50);
        QVERIFY(window->controls()->findChild<QWidget *>("btn_Save"));

        // Drawing: the whole window takes the pointer.
        QVERIFY(!window->getIsClearMask());
        QVERIFY(window->mask().isEmpty());
        QVERIFY(window->isMouseInForm());
        // Nothing painted: only the panel stays solid.
        window->toSetMask(false);
        QVERIFY(window->getIsClearMask());
        QCOMPARE(window->mask(), QRegion(panel));
        // Ink painted after the mask was set does not move it a second time.
        {
            QPainter ink(window->getPaintBox()->getPaintImage());
            ink.fillRect(10, 10, 30, 20, Qt::red);
        }
        window->toSetMask(false);
        QCOMPARE(window->mask(), QRegion(panel));
        window->toClearMask(false);
        QVERIFY(!window->getIsClearMask());
        QVERIFY(window->mask().isEmpty());
        window->toClearMask(false);
        QVERIFY(window->mask().isEmpty());
        // Now the ink is part of the clickable shape, the rest lets clicks through.
        window->toSetMask(false);
        QVERIFY(window->mask().contains(QPoint(20, 20)));
        QVERIFY(window->mask().contains(panel.center()));
        QVERIFY(!window->mask().contains(QPoint(100, 100)));
        delete window;
    }

    // The engine asks (8, 77) whether a board pen is over window mode: the live
    // window answers from its mask and panel, the still variant leaves "no".
    void pointerOverWindowModeAnswer_data()
    {
        QTest::addColumn<bool>("composite");
        QTest::newRow("live desktop") << true;
        QTest::newRow("still") << false;
    }
    void pointerOverWindowModeAnswer()
    {
        QFETCH(bool, composite);
        yellowStills();
        installClassroom();
        AnnotationChoice::compositeRunning = [composite] { return composite; };
        CEngineWindowHost host;
        auto ask = [&host] {
            RUIMSG msg(8, 77);
            msg.flag = false;
            host.annotationRecord(msg);
            return msg.flag;
        };
        QVERIFY(!ask()); // no window yet
        host.openWindowMode();
        QVERIFY(host.windowModeFrm());
        QCOMPARE(ask(), composite); // drawing: the whole desktop counts
        if (auto *live = qobject_cast<CWindowMode *>(host.windowModeFrm())) {
            live->toSetMask(false);
            const QRect panel = live->controls()->geometry();
            QCursor::setPos(live->mapToGlobal(panel.center()));
            QVERIFY(ask());
            QCursor::setPos(live->mapToGlobal(QPoint(5, 5)));
            QVERIFY(!ask());
        }
        host.closeWindowMode(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!ask());
        AnnotationChoice::compositeRunning = nullptr;
        AnnotationShared::takeStill = nullptr;
    }

    void maskedWindowKeepsStrokesAndSaves_data()
    {
        QTest::addColumn<int>("toolMode");
        QTest::addColumn<bool>("maskedAfter");
        QTest::newRow("pen") << 1 << false;
        QTest::newRow("select") << 2 << true;
    }
    void maskedWindowKeepsStrokesAndSaves()
    {
        QFETCH(int, toolMode);
        QFETCH(bool, maskedAfter);
        int grabs = 0;
        yellowStills(&grabs);
        WiredBoard b;
        const int pages = b.pages()->getCount();
        const int current = b.pages()->getCurrent();
        auto *window = new CWindowMode(b.manager);
        QCOMPARE(grabs, 0); // the live desktop shows through: no still at opening
        b.config()->windowMode = true;
        QPaintbox *canvas = window->getPaintBox();
        auto send = [canvas](QEvent::Type type, QPointF at) {
            QMouseEvent e(type, at, canvas->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(canvas, &e);
        };
        send(QEvent::MouseButtonPress, QPointF(200, 200));
        for (int i = 1; i < 8; ++i)
            send(QEvent::MouseMove, QPointF(200 + 8 * i, 200 + 5 * i));
        send(QEvent::MouseButtonRelease, QPointF(264, 240));
        const int strokes = window->page()->getFCList()->size();
        QCOMPARE(strokes, 1);
        QCOMPARE(b.figures()->size(), 0); // the lesson's page is untouched

        b.config()->nowMode = toolMode;
        window->on_btn_Save_clicked();
        window->on_btn_Save_clicked();
        QCOMPARE(grabs, 2);
        QCOMPARE(b.pages()->getCount(), pages + 2);
        QCOMPARE(b.pages()->getCurrent(), current);
        TPageAttr *saved = b.pages()->getPageAttr(pages);
        QVERIFY(saved != window->page());
        QCOMPARE(saved->getFCList()->size(), strokes);
        QCOMPARE(saved->getFillAttri()->getPicFillImage()->pixelColor(3, 3), QColor(Qt::yellow));
        QVERIFY(!saved->getPlayWorkList()->isEmpty());
        QVERIFY(dynamic_cast<CWorkPageFill *>(saved->getPlayWorkList()->first()));
        QCOMPARE(window->page()->getFCList()->size(), strokes); // annotations stay on
        QCOMPARE(window->getIsClearMask(), maskedAfter);

        window->on_btn_Clear_clicked();
        QCOMPARE(window->page()->getFCList()->size(), 0);
        QCOMPARE(saved->getFCList()->size(), strokes);
        delete window;
        AnnotationShared::takeStill = nullptr;
    }

    void maskedWindowHandsUndoBack()
    {
        WiredBoard b;
        auto *window = new CWindowMode(b.manager);
        b.manager->getUnDoReDo()->toAddOneUnDoReDo(window->page()->getFCList());
        QCOMPARE(b.undoCount(), 1);
        b.config()->windowMode = true;
        window->on_btn_Close_clicked();
        QVERIFY(!window->isVisible());
        QVERIFY(!b.manager->getIsWindowMode());
        delete window;
        QCOMPARE(b.undoCount(), 0);
        QVERIFY(b.manager->getUnDoReDo()->holdsHistoryOf(b.figures()));
    }

    // On the floating main tool bar: switch to window mode, pick the pencil
    // (the still opens and takes the bar into its canvas), then the panel's
    // Close. The bar must come back to the desktop, not go with the window,
    // and the main window must come back to a live bar.
    void closingTheStillGivesTheBarBack()
    {
        TestAppDir appDir;
        QVERIFY(appDir.isValid());
        stageWindowMode();

        QPointer<MainToolForm> bar;
        const QPointer<MainWindow> main = startShell(&bar);
        QVERIFY(main);
        QVERIFY(bar);

        bar->button(QStringLiteral("TBtnBoardWindowChange"))->click();
        QVERIFY(main->isMinimized());
        bar->button(QStringLiteral("TBtnPencil"))->click();
        QVERIFY(gServiceManager->getIsWindowMode());
        CWindowModeTwo *still = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<CWindowModeTwo *>(w))
                still = t;
        QVERIFY(still);
        QPointer<CWindowModeTwo> stillAlive(still);
        QCOMPARE(bar->parentWidget(), static_cast<QWidget *>(still->getPaintBox()));

        still->controls()->findChild<QToolButton *>(QStringLiteral("btn_Close"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(stillAlive.isNull());
        QVERIFY(!gServiceManager->getIsWindowMode());
        barOnDesktopThenBoardCloses(bar, main);
        if (QTest::currentTestFailed())
            return;
        unstageWindowMode();
    }

    // Window mode, the board and window mode again, several times over, by
    // the switch and by the panel's Close: each switch into window mode
    // leaves the tool the bar shows as chosen drawing over the desktop.
    void shownToolDrawsAfterEachSwitch()
    {
        TestAppDir appDir;
        QVERIFY(appDir.isValid());
        stageWindowMode();
        QPointer<MainToolForm> bar;
        const QPointer<MainWindow> main = startShell(&bar);
        QVERIFY(main);
        QVERIFY(bar);
        // Chosen on the board, where it opens nothing.
        bar->button(QStringLiteral("TBtnPen"))->click();
        QVERIFY(!gServiceManager->getIsWindowMode());

        for (int round = 1; round <= 4; ++round) {
            const QByteArray where = "round " + QByteArray::number(round);
            bar->button(QStringLiteral("TBtnBoardWindowChange"))->click();
            QVERIFY2(main->isMinimized(), where);
            QVERIFY2(bar->button(QStringLiteral("TBtnPen"))->isChecked(), where);
            CWindowModeTwo *still = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *t = qobject_cast<CWindowModeTwo *>(w); t && t->isVisible())
                    still = t;
            QVERIFY2(still, where);
            QVERIFY2(gServiceManager->getIsWindowMode(), where);
            QPaintbox *canvas = still->getPaintBox();
            QCOMPARE(canvas->cursor().shape(), main->getMainCanvas()->cursor().shape());
            const qsizetype before = still->page()->getFCList()->size();
            auto send = [canvas](QEvent::Type type, QPointF at) {
                QMouseEvent e(type, at, canvas->mapToGlobal(at),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
                QCoreApplication::sendEvent(canvas, &e);
            };
            send(QEvent::MouseButtonPress, QPointF(300, 300));
            for (int i = 1; i < 8; ++i)
                send(QEvent::MouseMove, QPointF(300 + 8 * i, 300 + 5 * i));
            send(QEvent::MouseButtonRelease, QPointF(364, 340));
            QVERIFY2(still->page()->getFCList()->size() == before + 1, where);

            if (round % 2 == 0) {
                still->controls()->findChild<QToolButton *>(QStringLiteral("btn_Close"))->click();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QVERIFY2(!gServiceManager->getIsWindowMode(), where);
            }
            bar->button(QStringLiteral("TBtnBoardWindowChange"))->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(!gServiceManager->getIsWindowMode(), where);
            QVERIFY2(!main->isMinimized(), where);
            QVERIFY2(bar->button(QStringLiteral("TBtnPen"))->isChecked(), where);
        }

        // The select tool leaves the desktop to the teacher: nothing opens.
        bar->button(QStringLiteral("TBtnSelect"))->click();
        bar->button(QStringLiteral("TBtnBoardWindowChange"))->click();
        QVERIFY(main->isMinimized());
        QVERIFY(!gServiceManager->getIsWindowMode());
        bar->button(QStringLiteral("TBtnBoardWindowChange"))->click();

        QVERIFY(closeShell(main));
        unstageWindowMode();
    }

    // Whatever hides or frees the window the floating bar sits in, and in
    // whichever order, the bar comes out to the desktop alive and the main
    // window, brought back, reaches a live bar.
    void barOutlivesTheWindowItSitsIn_data()
    {
        QTest::addColumn<int>("ending");
        QTest::newRow("hidden, then handed back, then deleted") << 0;
        QTest::newRow("hidden, then deleted without hand-back") << 1;
        QTest::newRow("deleted while shown") << 2;
        QTest::newRow("hidden, canvas freed, then the window") << 3;
        QTest::newRow("hidden, then deleted later") << 4;
    }
    void barOutlivesTheWindowItSitsIn()
    {
        QFETCH(int, ending);
        TestAppDir appDir;
        QVERIFY(appDir.isValid());
        gLanguage = new CMultiLanguage;
        gLanguage->setLangID(1033);
        gInterfaceMag = new TOtherInterfaceMag;
        QPointer<MainToolForm> bar;
        const QPointer<MainWindow> main = startShell(&bar);
        QVERIFY(main);
        QVERIFY(bar);
        bar->show();
        main->showMinimized();

        // A full-screen window with a canvas, as desktop annotation lays out.
        auto *window = new QWidget;
        auto *canvas = new QWidget(window);
        window->setGeometry(DesktopGrab::desktopRect());
        canvas->setGeometry(window->rect());
        window->show();
        QPointer<QWidget> windowAlive(window);
        gServiceManager->toSetMainToolFrmParent(canvas, window->y(), true);
        QCOMPARE(bar->parentWidget(), canvas);

        window->hide();
        switch (ending) {
        case 0:
            gServiceManager->toSetMainToolFrmParent(nullptr, window->y(), true);
            QVERIFY(!bar->parentWidget());
            delete window;
            break;
        case 1:
            delete window;
            break;
        case 2:
            window->show();
            delete window;
            break;
        case 3:
            delete canvas;
            QVERIFY(bar);
            delete window;
            break;
        default:
            window->deleteLater();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            break;
        }
        QVERIFY(windowAlive.isNull());
        barOnDesktopThenBoardCloses(bar, main);
        if (QTest::currentTestFailed())
            return;
        delete gLanguage;
        gLanguage = nullptr;
    }

    void closingByAnyMeansHides()
    {
        AnnotationShared::takeStill = [] { return QImage(DesktopGrab::desktopRect().size(), QImage::Format_ARGB32); };
        CWindowModeTwo window(nullptr);
        window.show();
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
        AnnotationShared::takeStill = nullptr;
    }
};

QTEST_MAIN(TestWindowMode)
#include "tst_windowmode.moc"
