#include "document/CCommonUse.h"
#include "document/CFillAttributeClass.h"
#include "document/DocStream.h"
#include "document/FillCost.h"
#include "document/FillFigure.h"

#include "../common/TestTiming.h"
#include "tests/document/FigureTestUtil.h"

#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <memory>

// Fill figures are filled whichever way costs least within a draw's budget,
// by an estimate of what the painting library's scan converter does with
// them; the reader refuses one that no way fills within a second. Both are
// held here to processor time: generated worst cases around the estimate's
// bounds, and every region the fill tool traces on a board read back.

namespace {

// Room over the second a draw is given: the costliest draws here took up to
// 0.56 s of processor time on a loaded machine. A fill the estimate let
// through at several times its real cost still fails.
constexpr qint64 kPaintBoundMs = 2000;

using Parts = QList<QPolygonF>;

std::unique_ptr<FillFigure> figureOf(const Parts &parts, int style = 1)
{
    QPainterPath region;
    for (const QPolygonF &p : parts) {
        region.addPolygon(p);
        region.closeSubpath();
    }
    CFillAttributeClass fill(false);
    fill.setFillStyle(style);
    fill.setColorFillColor(QColor(40, 110, 60, 220));
    return std::make_unique<FillFigure>(region, &fill);
}

// The figure written and read back through its record; null when the reader
// refuses it.
std::unique_ptr<FillFigure> readBack(FillFigure &figure)
{
    qint16 type = 0;
    std::unique_ptr<FillFigure> read(FigureTestUtil::reread<FillFigure>(figure, DocStream::FormatVersion, &type));
    if (type != 17)
        return nullptr;
    return read;
}

// Processor time of one draw on a 1920 x 1080 board, zoomed about the
// board's centre; the picture in `board`.
qint64 drawMs(FillFigure &figure, double zoom, QImage &board)
{
    board = QImage(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    board.fill(Qt::white);
    QPainter painter(&board);
    painter.translate(960, 540);
    painter.scale(zoom, zoom);
    painter.translate(-960, -540);
    const CpuTimer cpu;
    figure.toDraw(&painter, nullptr);
    return cpu.elapsed();
}

int inked(const QImage &board)
{
    int n = 0;
    for (int y = 0; y < board.height(); y += 3) {
        const QRgb *line = reinterpret_cast<const QRgb *>(board.constScanLine(y));
        for (int x = 0; x < board.width(); x += 3)
            n += line[x] != 0xffffffff;
    }
    return n;
}

// Back and forth across `width` pixels in `edges` edges of `rows` rows each.
Parts zigzag(int edges, double rows, double width = 1800, QPointF from = QPointF(60, 40))
{
    QPolygonF p{from};
    for (int i = 1; i <= edges; ++i)
        p << from + QPointF(i * width / edges, (i % 2) * rows);
    return {p};
}

// A band wound round the centre `turns` times, out and back in.
Parts spiral(int turns, int pointsPerTurn)
{
    QPolygonF out, back;
    const int n = turns * pointsPerTurn;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * M_PI * i / pointsPerTurn;
        const double r = 20 + 500.0 * i / n;
        out << QPointF(960 + r * std::cos(a), 540 + r * std::sin(a));
        back.prepend(QPointF(960 + (r + 0.6) * std::cos(a), 540 + (r + 0.6) * std::sin(a)));
    }
    return {out + back};
}

// A star of `points` points between two radii about the board's centre.
Parts star(int points, double inner, double outer)
{
    QPolygonF p;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = M_PI * i / points;
        const double r = i % 2 ? inner : outer;
        p << QPointF(960 + r * std::cos(a), 540 + r * std::sin(a));
    }
    return {p};
}

