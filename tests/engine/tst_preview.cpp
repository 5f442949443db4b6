// The page thumbnail panel against the real manager: page turning through
// it, its cells following page adds, deletes and moves, the layout rule,
// lazy rendering, page names and the page pop-up menu.

#include "PanelBoard.h"

#include "document/FigureContainer.h"
#include "document/CFileSave.h"
#include "document/PageFigures.h"
#include "document/TextCost.h"
#include "engine/menus/CPageViewMenu.h"
#include "engine/menus/ModalRun.h"
#include "engine/preview/CPageName.h"
#include "engine/preview/CPreviewManage.h"
#include "engine/preview/CPreviewPaintBox.h"
#include "engine/preview/CPreviewUI.h"
#include "tests/common/DrawCostLessons.h"
#include "tests/common/TestTiming.h"
#include "tests/common/UnreadableSources.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

static void clickBox(CPreviewPaintBox *box, bool twice = false)
{
    const QPointF at(20, 20);
    QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
    QCoreApplication::sendEvent(box, &release);
    if (twice) {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, box->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &dbl);
    }
}

// Picks the menu item of the given object name, as a user's click would.
static void chooseMenuItem(const QString &name)
{
    ModalRun::setMenuRunner([name](QMenu *menu, const QPoint &) -> QAction * {
        for (QAction *a : menu->actions()) {
            if (a->objectName() == name) {
                a->trigger();
                return a;
            }
        }
        return nullptr;
    });
}

// One drawing made with a tool on the board: a click at the first point, or
// a drag through the points.
struct Gesture
{
    enum Tool { Line, Pencil, Rectangle, Ellipse };
    Tool tool = Line;
    QList<QPointF> points;

    // With a width, the tool draws with it rather than with its own.
    void make(PanelBoard &b, int width = 0) const
    {
        switch (tool) {
        case Line: b.manager->Line_CallBack(); break;
        case Pencil: b.manager->Pencil_CallBack(false); break;
        case Rectangle: b.manager->Rectangle_CallBack(); break;
        case Ellipse: b.manager->Ellipse_CallBack(); break;
        }
        if (width > 0)
            b.config()->drawWidth = width;
        auto send = [&b](QEvent::Type type, QPointF at) {
            QMouseEvent e(type, at, b.main.mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(&b.main, &e);
        };
        send(QEvent::MouseButtonPress, points.first());
        for (int i = 1; i < points.size(); ++i)
            send(QEvent::MouseMove, points.at(i));
        send(QEvent::MouseButtonRelease, points.last());
    }
};
Q_DECLARE_METATYPE(Gesture)

static QString describe(const QSize &canvas, const QList<Gesture> &gestures)
{
    QStringList parts;
    for (const Gesture &g : gestures) {
        QStringList at;
        for (const QPointF &p : g.points)
            at << QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
        parts << QStringLiteral("tool %1 %2").arg(int(g.tool)).arg(at.join(QLatin1Char(' ')));
    }
    return QStringLiteral("board %1x%2: %3").arg(canvas.width()).arg(canvas.height()).arg(parts.join(QStringLiteral("; ")));
}

// Draws the gestures on a board of the given size, the thumbnail adding each
// drawing as it is finished; then renders the page whole, saves the lesson,
// opens it on a fresh board and renders its thumbnail there, on the GUI
// thread and, where the page allows it, on the worker. False, with what
// differed, when any of them is not the picture drawing gave.
static bool thumbnailsAgree(const QSize &canvas, const QList<Gesture> &gestures, QString *failure)
{
    auto fail = [&](const QString &what) {
        *failure = what + QStringLiteral(" -- ") + describe(canvas, gestures);
        return false;
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flat.cdf"));
    QImage drawn;
    {
        PanelBoard b;
        b.main.resize(canvas);
        b.box(0)->toRenderPending();
        for (const Gesture &g : gestures) {
            g.make(b);
            if (b.box(0)->getPaintMode() != 2)
                return fail(QStringLiteral("a finished drawing did not ask for its thumbnail"));
            b.box(0)->toRenderPending();
        }
        drawn = b.box(0)->getPicture()->toImage();
        b.box(0)->toViewAll();
        b.box(0)->toRenderPending();
        if (b.box(0)->getPicture()->toImage() != drawn)
            return fail(QStringLiteral("the page rendered whole differs from the picture drawing gave"));
        QFile file(path);
        CFileSave writer;
        writer.toSetPageList(b.pages());
        if (!file.open(QIODevice::WriteOnly) || !writer.writeDocument(&file))
            return fail(QStringLiteral("the lesson was not saved"));
    }

    PanelBoard b;
    b.main.resize(canvas);
    b.manager->toSetPageListNeedSave(false);
    if (!b.manager->toOpenCdfFile(path) || b.figures()->size() != gestures.size())
        return fail(QStringLiteral("the lesson did not open with its drawings"));
    CPreviewPaintBox *box = b.box(0);
    box->toViewAll();
    box->toRenderPending();
    if (box->getPicture()->toImage() != drawn)
        return fail(QStringLiteral("the reopened page's thumbnail differs"));

    if (PageFigures::strokePoints(*b.figures()) < 0)
        return true;
    b.host.show();
    if (!QTest::qWaitForWindowExposed(&b.host, kWindowWaitMs))
        return fail(QStringLiteral("the panel was not shown"));
    const qint64 was = PageFigures::setAsidePoints(0);
    const QSize size = box->getPicture()->size();
    box->CreateViewImage(size.width(), size.height());
    box->toViewAll();
    box->repaint();
    const bool aside = box->isRenderingAside();
    const bool ended = QTest::qWaitFor([box] { return !box->isRenderingAside(); }, 5000);
    PageFigures::setAsidePoints(was);
    if (!aside || !ended)
        return fail(QStringLiteral("the page did not render on the worker"));
    if (box->getPicture()->toImage() != drawn)
        return fail(QStringLiteral("the thumbnail rendered on the worker differs"));
    return true;
}

class TestPreview : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        ModalRun::setMenuRunner({});
        ModalRun::setDialogRunner({});
    }

