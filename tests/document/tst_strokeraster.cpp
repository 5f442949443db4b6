// Pencil strokes are painted by our own rasteriser; a page must look as it
// did when QPainter's stroker painted every stroke. The stroker is the
// reference here: both paint the same page and the pictures are compared.
//
// Tolerance: antialiased edges are measured a little differently (the
// distance to the stroke instead of the exact covered area), so a pixel may
// differ where either picture has a partly covered pixel within two pixels of
// it. Everywhere else (ink and background away from edges) the pictures are
// equal. At the edges the differences stay small: on average under two levels
// per page pixel, and fewer than 0.5 % of the page's pixels differ by more
// than 32 of 255 levels.

#include "document/FigureContainer.h"
#include "document/DrawingThreadPool.h"
#include "document/PageFigures.h"
#include "document/Pencil.h"
#include "document/RowBrush.h"
#include "document/StrokeRaster.h"
#include "document/TPageAttr.h"
#include "tests/common/DensePage.h"
#include "tests/common/DrawCostLessons.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtTest>
#include <atomic>
#include <cmath>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QImage blank(QSize size = QSize(1920, 1080))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The picture before: every stroke through QPainter's stroker.
QImage referencePicture(TPageAttr &page, qreal scale = 1)
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(scale, scale);
    for (FigureContainer *fc : *page.getFCList()) {
        auto *pencil = static_cast<Pencil *>(fc->getABFList().at(0));
        painter.setPen(QPen(QBrush(pencil->getPenColor()), pencil->getPenWidth(), Qt::SolidLine,
                            Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(pencil->getDrawPath());
    }
    return image;
}

QImage pagePicture(TPageAttr &page, qreal scale = 1)
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(scale, scale);
    page.toDrawElement(&painter, 0, nullptr, false);
    return image;
}

int levelDifference(QRgb a, QRgb b)
{
    return qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))),
                qMax(qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b))));
}

struct Comparison
{
    qint64 awayFromEdges = 0; // differing pixels with no partly covered pixel near
    qint64 overThirtyTwo = 0;
    double meanLevels = 0;
    int worst = 0;
};

// Whether any pixel within one pixel of (x, y) differs from its neighbours,
// that is, lies on an edge, in either picture.
bool nearEdge(const QImage &a, const QImage &b, int x, int y)
{
    for (const QImage *image : {&a, &b}) {
        const QRgb centre = image->pixel(x, y);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= image->width() || ny >= image->height())
                    continue;
                if (image->pixel(nx, ny) != centre)
                    return true;
            }
    }
    return false;
}

Comparison compare(const QImage &reference, const QImage &picture)
{
    Comparison c;
    double sum = 0;
    for (int y = 0; y < reference.height(); ++y) {
        const auto *r = reinterpret_cast<const QRgb *>(reference.constScanLine(y));
        const auto *p = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < reference.width(); ++x) {
            const int d = levelDifference(r[x], p[x]);
            if (d == 0)
                continue;
            sum += d;
            c.worst = qMax(c.worst, d);
            if (d > 32)
                ++c.overThirtyTwo;
            if (!nearEdge(reference, picture, x, y))
                ++c.awayFromEdges;
        }
    }
    c.meanLevels = sum / (double(reference.width()) * reference.height());
    return c;
}

void addStroke(TPageAttr &page, const QList<QPointF> &points, int width, QColor colour)
{
    auto *pencil = new Pencil(width, colour, 0, 0);
    for (const QPointF &p : points)
        pencil->MustAddPoint(p);
    pencil->toDraw_MouseUp(nullptr, points.last());
    page.getFCList()->append(new FigureContainer(pencil));
}

} // namespace

class TestStrokeRaster : public QObject
{
    Q_OBJECT
private slots:
    void looksAsBefore_data();
    void looksAsBefore();
    void otherPaintersTakeTheStroker_data();
    void otherPaintersTakeTheStroker();
    void clipAndShiftAreHonoured();
    void bothMeasuresPaintAlike();
    void blendingStraightIntoPixelsMatchesQPainter_data();
    void blendingStraightIntoPixelsMatchesQPainter();
    void paintingInBulkKeepsPageOrder();
    void windowModePencilsKeepTheirLookWithoutAntialiasing();
    void longPagesPaintInBatchesAsOneByOne_data();
    void longPagesPaintInBatchesAsOneByOne();
    void strokeCutByTheImageEdgeLeavesNoTrace();
    void measuringNearEdgesOnlyPaintsAlike_data();
    void measuringNearEdgesOnlyPaintsAlike();
    void rowBrushBandsLookAsBefore_data();
    void rowBrushBandsLookAsBefore();
    void bandsInBulkLookAsOneByOne_data();
    void bandsInBulkLookAsOneByOne();
    void strokesHidingOneAnotherLookAsOneByOne();
    void roundStrokesPaintAlikeWhateverTheMeasure();
    void sharesRunOnceEachWhoeverCalls();
    void keptThreadsEndWhenIdle();
    void figuresReachingFarOffLookAsBefore_data();
    void figuresReachingFarOffLookAsBefore();
    void segmentsReachingFarOffAreCutFirst_data();
    void segmentsReachingFarOffAreCutFirst();
};

void TestStrokeRaster::looksAsBefore_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("dense handwriting page") << 0 << 1.0;
    QTest::newRow("widths 1 to 30, sharp corners") << 1 << 1.0;
    QTest::newRow("translucent, crossing itself") << 2 << 1.0;
    QTest::newRow("dots, short and off-page strokes") << 3 << 1.0;
    // Page thumbnails and zoomed pictures paint through a scaling painter.
    QTest::newRow("dense page at a third") << 0 << 1.0 / 3;
    QTest::newRow("widths at a thumbnail's scale") << 1 << 0.125;
    QTest::newRow("widths zoomed in") << 1 << 1.75;
}

