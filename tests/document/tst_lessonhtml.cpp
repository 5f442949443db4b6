// The lesson-text sanitiser against what Qt's rich text really builds from
// its output, and against what the board's editor writes.
#include "document/LessonHtml.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

#include <ctime>
#include <functional>

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

QString repeat(const QString &s, int n)
{
    return s.repeated(n);
}

// What Qt built: how deep its frames (tables among them) nest, and how many
// blocks, lists and tables it made.
struct Built
{
    int frameDepth = 0;
    int tableDepth = 0;
    int tables = 0;
    int lists = 0;
    int blocks = 0;
};

Built measure(QTextDocument &doc)
{
    Built b;
    b.blocks = doc.blockCount();
    QSet<QTextList *> lists;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.textList())
            lists.insert(block.textList());
    }
    b.lists = int(lists.size());
    // Frames walked without recursion, as deep as they may be.
    struct Step
    {
        QTextFrame *frame;
        int depth;
        int tables;
    };
    QList<Step> todo{{doc.rootFrame(), 0, 0}};
    while (!todo.isEmpty()) {
        const Step s = todo.takeLast();
        const bool table = qobject_cast<QTextTable *>(s.frame);
        b.tables += table;
        b.frameDepth = std::max(b.frameDepth, s.depth);
        b.tableDepth = std::max(b.tableDepth, s.tables + table);
        for (QTextFrame *child : s.frame->childFrames())
            todo.append({child, s.depth + 1, s.tables + table});
    }
    return b;
}

// The nesting of the sanitiser's own output, read as the well-formed markup
// it promises to be: every element but a void one closed explicitly.
struct Counted
{
    int depth = 0;
    int tableDepth = 0;
    int elements = 0;
    bool wellFormed = true;
};

Counted count(const QString &html)
{
    Counted c;
    QStringList open;
    int tables = 0;
    const QRegularExpression tag(QStringLiteral("<(/?)([a-z0-9]+)([^<>]*?)(/?)>"));
    qsizetype at = 0;
    auto it = tag.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Nothing between tags may look like markup.
        if (html.mid(at, m.capturedStart() - at).contains(QLatin1Char('<')))
            c.wellFormed = false;
        at = m.capturedEnd();
        const QString name = m.captured(2);
        if (m.captured(1) == QLatin1String("/")) {
            if (open.isEmpty() || open.last() != name) {
                c.wellFormed = false;
                return c;
            }
            open.removeLast();
            if (name == QLatin1String("table"))
                --tables;
            continue;
        }
        ++c.elements;
        if (m.captured(4) == QLatin1String("/"))
            continue;
        open.append(name);
        if (name == QLatin1String("table"))
            c.tableDepth = std::max(c.tableDepth, ++tables);
        c.depth = std::max(c.depth, int(open.size()));
    }
    if (html.mid(at).contains(QLatin1Char('<')) || !open.isEmpty())
        c.wellFormed = false;
    return c;
}

