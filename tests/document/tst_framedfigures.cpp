/*
 * Exercises the drawable figures of the document: filled regions, glyph symbols, HTML text and
 * pictures. A test builds a figure, may scale, rotate, erase, clone or reread it, and then checks
 * its getters, the pixels it leaves on a white canvas, or both. Record tests pass a figure through
 * a stream and compare what comes back with what went in. The tests share no figures or canvases,
 * so none relies on another having run. Painters sit in inner blocks so that painting has ended
 * before the image is examined.
 */
#include "document/CFillAttributeClass.h"
#include "document/FillFigure.h"
#include "document/Photograph.h"
#include "document/StringText.h"
#include "document/Symbol.h"
#include "tests/document/FigureTestUtil.h"

#include <QPainterPath>
#include <QPicture>
#include <QtMath>
#include <QtTest>

#include <memory>

using namespace FigureTestUtil;

namespace {
// The caller owns the returned object. The tests here hold it in a QScopedPointer, which works
// because FillFigure keeps a copy and does not take the pointer.
CFillAttributeClass *solidFill(QColor c)
{
    CFillAttributeClass *f = new CFillAttributeClass(false);
    f->setFillStyle(1);
    f->setColorFillColor(c);
    return f;
}

// Records one filled rectangle. The callers hand the new picture straight to a StringText and keep
// no pointer to it.
QPicture *boxPicture(int w, int h, QColor c)
{
    QPicture *pic = new QPicture();
    QPainter p(pic);
    p.fillRect(QRect(0, 0, w, h), c);
    // Closes the recording, so the picture is complete before anyone plays it.
    p.end();
    return pic;
}

// Gives one image with three kinds of pixel: opaque red on the left half, half-transparent blue at
// the top right, and full transparency at the bottom right. For 40x20, red covers x 0 to 19, blue
// covers x 20 to 39 with y 0 to 9, and the rest stays clear. Tests that look up single pixels
// depend on this split.
QImage stripes(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h, Qt::red);
    // The width is w - w / 2 and not w / 2, so an odd width leaves no uncovered column at the
    // right.
    p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(0, 0, 255, 128));
    return img;
}
} // namespace

class TestFramedFigures : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds this slot by its _data suffix and runs it first; the test of the same name
    // then runs once per row.
    void storedTableSymbolLoadsAsInstalledGlyph_data();
    void storedTableSymbolLoadsAsInstalledGlyph();
    void fillTwoRegions();
    void fillStartsStayInStepWithDroppedPoints();
    void fillOwnsItsFillAndScales();
    void fillErasingAndEmptyRecord();

    void framedRotateExtendMirror();
    void framedErasing();

    void symbolPlacementAndAlpha();
    void symbolCloneDrawsAlike();
    void symbolRecordKeepsAVisibleFill();

    void textScalesAndReedits();
    void textRecord();

    void pictureSizes();
    void pictureRecordVersions();
    void pictureDraws();
};

void TestFramedFigures::fillTwoRegions()
{
    QPainterPath region;
    region.addRect(QRectF(10, 10, 50, 50));
    region.addRect(QRectF(120, 120, 50, 50));
    QScopedPointer<CFillAttributeClass> red(solidFill(Qt::red));
    FillFigure fill(region, red.data());
    QCOMPARE(fill.getSubpathStarts().size(), 2);
    QImage img = whiteCanvas();
    {
        QPainter p(&img);
        fill.toDraw(&p, nullptr);
    }
    QVERIFY(isColour(img, 30, 30, Qt::red, 5));
    QVERIFY(isColour(img, 150, 150, Qt::red, 5));
    // Both points lie inside the overall bounds but outside the two squares, so a fill of the
    // bounding box would fail here.
    QVERIFY(isWhite(img, 90, 90));
    QVERIFY(isWhite(img, 150, 30));
    // The bounds unite both squares: from 10 to 170 on each axis, hence 160 wide and high.
    QCOMPARE(fill.getRectF(1), QRectF(10, 10, 160, 160));
    QVERIFY(!fill.getEmpty());
}

