/*
 * Flood-fills small in-memory pictures and checks the painted pixels against the outline path that
 * comes back, then checks how lists of figure containers are split and joined. The fill tests go
 * through CCommonUse::seedFill(), which paints into the image passed to it and either leaves an
 * outline in the path or sets the path pointer to null when the area is open to the border. The
 * tests therefore look at the pointer before using the path, and delete a path that survives. One
 * test carries the path on into a FillFigure and through a save and reload.
 */
#include "DocTestPages.h"

#include "document/CCommonUse.h"
#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/FillFigure.h"
#include "document/Photograph.h"
#include "document/TPageAttrList.h"

#include <QtTest>

using namespace DocTest;

namespace {

// With a one-pixel pen, drawRect() of width 40 at 20 blackens columns 20 and 60, so the white
// inside runs from 21 to 59, which is 39 pixels each way. The expected numbers in the tests below
// rest on this.
QImage canvasWithBox()
{
    // A closed black square outline from (20, 20) to (60, 60) on white.
    QImage image(100, 100, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the white must be written before anything is
    // drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(20, 20, 40, 40);
    return image;
}

} // namespace

// Qt Test calls the private slots one by one. A slot whose name ends in _data is not a test
// itself: it builds the table for the slot of the same name without the suffix, which then runs
// once per row.
class TestSeedFill : public QObject
{
    Q_OBJECT
private slots:
    void fillsInsideAClosedShape();
    void failsAtTheBorder_data();
    void failsAtTheBorder();
    void narrowGapIsNotEntered();
    void outlineCoversExactlyTheFilledPixels_data();
    void outlineCoversExactlyTheFilledPixels();
    void randomPicturesFillWhatIsReachable();
    void regionBecomesAFillFigure();
    void cleanUpAfterErasing();
    void lockedGroupIsJoinedAgain();
};

void TestSeedFill::fillsInsideAClosedShape()
{
    // The fill writes into this image and empties the seed list, so both are fresh local objects
    // here.
    QImage image = canvasWithBox();
    QVector<QPoint> seeds{QPoint(40, 40)};
    QPainterPath *region = new QPainterPath();
    CCommonUse::seedFill(seeds, region, image, Qt::blue, Qt::white);
    QVERIFY(region != nullptr);
    QVERIFY(seeds.isEmpty());
    // The outline runs along pixel edges, not pixel centres: filled columns 21 to 59 give a left
    // edge at 21 and a right edge at 60, hence a width of 39.
    QCOMPARE(region->boundingRect(), QRectF(21, 21, 39, 39));
    QVERIFY(region->contains(QPointF(40.5, 40.5)));
    QVERIFY(!region->contains(QPointF(70.5, 40.5)));
    QCOMPARE(image.pixelColor(40, 40), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(21, 21), QColor(Qt::blue));
    // The outline pixel keeps its black, and the white beyond it stays white, so the paint neither
    // covers the border line nor leaks through it.
    QCOMPARE(image.pixelColor(20, 40), QColor(Qt::black));
    QCOMPARE(image.pixelColor(70, 40), QColor(Qt::white));
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
    delete region;
}

void TestSeedFill::failsAtTheBorder_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QPoint>("seed");
    // The first three seeds lie outside the box, in white that runs to the edges of the image.
    // They differ in how near the border the seed starts: well inside, one row below the top, and
    // on the last column itself.
    QTest::newRow("open page") << canvasWithBox() << QPoint(80, 80);
    QTest::newRow("row 1") << canvasWithBox() << QPoint(40, 1);
    QTest::newRow("last column") << canvasWithBox() << QPoint(99, 40);

    // A box whose left side is missing: the white inside reaches the first
    // column and nothing else of the border.
    QImage openLeft(100, 100, QImage::Format_RGB32);
    openLeft.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is copied into the table row.
        QPainter painter(&openLeft);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawPolyline(QPolygon({QPoint(0, 20), QPoint(60, 20), QPoint(60, 60), QPoint(0, 60)}));
    }
    QTest::newRow("open to the left") << openLeft << QPoint(30, 40);
}