// `longEdges` edges crossing every row of the board, then `shortEdges` short
// ones back: the most long edges that keep antialiasing.
Parts comb(int longEdges, int shortEdges)
{
    QPolygonF p;
    for (int i = 0; i < longEdges; ++i)
        p << QPointF(40 + i * 7.0, i % 2 ? 1070 : 10);
    const QPointF end = p.last();
    for (int i = 1; i <= shortEdges; ++i)
        p << QPointF(end.x() - i * (end.x() - 40) / shortEdges, end.y() + (i % 2 ? -30 : 0));
    return {p};
}

// Parts the estimate is given as the reader sees the figure.
FillCost::Shape storedShape(const Parts &parts)
{
    QList<FillCost::Part> spans;
    // As the figure keeps them: each part closed back to its first point.
    Parts closed = parts;
    for (QPolygonF &p : closed) {
        p << p.first();
        spans.append({p.constData(), int(p.size())});
    }
    return FillCost::measure(spans, QTransform::fromScale(FillCost::kMostZoom, FillCost::kMostZoom), QRectF(), 1081);
}

// Where copy `i` of a pile of zigzags starts: about the board's centre, or
// at its top when as tall as the board.
QPointF pileCorner(int i, double rows)
{
    return QPointF(760 + i % 7, rows > 540 ? 0.5 : 534);
}

// The most copies of a zigzag of 300 edges of `rows` rows, piled on one
// another, that the estimate says the mask fills in time.
int mostCopies(double rows)
{
    int low = 1, high = 1;
    auto bearable = [rows](int copies) {
        Parts parts;
        for (int i = 0; i < copies; ++i)
            parts << zigzag(300, rows, 400, pileCorner(i, rows));
        return FillCost::bearable(storedShape(parts));
    };
    while (bearable(high))
        high *= 2;
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        (bearable(mid) ? low : high) = mid;
    }
    return low;
}

Parts piled(int copies, double rows)
{
    Parts parts;
    for (int i = 0; i < copies; ++i)
        parts << zigzag(300, rows, 400, pileCorner(i, rows));
    return parts;
}