void TestStrokeRaster::looksAsBefore()
{
    QFETCH(int, kind);
    QFETCH(qreal, scale);
    TPageAttr page(Qt::white);
    switch (kind) {
    case 0:
        DensePage::fill(&page, 1500, 100, DensePage::Kind::Handwriting);
        break;
    case 1: {
        int row = 0;
        for (int width : {1, 2, 3, 4, 5, 7, 9, 12, 16, 20, 30}) {
            QList<QPointF> zigzag;
            for (int i = 0; i < 12; ++i)
                zigzag << QPointF(40 + i * (width + 30), 60 + row * 90 + (i % 2) * (width + 25));
            addStroke(page, zigzag, width, QColor(30, 30, 160));
            ++row;
        }
        break;
    }
    case 2: {
        QList<QPointF> loop;
        for (int i = 0; i <= 240; ++i) {
            const double t = i * 0.05;
            loop << QPointF(600 + 300 * std::sin(t), 500 + 200 * std::sin(2 * t) + i * 0.3);
        }
        addStroke(page, loop, 14, QColor(200, 0, 0, 120));
        addStroke(page, {QPointF(100, 900), QPointF(1800, 950)}, 25, QColor(0, 120, 0, 90));
        break;
    }
    default:
        addStroke(page, {QPointF(100.3, 100.7), QPointF(100.4, 100.8)}, 6, Qt::black);
        addStroke(page, {QPointF(200, 100), QPointF(200, 100)}, 8, Qt::black);
        addStroke(page, {QPointF(300, 100), QPointF(301, 100), QPointF(300.5, 101)}, 5, Qt::black);
        addStroke(page, {QPointF(-50, -40), QPointF(60, 50), QPointF(2100, 40)}, 10, Qt::blue);
        addStroke(page, {QPointF(1900, 1000), QPointF(2500, 1500)}, 12, Qt::blue);
        break;
    }
    const QImage reference = referencePicture(page, scale);
    const QImage picture = pagePicture(page, scale);
    const Comparison c = compare(reference, picture);
    const qint64 pixels = qint64(reference.width()) * reference.height();
    QVERIFY2(picture != blank(), "nothing painted");
    QVERIFY2(c.awayFromEdges == 0,
             qPrintable(QStringLiteral("%1 pixels differ away from edges").arg(c.awayFromEdges)));
    QVERIFY2(c.meanLevels < 2.0, qPrintable(QStringLiteral("mean %1").arg(c.meanLevels)));
    QVERIFY2(c.overThirtyTwo * 200 < pixels,
             qPrintable(QStringLiteral("%1 pixels differ by more than 32 levels (worst %2)")
                            .arg(c.overThirtyTwo)
                            .arg(c.worst)));
}

void TestStrokeRaster::otherPaintersTakeTheStroker_data()
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<bool>("served");
    QTest::newRow("raster, antialiased") << 0 << true;
    QTest::newRow("scaled evenly") << 1 << true;
    QTest::newRow("rotated") << 2 << false;
    QTest::newRow("half-pixel shift") << 3 << true;
    QTest::newRow("without antialiasing") << 4 << false;
    QTest::newRow("another composition mode") << 5 << false;
    QTest::newRow("scaled unevenly") << 6 << false;
    QTest::newRow("a point that is no number") << 7 << false;
    // Segments reaching far off the page are cut to it first.
    QTest::newRow("reaching far off the page") << 8 << true;
}

// Where our rasteriser cannot keep the look (the painter rotates, stretches
// or blends otherwise), it declines and the pencil strokes its path as before.
void TestStrokeRaster::otherPaintersTakeTheStroker()
{
    QFETCH(int, setup);
    QFETCH(bool, served);
    QList<QPointF> points{QPointF(20, 20), QPointF(80, 30), QPointF(60, 90)};
    if (setup == 7)
        points.insert(1, QPointF(std::nan(""), 40));
    if (setup == 8)
        points.append(QPointF(1e9, 90));
    QImage image = blank(QSize(200, 200));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, setup != 4);
    if (setup == 1)
        painter.scale(2, 2);
    if (setup == 2)
        painter.rotate(10);
    if (setup == 3)
        painter.translate(0.5, 0);
    if (setup == 5)
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    if (setup == 6)
        painter.scale(2, 1);
    const bool taken = StrokeRaster::drawRoundPolyline(&painter,
                                                       points.constData(), points.size(), 6,
                                                       Qt::black);
    QCOMPARE(taken, served);
    // Declining paints nothing; the pencil then paints through the stroker.
    QCOMPARE(image == blank(QSize(200, 200)), !taken);
    TPageAttr page(Qt::white);
    addStroke(page, points, 6, Qt::black);
    page.toDrawElement(&painter, 0, nullptr, false);
    painter.end();
    QVERIFY(image != blank(QSize(200, 200)));
}

void TestStrokeRaster::clipAndShiftAreHonoured()
{
    TPageAttr page(Qt::white);
    addStroke(page, {QPointF(10, 50), QPointF(190, 50)}, 10, Qt::black);
    QImage image = blank(QSize(200, 100));
    QPainter painter(&image);
    painter.translate(0, 20);
    painter.setClipRect(QRect(0, 0, 100, 100));
    page.toDrawElement(&painter, 0, nullptr, false);
    painter.end();
    QCOMPARE(image.pixelColor(50, 70), QColor(Qt::black));  // moved down by the shift
    QCOMPARE(image.pixelColor(50, 50), QColor(Qt::white));
    QCOMPARE(image.pixelColor(150, 70), QColor(Qt::white)); // outside the clip
}

// The eight-lane measure (two rows at a time) and the four-pixel one must
// paint the very same page, round joins and the row brush's bevel joins.
void TestStrokeRaster::bothMeasuresPaintAlike()
{
    // Where the processor has no eight-lane arithmetic, asking for it must
    // leave the four-pixel measure in use (not an illegal instruction): the
    // same picture again.
    if (!StrokeRaster::hasWideKernel())
        qInfo("no eight-lane arithmetic here: the four-pixel measure paints both pictures");
    TPageAttr page(Qt::white);
    DensePage::fill(&page, 1500, 100, DensePage::Kind::Handwriting);
    DensePage::fill(&page, 300, 100, DensePage::Kind::Scribble, 9);
    // Odd and even heights, boxes cut by the band edges.
    for (int width : {1, 2, 3, 6, 11, 40})
        addStroke(page, {QPointF(30, 100 + 7 * width), QPointF(1700, 255 + 9.5 * width),
                         QPointF(900, 129)},
                  width, QColor(90, 10, 200, 160));
    for (int width : {3, 8, 20})
        page.getFCList()->append(DrawCost::placed(DrawCost::drawn(
            new RowBrush(DrawCost::bandColours(4, 150), width), DrawCost::scribble(500 + width))));
    const QImage wide = pagePicture(page);
    QImage narrow;
    {
        PaintSwitches fourPixels;
        fourPixels.wideKernel = false;
        const PaintSwitches::Use use(fourPixels);
        narrow = pagePicture(page);
    }
    QVERIFY(wide != blank());
    QVERIFY(wide == narrow);
}

void TestStrokeRaster::blendingStraightIntoPixelsMatchesQPainter_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QColor>("background");
    QTest::newRow("premultiplied, white")
        << int(QImage::Format_ARGB32_Premultiplied) << QColor(Qt::white);
    QTest::newRow("premultiplied, transparent")
        << int(QImage::Format_ARGB32_Premultiplied) << QColor(Qt::transparent);
    QTest::newRow("premultiplied, translucent")
        << int(QImage::Format_ARGB32_Premultiplied) << QColor(40, 200, 90, 100);
    QTest::newRow("opaque RGB") << int(QImage::Format_RGB32) << QColor(250, 240, 200);
}

