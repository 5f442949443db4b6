/*
 * Checks a fill's binary record and its painting with Qt Test. Fills are built through their
 * setters, turned into bytes by recordOf, and compared with hand-written hex or loaded by
 * readRecord into a fresh fill whose record is taken again. Because re-saving covers the stored
 * fields together, equal bytes stand in for comparing fields one by one. Painting is checked by
 * drawing onto a transparent image and sampling pixels. The page flag given to the constructor is
 * not part of the record, so a test has to choose it again before loading.
 */
#include "document/CFillAttributeClass.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>

#include <memory>
#include <functional>

using FillPtr = std::unique_ptr<CFillAttributeClass>;
using Builder = std::function<CFillAttributeClass *()>;
// Lets QVariant carry a Builder, which a QTest data column needs. The rows wrap their lambdas in
// Builder(...) so that the cell's type matches the column's type.
Q_DECLARE_METATYPE(Builder)

namespace {

// Saves into memory through a QBuffer that writes straight into `bytes`, so the array is complete
// once SaveToStream returns.
QByteArray recordOf(const CFillAttributeClass &fill)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QDataStream s(&buf);
    // Must match the version in readRecord. From this version on QDataStream writes a float in
    // eight bytes by default, as it does a double, which agrees with 1.0 appearing as
    // 3ff0000000000000 in the expected records.
    s.setVersion(QDataStream::Qt_4_6);
    fill.SaveToStream(&s);
    return bytes;
}

// Loads from a new read-only buffer and returns the loader's own verdict. Bytes left over after
// the record are not looked at here.
bool readRecord(const QByteArray &bytes, CFillAttributeClass &fill)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QDataStream s(&buf);
    s.setVersion(QDataStream::Qt_4_6);
    return fill.LoadFromStream(&s, 4.62f);
}

// Turns spaced hex text into raw bytes. The colour constants are still text and must be appended
// before the conversion, whereas defaultHatchFields() is already raw and must be appended after
// it.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Colour records: spec byte, alpha, three components, padding.
const char kWhite[] = "01 ffff ffff ffff ffff 0000 ";
// Each constant is 11 bytes: the spec byte and five 16-bit values. The trailing space keeps joined
// constants readable and is dropped by hex().
const char kBlack[] = "01 ffff 0000 0000 0000 0000 ";
const char kRed[] = "01 ffff ffff 0000 0000 0000 ";
const char kBlue[] = "01 ffff 0000 0000 ffff 0000 ";
const char kYellow[] = "01 ffff ffff ffff 0000 0000 ";

// These 46 bytes (4 + 11 + 11 + 8 + 4 + 4 + 4) are stored whatever the fill style, which is why
// the colour, gradient, picture and no-fill records contain them too.
QByteArray defaultHatchFields()
{
    // hatch style 1, black on white, width 1.0, spacings 10, line style 0
    return hex(QByteArray("00000001 ").append(kBlack).append(kWhite)
                   .append("3ff0000000000000 0000000a 0000000a 00000000"));
}

QImage checker()
{
    // Unequal sides would expose swapped axes, and the alpha of 128 would expose lost
    // transparency. Pixels with odd x + y are opaque red, the others half-transparent blue, so (1,
    // 0) is red and (0, 0) blue.
    QImage img(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, (x + y) % 2 ? qRgba(255, 0, 0, 255) : qRgba(0, 0, 255, 128));
    return img;
}

QImage canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels; without this the checks for untouched pixels would
    // read garbage.
    img.fill(Qt::transparent);
    return img;
}

// A transparent w x h canvas after `fill` painted `area` (the whole canvas
// when none is given).
QImage paintedBy(CFillAttributeClass &fill, int w, int h, QRectF area = QRectF())
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    QPainterPath path;
    path.addRect(area.isNull() ? QRectF(0, 0, w, h) : area);
    fill.toFill(&p, path);
    // The painter is still in scope at the return, so it is ended here to let go of the image
    // first.
    p.end();
    return img;
}

} // namespace

