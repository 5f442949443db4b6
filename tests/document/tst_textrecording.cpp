/*
 * Checks that a lesson text is drawn from its stored HTML, while the painter recording saved
 * beside it is carried along byte for byte. Helpers craft recordings by hand, write and reread
 * figures, and measure images and processor time. The tests feed them HTML at and past the bounds,
 * random documents, odd frame sizes and recordings that claim more than they hold. A typical path
 * runs from HTML to a QPicture, into a StringText, through the stream and back, and ends in an
 * image whose pixels are compared or counted. Font and glyph caches outlive a single test, so some
 * tests draw once before comparing.
 */
#include "document/CFileOpen.h"
#include "document/DocStream.h"
#include "document/CFileSave.h"
#include "document/FigureContainer.h"
#include "document/StringText.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "document/TextRecording.h"
#include "document/LessonHtml.h"
#include "document/LessonTextModel.h"
#include "tests/common/UnreadableSources.h"
#include "tests/common/TestTiming.h"
#include "tests/document/FigureTestUtil.h"

#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPicture>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QtEndian>
#include <QtTest>

#include <limits>
#include <memory>

#include <time.h>

namespace {

// Gives a deep copy, so the bytes stay valid after the picture is deleted or handed to a
// StringText. Callers rely on this when they take the bytes first and give the picture away next.
QByteArray pictureBytes(const QPicture &picture)
{
    return QByteArray(picture.data(), int(picture.size()));
}

// The picture stream version this build's writer records with.
constexpr int kPictureVersion = QDataStream::Qt_DefaultCompiledVersion;

// The picture's checksum over its data, as the library stores it in the head.
quint16 pictureChecksum(const QByteArray &data)
{
    // Skips the first 6 bytes: the 4-byte tag and the 2-byte checksum itself, which cannot be part
    // of what it sums. The sum therefore starts at the version number.
    return qChecksum(QByteArrayView(data.constData() + 6, data.size() - 6));
}

// Counts the processor time of the whole process, its other threads included, so work moved off
// the calling thread still shows up and time spent waiting does not. Two seconds and 500,000,000
// nanoseconds give 2.5. A single reading means nothing; callers subtract two.
double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The share of pixels of one picture that no pixel of the other within a
// pixel of it matches: glyphs placed a fraction of a pixel apart (a
// recording's replay puts a line's baseline on a whole pixel) differ in
// their antialiasing only, a word laid out elsewhere differs here.
double differingShare(const QImage &a, const QImage &b)
{
    // Pictures of unequal size count as wholly different, which is above whatever share a caller
    // tolerates.
    if (a.size() != b.size())
        return 1.0;
    // Two colours match when no channel is more than 64 apart; alpha is left out. Black matches
    // (60, 60, 60) but not (70, 0, 0), since the largest difference decides and not the sum.
    const auto near = [](QRgb p, QRgb q) {
        return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))})
            <= 64;
    };
    qint64 differ = 0;
    // Both directions are needed. A one-pixel line drawn in `b` alone goes unnoticed from `a`,
    // whose white pixels find white next to the line; seen from `b`, the dark pixels find nothing
    // dark in `a` and are counted.
    for (const auto &[from, to] : {std::pair<const QImage *, const QImage *>{&a, &b}, {&b, &a}}) {
        for (int y = 0; y < from->height(); ++y) {
            for (int x = 0; x < from->width(); ++x) {
                const QRgb p = from->pixel(x, y);
                bool matched = false;
                // Looks at up to nine pixels and stops at the first match. The validity test comes
                // before the read, because along the border some of the nine lie outside the
                // picture.
                for (int dy = -1; dy <= 1 && !matched; ++dy)
                    for (int dx = -1; dx <= 1 && !matched; ++dx)
                        matched = to->valid(x + dx, y + dy) && near(p, to->pixel(x + dx, y + dy));
                differ += !matched;
            }
        }
    }
    // Each pixel of both pictures was judged once, hence twice the area. For 500 x 400 pictures
    // that is 400,000 judgements, so a share of 0.002 stands for 800 of them.
    return double(differ) / (2.0 * a.width() * a.height());
}

// A text figure written the way a lesson holds it and read back.
std::unique_ptr<StringText> reread(StringText &text, bool *read = nullptr)
{
    std::unique_ptr<StringText> loaded(FigureTestUtil::reread<StringText>(text));
    // Null means that the reader refused the record. The flag says the same for a caller that
    // wants to compare the outcome with an expected value.
    if (read)
        *read = loaded != nullptr;
    return loaded;
}

// Draws on white with the text turned about the middle of the image, and turns it back afterwards.
// Without the second turn a later call would add its angle to this one, and two drawings of the
// same text could not be compared.
QImage drawn(StringText &text, int w, int h, float angle)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    if (angle != 0)
        text.toRotate(angle, QPointF(w / 2.0, h / 2.0));
    QPainter painter(&image);
    text.toDraw(&painter, nullptr);
    painter.end();
    if (angle != 0)
        text.toRotate(-angle, QPointF(w / 2.0, h / 2.0));
    return image;
}

// Counts pixels darker than 200 of 255, so the faint edge pixels of antialiased glyphs are left
// out and a blank white image gives 0. Rows are read as QRgb, which requires a 32-bit image such
// as the ones made here.
int inkPixels(const QImage &image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(row[x]) < 200;
    }
    return ink;
}

// A recording made by hand: the writer's head, the given records and the
// end, with the count and checksum the library expects.
QByteArray craft(const QList<QPair<quint8, QByteArray>> &records, int extraClaimed = 0)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(kPictureVersion);
    s.writeRawData("QPIC", 4);
    // The first zero holds the checksum's place. The sum can be taken once everything after it is
    // written, and is then patched in at bytes 4 and 5.
    s << quint16(0) << quint16(kPictureVersion) << quint16(0);
    s << quint8(30) << quint8(4) << qint32(0) << qint32(0) << qint32(200) << qint32(60);
    // The end record counts as one too. With one record given and `extraClaimed` at 5, the head
    // claims 7 records while 2 are held.
    s << quint32(records.size() + 1 + extraClaimed);
    for (const auto &r : records) {
        s << r.first;
        // Lengths below 255 fit the single length byte. From 255 on, that byte holds 255 as a mark
        // and the true length follows in 32 bits: a payload of 32 bytes writes 32, one of 300
        // writes 255 and then 300.
        if (r.second.size() < 255)
            s << quint8(r.second.size());
        else
            s << quint8(255) << qint32(r.second.size());
        s.writeRawData(r.second.constData(), int(r.second.size()));
    }
    s << quint8(31) << quint8(0);
    // Must come after the last write, since the end record is summed as well. The high byte goes
    // first, matching the big-endian order the stream uses: 0x1234 is stored as 0x12, 0x34.
    const quint16 sum = pictureChecksum(out);
    out[4] = char(sum >> 8);
    out[5] = char(sum & 0xff);
    return out;
}

// Lets `write` fill a byte array through a stream of the same version as the head that `craft`
// writes. Fonts, pens and brushes are streamed differently from version to version, so a mismatch
// would damage records that are meant to be sound.
template <typename Write>
QByteArray payload(Write write)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(kPictureVersion);
    write(s);
    return out;
}