// Painting into an image's memory blends each stroke in the same pass that
// measures it; a painter whose clip is not one rectangle (here: all but the
// corner pixel, which no stroke reaches) still hands the stroke to QPainter
// as a picture. Both must give the same pixels, translucent
// strokes over translucent backgrounds included.
void TestStrokeRaster::blendingStraightIntoPixelsMatchesQPainter()
{
    QFETCH(int, format);
    QFETCH(QColor, background);
    TPageAttr page(Qt::white);
    DensePage::fill(&page, 400, 100, DensePage::Kind::Handwriting, 7);
    addStroke(page, {QPointF(100, 100), QPointF(1800, 900), QPointF(200, 1000)}, 30,
              QColor(200, 0, 0, 120));
    addStroke(page, {QPointF(50, 800), QPointF(1900, 300)}, 17, QColor(0, 0, 0, 255));
    // Rows reaching across the board with little ink between (a V drawn
    // across it) are blended in blocks, the empty ones passed over.
    addStroke(page, {QPointF(3, 40), QPointF(960.5, 1050), QPointF(1917, 45.25)}, 2, QColor(0, 90, 160, 200));
    addStroke(page, {QPointF(1500, 20), QPointF(20.75, 600), QPointF(1890, 1060)}, 5, QColor(120, 0, 140));
    // Rows covered over a long run and then, after a wide gap, again: the
    // run is looked at in leaps, the gap block by block.
    addStroke(page, {QPointF(10, 640), QPointF(900, 640.5), QPointF(905, 330), QPointF(1800, 331), QPointF(1805, 650)},
              9, QColor(0, 120, 40, 220));
    // Long rows with ink a quarter, half and three quarters of the way
    // along are blended whole, the stretches between included: a zigzag
    // across the board, and a wide pen laid along it.
    addStroke(page, {QPointF(30, 1070), QPointF(270, 880), QPointF(510, 1070), QPointF(750, 880),
                     QPointF(990, 1070), QPointF(1230, 880), QPointF(1470, 1070), QPointF(1710, 880),
                     QPointF(1895, 1070)},
              3, QColor(160, 80, 0, 230));
    addStroke(page, {QPointF(15, 860), QPointF(1905, 866)}, 14, QColor(0, 0, 200, 90));
    auto paint = [&](bool splitClip) {
        QImage image(1920, 1080, QImage::Format(format));
        image.fill(background);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (splitClip)
            painter.setClipRegion(QRegion(0, 0, 1920, 1080) - QRegion(0, 0, 1, 1));
        page.toDrawElement(&painter, 0, nullptr, false);
        painter.end();
        return image;
    };
    const QImage direct = paint(false);
    const QImage throughQPainter = paint(true);
    QImage untouched(1920, 1080, QImage::Format(format));
    untouched.fill(background);
    QVERIFY(direct != untouched);
    int worst = 0;
    for (int y = 0; y < direct.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(direct.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(throughQPainter.constScanLine(y));
        for (int x = 0; x < direct.width(); ++x)
            worst = qMax(worst, levelDifference(a[x], b[x]));
    }
    QCOMPARE(worst, 0);
}

// A page paints its plain strokes together (over several threads when there
// are many); the strokes it cannot take that way (arrow heads, a point that
// is no number) paint themselves in between. The page must come out as
// painting each figure in turn gives it, overlaps included.
void TestStrokeRaster::windowModePencilsKeepTheirLookWithoutAntialiasing()
{
    // A pencil drawn in window mode paints without antialiasing where the
    // painter has none; the page must not take it into its antialiased run.
    TPageAttr page(Qt::white);
    for (int i = 0; i < 6; ++i)
        addStroke(page, {QPointF(100, 100 + 60 * i), QPointF(900, 140 + 60 * i), QPointF(1500, 90 + 60 * i)},
                  6, QColor(20, 40, 160));
    static_cast<Pencil *>(page.getFCList()->at(2)->getABFList().at(0))->toSetWindowMode(true);
    QImage pageImage = blank(), alone = blank();
    {
        QPainter painter(&pageImage);
        page.toDrawElement(&painter, 0, nullptr, false);
    }
    {
        QPainter painter(&alone);
        for (FigureContainer *fc : *page.getFCList())
            fc->toDraw(&painter, false, nullptr);
    }
    QVERIFY(pageImage != blank());
    QCOMPARE(pageImage, alone);
}

void TestStrokeRaster::paintingInBulkKeepsPageOrder()
{
    TPageAttr page(Qt::white);
    DensePage::fill(&page, 150, 100, DensePage::Kind::Handwriting, 6);
    auto *arrow = new Pencil(12, QColor(0, 90, 200), 1, 2);
    for (int i = 0; i < 50; ++i)
        arrow->MustAddPoint(QPointF(100 + i * 34, 540 + 300 * std::sin(i * 0.2)));
    arrow->toDraw_MouseUp(nullptr, QPointF(100 + 49 * 34, 540));
    page.getFCList()->append(new FigureContainer(arrow));
    addStroke(page, {QPointF(150, 200), QPointF(std::nan(""), 300), QPointF(1700, 900)}, 9,
              QColor(220, 120, 0, 200));
    DensePage::fill(&page, 150, 100, DensePage::Kind::Handwriting, 5, 99);
    addStroke(page, {QPointF(80, 1000), QPointF(1850, 90)}, 20, QColor(0, 160, 60, 170));

    QImage bulk = blank();
    {
        QPainter painter(&bulk);
        page.toDrawElement(&painter, 0, nullptr, false);
    }
    QImage oneByOne = blank();
    {
        QPainter painter(&oneByOne);
        for (FigureContainer *fc : *page.getFCList())
            fc->toDraw(&painter, false, nullptr);
    }
    QVERIFY(bulk != blank());
    QVERIFY(bulk == oneByOne);
}

// A page of more strokes than are painted together at once (they go in
// batches, so that their working memory stays that of a batch) looks as
// painted one by one, at the board's scale and a thumbnail's: wide opaque
// strokes across a batch's end hide what the ones before laid, and a
// stroke the rasteriser cannot take lies past the first batch's end.
void TestStrokeRaster::longPagesPaintInBatchesAsOneByOne_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("board") << 1.0;
    QTest::newRow("thumbnail") << 0.125;
}

void TestStrokeRaster::longPagesPaintInBatchesAsOneByOne()
{
    QFETCH(qreal, scale);
    TPageAttr page(Qt::white);
    DensePage::fill(&page, 8180, 6, DensePage::Kind::Scribble, 9, 21);
    for (int i = 0; i < 24; ++i)
        addStroke(page, {QPointF(40 + 70 * i, 30), QPointF(1900 - 60 * i, 1050)}, 8 + 2 * (i % 8),
                  QColor::fromHsv(15 * i, 200, 200, i % 5 ? 255 : 160));
    addStroke(page, {QPointF(150, 200), QPointF(std::nan(""), 300), QPointF(1700, 900)}, 9,
              QColor(220, 120, 0, 200));
    DensePage::fill(&page, 9000, 6, DensePage::Kind::Handwriting, 4, 22);
    DensePage::fill(&page, 300, 6, DensePage::Kind::Scribble, 24, 23);
    QVERIFY(page.getFCList()->size() > 2 * PageFigures::kPaintedTogether);

    QImage bulk = blank();
    {
        QPainter painter(&bulk);
        painter.scale(scale, scale);
        page.toDrawElement(&painter, 0, nullptr, false);
    }
    QImage oneByOne = blank();
    {
        QPainter painter(&oneByOne);
        painter.scale(scale, scale);
        for (FigureContainer *fc : *page.getFCList())
            fc->toDraw(&painter, false, nullptr);
    }
    QVERIFY(bulk != blank());
    QVERIFY(bulk == oneByOne);
}