// Fills: their stored record (golden bytes, round trips, damaged input) and
// how each kind paints.
class TestFillAttribute : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests. A slot ending in _data only supplies the rows for
    // the slot it is named after.
    void goldenRecord_data();
    void goldenRecord();
    void pictureRecord();
    void emptyPictureIsStoredAsEmpty();
    void damagedRecordsAreRefused_data();
    void damagedRecordsAreRefused();
    void hostileStopCountIsRefused_data();
    void hostileStopCountIsRefused();
    void nonPositiveSpacingIsClampedWhenPainting_data();
    void nonPositiveSpacingIsClampedWhenPainting();

    void newFillPaintsWhite();
    void colourStyleFreesTheOtherKinds();
    void cloneIsIndependent();
    void hatchTileOnlyForOrdinaryFills();
    void pageHatchDrawsOverTheViewport();
    void narrowViewportGetsOnlyBackground();
    void gradientRunsByStyle();
    void otherStylesPaintNothing();
};

// Record order: fill style, fill colour, hatch fields, eight bytes that read 0 without a picture
// and 1 with one, the picture if there is one, gradient style, stop count, then the stop colours
// followed by the stop positions.
void TestFillAttribute::goldenRecord_data()
{
    QTest::addColumn<Builder>("build");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("colour") << Builder([] {
        auto *f = new CFillAttributeClass(false);
        f->setColorFillColor(Qt::red);
        return f;
    }) << hex(QByteArray("00000001 ").append(kRed)).append(defaultHatchFields())
              .append(hex("0000000000000000 00000001 00000000"));

    // The hatch arguments land in the record in call order. Width 2.5 becomes 4004000000000000,
    // and the unequal spacings 5 and 6 would reveal a swap.
    QTest::newRow("hatch") << Builder([] {
        auto *f = new CFillAttributeClass(false);
        f->setFillStyle(2);
        f->setHatchFillAttri(4, Qt::blue, Qt::yellow, 2.5f, 5, 6, 3);
        return f;
    }) << hex(QByteArray("00000002 ").append(kWhite).append("00000004 ").append(kBlue)
                  .append(kYellow)
                  .append("4004000000000000 00000005 00000006 00000003 "
                          "0000000000000000 00000001 00000000"));

    // Gives the same layout as an ordinary hatch fill: nothing in the bytes tells that this is a
    // page fill.
    QTest::newRow("page hatch") << Builder([] {
        auto *f = new CFillAttributeClass(true);
        f->setFillStyle(2);
        f->setHatchFillAttri(1, Qt::black, Qt::white, 1.0f, 10, 10, 0);
        return f;
    }) << hex(QByteArray("00000002 ").append(kWhite)).append(defaultHatchFields())
              .append(hex("0000000000000000 00000001 00000000"));

    // Three stops are passed with a count of 2, so only red at 0.25 (3fd0000000000000) and blue at
    // 1.0 (3ff0000000000000) are stored; black at 0.5 is left out.
    QTest::newRow("gradient") << Builder([] {
        auto *f = new CFillAttributeClass(false);
        f->setFillStyle(4);
        QList<QColor> colors{Qt::red, Qt::blue, Qt::black};
        QList<float> positions{0.25f, 1.0f, 0.5f};
        f->setGradientFillAttri(3, &colors, &positions, 2);
        return f;
    }) << hex(QByteArray("00000004 ").append(kWhite)).append(defaultHatchFields())
              .append(hex(QByteArray("0000000000000000 00000003 00000002 ").append(kRed)
                              .append(kBlue).append("3fd0000000000000 3ff0000000000000")));

    // An invalid QColor has spec byte 00, which keeps it distinct from opaque black with spec byte
    // 01 and the same alpha and components.
    QTest::newRow("no fill") << Builder([] {
        auto *f = new CFillAttributeClass(false);
        f->setFillStyle(0);
        f->setColorFillColor(QColor());
        return f;
    }) << hex("00000000 00 ffff 0000 0000 0000 0000").append(defaultHatchFields())
              .append(hex("0000000000000000 00000001 00000000"));
}

void TestFillAttribute::goldenRecord()
{
    QFETCH(Builder, build);
    QFETCH(QByteArray, expected);
    // The builder hands over a new object, and the unique_ptr deletes it even when a QCOMPARE
    // returns early.
    FillPtr fill(build());
    const QByteArray first = recordOf(*fill);
    QCOMPARE(first.toHex(' '), expected.toHex(' '));

    // The page flag has to come from the built fill, since the record cannot supply it.
    CFillAttributeClass back(fill->isPageFill());
    QVERIFY(readRecord(first, back));
    QCOMPARE(back.getFillStyle(), fill->getFillStyle());
    QCOMPARE(recordOf(back), first);
}