void TestSeedFill::failsAtTheBorder()
{
    QFETCH(QImage, image);
    QFETCH(QPoint, seed);
    QVector<QPoint> seeds{seed};
    QPainterPath *region = new QPainterPath();
    CCommonUse::seedFill(seeds, region, image, Qt::blue, Qt::white);
    // Failure shows as a null pointer, not as an empty path, so there is nothing left to delete
    // here.
    QVERIFY(region == nullptr);
}

void TestSeedFill::narrowGapIsNotEntered()
{
    // Two vertical lines with a one-pixel gap between them, inside the box.
    QImage image = canvasWithBox();
    // The lines span rows 21 to 59 and so meet the box at rows 20 and 60. That splits the inside
    // into columns 21 to 38, the single column 40, and columns 42 to 59; the seed at column 30
    // lies in the first part.
    for (int y = 21; y < 60; ++y) {
        image.setPixelColor(39, y, Qt::black);
        image.setPixelColor(41, y, Qt::black);
    }
    QVector<QPoint> seeds{QPoint(30, 40)};
    QPainterPath *region = new QPainterPath();
    CCommonUse::seedFill(seeds, region, image, Qt::red, Qt::white);
    QVERIFY(region);
    QCOMPARE(image.pixelColor(40, 40), QColor(Qt::white));
    QCOMPARE(image.pixelColor(50, 40), QColor(Qt::white));
    QCOMPARE(image.pixelColor(30, 40), QColor(Qt::red));
    delete region;

    // A seed in the gap itself: a span of one pixel is dropped.
    QVector<QPoint> gap{QPoint(40, 40)};
    region = new QPainterPath();
    CCommonUse::seedFill(gap, region, image, Qt::red, Qt::white);
    // Dropping the span is not a failure: the pointer stays set and the path is merely empty,
    // unlike the null that an open area gives.
    QVERIFY(region && region->isEmpty());
    delete region;
}

void TestSeedFill::outlineCoversExactlyTheFilledPixels_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QPoint>("seed");
    // The expected number of closed outlines and the total of their corners; -1 in either column
    // skips that check for the row.
    QTest::addColumn<int>("outlines");
    QTest::addColumn<int>("corners");

    QTest::newRow("box") << canvasWithBox() << QPoint(40, 40) << 1 << 4;

    QImage ring = canvasWithBox();
    {
        QPainter painter(&ring);
        painter.setPen(QPen(Qt::black, 1));
        // The inner rectangle blackens columns 35 to 45 and rows 30 to 42. Its white middle is cut
        // off from the seed, so the region has an outer and an inner outline with four corners
        // each: 2 outlines, 8 corners.
        painter.drawRect(35, 30, 10, 12);
    }
    QTest::newRow("box with a hole") << ring << QPoint(25, 25) << 2 << 8;

    // Two black pixels touching at a corner inside the box: the white pixels
    // either side of that corner meet only at a point there.
    QImage pinch = canvasWithBox();
    pinch.setPixelColor(30, 30, Qt::black);
    pinch.setPixelColor(31, 31, Qt::black);
    QTest::newRow("corner contact") << pinch << QPoint(45, 45) << -1 << -1;

    QImage round(100, 100, QImage::Format_RGB32);
    round.fill(Qt::white);
    {
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawEllipse(QPoint(50, 50), 35, 30);
        painter.drawEllipse(QPoint(50, 50), 10, 12);
    }
    // The seed at row 30 lies between the outer ellipse, whose top is near row 20, and the inner
    // one, whose top is near row 38. The stepped edges make the corner count impractical to state,
    // so just the two outlines are checked.
    QTest::newRow("round ring") << round << QPoint(50, 30) << 2 << -1;
}

