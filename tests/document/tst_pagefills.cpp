#include "document/CCommonUse.h"
#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/CFillAttributeClass.h"
#include "document/FigureContainer.h"
#include "document/FillCost.h"
#include "document/FillFigure.h"
#include "document/PageFigures.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"

#include "tests/common/BoardScreen.h"
#include "tests/common/HostileFills.h"
#include "tests/common/ProcessMemory.h"
#include "tests/common/TestTiming.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

// The fill figures of a page share one budget a paint. The readers refuse
// no page for what its fills cost: lessons of many fills each as costly as
// one may be, and what the fill tool and the writer make, read back whole.
// Pages whose fills could be painted together within a second the cheapest
// way (FillFigure::worstDraw within FillCost::kMostTogether, the bound the
// reader once held) are held here to painting within processor time and
// memory; costlier pages are left to drawing off the board's thread.

namespace {

// Room over the second a page's fills are given: the costliest paints and
// exports here took up to 0.58 s of processor time on a loaded machine. A
// page the budget let through at several times its real cost still fails.
constexpr qint64 kPageBoundMs = 2000;
constexpr double kMemoryBoundMiB = 1024;

using HostileFills::Shape;

std::unique_ptr<TPageAttrList> opened(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    auto doc = std::make_unique<TPageAttrList>();
    if (!CFileOpen::readDocument(&buffer, doc.get(), nullptr))
        return nullptr;
    return doc;
}

QImage board()
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The page as the board paints it, zoomed about the board's centre.
void paintPage(TPageAttr *page, QImage &image, double zoom)
{
    QPainter painter(&image);
    painter.translate(960, 540);
    painter.scale(zoom, zoom);
    painter.translate(-960, -540);
    page->toDrawCanvas(&painter);
}

int inked(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); y += 3) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 3)
            n += line[x] != 0xffffffff;
    }
    return n;
}

QList<FillFigure *> fillsOf(TPageAttr *page)
{
    QList<FillFigure *> out;
    for (FigureContainer *fc : *page->getFCList())
        for (BaseFigure *f : fc->getABFList())
            if (f->getFigureType() == FigureType::FillFigure)
                out << static_cast<FillFigure *>(f);
    return out;
}

// What the board's draw at zoom 1 charges the paint's budget for the
// figure's antialiased fill, as the figure estimates it.
double chargedCost(const FillFigure *figure)
{
    const QList<int> starts = figure->getSubpathStarts();
    const QList<QPointF> &points = figure->getPointList();
    const int n = figure->getCount();
    QList<FillCost::Part> parts;
    for (int k = 0; k < starts.size(); ++k) {
        const int end = k + 1 < starts.size() ? starts.at(k + 1) : n;
        if (starts.at(k) >= 0 && starts.at(k) < end && end <= n)
            parts.append({points.constData() + starts.at(k), end - starts.at(k)});
    }
    const FillCost::Shape s = FillCost::measure(parts, QTransform(), QRectF(-2, -2, 1924, 1084));
    const double whole = FillCost::whole(s), tiles = FillCost::tiles(s, 64, 32);
    return tiles < whole ? FillCost::kTilesAtWorst * tiles : whole;
}

// What the fill figures of the containers cost together painted the
// cheapest way at any zoom.
double worstDrawOf(const QList<FigureContainer *> &figures)
{
    double cost = 0;
    for (const FigureContainer *fc : figures)
        for (const BaseFigure *f : fc->getABFList())
            if (f->getFigureType() == FigureType::FillFigure)
                cost += static_cast<const FillFigure *>(f)->worstDraw();
    return cost;
}

// Whether the page's fills may be painted together within a second.
bool paintsInTime(TPageAttr *page)
{
    return worstDrawOf(*page->getFCList()) <= FillCost::kMostTogether;
}