// A stroke running off the image's right edge measures pixels past the edge
// too; whatever it leaves in the scratch memory must not show up in the next
// stroke, whose rows lie differently in that memory.
void TestStrokeRaster::strokeCutByTheImageEdgeLeavesNoTrace()
{
    // Thin near-vertical zigzags: rows full of uncovered pixels between
    // lines, where a stray coverage would show.
    QList<QPointF> zigzag;
    for (int i = 0; i <= 20; ++i)
        zigzag << QPointF(10 + 6 * i, i % 2 ? 70 : 5);
    auto paintZigzag = [&] {
        QImage image = blank(QSize(200, 200));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        StrokeRaster::drawRoundPolyline(&painter, zigzag.constData(), int(zigzag.size()), 1,
                                        Qt::black);
        return image;
    };
    const QImage before = paintZigzag();
    QVERIFY(before != blank(QSize(200, 200)));
    for (int width : {30, 17, 45}) {
        const QPointF offEdge[] = {QPointF(90, 40), QPointF(420, 44 + width)};
        QImage image = blank(QSize(200, 200));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QVERIFY(StrokeRaster::drawRoundPolyline(&painter, offEdge, 2, width, Qt::black));
        painter.end();
        QCOMPARE(image.pixelColor(199, 44), QColor(Qt::black));
        QVERIFY2(paintZigzag() == before, qPrintable(QString::number(width)));
    }
}

namespace {

void verifyLooksAlike(const QImage &reference, const QImage &picture)
{
    if (!qEnvironmentVariableIsEmpty("STROKERASTER_DUMP")) {
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        reference.save(qEnvironmentVariable("STROKERASTER_DUMP") + QLatin1Char('/') + tag + QStringLiteral("-ref.png"));
        picture.save(qEnvironmentVariable("STROKERASTER_DUMP") + QLatin1Char('/') + tag + QStringLiteral("-new.png"));
    }
    const Comparison c = compare(reference, picture);
    const qint64 pixels = qint64(reference.width()) * reference.height();
    QVERIFY2(picture != blank(picture.size()), "nothing painted");
    QVERIFY2(c.awayFromEdges == 0,
             qPrintable(QStringLiteral("%1 pixels differ away from edges").arg(c.awayFromEdges)));
    QVERIFY2(c.meanLevels < 2.0, qPrintable(QStringLiteral("mean %1").arg(c.meanLevels)));
    QVERIFY2(c.overThirtyTwo * 200 < pixels,
             qPrintable(QStringLiteral("%1 pixels differ by more than 32 levels (worst %2)")
                            .arg(c.overThirtyTwo)
                            .arg(c.worst)));
}

qint64 differingPixels(const QImage &a, const QImage &b)
{
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

RowBrush *rowBrushThrough(const QList<QPointF> &points, const QList<QColor> &colours, int width)
{
    return DrawCost::drawn(new RowBrush(colours, width), points);
}

} // namespace

// Measuring only near the edges of each segment's capsule, and filling the
// pixels it covers wholly, must give the very coverage that measuring every
// pixel of its box gives: round and bevel joins, every width, thin to wide,
// with both measures. So must passing over what is already wholly covered
// (scribbles going back and forth over their own ink) and, for strokes long
// enough to be shared out over threads, looking only at the segments that
// reach each block of rows.
void TestStrokeRaster::measuringNearEdgesOnlyPaintsAlike_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("widths 1 to 150, short scribbles") << 0;
    QTest::newRow("long scribbles over their own ink, shared out over threads") << 1;
    QTest::newRow("strokes jumping across the page, every slope") << 2;
}

void TestStrokeRaster::measuringNearEdgesOnlyPaintsAlike()
{
    QFETCH(int, kind);
    TPageAttr page(Qt::white);
    QList<RowBrush *> brushes;
    // Polylines painted on their own, with round joins and with bevels.
    QList<QPair<QList<QPointF>, int>> polylines;
    bool served = true;
    if (kind == 0) {
        DensePage::fill(&page, 300, 100, DensePage::Kind::Handwriting, 5);
        DensePage::fill(&page, 100, 100, DensePage::Kind::Scribble, 23);
        int row = 0;
        for (int width : {1, 2, 3, 4, 6, 9, 14, 20, 33, 60, 150}) {
            QList<QPointF> zigzag;
            for (int i = 0; i < 14; ++i)
                zigzag << QPointF(37.3 + i * (width + 21.7),
                                  40.6 + row * 95 + (i % 2) * (width + 13.1));
            addStroke(page, zigzag, width, QColor(30, 30, 160, 200));
            ++row;
        }
        for (int width : {2, 8, 20, 45})
            brushes << rowBrushThrough(DrawCost::scribble(300 + width),
                                       DrawCost::bandColours(4, 170), width);
        // Points repeated two and three times, at a turn, at both ends, and
        // a click whose every point is the same.
        for (int width : {1, 6, 20}) {
            QList<QPointF> repeated;
            for (int i = 0; i < 12; ++i) {
                const QPointF p(60.5 + i * 37.25, 975 + width * 2 + (i % 3) * 21.5);
                for (int k = 0; k <= (i % 3); ++k)
                    repeated << p;
            }
            polylines.append({repeated, width});
            polylines.append({QList<QPointF>(4, QPointF(600.25 + width * 40, 1050.5)), width});
        }
        // Back and forth over five lines, then back along the middle one,
        // ending a little past where the lines start, turned each of four
        // ways: the last segments lie on ink already laid but for the end's
        // cap, which reaches a little further. Passing them over together
        // must not leave that out.
        int cell = 0;
        for (int turn = 0; turn < 4; ++turn) {
            for (int width : {16, 40}) {
                for (double past : {0.25, 0.5, 0.75, 1.5, 3.0}) {
                    QList<QPointF> local;
                    for (int line = 0; line < 5; ++line)
                        for (int i = 0; i < 20; ++i)
                            local << QPointF(line % 2 ? 72 - 8 * i : 8 * i - 80, (line - 2) * 8);
                    for (int i = 0; i < 20; ++i)
                        local << QPointF(72 - 8 * i, 0);
                    local << QPointF(-80 - past, 0);
                    const QPointF centre(110.25 + (cell % 6) * 140, 110.5 + (cell / 6) * 140);
                    QList<QPointF> turned;
                    for (const QPointF &q : std::as_const(local)) {
                        const QPointF r = turn == 0 ? q
                            : turn == 1           ? QPointF(-q.y(), q.x())
                            : turn == 2           ? -q
                                                  : QPointF(q.y(), -q.x());
                        turned << centre + r;
                    }
                    polylines.append({turned, width});
                    ++cell;
                }
            }
        }
    } else if (kind == 2) {
        // A pen moved faster than the pointer is sampled: long segments at
        // every slope, each band meeting a few columns of their boxes.
        quint32 seed = 7;
        for (int width : {1, 2, 3, 4, 5, 8, 13, 20, 40}) {
            for (int k = 0; k < 6; ++k) {
                QList<QPointF> points = DrawCost::jumpingPointsFrom(30, seed++);
                // Some reach off the page on every side.
                if (k == 5)
                    for (QPointF &p : points)
                        p = QPointF(p.x() * 1.3 - 290, p.y() * 1.4 - 215);
                addStroke(page, points, width, QColor(20 + 20 * k, 60, 160 - 10 * k, 150 + 20 * k));
                polylines.append({points, width});
            }
        }
        // Nearly level and nearly upright, off by a fraction of a pixel.
        for (int width : {1, 2, 6}) {
            polylines.append({{QPointF(10.5, 300.25), QPointF(1900.5, 301), QPointF(12, 302.5)}, width});
            polylines.append({{QPointF(900.25, 5.5), QPointF(900.75, 1070), QPointF(901.5, 8)}, width});
        }
    } else {
        QList<QPointF> path = DrawCost::scribble(45000);
        // Off the page's left edge and past its bottom as well.
        for (QPointF &p : path)
            p = QPointF(p.x() * 2.1 - 500, p.y() * 1.3);
        addStroke(page, path, 8, QColor(30, 30, 160, 200));
        addStroke(page, DrawCost::scribble(62500), 20, QColor(160, 30, 30));
        addStroke(page, DrawCost::scribble(3000), 3, QColor(30, 160, 30, 120));
        for (int width : {8, 20})
            brushes << rowBrushThrough(DrawCost::scribble(30000 + width),
                                       DrawCost::bandColours(3, 170), width);
    }
    auto paint = [&](const PaintSwitches &switches) {
        const PaintSwitches::Use use(switches);
        QImage image = blank();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        page.toDrawElement(&painter, 0, nullptr, false);
        for (RowBrush *brush : brushes)
            brush->toDraw(&painter, nullptr);
        for (const auto &[points, width] : std::as_const(polylines)) {
            served &= StrokeRaster::drawRoundPolyline(&painter, points.constData(),
                                                      int(points.size()), width,
                                                      QColor(160, 60, 20, 190));
            QList<QPointF> beside = points;
            for (QPointF &p : beside)
                p += QPointF(700, 0);
            served &= StrokeRaster::drawBevelPolyline(&painter, beside.constData(),
                                                      int(beside.size()), width,
                                                      QColor(20, 60, 160, 220));
        }
        return image;
    };
    for (bool wide : {true, false}) {
        PaintSwitches switches;
        switches.wideKernel = wide;
        const QImage spans = paint(switches);
        switches.spansOnly = false;
        const QImage boxes = paint(switches);
        QVERIFY(spans != blank());
        QVERIFY2(spans == boxes, wide ? "two rows at a time" : "four pixels at a time");
        QVERIFY2(served, "a polyline went to the stroker");
    }
    qDeleteAll(brushes);
}