    void layoutRule_data()
    {
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<int>("hostWidth");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("hostHeight");
        QTest::newRow("list of 7") << 7 << 140 << 1 << 820;
        QTest::newRow("tiles of 7") << 7 << 400 << 3 << 380;
        QTest::newRow("narrow host") << 3 << 100 << 1 << 380;
        QTest::newRow("one page") << 1 << 140 << 1 << 160;
        QTest::newRow("full row") << 4 << 520 << 4 << 160;
    }
    void layoutRule()
    {
        QFETCH(int, pageCount);
        QFETCH(int, hostWidth);
        QFETCH(int, columns);
        QFETCH(int, hostHeight);
        PanelBoard b(pageCount, hostWidth);
        QCOMPARE(b.panel->getCellCount(), pageCount);
        for (int i = 0; i < pageCount; ++i) {
            QCOMPARE(b.panel->getCell(i)->pos(),
                     QPoint(10 + (i % columns) * 130, 10 + (i / columns) * 110));
            QCOMPARE(b.panel->getCell(i)->size(), QSize(120, 100));
        }
        QCOMPARE(b.host.height(), hostHeight);
        QCOMPARE(b.host.width(), hostWidth);
    }

    void cellGeometry()
    {
        PanelBoard b;
        CPreviewUI *cell = b.panel->getCell(0);
        QCOMPARE(cell->getPageNameLabel()->geometry(), QRect(0, 75, 120, 25));
        QCOMPARE(b.box(0)->getFrame()->geometry(), QRect(0, 0, 120, 75));
        QCOMPARE(b.box(0)->geometry(), QRect(2, 2, 116, 71));
        QCOMPARE(b.box(0)->getPicture()->size(), QSize(118, 73));
    }

    void commandsTurnPagesThroughThePanel()
    {
        PanelBoard b(5);
        QCOMPARE(b.pages()->getCurrent(), 4);
        b.verifyMatchesDocument();

        struct Step { std::function<void()> run; int expected; };
        TGolbalManager *m = b.manager;
        const QList<Step> steps = {
            {[m] { m->FirstPage_CallBack(); }, 0},
            {[m] { m->PrePage_CallBack(); }, 0},      // nothing before the first
            {[m] { m->NextPage_CallBack(); }, 1},
            {[m] { m->NextPage_CallBack(); }, 2},
            {[m] { m->PrePage_CallBack(); }, 1},
            {[m] { m->LastPage_CallBack(); }, 4},
            {[m] { m->NextPage_CallBack(); }, 4},     // nothing after the last
            {[m] { m->OpenPageIndex_CallBack(2); }, 2},
            {[m] { m->OpenPageIndex_CallBack(5); }, 2}, // beyond the end
            {[m] { m->OpenPageIndex_CallBack(-1); }, 2},
        };
        for (int i = 0; i < steps.size(); ++i) {
            steps[i].run();
            QVERIFY2(b.pages()->getCurrent() == steps[i].expected, qPrintable(QString::number(i)));
            TPageAttr *page = b.pages()->getPageAttr(steps[i].expected);
            QCOMPARE(b.manager->getBoardPageAttri(), page);
            QCOMPARE(b.main.getPageAttri(), page);
            b.verifyMatchesDocument();
        }
        QCOMPARE(b.panel->getHavePrePage(), true);
        QCOMPARE(b.panel->getHaveNextPage(), true);
    }

