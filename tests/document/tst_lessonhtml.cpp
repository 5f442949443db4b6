// The lesson-text reader: what the board's editor writes reads back the
// same, and what no editor writes builds within bounds or is refused.
#include "document/LessonHtml.h"
#include "document/TextRecording.h"
#include "instruments/CTextEditForm.h"
#include "tests/common/UnreadableSources.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <sys/resource.h>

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

// Processor time of the whole process, in seconds from an arbitrary start, so only the difference
// of two readings means anything. Time spent waiting while other programs run is not in it, which
// keeps the limits in the tests steady on a loaded machine.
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
    // The root frame is depth 0, so a document without tables or other frames stays at 0.
    int frameDepth = 0;
    // A table that stands in no other table counts as 1.
    int tableDepth = 0;
    int tables = 0;
    int lists = 0;
    int blocks = 0;
};

// Blocks come straight from Qt and include the paragraphs inside table cells. Lists are found
// through the blocks and tables through the frame tree, so the whole document is walked twice.
Built measure(QTextDocument &doc)
{
    Built b;
    b.blocks = doc.blockCount();
    // Each item of a list answers with the same QTextList, so a set is needed to count lists and
    // not items.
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
        // How many tables enclose this frame, the frame itself left out.
        int tables;
    };
    // A stack held on the heap, so that thousands of nested frames cannot exhaust the call stack
    // of the test itself.
    QList<Step> todo{{doc.rootFrame(), 0, 0}};
    while (!todo.isEmpty()) {
        const Step s = todo.takeLast();
        // The cast gives null for a frame that is not a table; the bool then adds 0 or 1 in the
        // sums below.
        const bool table = qobject_cast<QTextTable *>(s.frame);
        b.tables += table;
        b.frameDepth = std::max(b.frameDepth, s.depth);
        // The frame's own table is added to those around it. For a table in a cell of another, the
        // outer one gives 0 + 1 = 1 and the inner one 1 + 1 = 2.
        b.tableDepth = std::max(b.tableDepth, s.tables + table);
        for (QTextFrame *child : s.frame->childFrames())
            todo.append({child, s.depth + 1, s.tables + table});
    }
    return b;
}

