#include "document/CFileOpen.h"
#include "document/FigureContainer.h"
#include "document/LessonHtml.h"
#include "document/TPageAttrList.h"
#include "document/TextCost.h"
#include "document/TextRecording.h"
#include "instruments/InstrumentKinds.h"
#include "tests/common/HostileTexts.h"
#include "tests/common/ProcessMemory.h"
#include "tests/common/TestTiming.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// What opening and painting one hostile text may cost, all of it.
constexpr qint64 kMostCpuMs = 1000;
constexpr double kMostGrowthMiB = 1024;
// The board's largest zoom.
constexpr qreal kLargestZoom = 8;

int marksAfterBase(QStringView text)
{
    int most = 0, run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        run = TextCost::extends(c) ? run + 1 : 0;
        most = std::max(most, run);
    }
    return most;
}

// Paints every page at 1920 x 1080, at the board's own size and at its
// largest zoom, as the board and its thumbnails do.
void paintEveryPage(TPageAttrList &doc)
{
    QImage board(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < doc.getCount(); ++i) {
        TPageAttr *page = doc.getPageAttr(i);
        for (qreal zoom : {qreal(1), kLargestZoom}) {
            board.fill(Qt::white);
            QPainter painter(&board);
            painter.scale(zoom, zoom);
            for (FigureContainer *fc : *page->getFCList())
                fc->toDraw(&painter, true, nullptr);
        }
        // The page's name under its thumbnail, and each link's message as
        // the board shows it.
        QLabel name;
        name.setTextFormat(Qt::PlainText);
        name.setText(TextCost::label(page->getPageName()));
        name.resize(160, 25);
        name.render(&board);
        for (FigureContainer *fc : *page->getFCList()) {
            if (fc->getLinkMsgInfo().trimmed().isEmpty())
                continue;
            QTextDocument message;
            LessonHtml::buildDocument(&message, fc->getLinkMsgInfo().left(32767), LessonHtml::Overflow::Cut);
            message.setTextWidth(100);
            QPainter painter(&board);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(0, 0, 1920, 1080);
            message.documentLayout()->draw(&painter, context);
        }
    }
}

// Text as the editor makes it: words of one script each, the script
// changing from word to word at random, at a random size, in paragraphs.
QString typedText(QRandomGenerator &random, int length)
{
    static const QStringList words[] = {
        {QStringLiteral("board"), QStringLiteral("lesson"), QStringLiteral("a"), QStringLiteral("12")},
        {QStringLiteral("\u05e9\u05dc\u05d5\u05dd"), QStringLiteral("\u05e1\u05e4\u05e8")},
        {QStringLiteral("\u0645\u0631\u062d\u0628\u0627"), QStringLiteral("\u0643\u062a\u0627\u0628")},
        {QStringLiteral("\u6559\u5b66\u677f\u4e66"), QStringLiteral("\u8bfe")},
        {QStringLiteral("e\u0301te\u0301"), QStringLiteral("\U0001F44D\U0001F3FD"), QStringLiteral("\u0915\u094d\u0937")},
    };
    QString text;
    const int scripts = 1 + int(random.bounded(5));
    while (text.size() < length) {
        const QStringList &pick = words[random.bounded(scripts)];
        text += pick.at(random.bounded(int(pick.size())));
        text += random.bounded(40) == 0 ? QStringLiteral("\n") : QStringLiteral(" ");
    }
    text.truncate(length);
    return text;
}

} // namespace

class TestTextCost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void marksHeldOnOneLetter_data();
    void marksHeldOnOneLetter();
    void estimateFollowsTheEngine_data();
    void estimateFollowsTheEngine();
    void writerOutputIsAccepted();
    void parserInputBounded_data();
    void parserInputBounded();
    void lessonsHoldingHostileText_data();
    void lessonsHoldingHostileText();
    void contentsNameTheLargestSize_data();
    void contentsNameTheLargestSize();
};