void TestStrokeRaster::rowBrushBandsLookAsBefore_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("handwriting, 3 colours") << 0 << 1.0;
    QTest::newRow("scribble, sharp turns and reversals") << 1 << 1.0;
    QTest::newRow("translucent bands crossing themselves") << 2 << 1.0;
    QTest::newRow("short steps, widths 1 to 20") << 3 << 1.0;
    QTest::newRow("a click") << 4 << 1.0;
    QTest::newRow("scribble at a thumbnail's scale") << 1 << 0.125;
    QTest::newRow("handwriting zoomed in") << 0 << 1.75;
}

// The row brush's bands are painted by the rasteriser with bevel joins; the
// page must look as it did when QPainter's stroker painted each band's path
// with the band's pen (round caps, bevel joins).
void TestStrokeRaster::rowBrushBandsLookAsBefore()
{
    QFETCH(int, kind);
    QFETCH(qreal, scale);
    QList<RowBrush *> brushes;
    switch (kind) {
    case 0: {
        QList<QPointF> points;
        double x = 200, y = 300, heading = 0.3;
        for (int i = 0; i < 400; ++i) {
            heading += 0.06 * std::sin(i * 0.05);
            x += 4 * std::cos(heading);
            y += 4 * std::sin(heading);
            points << QPointF(x, y);
        }
        brushes << rowBrushThrough(points, {Qt::red, QColor(0, 160, 0), Qt::blue}, 10);
        break;
    }
    case 1:
        brushes << rowBrushThrough(DrawCost::scribble(700), DrawCost::bandColours(6), 8);
        break;
    case 2: {
        QList<QPointF> loop;
        for (int i = 0; i <= 240; ++i) {
            const double t = i * 0.05;
            loop << QPointF(800 + 300 * std::sin(t), 500 + 200 * std::sin(2 * t) + i * 0.3);
        }
        brushes << rowBrushThrough(loop, DrawCost::bandColours(4, 110), 14);
        break;
    }
    case 3: {
        int row = 0;
        for (int width : {1, 2, 3, 5, 8, 12, 20}) {
            QList<QPointF> zigzag;
            for (int i = 0; i < 40; ++i)
                zigzag << QPointF(60 + i * (width + 12), 80 + row * 140 + (i % 3) * (width + 6));
            brushes << rowBrushThrough(zigzag, DrawCost::bandColours(3), width);
            ++row;
        }
        break;
    }
    default:
        brushes << rowBrushThrough({QPointF(500, 500)}, DrawCost::bandColours(5), 12);
        break;
    }
    QImage reference = blank();
    {
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(scale, scale);
        for (RowBrush *brush : brushes)
            for (int k = 0; k < brush->getBandCount(); ++k) {
                const QList<QPointF> band = brush->getBandPoints(k);
                if (band.isEmpty())
                    continue;
                QPainterPath path(band.first());
                for (int i = 1; i < band.size(); ++i)
                    path.lineTo(band.at(i));
                painter.setPen(QPen(QBrush(brush->getPenColor().at(k)), brush->getPenWidth(),
                                    Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
                painter.drawPath(path);
            }
    }
    QImage picture = blank();
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(scale, scale);
        for (RowBrush *brush : brushes)
            brush->toDraw(&painter, nullptr);
    }
    qDeleteAll(brushes);
    verifyLooksAlike(reference, picture);
}

void TestStrokeRaster::bandsInBulkLookAsOneByOne_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("width");
    // The stroke given a point that is no number, which this way cannot
    // serve: the call stops there (-1: none).
    QTest::addColumn<int>("broken");
    // The bands' alpha (-1: opaque and see-through in turn) and how many
    // there are: opaque bands hide the ones before them.
    QTest::addColumn<int>("alpha");
    QTest::addColumn<int>("colours");
    QTest::newRow("a short scribble, on one thread") << 300 << 8 << -1 << 150 << 5;
    QTest::newRow("a long scribble, shared out over threads") << 30000 << 20 << -1 << 150 << 5;
    QTest::newRow("a long thin scribble, shared out over threads") << 20000 << 3 << -1 << 150 << 5;
    QTest::newRow("a long scribble whose fourth stroke cannot be served")
        << 30000 << 20 << 3 << 150 << 5;
    QTest::newRow("a short scribble whose second stroke cannot be served")
        << 300 << 8 << 1 << 150 << 5;
    QTest::newRow("opaque bands, a short scribble") << 300 << 8 << -1 << 255 << 16;
    QTest::newRow("opaque bands, a long scribble") << 30000 << 8 << -1 << 255 << 16;
    QTest::newRow("opaque bands, a long wide scribble") << 30000 << 20 << -1 << 255 << 16;
    QTest::newRow("opaque bands, a long thin scribble") << 20000 << 3 << -1 << 255 << 16;
    QTest::newRow("opaque and see-through bands in turn") << 20000 << 9 << -1 << -1 << 16;
    QTest::newRow("more opaque bands than are measured together") << 4000 << 8 << -1 << 255 << 21;
    QTest::newRow("opaque bands whose seventh cannot be served") << 4000 << 8 << 7 << 255 << 16;
}