// Strings together random tags and fragments with no care for nesting or closing. Of ten kinds
// drawn, 0 to 3 give an opening tag, 4 and 5 a closing one, 6 a tag with attributes in each way of
// quoting, and 7 to 9 a fragment from the loose list. The same generator state gives the same
// text, so a failure can be repeated.
QString soup(QRandomGenerator &rng, int pieces)
{
    // Table parts, list parts, elements that take no closing tag, elements whose content is not
    // shown text, and one unknown name: kinds that a reader has to nest or close by different
    // rules.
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
    // Whole fragments that random tag names would not produce: stray quotes, comments left open or
    // closed without a start, odd entities, names of outside resources, and sizes and spans far
    // too large.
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
        // The name is drawn even when a loose fragment is used instead. Moving this draw into the
        // branches would change the texts that a given seed produces.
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


// Lays the document out at the board's size and paints what shows of it.
void layOutAndPaint(QTextDocument &doc)
{
    // Fixes the width at which lines wrap; without it the lines of a long paragraph would not be
    // broken at the board's edge.
    doc.setTextWidth(1920);
    // Qt may lay a long document out in steps. Asking for its size makes it finish, so the time
    // measured covers all of the text and not only the first screen.
    doc.documentLayout()->documentSize();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QAbstractTextDocumentLayout::PaintContext context;
    // Tells the layout which part is wanted, so it can pass over blocks below the board's edge.
    // The painter's own clip would only hide what had already been drawn.
    context.clip = QRectF(0, 0, 1920, 1080);
    painter.setClipRect(context.clip);
    doc.documentLayout()->draw(&painter, context);
}

// The highest resident memory the process has reached so far, which Linux gives in KiB. It never
// falls again, so one costly text would hide the cost of those after it; this is one reason each
// case gets a process of its own.
long maxResidentKiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The hostile texts and the texts at every bound, by name. Each is read,
// built, laid out and painted in a child process of its own.
QMap<QString, QString> cases()
{
    // The parent uses only the keys, as names of test rows; the child makes the map again and
    // looks its text up by key. The key also carries the expectation: names starting with "bound:"
    // must be taken whole, and names starting with "past bound:" must not.
    QMap<QString, QString> c;
    const QString cell = QStringLiteral("<td>x</td>");
    c[QStringLiteral("margin-top 9e5px")] = QStringLiteral("<p style=\"margin-top:9e5px\">x</p>").repeated(40);
    c[QStringLiteral("padding 1e5px")] = QStringLiteral("<table><tr><td style=\"padding:1e5px\">x</td></tr></table>").repeated(100);
    // Taken literally, 256 cells each spanning 256 columns make 65,536 columns, and the 500 short
    // rows below would stretch that grid to about 33 million places.
    c[QStringLiteral("colspan 256 then 500 rows")] = QStringLiteral("<table><tr>")
        + QStringLiteral("<td colspan=256>x</td>").repeated(256) + QStringLiteral("</tr>")
        + (QStringLiteral("<tr>") + cell + QStringLiteral("</tr>")).repeated(500) + QStringLiteral("</table>");
    // Only 32 cells are written, but each claims 256 by 256 places, about two million in all.
    c[QStringLiteral("rowspan and colspan 256")] = QStringLiteral("<table><tr>")
        + QStringLiteral("<td rowspan=256 colspan=256>x</td>").repeated(32) + QStringLiteral("</tr></table>");
    // Each further table opens straight inside a row, beside a finished cell and not within one,
    // so the nesting has to be worked out by the reader.
    c[QStringLiteral("tables straight in a row")] = QStringLiteral("<table><tr><td>a</td>")
        + QStringLiteral("<table><tr><td>b</td>").repeated(40) + QStringLiteral("</tr></table>");
    c[QStringLiteral("10000 empty pictures")] = QStringLiteral("<p>") + QStringLiteral("<img>").repeated(10000) + QStringLiteral("</p>");
    QString faces;
    // Each run names a different face, so no lookup of one can serve for the next.
    for (int i = 0; i < 10000; ++i)
        faces += QStringLiteral("<span style=\"font-family:'NoSuchFace%1'\">x</span>").arg(i);
    c[QStringLiteral("10000 unknown faces")] = faces;
    c[QStringLiteral("nested tables holding 4000 cells")] =
        QStringLiteral("<table><tr><td>").repeated(6) + cell.repeated(4000) + QStringLiteral("</td></tr></table>").repeated(6);
    // The negative spacing takes back most of each letter's width, so a great many very large
    // letters fall on the same lines.
    c[QStringLiteral("letter-spacing negative")] =
        QStringLiteral("<p style=\"font-size:400px; letter-spacing:-395px\">") + QString(1000, QLatin1Char('W')) + QStringLiteral("</p>");
    // The child counts the tooltips left in the built document, and the test wants none.
    c[QStringLiteral("title /dev/zero")] = QStringLiteral("<p><span title=\"/dev/zero\">word</span><img title=\"/dev/zero\" src=\"/dev/zero\"></p>");
    // None of the tables is closed, so the depth comes from opening tags alone.
    c[QStringLiteral("tables nested 5000 deep")] = QStringLiteral("<table><tr><td>").repeated(5000) + QStringLiteral("x");
    c[QStringLiteral("font size 1e9pt")] = QStringLiteral("<p style=\"font-size:1e9pt\">big</p><p style=\"font-size:-5pt\">small</p>");
    c[QStringLiteral("indent and word spacing")] =
        QStringLiteral("<p style=\"-qt-block-indent:100000; text-indent:1e7px; word-spacing:1e6px\">a b c</p>").repeated(100);
    // At every bound of the model, and past it.
    const QString noFont(QChar(0x0378));
    // "word " is five characters, so the repeats fill the text bound without going over it,
    // whatever the bound's remainder by five.
    c[QStringLiteral("bound: text, largest size")] = QStringLiteral("<p style=\"font-size:99pt\">")
        + QStringLiteral("word ").repeated(LessonHtml::kMaxText / 5) + QStringLiteral("</p>");
    QString runs;
    // "ab c" is four characters. Each run gets an equal share of the text bound, rounded down, so
    // that all the runs together reach the bound for runs without passing the one for text.
    const QString run = QStringLiteral("ab c").repeated(LessonHtml::kMaxText / LessonHtml::kMaxRuns / 4);
    // The run's number is written as its colour in six hexadecimal digits, 255 giving 0000ff, so
    // no two runs share a format and neighbours cannot be joined into one. Sizes go round from 1
    // to 99 points and faces through the first five installed.
    for (int i = 0; i < LessonHtml::kMaxRuns; ++i)
        runs += QStringLiteral("<span style=\"font-family:'%5'; font-size:%1pt; letter-spacing:%2px; word-spacing:%2px; color:#%3\">%4</span>")
                    .arg(1 + i % 99).arg(LessonHtml::kMaxSpacing).arg(i, 6, 16, QLatin1Char('0'))
                    .arg(run, QFontDatabase::families().value(i % 5));
    c[QStringLiteral("bound: runs, each its own format")] = runs;
    // The same text with one bold run more, so the count of runs alone takes it over.
    c[QStringLiteral("past bound: runs")] = runs + QStringLiteral("<b>x</b>");
    // U+0378 is assigned to no character, so a search for a face that has it can go through the
    // fonts and still find none.
    c[QStringLiteral("bound: text no face has")] = QStringLiteral("<p style=\"font-size:99pt\">") + QString(LessonHtml::kMaxText, QChar(0x0378));
    // The first argument fills each %1, the margin and the text indent alike, and the second the
    // block indent. Every paragraph thus carries the largest of each, as many times as paragraphs
    // are allowed.
    c[QStringLiteral("bound: paragraphs with widest margins")] =
        QStringLiteral("<p style=\"margin:%1px; text-indent:%1px; -qt-block-indent:%2\">x</p>")
            .arg(LessonHtml::kMaxMargin).arg(LessonHtml::kMaxIndent).repeated(LessonHtml::kMaxBlocks);
    c[QStringLiteral("past bound: paragraphs")] = QStringLiteral("<p>x</p>").repeated(LessonHtml::kMaxBlocks + 1);
    // All the outer tables but the innermost hold one open cell; the innermost is left open here
    // for the rows added below. Borders, spacing and padding add width at each level.
    QString nested = QStringLiteral("<table border=16 cellspacing=64 cellpadding=64><tr><td>").repeated(LessonHtml::kMaxTableDepth - 1)
        + QStringLiteral("<table border=16 cellspacing=64 cellpadding=64>");
    const int columns = LessonHtml::kMaxTableColumns;
    // The outer tables use up cells too, so three are set aside for each of them before the rest
    // is divided into full rows. The division rounds down, which keeps the total within the bound.
    const int rows = (LessonHtml::kMaxTableCells - 3 * (LessonHtml::kMaxTableDepth - 1)) / columns;
    nested += (QStringLiteral("<tr>") + QStringLiteral("<td style=\"padding:64px\">x</td>").repeated(columns) + QStringLiteral("</tr>")).repeated(rows);
    nested += QStringLiteral("</table>") + QStringLiteral("</td></tr></table>").repeated(LessonHtml::kMaxTableDepth - 1);
    c[QStringLiteral("bound: cells, nested to the deepest")] = nested;
    // One row more than fits is past the bound even when the division leaves a remainder: with 10
    // cells allowed and 4 columns, 10 / 4 + 1 gives 3 rows and 12 cells.
    c[QStringLiteral("past bound: cells")] = QStringLiteral("<table>")
        + (QStringLiteral("<tr>") + cell.repeated(columns) + QStringLiteral("</tr>")).repeated(LessonHtml::kMaxTableCells / columns + 1)
        + QStringLiteral("</table>");
    c[QStringLiteral("past bound: table depth")] = QStringLiteral("<table><tr><td>").repeated(LessonHtml::kMaxTableDepth + 1) + QStringLiteral("x");
    // These pictures have a size but no source, so the count and the space they take are tried
    // without any image data.
    c[QStringLiteral("bound: empty pictures at the largest size")] = QStringLiteral("<p>")
        + QStringLiteral("<img width=%1 height=%1>").arg(LessonHtml::kMaxPictureSide).repeated(LessonHtml::kMaxPictures) + QStringLiteral("</p>");
    c[QStringLiteral("past bound: pictures")] = QStringLiteral("<img width=1 height=1>").repeated(LessonHtml::kMaxPictures + 1);
    {
        // A picture of one colour packs into a small PNG, so the text stays short while the
        // unpacked pixels are many. That tries the bound on pixels apart from the one on text.
        QImage big(LessonHtml::kMaxPictureSide, LessonHtml::kMaxPictureSide, QImage::Format_RGB32);
        big.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        big.save(&buffer, "PNG");
        const QString data = QStringLiteral("<img src=\"data:image/png;base64,%1\">").arg(QString::fromLatin1(png.toBase64()));
        // How many whole pictures the pixel bound allows. The product is taken in 64 bits, since
        // two large sides multiplied could overflow an int.
        const int fit = int(LessonHtml::kMaxPicturePixels / (qint64(big.width()) * big.height()));
        c[QStringLiteral("bound: held pictures")] = data.repeated(fit);
        // The same data is repeated, and the test expects one copy more to be refused, so a
        // repeated picture has to count each time it appears.
        c[QStringLiteral("past bound: held pictures")] = data.repeated(fit + 1);
    }
    c[QStringLiteral("past bound: text")] = QString(LessonHtml::kMaxText + 1, QLatin1Char('a'));
    // Spans do not make frames, so this tries the depth of elements apart from the depth of
    // tables.
    c[QStringLiteral("past bound: depth")] = QStringLiteral("<span>").repeated(LessonHtml::kMaxDepth + 1) + QStringLiteral("x");
    return c;
}

// In the child: reads the case, builds it (cut to the bounds, as a paste
// is), lays it out and paints it; reports whether the reader took it whole,
// the CPU seconds and the memory added.
int runCase(const QString &name)
{
    // The text is made and checked before the first readings are taken, so that neither is charged
    // to building, laying out and painting.
    const QString html = cases().value(name);
    const bool whole = LessonHtml::withinBounds(html);
    const long before = maxResidentKiB();
    const double start = cpuSeconds();
    LessonTextDocument doc;
    // Cut is used for texts within the bounds as well, so each case goes the same way and only the
    // flag taken above tells them apart.
    LessonHtml::buildDocument(&doc, html, LessonHtml::Overflow::Cut);
    layOutAndPaint(doc);
    // Collected from all the formats of the document and not from the visible words, so a tooltip
    // on a picture is found too.
    QSet<QString> tips;
    for (const QTextFormat &f : doc.allFormats())
        if (f.hasProperty(QTextFormat::TextToolTip))
            tips.insert(f.stringProperty(QTextFormat::TextToolTip));
    // Read before measure() runs, so that walking the frames is not counted.
    const double cpu = cpuSeconds() - start;
    const Built built = measure(doc);
    // The word RESULT and six values, parted by single spaces: inChild() wants exactly seven
    // fields and reads them by position, so the two must change together. KiB become whole MiB,
    // rounded down.
    std::printf("RESULT %d %.4f %ld %d %d %d\n", int(whole), cpu, (maxResidentKiB() - before) / 1024,
                built.tableDepth, int(tips.size()), int(doc.characterCount()));
    std::fflush(stdout);
    return 0;
}

// What the parent learned of one child. Unless `ran` is set, the child gave no readable result and
// the numbers are only defaults.
struct ChildResult
{
    bool ran = false;
    bool whole = false;
    double cpu = 0;
    // Growth of the child's peak memory from just before the build until its report.
    long addedMiB = 0;
    int tableDepth = 0;
    int tips = 0;
    int characters = 0;
    // All that the child printed, or a note that time ran out, kept for the message of a failed
    // test.
    QString output;
};

// Starts this same program again with the case's name in the environment, where main() finds it
// and calls runCase() instead of the tests. A crash or an endless loop then costs one row and not
// the whole run.
ChildResult inChild(const QString &name, int wallMs)
{
    QProcess child;
    // Setting an environment replaces the whole of it, so the present one is copied first and the
    // two variables are added to it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LESSONHTML_CASE"), name);
    // Lets the child build fonts, widgets and images where there is no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    ChildResult r;
    if (!child.waitForFinished(wallMs)) {
        // The child is killed and then waited for, so that no running process is left when the
        // QProcess goes out of scope.
        child.kill();
        child.waitForFinished();
        r.output = QStringLiteral("timed out");
        return r;
    }
    // Errors are joined to the normal output, so that a child that died shows its last words in
    // the failure message.
    r.output = QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError());
    for (const QString &line : r.output.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("RESULT ")))
            continue;
        const QStringList f = line.split(QLatin1Char(' '));
        // A line with the wrong number of fields is not guessed at; `ran` stays false and the test
        // fails with the output shown.
        if (f.size() != 7)
            break;
        r.ran = true;
        r.whole = f.at(1) == QLatin1String("1");
        r.cpu = f.at(2).toDouble();
        r.addedMiB = f.at(3).toLong();
        r.tableDepth = f.at(4).toInt();
        r.tips = f.at(5).toInt();
        r.characters = f.at(6).toInt();
    }
    return r;
}