// An ink drawing of the given kind on a white board, as pens leave it.
QImage inkDrawing(int kind, QRandomGenerator &random)
{
    QImage ink(1920, 1080, QImage::Format_ARGB32);
    ink.fill(Qt::white);
    QPainter p(&ink);
    p.setRenderHint(QPainter::Antialiasing);
    auto pen = [&](double width) {
        p.setPen(QPen(QColor(random.bounded(200), random.bounded(200), random.bounded(200)), width));
        p.setBrush(Qt::NoBrush);
    };
    auto at = [&](int margin) {
        return QPointF(margin + random.bounded(1920 - 2 * margin), margin + random.bounded(1080 - 2 * margin));
    };
    switch (kind) {
    case 0: // closed loops, some inside others
        for (int i = 0; i < 12; ++i) {
            pen(1 + random.bounded(6.0));
            const QRectF r(at(100), QSizeF(20 + random.bounded(500), 20 + random.bounded(400)));
            random.bounded(2) ? p.drawEllipse(r) : p.drawRect(r);
        }
        break;
    case 1:   // a worksheet: a grid of cells
    case 6: { // the same, 24 x 16 cells
        pen(2);
        const int columns = kind == 6 ? 24 : 3 + random.bounded(30), rows = kind == 6 ? 16 : 3 + random.bounded(20);
        // The large one reaches the board's frame, so that no region
        // surrounds it (a click there would fill round every cell).
        const double margin = kind == 6 ? 1 : 60;
        const double width = 1918 - 2 * margin, height = 1078 - 2 * margin;
        for (int c = 0; c <= columns; ++c)
            p.drawLine(QPointF(margin + c * width / columns, margin), QPointF(margin + c * width / columns, margin + height));
        for (int r = 0; r <= rows; ++r)
            p.drawLine(QPointF(margin, margin + r * height / rows), QPointF(margin + width, margin + r * height / rows));
        break;
    }
    case 2: { // rings about one centre
        const QPointF centre = at(300);
        for (int r = 10; r < 600; r += 8 + random.bounded(30)) {
            pen(1 + random.bounded(3.0));
            p.drawEllipse(centre, r, r);
        }
        break;
    }
    case 3: { // a field of dots in part of the board, closed round
        const QRect field(QPoint(20 + random.bounded(800), 20 + random.bounded(400)),
                          QSize(200 + random.bounded(1000), 200 + random.bounded(600)));
        const int step = 3 + random.bounded(3);
        for (int y = field.top(); y < field.bottom() && y < 1075; y += step)
            for (int x = field.left(); x < field.right() && x < 1915; x += step)
                ink.setPixel(x, y, qRgb(0, 0, 0));
        pen(1);
        for (int i = 0; i < 6; ++i)
            p.drawEllipse(QRectF(at(150), QSizeF(30 + random.bounded(300), 30 + random.bounded(300))));
        break;
    }
    case 4: // strokes crossing every way
        for (int i = 0; i < 60; ++i) {
            pen(0.5 + random.bounded(5.0));
            p.drawLine(at(0), at(0));
        }
        break;
    default: // noise in part of the board, and loops
        for (int y = 200; y < 600; ++y)
            for (int x = 300; x < 900; ++x)
                if (random.bounded(5) == 0)
                    ink.setPixel(x, y, qRgb(30, 30, 30));
        for (int i = 0; i < 6; ++i) {
            pen(2);
            p.drawEllipse(QRectF(at(150), QSizeF(30 + random.bounded(300), 30 + random.bounded(300))));
        }
        break;
    }
    // A frame round the board, as a page's edge would close regions.
    p.setPen(QPen(Qt::black, 1));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(QRect(1, 1, 1916, 1076));
    return ink;
}

// Clicks the fill tool at the point, on a board showing `ink` under the
// page's figures: a click on an earlier fill's frame refills it, any other
// traces the region round it and adds it. Answers whether it added one.
bool clickFill(const QImage &ink, QList<FigureContainer *> &page, QPoint at, const CFillAttributeClass &fill)
{
    for (FigureContainer *fc : page) {
        fc->toSelect(at.x(), at.y());
        const bool hit = fc->getSelected();
        fc->setSelected(false);
        if (hit)
            return false;
    }
    QImage objects = ink.copy();
    {
        QPainter painter(&objects);
        const FillCost::PaintBudget fills;
        for (FigureContainer *fc : page)
            fc->toDraw(&painter, true, nullptr);
    }
    const QColor old = objects.pixelColor(at);
    const QColor marker = old == QColor(0, 0, 255) ? QColor(255, 0, 0) : QColor(0, 0, 255);
    QVector<QPoint> seeds{at};
    auto *region = new QPainterPath;
    CCommonUse::seedFill(seeds, region, objects, marker, old);
    if (!region)
        return false;
    auto *figure = new FillFigure(*region, const_cast<CFillAttributeClass *>(&fill));
    delete region;
    if (figure->getEmpty()) {
        delete figure;
        return false;
    }
    auto *fc = new FigureContainer(figure);
    fc->setRect();
    page << fc;
    return true;
}