void TestSeedFill::outlineCoversExactlyTheFilledPixels()
{
    QFETCH(QImage, image);
    QFETCH(QPoint, seed);
    QFETCH(int, outlines);
    QFETCH(int, corners);
    QVector<QPoint> seeds{seed};
    QPainterPath *region = new QPainterPath();
    CCommonUse::seedFill(seeds, region, image, Qt::blue, Qt::white);
    QVERIFY(region && !region->isEmpty());
    // Every pixel the fill painted lies inside the outline and no other does,
    // with the winding rule the fill region draws with.
    region->setFillRule(Qt::WindingFill);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool filled = image.pixelColor(x, y) == QColor(Qt::blue);
            painted += filled;
            // Half a pixel is added to test the pixel's centre; whole coordinates would fall on
            // the outline itself, where inside and outside are ambiguous.
            if (region->contains(QPointF(x + 0.5, y + 0.5)) != filled)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    // Guards against a fill that paints next to nothing and so agrees with its outline trivially.
    // The plain box paints 39 * 39 = 1521 pixels.
    QVERIFY(painted > 100);
    int moves = 0;
    // Each outline starts with one move-to element, so counting those counts the outlines. For the
    // box, 4 corners and 1 closing point make 5 elements.
    for (int i = 0; i < region->elementCount(); ++i)
        moves += region->elementAt(i).isMoveTo();
    if (outlines > 0)
        QCOMPARE(moves, outlines);
    // Only corners are kept: each outline is its corners plus the closing point.
    if (corners > 0)
        QCOMPARE(region->elementCount(), corners + moves);
    delete region;
}

namespace {

// A picture of black ink on white: rectangles, lines and single dots (runs
// one pixel wide, which the fill neither paints nor passes through), closed
// by a frame one pixel in from the edge or left open.
QImage randomPicture(QRandomGenerator &random, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    // Three pictures in four get the frame. For a width of 64 it covers columns 1 to 62, leaving a
    // one-pixel white margin around it.
    if (random.bounded(4) != 0)
        painter.drawRect(1, 1, width - 3, height - 3);
    for (int i = random.bounded(6); i > 0; --i)
        painter.drawRect(random.bounded(width), random.bounded(height), random.bounded(2, width / 2),
                         random.bounded(2, height / 2));
    for (int i = random.bounded(5); i > 0; --i)
        painter.drawLine(random.bounded(width), random.bounded(height), random.bounded(width),
                         random.bounded(height));
    // Painting has to be finished before setPixel() writes to the same image directly.
    painter.end();
    // At most one dot fewer than an eighth of the pixels: for 64 by 48 that is 0 to 383. Dots may
    // land on each other or on existing ink.
    const int dots = random.bounded(width * height / 8);
    for (int i = 0; i < dots; ++i)
        image.setPixel(random.bounded(width), random.bounded(height), qRgb(0, 0, 0));
    return image;
}

// A position off the image counts as not white, which also keeps pixel() from being called out of
// range. The mask drops the alpha byte, so just the colour is compared.
bool isWhite(const QImage &image, int x, int y)
{
    return image.valid(x, y) && (image.pixel(x, y) & 0xffffff) == 0xffffff;
}

// The length of the run of white that pixel (x, y) lies in, along its row.
int whiteRun(const QImage &image, int x, int y)
{
    if (!isWhite(image, x, y))
        return 0;
    int left = x, right = x;
    while (isWhite(image, left - 1, y))
        --left;
    while (isWhite(image, right + 1, y))
        ++right;
    return right - left + 1;
}

} // namespace

