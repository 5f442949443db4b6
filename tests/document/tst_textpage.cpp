#include "document/CFileOpen.h"
#include "document/FigureContainer.h"
#include "document/LessonTextWidgets.h"
#include "document/StringText.h"
#include "document/TPageAttrList.h"
#include "document/TextCost.h"
#include "document/TextRecording.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/Tables.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/HostileTexts.h"
#include "tests/common/TestTiming.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

// What opening a page may cost, and painting one of its costly texts.
constexpr qint64 kMostCpuMs = 1000;

// The lesson read back; null when the reader refuses it.
std::unique_ptr<TPageAttrList> readBack(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    auto doc = std::make_unique<TPageAttrList>();
    if (!CFileOpen::readDocument(&buffer, doc.get(), nullptr))
        return nullptr;
    return doc;
}

void paintPage(TPageAttr *page)
{
    QImage board(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    board.fill(Qt::white);
    QPainter painter(&board);
    for (FigureContainer *fc : *page->getFCList())
        fc->toDraw(&painter, true, nullptr);
}

TPageAttr *pageHolding(const QList<FigureContainer *> &figures)
{
    auto *page = new TPageAttr(Qt::white);
    for (FigureContainer *fc : figures)
        page->getFCList()->append(fc);
    page->SetPageName(QStringLiteral("page"));
    return page;
}

// Words of every script the board is written in, as a teacher types them.
QString typedText(QRandomGenerator &random, int length)
{
    static const QStringList words = {
        QStringLiteral("board"), QStringLiteral("lesson"), QStringLiteral("12,5"), QStringLiteral("a-b"),
        QStringLiteral("\u05e9\u05dc\u05d5\u05dd"), QStringLiteral("\u0645\u0631\u062d\u0628\u0627"),
        QStringLiteral("\u6559\u5b66\u677f\u4e66"), QStringLiteral("\u3072\u3089\u304c\u306a"),
        QStringLiteral("\ud55c\uad6d\uc5b4"), QStringLiteral("\u0915\u094d\u0937\u093f"),
        QStringLiteral("\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22"), QStringLiteral("\u0443\u0440\u043e\u043a"),
        QStringLiteral("\u03bb\u03cc\u03b3\u03bf\u03c2"), QStringLiteral("e\u0301te\u0301"),
        QStringLiteral("\U0001F44D\U0001F3FD"), QStringLiteral("x\u00b2+y\u00b2"),
    };
    // Most texts keep to a script or two; some mix them all.
    const int first = int(random.bounded(words.size()));
    const int span = random.bounded(4) == 0 ? int(words.size()) : 1 + int(random.bounded(2));
    QString text;
    while (text.size() < length) {
        text += words.at((first + int(random.bounded(span))) % words.size());
        text += random.bounded(30) == 0 ? QStringLiteral("\n") : QStringLiteral(" ");
    }
    text.truncate(length);
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

// A text object as the editor makes it: the text written, bounded and
// recorded, in an editor frame of this size (dropped text: its recording's).
FigureContainer *writtenText(const QString &text, double points, bool bold, QSize editFrame, bool dropped)
{
    LessonTextDocument written;
    QTextCharFormat format;
    format.setFontPointSize(points);
    if (bold)
        format.setFontWeight(QFont::Bold);
    QTextCursor(&written).insertText(text, format);
    const QString html = TextRecording::boundedHtml(&written);
    QPicture *recording = TextRecording::record(&written);
    if (dropped)
        editFrame = QSize(recording->width(), recording->height());
    auto *fc = new FigureContainer(new StringText(html, recording, 40, 40, editFrame));
    fc->setSelected(false);
    return fc;
}

// A table dragged out from `from` to `to`, its cells holding these texts.
FigureContainer *writtenTable(int rows, int columns, QPointF from, QPointF to, int pixels, const QStringList &texts)
{
    auto *grid = new Tables(Qt::black, 2, rows, columns);
    grid->toDraw_MouseDown(nullptr, from);
    grid->toDraw_MouseMove(nullptr, to, nullptr);
    grid->toDraw_MouseUp(nullptr, to);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    grid->setFont(font);
    for (int i = 0; i < rows * columns; ++i)
        grid->setItemString(i / columns, i % columns, texts.at(i % texts.size()));
    auto *fc = new FigureContainer(grid);
    fc->setSelected(false);
    return fc;
}

// The start of `text` that a text object at 99 pt in the default frame
// lays out just within the budget.
QString justWithinBudget(const QString &text, QSize editFrame)
{
    const double narrowest = TextRecording::textWidthInFrameScrolled(editFrame.width());
    QString part = TextCost::affordablePart(TextCost::streamSafe(text), 99 * 96.0 / 72.0, narrowest);
    // The paragraph as built may cost a little more than its plain text.
    while (TextRecording::layoutCost(HostileTexts::paragraph(part, 99), editFrame, QSizeF(0, 0)) > TextCost::kBudget)
        part.chop(std::max<qsizetype>(1, part.size() / 100));
    return part;
}

} // namespace

class TestTextPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writtenPagesReadBack();
    void pagesOfCostlyTextsOpen_data();
    void pagesOfCostlyTextsOpen();
};