// Fills of geometry no tracing gives but moving, scaling and the writer
// can: no area, points on a line, one or two points, crossing outlines.
QList<FigureContainer *> degenerateFills(QRandomGenerator &random, int count)
{
    QList<FigureContainer *> out;
    for (int i = 0; i < count; ++i) {
        const QPointF a(random.bounded(1920.0), random.bounded(1080.0));
        const double d = 1 + random.bounded(600.0);
        QList<QPolygonF> parts;
        switch (i % 6) {
        case 0: parts << QPolygonF{a, a + QPointF(d, 0), a + QPointF(d, 0), a}; break; // no area
        case 1: parts << QPolygonF{a, a + QPointF(d, d / 2), a + QPointF(2 * d, d), a + QPointF(3 * d, 1.5 * d)}; break;
        case 2: parts << QPolygonF{a}; break;
        case 3: parts << QPolygonF{a, a + QPointF(d, d)}; break;
        case 4: // a bow tie and a star crossing itself
            parts << QPolygonF{a, a + QPointF(d, d), a + QPointF(d, 0), a + QPointF(0, d)};
            for (int k = 0; k < 7; ++k)
                parts.last() << a + QPointF(d * std::cos(k * 6 * M_PI / 7), d * std::sin(k * 6 * M_PI / 7));
            break;
        default: { // a region scaled to nothing across
            QPolygonF p;
            for (int k = 0; k < 40; ++k)
                p << a + QPointF(0, k % 2 ? d : d / 3);
            parts << p;
            break;
        }
        }
        out << HostileFills::fillOf(parts, QColor::fromHsv((i * 31) % 360, 220, 200, 180));
    }
    return out;
}

} // namespace

class TestPageFills : public QObject
{
    Q_OBJECT

private slots:
    void hostileLessonsOpenAndPaintInTime_data();
    void hostileLessonsOpenAndPaintInTime();
    void pagesPastTheEstimateOpen_data();
    void pagesPastTheEstimateOpen();
    void everydayFillPagesOpen_data();
    void everydayFillPagesOpen();
    void fillToolPagesReadBack_data();
    void fillToolPagesReadBack();
    void cheaperWayOnlyBeyondTheBudget();

private:
    QTemporaryDir m_dir;
};

void TestPageFills::hostileLessonsOpenAndPaintInTime_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("count");
    const QStringList names = HostileFills::shapeNames();
    for (int shape = 0; shape < names.size(); ++shape)
        for (const int count : {1, 10, 20, 30, 100, 1000})
            QTest::addRow("%s x %d", qPrintable(names.at(shape)), count) << shape << count;
    for (const int count : {10, 30, 100, 1000})
        QTest::addRow("every shape, %d fills", count) << -1 << count;
}