// Subpath starts are indexes into the figure's own point list, which lacks the repeated points. If
// the starts counted the two repeats, the second one would land two places past (100, 100).
void TestFramedFigures::fillStartsStayInStepWithDroppedPoints()
{
    QPainterPath region;
    region.moveTo(10, 10);
    region.lineTo(60, 10);
    region.lineTo(60, 10);  // repeated, dropped from the point list
    region.lineTo(60, 60);
    region.lineTo(60, 60);
    region.closeSubpath();
    region.moveTo(100, 100);
    region.lineTo(150, 100);
    region.lineTo(150, 150);
    region.closeSubpath();
    QScopedPointer<CFillAttributeClass> red(solidFill(Qt::red));
    FillFigure fill(region, red.data());
    const QList<int> starts = fill.getSubpathStarts();
    QCOMPARE(starts.size(), 2);
    QCOMPARE(fill.getPoint(starts.at(0)), QPointF(10, 10));
    QCOMPARE(fill.getPoint(starts.at(1)), QPointF(100, 100));
    QImage img = whiteCanvas();
    {
        QPainter p(&img);
        fill.toDraw(&p, nullptr);
    }
    // Each region is a triangle above its diagonal, where x is greater than y, so (50, 20) and
    // (140, 110) are inside. The point (80, 80) lies in the gap between them.
    QVERIFY(isColour(img, 50, 20, Qt::red, 5));
    QVERIFY(isColour(img, 140, 110, Qt::red, 5));
    QVERIFY(isWhite(img, 80, 80));
}

void TestFramedFigures::fillOwnsItsFillAndScales()
{
    QPainterPath region;
    region.addRect(QRectF(10, 10, 40, 20));
    QScopedPointer<CFillAttributeClass> mine(solidFill(Qt::green));
    FillFigure fill(region, mine.data());
    // Changing the caller's object after construction must not reach the figure, which still
    // reports green.
    mine->setColorFillColor(Qt::blue);
    QCOMPARE(fill.getFillAttriObj()->getColorFillColor(), QColor(Qt::green));
    // Scaling is about the given point. That point is the rectangle's own corner, so the corner
    // stays at (10, 10) while 40x20 becomes 80x40.
    fill.toExtend(2, 2, QPointF(10, 10));
    QCOMPARE(fill.getRectF(0), QRectF(10, 10, 80, 40));
    // The clone is taken before the fill is replaced, so its green at the end shows that it holds
    // a separate fill object.
    QScopedPointer<BaseFigure> copy(fill.Clone());
    fill.setFillAttriObj(mine.data());
    QCOMPARE(fill.getFillAttriObj()->getColorFillColor(), QColor(Qt::blue));
    QCOMPARE(static_cast<FillFigure *>(copy.data())->getFillAttriObj()->getColorFillColor(), QColor(Qt::green));
}

void TestFramedFigures::fillErasingAndEmptyRecord()
{
    QPainterPath region;
    region.addRect(QRectF(10, 10, 40, 40));
    QScopedPointer<CFillAttributeClass> red(solidFill(Qt::red));
    FillFigure fill(region, red.data());
    QList<BaseFigure *> pieces;
    QPainterPath most;
    // Reaches only to y = 45 while the square ends at y = 50. The uncovered strip is enough for
    // the erase to be refused.
    most.addRect(QRectF(0, 0, 55, 45));
    QPainterPath all;
    all.addRect(QRectF(0, 0, 60, 60));
    QVERIFY(!fill.toEraserPath(&most, &pieces, false));
    // With the last argument true the figure is not erased, even though the path covers it
    // completely.
    QVERIFY(!fill.toEraserPath(&all, &pieces, true));
    QVERIFY(fill.toEraserPath(&all, &pieces, false));
    QVERIFY(pieces.isEmpty());

    // A record with no subpath starts reads back and draws nothing.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_6);
        // The write order is the record's layout: the point count and its points, a flag, a
        // colour, the number of subpath starts, then the fill. Reader and writer must use the same
        // stream version, since Qt's encoding of its types depends on it.
        out << qint32(4) << QPointF(10, 10) << QPointF(50, 10) << QPointF(50, 50) << QPointF(10, 50) << false
            << QColor() << qint32(0);
        red->SaveToStream(&out);
    }
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_6);
    FillFigure loaded;
    QVERIFY(loaded.LoadFromStream(&in, 4.62f));
    QImage img = whiteCanvas();
    {
        QPainter p(&img);
        loaded.toDraw(&p, nullptr);
    }
    QCOMPARE(inkCount(img), 0);
}

