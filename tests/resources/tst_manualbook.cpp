#include "ManualBook.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

// How the manual is put together from its sections and laid out on pages.
class TestManualBook : public QObject
{
    Q_OBJECT

private slots:
    void sectionsJoinInNameOrder();
    void sectionsAreNumbered();
    void headingAtFootMovesWithItsText_data();
    void headingAtFootMovesWithItsText();
    void headingWithRoomStays();
    void headingOverOneLineOfLongTextMoves();
};

namespace {

void write(const QString &path, const QString &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// A block of the document whose text starts with `prefix`.
QTextBlock blockStarting(const QTextDocument &doc, const QString &prefix)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().startsWith(prefix))
            return b;
    return {};
}

// `filler` paragraphs, then `headings`, then one paragraph of text (of
// several lines when `longBody`), on small pages.
void fill(QTextDocument &doc, int filler, const QString &headings, bool longBody = false)
{
    QString html;
    for (int i = 0; i < filler; ++i)
        html += QStringLiteral("<p>Filler paragraph %1.</p>").arg(i);
    QString body = QStringLiteral("Body text under the heading.");
    if (longBody)
        body += QStringLiteral(" It runs on over several lines of the small page, so that only its first line would fit.").repeated(3);
    html += headings + QStringLiteral("<p>") + body + QStringLiteral("</p>");
    doc.setHtml(html);
    doc.setPageSize(QSizeF(300, 200));
}

int pageOf(const QTextDocument &doc, const QString &prefix)
{
    return ManualBook::pageOfPosition(doc, blockStarting(doc, prefix).position());
}

} // namespace

void TestManualBook::sectionsJoinInNameOrder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(ManualBook::joinSections(dir.path()), QString());
    write(dir.filePath("20-b.html"), "<h2>Second</h2>");
    write(dir.filePath("10-a.html"), "<h2>First</h2>");
    write(dir.filePath("notes.txt"), "<h2>Not a section</h2>");
    const QString html = ManualBook::joinSections(dir.path());
    QVERIFY(html.indexOf("First") >= 0);
    QVERIFY(html.indexOf("First") < html.indexOf("Second"));
    QVERIFY(!html.contains("Not a section"));
}

void TestManualBook::sectionsAreNumbered()
{
    QTextDocument doc;
    doc.setHtml("<h1>Title</h1><h2>Start</h2><p>x</p><h3>Detail</h3><h2>Pens</h2>");
    ManualBook::numberSections(doc);
    QVERIFY(blockStarting(doc, "Title").isValid());
    QVERIFY(blockStarting(doc, "1. Start").isValid());
    QVERIFY(blockStarting(doc, "Detail").isValid());
    QVERIFY(blockStarting(doc, "2. Pens").isValid());
}

void TestManualBook::headingAtFootMovesWithItsText_data()
{
    QTest::addColumn<QString>("headings");
    QTest::newRow("one heading") << "<h2>Heading</h2>";
    QTest::newRow("heading over a sub-heading") << "<h2>Heading</h2><h3>Sub-heading</h3>";
}

void TestManualBook::headingAtFootMovesWithItsText()
{
    QFETCH(QString, headings);
    // Find the amount of filler that leaves the heading on the first page
    // and its text on the second.
    int filler = -1;
    for (int n = 1; n < 60 && filler < 0; ++n) {
        QTextDocument probe;
        fill(probe, n, headings);
        if (pageOf(probe, "Heading") == 0 && pageOf(probe, "Body") == 1)
            filler = n;
    }
    QVERIFY2(filler > 0, "no filler puts the heading at the foot of a page");

    QTextDocument doc;
    fill(doc, filler, headings);
    QCOMPARE(ManualBook::keepHeadingsWithText(doc), 1);
    QCOMPARE(pageOf(doc, "Heading"), 1);
    QCOMPARE(pageOf(doc, "Body"), 1);
    if (headings.contains("Sub-heading"))
        QCOMPARE(pageOf(doc, "Sub-heading"), 1);
    // The filler stays where it was.
    QCOMPARE(pageOf(doc, "Filler paragraph 0."), 0);
    // Laid out again, nothing more moves.
    QCOMPARE(ManualBook::keepHeadingsWithText(doc), 0);
}

void TestManualBook::headingWithRoomStays()
{
    QTextDocument doc;
    fill(doc, 2, "<h2>Heading</h2>");
    QCOMPARE(ManualBook::keepHeadingsWithText(doc), 0);
    QCOMPARE(pageOf(doc, "Heading"), 0);
    QCOMPARE(pageOf(doc, "Body"), 0);
}

void TestManualBook::headingOverOneLineOfLongTextMoves()
{
    // The filler that leaves the heading and the first line of a long text
    // on the first page, and the rest of the text on the second.
    int filler = -1;
    for (int n = 1; n < 60 && filler < 0; ++n) {
        QTextDocument probe;
        fill(probe, n, "<h2>Heading</h2>", true);
        const QTextBlock body = blockStarting(probe, "Body");
        const QTextLayout *layout = body.layout();
        if (pageOf(probe, "Heading") != 0 || pageOf(probe, "Body") != 0 || layout->lineCount() < 2)
            continue;
        const qreal second = layout->position().y() + layout->lineAt(1).y();
        if (second >= probe.pageSize().height())
            filler = n;
    }
    QVERIFY2(filler > 0, "no filler leaves one line of the text under the heading");
    QTextDocument doc;
    fill(doc, filler, "<h2>Heading</h2>", true);
    QCOMPARE(ManualBook::keepHeadingsWithText(doc), 1);
    QCOMPARE(pageOf(doc, "Heading"), 1);
    QCOMPARE(pageOf(doc, "Body"), 1);
}

QTEST_MAIN(TestManualBook)
#include "tst_manualbook.moc"
