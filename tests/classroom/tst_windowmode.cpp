#include "classroom/CWindowModeTwo.h"
#include "tests/engine/WiredBoard.h"
#include "classroom/DesktopGrab.h"
#include "document/CFillAttributeClass.h"
#include "document/CWorkObject.h"
#include "document/TPageAttr.h"
#include "engine/QPaintbox.h"

#include <QCloseEvent>
#include <QtTest>

class TestWindowMode : public QObject
{
    Q_OBJECT
private slots:
    void snapshotPageAndClear()
    {
        const QSize desk = DesktopGrab::desktopRect().size();
        // Each still is one colour with a marker row, so the shift shows.
        QColor ground = Qt::blue;
        CWindowModeTwo::takeStill = [&] {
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
        CWindowModeTwo::takeStill = nullptr;
    }

    void saveAddsThePageAndLeavingHandsUndoBack()
    {
        const QSize desk = DesktopGrab::desktopRect().size();
        CWindowModeTwo::takeStill = [desk] {
            QImage still(desk, QImage::Format_ARGB32);
            still.fill(Qt::yellow);
            return still;
        };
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
        QCOMPARE(b.undoCount(), 2);
        delete window;
        // ...is gone: the store now belongs to the board's page again.
        QCOMPARE(b.undoCount(), 1);
        CWindowModeTwo::takeStill = nullptr;
    }

    void closingByAnyMeansHides()
    {
        CWindowModeTwo::takeStill = [] { return QImage(DesktopGrab::desktopRect().size(), QImage::Format_ARGB32); };
        CWindowModeTwo window(nullptr);
        window.show();
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
        CWindowModeTwo::takeStill = nullptr;
    }
};

QTEST_MAIN(TestWindowMode)
#include "tst_windowmode.moc"