// Generated markup soup: the pieces hostile and careless HTML is made of.
QString soup(QRandomGenerator &rng, int pieces)
{
    static const QStringList names = {
        QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("span"), QStringLiteral("b"), QStringLiteral("table"),
        QStringLiteral("tr"), QStringLiteral("td"), QStringLiteral("th"), QStringLiteral("li"), QStringLiteral("ul"),
        QStringLiteral("ol"), QStringLiteral("option"), QStringLiteral("select"), QStringLiteral("embed"),
        QStringLiteral("input"), QStringLiteral("col"), QStringLiteral("area"), QStringLiteral("base"),
        QStringLiteral("link"), QStringLiteral("param"), QStringLiteral("source"), QStringLiteral("wbr"),
        QStringLiteral("track"), QStringLiteral("keygen"), QStringLiteral("img"), QStringLiteral("br"),
        QStringLiteral("hr"), QStringLiteral("font"), QStringLiteral("a"), QStringLiteral("dl"), QStringLiteral("dt"),
        QStringLiteral("dd"), QStringLiteral("pre"), QStringLiteral("style"), QStringLiteral("script"),
        QStringLiteral("title"), QStringLiteral("body"), QStringLiteral("html"), QStringLiteral("head"),
        QStringLiteral("meta"), QStringLiteral("caption"), QStringLiteral("thead"), QStringLiteral("h1"),
        QStringLiteral("blockquote"), QStringLiteral("x-unknown")};
    static const QStringList loose = {
        QStringLiteral("<p x'>"), QStringLiteral("<p y'>"), QStringLiteral("< div>"), QStringLiteral("<&#100;iv>"),
        QStringLiteral("<?x>"), QStringLiteral("<!-- c -->"), QStringLiteral("<!--"), QStringLiteral("-->"),
        QStringLiteral("<!DOCTYPE html>"), QStringLiteral("&amp;"), QStringLiteral("&nbsp;"), QStringLiteral("&#x1F600;"),
        QStringLiteral("&bogus;"), QStringLiteral("&#0;"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("\""),
        QStringLiteral("'"), QStringLiteral("text "), QStringLiteral("中文"), QStringLiteral("\n"),
        QStringLiteral("<![CDATA[x]]>"), QStringLiteral("</>"), QStringLiteral("<img src=\"/dev/zero\">"),
        QStringLiteral("<td style=\"background-image:url(/dev/zero)\">"), QStringLiteral("<body background=\"/dev/zero\">"),
        QStringLiteral("<link rel=stylesheet href=\"/dev/zero\">"), QStringLiteral("<style>@import url(/dev/zero);</style>"),
        QStringLiteral("<span style=\"font-size:100000pt\">"), QStringLiteral("<td colspan=100000>"),
        QStringLiteral("<table cellpadding=99999>"), QStringLiteral("<p style=\"-qt-block-indent:100000\">")};
    QString out;
    for (int i = 0; i < pieces; ++i) {
        const int kind = rng.bounded(10);
        const QString &name = names.at(rng.bounded(int(names.size())));
        if (kind < 4)
            out += QLatin1Char('<') + name + QLatin1Char('>');
        else if (kind < 6)
            out += QLatin1String("</") + name + QLatin1Char('>');
        else if (kind < 7)
            out += QLatin1Char('<') + name + QStringLiteral(" a=\"1\" b='2' c=3 d>");
        else
            out += loose.at(rng.bounded(int(loose.size())));
    }
    return out;
}

// Loads `clean` into a document that loads nothing, lays it out and draws
// it; the process CPU time this took.
double loadCpu(const QString &clean, Built *built)
{
    const double start = cpuSeconds();
    LessonTextDocument doc;
    doc.setTextWidth(600);
    doc.setHtml(clean);
    doc.documentLayout()->documentSize();
    QImage image(600, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    doc.drawContents(&painter, QRectF(0, 0, 600, 400));
    painter.end();
    *built = measure(doc);
    return cpuSeconds() - start;
}

} // namespace

class TestLessonHtml : public QObject
{
    Q_OBJECT

private slots:
    void parserLoadsWithTheFirstText();
    void hostileHtmlLoadsWithinBounds_data();
    void hostileHtmlLoadsWithinBounds();
    void generatedSoupLoadsWithinBounds();
    void noOutsideResourceSurvives();
    void editorDocumentsKeepTheirMeaning();
    void readerRefusesWhatPasteCuts();
    void emptyAndPlainText();
};

bool xmlLibraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libxml2");
}

// A board that never meets lesson text does not carry the parser; the
// first text read brings it in. (Runs first: nothing has read text yet.)
void TestLessonHtml::parserLoadsWithTheFirstText()
{
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("no /proc on this system");
    QVERIFY(!xmlLibraryMapped());
    const LessonHtml::Clean clean = LessonHtml::sanitise(QStringLiteral("<p><b>bold</b> text</p>"));
    QVERIFY(clean.complete);
    QVERIFY(clean.html.contains(QStringLiteral("<b>bold</b>")));
    QVERIFY(xmlLibraryMapped());
}