// A page as the fill tool renders it, from one of several generators;
// `inside` is a pixel to seed at, or (-1, -1) for any white one.
QImage generatedPage(int kind, QRandomGenerator &random, QSize size, QPoint *inside)
{
    *inside = QPoint(-1, -1);
    QImage page(size, QImage::Format_ARGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    switch (kind) {
    case 0: { // a dot every `step` pixels: the region winds round each
        const int step = 2 + random.bounded(3);
        for (int y = 3; y < size.height() - 3; y += step) {
            QRgb *line = reinterpret_cast<QRgb *>(page.scanLine(y));
            for (int x = 3; x < size.width() - 3; x += step)
                line[x] = qRgb(0, 0, 0);
        }
        break;
    }
    case 1: { // noise: single pixels of ink at random
        const double density = 0.05 + random.bounded(0.4);
        for (int y = 0; y < size.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(page.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                if (random.bounded(1.0) < density)
                    line[x] = qRgb(20, 20, 20);
        }
        break;
    }
    case 2: { // antialiased strokes every way, as pens leave them
        p.setRenderHint(QPainter::Antialiasing);
        const int strokes = std::max(2, size.width() * size.height() / 5000);
        for (int i = 0; i < strokes; ++i) {
            p.setPen(QPen(QColor(random.bounded(256), random.bounded(256), random.bounded(256)),
                          0.5 + random.bounded(4.0)));
            p.drawLine(QPointF(random.bounded(size.width()), random.bounded(size.height())),
                       QPointF(random.bounded(size.width()), random.bounded(size.height())));
        }
        break;
    }
    case 3: { // corridors two pixels wide (the fill takes no run of one):
              // a comb of walls with gaps at alternate ends
        for (int x = 4; x < size.width() - 4; x += 3) {
            const int gap = (x / 3) % 2 ? 4 : size.height() - 6;
            for (int y = 3; y < size.height() - 3; ++y)
                if (y != gap)
                    page.setPixel(x, y, qRgb(0, 0, 0));
        }
        break;
    }
    case 4: { // a staircase: diagonal steps of one pixel, every row
        p.setPen(QPen(Qt::black, 1));
        for (int k = -size.height(); k < size.width(); k += 4)
            p.drawLine(QPointF(k, 0), QPointF(k + size.height(), size.height()));
        break;
    }
    default: { // degenerate: a closed frame round one pixel, or round nothing but a line
        p.setPen(QPen(Qt::black, 1));
        const QPoint c(3 + random.bounded(size.width() - 8), 3 + random.bounded(size.height() - 8));
        p.drawRect(QRect(c - QPoint(1, 1), QSize(2, 2 + random.bounded(2))));
        if (random.bounded(2))
            *inside = c;
        break;
    }
    }
    // A frame round the board, so the region is closed.
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(QRect(QPoint(1, 1), size - QSize(3, 3)));
    return page;
}

} // namespace

class TestFillCost : public QObject
{
    Q_OBJECT

private slots:
    void worstCasesPaintWithinASecond_data();
    void worstCasesPaintWithinASecond();
    void figuresPastTheEstimateOpen();
    void fillToolRegionsReadBackAndPaintInTime_data();
    void fillToolRegionsReadBackAndPaintInTime();
};

void TestFillCost::worstCasesPaintWithinASecond_data()
{
    QTest::addColumn<Parts>("parts");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("style");
    QTest::newRow("zigzag of 2,000 short edges across the board") << zigzag(2000, 380) << 1.0 << 1;
    QTest::newRow("770 edges of 259 rows") << zigzag(770, 259, 1800) << 1.0 << 1;
    QTest::newRow("770 edges of 259 rows, narrow") << zigzag(770, 259, 100) << 1.0 << 1;
    QTest::newRow("200 edges of 1,000 rows") << zigzag(200, 1000, 100) << 1.0 << 1;
    QTest::newRow("4,000 edges of 20 rows") << zigzag(4000, 20, 100) << 1.0 << 1;
    QTest::newRow("2,000 edges of 60 rows, zoomed 8 times") << zigzag(2000, 60, 240, QPointF(840, 480)) << 8.0 << 1;
    QTest::newRow("spiral of 200 turns") << spiral(200, 64) << 1.0 << 1;
    QTest::newRow("spiral of 200 turns, zoomed 4 times") << spiral(200, 64) << 4.0 << 1;
    QTest::newRow("star of 5,000 points") << star(5000, 300, 520) << 1.0 << 1;
    QTest::newRow("star of 300 points, edges crossing 500 rows") << star(300, 20, 530) << 1.0 << 1;
    QTest::newRow("256 edges crossing the board, 3,000 short") << comb(256, 3000) << 1.0 << 1;
    QTest::newRow("zigzag of 2,000 edges, a gradient") << zigzag(2000, 380) << 1.0 << 4;
}

void TestFillCost::worstCasesPaintWithinASecond()
{
    QFETCH(Parts, parts);
    QFETCH(double, zoom);
    QFETCH(int, style);
    auto figure = figureOf(parts, style);
    auto read = readBack(*figure);
    QVERIFY2(read, "the reader refused a figure it can fill in time");
    QImage board;
    const qint64 ms = drawMs(*read, zoom, board);
    QVERIFY2(ms < kPaintBoundMs, qPrintable(QStringLiteral("%1 ms of processor time").arg(ms)));
    QVERIFY(inked(board) > 100);
}

void TestFillCost::figuresPastTheEstimateOpen()
{
    // Zigzags piled on one another, as many as the estimate says the mask
    // fills in time and more, short and as tall as the board: the last one
    // within it paints in time as stored and zoomed 8 times about its
    // middle, and the reader, which refuses no fill for its cost, takes
    // one more whole too (painting it is left to drawing off the board's
    // thread).
    for (const double rows : {12.0, 1079.0}) {
        const int most = mostCopies(rows);
        QVERIFY(most > 1);
        auto taken = figureOf(piled(most, rows));
        auto read = readBack(*taken);
        QVERIFY2(read, qPrintable(QStringLiteral("%1 copies of %2 rows refused").arg(most).arg(rows)));
        QCOMPARE(read->getCount(), taken->getCount());
        for (const double zoom : {1.0, 8.0}) {
            QImage board;
            const qint64 ms = drawMs(*read, zoom, board);
            QVERIFY2(ms < kPaintBoundMs,
                     qPrintable(QStringLiteral("%1 copies of %2 rows, zoom %3: %4 ms").arg(most).arg(rows).arg(zoom).arg(ms)));
        }
        auto past = figureOf(piled(most + 1, rows));
        auto pastRead = readBack(*past);
        QVERIFY2(pastRead, qPrintable(QStringLiteral("%1 copies of %2 rows refused").arg(most + 1).arg(rows)));
        QCOMPARE(pastRead->getCount(), past->getCount());
    }
}

void TestFillCost::fillToolRegionsReadBackAndPaintInTime_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    const char *kinds[] = {"dot grid", "noise", "strokes", "corridors", "staircase", "degenerate"};
    for (int kind = 0; kind < 6; ++kind) {
        QTest::addRow("%s, board", kinds[kind]) << kind << QSize(1920, 1080);
        QTest::addRow("%s, small pages", kinds[kind]) << kind << QSize(0, 0);
    }
}