void TestTextPage::initTestCase()
{
    registerInstrumentKinds();
}

// Pages of many ordinary texts, in every script, at every size the editor
// sets, in every frame it can be given, and tables of any grid dragged out
// to any size (degenerate ones included) with ordinary texts in their cells,
// all as the program writes them, open again whole.
void TestTextPage::writtenPagesReadBack()
{
    QRandomGenerator random(20261217);
    for (int round = 0; round < 8; ++round) {
        QList<TPageAttr *> pages;
        QList<int> figures;
        const int pageCount = 1 + int(random.bounded(3));
        for (int p = 0; p < pageCount; ++p) {
            QList<FigureContainer *> onPage;
            const int texts = 10 + int(random.bounded(31));
            for (int t = 0; t < texts; ++t) {
                const int length = random.bounded(8) == 0 ? 1 + int(random.bounded(3000)) : 1 + int(random.bounded(400));
                const double points = random.bounded(5) == 0 ? 99.0 : 1 + int(random.bounded(98));
                QSize frame(TextRecording::kNarrowestEditFrame + int(random.bounded(1800)), 60 + int(random.bounded(900)));
                switch (random.bounded(6)) {
                case 0:
                    frame = QSize(-1, -1);
                    break;
                case 1:
                    frame = QSize(TextRecording::kNarrowestEditFrame, 60);
                    break;
                case 2:
                    frame = QSize(0, 0);
                    break;
                default:
                    break;
                }
                onPage << writtenText(typedText(random, length), points, random.bounded(2), frame,
                                      random.bounded(6) == 0);
            }
            const int tables = int(random.bounded(3));
            for (int t = 0; t < tables; ++t) {
                const int rows = 1 + int(random.bounded(TkbNowSystemConfig::MaxTableSide));
                const int columns = 1 + int(random.bounded(TkbNowSystemConfig::MaxTableSide));
                // From a few pixels (cells drawn scaled far down) to the board.
                const QPointF from(10 + random.bounded(900), 10 + random.bounded(500));
                const QPointF to = from + QPointF(4 + random.bounded(1000), 4 + random.bounded(560));
                QStringList cells;
                for (int c = 0; c < 7; ++c)
                    cells << (random.bounded(3) == 0 ? QString() : typedText(random, 1 + int(random.bounded(200))));
                onPage << writtenTable(rows, columns, from, to, 8 + int(random.bounded(60)), cells);
            }
            figures << int(onPage.size());
            pages << pageHolding(onPage);
        }
        const QByteArray lesson = HostileTexts::lessonOf(pages);
        QVERIFY(!lesson.isEmpty());
        const std::unique_ptr<TPageAttrList> doc = readBack(lesson);
        QVERIFY2(doc, qPrintable(QStringLiteral("round %1").arg(round)));
        QCOMPARE(doc->getCount(), pageCount);
        for (int p = 0; p < pageCount; ++p)
            QCOMPARE(int(doc->getPageAttr(p)->getFCList()->size()), figures.at(p));
    }
}

