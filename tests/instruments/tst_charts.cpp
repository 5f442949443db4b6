/*
 * Checks the numbers, bytes and pixels that PieBar charts and their axes produce. Most tests build
 * a small chart through one helper, then read its layout fields, drag or recolour an item, or
 * write it to bytes and read it back. Stored records are also patched or cut at known offsets to
 * see which ones the reader refuses. The layout expectations are exact figures for a 400 x 400
 * frame at (100, 50), so changing that helper's frame or texts shifts many of them. The later
 * tests work on bare axes, without a chart, to cover tick counts far beyond those a small chart
 * gives.
 */
#include "document/DocStream.h"
#include "document/FigureFactory.h"
#include "instruments/ChartAxesLegend.h"
#include "instruments/InstrumentKinds.h"
#include "InstrumentTestUtil.h"
#include "instruments/PieBar.h"
#include "instruments/PieBarItem.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <ctime>
#include <memory>

namespace {

// Builds the common fixture: frame corner (100, 50), size 400 x 400, white background, type 0 for
// a pie and 1 for bars. Items are titled i0, i1 and so on in the order of the values, which is the
// order the tests use as item index.
std::unique_ptr<PieBar> chart(int type, QList<float> values, bool view3D = false)
{
    auto c = std::make_unique<PieBar>(QStringLiteral("Marks"), type, 100, 50, 400, 400, Qt::white, view3D, 1);
    c->setXTitleString(QStringLiteral("X"));
    c->setYTitleString(QStringLiteral("Y"));
    int i = 0;
    for (float v : values)
        c->AddPieItemOrBarItem(type, v, QColor(10 * i, 100, 200), QStringLiteral("i%1").arg(i++));
    // Comes after the items have been added and the axis titles set, so the layout the tests read
    // is that of the finished chart.
    c->setTitleLegondValue(0);
    return c;
}

} // namespace