    // Undo and redo of strokes paint the page's picture again only where
    // they changed it, and it must come out as a whole rendering would,
    // over strokes that cross each other and the changed ones.
    void undoPaintsThePictureOnlyWhereItChanged()
    {
        PanelBoard b(1, 400);
        b.main.resize(800, 600);
        for (int i = 0; i < 7; ++i)
            b.stroke(QPointF(60 + 70 * i, 80 + 45 * (i % 3)));
        CPreviewPaintBox *box = b.box(0);
        box->toRenderPending();
        const int rendered = box->getRenderCount();
        int steps = 0;
        for (bool back : {true, true, true, false, true, false, false, false}) {
            if (back)
                b.manager->UnDo_CallBack();
            else
                b.manager->ReDo_CallBack();
            ++steps;
            QCOMPARE(box->getPaintMode(), 3);
            box->toRenderPending();
            const QImage partial = box->getPicture()->toImage();
            box->toViewAll();
            box->toRenderPending();
            QCOMPARE(partial, box->getPicture()->toImage());
        }
        // One partial and one whole rendering a step.
        QCOMPARE(box->getRenderCount(), rendered + 2 * steps);
        QCOMPARE(b.figures()->size(), 7);
    }

    void turningShowsThePagesOwnDrawing()
    {
        PanelBoard b(2);
        b.stroke(QPointF(100, 100));
        TPageAttr *drawn = b.manager->getBoardPageAttri();
        QCOMPARE(drawn->getFCList()->size(), 1);
        b.manager->PrePage_CallBack();
        QVERIFY(b.manager->getBoardPageAttri() != drawn);
        QVERIFY(b.figures()->isEmpty());
        b.manager->NextPage_CallBack();
        QCOMPARE(b.manager->getBoardPageAttri(), drawn);
        QCOMPARE(b.figures()->size(), 1);
        // A page change starts that page's own history.
        QCOMPARE(b.undoCount(), 1);
    }

    void clickingAThumbnailSwitchesPages()
    {
        PanelBoard b(3);
        b.ui.log.clear();
        clickBox(b.box(0));
        QCOMPARE(b.pages()->getCurrent(), 0);
        QCOMPARE(b.manager->getBoardPageAttri(), b.pages()->getPageAttr(0));
        QVERIFY(b.ui.has(1, 21));
        QVERIFY(b.ui.has(7, 21));
        b.verifyMatchesDocument();

        // The current page's picture: no notice, no switch.
        b.ui.log.clear();
        clickBox(b.box(0));
        QVERIFY(!b.ui.has(1, 21));

        // A double click switches and shows the list tab.
        clickBox(b.box(2), true);
        QCOMPARE(b.pages()->getCurrent(), 2);
        QVERIFY(b.ui.has(1, 34));
    }

    void cellsFollowPageAddsDeletesAndMoves()
    {
        PanelBoard b(3);
        // Copy page 1 (0-based 0) and paste it after page 2.
        b.manager->FirstPage_CallBack();
        b.manager->copy_PageCallBack();
        b.manager->NextPage_CallBack();
        b.manager->paste_PageCallBack();
        QCOMPARE(b.pages()->getCount(), 4);
        QCOMPARE(b.pages()->getCurrent(), 2);
        b.verifyMatchesDocument();
        QCOMPARE(b.manager->getBoardPageAttri(), b.pages()->getPageAttr(2));

        // Cut page 1, open page 3, paste: it lands after page 3.
        TPageAttr *p0 = b.pages()->getPageAttr(0);
        TPageAttr *p2 = b.pages()->getPageAttr(2);
        CPreviewUI *currentCell = b.panel->getCell(2);
        b.manager->FirstPage_CallBack();
        b.manager->cut_PageCallBack();
        b.manager->OpenPageIndex_CallBack(2);
        currentCell = b.panel->getNowCell();
        b.manager->paste_PageCallBack();
        QCOMPARE(b.pages()->getPageAttr(2), p0);
        QCOMPARE(b.pages()->getPageAttr(1), p2);
        QCOMPARE(b.panel->getNowCell(), currentCell);
        b.verifyMatchesDocument();

        // A new blank page goes after the current one.
        b.manager->BlankPage_CallBack();
        QCOMPARE(b.pages()->getCount(), 5);
        b.verifyMatchesDocument();
    }