// Writes a path whose element count may be a lie: a negative `claimed` means the true count,
// anything else is written as given. Two elements with 400,000,000 claimed leave 40 bytes of
// element data, 20 apiece, behind a count that would need 8 GB.
QByteArray pathPayload(const QList<QPair<qint32, QPointF>> &elements, qint32 claimed = -1)
{
    return payload([&](QDataStream &s) {
        s << (claimed < 0 ? qint32(elements.size()) : claimed);
        for (const auto &e : elements)
            s << e.first << e.second.x() << e.second.y();
        s << qint32(0) << qint32(Qt::OddEvenFill);
    });
}

// A PNG that has a header and an end but no pixel data between them, with zeros where its check
// values belong. The size is therefore a pure claim: 60,000 x 60,000 pixels at four bytes each
// would take 14.4 GB, yet the whole payload is little over a hundred bytes.
QByteArray pngHead(quint32 w, quint32 h)
{
    return payload([&](QDataStream &s) {
        s << QRectF(0, 0, 10, 10) << qint32(1);
        s.writeRawData("\x89PNG\r\n\x1a\n", 8);
        s << quint32(13);
        s.writeRawData("IHDR", 4);
        s << w << h << quint8(8) << quint8(6) << quint8(0) << quint8(0) << quint8(0) << quint32(0);
        s << quint32(0);
        s.writeRawData("IEND", 4);
        s << quint32(0);
        s << QRectF(0, 0, 10, 10);
    });
}

// A recording made by the program's own recorder, for the rows that damage sound bytes rather than
// build them by hand. The picture is owned here and deleted on return, after its bytes are copied.
QByteArray realRecording()
{
    QTextDocument doc;
    doc.setHtml(QStringLiteral("<p>Hello <b>there</b></p>"));
    std::unique_ptr<QPicture> picture(TextRecording::record(&doc));
    return pictureBytes(*picture);
}

// Names no colour, so it draws without red and `anyRed` can tell it from the red recordings. Its
// 20 pt letters leave well over the 50 dark pixels that the drawing checks ask for.
const QString kHtml = QStringLiteral("<p style=\"font-size:20pt\">Fallback text</p>");

} // namespace

// Qt Test finds the tests by their being private slots. A slot ending in _data fills the table for
// the slot of the same name without the ending, which then runs once per row; a slot without such
// a partner runs once.
class TestTextRecording : public QObject
{
    Q_OBJECT
private slots:
    void htmlBounds_data();
    void htmlBounds();
    void editorOutputWithinHtmlBounds();
    void lessonDocumentLoadsNoResource();
    void writerTextsDrawAsRecordedAfterReading();
    void hostileRecordings_data();
    void hostileRecordings();
    void textBeyondBoundsIsDamage();
    void editFrameIsCheckedAsRead_data();
    void editFrameIsCheckedAsRead();
    void hostileLessonsOpenAndDraw_data();
    void hostileLessonsOpenAndDraw();
    void aTextDrawnOnceKeepsItsGlyphsAndDrawsTheSame_data();
    void aTextDrawnOnceKeepsItsGlyphsAndDrawsTheSame();
};

// Pairs HTML with the verdict expected of it, often as one row at a bound and another just past
// it. Rows built from the LessonHtml constants move with them, but rows with a fixed number, and
// the depths spelled out in row names, have to be adjusted by hand when a bound changes.
void TestTextRecording::htmlBounds_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("accepted");
    auto repeat = [](const QString &s, int n) { return s.repeated(n); };
    const QChar noFont(0x0378);
    QTest::newRow("plain") << QStringLiteral("hello") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("paragraphs left open") << repeat(QStringLiteral("<p>a"), LessonHtml::kMaxBlocks) << true;
    QTest::newRow("list items left open")
        << QStringLiteral("<ul>") + repeat(QStringLiteral("<li><b>x</b>"), 3000) + QStringLiteral("</ul>") << true;
    // Two cells open per repeat, so half the bound in repeats reaches it exactly. A bound of 1,000
    // would give 500 repeats here, and 501 rows with 1,002 cells in the "too many cells" row
    // below.
    QTest::newRow("table cells and rows left open")
        << QStringLiteral("<table>") + repeat(QStringLiteral("<tr><td>a<td>b"), LessonHtml::kMaxTableCells / 2)
               + QStringLiteral("</table>")
        << true;
    QTest::newRow("tables nested 6 deep")
        << repeat(QStringLiteral("<table><tr><td>"), LessonHtml::kMaxTableDepth) + QStringLiteral("x")
               + repeat(QStringLiteral("</td></tr></table>"), LessonHtml::kMaxTableDepth)
        << true;
    // Each level doubles the time Qt takes to lay the text out.
    QTest::newRow("tables nested 7 deep")
        << repeat(QStringLiteral("<table><tr><td>"), LessonHtml::kMaxTableDepth + 1) + QStringLiteral("x")
               + repeat(QStringLiteral("</td></tr></table>"), LessonHtml::kMaxTableDepth + 1)
        << false;
    QTest::newRow("a style sheet is no text")
        << QStringLiteral("<style>") + QString(100000, QLatin1Char('p')) + QStringLiteral("</style>x") << true;
    QTest::newRow("text at the bound") << QString(LessonHtml::kMaxText, QLatin1Char('a')) << true;
    QTest::newRow("tables nested 5000 deep") << repeat(QStringLiteral("<table><tr><td>"), 5000) << false;
    QTest::newRow("divs nested 100000 deep") << repeat(QStringLiteral("<div>"), 100000) << false;
    QTest::newRow("spans nested 65 deep") << repeat(QStringLiteral("<span>"), 65) << false;
    QTest::newRow("2 million characters no font has") << QString(2000000, noFont) << false;
    QTest::newRow("text over the bound") << QString(LessonHtml::kMaxText + 1, QLatin1Char('a')) << false;
    // An entity is five characters of source but one of text, so this is one character of text too
    // many in a source five times as long.
    QTest::newRow("entities over the bound") << repeat(QStringLiteral("&amp;"), LessonHtml::kMaxText + 1) << false;
    QTest::newRow("too many cells")
        << QStringLiteral("<table>") + repeat(QStringLiteral("<tr><td></td><td></td></tr>"), LessonHtml::kMaxTableCells / 2 + 1)
        << false;
    QTest::newRow("too many columns") << QStringLiteral("<table><tr>") + repeat(QStringLiteral("<td></td>"), LessonHtml::kMaxTableColumns + 1)
                                      << false;
    QTest::newRow("too many elements") << repeat(QStringLiteral("<br>"), LessonHtml::kMaxElements + 1) << false;
    // Holds no text at all: the tag's own four characters on top of `kMaxLength` spaces carry the
    // source past its bound.
    QTest::newRow("source over the bound") << QStringLiteral("<p ") + QString(LessonHtml::kMaxLength, QLatin1Char(' ')) + QStringLiteral(">")
                                           << false;
}

// Holds two entry points to the same verdict: what `withinBounds` accepts must lay out, and what
// it refuses must make `layOut` return null as well. A bound changed in one place alone fails
// here.
void TestTextRecording::htmlBounds()
{
    QFETCH(QString, html);
    QFETCH(bool, accepted);
    CpuTimer clock;
    QCOMPARE(LessonHtml::withinBounds(html), accepted);
    // The check itself is timed too, because it has to reject huge input, such as 100,000 nested
    // elements, without doing the work it is there to prevent.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    if (accepted) {
        // What passes lays out in good time.
        clock.restart();
        QVERIFY(TextRecording::layOut(html, QSize(624, 400), QSizeF(100, 40)));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    } else {
        // `layOut` is called without asking `withinBounds` first, so it has to refuse by itself
        // and callers need no check of their own.
        QVERIFY(!TextRecording::layOut(html, QSize(624, 400), QSizeF(100, 40)));
    }
}