// A row brush hands all its bands to the rasteriser at once, with round and
// bevelled strokes allowed side by side in one call; each band must still
// be laid over the ones before it exactly as painting them one by one lays
// it (see-through colours, so that the order shows).
void TestStrokeRaster::bandsInBulkLookAsOneByOne()
{
    QFETCH(int, points);
    QFETCH(int, width);
    QFETCH(int, broken);
    QFETCH(int, alpha);
    QFETCH(int, colours);
    QList<QColor> bandColours = DrawCost::bandColours(colours, std::max(alpha, 0));
    for (int k = 0; k < colours; ++k)
        if (alpha < 0)
            bandColours[k].setAlpha(k % 2 ? 140 : 255);
    RowBrush *brush = rowBrushThrough(DrawCost::scribble(points), bandColours, width);
    QList<QPointF> across = DrawCost::scribble(points / 2);
    for (QPointF &p : across)
        p = QPointF(p.y() * 1.7 + 100, p.x() * 1.1);
    QList<StrokeRaster::Polyline> lines;
    lines << StrokeRaster::Polyline{across.constData(), int(across.size()), qreal(width + 3),
                                    QColor(20, 160, 90, 140), false};
    const QList<QList<QPointF>> bands = [&] {
        QList<QList<QPointF>> all;
        for (int k = 0; k < brush->getBandCount(); ++k)
            all << brush->getBandPoints(k);
        return all;
    }();
    for (int k = 0; k < bands.size(); ++k)
        lines << StrokeRaster::Polyline{bands.at(k).constData(), int(bands.at(k).size()),
                                        qreal(width), brush->getPenColor().at(k), true};
    QList<QPointF> unservable;
    if (broken >= 0) {
        unservable = QList<QPointF>(lines.at(broken).points,
                                    lines.at(broken).points + lines.at(broken).count);
        unservable[unservable.size() / 2].setX(std::nan(""));
        lines[broken].points = unservable.constData();
    }
    const int served = broken >= 0 ? broken : int(lines.size());
    QImage bulk = blank();
    QImage brushAlone = blank();
    {
        QPainter painter(&bulk);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QCOMPARE(StrokeRaster::drawPolylines(&painter, lines.constData(), int(lines.size())),
                 served);
        QPainter byBrush(&brushAlone);
        byBrush.setRenderHint(QPainter::Antialiasing, true);
        brush->toDraw(&byBrush, nullptr);
    }
    QImage oneByOne = blank();
    QImage bandByBand = blank();
    {
        QPainter painter(&oneByOne);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainter byBand(&bandByBand);
        byBand.setRenderHint(QPainter::Antialiasing, true);
        for (int k = 0; k < lines.size(); ++k) {
            const StrokeRaster::Polyline &line = lines.at(k);
            if (k >= served) {
                // The brush itself hands such a band to the stroker.
                continue;
            }
            if (!line.bevel) {
                QVERIFY(StrokeRaster::drawRoundPolyline(&painter, line.points, line.count,
                                                        line.width, line.colour));
                continue;
            }
            QVERIFY(StrokeRaster::drawBevelPolyline(&painter, line.points, line.count,
                                                    line.width, line.colour));
            QVERIFY(StrokeRaster::drawBevelPolyline(&byBand, line.points, line.count,
                                                    line.width, line.colour));
        }
    }
    delete brush;
    QVERIFY(bulk != blank());
    QVERIFY(bulk == oneByOne);
    if (broken < 0)
        QVERIFY(brushAlone == bandByBand);
}

// Strokes painted together are measured last first where a later opaque
// one can hide earlier ones, and the earlier ones skip what it hides.
// Whatever strokes a page or a brush hands over (thin and wide, round and
// bevelled, opaque and see-through, dots, repeated points, points off the
// picture, more strokes than are measured together, a shifted or scaled
// painter), the picture must be the very one painting them one after
// another gives.
void TestStrokeRaster::strokesHidingOneAnotherLookAsOneByOne()
{
    QRandomGenerator random(20261213);
    auto real = [&](double low, double high) { return low + random.bounded(high - low); };
    const qreal widths[] = {1, 2.5, 4, 7, 8, 9, 15, 16, 20, 33, 48};
    for (int trial = 0; trial < 150; ++trial) {
        const QSize size(120 + random.bounded(240), 90 + random.bounded(180));
        const int strokes = 2 + random.bounded(trial % 3 ? 10 : 40);
        QList<QList<QPointF>> points;
        QList<StrokeRaster::Polyline> lines;
        for (int k = 0; k < strokes; ++k) {
            QList<QPointF> pts;
            const int count = 2 + random.bounded(trial % 5 ? 60 : 700);
            QPointF at(real(0, size.width()), real(0, size.height()));
            const int shape = random.bounded(7);
            for (int i = 0; i < count; ++i) {
                if (shape == 1) // jumping about, past the picture's edges
                    at = QPointF(real(-60, size.width() + 60), real(-60, size.height() + 60));
                else if (shape == 2) // level and upright steps, as ruled lines
                    at += i % 2 ? QPointF(real(-30, 30), 0) : QPointF(0, real(-30, 30));
                else if (shape > 2) // a scribble
                    at += QPointF(real(-14, 14), real(-14, 14));
                // shape 0: a dot, one point over and over
                pts << at;
                if (shape == 3 && i % 3 == 0)
                    pts << at;
            }
            points << pts;
            QColor colour = QColor::fromHsv(random.bounded(360), 40 + random.bounded(215),
                                            random.bounded(256));
            if (random.bounded(4) == 0)
                colour.setAlpha(1 + random.bounded(254));
            lines << StrokeRaster::Polyline{nullptr, int(pts.size()),
                                            widths[random.bounded(int(std::size(widths)))], colour,
                                            random.bounded(2) == 1};
        }
        for (int k = 0; k < strokes; ++k)
            lines[k].points = points.at(k).constData();
        const int mapping = trial % 4;
        const QPointF shift(real(-20, 20), real(-20, 20));
        auto setUp = [&](QPainter &painter) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            if (mapping == 1)
                painter.translate(shift);
            else if (mapping == 2)
                painter.scale(1.5, 1.5);
            else if (mapping == 3)
                painter.setClipRect(QRect(10, 7, size.width() / 2, size.height() - 20));
        };
        const QColor ground = trial % 2 ? QColor(Qt::white) : QColor(Qt::transparent);
        QImage bulk(size, QImage::Format_ARGB32_Premultiplied);
        bulk.fill(ground);
        QImage oneByOne = bulk;
        {
            QPainter painter(&bulk);
            setUp(painter);
            QCOMPARE(StrokeRaster::drawPolylines(&painter, lines.constData(), strokes), strokes);
        }
        {
            QPainter painter(&oneByOne);
            setUp(painter);
            for (const StrokeRaster::Polyline &line : std::as_const(lines))
                QVERIFY(line.bevel ? StrokeRaster::drawBevelPolyline(&painter, line.points, line.count,
                                                                     line.width, line.colour)
                                   : StrokeRaster::drawRoundPolyline(&painter, line.points, line.count,
                                                                     line.width, line.colour));
        }
        if (bulk != oneByOne)
            QFAIL(qPrintable(QStringLiteral("trial %1 (%2 strokes): %3 pixels differ")
                                 .arg(trial)
                                 .arg(strokes)
                                 .arg(differingPixels(bulk, oneByOne))));
    }
}