void TestSeedFill::randomPicturesFillWhatIsReachable()
{
    // A region is closed under its rows' runs of white: whatever white
    // touches a painted pixel along its row, or above or below it, is painted
    // too, unless it is a run one pixel wide. Formats read through pixel()
    // fill the same pixels as those read straight from their rows.
    QRandomGenerator random(20261217);
    int filled = 0, open = 0;
    for (int picture = 0; picture < 300; ++picture) {
        const QImage original = randomPicture(random, 64, 48);
        // Coordinates start at -2 and end at 65 across and 49 down, so some seeds lie up to two
        // pixels off the image.
        const QPoint seed(random.bounded(-2, 66), random.bounded(-2, 50));
        const QString where = QStringLiteral("picture %1, seed %2,%3").arg(picture).arg(seed.x()).arg(seed.y());

        QImage image = original;
        QVector<QPoint> seeds{seed};
        QPainterPath *region = new QPainterPath();
        CCommonUse::seedFill(seeds, region, image, Qt::blue, Qt::white);

        // Black, white and pure blue survive the trip through 16-bit colour exactly, so converting
        // back to RGB32 can be compared for equality.
        for (QImage::Format format : {QImage::Format_RGB16, QImage::Format_ARGB32_Premultiplied}) {
            QImage other = original.convertToFormat(format);
            QVector<QPoint> otherSeeds{seed};
            QPainterPath *otherRegion = new QPainterPath();
            CCommonUse::seedFill(otherSeeds, otherRegion, other, Qt::blue, Qt::white);
            QVERIFY2((otherRegion == nullptr) == (region == nullptr), qPrintable(where));
            if (region)
                QVERIFY2(other.convertToFormat(QImage::Format_RGB32) == image, qPrintable(where));
            delete otherRegion;
        }
        // An open area returns no path, so the picture is only counted and the pixel checks are
        // skipped.
        if (!region) {
            ++open;
            continue;
        }
        QVERIFY2(seeds.isEmpty(), qPrintable(where));
        ++filled;

        // Drawing the path without pen or antialiasing turns it back into pixels, which can be
        // compared with the fill's own paint one by one.
        QImage outline(image.size(), QImage::Format_RGB32);
        outline.fill(Qt::white);
        {
            QPainter painter(&outline);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::blue);
            region->setFillRule(Qt::WindingFill);
            painter.drawPath(*region);
        }
        delete region;

        const auto painted = [&image](int x, int y) {
            return image.valid(x, y) && image.pixel(x, y) == qRgb(0, 0, 255);
        };
        const bool seedPainted = painted(seed.x(), seed.y());
        // A seed on ink, off the image or in a run one pixel wide must stay unpainted; any other
        // seed must be painted.
        QVERIFY2(seedPainted == (whiteRun(original, seed.x(), seed.y()) > 1), qPrintable(where));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QString at = where + QStringLiteral(", pixel %1,%2").arg(x).arg(y);
                QVERIFY2(painted(x, y) == (outline.pixel(x, y) == qRgb(0, 0, 255)), qPrintable(at));
                if (!painted(x, y)) {
                    // Pixels that were not filled must keep their original colour.
                    QVERIFY2(image.pixel(x, y) == original.pixel(x, y), qPrintable(at));
                    continue;
                }
                QVERIFY2(isWhite(original, x, y), qPrintable(at));
                for (const QPoint n : {QPoint(x - 1, y), QPoint(x + 1, y)})
                    QVERIFY2(!isWhite(original, n.x(), n.y()) || painted(n.x(), n.y()), qPrintable(at));
                // Above and below, a run length under 2 covers ink, positions off the image and
                // one-pixel runs, none of which need paint. Along the row no such exception is
                // needed, since a white neighbour belongs to the same run.
                for (const QPoint n : {QPoint(x, y - 1), QPoint(x, y + 1)})
                    QVERIFY2(whiteRun(original, n.x(), n.y()) < 2 || painted(n.x(), n.y()), qPrintable(at));
            }
    }
    // Both outcomes come up often enough to mean something.
    QVERIFY2(filled > 50 && open > 50, qPrintable(QStringLiteral("%1 filled, %2 open").arg(filled).arg(open)));
}