    void deletingCellsKeepsOrder_data()
    {
        QTest::addColumn<int>("deleted");
        QTest::newRow("first") << 0;
        QTest::newRow("middle") << 1;
        QTest::newRow("last") << 2;
    }
    void deletingCellsKeepsOrder()
    {
        // As the page deletion sends it: the index current afterwards.
        QFETCH(int, deleted);
        PanelBoard b(3);
        b.manager->OpenPageIndex_CallBack(deleted);
        b.pages()->DeletePage(deleted);
        const int now = qMax(0, deleted - 1);
        b.pages()->setCurrent(now);
        RUIMSG msg(4, 28, now, 0, b.pages()->getPageAttr(now));
        b.panel->ReceiveMessage(msg);
        b.verifyMatchesDocument();
        QCOMPARE(b.panel->getCellCount(), 2);
    }

    void newDocumentLeavesOneCell()
    {
        PanelBoard b(4);
        b.manager->toSetPageListNeedSave(false);
        QVERIFY(b.manager->NewFile_CallBack());
        QCOMPARE(b.pages()->getCount(), 1);
        b.verifyMatchesDocument();
        QVERIFY(!b.panel->getHaveNextPage());
        QVERIFY(!b.panel->getHavePrePage());
        QVERIFY(!b.manager->getCanNextPage());
        QVERIFY(!b.manager->getCanPrePage());
    }