void TestTextRecording::editorOutputWithinHtmlBounds()
{
    // The editor's own HTML for what a teacher can make, including a paste
    // of a long text and one beyond the bounds, which is cut to fit.
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat f;
    // Neighbouring runs must differ in format, or the document would join them into one and the
    // run count would stay far below the bound. The hue moves on with every step and the weight
    // alternates, so no two neighbours are alike.
    for (int i = 0; i < LessonHtml::kMaxRuns; ++i) {
        f.setForeground(QColor::fromHsv(i % 360, 255, 200));
        f.setFontPointSize(6 + i % 90);
        f.setFontWeight(i % 2 ? QFont::Bold : QFont::Normal);
        c.insertText(QStringLiteral("w"), f);
        if (i % 100 == 99)
            c.insertBlock();
    }
    // Adds 400 empty cells after the full number of runs, so that the two kinds of content have to
    // fit the bounds together.
    c.insertTable(20, 20);
    QVERIFY(LessonHtml::withinBounds(doc.toHtml()));
    const QString bounded = TextRecording::boundedHtml(&doc);
    // Content within the bounds has to come through unshortened: nothing may be cut from a
    // document that already fits.
    QCOMPARE(bounded, doc.toHtml());

    QTextDocument huge;
    huge.setPlainText(QString(200000, QLatin1Char('x')));
    const QString html = TextRecording::boundedHtml(&huge);
    QVERIFY(LessonHtml::withinBounds(html));
    // Looks at the document after the call. More than 1,000 of its 200,000 letters must be left,
    // so meeting the bounds by emptying the text would fail.
    QVERIFY(huge.toPlainText().size() > 1000);
}

// Names sources outside the lesson in several places of the HTML and checks that none is loaded. A
// plain QTextDocument serves as the control, and LessonTextDocument is what is being tested.
void TestTextRecording::lessonDocumentLoadsNoResource()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const UnreadableSources unreadable(dir.path(), 40);
    QVERIFY(unreadable.made());
    const QString png = unreadable.picture, fifo = unreadable.pipe;
    // A plain document reads the local picture: the case this guards.
    QTextDocument plain;
    plain.setHtml(QStringLiteral("<img src=\"%1\">").arg(png));
    // Proves that the picture can be loaded at all. Without this the checks below could pass
    // merely because the file was missing or broken.
    QVERIFY(!plain.resource(QTextDocument::ImageResource, QUrl::fromLocalFile(png)).isNull());

    CpuTimer clock;
    // Covers a local file by path and by URL, a device, a pipe, inline data and a network address.
    // /dev/zero has no end, and opening a pipe that nobody writes to blocks, so a document that
    // read either would not get as far as the checks.
    const QStringList sources = {png, QUrl::fromLocalFile(png).toString(), QStringLiteral("/dev/zero"), fifo,
                                 QStringLiteral("data:image/png;base64,iVBORw0KGgo="),
                                 QStringLiteral("http://127.0.0.1:9/x.png")};
    for (const QString &src : sources) {
        LessonTextDocument doc;
        // `arg` replaces every %1, so one source is tried as page background, image, table
        // background and style sheet at once.
        doc.setHtml(QStringLiteral("<body background=\"%1\"><img src=\"%1\"><table background=\"%1\"><tr><td>x</td></tr></table>"
                                   "<link rel=\"stylesheet\" href=\"%1\"></body>")
                        .arg(src));
        std::unique_ptr<QPicture> picture(TextRecording::record(&doc));
        QVERIFY(picture);
        // The image it names is nothing: the file was not read.
        QCOMPARE(qvariant_cast<QImage>(doc.resource(QTextDocument::ImageResource, QUrl(src))).size(), QSize(1, 1));
        // No red from the local picture reaches the drawing.
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        picture->play(&p);
        p.end();
        bool anyRed = false;
        // Stops at the first red pixel; the local picture is what would bring red in, as the text
        // and the page are black and white.
        for (int y = 0; y < image.height() && !anyRed; ++y)
            for (int x = 0; x < image.width() && !anyRed; ++x)
                anyRed = image.pixel(x, y) == qRgb(255, 0, 0);
        QVERIFY2(!anyRed, qPrintable(src));
    }
    QVERIFY(clock.elapsed() < 10000);
}