// The properties each character and paragraph carry that the editor's
// controls set.
QString described(const QTextCursor &c)
{
    // Qt gives the format of the character before the cursor, or of the one after it at the start
    // of a paragraph that is not empty. The caller places the cursor with that in mind.
    const QTextCharFormat f = c.charFormat();
    // As drawn: over the document's default font, the family the one the
    // font library gives.
    const QFont font = f.font().resolve(c.document()->defaultFont());
    // Keeps only the horizontal part and drops the absolute flag, so a plain right and an absolute
    // right compare equal: 0x12 and 0x02 both become 0x02. An alignment never set is 0 and is made
    // left just below.
    Qt::Alignment a = c.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    if (a == Qt::AlignLeading || a == 0)
        a = Qt::AlignLeft;
    // Bullets switched off leave a list Qt's writer does not write.
    const QTextList *list = c.currentList();
    if (list && list->format().style() == QTextListFormat::ListStyleUndefined)
        list = nullptr;
    // One string holds everything compared, so a mismatch prints both sides in full. A colour not
    // set reads as black, the same as black written out. Qt's list styles are all negative, so 1
    // stands for no list without meeting any of them.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(QFontInfo(font).family())
        .arg(font.pointSizeF())
        .arg(font.weight())
        .arg(font.italic())
        .arg(font.underline())
        .arg(font.strikeOut())
        .arg(f.foreground().color().name(QColor::HexArgb))
        .arg(int(a))
        .arg(list ? int(list->format().style()) : 1);
}