void TestTextCost::initTestCase()
{
    registerInstrumentKinds();
}

void TestTextCost::marksHeldOnOneLetter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    const struct
    {
        const char *name;
        char32_t mark;
    } kinds[] = {{"combining", 0x0301}, {"enclosing", 0x20dd}, {"joiner", 0x200d},
                 {"variation selector", 0xfe0f}, {"supplementary variation selector", 0xe0100},
                 {"Arabic vowel", 0x064e}, {"spacing combining", 0x0903}};
    for (const auto &k : kinds) {
        for (int marks : {0, 1, 30, 31, 1000}) {
            const QString text = HostileTexts::marksOn(k.mark, marks) + QStringLiteral("b")
                + HostileTexts::repeatedPoint(k.mark, marks);
            const int keep = std::min(marks, TextCost::kMaxMarks);
            const QString kept = HostileTexts::marksOn(k.mark, keep) + QStringLiteral("b")
                + HostileTexts::repeatedPoint(k.mark, keep);
            QTest::addRow("%s, %d", k.name, marks) << text << kept;
        }
    }
    QTest::addRow("marks before any letter") << HostileTexts::repeatedPoint(0x0301, 40)
                                             << HostileTexts::repeatedPoint(0x0301, 30);
}

void TestTextCost::marksHeldOnOneLetter()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QCOMPARE(TextCost::streamSafe(text), kept);
    QCOMPARE(TextCost::isStreamSafe(text), text == kept);
    QVERIFY(marksAfterBase(TextCost::streamSafe(text)) <= TextCost::kMaxMarks);
    // Counted across pieces of one paragraph, as the reader reads runs.
    int carried = 0;
    QString joined;
    for (qsizetype at = 0; at < text.size(); at += 7) {
        qsizetype take = std::min<qsizetype>(7, text.size() - at);
        if (at + take < text.size() && text.at(at + take - 1).isHighSurrogate())
            ++take;
        joined += TextCost::streamSafe(text.mid(at, take), &carried);
        at += take - 7;
    }
    QCOMPARE(joined, kept);
    // Through the lesson reader too.
    QTextDocument built;
    QVERIFY(LessonHtml::buildDocument(&built, HostileTexts::paragraph(text, 12), LessonHtml::Overflow::Refuse));
    QVERIFY(marksAfterBase(built.toPlainText()) <= TextCost::kMaxMarks);
}

void TestTextCost::estimateFollowsTheEngine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("points");
    QTest::addColumn<double>("width");
    for (int length : {2000, 8000, 32768}) {
        for (const HostileTexts::Case &c : HostileTexts::cases(length)) {
            for (double points : {12.0, 99.0})
                for (double width : {0.0, 24.0, 84.0, 1898.0})
                    QTest::addRow("%s, %d chars, %g pt, %g px", c.name, length, points, width)
                        << c.text << points << width;
        }
    }
}

// The estimate decides before anything is laid out; what it accepts lays
// out within the budget (with room for a loaded machine), so a refusal
// costs nothing and an acceptance costs no more than the budget.
void TestTextCost::estimateFollowsTheEngine()
{
    QFETCH(QString, text);
    QFETCH(double, points);
    QFETCH(double, width);
    const QString safe = TextCost::streamSafe(text);
    const qint64 estimate = TextCost::plainCost(safe, points * 96 / 72, width);
    QVERIFY(estimate > 0);
    // A longer text never costs less.
    QVERIFY(TextCost::plainCost(safe + safe, points * 96 / 72, width) >= estimate);
    if (estimate > TextCost::kBudget) {
        const QString part = TextCost::affordablePart(safe, points * 96 / 72, width);
        QVERIFY(part.size() < safe.size());
        QVERIFY(TextCost::affordable(part, points * 96 / 72, width));
        return;
    }
    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    document.setDefaultFont(font);
    document.setPlainText(safe);
    if (width > 0)
        document.setTextWidth(width);
    // Four times the budget: up to 0.3 s was measured on a loaded machine,
    // and an estimate as far too low as the ones this guards against (seven
    // to eleven times) still fails near the budget.
    CpuTimer cpu;
    QVERIFY(document.size().height() > 0);
    QVERIFY2(cpu.elapsed() < 4 * TextCost::kBudget / 1000000,
             qPrintable(QStringLiteral("%1 ms for an estimate of %2 ms").arg(cpu.elapsed()).arg(estimate / 1000000)));
}