// Builds 160 random documents and follows each as the editor would: to bounded HTML, back into a
// document, to a recording, into a StringText, and through the stream. Afterwards the recording
// must be the same bytes, the reread text must draw the very same pixels, and both must resemble
// the editor's own drawing. The fixed seed repeats the sequence from run to run, but the installed
// fonts take part in the draws, so case numbers need not match between machines.
void TestTextRecording::writerTextsDrawAsRecordedAfterReading()
{
    QRandomGenerator rng(4711);
    const QStringList installed = QFontDatabase::families();
    QStringList families = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif"),
                            QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Ubuntu"), QStringLiteral("NoSuchFont")};
    for (int i = 0; i < 6 && !installed.isEmpty(); ++i)
        families << installed.at(rng.bounded(int(installed.size())));
    // Mixes scripts, a right-to-left piece, a tab, an emoji, combining marks and a character
    // without a glyph, so that one run can change font or direction part of the way through.
    const QStringList pieces = {QStringLiteral("Hello"), QStringLiteral(" "), QStringLiteral("中文繁體字"),
                                QStringLiteral("\t"), QStringLiteral("ا لعربية"), QStringLiteral("😀"),
                                QString(QChar(0x0378)), QStringLiteral("x²+y"), QStringLiteral("Wg"),
                                QStringLiteral("\u00e9\u0301")};
    const QTextCharFormat::UnderlineStyle underlines[] = {
        QTextCharFormat::NoUnderline, QTextCharFormat::SingleUnderline, QTextCharFormat::DashUnderline,
        QTextCharFormat::DotLine, QTextCharFormat::DashDotLine, QTextCharFormat::WaveUnderline};
    const int cases = 160;
    for (int n = 0; n < cases; ++n) {
        QTextDocument doc;
        // The editor always lays its text out at its text area's width.
        const int layoutWidth = 50 + rng.bounded(1200);
        doc.setTextWidth(layoutWidth);
        QTextCursor c(&doc);
        // The kind matters in the first rounds alone: case 0 stays empty, cases 1 and 9 get the
        // long paste, and the other 157 are built from random runs.
        const int kind = n % 8;
        if (kind == 0 && n < 8) {
            // empty
        } else if (kind == 1 && n < 16) {
            // A long text of one format, as a paste.
            c.insertText(QStringLiteral("Long text of a lesson, 中文. ").repeated(600));
        } else {
            const int runs = 1 + rng.bounded(40);
            for (int r = 0; r < runs; ++r) {
                QTextCharFormat f;
                f.setFontFamilies({families.at(rng.bounded(int(families.size())))});
                f.setFontPointSize(std::array<double, 8>{6, 8, 12, 18, 36, 72, 99, 150}[rng.bounded(8)]);
                f.setFontWeight(rng.bounded(2) ? QFont::Bold : QFont::Normal);
                f.setFontItalic(rng.bounded(2));
                f.setUnderlineStyle(underlines[rng.bounded(6)]);
                f.setFontStrikeOut(rng.bounded(4) == 0);
                f.setFontOverline(rng.bounded(6) == 0);
                // Alpha runs from 80 to 255, so text may be translucent but stays visible.
                f.setForeground(QColor(rng.bounded(256), rng.bounded(256), rng.bounded(256), 80 + rng.bounded(176)));
                if (rng.bounded(5) == 0)
                    f.setBackground(QColor(rng.bounded(256), rng.bounded(256), rng.bounded(256)));
                if (rng.bounded(8) == 0)
                    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                QString text;
                // Counts down to and including zero, giving one to six pieces, so a run is never
                // empty.
                for (int k = rng.bounded(6); k >= 0; --k)
                    text += pieces.at(rng.bounded(int(pieces.size())));
                c.insertText(text, f);
                // Five of the twelve values add structure after the run. A table needs a further
                // draw of one in three, so about one run in 36 starts one. The cursor then stands
                // in its first cell, later runs land inside it and tables can nest, which is why
                // the result is checked against the bounds below.
                switch (rng.bounded(12)) {
                case 0: {
                    QTextBlockFormat b;
                    b.setAlignment(std::array<Qt::Alignment, 4>{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                                                Qt::AlignJustify}[rng.bounded(4)]);
                    c.insertBlock(b);
                    break;
                }
                case 1: {
                    QTextListFormat l;
                    l.setStyle(rng.bounded(2) ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
                    l.setIndent(1 + rng.bounded(3));
                    c.insertList(l);
                    break;
                }
                case 2:
                    if (rng.bounded(3) == 0) {
                        QTextTableFormat t;
                        t.setBorder(rng.bounded(4));
                        c.insertTable(1 + rng.bounded(4), 1 + rng.bounded(4), t);
                    }
                    break;
                case 3:
                    c.insertHtml(QStringLiteral("<img src=\"missing.png\" width=\"%1\" height=\"20\">")
                                     .arg(10 + rng.bounded(200)));
                    break;
                case 4:
                    // Qt writes a rule inside a list item as a broken tag
                    // (`<li style="..."<hr />`) that it alone reads its own
                    // way; the editor writes no rule, and a pasted one is
                    // sanitised as an HTML parser reads it.
                    if (!c.currentList())
                        c.insertHtml(QStringLiteral("<hr>"));
                    break;
                default:
                    break;
                }
            }
        }
        // The editor keeps its text as HTML, takes the HTML back and records
        // what it lays out then.
        const QString html = TextRecording::boundedHtml(&doc);
        QVERIFY2(LessonHtml::withinBounds(html), qPrintable(QString::number(n)));
        LessonTextDocument edited;
        QVERIFY(LessonHtml::buildDocument(&edited, html, LessonHtml::Overflow::Refuse));
        {
            QTextDocument *source = &edited;
            // The editor's frame around the text as laid out: its text area
            // the layout's width, with the scroll bar beside it in every
            // other case, when the text is taller than the area.
            const bool scrolled = rng.bounded(2);
            // A layout width of 600 gives a frame 622 wide, or 636 when the scroll bar stands
            // beside the text. The loader has to find the way back from the frame to 600.
            const int frameWidth = int(layoutWidth) + 22 + (scrolled ? 14 : 0);
            // The scroll bar shows when the text is taller than the area at
            // the area's full width.
            source->setTextWidth(layoutWidth + (scrolled ? 14 : 0));
            const int textHeight = qRound(source->size().height());
            // A text one pixel high would leave an area of height 0 once it is made a pixel
            // shorter, so such a case is passed over.
            if (scrolled && textHeight < 2)
                continue;
            // With a scroll bar the area is one pixel shorter than the text, the least that calls
            // for one. A text 50 high gives a frame of 71 when scrolled, and of 72 to 171
            // otherwise.
            const int frameHeight = scrolled ? textHeight - 1 + 22 : textHeight + 22 + rng.bounded(100);
            // Back to the width the text is recorded at. In the scrolled case the height above was
            // measured 14 wider, and recording at that width would break the lines elsewhere.
            source->setTextWidth(layoutWidth);
            QPicture *picture = TextRecording::record(source);
            // The bytes are copied before the picture goes to the StringText, to be compared with
            // what comes back from the stream.
            const QByteArray bytes = pictureBytes(*picture);
            // What the user saw: the editor's document, cropped as its
            // recording is. (A replay of the recording itself places a
            // fallback font's glyphs a little apart from the editor's.)
            QImage recorded(500, 400, QImage::Format_ARGB32_Premultiplied);
            recorded.fill(Qt::white);
            const float angle = float(rng.bounded(628)) / 100.0f;
            StringText text(html, picture, 20, 30, QSize(frameWidth, frameHeight));
            {
                // Turned about the middle of the 500 x 400 image, the same point `drawn` uses, so
                // that `localFrame` places the editor's drawing where the text's own will be. It
                // is turned back below because `drawn` starts from an unturned text.
                text.toRotate(angle, QPointF(250, 200));
                QPainter painter(&recorded);
                painter.setTransform(text.localFrame());
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setRenderHint(QPainter::TextAntialiasing, true);
                // Draws the live document clipped to the recording's bounds. The picture has
                // already gone to `text`, so this line relies on the text keeping it alive.
                source->drawContents(&painter, QRectF(picture->boundingRect()));
                painter.end();
                text.toRotate(-angle, QPointF(250, 200));
            }
            auto loaded = reread(text);
            QVERIFY2(loaded, qPrintable(QStringLiteral("case %1: %2").arg(n).arg(html.left(400))));
            QVERIFY(loaded->getPicture());
            QCOMPARE(pictureBytes(*loaded->getPicture()), bytes);
            QCOMPARE(QSizeF(loaded->getFrameWidth(), loaded->getFrameHeight()),
                     QSizeF(text.getFrameWidth(), text.getFrameHeight()));
            // The first use of a font face may still be settling its glyph
            // cache; both are drawn once before they are compared.
            drawn(text, 500, 400, angle);
            drawn(*loaded, 500, 400, angle);
            const QImage before = drawn(text, 500, 400, angle);
            // No tolerance here: the text before saving and after reading go through the same
            // drawing code, so the smallest difference means that something was lost on the way.
            QCOMPARE(drawn(*loaded, 500, 400, angle), before);
            // Here the drawing paths differ, so a small share is allowed: less than 0.002 of the
            // 400,000 judgements, or under 800.
            const double share = differingShare(before, recorded);
            QVERIFY2(share < 0.002, qPrintable(QStringLiteral("case %1 (%2 scrolled %3): %4 of the pixels differ: %5")
                                                   .arg(n).arg(layoutWidth).arg(scrolled).arg(share).arg(html.left(300))));
        }
    }
}

// There is no column for an expected result, since every row expects the same: the recording is
// kept untouched and the text is drawn from its HTML. `craft` supplies a fitting count and
// checksum, which leaves the oddity in the row's name to stand out. The rows near the end start
// from finished bytes and alter or cut them.
void TestTextRecording::hostileRecordings_data()
{
    QTest::addColumn<QByteArray>("recording");
    using Records = QList<QPair<quint8, QByteArray>>;
    // A sound payload of two points, 32 bytes long. Rows below reuse it whole, with one byte more
    // and cut to 20 bytes.
    const QByteArray line = payload([](QDataStream &s) { s << QPointF(0, 0) << QPointF(100, 40); });
    // One point is present. Setting memory aside for the claimed 300 million, at 16 bytes each,
    // would take 4.8 GB.
    QTest::newRow("polygon claiming 300 million points")
        << craft({{13, payload([](QDataStream &s) { s << quint32(300000000) << 1.0 << 2.0 << qint8(0); })}});
    QTest::newRow("polyline claiming 4 billion points")
        << craft({{12, payload([](QDataStream &s) { s << quint32(0xfffffff0) << 1.0 << 2.0; })}});
    QTest::newRow("path claiming 400 million elements")
        << craft({{25, pathPayload({{0, QPointF(0, 0)}, {1, QPointF(5, 5)}}, 400000000)}});
    QTest::newRow("path element of a bad type")
        << craft({{25, pathPayload({{0, QPointF(0, 0)}, {7, QPointF(5, 5)}})}});
    QTest::newRow("curve without its data")
        << craft({{25, pathPayload({{0, QPointF(0, 0)}, {2, QPointF(5, 5)}, {1, QPointF(9, 9)}})}});
    QTest::newRow("path starting with curve data")
        << craft({{25, pathPayload({{3, QPointF(0, 0)}, {1, QPointF(5, 5)}})}});
    {
        // A curve takes three elements, so 8,193 of them after the starting point make 24,580
        // elements, all really present, unlike in the rows that merely claim a count.
        QList<QPair<qint32, QPointF>> curves = {{0, QPointF(0, 0)}};
        for (int i = 0; i < 8193; ++i)
            curves << qMakePair(2, QPointF(i, 1e5)) << qMakePair(3, QPointF(-1e5, i)) << qMakePair(3, QPointF(i, i));
        QTest::newRow("too many curves") << craft({{25, pathPayload(curves)}});
    }
    // 1,500,001 is the starting element plus three for each of 500,000 curves, while the four
    // elements written make up a single curve.
    QTest::newRow("path claiming half a million curves")
        << craft({{62, pathPayload({{0, QPointF(0, 0)}, {2, QPointF(1e6, 0)}, {3, QPointF(0, 1e6)}, {3, QPointF(9, 9)}}, 1500001)
                           + QByteArray(1, 2)}});
    {
        // Two records per round and no restore anywhere, so 200,000 records pile up a state that a
        // player would have to keep for each level.
        Records saves;
        const QByteArray clip = payload([](QDataStream &s) {
            s << quint32(8 + 16) << qint32(10) << quint32(1) << QRect(0, 0, 100, 100) << qint8(2);
        });
        for (int i = 0; i < 100000; ++i)
            saves << qMakePair(quint8(32), QByteArray()) << qMakePair(quint8(61), clip);
        QTest::newRow("100000 nested saves and clips") << craft(saves);
    }
    QTest::newRow("restore without a save") << craft({{33, QByteArray()}});
    QTest::newRow("nested begin") << craft({{30, payload([](QDataStream &s) { s << quint32(1000000); })}});
    QTest::newRow("cubic bezier of one point")
        << craft({{14, payload([](QDataStream &s) { s << QPolygon({QPoint(1, 1)}); })}});
    QTest::newRow("points record the player does not skip")
        << craft({{22, payload([](QDataStream &s) { s << QPolygonF({QPointF(1, 1)}) << qint32(0) << qint32(1); })}});
    QTest::newRow("unknown record") << craft({{199, QByteArray(4, 0)}});
    QTest::newRow("record longer than its fields") << craft({{4, line + QByteArray(1, 0)}});
    QTest::newRow("record shorter than its fields") << craft({{4, line.left(20)}});
    QTest::newRow("more records claimed than held") << craft({{4, line}}, 5);
    QTest::newRow("coordinate far off")
        << craft({{4, payload([](QDataStream &s) { s << QPointF(0, 0) << QPointF(1e12, 40); })}});
    QTest::newRow("not a number")
        << craft({{5, payload([](QDataStream &s) { s << QRectF(0, 0, qQNaN(), 40); })}});
    QTest::newRow("pen 100000 wide")
        << craft({{46, payload([](QDataStream &s) { s << QPen(Qt::black, 100000); })}, {4, line}});
    QTest::newRow("custom dash pattern of nothing")
        << craft({{46, payload([](QDataStream &s) {
                       QPen pen(Qt::black, 1);
                       pen.setDashPattern({0.0, 0.0});
                       s << pen;
                   })},
                  {4, line}});
    QTest::newRow("gradient brush")
        << craft({{47, payload([](QDataStream &s) { s << QBrush(QLinearGradient(0, 0, 1, 1)); })}});
    QTest::newRow("font of 50000 points")
        << craft({{45, payload([](QDataStream &s) {
                       QFont font(QStringLiteral("DejaVu Sans"));
                       font.setPointSizeF(50000);
                       s << font;
                   })}});
    QTest::newRow("text item in a font of 50000 pixels")
        << craft({{21, payload([](QDataStream &s) {
                       QFont font(QStringLiteral("DejaVu Sans"));
                       font.setPixelSize(50000);
                       s << QPointF(0, 20) << QStringLiteral("W") << font << quint32(0) << 1.0 << -1.0;
                   })}});
    QTest::newRow("text item at a scale of a million")
        << craft({{21, payload([](QDataStream &s) {
                       s << QPointF(0, 20) << QStringLiteral("W") << QFont(QStringLiteral("DejaVu Sans"), 12)
                         << quint32(0) << 1.0e6 << -1.0;
                   })}});
    {
        const QString noFont(70000, QChar(0x0378));
        QTest::newRow("70000 characters no font has")
            << craft({{21, payload([&](QDataStream &s) {
                           s << QPointF(0, 20) << noFont << QFont(QStringLiteral("DejaVu Sans"), 12) << quint32(0)
                             << 1.0 << -1.0;
                       })}});
    }
    QTest::newRow("world transform scaling a billion times")
        << craft({{55, payload([](QDataStream &s) { s << QTransform::fromScale(1e9, 1e9) << qint8(0); })}});
    QTest::newRow("perspective transform")
        << craft({{55, payload([](QDataStream &s) { s << QTransform(1, 0, 0.5, 0, 1, 0, 0, 0, 1) << qint8(0); })}});
    QTest::newRow("picture claiming 60000 x 60000 pixels") << craft({{17, pngHead(60000, 60000)}});
    QTest::newRow("region claiming a million rectangles")
        << craft({{61, payload([](QDataStream &s) { s << quint32(8 + 16) << qint32(10) << quint32(1000000) << QRect(0, 0, 9, 9) << qint8(1); })}});
    QTest::newRow("region of another kind")
        << craft({{61, payload([](QDataStream &s) { s << quint32(8) << qint32(6) << quint32(0) << qint8(1); })}});
    QTest::newRow("opacity of 5") << craft({{66, payload([](QDataStream &s) { s << 5.0; })}});
    QByteArray sum = realRecording();
    // The mask is not zero, so the middle byte is sure to change while the checksum in the head
    // stays as it was.
    sum[sum.size() / 2] = char(sum[sum.size() / 2] ^ 0x5a);
    QTest::newRow("wrong checksum") << sum;
    QByteArray version = craft({{4, line}});
    // Byte 7 is the low half of the version, which follows the 4-byte tag and the 2-byte checksum.
    version[7] = char(kPictureVersion + 1);
    QTest::newRow("other stream version") << version;
    QTest::newRow("not a picture") << QByteArray("QPIX and then some bytes of anything at all");
    QTest::newRow("cut short") << realRecording().left(40);
}

// Saves a genuine text, swaps the recording inside the saved bytes, and loads the result. This way
// everything around the recording is what the program's writer produces, and a refusal could come
// from the recording alone.
void TestTextRecording::hostileRecordings()
{
    QFETCH(QByteArray, recording);
    // In a text object the recording is never replayed: it is kept as read,
    // to be written again, and the text is drawn from the stored HTML, in
    // good time. The text's record is the editor's, its recording swapped.
    QByteArray record;
    {
        LessonTextDocument doc;
        doc.setHtml(kHtml);
        // The width that belongs to a frame of 400, the same frame the StringText is given below,
        // so record and frame agree.
        doc.setTextWidth(TextRecording::textWidthInFrame(400));
        QPicture *good = TextRecording::record(&doc);
        const QByteArray goodBytes = pictureBytes(*good);
        StringText text(kHtml, good, 10, 10, QSize(400, 100));
        QDataStream out(&record, QIODevice::WriteOnly);
        // Must be the version set on the reading stream further down, or the fields would be taken
        // apart differently from how they were put together.
        out.setVersion(QDataStream::Qt_4_6);
        text.SaveToStream(&out);
        QByteArray length(4, 0), swapped(4, 0);
        qToBigEndian(quint32(goodBytes.size()), length.data());
        qToBigEndian(quint32(recording.size()), swapped.data());
        // Searches for the length together with the bytes, so the match is the whole field with
        // its length in front. It cannot be at the very start, where the record's leading numbers
        // stand.
        const qsizetype at = record.indexOf(length + goodBytes);
        QVERIFY(at > 0);
        // Replaces the length along with the content, or the reader would run past the new
        // recording or stop short of it. A recording of 40 bytes gets the length 00 00 00 28.
        record.replace(at, 4 + goodBytes.size(), swapped + recording);
    }
    const double start = processorSeconds();
    QDataStream in(record);
    in.setVersion(QDataStream::Qt_4_6);
    // These two numbers open the record and are taken off here, as `LoadFromStream` is called with
    // the stream standing behind them.
    qint16 id = 0, zero = 0;
    in >> id >> zero;
    auto loaded = std::make_unique<StringText>();
    const bool read = loaded->LoadFromStream(&in, 4.62f);
    QVERIFY(read);
    QVERIFY(loaded->getPicture());
    // Unusual bytes are not tidied or dropped: the size, the order and even a wrong checksum have
    // to come through as they were.
    QCOMPARE(pictureBytes(*loaded->getPicture()), recording);
    QCOMPARE(loaded->getHtmlStr(), kHtml);
    const QImage board = drawn(*loaded, 1920, 1080, 0);
    // Covers reading and drawing together, so cost cannot hide by moving from one to the other.
    const double spent = processorSeconds() - start;
    QVERIFY2(spent < 1.0, qPrintable(QStringLiteral("%1 s").arg(spent)));
    QVERIFY(inkPixels(board) > 50);
    // What the board writes of it opens again the same.
    auto again = reread(*loaded);
    QVERIFY(again);
    QCOMPARE(pictureBytes(*again->getPicture()), recording);
}

// Has rows on both sides of the limits: the largest stored size passes and one more is refused; -1
// by -1 stands for an unset frame and passes, while -2 is refused. The extreme int values are
// there because even a small subtraction from the least int would overflow.
void TestTextRecording::editFrameIsCheckedAsRead_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<bool>("read");
    QTest::newRow("unset") << QSize(-1, -1) << true;
    QTest::newRow("an editor's") << QSize(624, 400) << true;
    QTest::newRow("dropped text's") << QSize(496, 38) << true;
    QTest::newRow("empty") << QSize(0, 0) << true;
    QTest::newRow("largest") << QSize(int(DocStream::MaxStoredReal), int(DocStream::MaxStoredReal)) << true;
    QTest::newRow("wider than any board") << QSize(int(DocStream::MaxStoredReal) + 1, 400) << false;
    QTest::newRow("least width") << QSize(std::numeric_limits<int>::min(), 400) << false;
    QTest::newRow("least height") << QSize(624, std::numeric_limits<int>::min()) << false;
    QTest::newRow("greatest height") << QSize(624, std::numeric_limits<int>::max()) << false;
    QTest::newRow("negative") << QSize(-2, 400) << false;
}

