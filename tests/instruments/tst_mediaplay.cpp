/*
 * Drives the Flash and audio/video figures directly, without a board window, and checks their
 * geometry, hit zones, saved records and the player widget they open. Most tests call setRect()
 * first, since the moves, turns and stretches that follow work from the base size it gives. A
 * player appears only once a test has installed MediaCanvas::mainCanvas, a static hook shared by
 * the whole program, and called setVisible(true). Records are compared as bytes, so a reloaded or
 * cloned figure must write exactly what the first one wrote.
 */
#include "document/FigureFactory.h"
#include "instruments/Animation.h"
#include "instruments/MediaCanvas.h"
#include "instruments/MediaPlay.h"
#include "instruments/MediaPlayers.h"
#include "tests/common/MediaFixtures.h"
#include "InstrumentTestUtil.h"

#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

class TestMediaPlay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerMediaKinds(); }
    // Runs before each test and each data row. The hooks installed below capture a canvas that the
    // test deletes, so a leftover hook would hand the next test a dangling pointer.
    void init() { MediaCanvas::mainCanvas = nullptr; }

    void reInitGeometry_data()
    {
        QTest::addColumn<bool>("flash");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QPointF>("rotate");
        QTest::addColumn<QPointF>("scale");
        QTest::addColumn<QPointF>("centre");
        // The expected points follow from the base size: for 300 x 200 the turn handle sits at
        // half the width and 25 above the top, the stretch handle 20 beyond the bottom right
        // corner (320, 220).
        QTest::newRow("flash") << true << QRectF(0, 0, 300, 200) << QPointF(150, -25)
                               << QPointF(320, 220) << QPointF(150, 100);
        QTest::newRow("video") << false << QRectF(0, 0, 400, 300) << QPointF(200, -25)
                               << QPointF(420, 320) << QPointF(200, 150);
    }
    void reInitGeometry()
    {
        QFETCH(bool, flash);
        QFETCH(QRectF, rect);
        QFETCH(QPointF, rotate);
        QFETCH(QPointF, scale);
        QFETCH(QPointF, centre);
        // The cast gives both branches of the conditional one type; the two figure pointers have
        // no common type of their own.
        std::unique_ptr<MediaPlay> m(flash ? static_cast<MediaPlay *>(new FlashPlay(QStringLiteral("/x/a.swf"), 0, 0))
                                           : new AudioVideoPlay(QStringLiteral("/x/a.avi"), 0, 0));
        m->setRect();
        m->toMove(30, 40);
        m->toRotate(0.7f);
        m->toExtend(25, -10);
        m->ReInit();
        QCOMPARE(m->getMySizeRect1(), rect);
        QCOMPARE(m->getRoatePoint(), rotate);
        QCOMPARE(m->getExtendPoint(), scale);
        QCOMPARE(m->getCenterPoint(), centre);
        QCOMPARE(m->getCorner(0), QPointF(0, 0));
        QCOMPARE(m->getCorner(1), QPointF(0, rect.height()));
        QCOMPARE(m->getCorner(2), QPointF(rect.width(), rect.height()));
        QCOMPARE(m->getCorner(3), QPointF(rect.width(), 0));
        QCOMPARE(m->getObjScale(), QPointF(1, 1));
        QCOMPARE(m->getObjAngle(), 0.0f);
    }

    void turnsStayWithinHalfCircle()
    {
        AudioVideoPlay m(QStringLiteral("/x/a.avi"), 0, 0);
        m.setRect();
        // 3π/2 is past the half circle and must come back as the same direction, 3π/2 - 2π = -π/2.
        m.toRotate(float(3 * M_PI / 2));
        QVERIFY(std::fabs(m.getObjAngle() + float(M_PI / 2)) < 1e-5);
        // Another 65 radians, over ten full turns, so a single subtraction of 2π at the end would
        // not be enough.
        for (int i = 0; i < 50; ++i)
            m.toRotate(1.3f);
        QVERIFY(std::fabs(m.getObjAngle()) <= float(M_PI) + 1e-5f);
    }

    void extendScalesAndMirrors()
    {
        AudioVideoPlay m(QStringLiteral("/x/a.avi"), 0, 0);
        m.setRect();
        // From 400 x 300: 400 - 200 = 200 gives scale 0.5, 300 + 150 = 450 gives 1.5.
        m.toExtend(-200, 150);
        QCOMPARE(m.getMySizeRect1(), QRectF(0, 0, 200, 450));
        QVERIFY(std::fabs(m.getObjScale().x() - 0.5) < 1e-5);
        QVERIFY(std::fabs(m.getObjScale().y() - 1.5) < 1e-5);
        // Past the pivot: mirrored; the player then opens to the left of it.
        m.toExtend(-300, 0);
        QVERIFY(m.getObjScale().x() < 0);
        auto *canvas = new QWidget;
        MediaCanvas::mainCanvas = [canvas] { return canvas; };
        m.setVisible(true);
        QVERIFY(m.getPlayer());
        // The width went from 200 to -100, so the player covers the 100 pixels left of the pivot
        // at x = 0.
        QCOMPARE(m.getPlayer()->geometry().left(), -100);
        // The player goes with its canvas while the figure lives on, so the figure must then
        // report null, not a stale pointer.
        delete canvas;
        QVERIFY(!m.getPlayer());
    }

    // Near a quarter turn a pixel along x hardly changes the width: the
    // nudging of a drag that lands on zero width must end.
    void extendNearQuarterTurnEnds()
    {
        FlashPlay m(QStringLiteral("/x/a.swf"), 0, 0);
        m.setRect();
        m.toRotate(float(M_PI / 2));
        const float s = std::sin(m.getObjAngle()), c = std::cos(m.getObjAngle());
        // Solve c*dx + s*dy = -300 with dx = 0.
        m.toExtend(0, -300.0f / s + 0 * c);
        QVERIFY(std::isfinite(m.getMySizeRect1().width()));
    }

    void badgeZoneFollowsScale()
    {
        AudioVideoPlay m(QStringLiteral("/x/a.avi"), 0, 0);
        m.setRect();
        m.toExtend(0, 300); // scale (1, 2): 400 x 600
        QCOMPARE(m.getObjScale(), QPointF(1, 2));
        QCOMPARE(m.getDragType(10, 590), 22);
        // The zone stretches with the figure: 40 above the bottom at scale 2 is 20 in unscaled
        // terms. Across, the scale is 1, so x = 30 is already outside.
        QCOMPARE(m.getDragType(10, 560), 22);
        QCOMPARE(m.getDragType(30, 590), 1);
        m.setLocked(true);
        QCOMPARE(m.getDragType(10, 590), 0);
        FlashPlay f(QStringLiteral("/x/a.swf"), 0, 0);
        f.setRect();
        QCOMPARE(f.getDragType(10, 190), 23);
        QCOMPARE(f.getDragType(150, -25), 3);
        QCOMPARE(f.getDragType(320, 220), 2);
    }

    void recordRoundTrip()
    {
        FlashPlay f(QStringLiteral("/lessons/movie one.swf"), 0, 0);
        f.setRect();
        f.toMove(12.5f, 7.25f);
        f.toRotate(0.3f);
        f.toExtend(40, 10);
        f.setLocked(true);
        const QByteArray rec = recordBytes(&f);
        QDataStream in(rec);
        DocStream::prepare(in);
        qint16 id = 0;
        in >> id;
        QCOMPARE(id, qint16(11));
        std::unique_ptr<FigureContainer> made(FigureFactory::createContainer(11));
        QVERIFY(made && made->isFlash());
        QVERIFY(loadRecord(rec, made.get()));
        // Equal bytes although only the source is locked: the lock is not part of the record.
        QCOMPARE(recordBytes(made.get()), rec);
        QVERIFY(!made->getLocked());
        auto *m = static_cast<MediaPlay *>(made.get());
        QCOMPARE(m->getFilePath(), QStringLiteral("/lessons/movie one.swf"));
        QVERIFY(!m->getPlayer());

        std::unique_ptr<FigureContainer> clone(f.Clone());
        QCOMPARE(recordBytes(clone.get()), rec);

        // Cut anywhere, the record is refused.
        for (int cut : {6, 40, 100, int(rec.size()) - 3}) {
            AudioVideoPlay damaged;
            QVERIFY2(!loadRecord(rec.left(cut), &damaged), qPrintable(QString::number(cut)));
        }
    }

    // Every scale the handles can give reads back while the placeholder as
    // drawn stays within what a page can hold; beyond that the record is
    // damage (painting it so took seconds).
    void scaledPlaceholderReadsBackUpToTheBound()
    {
        int kept = 0, refused = 0;
        for (float k : {0.001f, 1.0f, 100.0f, 2000.0f, 2500.0f, 2600.0f, 1.0e5f}) {
            AudioVideoPlay v(QStringLiteral("/lessons/film.avi"), 10, 20);
            v.setRect();
            v.toExtend_step(k, k, QPointF(0, 0));
            const QPointF scale = v.getObjScale();
            const QImage &placeholder = v.getPlaceholder();
            // The expected outcome is worked out from the placeholder's real size, so no limiting
            // factor is fixed here.
            const bool fits = DocStream::saneReal(placeholder.width() * scale.x())
                && DocStream::saneReal(placeholder.height() * scale.y());
            const QByteArray rec = recordBytes(&v);
            AudioVideoPlay back;
            QCOMPARE(loadRecord(rec, &back), fits);
            if (fits) {
                QCOMPARE(recordBytes(&back), rec);
                ++kept;
            } else {
                ++refused;
            }
        }
        // Keeps the loop from passing with all seven factors on one side of the bound; one factor
        // near it may fall either way.
        QVERIFY(kept >= 4 && refused >= 2);
    }

    void flashPlayerLoadsOnEveryShowing()
    {
        auto *canvas = new QWidget;
        MediaCanvas::mainCanvas = [canvas] { return canvas; };
        FlashPlay f(QStringLiteral("/x/a.swf"), 0, 0);
        f.setRect();
        f.setVisible(false);
        QVERIFY(!f.getPlayer());
        f.setVisible(true);
        QWidget *first = f.getPlayer();
        // The first showing counts two loads; each further one adds a single load on the same
        // widget.
        QCOMPARE(static_cast<FlashPlayer *>(first)->loadCount(), 2);
        f.setVisible(true);
        QCOMPARE(f.getPlayer(), first);
        QCOMPARE(static_cast<FlashPlayer *>(first)->loadCount(), 3);
        MediaCanvas::hideAllOn(canvas);
        QVERIFY(!f.getPlayer());
        delete canvas;
    }
};

// The test class is declared in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestMediaPlay)
#include "tst_mediaplay.moc"