// Whatever the editor writes, in every frame it can be given and at every
// size it sets, reads back, and is written whole unless it stands beyond
// what a page holds: what it costs to lay out no longer cuts it.
void TestTextCost::writerOutputIsAccepted()
{
    QRandomGenerator random(20261217);
    int costlyKeptWhole = 0;
    for (int round = 0; round < 24; ++round) {
        const int length = round < 4 ? LessonHtml::kMaxText - 1 : int(random.bounded(1, LessonHtml::kMaxText));
        const double points = round % 3 == 0 ? LessonHtml::kMaxFontPoints
                                             : random.bounded(int(LessonHtml::kMaxFontPoints)) + 1;
        const QString text = typedText(random, length);
        LessonTextDocument written;
        QTextCursor cursor(&written);
        QTextCharFormat format;
        format.setFontPointSize(points);
        if (round % 2)
            format.setFontWeight(QFont::Bold);
        cursor.insertText(text, format);
        QTextBlockFormat block;
        block.setLayoutDirection(round % 4 == 1 ? Qt::RightToLeft : Qt::LeftToRight);
        cursor.select(QTextCursor::Document);
        cursor.mergeBlockFormat(block);
        // Laid out as the editor lays it out, in a frame it can be given.
        const QSize editFrame(TextRecording::kNarrowestEditFrame + int(random.bounded(1800)), 104);
        written.setTextWidth(TextRecording::textWidthInFrameScrolled(editFrame.width()));
        const bool standsWithin = written.size().height() <= TextRecording::kMaxTextExtent;
        const bool costly = TextRecording::layoutCost(written.toHtml(), editFrame, QSizeF(11, 11)) > TextCost::kBudget;
        const QString plain = written.toPlainText();
        bool cut = true;
        const QString html = TextRecording::boundedHtml(&written, &cut);
        const QString where = QStringLiteral("round %1: %2 characters at %3 pt in a frame %4 wide")
                                  .arg(round).arg(length).arg(points).arg(editFrame.width());
        QVERIFY2(LessonHtml::withinBounds(html), qPrintable(where));
        QVERIFY2(TextRecording::layOut(html, editFrame, QSizeF(11, 11)) != nullptr, qPrintable(where));
        QCOMPARE(cut, !standsWithin);
        if (!cut) {
            LessonTextDocument read;
            QVERIFY(LessonHtml::buildDocument(&read, html, LessonHtml::Overflow::Refuse));
            QVERIFY2(read.toPlainText() == plain, qPrintable(where));
            costlyKeptWhole += costly;
        }
    }
    // Texts the old estimate cut, laid out where they stand within a page,
    // are now written whole.
    for (const HostileTexts::Case &c : HostileTexts::cases(LessonHtml::kMaxText - 1)) {
        LessonTextDocument written;
        QTextCharFormat format;
        format.setFontPointSize(12);
        QTextCursor(&written).insertText(TextCost::streamSafe(c.text), format);
        const QSize editFrame(1920, 1080);
        written.setTextWidth(TextRecording::textWidthInFrameScrolled(editFrame.width()));
        if (written.size().height() > TextRecording::kMaxTextExtent
            || TextRecording::layoutCost(written.toHtml(), editFrame, QSizeF(11, 11)) <= TextCost::kBudget)
            continue;
        const QString plain = written.toPlainText();
        bool cut = true;
        const QString html = TextRecording::boundedHtml(&written, &cut);
        QVERIFY2(!cut, c.name);
        LessonTextDocument read;
        QVERIFY(LessonHtml::buildDocument(&read, html, LessonHtml::Overflow::Refuse));
        QVERIFY2(read.toPlainText() == plain, c.name);
        ++costlyKeptWhole;
    }
    QVERIFY(costlyKeptWhole > 0);
    // Ordinary text at the editor's limits, in an editor as wide as the
    // board, is written whole.
    for (double points : {1.0, 12.0, 99.0}) {
        for (const QString &words : {QStringLiteral("board lesson "), QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e1\u05e4\u05e8 "),
                                     QStringLiteral("\u6559\u5b66\u677f\u4e66")}) {
            LessonTextDocument written;
            QTextCharFormat format;
            format.setFontPointSize(points);
            QTextCursor(&written).insertText(words.repeated(LessonHtml::kMaxText / 2 / words.size()), format);
            written.setTextWidth(TextRecording::textWidthInFrameScrolled(1920));
            const QString plain = written.toPlainText();
            const QString html = TextRecording::boundedHtml(&written);
            LessonTextDocument read;
            QVERIFY(LessonHtml::buildDocument(&read, html, LessonHtml::Overflow::Refuse));
            QCOMPARE(read.toPlainText(), plain);
        }
    }
}