void TestLessonHtml::hostileHtmlLoadsWithinBounds_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("complete");
    const QString table = QStringLiteral("<table><tr><td>");
    QTest::newRow("quoted names hide 5000 tables")
        << QStringLiteral("<p x'>") + repeat(table, 5000) + QStringLiteral("<p y'>x") << false;
    QTest::newRow("quoted names hide 1500 tables")
        << QStringLiteral("<p x'>") + repeat(table, 1500) + QStringLiteral("<p y'>x") << false;
    QTest::newRow("5000 nested tables") << repeat(table, 5000) << false;
    // Neither is a tag: both are text, far more than a text object holds.
    QTest::newRow("tag with a space") << repeat(QStringLiteral("< div>"), 50000) << false;
    QTest::newRow("name as an entity") << repeat(QStringLiteral("<&#100;iv>"), 50000) << false;
    QTest::newRow("a few tags with a space") << repeat(QStringLiteral("< div>"), 500) << true;
    QTest::newRow("processing instructions") << repeat(QStringLiteral("<?x>"), 100000) << true;
    QTest::newRow("100000 embeds") << repeat(QStringLiteral("<embed>"), 100000) << false;
    QTest::newRow("a few embeds") << repeat(QStringLiteral("<embed>x"), 200) << true;
    // The parser knows the older void elements; the newer ones it holds open,
    // and thousands of them nest beyond what a text object may.
    for (const char *name : {"input", "col", "area", "base", "link", "param"})
        QTest::newRow(name) << repeat(QStringLiteral("<%1>x").arg(QLatin1String(name)), 3000) << true;
    for (const char *name : {"source", "wbr", "track", "keygen"}) {
        QTest::newRow(name) << repeat(QStringLiteral("<%1>x").arg(QLatin1String(name)), 3000) << false;
        QTest::newRow(qPrintable(QStringLiteral("a few %1").arg(QLatin1String(name))))
            << repeat(QStringLiteral("<%1>x").arg(QLatin1String(name)), 100) << true;
    }
    QTest::newRow("list items with bold") << QStringLiteral("<ul>") + repeat(QStringLiteral("<li><b>"), 50000) << false;
    QTest::newRow("options with bold") << repeat(QStringLiteral("<option><b>"), 50000) << false;
    QTest::newRow("stray end tags") << repeat(QStringLiteral("<b>"), 300) + repeat(QStringLiteral("</x>"), 200000) << false;
    QTest::newRow("cells left open") << QStringLiteral("<table>") + repeat(QStringLiteral("<tr><td>a<td>b"), 2000) << true;
    QTest::newRow("cells outside rows") << repeat(QStringLiteral("<td>x"), 3000) << true;
    QTest::newRow("rows outside tables") << repeat(QStringLiteral("<tr>x"), 3000) << true;
    QTest::newRow("paragraph in paragraph") << repeat(QStringLiteral("<p><b><p>x"), 3000) << true;
    QTest::newRow("text over the bound") << QString(LessonHtml::kMaxText + 10, QLatin1Char('a')) << false;
    QTest::newRow("source over the bound") << QString(LessonHtml::kMaxLength + 10, QLatin1Char(' ')) << false;
}

void TestLessonHtml::hostileHtmlLoadsWithinBounds()
{
    QFETCH(QString, html);
    QFETCH(bool, complete);
    const double start = cpuSeconds();
    const LessonHtml::Clean clean = LessonHtml::sanitise(html);
    const double sanitising = cpuSeconds() - start;
    QCOMPARE(clean.complete, complete);
    QVERIFY2(sanitising < 2.0, qPrintable(QString::number(sanitising)));
    const Counted counted = count(clean.html);
    QVERIFY(counted.wellFormed);
    QVERIFY(counted.depth <= LessonHtml::kMaxDepth);
    Built built;
    const double loading = loadCpu(clean.html, &built);
    QVERIFY2(loading < 5.0, qPrintable(QString::number(loading)));
    // Qt nests its tables no deeper than the sanitiser counted (a picture
    // before a paragraph may add one plain frame around a cell's text).
    QVERIFY2(built.tableDepth <= counted.tableDepth && built.frameDepth <= 2 * counted.tableDepth + 1,
             qPrintable(QStringLiteral("%1 > %2").arg(built.tableDepth).arg(counted.tableDepth)));
    QVERIFY(counted.tableDepth <= LessonHtml::kMaxTableDepth);
    QVERIFY(built.blocks <= counted.elements + 2);
    // What is written reads back within the bounds.
    QVERIFY(LessonHtml::sanitise(clean.html).complete);
}