// Each test makes its own charts, so apart from the registration in initTestCase the slots share
// no state and do not depend on one another's order.
class TestCharts : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this slot once before the others, so the kinds are registered before a test
    // calls readFigure or FigureFactory::createFigure.
    void initTestCase() { registerInstrumentKinds(); }

    void pieLayoutWithLegendOnTheRight()
    {
        // Values 1, 1 and 2 add up to 4, so a unit is worth 90 degrees: the slices span 90, 90 and
        // 180, and the last starts at 180 and holds 50 percent.
        auto c = chart(0, {1, 1, 2});
        QCOMPARE(c->legendPosition(), 4);
        QCOMPARE(c->titlePlacement(), 1);
        // Relative to the frame's corner, not to the page: the drag and fill tests add (100, 50)
        // to this point before they hit-test with it.
        QCOMPARE(c->pieCentre(), QPointF(162.5, 210));
        const auto *first = static_cast<PieItem *>(c->item(0));
        const auto *last = static_cast<PieItem *>(c->item(2));
        QCOMPARE(first->radius, 112.5f);
        QCOMPARE(first->span, 90.0f);
        QCOMPARE(last->startAngle, 180.0f);
        QCOMPARE(last->percentage, 50.0f);
        QVERIFY(first->showPercentage && !first->showTitle && !first->showValue);
        QCOMPARE(c->legend().anchorX, 395.0f);
        QCOMPARE(c->legend().anchorY, 200.0f);
        QCOMPARE(c->legend().titles, QStringList({"i0", "i1", "i2"}));
        QCOMPARE(c->axes().xLength, 295.0f);
        QCOMPARE(c->axes().yLength, 370.0f);
    }

    void barLayoutWithLegendOnTheRight()
    {
        auto c = chart(1, {5, 10});
        QCOMPARE(c->axes().origin, QPointF(95, 360));
        QCOMPARE(c->axes().xLength, 190.0f);
        QCOMPARE(c->axes().yLength, 295.0f);
        QCOMPARE(c->axes().tickCount, 10);
        QCOMPARE(c->axes().valueStep, 1.0f);
        // Ten ticks of 27.5 px make 275 px, which leaves 20 px of the 295 px axis above the last
        // tick. The bar of value 10 reaches exactly that last tick, hence its height of 275.
        QCOMPARE(c->axes().tickSpacing, 27.5f);
        QCOMPARE(c->axes().xStep, 34.0f);
        QVERIFY(c->axes().showTitles);
        const auto *bar = static_cast<BarItem *>(c->item(1));
        QCOMPARE(bar->barHeight, 275.0f);
        // Second bar in the fourth division: x = 3 x step from the origin.
        QCOMPARE(bar->front.at(1), QPointF(95 + 3 * 34, 360));
        QCOMPARE(bar->front.at(0).y(), 360.0 - 275.0);
        QCOMPARE(c->axes().xLabels, QStringList({"i0", "i1"}));
    }

    // QtTest feeds these rows to valueSteps, pairing the two by the _data suffix. In every row
    // count times step covers the range: 14 x 72 = 1008 for 1000, and 14 x 510 = 7140 for 7000.
    void valueSteps_data()
    {
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("span");
        QTest::addColumn<int>("count");
        QTest::addColumn<float>("step");
        QTest::newRow("2 gives two ticks") << 2.0 << 275.0 << 2 << 1.0f;
        QTest::newRow("2.4 rounds up to 3") << 2.4 << 275.0 << 3 << 1.0f;
        QTest::newRow("19") << 19.0 << 275.0 << 19 << 1.0f;
        // The q in the row names is the range divided by the ticks, whole part: 1000 / 14 gives
        // 71. The step then goes up in its second digit, 71 to 72, 500 to 510, 3571 to 3600, while
        // a q of exactly 100 stays as it is.
        QTest::newRow("1000: q 71") << 1000.0 << 275.0 << 14 << 72.0f;
        QTest::newRow("7000: q 500") << 7000.0 << 275.0 << 14 << 510.0f;
        QTest::newRow("1400: q 100 kept") << 1400.0 << 275.0 << 14 << 100.0f;
        QTest::newRow("50000: q 3571") << 50000.0 << 275.0 << 14 << 3600.0f;
        QTest::newRow("tiny span: one tick, no division by zero") << 500.0 << 5.0 << 1 << 510.0f;
        // A span of nothing still gives one tick, so the step has to carry the whole range: 40
        // becomes 41 by the same rounding.
        QTest::newRow("zero span") << 40.0 << 0.0 << 1 << 41.0f;
    }

    void valueSteps()
    {
        QFETCH(double, range);
        QFETCH(double, span);
        QFETCH(int, count);
        QFETCH(float, step);
        const PieBar::Ticks t = PieBar::valueTicks(range, span);
        QCOMPARE(t.count, count);
        QCOMPARE(t.step, step);
    }

    void pieOfZeroSumHasEmptySlices()
    {
        // The shares are divided by the sum of the values, here 0. The expected result is plain
        // zeros, not the NaN that 0 / 0 would give.
        auto c = chart(0, {0, 0});
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(static_cast<PieItem *>(c->item(i))->span, 0.0f);
            QCOMPARE(static_cast<PieItem *>(c->item(i))->percentage, 0.0f);
        }
    }

    void negativeBarsKeepTheRangeAtZero()
    {
        auto c = chart(1, {-5, -2});
        // With no value above zero there is no positive maximum to divide, yet the axis still gets
        // two ticks.
        QCOMPARE(c->axes().tickCount, 2);
    }

    void itemColoursAndAlpha()
    {
        auto c = chart(0, {1});
        c->setItemAlpha(0, 50);
        // Half of 255 is 127.5. It ends as 128 when set through setItemAlpha but as 127 from
        // alphaFromTransparency below, so the two conversions are not interchangeable to the last
        // unit.
        QCOMPARE(c->getItemColor(0).alpha(), 128);
        QCOMPARE(c->getItemAlpha(0), 50);
        // An index outside the items is answered with a default rather than an error: white for
        // the colour, a single space for the title, 0 for the value.
        QCOMPARE(c->getItemColor(7), QColor(Qt::white));
        QCOMPARE(c->getItemTitle(-1), QStringLiteral(" "));
        QCOMPARE(c->getItemValue(3), 0.0f);
        QCOMPARE(PieBar::alphaFromTransparency(30), 178);
        QCOMPARE(PieBar::alphaFromTransparency(50), 127);
        // Whole percentages must survive the trip through 0..255. For 30 the alpha is 178, which
        // leaves 77 of 255, or 30.2 percent, and reads back as 30.
        for (int t = 0; t <= 100; ++t)
            QCOMPARE(PieBar::transparencyFromAlpha(PieBar::alphaFromTransparency(t)), t);
    }

    void barOutlineColours()
    {
        // A light colour is outlined 30 darker in each channel. With green at 100 the next colour
        // goes 30 lighter instead, where 250 + 30 stops at 255.
        QCOMPARE(BarItem::outlineColour(QColor(230, 240, 250)), QColor(200, 210, 220));
        QCOMPARE(BarItem::outlineColour(QColor(230, 100, 250)), QColor(255, 130, 255));
        // Darkening takes 80 off each channel and stops at 0, as red does here: 50 - 80 gives 0.
        QCOMPARE(PieItem::getDarkColor(QColor(50, 120, 200)), QColor(0, 40, 120));
    }

    // The record's field order, checked on the bytes without depending on
    // text widths: head, title, placement, type, frame, colour, flags.
    void chartRecordOrder()
    {
        auto c = chart(1, {3});
        const QByteArray bytes = figureBytes(c.get());
        QDataStream in(bytes);
        DocStream::prepare(in);
        // The starting values of zero, a, legendValue and view3D differ from what the record
        // should hold, so a field that was never read cannot pass by accident.
        qint16 id = 0, zero = 1;
        QString title;
        double tx = 0, ty = 0, x = 0, y = 0, w = 0, h = 0, sx = 0, sy = 0, a = 1;
        qint32 place = 0, type = 0, legendValue = -1;
        QColor back;
        bool view3D = true;
        in >> id >> zero >> title >> tx >> ty >> place >> type >> x >> y >> w >> h >> sx >> sy >> a
            >> back >> view3D >> legendValue;
        QCOMPARE(id, qint16(13));
        QCOMPARE(zero, qint16(0));
        QCOMPARE(title, QStringLiteral("Marks"));
        // Only the title's y is compared; its x is read to keep the stream in step but depends on
        // the width of the text.
        QCOMPARE(ty, 30.0);
        QCOMPARE(place, 1);
        QCOMPARE(type, 1);
        QCOMPARE(QList<double>({x, y, w, h, sx, sy, a}), QList<double>({100, 50, 400, 400, 1, 1, 0}));
        QCOMPARE(back, QColor(Qt::white));
        QVERIFY(!view3D);
        QCOMPARE(legendValue, 0);
        // The axes record follows: its colour was never set.
        QColor axes;
        QPointF origin;
        in >> axes >> origin;
        QVERIFY(!axes.isValid());
        QCOMPARE(origin, QPointF(95, 360));
        QCOMPARE(in.status(), QDataStream::Ok);
    }

    void chartsSurviveSaveAndLoad_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("view3D");
        QTest::newRow("pie") << 0 << false;
        QTest::newRow("3-D pie") << 0 << true;
        QTest::newRow("bar") << 1 << false;
        QTest::newRow("3-D bar") << 1 << true;
    }

    void chartsSurviveSaveAndLoad()
    {
        QFETCH(int, type);
        QFETCH(bool, view3D);
        auto c = chart(type, {4, 7, 2}, view3D);
        const QByteArray bytes = figureBytes(c.get());
        bool ok = false;
        auto back = std::unique_ptr<BaseFigure>(readFigure(bytes, &ok));
        QVERIFY(ok);
        // Saving the loaded chart again and comparing bytes covers every stored field at once,
        // without a list of fields to keep up to date. The clone is held to the same bytes.
        QCOMPARE(figureBytes(back.get()), bytes);
        std::unique_ptr<BaseFigure> copy(c->Clone());
        QCOMPARE(figureBytes(copy.get()), bytes);
        // Drawing touches every part; the background is painted.
        QImage image(600, 500, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        back->toDraw(&p, nullptr);
        p.end();
        // The pixel lies 10 px inside the frame's corner, clear of pie, bars and axes, so it shows
        // the chart's own white over the black page.
        QCOMPARE(image.pixelColor(110, 60), QColor(Qt::white));
    }

    void oldIdFourteenReadsAsAChart()
    {
        // Charts are saved under id 13, as chartRecordOrder shows; 14 must go on making a PieBar
        // too.
        std::unique_ptr<BaseFigure> f(FigureFactory::createFigure(14));
        QVERIFY(dynamic_cast<PieBar *>(f.get()));
    }

    // A stored type above 1 makes bars, and they are freed as bars.
    void storedTypeTwoMakesBars()
    {
        auto c = chart(1, {3, 4});
        QByteArray bytes = figureBytes(c.get());
        QDataStream patch(&bytes, QIODevice::ReadWrite);
        DocStream::prepare(patch);
        // id, zero, title (4 + 10 bytes), two doubles, placement: the type next.
        patch.device()->seek(4 + 4 + 10 + 16 + 4);
        // Overwrites the four bytes of the type in place, so the record keeps its length and the
        // fields after it stay aligned.
        patch << qint32(2);
        bool ok = false;
        auto back = std::unique_ptr<BaseFigure>(readFigure(bytes, &ok));
        QVERIFY(ok);
        auto *loaded = static_cast<PieBar *>(back.get());
        // The stored 2 is kept as it is, not turned into 1, so code that picks the item class has
        // to treat every type above 1 as bars.
        QCOMPARE(loaded->getFiChartType(), 2);
        QVERIFY(dynamic_cast<BarItem *>(loaded->item(1)));
    }

    void damagedChartsAreRefused_data()
    {
        // A positive cut is the number of bytes kept; a negative one is counted from the end, so
        // -2 drops the last two bytes.
        QTest::addColumn<int>("cut");
        QTest::newRow("cut in the head") << 20;
        QTest::newRow("cut in the axes") << 200;
        QTest::newRow("cut before the last field") << -2;
    }

    void damagedChartsAreRefused()
    {
        QFETCH(int, cut);
        auto c = chart(0, {1, 2});
        QByteArray bytes = figureBytes(c.get());
        bytes.truncate(cut > 0 ? cut : bytes.size() + cut);
        // Starts as true, so the test passes only if the reader itself reports the failure.
        bool ok = true;
        std::unique_ptr<BaseFigure>(readFigure(bytes, &ok));
        QVERIFY(!ok);
    }

    void hugeItemCountIsRefused()
    {
        PieBar empty;
        QByteArray bytes = figureBytes(&empty);
        // The item count sits eight bytes before the end of an empty chart's
        // record (pie centre 16 bytes, current item 4 bytes after it).
        QDataStream patch(&bytes, QIODevice::ReadWrite);
        DocStream::prepare(patch);
        // Goes back 24 bytes: the count's own 4, then the 20 bytes of current item and pie centre
        // that follow it.
        patch.device()->seek(bytes.size() - 16 - 4 - 4);
        // The largest qint32, with almost no data behind it: the reader has to refuse the count
        // instead of making items for it.
        patch << qint32(0x7fffffff);
        bool ok = true;
        std::unique_ptr<BaseFigure>(readFigure(bytes, &ok));
        QVERIFY(!ok);
    }

    void frameRecordAndEraser()
    {
        auto c = chart(0, {1});
        // (300, 250) is the centre of the frame, so a factor of -1 in x mirrors the chart in
        // place. The record reports the mirroring through the sign of xscale and keeps the width
        // positive.
        c->toExtend(-1, 1, QPointF(300, 250));
        const RDefineRectStruct r = c->getMoreMsgRect();
        QVERIFY(r.rect.width() > 0);
        QCOMPARE(r.xscale, -1.0f);
        QCOMPARE(r.yscale, 1.0f);
        QPainterPath all;
        all.addRect(-1000, -1000, 3000, 3000);
        // The eraser takes the chart only when its path covers the whole frame and the last
        // argument is false. The 200 x 200 path further down overlaps just one corner and leaves
        // the chart alone.
        QVERIFY(c->toEraserPath(&all, nullptr, false));
        QVERIFY(!c->toEraserPath(&all, nullptr, true));
        QPainterPath some;
        some.addRect(0, 0, 200, 200);
        QVERIFY(!c->toEraserPath(&some, nullptr, false));
    }

    // A slice edge dragged between two slices moves their shares of the
    // same total; the first slice's start edge and spans under 3 degrees
    // stay put.
    void pieEdgeDrag()
    {
        auto c = chart(0, {1, 1, 2});
        const QPointF offset(100, 50);
        // Turns an angle and a distance from the pie's centre into a page point. Slice angles run
        // counter-clockwise while y grows downwards on the page, hence the minus before the sine.
        auto at = [&](double degrees, double distance) {
            const double a = degrees * M_PI / 180.0;
            const QPointF p = c->pieCentre() + offset + distance * QPointF(std::cos(a), -std::sin(a));
            return p;
        };
        QCOMPARE(c->getDragType(float(at(45, 60).x()), float(at(45, 60).y())), 0);
        QPointF p = at(88, 60);
        // 88 degrees is within reach of the edge at 90 between the first two slices, so the answer
        // is 7; 45 degrees, in the middle of a slice, gives 0. The hit test has to come before
        // toRoatePieItem, which is given an angle but no slice and works on the edge picked here.
        QCOMPARE(c->getDragType(float(p.x()), float(p.y())), 7);
        QCOMPARE(c->currentItem(), 0);
        QCOMPARE(c->getPieItemIndexCenterPoint(), c->pieCentre() + offset);
        // A negative angle moves the edge counter-clockwise: from 90 to 100 degrees, so the first
        // slice grows to 100 and the second shrinks to 80. Their values become 4 x 100 / 360 =
        // 1.11 and 4 x 80 / 360 = 0.89, still 2 together.
        c->toRoatePieItem(float(-10 * M_PI / 180));
        const auto *first = static_cast<PieItem *>(c->item(0));
        const auto *second = static_cast<PieItem *>(c->item(1));
        QCOMPARE(qRound(first->span), 100);
        QCOMPARE(qRound(second->startAngle), 100);
        QCOMPARE(qRound(second->span), 80);
        QVERIFY(qAbs(c->getItemValue(0) - 4.0f * 100 / 360) < 1e-4f);
        QVERIFY(qAbs(c->getItemValue(1) - 4.0f * 80 / 360) < 1e-4f);
        QVERIFY(qAbs(c->getItemValue(2) - 2.0f) < 1e-4f);
        // Leaving the next slice under 3 degrees is refused.
        c->toRoatePieItem(float(-78 * M_PI / 180));
        // The second slice would be left with 80 - 78 = 2 degrees, so the whole move is dropped
        // rather than cut short at the limit.
        QCOMPARE(qRound(second->span), 80);
        p = at(2, 60);
        // The edge at 0 degrees is still reported as an edge, but the drag after it changes
        // nothing.
        QCOMPARE(c->getDragType(float(p.x()), float(p.y())), 7);
        c->toRoatePieItem(float(-10 * M_PI / 180));
        QCOMPARE(qRound(first->span), 100);
        QCOMPARE(qRound(first->startAngle), 0);
    }

    void barTopDrag()
    {
        auto c = chart(1, {5, 10});
        const auto *bar = static_cast<BarItem *>(c->item(0));
        // The frame's corner (100, 50) plus 5 px right and 2 px down: a point just inside the
        // bar's top edge. 20 px lower the same x no longer hits it.
        const QPointF top = bar->front.at(0) + QPointF(105, 52);
        QCOMPARE(c->getDragType(float(top.x()), float(top.y() + 20)), 0);
        QCOMPARE(c->getDragType(float(top.x()), float(top.y())), 8);
        QCOMPARE(c->currentItem(), 0);
        // Upwards is negative. One tick spacing of 27.5 px is worth one value step of 1, so 5
        // becomes 6, and the bar is redrawn against the same spacing, 6 x 27.5 = 165 px high.
        c->toMovePieItemOrBarItem(0, -27.5f);
        QCOMPARE(c->getItemValue(0), 6.0f);
        QVERIFY(bar->whiteOutline);
        QCOMPARE(bar->barHeight, 6 * 27.5f);
        c->toMovePieItemOrBarItem(0, 1000);
        // Pulled far below the axis, the value stops at a tiny positive number and never reaches
        // 0.
        QCOMPARE(c->getItemValue(0), 0.000001f);
        c->setItemValue(0, 989999);
        c->toMovePieItemOrBarItem(0, -55);
        // At the upper end the move is refused, not clamped: the value stays exactly what it was.
        QCOMPARE(c->getItemValue(0), 989999.0f);
        // A pie chart has no bars to raise.
        auto pie = chart(0, {1, 2});
        pie->toMovePieItemOrBarItem(0, -50);
        QCOMPARE(pie->getItemValue(0), 1.0f);
    }

    void axesOfManyTicksDrawWhatShows();
    void axesTicksPiledUpAreDamage_data();
    void axesTicksPiledUpAreDamage();
    void everyTickLayoutReadsBack();
    void fillToolRecoloursSliceOrBackground()
    {
        auto c = chart(0, {1, 1});
        // First slice: from 3 o'clock counter-clockwise; a point above-right
        // of the centre lies in it.
        const QPointF centre = c->pieCentre() + QPointF(100, 50);
        // 40 px right and 40 px up is 45 degrees and about 57 px from the centre, inside the first
        // slice, which spans 180 degrees here. The legend keeps its own colour list, so it is
        // checked separately.
        QVERIFY(c->FillItem(Qt::red, float(centre.x() + 40), float(centre.y() - 40)));
        QCOMPARE(c->getItemColor(0), QColor(Qt::red));
        QCOMPARE(c->legend().colours.at(0), QColor(Qt::red));
        // 5 px inside the frame's corner no slice is hit, so the background takes the colour. The
        // point (0, 0) further down lies outside the frame, and the fill is turned down.
        QVERIFY(c->FillItem(Qt::green, 105, 55));
        QCOMPARE(c->getBackColor(), QColor(Qt::green));
        QVERIFY(!c->FillItem(Qt::blue, 0, 0));

        // A bar's legend entry follows its new colour too.
        auto bars = chart(1, {5, 10});
        const auto *second = static_cast<BarItem *>(bars->item(1));
        // Corners 0 and 2 of the front face lie opposite each other, so their midpoint is the
        // middle of the bar.
        const QPointF inBar = (second->front.at(0) + second->front.at(2)) / 2 + QPointF(100, 50);
        QVERIFY(bars->FillItem(Qt::red, float(inBar.x()), float(inBar.y())));
        QCOMPARE(bars->getItemColor(1), QColor(Qt::red));
        QCOMPARE(bars->legend().colours.at(1), QColor(Qt::red));
        QCOMPARE(bars->legend().colours.at(0), bars->getItemColor(0));
    }
};