void TestFramedFigures::framedRotateExtendMirror()
{
    Photograph pic(QPixmap::fromImage(stripes(40, 20)), 10, 20);
    // Angles are kept within -pi to pi: 7 radians comes back as 7 - 2 * pi, about 0.717.
    pic.toRotate(7, QPointF(0, 0));
    QVERIFY(qAbs(pic.getAngle() - float(7 - 2 * M_PI)) < 1e-5);
    QVERIFY(pic.getAngle() >= -M_PI && pic.getAngle() <= M_PI);

    Photograph scaled(QPixmap::fromImage(stripes(40, 20)), 10, 20);
    // Scaling about the origin moves the position too: x goes from 10 to 20 and y from 20 to 60.
    scaled.toExtend(2, 3, QPointF(0, 0));
    QCOMPARE(scaled.getXScale(), 2.0f);
    QCOMPARE(scaled.getYScale(), 3.0f);
    QCOMPARE(scaled.getX(), 20.0f);
    QCOMPARE(scaled.getY(), 60.0f);

    Photograph mirrored(QPixmap::fromImage(stripes(40, 20)), 10, 20);
    mirrored.toExtend(-1, 1, QPointF(30, 30));
    QCOMPARE(mirrored.getXScale(), -1.0f);
    // Mirroring is carried by the sign of the scale alone; the rectangle keeps a positive width of
    // 40.
    const RDefineRectStruct r = mirrored.getMoreMsgRect();
    QCOMPARE(r.xscale, -1.0f);
    QCOMPARE(r.yscale, 1.0f);
    QCOMPARE(r.rect.width(), 40.0);
}

// The picture spans x 10 to 50 and y 20 to 40. The first path covers three of its corners but not
// (50, 40), and the picture must survive that; only full coverage with the last argument false
// erases it, leaving no pieces.
void TestFramedFigures::framedErasing()
{
    Photograph pic(QPixmap::fromImage(stripes(40, 20)), 10, 20);
    QList<BaseFigure *> pieces;
    QPainterPath three;
    three.addRect(QRectF(0, 0, 60, 35));
    three.addRect(QRectF(0, 35, 20, 20));
    QPainterPath all;
    all.addRect(QRectF(0, 0, 60, 60));
    QVERIFY(!pic.toEraserPath(&three, &pieces, false));
    QVERIFY(!pic.toEraserPath(&all, &pieces, true));
    QVERIFY(pic.toEraserPath(&all, &pieces, false));
    QVERIFY(pieces.isEmpty());
    QCOMPARE(pic.getDrawRegion(), QRectF(0, 0, 1, 1));
}

void TestFramedFigures::symbolPlacementAndAlpha()
{
    QFont font("DejaVu Sans", 40);
    Symbol s("A", Qt::red, Qt::green, font, 100, 100);
    QPainterPath path;
    path.addText(QPointF(0, 0), font, "A");
    QCOMPARE(s.getAngle(), 0.0f);
    QCOMPARE(s.getXScale(), 1.0f);
    // The frame is a fifth larger than the glyph's outline in each direction.
    QCOMPARE(s.getFrameWidth(), float(1.2 * path.boundingRect().width()));
    QCOMPARE(s.getFrameHeight(), float(1.2 * path.boundingRect().height()));
    QCOMPARE(s.getLeftOffset(), s.getRightOffset());
    QCOMPARE(s.getTopOffset(), s.getBottomOffset());
    // Pen alpha is set in percent but stored on the 0 to 255 scale: 50 gives 127.5, rounded to
    // 128, and reads back as 50. The fill's alpha is untouched.
    s.setPenAlpha(50);
    QCOMPARE(s.getPenColor().alpha(), 128);
    QCOMPARE(s.getPenAlpha(), 50);
    QCOMPARE(s.getFillColor().alpha(), 255);
    QVERIFY(!s.getEmpty());
    QVERIFY(Symbol().getEmpty());
    // The outline thins as the symbol grows, down to 0.2.
    QVERIFY(qAbs(s.getOutlineWidth() - 1.5 / std::sqrt(2.0)) < 1e-9);
    Symbol big("A", Qt::red, Qt::green, font, 0, 0);
    big.toExtend(4, 4, QPointF(0, 0));
    QVERIFY(qAbs(big.getOutlineWidth() - s.getOutlineWidth() / 4) < 1e-6);
    // Scales multiply, so the symbol is now at 12. The width would be 1.06 / 12, about 0.09, and
    // the lower limit takes over. A scale of 3 alone would give about 0.35.
    big.toExtend(3, 3, QPointF(0, 0));
    QCOMPARE(big.getOutlineWidth(), 0.2);
    // The ink starts at the frame's left edge and ends at its bottom edge.
    QImage img = whiteCanvas(300, 300);
    {
        QPainter p(&img);
        s.toDraw(&p, nullptr);
    }
    // The starting values make a blank canvas fail: without ink minX stays 300 and maxY stays -1.
    int minX = img.width(), maxY = -1, green = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (isWhite(img, x, y))
                continue;
            minX = qMin(minX, x);
            maxY = qMax(maxY, y);
            green += isColour(img, x, y, Qt::green, 30) ? 1 : 0;
        }
    QVERIFY2(qAbs(minX - 100) <= 2, qPrintable(QString::number(minX)));
    QVERIFY2(qAbs(maxY - (100 + s.getFrameHeight())) <= 2, qPrintable(QString::number(maxY)));
    QVERIFY(green > 20);
    // The bounds cover the frame placed at the origin.
    const QRectF r = s.getRectF(0);
    QVERIFY(r.contains(QPointF(100, 100)));
    QVERIFY(r.contains(QPointF(100 + s.getFrameWidth() - 1, 100 + s.getFrameHeight() - 1)));
}