void TestLessonHtml::generatedSoupLoadsWithinBounds()
{
    QRandomGenerator rng(20261215);
    double worst = 0;
    for (int n = 0; n < 400; ++n) {
        const QString html = soup(rng, n < 300 ? 1 + rng.bounded(200) : 5000 + rng.bounded(20000));
        const LessonHtml::Clean clean = LessonHtml::sanitise(html);
        const Counted counted = count(clean.html);
        QVERIFY2(counted.wellFormed, qPrintable(clean.html.left(2000)));
        QVERIFY(counted.depth <= LessonHtml::kMaxDepth);
        QVERIFY(counted.elements <= LessonHtml::kMaxElements);
        Built built;
        const double loading = loadCpu(clean.html, &built);
        worst = std::max(worst, loading);
        QVERIFY(counted.tableDepth <= LessonHtml::kMaxTableDepth);
        QVERIFY2(built.tableDepth <= counted.tableDepth && built.frameDepth <= 2 * counted.tableDepth + 1,
                 qPrintable(QStringLiteral("case %1: %2 > %3\n%4\n%5").arg(n).arg(built.frameDepth)
                                .arg(counted.tableDepth).arg(html.left(3000), clean.html.left(3000))));
        QVERIFY(built.blocks <= counted.elements + 2);
        QVERIFY(LessonHtml::sanitise(clean.html).complete);
        QVERIFY2(!clean.html.contains(QLatin1String("src=")) && !clean.html.contains(QLatin1String("url("))
                     && !clean.html.contains(QLatin1String("background=")) && !clean.html.contains(QLatin1String("@import")),
                 qPrintable(clean.html.left(2000)));
    }
    QVERIFY2(worst < 5.0, qPrintable(QString::number(worst)));
}

void TestLessonHtml::noOutsideResourceSurvives()
{
    // A plain document asked for these resources by the sanitised text
    // would read files; none is asked for.
    class Watching : public QTextDocument
    {
    public:
        QStringList asked;
        QVariant loadResource(int type, const QUrl &name) override
        {
            asked << name.toString();
            return type == ImageResource ? QVariant(QImage(1, 1, QImage::Format_ARGB32)) : QVariant();
        }
    };
    const QString src = QStringLiteral("/dev/zero");
    const QStringList hostile = {
        QStringLiteral("<img src=\"%1\" width=\"20\" height=\"10\">"),
        QStringLiteral("<body background=\"%1\">x</body>"),
        QStringLiteral("<table background=\"%1\"><tr><td background=\"%1\">x</td></tr></table>"),
        QStringLiteral("<p style=\"background-image:url(%1)\">x</p>"),
        QStringLiteral("<p style=\"background:url('%1')\">x</p>"),
        QStringLiteral("<head><link rel=\"stylesheet\" href=\"%1\"></head>x"),
        QStringLiteral("<head><style>@import url(%1); p { background-image: url(%1) }</style></head>x"),
        QStringLiteral("<span style=\"background-image:u\\rl(%1)\">x</span>"),
        QStringLiteral("<li style=\"list-style-image:url(%1)\">x</li>"),
        QStringLiteral("<table style=\"border-image:url(%1)\"><tr><td>x</td></tr></table>"),
    };
    for (const QString &h : hostile) {
        const QString clean = LessonHtml::sanitise(h.arg(src)).html;
        Watching doc;
        doc.setHtml(clean);
        doc.documentLayout()->documentSize();
        QImage image(200, 100, QImage::Format_ARGB32);
        QPainter painter(&image);
        doc.drawContents(&painter);
        painter.end();
        for (const QString &name : std::as_const(doc.asked))
            QVERIFY2(name.isEmpty(), qPrintable(h + QStringLiteral(" asked for ") + name));
        QVERIFY2(!clean.contains(src), qPrintable(clean));
    }
}