void TestTextRecording::editFrameIsCheckedAsRead()
{
    // The edit frame's size is read from the file like every other number:
    // a frame no editor has is damage, and the layout's arithmetic never
    // sees it.
    QFETCH(QSize, frame);
    QFETCH(bool, read);
    auto *picture = new QPicture;
    {
        // The inner block ends the painter before the picture is used, which completes the
        // recording. One short line is enough, as the frame is what is tested.
        QPainter painter(picture);
        painter.drawLine(0, 0, 10, 10);
    }
    StringText text(kHtml, picture, 10, 20, frame);
    bool ok = false;
    auto loaded = reread(text, &ok);
    QCOMPARE(ok, read);
    // A refused text comes back null, so the loaded one may be looked at only in this branch.
    if (read) {
        QCOMPARE(loaded->getSizeEditFrm(), frame);
        QVERIFY(inkPixels(drawn(*loaded, 400, 200, 0)) > 0);
    }
}

void TestTextRecording::textBeyondBoundsIsDamage()
{
    // Nesting, length and element counts beyond the bounds are refused with
    // the rest of the record, whatever its recording. Sizes beyond them (a
    // font of thousands of points, a border or picture wider than any page)
    // are either refused or left out by the sanitiser: what opens draws at
    // board size in good time.
    const auto recording = [] {
        // A fresh picture for each case, because each StringText is given its own. The painter is
        // destroyed as the lambda returns, which finishes the recording before the caller sees it.
        auto *p = new QPicture;
        QPainter painter(p);
        painter.drawLine(0, 0, 10, 10);
        return p;
    };
    struct Case
    {
        QString html;
        // False permits both outcomes: a null result goes unchallenged, and a loaded text is drawn
        // under the time limit.
        bool mustRefuse;
    };
    const QList<Case> cases = {
        {QStringLiteral("<table><tr><td>").repeated(5000), true},
        {QStringLiteral("<div>").repeated(100000), true},
        {QString(2000000, QChar(0x0378)), true},
        {QStringLiteral("<p style=\"font-size:5000pt\">W</p>"), false},
        {QStringLiteral("<p style=\"font-size:50000px\">W</p>"), false},
        {QStringLiteral("<p style=\"letter-spacing:-900px\">") + QString(3000, QLatin1Char('W')) + QStringLiteral("</p>"),
         false},
        {QStringLiteral("<table border=\"100000\"><tr><td>x</td></tr></table>"), false},
        {QStringLiteral("<img src=\"a.png\" width=\"90000000\" height=\"5\">"), false},
    };
    for (const Case &c : cases) {
        StringText text(c.html, recording(), 0, 0, QSize(300, 100));
        // Starts after the text is built, so the time covers writing, reading and drawing.
        CpuTimer clock;
        bool read = true;
        std::unique_ptr<StringText> loaded = reread(text, &read);
        if (c.mustRefuse) {
            QVERIFY2(!loaded, qPrintable(c.html.left(80)));
            QVERIFY(!read);
        } else if (loaded) {
            drawn(*loaded, 1920, 1080, 0);
        }
        // Up to 0.35 s on a loaded machine; built whole, these took many
        // seconds (tables laid out twice over at each of 5,000 levels).
        QVERIFY2(clock.elapsed() < 2000, qPrintable(c.html.left(80) + QStringLiteral(": %1 ms").arg(clock.elapsed())));
    }
}

