/*
 * Exercises the length label, the angle label and the compasses without a window: presses and
 * moves are passed in as plain points, and the tests then look at geometry, readouts, hit codes,
 * selection, erasing and rendered pixels. getDragType() does more than report a code, as it also
 * chooses the point that the following toExtend() moves, so the order of these calls matters. The
 * last part counts font searches through a message handler, to show that a label keeps the font
 * found for its text.
 */
#include "InstrumentTestUtil.h"

#include "instruments/AngleLabel.h"
#include "instruments/DimensionLabel.h"
#include "instruments/Dividers.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QTest>

#include <cmath>
#include <memory>

namespace {
const QColor Red(200, 0, 0);

// Sends the presses in the given order. Two complete a length label, three an angle label or
// compasses; fewer leave the object unfinished, which some tests rely on.
template <typename T>
void press(T *label, std::initializer_list<QPointF> points)
{
    for (const QPointF &p : points)
        label->toDraw_MouseDown(nullptr, p);
}

std::unique_ptr<DimensionLabel> lengthLabel(QPointF a, QPointF b, QString unit = "cm",
                                            int digits = 2, int width = 2)
{
    auto d = std::make_unique<DimensionLabel>(Red, width, unit, digits);
    press(d.get(), {a, b});
    return d;
}

// The points are the centre, the radius end and a point that gives the direction of the sweep end.
std::unique_ptr<Dividers> compasses(QPointF c, QPointF r, QPointF s, int digits = 1,
                                    int style = 0)
{
    auto d = std::make_unique<Dividers>(Red, 2, QStringLiteral("mm"), digits, style);
    press(d.get(), {c, r, s});
    return d;
}
// Counts the font library's notes that a face it opened lacks the script of
// the text being laid out: each is a face opened and thrown away while
// looking for a font for a character.
class FaceSearches
{
public:
    // The handler is a plain function, so its state has to be static and only one object may live
    // at a time. A second one would save note() as its own predecessor, and note() would then call
    // itself without end.
    FaceSearches() { s_previous = qInstallMessageHandler(note); s_count = 0; }
    ~FaceSearches() { qInstallMessageHandler(s_previous); }
    int count() const { return s_count; }

private:
    static void note(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Matching notes are counted and swallowed; other messages go on to the handler that was
        // there before, so test output isn't lost.
        if (message.contains(QLatin1String("OpenType support missing")))
            ++s_count;
        else if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline int s_count = 0;
};

// Makes the font cache trim itself as it does in the running board once it
// holds many fonts: past some 256 font engines, each new one first drops
// whatever no font object holds.
void trimFontCache()
{
    // Sizes 6 to 399 are 394 different fonts, well past the 256 mentioned above. Asking for the
    // height makes Qt really load an engine, which constructing a QFont alone does not.
    for (int pixels = 6; pixels < 400; ++pixels) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixels);
        QFontMetricsF(font).height();
    }
}

// How often a font made afresh for each layout, as the labels once made
// theirs, searches the faces for a text it has laid out before, once the
// cache has trimmed itself in between.
int searchesAfterTrim(const QString &family, int pointSize, const QString &text)
{
    {
        // This counter only keeps the notes of the first layout out of the output. The block ends
        // before the trim so that the counter, the path and the font are gone: an engine still
        // held by a font object would survive the trim.
        FaceSearches first;
        QPainterPath cold;
        cold.addText(0, 0, QFont(family, pointSize), text);
    }
    trimFontCache();
    FaceSearches searches;
    QPainterPath again;
    again.addText(0, 0, QFont(family, pointSize), text);
    return searches.count();
}
} // namespace