// A round-joined stroke's points are mapped onto the device once for all
// its rows and shares, and a thin pen's segment leaves out of its box the
// rows it finds covered; the picture must be the very one measuring every
// segment's whole box from points mapped as it is placed gives, whatever
// the turns (straight on, slight bends, sharp turns, back the very way it
// came, steps of a thousandth of a pixel, points repeated or all but
// repeated, past the picture's edges), for long strokes shared out over
// threads, in bulk and one by one, under plain, shifted, scaled and clipped
// painters, with both measures.
void TestStrokeRaster::roundStrokesPaintAlikeWhateverTheMeasure()
{
    QRandomGenerator random(20261214);
    auto real = [&](double low, double high) { return low + random.bounded(high - low); };
    for (int trial = 0; trial < 160; ++trial) {
        const QSize size(100 + random.bounded(260), 80 + random.bounded(200));
        const int strokes = 1 + random.bounded(6);
        QList<QList<QPointF>> points;
        QList<StrokeRaster::Polyline> lines;
        for (int k = 0; k < strokes; ++k) {
            QList<QPointF> pts;
            const int count = 2 + random.bounded(trial % 8 ? 50 : 1500);
            QPointF at(real(-20, size.width() + 20), real(-20, size.height() + 20));
            double heading = real(0, 2 * M_PI);
            const int shape = random.bounded(6);
            for (int i = 0; i < count; ++i) {
                pts << at;
                double step = real(0.5, 25);
                if (shape == 0) { // slight bends
                    heading += real(-0.05, 0.05);
                } else if (shape == 1) { // back the very way it came, and along it again
                    at = pts.first() + (i % 2 ? step : 0) * QPointF(std::cos(heading), std::sin(heading));
                    if (i % 4 == 3)
                        heading += real(-0.3, 0.3);
                    continue;
                } else if (shape == 2) { // sharp turns
                    heading += real(2.5, 3.8);
                } else if (shape == 3) { // steps from a thousandth of a pixel
                    heading += real(-2, 2);
                    step = std::pow(10.0, real(-3, 1.2));
                } else if (shape == 4) { // repeated and all but repeated points
                    heading += real(-1.5, 1.5);
                    if (random.bounded(3) == 0)
                        pts << at;
                    if (random.bounded(3) == 0)
                        pts << at + QPointF(real(-1e-3, 1e-3), real(-1e-3, 1e-3));
                } else { // jumping about, past the picture's edges
                    at = QPointF(real(-60, size.width() + 60), real(-60, size.height() + 60));
                    continue;
                }
                at += step * QPointF(std::cos(heading), std::sin(heading));
            }
            points << pts;
            QColor colour = QColor::fromHsv(random.bounded(360), 40 + random.bounded(215),
                                            random.bounded(256));
            if (random.bounded(3) == 0)
                colour.setAlpha(1 + random.bounded(254));
            // Thin pens most: those are the ones whose boxes are read by rows.
            const qreal width = random.bounded(3) ? real(0.5, 12) : real(12, 60);
            lines << StrokeRaster::Polyline{nullptr, int(pts.size()), width, colour, false};
        }
        for (int k = 0; k < strokes; ++k)
            lines[k].points = points.at(k).constData();
        const int mapping = trial % 5;
        const QPointF shift(real(-20, 20), real(-20, 20));
        const qreal scale = real(0.6, 2.2);
        const bool bulk = trial % 2 == 0;
        // The switches go to the rasteriser as arguments here, not through
        // the thread's.
        PaintSwitches switches;
        switches.wideKernel = trial % 3 != 0;
        auto paint = [&](bool spansOnly) {
            switches.spansOnly = spansOnly;
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(trial % 2 ? QColor(Qt::white) : QColor(Qt::transparent));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            if (mapping == 1)
                painter.translate(shift);
            else if (mapping == 2)
                painter.scale(scale, scale);
            else if (mapping == 3)
                painter.setClipRect(QRect(10, 7, size.width() / 2, size.height() - 20));
            else if (mapping == 4)
                painter.scale(0.75, 0.75);
            if (bulk)
                return StrokeRaster::drawPolylines(&painter, lines.constData(), strokes, switches) == strokes
                    ? image
                    : QImage();
            for (const StrokeRaster::Polyline &line : std::as_const(lines))
                if (!StrokeRaster::drawRoundPolyline(&painter, line.points, line.count, line.width,
                                                     line.colour, switches))
                    return QImage();
            return image;
        };
        const QImage spans = paint(true);
        const QImage boxes = paint(false);
        QVERIFY2(!spans.isNull() && !boxes.isNull(), "a stroke went to the stroker");
        if (spans != boxes)
            QFAIL(qPrintable(QStringLiteral("trial %1 (%2 strokes): %3 pixels differ")
                                 .arg(trial)
                                 .arg(strokes)
                                 .arg(differingPixels(spans, boxes))));
    }
}