namespace {

// A recording made by the painting library's own writer: what `paint`
// draws, on a picture as large as the board.
template <typename Paint>
QByteArray qtRecording(Paint paint)
{
    // Ending the painter before the bytes are taken is essential: the head with its count and
    // checksum is completed at that point.
    QPicture picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    painter.end();
    return pictureBytes(picture);
}

// Recordings the library's writer makes and replays without a bound on
// their cost: each took from seconds to minutes to replay at board size.
// Everything is red, which the text drawn from its HTML never is.
QList<QPair<QString, QByteArray>> qtWrittenRecordings()
{
    QList<QPair<QString, QByteArray>> out;
    const QColor red(255, 0, 0);
    out << qMakePair(QStringLiteral("300-wide-lines"), qtRecording([&](QPainter &p) {
        p.setPen(QPen(red, 250));
        // The remainders spread the lines over the board. For i = 8 the line runs from height 150
        // on the left to 480 on the right, and at a width of 250 each covers a large part of it.
        for (int i = 0; i < 300; ++i)
            p.drawLine(QPointF(0, i % 7 * 150), QPointF(1920, 1080 - i % 5 * 200));
    }));
    out << qMakePair(QStringLiteral("2000-lines"), qtRecording([&](QPainter &p) {
        p.setPen(QPen(red, 40));
        for (int i = 0; i < 2000; ++i)
            p.drawLine(QPointF(i % 13 * 10, 0), QPointF(1920 - i % 11 * 10, 1080));
    }));
    out << qMakePair(QStringLiteral("2000-ellipses"), qtRecording([&](QPainter &p) {
        p.setPen(QPen(red, 30));
        p.setBrush(QColor(255, 0, 0, 128));
        // The minus binds before the remainder, and C++ keeps the sign, so the ellipses shift left
        // by 0 to 16 and up by 0 to 12: i = 20 gives -3 and -7. They nearly coincide, and each is
        // blended over the ones before.
        for (int i = 0; i < 2000; ++i)
            p.drawEllipse(QRectF(-i % 17, -i % 13, 1920, 1080));
    }));
    out << qMakePair(QStringLiteral("20000-point-zigzag"), qtRecording([&](QPainter &p) {
        QPolygonF zigzag;
        // Alternates between the two edges while moving down 0.054 pixels a point, which makes
        // 19,999 strokes of almost the full board width. The factor 1080.0 keeps the division from
        // being done in whole numbers.
        for (int i = 0; i < 20000; ++i)
            zigzag << QPointF(i % 2 ? 1920 : 0, i * 1080.0 / 20000);
        p.setPen(QPen(red, 20));
        p.drawPolyline(zigzag);
    }));
    out << qMakePair(QStringLiteral("8191-curves"), qtRecording([&](QPainter &p) {
        QPainterPath path(QPointF(0, 0));
        // 8,191 curves make 24,574 elements with the starting point, all held in one path that is
        // both filled and outlined.
        for (int i = 0; i < 8191; ++i)
            path.cubicTo(QPointF(1920, i % 1080), QPointF(0, 1080 - i % 1080), QPointF(i % 1920, 540));
        p.setPen(QPen(red, 10));
        p.setBrush(red);
        p.drawPath(path);
    }));
    out << qMakePair(QStringLiteral("stretched-pictures"), qtRecording([&](QPainter &p) {
        QImage tile(500, 500, QImage::Format_ARGB32);
        tile.fill(QColor(255, 0, 0, 200));
        // Every copy is larger than the last, up to 2,718 x 1,878 for i = 399, and the tile is
        // translucent, so none can be skipped as hidden beneath a later one.
        for (int i = 0; i < 400; ++i)
            p.drawImage(QRectF(-i, -i, 1920 + 2 * i, 1080 + 2 * i), tile);
    }));
    out << qMakePair(QStringLiteral("clips-with-board-fills"), qtRecording([&](QPainter &p) {
        // Save and restore enclose each clip, so every fill works against a new curved clip of
        // nearly board size instead of an ever smaller intersection.
        for (int i = 0; i < LessonHtml::kMaxRuns; ++i) {
            p.save();
            QPainterPath clip;
            clip.addEllipse(QRectF(i % 50, i % 30, 1900, 1060));
            p.setClipPath(clip);
            p.fillRect(QRectF(0, 0, 1920, 1080), QColor(255, 0, 0, 100));
            p.restore();
        }
    }));
    return out;
}

// Tests for strong red rather than pure red, since the recordings also paint translucently. Alpha
// 200 over white gives about (255, 55, 55) and counts; the fills of alpha 100 count from the third
// layer on, at about 57 in green and blue.
bool anyRed(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qRed(row[x]) > 200 && qGreen(row[x]) < 80 && qBlue(row[x]) < 80)
                return true;
        }
    }
    return false;
}

} // namespace