void TestFillAttribute::pictureRecord()
{
    CFillAttributeClass fill(false);
    fill.setFillStyle(3);
    fill.setPicFillImage(checker());
    const QByteArray bytes = recordOf(fill);

    // The head ends with QImage's non-null marker 00000001 and the PNG signature. The compressed
    // bytes after that depend on the PNG encoder, so they are checked by decoding and not against
    // fixed values.
    const QByteArray head = hex(QByteArray("00000003 ").append(kWhite)).append(defaultHatchFields())
                                .append(hex("0000000000000001 00000001 89504e470d0a1a0a"));
    QCOMPARE(bytes.left(head.size()).toHex(' '), head.toHex(' '));
    QVERIFY(bytes.endsWith(hex("00000001 00000000")));

    CFillAttributeClass back(false);
    QVERIFY(readRecord(bytes, back));
    QCOMPARE(back.getFillStyle(), 3);
    QVERIFY(back.getPicFillImage());
    // Decoding may yield another pixel format, so both sides are brought to ARGB32 before they are
    // compared.
    QCOMPARE(back.getPicFillImage()->convertToFormat(QImage::Format_ARGB32), checker());
    QCOMPARE(recordOf(back), bytes);

    // The picture brush is ready: the picture tiles from the origin, unscaled.
    const QImage img = paintedBy(back, 8, 6);
    // The tile is 4 x 3, so x = 5 falls on column 1 of the second tile and shows the same red as x
    // = 1.
    QCOMPARE(img.pixel(1, 0), qRgba(255, 0, 0, 255));
    QCOMPARE(img.pixel(5, 0), qRgba(255, 0, 0, 255));
    const QColor halfBlue = img.pixelColor(4, 3); // (0, 0) of the second tile
    QCOMPARE(halfBlue.alpha(), 128);
    // Blending goes through premultiplied colour, where alpha 128 can round blue down slightly,
    // hence 254 and not exactly 255.
    QVERIFY(halfBlue.blue() >= 254 && halfBlue.red() == 0);
}

// Separates holding a null image from holding no image. A path that cannot be loaded leaves a
// non-null pointer to a null QImage, and that state has to survive saving and loading.
void TestFillAttribute::emptyPictureIsStoredAsEmpty()
{
    CFillAttributeClass fill(false);
    fill.setFillStyle(3);
    fill.setPicFillAttri(QStringLiteral("/nonexistent/picture.png"));
    QVERIFY(fill.getPicFillImage());
    QVERIFY(fill.getPicFillImage()->isNull());
    const QByteArray bytes = recordOf(fill);
    // Picture present (1), QImage's null marker (0), gradient style 1, no stops.
    QVERIFY(bytes.contains(hex("0000000000000001 00000000 00000001 00000000")));

    CFillAttributeClass back(false);
    QVERIFY(readRecord(bytes, back));
    QVERIFY(back.getPicFillImage());
    QVERIFY(back.getPicFillImage()->isNull());
    QCOMPARE(recordOf(back), bytes);
}

// The three kinds make the cuts fall in the fixed fields, in the stop lists and inside the PNG
// data.
void TestFillAttribute::damagedRecordsAreRefused_data()
{
    QTest::addColumn<QByteArray>("record");
    CFillAttributeClass colour(false);
    QTest::newRow("colour") << recordOf(colour);
    CFillAttributeClass gradient(false);
    gradient.setFillStyle(4);
    QList<QColor> c{Qt::red, Qt::green, Qt::blue};
    QList<float> p{0.0f, 0.5f, 1.0f};
    gradient.setGradientFillAttri(1, &c, &p, 3);
    QTest::newRow("gradient") << recordOf(gradient);
    CFillAttributeClass picture(false);
    picture.setFillStyle(3);
    picture.setPicFillImage(checker());
    QTest::newRow("picture") << recordOf(picture);
}

void TestFillAttribute::damagedRecordsAreRefused()
{
    QFETCH(QByteArray, record);
    // Tries each proper prefix, from empty to one byte short; the 77-byte colour record gives 77
    // cuts. A fresh fill per cut keeps a partly loaded one from affecting the next.
    for (int len = 0; len < record.size(); ++len) {
        CFillAttributeClass fill(false);
        QVERIFY2(!readRecord(record.left(len), fill), qPrintable(QString::number(len)));
    }
    // Accepting the full record shows that the refusals above come from the missing bytes alone.
    CFillAttributeClass whole(false);
    QVERIFY(readRecord(record, whole));
}

