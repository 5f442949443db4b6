/*
 * Tests the playing of reveal effects at three levels: the rectangles an effect uncovers at a
 * given progress, whole frames drawn for chosen times, and the running thread. An effect record
 * goes either straight to the factory toCreateOneAnmtPlayObj or into an object's attribute
 * manager, from where CAnmtPlayThread makes one player for each object that has one. Once
 * toSchedule has set the starting time, renderFrame can be asked for any moment without starting
 * the thread. The last three tests do start it and check how it ends.
 */
#include "document/CAnmtAttri.h"
#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "document/TPageAttr.h"
#include "engine/QPaintbox.h"
#include "engine/anmt/CAnmtPlayThread.h"

#include <QTest>

#include <memory>

namespace {
CAnmtAttri record(int effect, int option, int ms = 1000)
{
    CAnmtAttri r;
    r.setPlayEffect(effect);
    r.setPlayEffectAttri(option);
    r.setAllPlayTime(ms);
    return r;
}

// A thick vertical stroke at x from y0 to y1.
FigureContainer *bar(int x, int y0, int y1)
{
    // Width 8 leaves pixels well inside the stroke for inked to sample. Points lie 10 apart and y1
    // is included when the length is a multiple of 10: 100 to 300 gives 21 points.
    auto *p = new Pencil(8, Qt::black, 0, 0);
    for (int y = y0; y <= y1; y += 10)
        p->AddPoint(QPointF(x, y));
    auto *c = new FigureContainer(p);
    c->setRect();
    return c;
}

// An object whose drawing rectangle is fixed.
class Framed : public FigureContainer
{
public:
    // The container stays empty; the override alone supplies a frame of whole numbers, so the
    // expected rectangles need no allowance for pen width.
    explicit Framed(QRectF r) : m_r(r) {}
    QRectF getOnDrawSizeRect() override { return m_r; }

private:
    QRectF m_r;
};

bool inked(const QImage &image, int x, int y)
{
    // Halfway between the black stroke (0) and the white page (255), so a smoothed edge pixel
    // falls to one side or the other. The point must lie inside the image.
    return qGray(image.pixel(x, y)) < 128;
}
} // namespace

class TestReveal : public QObject
{
    Q_OBJECT
private slots:
    void effectRectangles_data()
    {
        QTest::addColumn<int>("effect");
        QTest::addColumn<int>("option");
        QTest::addColumn<double>("k");
        QTest::addColumn<QList<QRect>>("rects");
        const QRectF R(100, 50, 120, 60);
        QList<QRect> blinds;
        // Six strips of 120 / 6 = 20, each half open at 10 wide; the last one starts at 100 + 20 *
        // 5 = 200.
        for (int i = 0; i < 6; ++i)
            blinds << QRect(100 + 20 * i, 50, 10, 60);
        QTest::newRow("vertical blinds half-way") << 1 << 1 << 0.5 << blinds;
        QList<QRect> across;
        for (int i = 0; i < 6; ++i)
            across << QRect(100, 50 + 10 * i, 120, 5);
        QTest::newRow("horizontal blinds half-way") << 1 << 2 << 0.5 << across;
        // A quarter of the height 60 is 15, measured from the bottom edge at 110, so the strip
        // starts at 95.
        QTest::newRow("wipe up") << 2 << 1 << 0.25 << QList<QRect>{QRect(100, 95, 120, 15)};
        QTest::newRow("wipe down") << 2 << 2 << 0.5 << QList<QRect>{QRect(100, 50, 120, 30)};
        QTest::newRow("wipe right") << 2 << 3 << 0.5 << QList<QRect>{QRect(100, 50, 60, 60)};
        QTest::newRow("wipe left") << 2 << 4 << 0.5 << QList<QRect>{QRect(160, 50, 60, 60)};
        // An unknown option still gets a player, one that uncovers nothing; an unknown effect gets
        // no player at all.
        QTest::newRow("wipe, unknown option") << 2 << 9 << 0.5 << QList<QRect>{};
        // Half of 120 by 60 is 60 by 30, centred: 100 + 30 = 130 and 50 + 15 = 65. Closing passes
        // through the same rectangle half-way, which is why it is also tested at 0, where it must
        // still be whole.
        QTest::newRow("box opening half-way") << 5 << 2 << 0.5 << QList<QRect>{QRect(130, 65, 60, 30)};
        QTest::newRow("box closing at the start") << 5 << 1 << 0.0 << QList<QRect>{QRect(100, 50, 120, 60)};
        QTest::newRow("box closing half-way") << 5 << 1 << 0.5 << QList<QRect>{QRect(130, 65, 60, 30)};
        QTest::newRow("box, unknown option") << 5 << 3 << 0.5 << QList<QRect>{};
    }

    void effectRectangles()
    {
        QFETCH(int, effect);
        QFETCH(int, option);
        QFETCH(double, k);
        QFETCH(QList<QRect>, rects);
        CAnmtAttri r = record(effect, option);
        // A container whose drawing rectangle is (100, 50, 120, 60).
        Framed object(QRectF(100, 50, 120, 60));
        QImage image(400, 300, QImage::Format_ARGB32);
        // The caller owns the player. The record, object and image are passed by address and are
        // declared earlier, so they outlive it.
        std::unique_ptr<CAnmtBasicClass> player(
            CAnmtPlayThread::toCreateOneAnmtPlayObj(RAnmtPlayRecord{nullptr, &r, &object, &image}));
        QVERIFY(player);
        QCOMPARE(player->revealRects(k), rects);
    }