void TestTextPage::pagesOfCostlyTextsOpen_data()
{
    QTest::addColumn<QByteArray>("lesson");
    QTest::addColumn<int>("objects");
    QTest::addColumn<bool>("paint");
    const QSize frame(60, 60);
    // The texts, and whether a table cell of 500 pixels across the board
    // would cost more than the budget to lay out holding them.
    const QHash<QString, bool> hostile = {{QStringLiteral("Hebrew and Latin in turn"), true},
                                          {QStringLiteral("one long word"), true},
                                          {QStringLiteral("Greek and Latin in turn"), true},
                                          {QStringLiteral("letters each with thirty marks"), false}};
    for (const HostileTexts::Case &c : HostileTexts::cases(32000)) {
        if (!hostile.contains(QString::fromLatin1(c.name)))
            continue;
        const QString part = justWithinBudget(c.text, frame);
        const QString html = HostileTexts::paragraph(part, 99);
        const qint64 cost = TextRecording::layoutCost(html, frame, QSizeF(0, 0));
        // Just within: a page holds no more than a few.
        QVERIFY(cost > TextCost::kBudget * 9 / 10 && cost <= TextCost::kBudget);
        const int fit = int(TextCost::kPageBudget / cost);
        const auto copies = [&](int n) {
            QList<FigureContainer *> texts;
            for (int i = 0; i < n; ++i)
                texts << HostileTexts::textObject(html, frame);
            return texts;
        };
        // Each text costs about a quarter of a second to lay out: the board
        // pays that where it shows them (off its thread for pages of
        // several), and the reader weighs none of it.
        QTest::addRow("%s, one text object", c.name) << HostileTexts::lessonOf({pageHolding(copies(1))}) << 1 << true;
        QTest::addRow("%s, as many text objects as the old page budget took", c.name)
            << HostileTexts::lessonOf({pageHolding(copies(fit))}) << fit << false;
        QTest::addRow("%s, one text object more", c.name)
            << HostileTexts::lessonOf({pageHolding(copies(fit + 1))}) << fit + 1 << false;
        QTest::addRow("%s, 20 text objects", c.name) << HostileTexts::lessonOf({pageHolding(copies(20))}) << 20 << false;
        QList<TPageAttr *> pages;
        for (int i = 0; i < 20; ++i)
            pages << pageHolding(copies(1));
        QTest::addRow("%s, 20 pages of one text object each", c.name) << HostileTexts::lessonOf(pages) << 1 << false;
        if (!hostile.value(QString::fromLatin1(c.name)))
            continue;
        // Painting cuts a cell's text to what lays out within the budget.
        const auto cells = [&](int n) {
            QList<FigureContainer *> tables;
            for (int i = 0; i < n; ++i)
                tables << HostileTexts::tableCell(c.text);
            return tables;
        };
        QTest::addRow("%s, one table", c.name) << HostileTexts::lessonOf({pageHolding(cells(1))}) << 1 << true;
        QTest::addRow("%s, four tables", c.name) << HostileTexts::lessonOf({pageHolding(cells(4))}) << 4 << false;
        QTest::addRow("%s, five tables", c.name) << HostileTexts::lessonOf({pageHolding(cells(5))}) << 5 << false;
        QTest::addRow("%s, a table of 400 cells", c.name)
            << HostileTexts::lessonOf({pageHolding({writtenTable(20, 20, QPointF(10, 10), QPointF(1900, 1000), 500,
                                                                 {c.text.left(2000)})})})
            << 1 << false;
        QTest::addRow("%s, three tables and a text object", c.name)
            << HostileTexts::lessonOf({pageHolding(cells(3) + copies(1))}) << 4 << false;
        QTest::addRow("%s, three tables and two text objects", c.name)
            << HostileTexts::lessonOf({pageHolding(cells(3) + copies(2))}) << 5 << false;
    }
}

// A page of texts however costly to lay out opens whole, and reading it
// lays none of them out: it takes a fraction of a second however many there
// are. A page of one such text still paints within a second; pages of
// several are left to drawing off the board's thread.
void TestTextPage::pagesOfCostlyTextsOpen()
{
    QFETCH(QByteArray, lesson);
    QFETCH(int, objects);
    QFETCH(bool, paint);
    QVERIFY(!lesson.isEmpty());
    CpuTimer cpu;
    const std::unique_ptr<TPageAttrList> doc = readBack(lesson);
    QVERIFY2(doc, "refused");
    QVERIFY2(cpu.elapsed() < kMostCpuMs, qPrintable(QStringLiteral("read in %1 ms").arg(cpu.elapsed())));
    for (int p = 0; p < doc->getCount(); ++p)
        QCOMPARE(int(doc->getPageAttr(p)->getFCList()->size()), objects);
    if (paint) {
        cpu.restart();
        paintPage(doc->getPageAttr(0));
        QVERIFY2(cpu.elapsed() < kMostCpuMs, qPrintable(QStringLiteral("painted in %1 ms").arg(cpu.elapsed())));
    }
}

QTEST_MAIN(TestTextPage)
#include "tst_textpage.moc"