void TestFramedFigures::symbolCloneDrawsAlike()
{
    Symbol s("M", Qt::black, Qt::yellow, QFont("DejaVu Sans", 48), 40, 40);
    s.toRotate(0.3f, QPointF(80, 80));
    s.toExtend(1.5f, 1.5f, QPointF(80, 80));
    QScopedPointer<BaseFigure> copy(s.Clone());
    QImage a = whiteCanvas();
    QImage b = whiteCanvas();
    {
        QPainter p(&a);
        s.toDraw(&p, nullptr);
    }
    {
        QPainter p(&b);
        copy->toDraw(&p, nullptr);
    }
    // Two blank canvases would also compare equal, so the ink is counted first.
    QVERIFY(inkCount(a) > 100);
    QCOMPARE(a, b);
    // The ink lies inside the reported bounds.
    const QRectF bounds = s.getRectF(0).adjusted(-2, -2, 2, 2);
    // Every third pixel in each direction is sampled. The bounds were widened by 2 to allow for
    // antialiased edges.
    for (int y = 0; y < a.height(); y += 3)
        for (int x = 0; x < a.width(); x += 3)
            if (!isWhite(a, x, y))
                QVERIFY2(bounds.contains(x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));
}

// The fill does not come back as it was: the symbol is green inside when written, and its fill
// equals the pen colour when reread. Text, pen, offsets and frame width are preserved.
void TestFramedFigures::symbolRecordKeepsAVisibleFill()
{
    Symbol s("W", QColor(200, 30, 30), Qt::green, QFont("DejaVu Sans", 30), 20, 30);
    QScopedPointer<Symbol> loaded(reread<Symbol>(s));
    QVERIFY(loaded);
    QCOMPARE(loaded->getText(), QString("W"));
    QCOMPARE(loaded->getPenColor(), QColor(200, 30, 30));
    QCOMPARE(loaded->getFillColor(), QColor(200, 30, 30));
    QCOMPARE(loaded->getLeftOffset(), s.getLeftOffset());
    QCOMPARE(loaded->getBottomOffset(), s.getBottomOffset());
    QCOMPARE(loaded->getFrameWidth(), s.getFrameWidth());
}