void TestTextCost::parserInputBounded_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("read");
    QTest::addRow("attributes at the bound") << HostileTexts::manyAttributes(LessonHtml::kMaxAttributes) << true;
    QTest::addRow("attributes past the bound") << HostileTexts::manyAttributes(LessonHtml::kMaxAttributes + 1) << false;
    QTest::addRow("100,000 unquoted attributes") << HostileTexts::manyAttributes(100000) << false;
    QTest::addRow("quoted values with spaces")
        << QStringLiteral("<p style=\"margin: 1px 2px 3px 4px; font-size: 12pt\" align = center dir='rtl'>x</p>") << true;
    QTest::addRow("elements at the bound") << HostileTexts::manyTags(LessonHtml::kMaxElements - 8) << true;
    QTest::addRow("elements past the bound") << HostileTexts::manyTags(LessonHtml::kMaxElements + 1) << false;
    QTest::addRow("a less-than sign in text")
        << QStringLiteral("<p>a < b ") + QStringLiteral("and c ").repeated(200) + QStringLiteral("</p>") << true;
}

void TestTextCost::parserInputBounded()
{
    QFETCH(QString, html);
    QFETCH(bool, read);
    // The largest text within the bounds (131,064 elements) builds in up to
    // 0.4 s on a loaded machine. What this guards against is many times
    // that: the parser compared each of 100,000 attributes with the ones
    // before it for over half a minute.
    LessonTextDocument document;
    CpuTimer cpu;
    QCOMPARE(LessonHtml::buildDocument(&document, html, LessonHtml::Overflow::Refuse), read);
    QVERIFY2(cpu.elapsed() < 2 * kMostCpuMs, qPrintable(QString::number(cpu.elapsed())));
}

void TestTextCost::lessonsHoldingHostileText_data()
{
    QTest::addColumn<QByteArray>("lesson");
    for (const HostileTexts::Case &c : HostileTexts::cases(32000)) {
        for (const HostileTexts::Lesson &l : HostileTexts::lessonsHolding(QString::fromLatin1(c.name), c.text))
            QTest::newRow(qPrintable(l.name)) << l.bytes;
    }
    // A decorative line of fifty marks, its stored glyph far smaller than
    // what the text draws.
    for (const HostileTexts::Case &c : HostileTexts::cases(50))
        QTest::addRow("%s, fifty characters, in a decorative line", c.name)
            << HostileTexts::lessonOf({HostileTexts::pageOf(HostileTexts::decorativeLine(c.text))});
}