    void openingALessonShowsItsPages()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lesson.cdf"));
        {
            PanelBoard source(3);
            source.stroke(QPointF(100, 100));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            CFileSave writer;
            writer.toSetPageList(source.pages());
            QVERIFY(writer.writeDocument(&file));
        }
        PanelBoard b(2);
        b.manager->toSetPageListNeedSave(false);
        QVERIFY(b.manager->toOpenCdfFile(path));
        QCOMPARE(b.pages()->getCount(), 3);
        QCOMPARE(b.pages()->getCurrent(), 0);
        b.verifyMatchesDocument();
        QCOMPARE(b.manager->getBoardPageAttri(), b.pages()->getPageAttr(0));
        b.manager->LastPage_CallBack();
        QCOMPARE(b.figures()->size(), 1);
    }

    void oneRenderPerFinishedChange()
    {
        PanelBoard b(3);
        CPreviewPaintBox *now = b.box(2);
        for (int i = 0; i < 3; ++i)
            b.box(i)->toRenderPending();
        const int before0 = b.box(0)->getRenderCount();
        const int beforeNow = now->getRenderCount();
        const QImage empty = now->getPicture()->toImage();

        // A stroke asks for its object to be added once, at its end; the
        // moves in between ask nothing.
        b.stroke(QPointF(100, 100));
        QCOMPARE(now->getPaintMode(), 2);
        now->toRenderPending();
        QCOMPARE(now->getRenderCount(), beforeNow + 1);
        QCOMPARE(b.box(0)->getRenderCount(), before0);
        QVERIFY(now->getPicture()->toImage() != empty);

        // Several refresh requests before one paint render once.
        for (int i = 0; i < 5; ++i)
            b.panel->ReceiveMessage(12, 0, 0);
        now->toRenderPending();
        QCOMPARE(now->getRenderCount(), beforeNow + 2);

        // 85 re-renders every cell.
        b.panel->ReceiveMessage(85, 0, 0);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(b.box(i)->getPaintMode(), 1);
    }

    void onlyVisibleThumbnailsRender()
    {
        PanelBoard b(1);
        QScrollArea area;
        area.resize(160, 400);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *host = new QWidget;
        host->resize(140, 100);
        area.setWidget(host);
        b.panel->SetParent(host);
        for (int i = 1; i < 200; ++i) {
            RUIMSG add(4, 10, 0, 0, b.pages()->getPageAttr(0));
            b.panel->ReceiveMessage(add);
        }
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area, kWindowWaitMs));
        QTRY_VERIFY(b.box(0)->getRenderCount() > 0);
        int rendered = 0;
        for (int i = 0; i < 200; ++i)
            rendered += b.box(i)->getRenderCount() > 0 ? 1 : 0;
        QVERIFY2(rendered < 10, qPrintable(QString::number(rendered)));
        QCOMPARE(b.box(199)->getRenderCount(), 0);

        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        QTRY_VERIFY(b.box(199)->getRenderCount() > 0);
        b.panel->SetParent(&b.host);
    }

    // A long scribble's thumbnail takes a good part of a second even this
    // small: it is rendered on a worker thread. The paint that asks for it
    // returns at once and shows the picture the box had; the picture that
    // comes is the one rendering on the GUI thread gives, to the pixel.
    void heavyThumbnailRendersAside()
    {
        PanelBoard b(2);
        TPageAttr *page = b.pages()->getPageAttr(0);
        CPreviewPaintBox *box = b.box(0);
        QCOMPARE(box->getPageAttri(), page);
        FigureContainer *scribble = DrawCost::scribbledRowBrush(1500, 8, 8);
        // Moved, its bands are no longer what laying them out gives.
        scribble->toMove(15, 10);
        page->getFCList()->append(scribble);
        page->getFCList()->append(DrawCost::scribbledPencil(1500, 4));
        FigureContainer *selected = DrawCost::farRowPen();
        selected->setSelected(true);
        page->getFCList()->append(selected);
        b.host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.host, kWindowWaitMs));

        const qint64 was = PageFigures::setAsidePoints(std::numeric_limits<qint64>::max());
        box->toViewAll();
        box->toRenderPending();
        const QImage here = box->getPicture()->toImage();

        PageFigures::setAsidePoints(1000);
        const QSize size = box->getPicture()->size();
        box->CreateViewImage(size.width(), size.height());
        const QImage blank = box->getPicture()->toImage();
        QVERIFY(here != blank);
        const int renders = box->getRenderCount();
        box->repaint();
        QVERIFY(box->isRenderingAside());
        QCOMPARE(box->getRenderCount(), renders + 1);
        QCOMPARE(box->getPicture()->toImage(), blank);
        QTRY_VERIFY(!box->isRenderingAside());
        QCOMPARE(box->getPicture()->toImage(), here);

        // The object just drawn is added on the worker as well.
        const QPixmap before = *box->getPicture();
        FigureContainer *more = DrawCost::scribbledRowBrush(1200, 5, 6);
        more->toMove(40, 30);
        page->getFCList()->append(more);
        PageFigures::setAsidePoints(std::numeric_limits<qint64>::max());
        box->toViewLastObj();
        box->toRenderPending();
        const QImage lastHere = box->getPicture()->toImage();
        QVERIFY(lastHere != here);
        *box->getPicture() = before;
        PageFigures::setAsidePoints(1000);
        box->toViewLastObj();
        box->repaint();
        QVERIFY(box->isRenderingAside());
        QTRY_VERIFY(!box->isRenderingAside());
        QCOMPARE(box->getPicture()->toImage(), lastHere);

        // Another page shown in the box meanwhile: the picture made for
        // the first is dropped, and the box shows the page it holds.
        b.box(1)->toViewAll();
        b.box(1)->toRenderPending();
        const QImage second = b.box(1)->getPicture()->toImage();
        box->toViewAll();
        box->repaint();
        QVERIFY(box->isRenderingAside());
        box->SetNowPageAttri(b.pages()->getPageAttr(1));
        box->toRenderPending();
        QVERIFY(!box->isRenderingAside());
        QCOMPARE(box->getPicture()->toImage(), second);
        PageFigures::setAsidePoints(was);
    }

    // An object added after the board was resized would be drawn at the
    // new scale among the others drawn at the old one: the page is rendered
    // whole instead, as it renders when the lesson is opened again. On the
    // GUI thread and on the worker; without a resize the object alone is
    // drawn.
    void addingAfterAResizeRendersTheWholePage_data()
    {
        QTest::addColumn<bool>("aside");
        QTest::newRow("here") << false;
        QTest::newRow("on the worker") << true;
    }
    void addingAfterAResizeRendersTheWholePage()
    {
        QFETCH(bool, aside);
        PanelBoard b;
        b.host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.host, kWindowWaitMs));
        CPreviewPaintBox *box = b.box(0);
        box->toRenderPending();
        b.stroke(QPointF(100, 100));
        box->toRenderPending();
        auto wholePage = [box] {
            const QImage kept = box->getPicture()->toImage();
            box->toViewAll();
            box->toRenderPending();
            const QImage whole = box->getPicture()->toImage();
            *box->getPicture() = QPixmap::fromImage(kept);
            return whole;
        };
        auto render = [&] {
            const qint64 was = PageFigures::setAsidePoints(aside ? 0 : std::numeric_limits<qint64>::max());
            box->repaint();
            const bool wentAside = box->isRenderingAside();
            QTRY_VERIFY(!box->isRenderingAside());
            PageFigures::setAsidePoints(was);
            QCOMPARE(wentAside, aside);
        };

        b.main.resize(1130, 740);
        b.stroke(QPointF(300, 200));
        QCOMPARE(box->getPaintMode(), 2);
        const int renders = box->getRenderCount();
        render();
        QCOMPARE(box->getRenderCount(), renders + 1);
        QCOMPARE(box->getPicture()->toImage(), wholePage());

        // The same size: the new object is drawn onto the picture as it is.
        b.stroke(QPointF(500, 300));
        const QImage before = box->getPicture()->toImage();
        box->getPicture()->fill(Qt::green);
        render();
        const QImage added = box->getPicture()->toImage();
        QVERIFY(added.pixel(1, 1) == QColor(Qt::green).rgb());
        *box->getPicture() = QPixmap::fromImage(before);
        box->toViewLastObj();
        render();
        QCOMPARE(box->getPicture()->toImage(), wholePage());
    }

    // A click with the line tool leaves the dot a click with the pencil
    // leaves, in the thumbnail of a board of any size and wherever the
    // pointer is, a fraction of a pixel included. Painted by the stroker,
    // the line's dot showed or not by whether the board's two scales were
    // equal and whether the pointer moved in place.
    void lineClickLeavesThePencilsDot_data()
    {
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<int>("width");
        // 1180 x 730 scales the same across and down.
        for (const QSize canvas : {QSize(800, 600), QSize(1180, 730), QSize(1645, 963), QSize(1920, 1009)})
            for (int width : {1, 2, 6})
                QTest::addRow("%dx%d, width %d", canvas.width(), canvas.height(), width) << canvas << width;
    }
    void lineClickLeavesThePencilsDot()
    {
        QFETCH(QSize, canvas);
        QFETCH(int, width);
        QImage board;
        auto thumbnail = [&](const Gesture &g) {
            PanelBoard b;
            b.main.resize(canvas);
            b.box(0)->toRenderPending();
            g.make(b, width);
            b.box(0)->toRenderPending();
            board = b.main.grab().toImage();
            return b.box(0)->getPicture()->toImage();
        };
        auto darkest = [](const QImage &image) {
            int gray = 255;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    gray = qMin(gray, qGray(image.pixel(x, y)));
            return gray;
        };
        for (const QPointF at : {QPointF(401, 287), QPointF(523.4, 311.7), QPointF(250.5, 150.5),
                                 QPointF(612.9, 402.25)}) {
            const QString where = QStringLiteral("at (%1, %2)").arg(at.x()).arg(at.y());
            const QImage pencil = thumbnail({Gesture::Pencil, {at}});
            const QImage pencilOnBoard = board;
            QVERIFY2(darkest(pencil) < 250, qPrintable(where));
            QVERIFY2(thumbnail({Gesture::Line, {at}}) == pencil, qPrintable(where));
            // The board round the point (each tool frames the board its own way).
            const QRect round(int(at.x()) - 15, int(at.y()) - 15, 30, 30);
            QVERIFY2(board.copy(round) == pencilOnBoard.copy(round), qPrintable(where));
            // Moved in place, the segment has no length at all: the same dot
            // to within a few levels, on the board too.
            const int still = darkest(thumbnail({Gesture::Line, {at, at}}));
            QVERIFY2(qAbs(still - darkest(pencil)) <= 8,
                     qPrintable(where + QStringLiteral(": %1 against %2").arg(still).arg(darkest(pencil))));
            // On the board a pixel of pen holds the whole dot or a share of
            // it: thin pens differ more there.
            QVERIFY2(qAbs(darkest(board.copy(round)) - darkest(pencilOnBoard.copy(round))) <= 40,
                     qPrintable(where + QStringLiteral(" on the board: %1 against %2")
                                            .arg(darkest(board.copy(round)))
                                            .arg(darkest(pencilOnBoard.copy(round)))));
        }
    }

    // Flat drawings, each made by its tool as a teacher makes it: a click
    // without moving, or a drag along one axis.
    void reopenedThumbnailMatchesDrawn_data()
    {
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QList<Gesture>>("gestures");
        const Gesture zeroLine{Gesture::Line, {{300, 200}}};
        const Gesture stillLine{Gesture::Line, {{310, 220}, {310, 220}}};
        const Gesture flatLine{Gesture::Line, {{100, 100}, {400, 100}}};
        const Gesture uprightLine{Gesture::Line, {{500, 80}, {500, 380}}};
        const Gesture pencilDot{Gesture::Pencil, {{600, 450}}};
        const Gesture flatRectangle{Gesture::Rectangle, {{100, 300}, {350, 300}}};
        const Gesture uprightRectangle{Gesture::Rectangle, {{650, 100}, {650, 350}}};
        const Gesture flatEllipse{Gesture::Ellipse, {{100, 500}, {400, 500}}};
        const Gesture uprightEllipse{Gesture::Ellipse, {{720, 100}, {720, 400}}};
        const Gesture dotEllipse{Gesture::Ellipse, {{250, 420}}};
        const QList<Gesture> all{zeroLine, stillLine, flatLine, uprightLine, pencilDot,
                                 flatRectangle, uprightRectangle, flatEllipse, uprightEllipse,
                                 dotEllipse};
        // The thumbnail's two scales differ on most boards; on some they
        // are equal.
        for (const QSize canvas : {QSize(800, 600), QSize(1645, 963), QSize(1180, 730)}) {
            const QString size = QStringLiteral(" %1x%2").arg(canvas.width()).arg(canvas.height());
            QTest::newRow(qPrintable("zero-length line" + size)) << canvas << QList<Gesture>{zeroLine};
            QTest::newRow(qPrintable("line clicked in place" + size)) << canvas << QList<Gesture>{stillLine};
            QTest::newRow(qPrintable("horizontal line" + size)) << canvas << QList<Gesture>{flatLine};
            QTest::newRow(qPrintable("vertical line" + size)) << canvas << QList<Gesture>{uprightLine};
            QTest::newRow(qPrintable("pencil dot" + size)) << canvas << QList<Gesture>{pencilDot};
            QTest::newRow(qPrintable("flat rectangle" + size)) << canvas << QList<Gesture>{flatRectangle};
            QTest::newRow(qPrintable("upright rectangle" + size)) << canvas << QList<Gesture>{uprightRectangle};
            QTest::newRow(qPrintable("flat ellipse" + size)) << canvas << QList<Gesture>{flatEllipse};
            QTest::newRow(qPrintable("upright ellipse" + size)) << canvas << QList<Gesture>{uprightEllipse};
            QTest::newRow(qPrintable("ellipse clicked" + size)) << canvas << QList<Gesture>{dotEllipse};
            QTest::newRow(qPrintable("all on one page" + size)) << canvas << all;
        }
    }
    // A page's thumbnail is the same whether its drawings were just made
    // (each added to the picture as it is finished), the whole page is
    // rendered again, or the page comes back from a saved lesson; on the
    // GUI thread or on the worker.
    void reopenedThumbnailMatchesDrawn()
    {
        QFETCH(QSize, canvas);
        QFETCH(QList<Gesture>, gestures);
        QString failure;
        QVERIFY2(thumbnailsAgree(canvas, gestures, &failure), qPrintable(failure));
    }

    // The same over many drawings at places and sizes a pointer gives,
    // whole and fractional, on boards of many sizes.
    void reopenedThumbnailMatchesDrawnAnywhere()
    {
        QRandomGenerator random(20261213);
        for (int round = 0; round < 60; ++round) {
            const QSize canvas(600 + random.bounded(1400), 400 + random.bounded(700));
            QList<Gesture> gestures;
            const int n = 1 + random.bounded(4);
            for (int i = 0; i < n; ++i) {
                Gesture g;
                g.tool = Gesture::Tool(random.bounded(4));
                auto at = [&] {
                    const qreal x = 20 + random.bounded(canvas.width() - 40);
                    const qreal y = 20 + random.bounded(canvas.height() - 40);
                    return random.bounded(2) ? QPointF(x, y)
                                             : QPointF(x + random.bounded(1.0), y + random.bounded(1.0));
                };
                const QPointF from = at();
                g.points << from;
                switch (random.bounded(4)) {
                case 0: break; // a click
                case 1: g.points << from; break; // a move that stays put
                case 2: g.points << QPointF(at().x(), from.y()); break;
                default: g.points << QPointF(from.x(), at().y()); break;
                }
                gestures << g;
            }
            QString failure;
            QVERIFY2(thumbnailsAgree(canvas, gestures, &failure),
                     qPrintable(QStringLiteral("round %1: ").arg(round) + failure));
        }
    }

    void hatchThumbnailKeepsLinesApart()
    {
        PanelBoard b;
        CFillAttributeClass *fill = b.manager->getBoardPageAttri()->getFillAttri();
        fill->setHatchFillAttri(2, Qt::black, Qt::white, 14, 10, 10, 0);
        fill->setFillStyle(2);
        b.main.resize(1600, 1000);
        b.box(0)->toViewAll();
        b.box(0)->toRenderPending();
        // Scaled down 13 times the 10-pixel grid would vanish into grey;
        // the thumbnail keeps its lines at least 5 pixels apart.
        const QImage img = b.box(0)->getPicture()->toImage();
        const int y = img.height() / 2;
        QList<int> lines;
        for (int x = 1; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 245 && qGray(img.pixel(x - 1, y)) >= 245)
                lines << x;
        QVERIFY2(lines.size() >= 3, qPrintable(QString::number(lines.size())));
        for (int i = 1; i < lines.size(); ++i)
            QVERIFY(lines[i] - lines[i - 1] >= 5);
    }

    void pageNameLabelAndRename()
    {
        PanelBoard b(2);
        CPageName *label = b.panel->getCell(1)->getPageNameLabel();
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(label->text()).hasMatch());

        ModalRun::setDialogRunner([](QDialog *d) {
            auto *edit = d->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
            edit->setText(QStringLiteral("Fractions"));
            return 1;
        });
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &dbl);
        QCOMPARE(b.pages()->getPageAttr(1)->getPageName(), QStringLiteral("Fractions"));
        QCOMPARE(label->text(), QStringLiteral("Fractions"));

        // Cancel keeps the name.
        ModalRun::setDialogRunner([](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("x"));
            return 0;
        });
        QCoreApplication::sendEvent(label, &dbl);
        QCOMPARE(b.pages()->getPageAttr(1)->getPageName(), QStringLiteral("Fractions"));

        // Blanks are stored as typed; given again, the label keeps its text.
        ModalRun::setDialogRunner([](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("  "));
            return 1;
        });
        QCoreApplication::sendEvent(label, &dbl);
        QCOMPARE(b.pages()->getPageAttr(1)->getPageName(), QStringLiteral("  "));
        label->setText(QStringLiteral("kept"));
        label->SetNowPageAttri(b.pages()->getPageAttr(1));
        QCOMPARE(label->text(), QStringLiteral("kept"));

        // A single click on the name does not switch pages.
        clickBox(b.box(0));
        const int now = b.pages()->getCurrent();
        QMouseEvent press(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &press);
        QCOMPARE(b.pages()->getCurrent(), now);
    }

    void pageNamesShowAsTyped()
    {
        // A page's name comes from the lesson file: markup in it is shown as
        // typed, never laid out, and what it names is never opened.
        QTemporaryDir dir;
        const UnreadableSources unreadable(dir.path(), 40);
        QVERIFY(unreadable.made());
        PanelBoard b(2);
        CPageName *label = b.panel->getCell(1)->getPageNameLabel();
        QCOMPARE(label->textFormat(), Qt::PlainText);
        const QStringList names = {
            QStringLiteral("<b>x</b>"),
            QStringLiteral("<img src=\"%1\"><img src=\"%2\">").arg(unreadable.picture, unreadable.pipe),
            QStringLiteral("<table><tr><td>").repeated(5000)};
        for (const QString &name : names) {
            b.pages()->getPageAttr(1)->SetPageName(name);
            label->SetNowPageAttri(b.pages()->getPageAttr(1));
            // A name longer than a label can show is shown as its start.
            QCOMPARE(label->text(), name.left(TextCost::kMaxLabel));
            // Drawn as plain text: wider than the one bold letter rich text
            // would make of it, and without the red picture.
            const QImage drawn = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
            bool red = false;
            for (int y = 0; y < drawn.height() && !red; ++y)
                for (int x = 0; x < drawn.width() && !red; ++x)
                    red = drawn.pixel(x, y) == qRgb(255, 0, 0);
            QVERIFY(!red);
        }
        b.pages()->getPageAttr(1)->SetPageName(QStringLiteral("<b>x</b>"));
        label->SetNowPageAttri(b.pages()->getPageAttr(1));
        QVERIFY(label->sizeHint().width() > QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("x")) * 4);
    }

    void editPageNameDialog()
    {
        WiredBoard b(WiredBoard::WithLanguage);
        CEditPageName dialog(nullptr);
        QCOMPARE(dialog.minimumSize(), QSize(420, 83));
        QCOMPARE(dialog.maximumSize(), QSize(420, 83));
        dialog.setPageName(QStringLiteral("typed"));
        dialog.findChild<QPushButton *>(QStringLiteral("btnNowTime"))->click();
        QVERIFY(dialog.getPageName() != QStringLiteral("typed"));
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("btnOK")));
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("btnNowTime"))->text().contains("???"));
    }

    void pageMenuRunsItsCommands()
    {
        PanelBoard b(2);
        CPageViewMenu menu(b.manager);
        menu.createAction();
        QStringList names;
        for (QAction *a : menu.actions())
            names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        QCOMPARE(names, (QStringList{"action_Copy", "action_Cut", "action_Paste", "action_DelObj",
                                     "action_CleAll", "-", "action_CancelBack", "action_Save",
                                     "action_SaveAs"}));
        for (QAction *a : menu.actions()) {
            QVERIFY(a->isEnabled());
            QVERIFY2(!a->text().contains(QStringLiteral("???")), qPrintable(a->objectName()));
        }

        // The menu button of the current thumbnail opens it; copy then
        // paste adds a page after the current one.
        chooseMenuItem(QStringLiteral("action_Copy"));
        b.box(1)->contextAction();
        chooseMenuItem(QStringLiteral("action_Paste"));
        b.box(1)->contextAction(QPoint());
        QCOMPARE(b.pages()->getCount(), 3);
        b.verifyMatchesDocument();

        // Clear page through the box's own context menu.
        b.stroke(QPointF(100, 100));
        QVERIFY(!b.figures()->isEmpty());
        chooseMenuItem(QStringLiteral("action_CleAll"));
        QContextMenuEvent ctx(QContextMenuEvent::Mouse, QPoint(5, 5));
        QCoreApplication::sendEvent(b.box(2), &ctx);
        QVERIFY(b.figures()->isEmpty());
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