void TestFramedFigures::textScalesAndReedits()
{
    // The page shows the text of the HTML, within the recording's frame.
    StringText text("<p style=\"color:#0000ff; font-size:28px\">hello hello</p>", boxPicture(100, 40, Qt::blue), 10,
                    10, QSize(300, 80));
    // The frame takes the picture's 100x40, not the 300x80 edit size passed last.
    QCOMPARE(text.getFrameWidth(), 100.0f);
    QCOMPARE(text.getFrameHeight(), 40.0f);
    QCOMPARE(text.getRectF(0), QRectF(10, 10, 100, 40));
    text.toExtend(2, 2, QPointF(10, 10));
    QCOMPARE(text.getRectF(0), QRectF(10, 10, 200, 80));
    QCOMPARE(text.getMoreMsgRect().rect, QRectF(10, 10, 200, 80));
    QImage img = whiteCanvas(250, 120);
    {
        QPainter p(&img);
        text.toDraw(&p, nullptr);
    }
    // Ink of the text, scaled with the frame, and nothing past the frame.
    int blue = 0;
    // Scans the scaled frame, x 10 to 209 and y 10 to 89. Strong blue with little red excludes the
    // white page, whose red is 255.
    for (int y = 10; y < 90; ++y)
        for (int x = 10; x < 210; ++x)
            blue += qBlue(img.pixel(x, y)) > 200 && qRed(img.pixel(x, y)) < 100;
    QVERIFY(blue > 100);
    // Starts two pixels past the frame's right edge at 210, leaving room for antialiasing.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 212; x < img.width(); ++x)
            QVERIFY(isWhite(img, x, y));

    text.toRotate(0.5f, QPointF(0, 0));
    const float x = text.getX(), angle = text.getAngle();
    // Replacing the content keeps position, angle and scale. The frame width becomes the new
    // picture's 30, unscaled.
    text.setPicAndHtmlStr(boxPicture(30, 20, Qt::red), "<p>x</p>");
    QCOMPARE(text.getX(), x);
    QCOMPARE(text.getAngle(), angle);
    QCOMPARE(text.getXScale(), 2.0f);
    QCOMPARE(text.getFrameWidth(), 30.0f);
    QCOMPARE(text.getHtmlStr(), QString("<p>x</p>"));
    QVERIFY(!text.getEmpty());
    // A null HTML string alone makes the figure count as empty; no call here clears the picture.
    text.setHtmlStr(QString());
    QVERIFY(text.getEmpty());
}

void TestFramedFigures::textRecord()
{
    StringText text("<p style=\"color:#006400; font-size:26px\"><b>tt</b></p>", boxPicture(60, 30, Qt::darkGreen), 50,
                    60, QSize(120, 45));
    QScopedPointer<StringText> loaded(reread<StringText>(text));
    QVERIFY(loaded);
    QCOMPARE(loaded->getSizeEditFrm(), QSize(120, 45));
    QCOMPARE(loaded->getHtmlStr(), text.getHtmlStr());
    QImage a = whiteCanvas();
    QImage b = whiteCanvas();
    {
        QPainter p(&a);
        text.toDraw(&p, nullptr);
    }
    {
        QPainter p(&b);
        loaded->toDraw(&p, nullptr);
    }
    int green = 0;
    // Scans the 60x30 frame of the reread figure. White has 255 in both channels, so the two
    // limits pick out dark green ink only.
    for (int y = 60; y < 90; ++y)
        for (int x = 50; x < 110; ++x)
            green += qGreen(b.pixel(x, y)) < 160 && qRed(b.pixel(x, y)) < 100;
    QVERIFY(green > 20);
    QCOMPARE(a, b);
    // A default-constructed text reports an invalid QSize as its edit size.
    QCOMPARE(StringText().getSizeEditFrm(), QSize(-1, -1));
}

void TestFramedFigures::pictureSizes()
{
    Photograph pic(QPixmap::fromImage(stripes(400, 300)), 0, 0);
    pic.toExtend(0.5f, 0.5f, QPointF(0, 0));
    QCOMPARE(pic.getWidth(), 200.0f);
    QCOMPARE(pic.getHeight(), 150.0f);
    QCOMPARE(pic.getRectF(0), QRectF(0, 0, 200, 150));
    QCOMPARE(pic.getMoreMsgRect().rect, QRectF(0, 0, 200, 150));
    // Sizes are set by changing the scale: 800 over the image's 400 gives 2. The vertical scale
    // stays 0.5, so proportions are not preserved.
    pic.setWidth(800);
    QCOMPARE(pic.getXScale(), 2.0f);
    QCOMPARE(pic.getYScale(), 0.5f);

    // Mirroring turns the scale into -2. Setting a width of 400 then gives -1, so the sign
    // survives and the picture remains mirrored.
    pic.toExtend(-1, 1, QPointF(100, 0));
    pic.setWidth(400);
    QCOMPARE(pic.getXScale(), -1.0f);
    pic.setHeight(600);
    QCOMPARE(pic.getYScale(), 2.0f);

    // A path that cannot be loaded yields an empty picture with a zero frame.
    Photograph missing(QString("/nonexistent/picture.png"), 0, 0);
    QVERIFY(missing.getEmpty());
    QCOMPARE(missing.getFrameWidth(), 0.0f);
}