void TestFillCost::fillToolRegionsReadBackAndPaintInTime()
{
    // Whatever the fill tool traces on a board of 1920 x 1080 (or smaller)
    // the reader takes back as it was and paints in time: pages from each
    // generator, seeded at random white pixels.
    QFETCH(int, kind);
    QFETCH(QSize, size);
    const bool board = !size.isEmpty();
    QRandomGenerator random(quint32(1000 + kind * 7 + board));
    const int pages = board ? (kind == 0 || kind == 1 ? 3 : 2) : 12;
    int traced = 0;
    for (int page = 0; page < pages; ++page) {
        const QSize pageSize = board ? size : QSize(8 + random.bounded(200), 8 + random.bounded(120));
        QPoint seed;
        QImage image = generatedPage(kind, random, pageSize, &seed);
        // A white pixel at random.
        for (int tries = 0; tries < 200 && seed.x() < 0; ++tries) {
            const QPoint at(random.bounded(pageSize.width()), random.bounded(pageSize.height()));
            if (image.pixel(at) == qRgb(255, 255, 255))
                seed = at;
        }
        if (seed.x() < 0)
            continue;
        const QColor old = image.pixelColor(seed);
        QVector<QPoint> seeds{seed};
        auto *region = new QPainterPath;
        CCommonUse::seedFill(seeds, region, image, QColor(0, 0, 255), old);
        if (!region)
            continue; // ran out of the page: the tool makes nothing
        CFillAttributeClass fill(false);
        fill.setFillStyle(1);
        fill.setColorFillColor(QColor(40, 110, 60, 220));
        FillFigure figure(*region, &fill);
        delete region;
        if (figure.getEmpty())
            continue;
        ++traced;
        auto read = readBack(figure);
        QVERIFY2(read, qPrintable(QStringLiteral("page %1 (%2 points) refused").arg(page).arg(figure.getCount())));
        QCOMPARE(read->getCount(), figure.getCount());
        QCOMPARE(read->getSubpathStarts(), figure.getSubpathStarts());
        for (int i = 0; i < figure.getCount(); i += 1 + figure.getCount() / 1000)
            QCOMPARE(read->getPoint(i), figure.getPoint(i));
        if (board) {
            for (const double zoom : {1.0, 8.0}) {
                QImage picture;
                const qint64 ms = drawMs(*read, zoom, picture);
                QVERIFY2(ms < kPaintBoundMs, qPrintable(QStringLiteral("page %1 (%2 points), zoom %3: %4 ms")
                                                           .arg(page).arg(figure.getCount()).arg(zoom).arg(ms)));
            }
        }
    }
    QVERIFY2(traced > 0, "no generated page gave a region");
}

QTEST_MAIN(TestFillCost)
#include "tst_fillcost.moc"