void TestFillAttribute::hostileStopCountIsRefused_data()
{
    // Each tail is gradient style 1 followed by a stop count: 2147483647, then -1, then a count of
    // 2.
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("huge") << hex("00000001 7fffffff");
    QTest::newRow("negative") << hex("00000001 ffffffff");
    // Two stops need two colours and two eight-byte positions, but only one position follows, so
    // the record ends eight bytes early.
    QTest::newRow("more than the bytes left") << hex(QByteArray("00000001 00000002 ").append(kRed)
                                                         .append(kBlue).append("3ff0000000000000"));
}

void TestFillAttribute::hostileStopCountIsRefused()
{
    QFETCH(QByteArray, tail);
    QByteArray record = hex(QByteArray("00000004 ").append(kWhite)).append(defaultHatchFields())
                            .append(hex("0000000000000000"))
                            .append(tail);
    CFillAttributeClass fill(false);
    QVERIFY(!readRecord(record, fill));
}

// Six hatch styles with two spacings each, plus two huge ones, make 14 rows.
void TestFillAttribute::nonPositiveSpacingIsClampedWhenPainting_data()
{
    QTest::addColumn<int>("hatchStyle");
    QTest::addColumn<int>("spacing");
    for (int style = 1; style <= 6; ++style) {
        QTest::addRow("style %d spacing 0", style) << style << 0;
        QTest::addRow("style %d spacing -7", style) << style << -7;
    }
    // A damaged record with an absurd spacing must neither allocate a huge
    // tile nor loop long.
    QTest::newRow("style 3 spacing huge") << 3 << 0x7fffffff;
    QTest::newRow("style 6 spacing huge") << 6 << 0x7fffffff;
}

void TestFillAttribute::nonPositiveSpacingIsClampedWhenPainting()
{
    QFETCH(int, hatchStyle);
    QFETCH(int, spacing);
    // The cast turns -7 into fffffff9, and the padding turns 0 into eight digits, so the field
    // stays four bytes wide.
    QByteArray spacingHex = QByteArray::number(quint32(spacing), 16).rightJustified(8, '0');
    // The record is written by hand so that the spacing reaches the fill through the loader. Seven
    // zeros plus the style make eight digits only while the style has a single digit.
    QByteArray record = hex(QByteArray("00000002 ").append(kWhite).append("0000000")
                                .append(QByteArray::number(hatchStyle)).append(' ')
                                .append(kBlack).append(kWhite).append("3ff0000000000000 ")
                                .append(spacingHex).append(' ').append(spacingHex)
                                .append(" 00000000 0000000000000000 00000001 00000000"));

    // Read as a page background: the hatch loops over the viewport must end.
    CFillAttributeClass page(true);
    QVERIFY(readRecord(record, page));
    // Clamping belongs to painting only: loading and saving must give back the spacing unchanged,
    // even 0 or -7.
    QCOMPARE(recordOf(page), record); // the stored value itself is kept
    const QImage img = paintedBy(page, 40, 30);
    // Setting the alpha bits changes nothing only if they are already set, so this holds just for
    // alpha 255.
    QCOMPARE(img.pixel(39, 29) | 0xFF000000, img.pixel(39, 29)); // painted, opaque

    // Read as an ordinary fill: the tile is one pixel wide and high.
    CFillAttributeClass plain(false);
    QVERIFY(readRecord(record, plain));
    const QImage img2 = paintedBy(plain, 4, 4);
    // For the huge spacings no pixel is checked here; loading the record and finishing the
    // painting is the test.
    if (spacing <= 0)
        QCOMPARE(qAlpha(img2.pixel(2, 2)), 255);
}

void TestFillAttribute::newFillPaintsWhite()
{
    CFillAttributeClass fill(true);
    // The area covers pixels 2 to 6 both ways, so (8, 8) stays transparent: a plain colour fill
    // keeps to the path even when it is a page fill, unlike a page hatch.
    const QImage img = paintedBy(fill, 10, 10, QRectF(2, 2, 5, 5));
    QCOMPARE(img.pixel(4, 4), qRgba(255, 255, 255, 255));
    QCOMPARE(img.pixel(8, 8), qRgba(0, 0, 0, 0));
    FillPtr clone(fill.Clone());
    QCOMPARE(clone->isPageFill(), true);
    QCOMPARE(clone->getColorFillColor(), QColor(Qt::white));
}