void TestPageFills::hostileLessonsOpenAndPaintInTime()
{
    // Each lesson opens whole within kPageBoundMs of processor time. Every page
    // whose fills the estimate says may be painted together in time is
    // painted on the board (as stored and zoomed 8 times) and exported as a
    // picture and as PDF, each within kPageBoundMs, in under a GiB.
    QFETCH(int, shape);
    QFETCH(int, count);
    const QByteArray bytes = shape < 0 ? HostileFills::mixedLesson(count) : HostileFills::lesson(Shape(shape), count);
    QVERIFY(!bytes.isEmpty());
    CpuTimer cpu;
    std::unique_ptr<TPageAttrList> doc = opened(bytes);
    // Reading costs by the bytes, and a thousand spirals take 133 MB: a
    // second for every 32 MB, fresh memory on a loaded machine included.
    const qint64 readBoundMs = kPageBoundMs * std::max<qint64>(1, (bytes.size() >> 25) + 1);
    QVERIFY2(cpu.elapsed() < readBoundMs, qPrintable(QStringLiteral("read in %1 ms").arg(cpu.elapsed())));
    QVERIFY2(doc, "refused");
    CFileSave saver;
    saver.toSetPageList(doc.get());
    for (int i = 0; i < doc->getCount(); ++i) {
        TPageAttr *page = doc->getPageAttr(i);
        QCOMPARE(fillsOf(page).size(), count);
        // One fill alone always paints in time, and a page of ten costs a
        // fraction of what a page may.
        if (count <= 10)
            QVERIFY(paintsInTime(page));
        if (!paintsInTime(page))
            continue;
        for (const double zoom : {1.0, 8.0}) {
            QImage image = board();
            cpu.restart();
            paintPage(page, image, zoom);
            const qint64 ms = cpu.elapsed();
            QVERIFY2(ms < kPageBoundMs, qPrintable(QStringLiteral("page %1, zoom %2: %3 ms").arg(i).arg(zoom).arg(ms)));
            QVERIFY(inked(image) > 100);
        }
        doc->setCurrent(i);
        const QString picture = m_dir.filePath(QStringLiteral("page.png"));
        cpu.restart();
        QVERIFY(saver.toSaveToPNG(picture));
        QVERIFY2(cpu.elapsed() < kPageBoundMs, qPrintable(QStringLiteral("picture: %1 ms").arg(cpu.elapsed())));
        QVERIFY(inked(QImage(picture).convertToFormat(QImage::Format_ARGB32)) > 100);
        const QString pdf = m_dir.filePath(QStringLiteral("page.pdf"));
        cpu.restart();
        QVERIFY(saver.toSaveToPDFIndex(pdf, i));
        QVERIFY2(cpu.elapsed() < kPageBoundMs, qPrintable(QStringLiteral("PDF: %1 ms").arg(cpu.elapsed())));
    }
    QVERIFY2(residentMiB() < kMemoryBoundMiB, qPrintable(QStringLiteral("%1 MiB").arg(residentMiB())));
}

void TestPageFills::pagesPastTheEstimateOpen_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("size");
    QTest::newRow("tall zigzags") << int(Shape::TallZigzag) << HostileFills::sizeCosting(Shape::TallZigzag);
    QTest::newRow("stars") << int(Shape::Star) << HostileFills::sizeCosting(Shape::Star);
    QTest::newRow("combs") << int(Shape::Comb) << HostileFills::sizeCosting(Shape::Comb);
    QTest::newRow("small zigzags") << int(Shape::Zigzag) << 40;
}

void TestPageFills::pagesPastTheEstimateOpen()
{
    // As many copies of a fill as may be painted together within a second
    // and more: the page within the estimate paints within a second as
    // stored and zoomed 8 times, and pages of one more copy, and of four
    // times as many, open whole.
    QFETCH(int, shape);
    QFETCH(int, size);
    auto copies = [&](int n) { return HostileFills::fills(Shape(shape), n, size); };
    auto inTime = [&](int n) {
        const QList<FigureContainer *> figures = copies(n);
        const bool ok = worstDrawOf(figures) <= FillCost::kMostTogether;
        qDeleteAll(figures);
        return ok;
    };
    int low = 1, high = 2;
    QVERIFY(inTime(low));
    while (inTime(high) && high < 100000)
        high *= 2;
    QVERIFY(high < 100000);
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        (inTime(mid) ? low : high) = mid;
    }
    for (const int more : {low + 1, 4 * low + 1}) {
        const std::unique_ptr<TPageAttrList> past = opened(HostileFills::lessonOf({copies(more)}));
        QVERIFY2(past, qPrintable(QStringLiteral("%1 copies refused").arg(more)));
        QCOMPARE(fillsOf(past->getPageAttr(0)).size(), more);
    }
    std::unique_ptr<TPageAttrList> doc = opened(HostileFills::lessonOf({copies(low)}));
    QVERIFY2(doc, qPrintable(QStringLiteral("%1 copies refused").arg(low)));
    for (const double zoom : {1.0, 8.0}) {
        QImage image = board();
        const CpuTimer cpu;
        paintPage(doc->getPageAttr(0), image, zoom);
        QVERIFY2(cpu.elapsed() < kPageBoundMs,
                 qPrintable(QStringLiteral("%1 copies, zoom %2: %3 ms").arg(low).arg(zoom).arg(cpu.elapsed())));
    }
}