void TestFramedFigures::pictureRecordVersions()
{
    Photograph pic(QPixmap::fromImage(stripes(30, 20)), 5, 6);
    QScopedPointer<Photograph> current(reread<Photograph>(pic, 4.62f));
    QVERIFY(current);
    // Both sides are brought to one format first, because QImage treats images of different
    // formats as unequal.
    QCOMPARE(current->getImage().convertToFormat(QImage::Format_ARGB32),
             pic.getImage().convertToFormat(QImage::Format_ARGB32));
    // The 4.61 form must also keep transparency: in a 30x20 image (25, 15) falls in the clear
    // quarter and (5, 5) in the red half.
    QScopedPointer<Photograph> older(reread<Photograph>(pic, 4.61f));
    QVERIFY(older);
    QCOMPARE(older->getImage().format(), QImage::Format_ARGB32);
    QCOMPARE(older->getImage().size(), QSize(30, 20));
    QCOMPARE(older->getImage().pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(older->getImage().pixelColor(25, 15).alpha(), 0);
    QCOMPARE(older->getX(), 5.0f);
}

void TestFramedFigures::pictureDraws()
{
    Photograph pic(QPixmap::fromImage(stripes(40, 20)), 50, 50);
    // The picture now covers x 50 to 129 and y 50 to 89, with the red half ending at x = 90 and
    // the blue part at y = 70.
    pic.toExtend(2, 2, QPointF(50, 50));
    QImage img = whiteCanvas();
    {
        QPainter p(&img);
        pic.toDraw(&p, nullptr);
    }
    QVERIFY(isColour(img, 60, 60, Qt::red, 5));
    // Blue with alpha 128 over white leaves 255 - 128 = 127 of red and green. The next two checks
    // hit the clear quarter and a point right of the picture.
    QVERIFY(isColour(img, 120, 60, QColor(127, 127, 255), 10));
    QVERIFY(isWhite(img, 120, 85));
    QVERIFY(isWhite(img, 140, 60));
}

void TestFramedFigures::storedTableSymbolLoadsAsInstalledGlyph_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("loadedFamily");
    QTest::addColumn<QString>("loadedText");
    // Code points above U+FFFF do not fit a single QChar, so these rows build the expected text
    // with fromUcs4. Rows whose code has no mapping expect both family and text unchanged.
    QTest::newRow("Wingdings envelope") << "Wingdings" << QString(QChar(0xF02A)) << "Symbola"
                                        << QString::fromUcs4(U"\U0001F582", 1);
    QTest::newRow("Wingdings scissors") << "Wingdings" << QString(QChar(0xF022)) << "Symbola"
                                        << QString(QChar(0x2702));
    QTest::newRow("Wingdings unmapped code kept") << "Wingdings" << QString(QChar(0xF0FF)) << "Wingdings"
                                                  << QString(QChar(0xF0FF));
    QTest::newRow("Webdings ribbon") << "Webdings" << QString(QChar(0xF0B0)) << "Symbola"
                                     << QString::fromUcs4(U"\U0001F398", 1);
    QTest::newRow("Starburst kept") << "Starburst" << QString(QChar(0xF033)) << "Starburst"
                                    << QString(QChar(0xF033));
    // Here only the family is replaced; an ordinary letter keeps its code.
    QTest::newRow("Arial letter") << "Arial" << "q" << "Liberation Sans" << "q";
}

void TestFramedFigures::storedTableSymbolLoadsAsInstalledGlyph()
{
    // Lessons made where the table's fonts exist keep loading, and draw the
    // same picture as the symbol library's cell does here.
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(QString, loadedFamily);
    QFETCH(QString, loadedText);
    Symbol s(text, Qt::red, Qt::green, QFont(family, 40), 10, 10);
    std::unique_ptr<Symbol> loaded(reread<Symbol>(s));
    QVERIFY(loaded);
    QCOMPARE(loaded->getText(), loadedText);
    QCOMPARE(loaded->getFont().family(), loadedFamily);
    // Swapping the family must not disturb the size.
    QCOMPARE(loaded->getFont().pointSize(), 40);
}

// The macro supplies main with an application object, which fonts and pixmaps need. The moc file
// is included because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestFramedFigures)
#include "tst_framedfigures.moc"