void TestFillAttribute::colourStyleFreesTheOtherKinds()
{
    CFillAttributeClass fill(false);
    fill.setFillStyle(4);
    QList<QColor> c{Qt::red, Qt::green, Qt::blue, Qt::black, Qt::white};
    QList<float> p{0.0f, 0.2f, 0.4f, 0.6f, 1.0f};
    fill.setGradientFillAttri(2, &c, &p, 5);
    fill.setPicFillImage(checker());
    QCOMPARE(fill.getGradientFillCount(), 5);
    fill.setFillStyle(3); // switching between other kinds keeps everything
    QCOMPARE(fill.getGradientFillCount(), 5);
    QVERIFY(fill.getPicFillImage());
    // Switching to style 1 is what releases the picture and the stop lists, so pointers obtained
    // from the getters earlier must not be used after it.
    fill.setFillStyle(1);
    QVERIFY(!fill.getGradientFillColoList());
    QVERIFY(!fill.getGradientFillPosList());
    QVERIFY(!fill.getPicFillImage());
    QCOMPARE(fill.getGradientFillCount(), 0);
    // The gradient style 2 outlives the stops: only the count drops to 0, and the picture bytes
    // read 0.
    QVERIFY(recordOf(fill).endsWith(hex("0000000000000000 00000002 00000000")));

    CFillAttributeClass back(false);
    QVERIFY(readRecord(recordOf(fill), back));
    // A stored count of 0 loads as null lists, not as empty ones, so callers have to check the
    // pointers.
    QVERIFY(!back.getGradientFillColoList());
    QVERIFY(!back.getGradientFillPosList());
}

void TestFillAttribute::cloneIsIndependent()
{
    CFillAttributeClass fill(false);
    fill.setFillStyle(4);
    // Values that differ from the defaults make a field forgotten by Clone() show up in the
    // record.
    fill.setHatchFillAttri(3, Qt::red, Qt::green, 1.5f, 7, 8, 2);
    fill.setPicFillImage(checker());
    QList<QColor> c{Qt::red, Qt::blue};
    QList<float> p{0.0f, 1.0f};
    fill.setGradientFillAttri(2, &c, &p, 2);
    FillPtr clone(fill.Clone());
    const QByteArray before = recordOf(fill);
    QCOMPARE(recordOf(*clone), before);
    QVERIFY(clone->getPicFillImage() != fill.getPicFillImage());
    QVERIFY(clone->getGradientFillColoList() != fill.getGradientFillColoList());

    // This frees the original's picture and stop lists. A clone that shared them would now hold
    // dangling pointers, so its unchanged record shows that it owns copies.
    fill.setFillStyle(1);
    fill.setColorFillColor(Qt::black);
    QCOMPARE(recordOf(*clone), before);
    QCOMPARE(clone->getGradientFillColoList()->size(), 2);
}

void TestFillAttribute::hatchTileOnlyForOrdinaryFills()
{
    // 5 x 5 tile, two half-diagonals: continuous diagonals across tiles.
    CFillAttributeClass fill(false);
    fill.setFillStyle(2);
    fill.setHatchFillAttri(4, Qt::black, Qt::white, 2.0f, 5, 5, 1);
    const QImage img = paintedBy(fill, 20, 20);
    // Same pattern every 5 pixels, both ways.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            // Compares one tile with its neighbour to the right and with the one two tiles down.
            QCOMPARE(img.pixel(x + 5, y), img.pixel(x, y));
            QCOMPARE(img.pixel(x, y + 10), img.pixel(x, y));
        }
    bool sawLine = false, sawBack = false;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            sawLine = sawLine || img.pixel(x, y) == qRgba(0, 0, 0, 255);
            sawBack = sawBack || img.pixel(x, y) == qRgba(255, 255, 255, 255);
        }
    QVERIFY(sawLine && sawBack);

    // A page background with the same values paints over the whole viewport.
    CFillAttributeClass page(true);
    page.setFillStyle(2);
    page.setHatchFillAttri(4, Qt::black, Qt::white, 2.0f, 5, 5, 0);
    QImage whole = canvas(20, 20);
    {
        // The painter lives in its own block so that it has finished before the pixels are read.
        QPainter p(&whole);
        QPainterPath tiny;
        tiny.addRect(0, 0, 1, 1);
        page.toFill(&p, tiny);
    }
    // The path covers only pixel (0, 0), yet (19, 10) is painted: a page hatch takes its extent
    // from the viewport, not from the path.
    QCOMPARE(qAlpha(whole.pixel(19, 10)), 255);
    QCOMPARE(whole.pixel(10, 10), qRgba(0, 0, 0, 255)); // on the main diagonal
}