void TestCharts::axesOfManyTicksDrawWhatShows()
{
    // Axes as a stored chart may hold them: 100,000 ticks 20 px apart, each
    // labelled with a 31-digit value, drawn on a board-size page. Only some
    // fifty of them can show; they are drawn as axes holding just those.
    auto axes = [](int ticks) {
        AxesPieBar a(Qt::darkBlue, 1500, 900, QPointF(300, 1000));
        a.tickCount = ticks;
        a.tickSpacing = 20;
        a.valueStep = 1e30f;
        a.tickLength = 5;
        return a;
    };
    // Processor time of this process, not time on the clock, so other programs on a busy machine
    // do not upset the comparison.
    auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    // Takes the axes by value, so setting view3D stays local to one drawing. Only toDraw is timed;
    // making and filling the page is left out.
    auto draw = [&](AxesPieBar a, bool view3D, double *ms) {
        a.view3D = view3D;
        QImage page(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        QPainter p(&page);
        p.setRenderHint(QPainter::Antialiasing, true);
        const double start = cpuMs();
        a.toDraw(&p);
        *ms = cpuMs() - start;
        return page;
    };
    for (const bool view3D : {false, true}) {
        // The limit below is a ratio plus a fixed 100 ms, since twenty times a drawing of almost
        // no time would be too tight.
        double fewMs = 0, manyMs = 0;
        // The first drawing of a glyph fills the glyph cache: drawn once
        // before, both drawings take their glyphs from it alike.
        draw(axes(60), view3D, &fewMs);
        // The origin is at y = 1000 and the ticks are 20 px apart, so 50 of them reach the top of
        // the page. 60 ticks already run past it, which is why 100,000 must give the same picture.
        const QImage few = draw(axes(60), view3D, &fewMs);
        const QImage many = draw(axes(100000), view3D, &manyMs);
        QVERIFY(few == many);
        // Laying out 100,000 labels costs some thousand times the fifty.
        QVERIFY2(manyMs < 20 * fewMs + 100,
                 qPrintable(QStringLiteral("%1 ms against %2 ms").arg(manyMs).arg(fewMs)));
    }
}

// The spacing matters only once there are many ticks: 19 on one spot still read, while 20 at half
// a pixel do not. A spacing of exactly 1 px is enough, and it may be negative, for a chart drawn
// upwards.
void TestCharts::axesTicksPiledUpAreDamage_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<float>("spacing");
    QTest::addColumn<bool>("reads");
    QTest::newRow("few ticks of a flat chart") << 19 << 0.0f << true;
    QTest::newRow("few ticks of a chart drawn upwards") << 7 << -3.5f << true;
    QTest::newRow("many ticks 20 px apart") << 100000 << 20.0f << true;
    QTest::newRow("many ticks a pixel apart") << 500 << 1.0f << true;
    QTest::newRow("many ticks on one spot") << 31232 << 0.0f << false;
    QTest::newRow("many ticks closer than a pixel") << 20 << 0.5f << false;
    QTest::newRow("many ticks closer than a pixel, downwards") << 20 << -0.25f << false;
}