    void unknownEffectHasNoPlayer()
    {
        CAnmtAttri r = record(3, 1);
        FigureContainer object;
        // Whoever calls the factory has to expect null for an effect it does not know.
        QVERIFY(!CAnmtPlayThread::toCreateOneAnmtPlayObj(RAnmtPlayRecord{nullptr, &r, &object, nullptr}));
    }

    // Two objects wiped in from their bottom edge, one second each.
    void objectsAreRevealedOneAfterAnother()
    {
        TPageAttr page(QColor(Qt::white));
        FigureContainer *first = bar(100, 100, 300);
        FigureContainer *second = bar(300, 100, 300);
        CAnmtAttri wipe = record(2, 1);
        first->getAnmtAttriManage()->toAddAnmtAttri(&wipe);
        second->getAnmtAttriManage()->toAddAnmtAttri(&wipe);
        FigureContainer *still = bar(500, 100, 300);
        page.getFCList()->append({first, second, still});
        QPaintbox canvas(nullptr, 0);
        canvas.resize(800, 600);
        canvas.setPageAttri(&page);

        CAnmtPlayThread thread(&canvas);
        // Two effects of 1000 ms run one after the other; the third object has none and adds
        // neither time nor a player.
        QCOMPARE(thread.getAllPlayTime(), 2000);
        QCOMPARE(thread.players().size(), 2);
        // The first object now plays from 10000 to 11000 and the second from 11000 to 12000.
        thread.toSchedule(10000);

        QImage f = thread.renderFrame(10500);
        QVERIFY(inked(f, 100, 290));  // the first grows from its bottom edge
        QVERIFY(!inked(f, 100, 120));
        QVERIFY(!inked(f, 300, 290)); // the second waits for its turn
        QVERIFY(inked(f, 500, 200));  // an object without an effect shows whole
        // The second is three quarters through: of its 200 or so in height the lower 150 shows,
        // down from about y 150, so 120 is still hidden.
        f = thread.renderFrame(11750);
        QVERIFY(inked(f, 100, 120));
        QVERIFY(inked(f, 300, 290));
        QVERIFY(!inked(f, 300, 120));
        // Past the end of the schedule both objects stay whole.
        f = thread.renderFrame(12100);
        QVERIFY(inked(f, 100, 120));
        QVERIFY(inked(f, 300, 120));
    }

    void playsOnCopiesAndEndsWithANormalRepaint()
    {
        auto *page = new TPageAttr(QColor(Qt::white));
        FigureContainer *object = bar(100, 100, 300);
        CAnmtAttri box = record(5, 2, 400);
        object->getAnmtAttriManage()->toAddAnmtAttri(&box);
        page->getFCList()->append(object);
        QPaintbox canvas(nullptr, 0);
        canvas.resize(800, 600);
        canvas.setPageAttri(page);
        QList<int> modes;
        // With this as context, a signal emitted on the play thread is queued to the test's
        // thread, so the list is touched by one thread only.
        connect(&canvas, &QPaintbox::repaintRequested, this,
                [&modes](int mode, const QRect &) { modes << mode; });

        auto *thread = new CAnmtPlayThread(&canvas);
        qint64 now = 0;
        // Each reading moves time on by 50 ms, so the 400 ms effect is over after a handful of
        // readings whatever the machine's speed. The captured variable has to outlive the thread's
        // run.
        thread->setClock([&now]() { return now += 50; });
        thread->start();
        // The page goes while the animation runs: it plays on its own copies.
        canvas.setPageAttri(nullptr);
        delete page;
        QVERIFY(thread->wait(5000));
        // wait() blocks this thread's event loop, so queued repaints arrive only while this line
        // keeps processing events.
        QTRY_VERIFY(!modes.isEmpty() && modes.last() == 1);
        QVERIFY(modes.contains(6));
        // Only after wait() has succeeded: destroying a QThread that still runs aborts the
        // program.
        delete thread;
    }

    void stopEndsAfterTheCurrentFrame()
    {
        TPageAttr page(QColor(Qt::white));
        FigureContainer *object = bar(100, 100, 300);
        // At 100 seconds the effect cannot finish by itself within the test, so an end within the
        // second allowed below comes from the stop request.
        CAnmtAttri blinds = record(1, 1, 100000);
        object->getAnmtAttriManage()->toAddAnmtAttri(&blinds);
        page.getFCList()->append(object);
        QPaintbox canvas(nullptr, 0);
        canvas.resize(800, 600);
        canvas.setPageAttri(&page);
        CAnmtPlayThread thread(&canvas);
        thread.start();
        QTest::qWait(100);
        QVERIFY(thread.isRunning());
        thread.toSetMustEnd(true);
        QVERIFY(thread.wait(1000));
    }

    void pageWithoutAnimationsEndsAtOnce()
    {
        TPageAttr page(QColor(Qt::white));
        page.getFCList()->append(bar(100, 100, 300));
        QPaintbox canvas(nullptr, 0);
        canvas.setPageAttri(&page);
        CAnmtPlayThread thread(&canvas);
        // Without effects there is no time to play, yet start() must still lead to a prompt end.
        QCOMPARE(thread.getAllPlayTime(), 0);
        thread.start();
        QVERIFY(thread.wait(1000));
    }
};

QTEST_MAIN(TestReveal)
#include "tst_reveal.moc"