void TestLessonHtml::editorDocumentsKeepTheirMeaning()
{
    QRandomGenerator rng(4242);
    const QStringList families = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif"),
                                  QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Ubuntu")};
    const QStringList pieces = {QStringLiteral("Hello"), QStringLiteral("  two  spaces "), QStringLiteral("中文繁體字"),
                                QStringLiteral("\t"), QStringLiteral("ا لعربية"), QStringLiteral("😀"),
                                QStringLiteral("a<b>&amp;\"'"), QStringLiteral("x²+y"), QStringLiteral("\u00e9\u0301")};
    for (int n = 0; n < 150; ++n) {
        LessonTextDocument doc;
        doc.setDefaultFont(QFont(QStringLiteral("Ubuntu"), 18));
        doc.setTextWidth(400);
        QTextCursor c(&doc);
        const int runs = n < 3 ? 0 : 1 + rng.bounded(25);
        for (int r = 0; r < runs; ++r) {
            QTextCharFormat f;
            f.setFontFamilies({families.at(rng.bounded(int(families.size())))});
            f.setFontPointSize(6 + rng.bounded(94));
            f.setFontWeight(rng.bounded(2) ? QFont::Bold : QFont::Normal);
            f.setFontItalic(rng.bounded(2));
            f.setFontUnderline(rng.bounded(3) == 0);
            f.setFontStrikeOut(rng.bounded(4) == 0);
            f.setForeground(QColor(rng.bounded(256), rng.bounded(256), rng.bounded(256)));
            if (rng.bounded(5) == 0)
                f.setBackground(QColor(rng.bounded(256), rng.bounded(256), rng.bounded(256)));
            if (rng.bounded(6) == 0) {
                f.setAnchor(true);
                f.setAnchorHref(QStringLiteral("https://example.org/a?b=1&c=%1").arg(r));
            }
            c.insertText(pieces.at(rng.bounded(int(pieces.size()))), f);
            switch (rng.bounded(10)) {
            case 0: {
                QTextBlockFormat b;
                b.setAlignment(std::array<Qt::Alignment, 3>{Qt::AlignLeft | Qt::AlignAbsolute, Qt::AlignHCenter,
                                                            Qt::AlignRight | Qt::AlignAbsolute}[rng.bounded(3)]);
                c.insertBlock(b);
                break;
            }
            case 1: {
                // The editor's bullets, on and off.
                QTextListFormat l;
                l.setStyle(rng.bounded(2) ? QTextListFormat::ListDisc : QTextListFormat::ListStyleUndefined);
                l.setIndent(rng.bounded(2));
                c.createList(l);
                break;
            }
            case 2:
                if (rng.bounded(3) == 0) {
                    QTextTable *t = c.insertTable(1 + rng.bounded(3), 1 + rng.bounded(3));
                    c = t->cellAt(0, 0).firstCursorPosition();
                    c.insertText(QStringLiteral("cell"), f);
                    c.movePosition(QTextCursor::End);
                }
                break;
            case 3: {
                QTextImageFormat image;
                image.setName(QStringLiteral("picture.png"));
                image.setWidth(10 + rng.bounded(100));
                image.setHeight(10 + rng.bounded(50));
                c.insertImage(image);
                break;
            }
            case 4:
                c.insertBlock();
                break;
            default:
                break;
            }
        }
        const QString written = doc.toHtml();
        const LessonHtml::Clean clean = LessonHtml::sanitise(written);
        QVERIFY(clean.complete);
        // Qt reading what the editor wrote, and Qt reading it sanitised.
        LessonTextDocument raw, read;
        for (LessonTextDocument *d : {&raw, &read}) {
            d->setDefaultFont(doc.defaultFont());
            d->setTextWidth(400);
        }
        raw.setHtml(written);
        QVERIFY(LessonHtml::setHtml(&read, written, LessonHtml::Overflow::Refuse));
        {
            const QString r = read.toPlainText(), w = raw.toPlainText();
            qsizetype at = 0;
            while (at < r.size() && at < w.size() && r.at(at) == w.at(at))
                ++at;
            QVERIFY2(r == w, qPrintable(QStringLiteral("case %1 at %2: %3 | %4\n%5\n%6").arg(n).arg(at)
                                            .arg(QString::fromLatin1(r.mid(at - 5, 20).toUtf8().toHex(' ')), QString::fromLatin1(w.mid(at - 5, 20).toUtf8().toHex(' ')), written.left(6000), clean.html.left(6000))));
        }
        QCOMPARE(read.blockCount(), raw.blockCount());
        // Every character keeps its format, every paragraph its alignment.
        QTextCursor a(&raw), b(&read);
        for (int pos = 0; pos < raw.characterCount() - 1; ++pos) {
            a.setPosition(pos + 1);
            b.setPosition(pos + 1);
            const QTextCharFormat fa = a.charFormat(), fb = b.charFormat();
            QString fonts;
            QDebug(&fonts) << fa.font() << fb.font() << fa.foreground() << fb.foreground() << fa.background()
                           << fb.background() << fa.anchorHref() << fb.anchorHref();
            const QString where = QStringLiteral("case %1 at %2: %3\n%4\n%5")
                                      .arg(n)
                                      .arg(pos)
                                      .arg(fonts, written.left(3000), clean.html.left(3000));
            QVERIFY2(fa.font().family() == fb.font().family() && fa.fontPointSize() == fb.fontPointSize()
                         && fa.fontWeight() == fb.fontWeight() && fa.fontItalic() == fb.fontItalic()
                         && fa.fontUnderline() == fb.fontUnderline() && fa.fontStrikeOut() == fb.fontStrikeOut()
                         && fa.foreground() == fb.foreground() && fa.background() == fb.background()
                         && fa.anchorHref() == fb.anchorHref() && fa.isImageFormat() == fb.isImageFormat(),
                     qPrintable(where));
            if (fa.isImageFormat()) {
                QCOMPARE(fa.toImageFormat().width(), fb.toImageFormat().width());
                QCOMPARE(fa.toImageFormat().height(), fb.toImageFormat().height());
            }
            QVERIFY2(a.blockFormat().alignment() == b.blockFormat().alignment(), qPrintable(where));
            QVERIFY2(bool(a.currentList()) == bool(b.currentList()), qPrintable(where));
            if (a.currentList())
                QVERIFY2(a.currentList()->format().style() == b.currentList()->format().style(), qPrintable(where));
            QVERIFY2(bool(a.currentTable()) == bool(b.currentTable()), qPrintable(where));
        }
        // And it is drawn the same. The first use of a face may still be
        // settling its glyph cache: each is drawn once before comparing.
        auto draw = [](QTextDocument &d) {
            QImage image(400, 300, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            d.drawContents(&painter, QRectF(0, 0, 400, 300));
            return image;
        };
        draw(raw);
        draw(read);
        const QImage ia = draw(raw), ib = draw(read);
        QVERIFY2(ia == ib, qPrintable(QStringLiteral("case %1: %2\n%3").arg(n).arg(written.left(3000), clean.html.left(3000))));
    }
}

void TestLessonHtml::readerRefusesWhatPasteCuts()
{
    const QString deep = QStringLiteral("top") + repeat(QStringLiteral("<table><tr><td>"), 5000) + QStringLiteral("deep");
    LessonTextDocument refused;
    refused.setPlainText(QStringLiteral("before"));
    QVERIFY(!LessonHtml::setHtml(&refused, deep, LessonHtml::Overflow::Refuse));
    QVERIFY(refused.isEmpty());
    LessonTextDocument cut;
    QVERIFY(LessonHtml::setHtml(&cut, deep, LessonHtml::Overflow::Cut));
    QVERIFY(measure(cut).tableDepth <= LessonHtml::kMaxTableDepth);
    // A paste keeps what fits.
    QVERIFY(cut.toPlainText().contains(QStringLiteral("top")));
    const QTextDocumentFragment pasted = LessonHtml::fragment(deep);
    QVERIFY(pasted.toPlainText().contains(QStringLiteral("top")));
}

void TestLessonHtml::emptyAndPlainText()
{
    QVERIFY(LessonHtml::sanitise(QString()).complete);
    QVERIFY(LessonHtml::sanitise(QString()).html.isEmpty());
    LessonTextDocument doc;
    QVERIFY(LessonHtml::setHtml(&doc, QStringLiteral("Tom & Jerry <3 a < b"), LessonHtml::Overflow::Refuse));
    QCOMPARE(doc.toPlainText(), QStringLiteral("Tom & Jerry <3 a < b"));
    QVERIFY(LessonHtml::setHtml(&doc, QStringLiteral("<b>Remember:</b> bring books"), LessonHtml::Overflow::Refuse));
    QCOMPARE(doc.toPlainText(), QStringLiteral("Remember: bring books"));
    QTextCursor c(&doc);
    c.setPosition(2);
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
}

QTEST_MAIN(TestLessonHtml)
#include "tst_lessonhtml.moc"