class TestLabels : public QObject
{
    Q_OBJECT
private slots:
    // --- length label ----------------------------------------------------
    void lengthLabelPlacementAndReadout()
    {
        DimensionLabel d(Red, 2, QStringLiteral("cm"), 2);
        // Built with arguments, a label waits for its presses; a default-constructed one counts as
        // placed at once, as cloneCopiesAndCountsAsPlaced() checks.
        QVERIFY(!d.isFinish());
        d.toDraw_MouseDown(nullptr, QPointF(100, 100));
        QVERIFY(!d.isFinish());
        const QRectF first = d.getDrawRegion();
        QVERIFY(first.contains(QPointF(100, 100)));
        d.toDraw_MouseMove(nullptr, QPointF(300, 100), nullptr);
        // While the end is being dragged, the region must still cover what it covered before the
        // move. The earlier region is shrunk by 0.01 so that rounding at its edges can't fail the
        // test.
        QVERIFY(d.getDrawRegion().contains(first.adjusted(0.01, 0.01, -0.01, -0.01)));
        QVERIFY(d.getDrawRegion().contains(QPointF(340, 100)));
        d.toDraw_MouseDown(nullptr, QPointF(300, 100));
        QVERIFY(d.isFinish());
        // Moves after placement change nothing.
        d.toDraw_MouseMove(nullptr, QPointF(500, 500), nullptr);
        QCOMPARE(d.getSecondEnd(), QPointF(300, 100));
        // 200 units of length read as 5.00 cm, so a centimetre is 40 units. The compasses test
        // agrees, with 100 units reading as 25.0 mm.
        QCOMPARE(d.getReadout(), QStringLiteral("5.00 cm"));
        QVERIFY(d.isDimensionLabel() && d.isLabelTool());
    }