void TestFillAttribute::pageHatchDrawsOverTheViewport()
{
    CFillAttributeClass page(true);
    page.setFillStyle(2);
    page.setHatchFillAttri(2, Qt::black, Qt::white, 2.0f, 100, 100, 0);
    QImage img = canvas(350, 60);
    {
        QPainter p(&img);
        // An empty path is enough, because the page hatch does not take its area from it.
        page.toFill(&p, QPainterPath());
    }
    const QRgb line = qRgba(0, 0, 0, 255);
    const QRgb back = qRgba(255, 255, 255, 255);
    // With spacing 100 on a width of 350, lines fall at 100, 200 and 300. The first is one spacing
    // in from the edge, so x = 0 below shows background.
    for (int x : {100, 200, 300})
        QCOMPARE(img.pixel(x, 30), line);
    for (int x : {0, 50, 150, 250, 349})
        QCOMPARE(img.pixel(x, 30), back);
}

void TestFillAttribute::narrowViewportGetsOnlyBackground()
{
    CFillAttributeClass page(true);
    page.setFillStyle(2);
    // The spacing of 50 exceeds the 40-pixel viewport, so no line is drawn. The samples include
    // points with x = y, such as (7, 7), where the same style with spacing 5 drew its main
    // diagonal.
    page.setHatchFillAttri(4, Qt::black, Qt::yellow, 1.0f, 50, 50, 0);
    QImage img = canvas(40, 40);
    {
        QPainter p(&img);
        page.toFill(&p, QPainterPath());
    }
    for (int y = 0; y < 40; y += 7)
        for (int x = 0; x < 40; x += 7)
            QCOMPARE(img.pixel(x, y), qRgba(255, 255, 0, 255));
}

void TestFillAttribute::gradientRunsByStyle()
{
    CFillAttributeClass fill(false);
    fill.setFillStyle(4);
    QList<QColor> c{Qt::red, Qt::blue};
    QList<float> p{0.0f, 1.0f};
    fill.setGradientFillAttri(4, &c, &p, 2);
    // The gradient spans the painted area, from (10, 20) to (110, 70), and not the canvas.
    // Stretched over 130 x 90, it would already carry a blue of about 49 at (108, 68) and miss the
    // limit of 15.
    const QImage img = paintedBy(fill, 130, 90, QRectF(10, 20, 100, 50));
    // Style 4 runs from the bottom-right corner (red) to the top-left (blue).
    const QColor nearEnd = img.pixelColor(108, 68);
    const QColor nearStart = img.pixelColor(11, 21);
    QVERIFY(nearEnd.red() > 240 && nearEnd.blue() < 15);
    QVERIFY(nearStart.blue() > 240 && nearStart.red() < 15);
    QCOMPARE(img.pixel(5, 5), qRgba(0, 0, 0, 0));
}

// Style 0 draws nothing, and neither does style 3 while no picture is set. Both paint onto the
// same canvas, so one transparent pixel covers the two cases.
void TestFillAttribute::otherStylesPaintNothing()
{
    CFillAttributeClass fill(false);
    fill.setFillStyle(0);
    CFillAttributeClass noPicture(false);
    noPicture.setFillStyle(3);
    QImage img = canvas(10, 10);
    {
        QPainter p(&img);
        QPainterPath path;
        path.addRect(0, 0, 10, 10);
        fill.toFill(&p, path);
        noPicture.toFill(&p, path);
    }
    QCOMPARE(img.pixel(5, 5), qRgba(0, 0, 0, 0));
}

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in a
// source file and not in a header.
QTEST_MAIN(TestFillAttribute)
#include "tst_fillattribute.moc"