// Every character of `read` as in `written`, every paragraph's alignment
// and list; pictures at their size.
QString difference(QTextDocument &written, QTextDocument &read)
{
    // The text goes first: once it is equal, a position means the same character in both
    // documents. An empty string returned at the end means no difference.
    if (written.toPlainText() != read.toPlainText())
        return QStringLiteral("text: [%1] [%2]").arg(written.toPlainText(), read.toPlainText());
    QTextCursor a(&written), b(&read);
    // The count includes the last paragraph's closing mark, which is left out. "Hello" counts 6,
    // so pos runs from 0 to 4; an empty document counts 1 and is not walked.
    for (int pos = 0; pos < written.characterCount() - 1; ++pos) {
        // One past the character, since the cursor tells the format of the one before it.
        a.setPosition(pos + 1);
        b.setPosition(pos + 1);
        const QString da = described(a), db = described(b);
        if (da != db)
            return QStringLiteral("at %1: %2 | %3").arg(pos).arg(da, db);
        if (a.charFormat().isImageFormat() != b.charFormat().isImageFormat())
            return QStringLiteral("picture at %1").arg(pos);
        if (a.charFormat().isImageFormat()) {
            const QTextImageFormat ia = a.charFormat().toImageFormat(), ib = b.charFormat().toImageFormat();
            // Widths and heights are compared as the formats give them, not as painted.
            if (ia.width() != ib.width() || ia.height() != ib.height())
                return QStringLiteral("picture size at %1").arg(pos);
        }
        // Only whether the place lies in a table is compared here. The number of tables and their
        // markup are compared by the test of pasted structures.
        if (bool(a.currentTable()) != bool(b.currentTable()))
            return QStringLiteral("table at %1").arg(pos);
    }
    return QString();
}

} // namespace

// Each private slot is a test that QTest runs, and a slot ending in _data fills the rows for the
// one of the same name. The class stands in a source file, so the moc output has to be included at
// the end.
class TestLessonHtml : public QObject
{
    Q_OBJECT

private slots:
    void editorDocumentsReadBackTheSame();
    void pastedStructuresReadBackTheSame();
    void hostileAndBoundTextsBuildWithinBounds_data();
    void hostileAndBoundTextsBuildWithinBounds();
    void titleNamingAPipeOpensNothing();
    void generatedSoupBuildsWithinBounds();
    void noOutsideResourceIsAskedFor();
    void numbersReadAsQtReadsThem();
    void lengthsReadAsQtsStyleReaderTakesThem_data();
    void lengthsReadAsQtsStyleReaderTakesThem();
    void styleNamesReadInAnyCase();
    void readerRefusesWhatPasteCuts();
    void emptyAndPlainText();
};

// Plays 120 random editing sessions on the real editor and compares its live document with what
// its own HTML builds. The seed is fixed, so a failing case number means the same session on the
// next run with the same fonts.
void TestLessonHtml::editorDocumentsReadBackTheSame()
{
    // What the editor's controls make, written and read again.
    QRandomGenerator rng(4242);
    // Only faces that are installed are used. The list must not be empty, since a face is picked
    // from it by a random index.
    QStringList families;
    for (const char *f : {"DejaVu Sans", "Liberation Serif", "Noto Sans CJK SC", "DejaVu Sans Mono", "Liberation Mono"})
        if (QFontDatabase::families().contains(QLatin1String(f)))
            families << QLatin1String(f);
    QVERIFY(!families.isEmpty());
    // Runs of spaces, tabs, line breaks, characters that HTML gives a meaning and an emoji held in
    // two UTF-16 units: what is most easily lost between writing and reading.
    const QStringList pieces = {QStringLiteral("Hello"), QStringLiteral("  two  spaces "), QStringLiteral("中文繁體字"),
                                QStringLiteral("\t"), QStringLiteral("a<b>&amp;\"'"), QStringLiteral("x²+y"),
                                QStringLiteral("😀"), QStringLiteral("\n"), QStringLiteral("\n\n")};
    for (int n = 0; n < 120; ++n) {
        CTextEditForm editor;
        QTextEdit *text = editor.textEdit();
        // The first session does nothing and the second takes one step, so an untouched editor is
        // always tried; the rest take 1 to 30 steps.
        const int steps = n < 2 ? n : 1 + rng.bounded(30);
        for (int s = 0; s < steps; ++s) {
            // Values 10 to 12 fall to the default, so about three steps in thirteen insert text
            // and the others change or select.
            switch (rng.bounded(13)) {
            case 0: editor.setFontName(families.at(rng.bounded(int(families.size())))); break;
            case 1: editor.setFontSize(float(1 + rng.bounded(99))); break;
            case 2: editor.setBold(rng.bounded(2)); break;
            case 3: editor.setItalic(rng.bounded(2)); break;
            case 4: editor.setUnderLine(rng.bounded(2)); break;
            case 5: editor.setStrikeOut(rng.bounded(2)); break;
            case 6: editor.setFontColor(QColor(rng.bounded(256), rng.bounded(256), rng.bounded(256))); break;
            case 7:
                switch (rng.bounded(3)) {
                case 0: editor.setAlignLeft(); break;
                case 1: editor.setAlignClient(); break;
                default: editor.setAlignRight(); break;
                }
                break;
            case 8: editor.setCode(rng.bounded(2)); break;
            case 9: {
                // A format given to what is selected.
                QTextCursor c = text->textCursor();
                // Selects up to five characters back from the cursor, possibly none. The selection
                // is left in place, so that the next formatting steps work on text already there.
                c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, rng.bounded(6));
                text->setTextCursor(c);
                break;
            }
            default: {
                QTextCursor c = text->textCursor();
                // Without this the insertion would replace the selected text, and the formats just
                // given to it would go untested.
                c.clearSelection();
                text->setTextCursor(c);
                text->insertPlainText(pieces.at(rng.bounded(int(pieces.size()))));
                break;
            }
            }
        }
        const QString written = editor.getHtmlStr(false);
        LessonTextDocument read;
        // Refuse makes the build fail if the editor wrote anything past the bounds, instead of
        // quietly shortening it and showing up as a difference.
        QVERIFY2(LessonHtml::buildDocument(&read, written, LessonHtml::Overflow::Refuse), qPrintable(written.left(2000)));
        const QString diff = difference(*text->document(), read);
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("case %1: %2\n%3").arg(n).arg(diff, written.left(4000))));
        // And what is written of the read document reads back the same.
        LessonTextDocument again;
        // This time Qt's own writer makes the HTML, so the reader is held to that form too and not
        // only to the editor's.
        QVERIFY(LessonHtml::buildDocument(&again, read.toHtml(), LessonHtml::Overflow::Refuse));
        QVERIFY2(difference(read, again).isEmpty(), qPrintable(QString::number(n) + difference(read, again)));
    }
}