    void lengthLabelHitTest_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("code");
        QTest::newRow("12 off the middle") << QPointF(150, 112) << 1;
        QTest::newRow("13 off the middle") << QPointF(150, 113) << 0;
        QTest::newRow("first end") << QPointF(95, 100) << 2;
        QTest::newRow("beyond the first end") << QPointF(90, 100) << 0;
        QTest::newRow("second end") << QPointF(205, 102) << 2;
        // This point is only 10 off the line, within the 12 that count as the body, and still
        // gives 5: the pop-up square is tested before the body.
        QTest::newRow("pop-up square") << QPointF(110, 110) << 5;
    }
    void lengthLabelHitTest()
    {
        QFETCH(QPointF, at);
        QFETCH(int, code);
        auto d = lengthLabel(QPointF(100, 100), QPointF(200, 100));
        QCOMPARE(d->getDragType(float(at.x()), float(at.y())), code);
        d->setLocked(true);
        // A locked label answers only at its pop-up square, so that it can still be reached there.
        // The lock stays set for the background check below, where even the square gives 0.
        QCOMPARE(d->getDragType(float(at.x()), float(at.y())), code == 5 ? 5 : 0);
        d->setBackground(true);
        QCOMPARE(d->getDragType(float(at.x()), float(at.y())), 0);
    }

    void lengthLabelDragsTheEndItWasHitAt()
    {
        auto d = lengthLabel(QPointF(100, 100), QPointF(200, 100));
        // Before any hit test a drag moves the first end.
        d->toExtend(0, 10);
        QCOMPARE(d->getFirstEnd(), QPointF(100, 110));
        QCOMPARE(d->getDragType(200, 100), 2);
        // The lock acts in the hit test, not in the drags: toExtend() and toMove() still change a
        // locked label, so callers have to ask getDragType() first.
        d->setLocked(true);
        d->toExtend(10, 0);
        QCOMPARE(d->getSecondEnd(), QPointF(210, 100));
        d->toMove(5, 5);
        QCOMPARE(d->getFirstEnd(), QPointF(105, 115));
        QCOMPARE(d->getSecondEnd(), QPointF(215, 105));
    }

    void lengthLabelErasingNeedsTheBand()
    {
        auto d = lengthLabel(QPointF(100, 100), QPointF(200, 100));
        QPainterPath band, thin;
        // The eraser must cover a band around the line, not just the line itself. This path
        // reaches 16 to each side of y = 100 and erases; the thin one reaches 10 and does not.
        band.addRect(QRectF(99, 84, 102, 32));
        thin.addRect(QRectF(99, 90, 102, 20));
        QVERIFY(d->EraserPath(&band, false));
        QVERIFY(!d->EraserPath(&thin, false));
        // The rectangle starts 10 below the line and never touches it, so the overlap with the
        // band is enough to select.
        d->toContain(QRectF(140, 110, 20, 20), QPointF());
        QVERIFY(d->getSelected());
        // The label lies wholly inside this rectangle and still ends up unselected.
        d->toSurround(QRectF(0, 0, 500, 500));
        QVERIFY(!d->getSelected());
        // On the line's extension the tolerance is 1.5 beyond either end.
        d->toSelect(201.4f, 100);
        QVERIFY(d->getSelected());
        d->toSelect(201.6f, 100);
        QVERIFY(!d->getSelected());
    }

    void lengthLabelDrawsInAnyDirection_data()
    {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::newRow("right") << QPointF(100, 300) << QPointF(400, 300);
        QTest::newRow("left") << QPointF(400, 300) << QPointF(100, 300);
        QTest::newRow("down") << QPointF(300, 100) << QPointF(300, 400);
        QTest::newRow("up") << QPointF(300, 400) << QPointF(300, 100);
        // With both ends equal the line has no direction and no length, yet the point itself must
        // still be painted.
        QTest::newRow("one point") << QPointF(300, 300) << QPointF(300, 300);
        QTest::newRow("overlapping arrowheads") << QPointF(300, 300) << QPointF(330, 300);
    }
    void lengthLabelDrawsInAnyDirection()
    {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        auto d = std::make_unique<DimensionLabel>(Red, 10, QStringLiteral("mm"), 1);
        press(d.get(), {a, b});
        const QImage image = render(d.get());
        // The line's middle is painted in the label's colour.
        const QPoint mid = ((a + b) / 2).toPoint();
        QCOMPARE(image.pixelColor(mid), Red);
        // The readout is drawn within the repaint area and nowhere else.
        const QRect area = d->getOnDrawSizeRect().toAlignedRect();
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                if (!area.contains(x, y))
                    QCOMPARE(image.pixelColor(x, y), QColor(Qt::white));
    }

    // --- angle label -----------------------------------------------------
    void angleLabelReadsClockwise()
    {
        AngleLabel a(Red, 2, 0);
        press(&a, {QPointF(200, 100), QPointF(100, 100)});
        QVERIFY(!a.isFinish());
        press(&a, {QPointF(100, 200)});
        QVERIFY(a.isFinish());
        // The presses are arm end, vertex, arm end. With y growing downward, turning from the
        // right arm to the lower one is clockwise and reads 90; the same points in reverse order
        // give the remaining 270.
        QCOMPARE(a.getReadout(), QStringLiteral("90"));
        AngleLabel other(Red, 2, 0);
        press(&other, {QPointF(100, 200), QPointF(100, 100), QPointF(200, 100)});
        QCOMPARE(other.getReadout(), QStringLiteral("270"));
        AngleLabel decimals(Red, 2, 2);
        press(&decimals, {QPointF(200, 100), QPointF(100, 100), QPointF(0, 100)});
        QCOMPARE(decimals.getReadout(), QStringLiteral("180.00"));
    }

    void angleLabelSelectionAndDrags()
    {
        AngleLabel a(Red, 2, 0);
        press(&a, {QPointF(200, 100), QPointF(100, 100), QPointF(100, 200)});
        a.toSelect(150, 102);
        QVERIFY(a.getSelected());
        // The point is inside the opening but 20 away from the nearer arm: an angle label is
        // selected by its arms, unlike compasses, which are selected anywhere in their sector.
        a.toSelect(150, 120);
        QVERIFY(!a.getSelected());
        QCOMPARE(a.getDragType(100, 100), 2);
        // The hit on the vertex makes this drag move the vertex alone. Both arm ends stay, so the
        // measured angle changes.
        a.toExtend(-10, -10);
        QCOMPARE(a.getVertex(), QPointF(90, 90));
        QCOMPARE(a.getFirstArmEnd(), QPointF(200, 100));
        QCOMPARE(a.getSecondArmEnd(), QPointF(100, 200));
        QCOMPARE(a.getDragType(100, 200), 2);
        a.toExtend(0, 5);
        QCOMPARE(a.getSecondArmEnd(), QPointF(100, 205));
        QCOMPARE(a.getDragType(216, 110), 5);
        // A label in the background can be neither hit nor erased, even by a path that covers it
        // completely.
        a.setBackground(true);
        QCOMPARE(a.getDragType(100, 205), 0);
        QPainterPath all;
        all.addRect(QRectF(0, 0, 500, 500));
        QVERIFY(!a.EraserPath(&all, false));
        a.setBackground(false);
        QVERIFY(a.EraserPath(&all, false));
    }

    void angleLabelLiveRegionGrows()
    {
        AngleLabel a(Red, 2, 0);
        press(&a, {QPointF(200, 100)});
        a.toDraw_MouseMove(nullptr, QPointF(100, 100), nullptr);
        // The vertex is still being moved, at 100 from the first arm end. The region has to hold
        // the full circle of that radius around (100, 100), which is the square from 0 to 200.
        QVERIFY(a.getDrawRegion().contains(QRectF(0, 0, 200, 200)));
        press(&a, {QPointF(100, 100)});
        a.toDraw_MouseMove(nullptr, QPointF(100, 300), nullptr);
        // The second arm follows the pointer before the last press. At 200 it is longer than the
        // first arm, so the region must grow past the circle.
        QCOMPARE(a.getSecondArmEnd(), QPointF(100, 300));
        QVERIFY(a.getDrawRegion().contains(QPointF(100, 300)));
    }

    // --- compasses -------------------------------------------------------
    void compassesFromThreePresses()
    {
        auto c = compasses(QPointF(100, 100), QPointF(200, 100), QPointF(100, 200));
        QVERIFY(c->isFinish());
        QCOMPARE(c->getRadius(), 100.0f);
        // The angle is a float in radians, so it is compared with a tolerance, while the text is
        // exact because it is rounded to the chosen digits.
        QVERIFY(qAbs(c->getCenterAngle() - float(M_PI / 2)) < 1e-5);
        QVERIFY(closeTo(c->getSweepEnd(), QPointF(100, 200)));
        QCOMPARE(c->getAngleText(), QStringLiteral("90.0"));
        QCOMPARE(c->getRadiusText(), QStringLiteral("25.0 mm"));
    }

    void thirdPressOffTheCircleLandsOnIt()
    {
        // Only the direction of the third press counts: it is 300 from the centre, the radius is
        // 100, and the sweep end lands at (100, 200).
        auto c = compasses(QPointF(100, 100), QPointF(200, 100), QPointF(100, 400));
        QVERIFY(closeTo(c->getSweepEnd(), QPointF(100, 200)));
        auto d = compasses(QPointF(0, 0), QPointF(50, 0), QPointF(-10, -10));
        QVERIFY(closeTo(d->getSweepEnd(), QPointF(-50 / std::sqrt(2.0), -50 / std::sqrt(2.0))));
        // A press inside the circle is pushed outward in the same way. Up and to the left is 225
        // degrees clockwise from the radius end, so angles run past a half turn and don't go
        // negative.
        QVERIFY(qAbs(d->getCenterAngle() - float(5 * M_PI / 4)) < 1e-5);
    }

    void radiusEndDragKeepsTheOpening()
    {
        auto c = compasses(QPointF(100, 100), QPointF(200, 100), QPointF(100, 200));
        QCOMPARE(c->getDragType(200, 100), 2);
        // The radius grows from 100 to 200 and the sweep end moves out along its own direction,
        // from (100, 200) to (100, 300), so the opening stays at 90 degrees.
        c->toExtend(100, 0);
        QCOMPARE(c->getRadiusEnd(), QPointF(300, 100));
        QVERIFY(closeTo(c->getSweepEnd(), QPointF(100, 300)));
        QVERIFY(qAbs(c->getCenterAngle() - float(M_PI / 2)) < 1e-5);
    }

    // The centre slides along the chord's bisector and both ends stay, also
    // at and near an opening of 180 degrees.
    void centreDragKeepsBothEnds_data()
    {
        QTest::addColumn<QPointF>("sweep");
        QTest::addColumn<QPointF>("drag");
        QTest::newRow("quarter") << QPointF(100, 200) << QPointF(-20, -25);
        // Here the centre lies on the chord itself. Of the drag (7, 30) only the 30 across the
        // horizontal chord may take effect, so the centre keeps x = 100.
        QTest::newRow("half") << QPointF(0, 100) << QPointF(7, 30);
        QTest::newRow("nearly half") << QPointF(0.0, 100.5) << QPointF(3, -40);
        // The whole drag runs parallel to the chord, so nothing of it is left and the centre must
        // stay in place.
        QTest::newRow("along the chord") << QPointF(0, 100) << QPointF(30, 0);
    }
    void centreDragKeepsBothEnds()
    {
        QFETCH(QPointF, sweep);
        QFETCH(QPointF, drag);
        auto c = compasses(QPointF(100, 100), QPointF(200, 100), sweep);
        const QPointF radiusEnd = c->getRadiusEnd();
        // Read back instead of taken from the row, because a press off the circle, such as (0,
        // 100.5), has been shifted onto it.
        const QPointF sweepEnd = c->getSweepEnd();
        const QPointF centre = c->getCenterPoint();
        QCOMPARE(c->getDragType(float(centre.x()), float(centre.y())), 2);
        c->toExtend(float(drag.x()), float(drag.y()));
        QCOMPARE(c->getRadiusEnd(), radiusEnd);
        QVERIFY2(closeTo(c->getSweepEnd(), sweepEnd, 1e-2),
                 qPrintable(QStringLiteral("%1,%2").arg(c->getSweepEnd().x()).arg(c->getSweepEnd().y())));
        // The new centre is as far from both ends.
        QVERIFY(qAbs(QLineF(c->getCenterPoint(), radiusEnd).length()
                     - QLineF(c->getCenterPoint(), sweepEnd).length())
                < 1e-2);
        // It moved only across the chord.
        const QPointF chord = sweepEnd - radiusEnd;
        const QPointF moved = c->getCenterPoint() - centre;
        // The dot product divided by the chord's length is the part of the movement along the
        // chord; it must stay below a hundredth of a unit.
        QVERIFY(qAbs(moved.x() * chord.x() + moved.y() * chord.y()) < 1e-2 * QLineF(QPointF(), chord).length());
    }

    void compassesHitTestOrder()
    {
        auto c = compasses(QPointF(100, 100), QPointF(200, 100), QPointF(100, 200));
        // The square sits just beyond the radius end, here 14 right of and 9 below (200, 100).
        QCOMPARE(c->getDragType(214, 109), 5);
        QCOMPARE(c->getDragType(100, 195), 3);
        QCOMPARE(c->getDragType(150, 150), 1);
        // This point is about 71 from the centre, as far as (150, 150) is, but on the other side
        // of it: the hit area is the opened sector, not the whole circle.
        QCOMPARE(c->getDragType(50, 50), 0);
        c->toSelect(150, 120);
        QVERIFY(c->getSelected());
        c->toSelect(50, 150);
        QVERIFY(!c->getSelected());
        c->setBackground(true);
        QCOMPARE(c->getDragType(150, 150), 0);
        QPainterPath all;
        all.addRect(QRectF(0, 0, 300, 300));
        QVERIFY(!c->EraserPath(&all, false));
        c->setBackground(false);
        QVERIFY(c->EraserPath(&all, false));
        QPainterPath part;
        // Covers the centre and the sweep end but stops at x = 150, short of the radius end at
        // 200. Covering part of the compasses doesn't erase them.
        part.addRect(QRectF(0, 0, 150, 300));
        QVERIFY(!c->EraserPath(&part, false));
    }

    void turnOpensTheArc()
    {
        auto c = compasses(QPointF(100, 100), QPointF(200, 100), QPointF(100, 200));
        // The turn is added to the opening, 90 + 90 = 180 degrees. Only the sweep end moves; the
        // instrument as a whole doesn't turn.
        c->toRotate(float(M_PI / 2));
        QVERIFY(closeTo(c->getSweepEnd(), QPointF(0, 100)));
        QCOMPARE(c->getRadiusEnd(), QPointF(200, 100));
        QCOMPARE(c->getCenterPoint(), QPointF(100, 100));
    }

    void arcStyleShowsTextsOnlyWhenSelected()
    {
        auto c = compasses(QPointF(300, 300), QPointF(450, 300), QPointF(300, 450), 1, 1);
        const QImage plain = render(c.get(), QSize(800, 800), true);
        c->setSelected(true);
        const QImage marked = render(c.get(), QSize(800, 800), true);
        // Texts sit 25 right of the centre; nothing is painted there unmarked.
        auto inked = [](const QImage &image, QRect r) {
            // QRect's right() and bottom() are the last pixels inside the rectangle, hence the <=
            // in both loops.
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (image.pixelColor(x, y) != QColor(Qt::white))
                        return true;
            return false;
        };
        // The patch lies right of and below both arms and no farther than about 72 from the
        // centre, well inside the arc at 150, so only text can put ink there.
        QVERIFY(!inked(plain, QRect(325, 310, 40, 20)));
        QVERIFY(inked(marked, QRect(325, 310, 40, 20)));
    }

    // A unit may be any text, of a script no installed font covers too
    // (Malayalam, Devanagari: the board's fonts have neither). Measuring and
    // drawing such a reading once looks for a font through every installed
    // face; the labels keep that answer, so that a later draw, after the font
    // cache has trimmed itself, draws the very same pixels without searching.
    void readingsKeepTheirFontOnceFound_data()
    {
        QTest::addColumn<bool>("compass");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("uncovered");
        // uncovered marks the scripts for which a fresh font must be seen to search. The others
        // still have to draw identically and without a search. Each unit gives two rows, one per
        // label kind.
        const struct
        {
            const char *name;
            QString unit;
            bool uncovered;
        } units[] = {
            {"Malayalam digit", QStringLiteral("m\u0d6d"), true},
            {"Devanagari", QStringLiteral("\u0938\u0947\u092e\u0940"), true},
            {"Arabic", QStringLiteral("\u0633\u0645"), false},
            {"Chinese", QStringLiteral("\u5398\u7c73"), false},
            {"Latin", QStringLiteral("mm"), false},
        };
        for (const auto &u : units) {
            QTest::addRow("compass, %s", u.name) << true << u.unit << u.uncovered;
            QTest::addRow("length label, %s", u.name) << false << u.unit << u.uncovered;
        }
    }

    void readingsKeepTheirFontOnceFound()
    {
        QFETCH(bool, compass);
        QFETCH(QString, unit);
        QFETCH(bool, uncovered);
        std::unique_ptr<CMeasureLabel> label;
        if (compass) {
            auto c = std::make_unique<Dividers>(Red, 2, unit, 1, 0);
            press(c.get(), {QPointF(300, 300), QPointF(420, 340), QPointF(260, 430)});
            label = std::move(c);
        } else {
            label = lengthLabel(QPointF(150, 200), QPointF(520, 330), unit);
        }
        QRectF area;
        QImage drawn;
        {
            // Takes the notes of the first layout, which may well search; its count isn't read. It
            // has to be gone before searchesAfterTrim() makes a counter of its own.
            FaceSearches first;
            area = label->getOnDrawSizeRect();
            drawn = render(label.get());
        }

        if (uncovered) {
            // The fixture shows the fault: a font like the labels' (one
            // size larger, so that the labels' own font does not answer)
            // made afresh looks through the faces again after the trim.
            const QFont readout = CMeasureLabel::readoutFont();
            QVERIFY2(searchesAfterTrim(readout.family(), readout.pointSize() + 1,
                                       QStringLiteral("1.0 ") + unit)
                         > 0,
                     "an installed font now covers the unit: pick a script none covers");
        }

        trimFontCache();
        FaceSearches searches;
        // Both measuring and drawing lay the text out, so both are repeated while searches are
        // being counted. The area must match exactly, since a substituted font would change the
        // text's width.
        QCOMPARE(label->getOnDrawSizeRect(), area);
        const QImage again = render(label.get());
        QCOMPARE(searches.count(), 0);
        QVERIFY(again == drawn);
    }

    void cloneCopiesAndCountsAsPlaced()
    {
        auto c = compasses(QPointF(100, 100), QPointF(200, 100), QPointF(100, 200), 2, 1);
        c->setPenAlpha(40);
        std::unique_ptr<FigureContainer> copy(c->Clone());
        auto *d = dynamic_cast<Dividers *>(copy.get());
        // dynamic_cast gives null for any other kind. QVERIFY returns from the test on failure, so
        // the lines below never use a null pointer.
        QVERIFY(d && d->isFinish() && d->isDividor());
        QCOMPARE(d->getStyle(), 1);
        QCOMPARE(d->getDigit(), 2);
        QCOMPARE(d->getPenAlpha(), 40);
        QCOMPARE(d->getSweepEnd(), c->getSweepEnd());
        DimensionLabel empty;
        QVERIFY(empty.isFinish());
        AngleLabel emptyAngle;
        QVERIFY(emptyAngle.isFinish());
    }
};

QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