// Each lesson opens whole, reading within a second of processor time and a
// gigabyte: the reader lays no text out. Its pages paint within a second
// as well where the estimate puts their texts within what the reader once
// took (a quarter of a second each, a second a page); costlier texts are
// left to drawing off the board's thread.
void TestTextCost::lessonsHoldingHostileText()
{
    QFETCH(QByteArray, lesson);
    QVERIFY(!lesson.isEmpty());
    const double before = residentMiB();
    CpuTimer cpu;
    QBuffer buffer(&lesson);
    buffer.open(QIODevice::ReadOnly);
    TPageAttrList doc;
    QVERIFY2(CFileOpen::readDocument(&buffer, &doc, nullptr), "refused");
    QVERIFY2(cpu.elapsed() < kMostCpuMs, qPrintable(QStringLiteral("read in %1 ms").arg(cpu.elapsed())));
    bool affordable = true;
    for (int i = 0; i < doc.getCount(); ++i) {
        qint64 page = 0;
        for (FigureContainer *fc : *doc.getPageAttr(i)->getFCList()) {
            for (BaseFigure *f : fc->getABFList()) {
                affordable = affordable && f->layoutCost() <= TextCost::kBudget;
                page += f->layoutCost();
            }
        }
        affordable = affordable && page <= 4 * TextCost::kBudget;
        // A link's message is shown whole in its box, laid out at its
        // narrowest.
        for (FigureContainer *fc : *doc.getPageAttr(i)->getFCList()) {
            if (fc->getLinkMsgInfo().trimmed().isEmpty())
                continue;
            QTextDocument message;
            LessonHtml::buildDocument(&message, fc->getLinkMsgInfo().left(32767), LessonHtml::Overflow::Cut);
            affordable = affordable && TextCost::documentCost(&message, 100) <= TextCost::kBudget;
        }
    }
    if (affordable) {
        cpu.restart();
        paintEveryPage(doc);
        QVERIFY2(cpu.elapsed() < kMostCpuMs, qPrintable(QStringLiteral("painted in %1 ms").arg(cpu.elapsed())));
    }
    QVERIFY(residentMiB() - before < kMostGrowthMiB);
}

void TestTextCost::contentsNameTheLargestSize_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<double>("pixels");
    const QString span = QStringLiteral("<span style=\"%1\">a</span>");
    QTest::newRow("none") << QStringLiteral("<p>plain</p>") << 0.0;
    QTest::newRow("points") << span.arg(QStringLiteral("font-size:12pt")) << 16.0;
    QTest::newRow("pixels") << span.arg(QStringLiteral("font-size: 30px")) << 30.0;
    QTest::newRow("fraction") << span.arg(QStringLiteral("font-size:7.5pt")) << 10.0;
    QTest::newRow("any case") << span.arg(QStringLiteral("FONT-Size:24PT")) << 32.0;
    QTest::newRow("largest of several") << span.arg(QStringLiteral("font-size:9pt")) + span.arg(QStringLiteral("font-size:36pt"))
                                               + span.arg(QStringLiteral("font-size:18pt"))
                                        << 48.0;
    QTest::newRow("two in one tag") << span.arg(QStringLiteral("font-size:9pt; x-font-size:60px")) << 60.0;
    QTest::newRow("not a number") << span.arg(QStringLiteral("font-size:1.2.3pt")) << 0.0;
    QTest::newRow("in the text, not a tag") << QStringLiteral("<p>font-size:99pt</p>") << 0.0;
    // A name the style reader does not take names no size.
    QTest::newRow("long s") << span.arg(QStringLiteral("font-\u017fize:99px")) << 0.0;
}

void TestTextCost::contentsNameTheLargestSize()
{
    QFETCH(QString, html);
    QFETCH(double, pixels);
    QCOMPARE(TextCost::htmlContents(html).largestPixels, pixels);
}

QTEST_MAIN(TestTextCost)
#include "tst_textcost.moc"