// The row names become part of file names when the lessons are kept, which is why they have no
// spaces, unlike those of the other tables.
void TestTextRecording::hostileLessonsOpenAndDraw_data()
{
    QTest::addColumn<QByteArray>("recording");
    // Recordings that claim far more than they hold, most under a kilobyte.
    QTest::newRow("polygon-points")
        << craft({{13, payload([](QDataStream &s) { s << quint32(300000000) << 1.0 << 2.0 << qint8(0); })}});
    QTest::newRow("path-points") << craft({{25, pathPayload({{0, QPointF(0, 0)}, {1, QPointF(5, 5)}}, 400000000)}});
    QTest::newRow("path-type") << craft({{25, pathPayload({{0, QPointF(0, 0)}, {7, QPointF(5, 5)}})}});
    QTest::newRow("curves")
        << craft({{62, pathPayload({{0, QPointF(0, 0)}, {2, QPointF(1e6, 0)}, {3, QPointF(0, 1e6)}, {3, QPointF(9, 9)}},
                                   1500001)
                           + QByteArray(1, 2)}});
    QTest::newRow("nested-begin") << craft({{30, payload([](QDataStream &s) { s << quint32(1000000); })}});
    QList<QPair<quint8, QByteArray>> saves;
    for (int i = 0; i < 100000; ++i)
        saves << qMakePair(quint8(32), QByteArray()) << qMakePair(quint8(61), payload([](QDataStream &s) {
                                                                      s << quint32(8 + 16) << qint32(10) << quint32(1)
                                                                        << QRect(0, 0, 100, 100) << qint8(2);
                                                                  }));
    QTest::newRow("saves-and-clips") << craft(saves);
    // Recordings as sound as the library's own writer makes them, each
    // seconds to minutes of replay at board size.
    for (const auto &c : qtWrittenRecordings())
        QTest::newRow(qPrintable(c.first)) << c.second;
}