// The axes written and read back through the lesson stream.
static bool reread(const AxesPieBar &written, AxesPieBar *read)
{
    QByteArray bytes;
    {
        // The inner block ends the writing stream before the bytes are read. Both streams go
        // through DocStream::prepare, so they agree on the encoding.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        DocStream::prepare(out);
        written.SaveToStream(&out);
    }
    QDataStream in(bytes);
    DocStream::prepare(in);
    return read->LoadFromStream(&in, DocStream::FormatVersion);
}

void TestCharts::axesTicksPiledUpAreDamage()
{
    QFETCH(int, ticks);
    QFETCH(float, spacing);
    QFETCH(bool, reads);
    AxesPieBar written(Qt::black, 400, 300, QPointF(50, 350));
    written.tickCount = ticks;
    written.tickSpacing = spacing;
    written.valueStep = 5;
    AxesPieBar read;
    QCOMPARE(reread(written, &read), reads);
    // After a refusal the contents of read are not looked at; only the returned false counts.
    if (reads) {
        QCOMPARE(read.tickCount, ticks);
        QCOMPARE(read.tickSpacing, spacing);
    }
}

void TestCharts::everyTickLayoutReadsBack()
{
    // Every tick layout the chart makes, for any range the reader takes and
    // any axis length, reads back: a pie's range is the sum of its values,
    // 13 rows of 999,999 from the data editor, up to 100,000 items of up to
    // 1,000,000 from a stored chart.
    for (const double range : {0.0, 1.0, 2.5, 19.0, 20.0, 99.0, 1234.5, 1e5, 1e6, -40.0, 13 * 999999.0, 1e11,
                               1e15, 1e18})
        for (const double span : {-500.0, -20.0, 0.0, 0.4, 1.0, 19.0, 40.0, 380.0, 2e5}) {
            // Ties two rules together: what valueTicks lays out must pass the reader's check on
            // crowded ticks. A change to either the layout or the check has to hold for every pair
            // here, or a chart could be saved that does not open again.
            const PieBar::Ticks t = PieBar::valueTicks(range, span);
            AxesPieBar made(Qt::black, 400, float(span), QPointF(50, 350));
            made.tickCount = t.count;
            made.tickSpacing = t.spacing;
            made.valueStep = t.step;
            AxesPieBar again;
            // The pairs run in plain loops rather than as data rows, so the message has to name
            // the range and span that failed.
            const QString where = QStringLiteral("range %1, span %2").arg(range).arg(span);
            QVERIFY2(reread(made, &again), qPrintable(where));
            QVERIFY2(again.valueStep == made.valueStep && again.tickCount == made.tickCount, qPrintable(where));
        }
}

// Supplies main() with the application object that fonts and painting need.
QTEST_MAIN(TestCharts)
#include "tst_charts.moc"