void TestSeedFill::regionBecomesAFillFigure()
{
    // Two separate closed boxes filled in one go give two subpaths.
    QImage image(120, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(10, 10, 30, 30);
        painter.drawRect(60, 20, 40, 50);
    }
    QVector<QPoint> seeds{QPoint(20, 20), QPoint(80, 40)};
    QPainterPath *region = new QPainterPath();
    CCommonUse::seedFill(seeds, region, image, Qt::blue, Qt::white);
    QVERIFY(region);
    CFillAttributeClass fill(false);
    fill.setColorFillColor(Qt::green);
    auto *figure = new FillFigure(*region, &fill);
    // The figure is used from here on without the path, so it must not depend on the path still
    // existing.
    delete region;
    QCOMPARE(figure->getSubpathStarts().size(), 2);
    // The starts are indexes into the figure's points, so each must be below the count.
    for (int start : figure->getSubpathStarts())
        QVERIFY(start >= 0 && start < figure->getCount());

    // The filled region, saved with a picture on a page, reads back the same.
    TPageAttrList doc;
    TPageAttr *page = new TPageAttr(Qt::white);
    auto *fc = new FigureContainer(figure);
    fc->setRect();
    // The fill container goes in first; the cast after reading back relies on it being at index 0,
    // with the photograph behind it.
    page->getFCList()->append(fc);
    QPixmap pixmap(6, 4);
    pixmap.fill(Qt::red);
    auto *photo = new FigureContainer(new Photograph(pixmap, 200, 100));
    photo->setRect();
    page->getFCList()->append(photo);
    page->getPlayWorkList()->append(new CWorkCreate(fc));
    doc.AddPage(page);
    CFileSave saver;
    saver.toSetPageList(&doc);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(saver.writeDocument(&buffer));
    buffer.close();
    // Reopening puts the read position back at the start; after writing it stood at the end.
    buffer.open(QIODevice::ReadOnly);
    TPageAttrList read;
    QVERIFY(CFileOpen::readDocument(&buffer, &read, nullptr));
    QCOMPARE(listBytes(*read.getPageAttr(0)->getFCList()), listBytes(*page->getFCList()));
    auto *readFigure = static_cast<FillFigure *>(read.getPageAttr(0)->getFCList()->at(0)->getABFList().first());
    QCOMPARE(readFigure->getSubpathStarts(), figure->getSubpathStarts());
}

void TestSeedFill::cleanUpAfterErasing()
{
    FigureContainer *emptied = new FigureContainer();
    FigureContainer *keep = makeLine(0, 0);
    FigureContainer *group = makeLine(0, 50);
    FigureContainer *other = makeLine(0, 90);
    // The figures of other now count as part of group, while the container itself still has to be
    // deleted here.
    group->toCombination(other);
    delete other;
    group->setSelected(true);
    QList<FigureContainer *> list{emptied, keep, group};
    CCommonUse::toUnCombinationDo(&list);
    // The empty container is gone, the selected group split in place.
    QCOMPARE(list.size(), 3);
    // Compared by pointer: an unselected container must remain the same object. The parts of the
    // group are reached through the list, not through the old pointer.
    QCOMPARE(list[0], keep);
    QCOMPARE(list[1]->getFigureCount(), 1);
    QCOMPARE(list[2]->getFigureCount(), 1);
    qDeleteAll(list);
    // A null list must be accepted; returning without a crash is the whole check.
    CCommonUse::toUnCombinationDo(nullptr);
}

void TestSeedFill::lockedGroupIsJoinedAgain()
{
    FigureContainer *group = makeLine(0, 50);
    FigureContainer *other = makeLine(0, 90);
    group->toCombination(other);
    delete other;
    // The lock is what sets this case apart from the test above, where a selected but unlocked
    // group comes apart.
    group->setLocked(true);
    group->setSelected(true);
    FigureContainer *top = makeLine(0, 0);
    QList<FigureContainer *> list{group, top};
    CCommonUse::toUnCombinationDo(&list);
    QCOMPARE(list.size(), 2);
    // The group started below top at index 0 and ends up after it at index 1, still locked and
    // still holding both figures, so a locked group changes its place in the list.
    QCOMPARE(list[0], top);
    QVERIFY(list[1]->getLocked());
    QCOMPARE(list[1]->getFigureCount(), 2);
    qDeleteAll(list);

    QList<FigureContainer *> none;
    // With nothing to combine the result is null, not an empty container.
    QVERIFY(CCommonUse::toEraserLockCombination(none) == nullptr);
}

// Supplies main(). The moc output is included below because a class with Q_OBJECT defined in a
// source file needs its meta-object code in the same translation unit.
QTEST_MAIN(TestSeedFill)
#include "tst_seedfill.moc"