void TestPageFills::everydayFillPagesOpen_data()
{
    QTest::addColumn<QByteArray>("lesson");
    QTest::addColumn<int>("count");
    auto page = [](int count, double w, double h, bool circle, int style, int alpha) {
        QList<FigureContainer *> figures;
        for (int i = 0; i < count; ++i) {
            QPainterPath region;
            // Across the board, rows overlapping once it is full.
            const QRectF r(20 + (i % 11) * (w + 10), 20 + ((i / 11) % 7) * (h + 10), w, h);
            circle ? region.addEllipse(r) : region.addRect(r);
            CFillAttributeClass fill(false);
            fill.setFillStyle(style);
            fill.setColorFillColor(QColor::fromHsv((i * 23) % 360, 200, 220, alpha));
            auto *fc = new FigureContainer(new FillFigure(region, &fill));
            fc->setRect();
            fc->setSelected(false);
            figures << fc;
        }
        return HostileFills::lessonOf({figures});
    };
    QTest::newRow("200 plain 160 x 120 rectangles") << page(200, 160, 120, false, 1, 255) << 200;
    QTest::newRow("120 hatched circles") << page(120, 150, 150, true, 2, 255) << 120;
    QTest::newRow("120 half-transparent circles") << page(120, 150, 150, true, 1, 128) << 120;
}

// Pages of everyday fills the reader once weighed as if zoomed eight times
// more, and refused, open whole.
void TestPageFills::everydayFillPagesOpen()
{
    QFETCH(QByteArray, lesson);
    QFETCH(int, count);
    QVERIFY(!lesson.isEmpty());
    const std::unique_ptr<TPageAttrList> doc = opened(lesson);
    QVERIFY2(doc, "refused");
    QCOMPARE(fillsOf(doc->getPageAttr(0)).size(), count);
}

void TestPageFills::fillToolPagesReadBack_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("mostClicks");
    const char *kinds[] = {"loops", "worksheet", "rings", "dots", "strokes", "noise"};
    for (int kind = 0; kind < 6; ++kind)
        for (quint32 seed : {1u, 2u})
            QTest::addRow("%s, %u", kinds[kind], seed) << kind << seed << 24;
    // A worksheet of hundreds of cells, as many coloured as clicks reach
    // (a click on a coloured cell's frame colours it again).
    QTest::newRow("worksheet, many cells coloured") << 6 << 7u << 150;
}