// Painting shares its work out over threads kept between draws; callers on
// several threads at once (a thumbnail drawn beside the page) and shares
// that share out work of their own must each still see every share run
// exactly once before their call returns.
static int threadsOfProcess()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The threads painting keeps between draws end once left without work, so
// an idle board holds none of their memory, and the next draw starts them
// again and still runs every share once.
void TestStrokeRaster::keptThreadsEndWhenIdle()
{
    DrawingThreadPool &pool = DrawingThreadPool::shared();
    pool.setIdleEnd(std::chrono::milliseconds(100));
    auto restore = qScopeGuard([&] { pool.setIdleEnd(std::chrono::milliseconds(2000)); });
    // Threads kept from earlier cases wait out the idle time they began with.
    QTRY_COMPARE_WITH_TIMEOUT(pool.threadsKept(), 0, 30000);

    for (int round = 0; round < 2; ++round) {
        std::vector<std::atomic<int>> runs(6);
        for (std::atomic<int> &r : runs)
            r = 0;
        runInShares(6, [&](int share) { runs[size_t(share)]++; });
        for (size_t share = 0; share < runs.size(); ++share)
            QCOMPARE(runs[share].load(), 1);
        QCOMPARE(pool.threadsKept(), 5);
        // Qt's own pooled threads may end meanwhile, never start.
        const int running = threadsOfProcess();
        QTRY_COMPARE_WITH_TIMEOUT(pool.threadsKept(), 0, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(threadsOfProcess() <= running - 5, 30000);
    }

    // Calls coming faster than the idle time keep the threads.
    pool.setIdleEnd(std::chrono::milliseconds(1000));
    for (int call = 0; call < 10; ++call) {
        std::atomic<int> ran{0};
        runInShares(4, [&](int) { ran++; });
        QCOMPARE(ran.load(), 4);
        QCOMPARE(pool.threadsKept(), 3);
        QTest::qSleep(20);
    }
}

void TestStrokeRaster::sharesRunOnceEachWhoeverCalls()
{
    std::atomic<int> wrong{0};
    auto caller = [&](int seed) {
        for (int call = 0; call < 300; ++call) {
            const int shares = 1 + (seed + call) % 8;
            std::vector<std::atomic<int>> runs(static_cast<size_t>(shares));
            for (std::atomic<int> &r : runs)
                r = 0;
            runInShares(shares, [&](int share) {
                runs[size_t(share)]++;
                if (share == shares - 1 && call % 5 == 0) {
                    std::atomic<int> inner{0};
                    runInShares(3, [&](int) { inner++; });
                    if (inner != 3)
                        wrong++;
                }
            });
            for (const std::atomic<int> &r : runs)
                if (r != 1)
                    wrong++;
        }
    };
    std::vector<std::thread> callers;
    for (int seed = 1; seed < 4; ++seed)
        callers.emplace_back(caller, seed);
    caller(0);
    for (std::thread &t : callers)
        t.join();
    QCOMPARE(wrong.load(), 0);

    // A child forked from a process whose threads are kept (the damaged-file
    // tests paint in one) has none of them: its shares must run all the same.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        std::atomic<int> ran{0};
        runInShares(4, [&](int) { ran++; });
        _exit(ran == 4 ? 0 : 1);
    }
    int status = 0;
    QElapsedTimer clock;
    clock.start();
    pid_t done = 0;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && clock.elapsed() < 10000)
        usleep(2000);
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        QFAIL("a forked child's shares never ran");
    }
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void TestStrokeRaster::figuresReachingFarOffLookAsBefore_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qreal>("scale");
    const char *names[] = {"pencil", "fountain pen", "row pen", "elastic line", "fill figure",
                           "row brush"};
    for (int kind = 0; kind < 6; ++kind) {
        QTest::newRow(qPrintable(QStringLiteral("%1 at half size").arg(names[kind]))) << kind << 0.5;
        QTest::newRow(qPrintable(QStringLiteral("%1 at a thumbnail's scale").arg(names[kind])))
            << kind << 0.125;
    }
}

// A figure with a point far off the page is cut to what shows before it is
// stroked or filled. It must look as the whole figure looks: here painted
// once into a picture (which cuts nothing) and played back onto the image,
// at sizes where the stroker's cost for the whole figure stays small.
void TestStrokeRaster::figuresReachingFarOffLookAsBefore()
{
    QFETCH(int, kind);
    QFETCH(qreal, scale);
    FigureContainer *fc = nullptr;
    switch (kind) {
    case 0: fc = DrawCost::farPencil(); break;
    case 1: fc = DrawCost::farFountainPen(); break;
    case 2: fc = DrawCost::farRowPen(); break;
    case 3: fc = DrawCost::farElasticLine(); break;
    case 4: {
        // A gradient spans the whole region, not only what shows.
        QPainterPath region;
        region.moveTo(QPointF(100, 100));
        region.lineTo(DrawCost::farPoint());
        region.lineTo(QPointF(100, 900));
        region.closeSubpath();
        CFillAttributeClass fill(false);
        fill.setFillStyle(4);
        QList<QColor> colours{Qt::red, Qt::blue};
        QList<float> positions{0.0f, 1.0f};
        fill.setGradientFillAttri(1, &colours, &positions, 2);
        fc = DrawCost::placed(new FillFigure(region, &fill));
        break;
    }
    default:
        fc = DrawCost::placed(DrawCost::drawn(new RowBrush(DrawCost::bandColours(3), 9),
                                              DrawCost::farPath()));
        break;
    }
    const QSize size(qRound(1920 * scale), qRound(1080 * scale));
    const qreal toSize = scale;
    // A picture plays a pen thinner than a pixel back fainter than a
    // painter draws it: the thin pencil and line are held against their
    // path as it shows on the board instead, drawn straight onto the image.
    FigureContainer *seenNear = kind == 0 ? DrawCost::farPencil(DrawCost::farPathSeenNear())
        : kind == 3                       ? DrawCost::farElasticLine(DrawCost::farPathSeenNear())
                                          : nullptr;
    QPicture whole;
    if (!seenNear) {
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing, true);
        fc->toDraw(&painter, false, nullptr);
    }
    QImage reference = blank(size);
    {
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(toSize, toSize);
        if (seenNear)
            seenNear->toDraw(&painter, false, nullptr);
        else
            painter.drawPicture(0, 0, whole);
    }
    delete seenNear;
    QImage picture = blank(size);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(toSize, toSize);
        fc->toDraw(&painter, false, nullptr);
    }
    delete fc;
    verifyLooksAlike(reference, picture);
}

void TestStrokeRaster::segmentsReachingFarOffAreCutFirst_data()
{
    QTest::addColumn<QPointF>("far");
    QTest::addColumn<bool>("bevel");
    QTest::newRow("far to the right, round joins") << QPointF(3e7, 2e6) << false;
    QTest::newRow("far below, bevel joins") << QPointF(-1e6, 4e7) << true;
    QTest::newRow("far up and left, bevel joins") << QPointF(-2e7, -3e7) << true;
}

// The rasteriser cuts a segment reaching far off the image to the image
// before measuring it: measured from its far end, single precision would
// lose it. Painted
// straight onto the image (no figure cuts it first), the stroke must look as
// it does with its far point brought in along the same line to a little
// beyond the image.
void TestStrokeRaster::segmentsReachingFarOffAreCutFirst()
{
    QFETCH(QPointF, far);
    QFETCH(bool, bevel);
    const QPointF from(130, 110);
    const QPointF towards = far - from;
    const QPointF near = from + towards * (1500 / std::hypot(towards.x(), towards.y()));
    auto paint = [&](const QPointF &end) {
        const QPointF points[] = {end, from, QPointF(170, 60), QPointF(30, 40)};
        QImage image = blank(QSize(240, 200));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const bool served = bevel
            ? StrokeRaster::drawBevelPolyline(&painter, points, 4, 9, QColor(20, 90, 200))
            : StrokeRaster::drawRoundPolyline(&painter, points, 4, 9, QColor(20, 90, 200));
        return served ? image : QImage();
    };
    const QImage cut = paint(far);
    const QImage brought = paint(near);
    QVERIFY(!cut.isNull() && !brought.isNull());
    QVERIFY(brought != blank(QSize(240, 200)));
    int worst = 0;
    for (int y = 0; y < cut.height(); ++y)
        for (int x = 0; x < cut.width(); ++x)
            worst = qMax(worst, levelDifference(cut.pixel(x, y), brought.pixel(x, y)));
    // Either end may round its distances differently by a level.
    QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
}

QTEST_MAIN(TestStrokeRaster)
#include "tst_strokeraster.moc"