void TestLessonHtml::pastedStructuresReadBackTheSame()
{
    // Lists, tables with spans and pictures held in the text come in by
    // paste; once built, what is written of them reads back the same.
    QImage red(12, 8, QImage::Format_RGB32);
    // Pure red on a white page can be looked for pixel by pixel further down, and PNG keeps the
    // colour exact.
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    const QString picture = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    // The checks after the loop take the table with spans as entry 1 and the pictures as entry 3,
    // so the order here matters.
    const QStringList pasted = {
        QStringLiteral("<ul><li>one</li><li><b>two</b></li></ul><ol type=\"a\"><li>x</li><li>y</li></ol><p>after</p>"),
        QStringLiteral("<p>before</p><table border=\"1\" cellpadding=\"4\"><tr><td colspan=\"2\">wide</td><td rowspan=\"2\">tall</td></tr>"
                       "<tr><td>a</td><td style=\"background-color:#ffe080\">b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr></table><p>after</p>"),
        QStringLiteral("<table><tr><td><table><tr><td>inner</td></tr></table></td><td>outer</td></tr></table>"),
        QStringLiteral("<p>a<img src=\"%1\">b<img src=\"%1\" width=\"30\" height=\"20\"><img src=\"file:///etc/passwd\" width=\"7\" height=\"9\"></p>").arg(picture),
        QStringLiteral("<p align=\"center\" style=\"margin-top:12px; margin-left:20px; text-indent:10px; -qt-block-indent:2\">"
                       "<span style=\"letter-spacing:3px; word-spacing:4px; vertical-align:super\">raised</span></p>"),
    };
    for (const QString &html : pasted) {
        LessonTextDocument first;
        QVERIFY(LessonHtml::buildDocument(&first, html, LessonHtml::Overflow::Refuse));
        // The first document is what the paste makes of foreign markup; the second is built from
        // what is written of the first. Comparing these two leaves out changes the reader makes on
        // the way in.
        LessonTextDocument second;
        QVERIFY(LessonHtml::buildDocument(&second, first.toHtml(), LessonHtml::Overflow::Refuse));
        const QString diff = difference(first, second);
        QVERIFY2(diff.isEmpty(), qPrintable(diff + QLatin1Char('\n') + first.toHtml()));
        // difference() looks at characters only, so two tables merged into one could pass it; the
        // counts and the written HTML catch changes of structure.
        QCOMPARE(measure(second).tables, measure(first).tables);
        QCOMPARE(measure(second).lists, measure(first).lists);
        QCOMPARE(second.blockCount(), first.blockCount());
        QCOMPARE(second.toHtml(), first.toHtml());
    }
    // The picture held in the text is shown; the one named by address is not read.
    LessonTextDocument doc;
    QVERIFY(LessonHtml::buildDocument(&doc, pasted.at(3), LessonHtml::Overflow::Refuse));
    // The picture is found under its own data address and keeps its real 12 by 8 pixels, although
    // the text also shows it at 30 by 20.
    QCOMPARE(qvariant_cast<QImage>(doc.resource(QTextDocument::ImageResource, QUrl(picture))).size(), QSize(12, 8));
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    doc.drawContents(&painter);
    // Painting is finished before the pixels are read.
    painter.end();
    bool anyRed = false;
    for (int y = 0; y < image.height() && !anyRed; ++y)
        for (int x = 0; x < image.width() && !anyRed; ++x)
            anyRed = image.pixel(x, y) == qRgb(255, 0, 0);
    QVERIFY(anyRed);
    // Spans stay within the table.
    LessonTextDocument spans;
    QVERIFY(LessonHtml::buildDocument(&spans, pasted.at(1), LessonHtml::Overflow::Refuse));
    QTextTable *table = nullptr;
    // Takes the first table and leaves any later one aside.
    for (QTextFrame *f : spans.rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable *>(f);
    QVERIFY(table);
    // "wide" covers columns 0 and 1 of the first row and "tall" column 2 of rows 0 and 1. The
    // second row then has room for just a and b, and c, d and e fill the third: 3 by 3, with
    // "tall" found at row 0, column 2.
    QCOMPARE(table->rows(), 3);
    QCOMPARE(table->columns(), 3);
    QCOMPARE(table->cellAt(0, 0).columnSpan(), 2);
    QCOMPARE(table->cellAt(0, 2).rowSpan(), 2);
}

void TestLessonHtml::hostileAndBoundTextsBuildWithinBounds_data()
{
    QTest::addColumn<QString>("name");
    // One row for each case, so a failure names its text and a single case can be run alone.
    const QMap<QString, QString> all = cases();
    for (auto it = all.constBegin(); it != all.constEnd(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key();
}

void TestLessonHtml::hostileAndBoundTextsBuildWithinBounds()
{
    // Each text is built (cut, as a paste is) and laid out and painted at
    // the board's size within 2 s of processor time and 256 MiB; the reader
    // takes it whole only when it is within the bounds. The costliest, the
    // runs at their bound, took up to 0.5 s on a loaded two-core share; the
    // texts past the bounds, built whole, took from several seconds
    // (tables laid out twice over at each level) to minutes.
    QFETCH(QString, name);
    // Thirty seconds by the clock only stop a child that hangs; the real limit is the processor
    // time checked below.
    const ChildResult r = inChild(name, 30000);
    QVERIFY2(r.ran, qPrintable(r.output));
    QVERIFY2(r.cpu < 2.0, qPrintable(QStringLiteral("%1 s").arg(r.cpu)));
    QVERIFY2(r.addedMiB < 256, qPrintable(QStringLiteral("%1 MiB").arg(r.addedMiB)));
    // This holds for cut texts too: what was dropped must leave a document that is itself within
    // the depth.
    QVERIFY(r.tableDepth <= LessonHtml::kMaxTableDepth);
    QCOMPARE(r.tips, 0);
    // Cases with neither prefix, apart from the tables nested 5000 deep, are held to the time and
    // memory only, whether or not the reader takes them whole.
    if (name.startsWith(QLatin1String("bound:")))
        QVERIFY2(r.whole, "a text at the bounds is whole");
    if (name.startsWith(QLatin1String("past bound:")) || name.contains(QLatin1String("nested 5000")))
        QVERIFY2(!r.whole, "a text past a bound is damage");
}

// A named pipe opened for reading waits until someone writes to it, so any attempt to open it
// shows as a child that does not finish. Doing this in a child keeps the test program itself from
// hanging.
void TestLessonHtml::titleNamingAPipeOpensNothing()
{
    QTemporaryDir dir;
    const UnreadableSources unreadable(dir.path(), 40);
    QVERIFY(unreadable.made());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // main() takes its second role on seeing this variable and builds its text around the pipe's
    // path.
    env.insert(QStringLiteral("LESSONHTML_PIPE"), unreadable.pipe);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    const bool finished = child.waitForFinished(10000);
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }
    QVERIFY2(finished, "the text with a pipe's name blocked");
    // The child prints this mark after its last step, so a crash on the way fails as well as a
    // block.
    QVERIFY2(child.readAllStandardOutput().contains("PIPE OK"), child.readAllStandardError().constData());
}

// Each text is cut to the bounds, laid out and measured, and then what the program writes of it
// must be taken whole. Cutting therefore has to end in a document that the strict reader accepts.
void TestLessonHtml::generatedSoupBuildsWithinBounds()
{
    QRandomGenerator rng(20261215);
    double worst = 0;
    for (int n = 0; n < 300; ++n) {
        // The first 200 texts have 1 to 200 pieces, where odd combinations stand out; the last 100
        // have 5000 to 24,999, where cost would grow.
        const QString html = soup(rng, n < 200 ? 1 + rng.bounded(200) : 5000 + rng.bounded(20000));
        const double start = cpuSeconds();
        LessonTextDocument doc;
        LessonHtml::buildDocument(&doc, html, LessonHtml::Overflow::Cut);
        doc.setTextWidth(600);
        doc.documentLayout()->documentSize();
        // The worst single text is kept, not an average, so one slow text among 300 fails the
        // test.
        worst = std::max(worst, cpuSeconds() - start);
        const Built built = measure(doc);
        QVERIFY(built.tableDepth <= LessonHtml::kMaxTableDepth);
        // Every table cell holds at least one block of its own, so cells are added to the
        // paragraphs allowed; the 2 leaves a little room beyond the sum.
        QVERIFY(built.blocks <= LessonHtml::kMaxBlocks + LessonHtml::kMaxTableCells + 2);
        // What the program writes of it reads back whole.
        LessonTextDocument again;
        QVERIFY2(LessonHtml::buildDocument(&again, TextRecording::boundedHtml(&doc), LessonHtml::Overflow::Refuse),
                 qPrintable(html.left(2000)));
    }
    QVERIFY2(worst < 1.0, qPrintable(QString::number(worst)));
}

void TestLessonHtml::noOutsideResourceIsAskedFor()
{
    // A plain document would read files for these; the built one asks for none.
    class Watching : public QTextDocument
    {
    public:
        QStringList asked;
        // Qt calls this for a resource the document does not hold yet, so the list records each
        // name that would have been read from outside.
        QVariant loadResource(int type, const QUrl &name) override
        {
            asked << name.toString();
            return type == ImageResource ? QVariant(QImage(1, 1, QImage::Format_ARGB32)) : QVariant();
        }
    };
    const QString src = QStringLiteral("/dev/zero");
    // The same path in each place that markup or style can name a resource: attributes, inline
    // styles, linked and embedded sheets, bullets, borders, titles and links.
    const QStringList hostile = {
        QStringLiteral("<img src=\"%1\" width=\"20\" height=\"10\">"),
        QStringLiteral("<body background=\"%1\">x</body>"),
        QStringLiteral("<table background=\"%1\"><tr><td background=\"%1\">x</td></tr></table>"),
        QStringLiteral("<p style=\"background-image:url(%1)\">x</p>"),
        QStringLiteral("<p style=\"background:url('%1')\">x</p>"),
        QStringLiteral("<head><link rel=\"stylesheet\" href=\"%1\"></head>x"),
        QStringLiteral("<head><style>@import url(%1); p { background-image: url(%1) }</style></head>x"),
        QStringLiteral("<li style=\"list-style-image:url(%1)\">x</li>"),
        QStringLiteral("<table style=\"border-image:url(%1)\"><tr><td>x</td></tr></table>"),
        QStringLiteral("<p title=\"%1\"><a href=\"%1\" title=\"%1\">x</a></p>"),
    };
    for (const QString &h : hostile) {
        Watching doc;
        LessonHtml::buildDocument(&doc, h.arg(src), LessonHtml::Overflow::Refuse);
        // A resource may be asked for while the text is read, laid out or painted, so all three
        // are done before the list is checked.
        doc.documentLayout()->documentSize();
        QImage image(200, 100, QImage::Format_ARGB32);
        QPainter painter(&image);
        doc.drawContents(&painter);
        painter.end();
        QVERIFY2(doc.asked.isEmpty(), qPrintable(h + QStringLiteral(" asked for ") + doc.asked.join(QLatin1Char(' '))));
        // The path must be gone from the document as well, or it would travel on in whatever is
        // written of it.
        QVERIFY2(!doc.toHtml().contains(src), qPrintable(doc.toHtml()));
    }
}

void TestLessonHtml::numbersReadAsQtReadsThem()
{
    // Exponents and units are numbers, held to the editor's range.
    LessonTextDocument doc;
    // One value of each kind: 9e5 is far over the margin bound, 1.5E1 is 15, the negative indent
    // and letter spacing are below the range, 2e1 is 20, and 1e3 points is over the largest size.
    QVERIFY(LessonHtml::buildDocument(&doc,
                                QStringLiteral("<p style=\"margin-top:9e5px; margin-left:1.5E1px; text-indent:-4px\">"
                                               "<span style=\"font-size:12px; letter-spacing:-395px; word-spacing:2e1px\">a</span>"
                                               "<span style=\"font-size:1e3pt\">b</span></p>"),
                                LessonHtml::Overflow::Refuse));
    const QTextBlockFormat b = doc.begin().blockFormat();
    // Too large a value is brought down to the bound rather than dropped, while the negative
    // indent below becomes 0.
    QCOMPARE(b.topMargin(), LessonHtml::kMaxMargin);
    QCOMPARE(b.leftMargin(), 15.0);
    QCOMPARE(b.textIndent(), 0.0);
    QTextCursor c(&doc);
    c.setPosition(1);
    // At 96 pixels and 72 points to the inch, 12px is 12 × 72 / 96 = 9 points.
    QCOMPARE(c.charFormat().fontPointSize(), 9.0);
    QCOMPARE(c.charFormat().fontLetterSpacing(), 0.0);
    QCOMPARE(c.charFormat().fontWordSpacing(), 20.0);
    c.setPosition(2);
    QCOMPARE(c.charFormat().fontPointSize(), LessonHtml::kMaxFontPoints);
}

void TestLessonHtml::lengthsReadAsQtsStyleReaderTakesThem_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<double>("pixels"); // 0: not taken
    QTest::newRow("pixels") << QStringLiteral("15px") << 15.0;
    QTest::newRow("no unit") << QStringLiteral("15") << 15.0;
    // Blanks are allowed at both ends and between the number and its unit, but not inside the unit
    // or after a sign, as later rows show.
    QTest::newRow("blanks around") << QStringLiteral(" \t15 px\n") << 15.0;
    QTest::newRow("sign") << QStringLiteral("+15px") << 15.0;
    QTest::newRow("trailing point") << QStringLiteral("15.px") << 15.0;
    QTest::newRow("leading point") << QStringLiteral(".5e2px") << 50.0;
    QTest::newRow("exponent with sign") << QStringLiteral("150e-1px") << 15.0;
    QTest::newRow("unit in capitals") << QStringLiteral("1.5E1PX") << 15.0;
    // 15 × 96 / 72 = 20.
    QTest::newRow("points") << QStringLiteral("15pt") << 20.0;
    QTest::newRow("inches") << QStringLiteral("1in") << 96.0;
    QTest::newRow("centimetres") << QStringLiteral("2.54cm") << 96.0;
    QTest::newRow("millimetres") << QStringLiteral("25.4mm") << 96.0;
    // An em counts as 16 pixels and an ex as 8, whatever the size of the text.
    QTest::newRow("em") << QStringLiteral("2em") << 32.0;
    QTest::newRow("ex") << QStringLiteral("2ex") << 16.0;
    // With no digits after it the e cannot start an exponent, so it is read as a unit, and no unit
    // has that name.
    QTest::newRow("e with no exponent is a unit") << QStringLiteral("2e") << 0.0;
    QTest::newRow("percent") << QStringLiteral("15%") << 0.0;
    QTest::newRow("unknown unit") << QStringLiteral("15furlongs") << 0.0;
    QTest::newRow("unit cut by a blank") << QStringLiteral("15p x") << 0.0;
    QTest::newRow("sign apart") << QStringLiteral("+ 15px") << 0.0;
    QTest::newRow("two points") << QStringLiteral("1.5.1px") << 0.0;
    QTest::newRow("a point alone") << QStringLiteral(".px") << 0.0;
    QTest::newRow("unit alone") << QStringLiteral("px") << 0.0;
    // The no-break space is not one of the blanks passed over, and in the next row digits outside
    // ASCII are not digits here.
    QTest::newRow("no-break space") << QStringLiteral("15\u00a0px") << 0.0;
    QTest::newRow("Arabic digits") << QStringLiteral("\u0661\u0665px") << 0.0;
    // The largest double is about 1.8e308, so this would be infinite; it is left out and not held
    // to the bound as 9e5 is.
    QTest::newRow("beyond a double") << QStringLiteral("1e400px") << 0.0;
    // The value would still be 15, but at 74 characters the text is longer than the reader takes
    // for a length.
    QTest::newRow("longer than a length") << QString(70, QLatin1Char('0')) + QStringLiteral("15px") << 0.0;
}

void TestLessonHtml::lengthsReadAsQtsStyleReaderTakesThem()
{
    QFETCH(QString, length);
    QFETCH(double, pixels);
    LessonTextDocument doc;
    // Refuse is asked for even where the length is not taken: a bad length drops only itself, and
    // the paragraph is still accepted.
    QVERIFY(LessonHtml::buildDocument(
        &doc, QStringLiteral("<p style=\"margin-left:%1\">a</p>").arg(length.toHtmlEscaped()),
        LessonHtml::Overflow::Refuse));
    // A margin that was not taken stays at its default of 0, which is why 0 marks those rows.
    QCOMPARE(doc.begin().blockFormat().leftMargin(), pixels);
}

// Property names are given in mixed case, with blanks before the name or the colon, and with one
// unknown property among them, which must be passed over without spoiling the others.
void TestLessonHtml::styleNamesReadInAnyCase()
{
    LessonTextDocument doc;
    QVERIFY(LessonHtml::buildDocument(
        &doc,
        QStringLiteral("<p style=\"MARGIN-LEFT:15px; Text-Align:right; x-unknown:1\">"
                       "<span style=\" Font-Size :20pt;COLOR:#ff0000; font-WEIGHT:700\">a</span>"
                       "<span style=\"font-size:10pt; color:#0000ff\">b</span></p>"),
        LessonHtml::Overflow::Refuse));
    const QTextBlockFormat b = doc.begin().blockFormat();
    QCOMPARE(b.leftMargin(), 15.0);
    // The alignment comes out with the absolute flag, which keeps right on the right in text that
    // runs from right to left.
    QCOMPARE(b.alignment(), Qt::AlignRight | Qt::AlignAbsolute);
    QTextCursor c(&doc);
    c.setPosition(1);
    QCOMPARE(c.charFormat().fontPointSize(), 20.0);
    QCOMPARE(c.charFormat().foreground().color(), QColor(255, 0, 0));
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
    // The second span has values of its own, so this shows that the two spans' formats are kept
    // apart.
    c.setPosition(2);
    QCOMPARE(c.charFormat().fontPointSize(), 10.0);
    QCOMPARE(c.charFormat().foreground().color(), QColor(0, 0, 255));
}

void TestLessonHtml::readerRefusesWhatPasteCuts()
{
    const QString deep = QStringLiteral("top") + repeat(QStringLiteral("<table><tr><td>"), 5000) + QStringLiteral("deep");
    LessonTextDocument refused;
    // Something is put in first, so the check below shows that a refusal empties the document and
    // does not leave the old text standing.
    refused.setPlainText(QStringLiteral("before"));
    QVERIFY(!LessonHtml::buildDocument(&refused, deep, LessonHtml::Overflow::Refuse));
    QVERIFY(refused.isEmpty());
    LessonTextDocument cut;
    // The same text is accepted once cutting is allowed; only the overflow mode differs from the
    // call above.
    QVERIFY(LessonHtml::buildDocument(&cut, deep, LessonHtml::Overflow::Cut));
    QVERIFY(measure(cut).tableDepth <= LessonHtml::kMaxTableDepth);
    // A paste keeps what fits.
    QVERIFY(cut.toPlainText().contains(QStringLiteral("top")));
    // The fragment is made without naming a mode, and it must keep the leading text just as Cut
    // does.
    const QTextDocumentFragment pasted = LessonHtml::fragment(deep);
    QVERIFY(pasted.toPlainText().contains(QStringLiteral("top")));
}

void TestLessonHtml::emptyAndPlainText()
{
    QVERIFY(LessonHtml::withinBounds(QString()));
    LessonTextDocument doc;
    QVERIFY(LessonHtml::buildDocument(&doc, QString(), LessonHtml::Overflow::Refuse));
    QVERIFY(doc.isEmpty());
    // A bare ampersand and a "<" that opens no tag are plain text and must come through unchanged.
    // The document is used again from the step before, so each build has to replace what was
    // there.
    QVERIFY(LessonHtml::buildDocument(&doc, QStringLiteral("Tom & Jerry <3 a < b"), LessonHtml::Overflow::Refuse));
    QCOMPARE(doc.toPlainText(), QStringLiteral("Tom & Jerry <3 a < b"));
    QVERIFY(LessonHtml::buildDocument(&doc, QStringLiteral("<b>Remember:</b> bring books"), LessonHtml::Overflow::Refuse));
    QCOMPARE(doc.toPlainText(), QStringLiteral("Remember: bring books"));
    QTextCursor c(&doc);
    // Cursor position 2 tells the format of the second letter, which lies inside the bold word.
    c.setPosition(2);
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
}

// One program with three roles, picked by the environment: a single case measured, the pipe tried
// in an editor, or, with neither variable set, the tests. The children are started from this same
// file, so both variables must be checked before QTest runs.
int main(int argc, char **argv)
{
    // Needed in every role, since fonts, widgets and text layout depend on the application object.
    QApplication app(argc, argv);
    const QString name = qEnvironmentVariable("LESSONHTML_CASE");
    if (!name.isEmpty())
        return runCase(name);
    const QString pipe = qEnvironmentVariable("LESSONHTML_PIPE");
    if (!pipe.isEmpty()) {
        // Built, shown in an editor with the mouse resting on the word, and
        // painted: nothing names the pipe to anything that would open it.
        CTextEditForm editor;
        editor.setHtmlStr(QStringLiteral("<p><span title=\"%1\">word</span><img title=\"%1\" src=\"%1\" width=\"9\" height=\"9\"></p>").arg(pipe));
        editor.show();
        QTest::mouseMove(editor.textEdit()->viewport(), QPoint(15, 12));
        // A tooltip normally appears only after the mouse has rested for a while. Sending the
        // event straight to the viewport asks for it at once, at the point where the mouse was
        // moved.
        QHelpEvent help(QEvent::ToolTip, QPoint(15, 12), editor.textEdit()->viewport()->mapToGlobal(QPoint(15, 12)));
        QCoreApplication::sendEvent(editor.textEdit()->viewport(), &help);
        // Lets the event loop run for a moment, so that showing and painting that were only queued
        // take place before success is reported.
        QTest::qWait(50);
        // Reached only if nothing above blocked; the parent looks for these exact words.
        std::printf("PIPE OK\n");
        return 0;
    }
    TestLessonHtml test;
    // The number of failed tests becomes the exit code, so 0 means that all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lessonhtml.moc"