void TestPageFills::fillToolPagesReadBack()
{
    // Pages of what the fill tool traces, clicked at random on drawings of
    // every kind, with fills of degenerate geometry and some moved, scaled
    // and turned: the writer's page reads back whole and paints in time,
    // and a page within the budget paints exactly as its fills alone do.
    QFETCH(int, kind);
    QFETCH(quint32, seed);
    QFETCH(int, mostClicks);
    QRandomGenerator random(seed * 100 + quint32(kind));
    const QImage ink = inkDrawing(kind, random);
    CFillAttributeClass fill(false);
    fill.setFillStyle(1);
    QList<FigureContainer *> page;
    int clicks = 0;
    for (int tries = 0; tries < 2 * mostClicks && clicks < mostClicks; ++tries) {
        fill.setColorFillColor(QColor::fromHsv(random.bounded(360), 200, 200, 120 + random.bounded(136)));
        clicks += clickFill(ink, page, QPoint(2 + random.bounded(1914), 2 + random.bounded(1074)), fill);
    }
    // A drawing of one big region gives one fill; the worksheet, many.
    const int fewest = mostClicks > 100 ? 60 : 1;
    QVERIFY2(clicks >= fewest, qPrintable(QStringLiteral("%1 clicks traced a region").arg(clicks)));
    // Moved, scaled up to four times and turned, as the selection tool does.
    for (int i = 0; i < page.size(); i += 3) {
        FillFigure *f = static_cast<FillFigure *>(page.at(i)->getABFList().first());
        switch (random.bounded(3)) {
        case 0: f->toMove(float(random.bounded(400.0) - 200), float(random.bounded(400.0) - 200)); break;
        case 1: {
            const float s = float(0.25 + random.bounded(3.75));
            f->toExtend(s, s, f->getRectF(0).center());
            break;
        }
        default: f->toRotate(float(random.bounded(360.0)), f->getRectF(0).center()); break;
        }
        page.at(i)->setRect();
    }
    const int traced = int(page.size());
    page += degenerateFills(random, 6 + random.bounded(30));
    // The points of each fill as written, to compare with what is read.
    QList<QList<QPointF>> written;
    QList<QList<int>> starts;
    double estimate = 0;
    for (FigureContainer *fc : std::as_const(page)) {
        auto *f = static_cast<FillFigure *>(fc->getABFList().first());
        written << f->getPointList().mid(0, f->getCount());
        starts << f->getSubpathStarts();
        estimate += chargedCost(f);
    }
    std::unique_ptr<TPageAttrList> doc = opened(HostileFills::lessonOf({page}));
    QVERIFY2(doc, qPrintable(QStringLiteral("a page of %1 traced fills refused").arg(traced)));
    const QList<FillFigure *> read = fillsOf(doc->getPageAttr(0));
    QCOMPARE(read.size(), written.size());
    for (int i = 0; i < read.size(); ++i) {
        QCOMPARE(read.at(i)->getPointList().mid(0, read.at(i)->getCount()), written.at(i));
        QCOMPARE(read.at(i)->getSubpathStarts(), starts.at(i));
    }
    TPageAttr *readPage = doc->getPageAttr(0);
    QImage together = board();
    const CpuTimer cpu;
    paintPage(readPage, together, 1);
    QVERIFY2(cpu.elapsed() < kPageBoundMs, qPrintable(QStringLiteral("%1 ms").arg(cpu.elapsed())));
    if (estimate <= 0.9 * FillCost::kBudget) {
        // Each fill alone, with a budget of its own: the normal way.
        QImage alone = board();
        QPainter painter(&alone);
        readPage->toDrawBK(&painter);
        for (FigureContainer *fc : *readPage->getFCList())
            fc->toDraw(&painter, true, nullptr);
        painter.end();
        QVERIFY2(together == alone, "a page within the budget was painted another way");
    }
}

void TestPageFills::cheaperWayOnlyBeyondTheBudget()
{
    // Zigzags side by side, each costing so much of the budget that the
    // first two are painted as alone, antialiased, and the rest, beyond the
    // budget, without antialiasing, as when a paint has nothing left.
    auto column = [](int k, int edges) {
        QPolygonF p{QPointF(40 + k * 370, 100)};
        for (int i = 1; i <= edges; ++i)
            p << QPointF(40 + k * 370 + i * 340.0 / edges, i % 2 ? 480 : 100);
        return p;
    };
    // The second fits in what the first leaves; the third does not fit in
    // what the first two leave.
    int low = 0;
    for (double edges = 8; edges < 100000 && !low; edges *= 1.05) {
        const double cost = HostileFills::antialiasedCost(column(0, int(edges)));
        if (cost <= FillCost::kBudget / 2 && cost > FillCost::kBudget / 3)
            low = int(edges);
    }
    QVERIFY(low > 0);
    QList<FigureContainer *> page;
    for (int k = 0; k < 5; ++k)
        page << HostileFills::fillOf({column(k, low)}, QColor(30 + 40 * k, 110, 60, 220));
    QImage together = board();
    {
        QPainter painter(&together);
        PageFigures::draw(&painter, page, nullptr, false);
    }
    for (int k = 0; k < 5; ++k) {
        QImage alone = board(), spent = board();
        {
            QPainter painter(&alone);
            page.at(k)->toDraw(&painter, false, nullptr);
        }
        {
            QPainter painter(&spent);
            const FillCost::PaintBudget budget;
            FillCost::PaintBudget::spend(FillCost::kBudget);
            page.at(k)->toDraw(&painter, false, nullptr);
        }
        QVERIFY2(alone != spent, "the cheaper way paints as the normal one");
        const QRect strip(40 + k * 370, 0, 360, 1080);
        const QImage mine = together.copy(strip);
        QVERIFY2(mine == (k < 2 ? alone : spent).copy(strip), qPrintable(QStringLiteral("zigzag %1").arg(k)));
    }
    qDeleteAll(page);
}

int main(int argc, char **argv)
{
    BoardScreen screen;
    QApplication app(argc, argv);
    TestPageFills test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pagefills.moc"