void TestTextRecording::hostileLessonsOpenAndDraw()
{
    // Whole lessons, each with one text object holding the recording,
    // written by the program's writer. Each opens and its page draws at
    // board size within a second of processor time, showing the text of
    // its HTML and nothing of the recording; saved again, the recording is
    // written as it was read. LUMENTA_TEXT_LESSONS names a folder to keep
    // them in, for trying them on the board.
    QFETCH(QByteArray, recording);
    const QString keep = qEnvironmentVariable("LUMENTA_TEXT_LESSONS");
    auto *picture = new QPicture;
    // Takes the bytes as they are, without painting, so damaged recordings can enter a lesson
    // through the normal writer.
    picture->setData(recording.constData(), uint(recording.size()));
    TPageAttrList doc;
    auto *page = new TPageAttr(Qt::white);
    auto *fc = new FigureContainer(new StringText(kHtml, picture, 300, 200, QSize(424, 100)));
    fc->setRect();
    page->getFCList()->append(fc);
    doc.AddPage(page);
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    CFileSave saver;
    saver.toSetPageList(&doc);
    QVERIFY(saver.writeDocument(&file));
    // The buffer has to be closed before it can be opened again for reading; its bytes stay in
    // place.
    file.close();
    // Done before the clock starts, so keeping the lessons adds nothing to the measured time.
    if (!keep.isEmpty()) {
        QFile out(QDir(keep).filePath(QStringLiteral("text-%1.cdf").arg(QLatin1String(QTest::currentDataTag()))));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file.data());
    }
    const double start = processorSeconds();
    file.open(QIODevice::ReadOnly);
    TPageAttrList read;
    QString password;
    QVERIFY(CFileOpen::readDocument(&file, &read, &password));
    QCOMPARE(read.getCount(), 1);
    QImage board(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    board.fill(Qt::white);
    QPainter painter(&board);
    painter.setRenderHint(QPainter::Antialiasing, true);
    read.getPageAttr(0)->toDrawElement(&painter, 0, nullptr, true);
    read.getPageAttr(0)->toDrawElement(&painter, 1, nullptr, true);
    painter.end();
    const double spent = processorSeconds() - start;
    qInfo("opened and drawn in %.3f s of processor time", spent);
    QVERIFY2(spent < 1.0, qPrintable(QStringLiteral("%1 s of processor time").arg(spent)));
    QVERIFY(inkPixels(board) > 50);
    // Matters for the rows from `qtWrittenRecordings`, which paint in red: a replay of one of them
    // would show up here even if it were fast enough.
    QVERIFY(!anyRed(board));

    QBuffer again;
    again.open(QIODevice::WriteOnly);
    CFileSave resaver;
    resaver.toSetPageList(&read);
    QVERIFY(resaver.writeDocument(&again));
    // Searches the saved lesson as a whole, which works as long as the recording is stored as one
    // unbroken stretch of bytes.
    QVERIFY(again.data().contains(recording));
    // The cast relies on the page built above: one container, holding one text.
    auto *text = static_cast<StringText *>(read.getPageAttr(0)->getFCList()->first()->getABFList().first());
    QCOMPARE(pictureBytes(*text->getPicture()), recording);
}

// Each row needs HTML of more than one block, because the test asks for that. The frames choose
// the layout's path: a roomy one, one far too low for three copies of the text, and one with a
// list and a table.
void TestTextRecording::aTextDrawnOnceKeepsItsGlyphsAndDrawsTheSame_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QSize>("editFrame");
    const QString mixed = QStringLiteral(
        "<p style=\"margin:0px\"><span style=\"font-size:16pt; font-weight:700\">Photosynthesis</span> makes "
        "<span style=\"font-style:italic; color:#a02060\">\u0645\u0631\u062d\u0628\u0627</span> sugar from light, "
        "\u05e9\u05dc\u05d5\u05dd water e\u0301te\u0301 and air.</p><p>\u6559\u5b66 second paragraph</p>");
    QTest::newRow("fits its frame") << mixed << QSize(600, 200);
    // Taller than its frame: laid out again at the scrolled width.
    QTest::newRow("scrolled") << mixed + mixed + mixed << QSize(180, 60);
    QTest::newRow("list and table")
        << QStringLiteral("<ul><li>one \u0645\u0631\u062d\u0628\u0627</li><li>two</li></ul>"
                          "<table border=\"1\"><tr><td>cell</td><td><b>bold</b> cell</td></tr></table>")
        << QSize(300, 300);
}

void TestTextRecording::aTextDrawnOnceKeepsItsGlyphsAndDrawsTheSame()
{
    QFETCH(QString, html);
    QFETCH(QSize, editFrame);
    // Both layouts are made from this one model, so the declared use is all that differs between
    // them. An incomplete model would mean that the comparison covers a part of the text.
    const LessonHtml::Model model = LessonHtml::read(html);
    QVERIFY(model.complete);
    // Somewhat smaller than the frame: 600 x 200 gives 560 x 190, and 180 x 60 gives 140 x 50.
    const QSizeF recorded(editFrame.width() - 40, editFrame.height() - 10);
    const auto kept = TextRecording::layOut(model, editFrame, recorded);
    const auto once = TextRecording::layOut(model, editFrame, recorded, TextRecording::Use::DrawnOnce);
    QVERIFY(kept && once);
    QCOMPARE(once->textWidth(), kept->textWidth());
    QCOMPARE(once->size(), kept->size());
    // A text kept for many paints gives its glyphs back; one drawn once and
    // thrown away keeps them from laying out to drawing.
    int blocks = 0;
    for (QTextBlock b = once->begin(); b.isValid(); b = b.next(), ++blocks)
        QVERIFY(b.layout()->cacheEnabled());
    for (QTextBlock b = kept->begin(); b.isValid(); b = b.next())
        QVERIFY(!b.layout()->cacheEnabled());
    // Keeps the two loops from passing without having looked at more than a single block.
    QVERIFY(blocks > 1);
    const auto draw = [&recorded](QTextDocument *text) {
        // Leaves 20 pixels more than the recorded size and starts 5 in, so that ink straying past
        // an edge is compared too.
        QImage image(recorded.toSize() + QSize(20, 20), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(5, 5);
        TextRecording::drawInFrame(&painter, text, recorded);
        painter.end();
        return image;
    };
    // Glyph caches settle on first use.
    draw(kept.get());
    // The kept text is drawn a second time for the comparison, which also shows that it can be
    // painted repeatedly. The other is drawn once, as its use promises, with the font caches
    // already filled.
    const QImage fromKept = draw(kept.get());
    const QImage fromOnce = draw(once.get());
    QCOMPARE(fromOnce, fromKept);
    int ink = 0;
    for (int y = 0; y < fromOnce.height(); ++y)
        for (int x = 0; x < fromOnce.width(); ++x)
            ink += fromOnce.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    // Two blank images would be equal as well, so the drawing has to contain more than 100 pixels
    // that are not white.
    QVERIFY2(ink > 100, qPrintable(QString::number(ink)));
}

// Supplies a main function that creates the application object, which fonts and painting need. The
// generated file is included after it because the class with Q_OBJECT is declared in a source file
// rather than a header.
QTEST_MAIN(TestTextRecording)
#include "tst_textrecording.moc"
