// The lesson-text reader's guard on the HTML parser, held to the parser
// itself: generated markup and written cases go to the guard and to libxml2
// run plainly, whose own count of each element's attributes comes through its
// start-element callback.
#include "document/LessonHtml.h"
#include "document/LessonTextModel.h"
#include "tests/common/HtmlGuardCheck.h"
#include "tests/common/TestTiming.h"

#include <QRandomGenerator>
#include <QtTest>

using HtmlGuardCheck::afterClosingQuotes;
using HtmlGuardCheck::afterQuoteInUnquotedValue;
using HtmlGuardCheck::times;

class TestHtmlGuard : public QObject
{
    Q_OBJECT

private slots:
    void writtenCases_data();
    void writtenCases();
    void generatedMarkup();
    void attributeFloodsReadInBoundedTime_data();
    void attributeFloodsReadInBoundedTime();
};

void TestHtmlGuard::writtenCases_data()
{
    constexpr int bound = LessonHtml::kMaxAttributes;
    QTest::addColumn<QByteArray>("markup");
    QTest::addColumn<bool>("stopped");
    QTest::addRow("after closing quotes, at the bound") << afterClosingQuotes(bound) << false;
    QTest::addRow("after closing quotes, one past") << afterClosingQuotes(bound + 1) << true;
    QTest::addRow("after closing quotes, far past") << afterClosingQuotes(5000) << true;
    QTest::addRow("after a quote in an unquoted value, at the bound") << afterQuoteInUnquotedValue(bound - 1) << false;
    QTest::addRow("after a quote in an unquoted value, one past") << afterQuoteInUnquotedValue(bound) << true;
    QTest::addRow("after a quote in an unquoted value, far past") << afterQuoteInUnquotedValue(5000) << true;
    QTest::addRow("single quotes, no space, one past")
        << "<b " + times("='1'", bound + 1, "a") + ">x</b>" << true;
    QTest::addRow("valueless, one past") << "<b" + times("", bound + 1, " a") + ">x</b>" << true;
    QTest::addRow("one name 5000 times") << "<b" + times(" a=1", 5000) + ">x</b>" << false;
    QTest::addRow("one name in either case 5000 times") << "<b" + times(" a=1 A='2'", 2500) + ">x</b>" << false;
    QTest::addRow("quoted values holding attributes")
        << "<b t=\"" + times(" =1", 500, "a") + "\" u='" + times(" ", 500, "c") + "'>x</b>" << false;
    QTest::addRow("'<' and '>' in values, one past")
        << "<b " + times("=\"<>\" ", bound + 1, "a") + ">x</b>" << true;
    QTest::addRow("in a comment") << "<!-- <p " + times(" ", 5000, "a") + "> -->x" << false;
    QTest::addRow("in a script") << "<script><p " + times(" ", 5000, "a") + "></script>x" << false;
    // Read as markup: the parser knows no CDATA in HTML.
    QTest::addRow("in a CDATA-like section") << "<![CDATA[<p " + times(" ", 5000, "a") + ">]]>x" << true;
    QTest::addRow("in escaped text") << "&lt;p " + times(" ", 5000, "a") + "&gt;" << false;
    QTest::addRow("on an end tag") << "<p>x</p " + times(" ", 5000, "a") + ">" << false;
    QTest::addRow("in a tag never closed") << "<p " + times(" ", 5000, "a") << true;
    QTest::addRow("many elements, each at the bound") << times("<i " + times(" ", bound, "a") + ">x</i>", 200) << false;
    // Tags the parser drops, each read whole: past the room an element
    // within the bound takes, stopped as an element past it once the parser
    // asks for more of the text; within it, dropped.
    QTest::addRow("on a misplaced head tag, far past")
        << "<p>x</p><head " + times(" ", 100, "a") + ">" + QByteArray(2048, 'y') << true;
    QTest::addRow("on a misplaced html tag, a flood") << "<p>x</p><html " + times("=1 ", 5000, "a") + ">y" << true;
    QTest::addRow("on a second body tag, within the room") << "<p>x</p><body " + times(" ", 80, "a") + ">y" << false;
}

void TestHtmlGuard::writtenCases()
{
    QFETCH(QByteArray, markup);
    QFETCH(bool, stopped);
    const QString wrong = HtmlGuardCheck::mismatch(markup);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    const LessonHtml::GuardedParse guarded = LessonHtml::guardedParse(markup);
    QCOMPARE(guarded.stopped, stopped);
    QCOMPARE(guarded.stoppedOnAttributes, stopped);
    // The reader, which the guard serves, refuses the same.
    QCOMPARE(LessonHtml::withinBounds(QString::fromUtf8(markup)), !stopped);
}

void TestHtmlGuard::generatedMarkup()
{
    // The parser's count near the bound, on either side, and far past it:
    // each must come up, or the markup tests less than it seems to.
    int atBound = 0, justPast = 0, farPast = 0;
    QRandomGenerator rng(20261218);
    for (int n = 0; n < 4000; ++n) {
        const QByteArray markup = HtmlGuardCheck::markup(rng);
        const QString wrong = HtmlGuardCheck::mismatch(markup);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong + QStringLiteral(" in: ") + QString::fromUtf8(markup.left(3000))));
        const int seen = HtmlGuardCheck::parserAttributes(markup);
        atBound += seen == LessonHtml::kMaxAttributes;
        justPast += seen == LessonHtml::kMaxAttributes + 1;
        farPast += seen > 2 * LessonHtml::kMaxAttributes;
    }
    QVERIFY2(atBound >= 10 && justPast >= 10 && farPast >= 40,
             qPrintable(QStringLiteral("%1 at the bound, %2 just past, %3 far past").arg(atBound).arg(justPast).arg(farPast)));
}

void TestHtmlGuard::attributeFloodsReadInBoundedTime_data()
{
    QTest::addColumn<QByteArray>("markup");
    // 338 KB and 1.8 MB: the parser alone compared their attributes for
    // 1 s and 36 s.
    QTest::addRow("20,000 after closing quotes") << afterClosingQuotes(20000);
    QTest::addRow("100,000 after closing quotes") << afterClosingQuotes(100000);
    QTest::addRow("100,000 after a quote in an unquoted value") << afterQuoteInUnquotedValue(100000);
}

void TestHtmlGuard::attributeFloodsReadInBoundedTime()
{
    // Each read in at most 14 ms on a loaded machine. The bound is over
    // thirty times that, and under what comparing every attribute with the
    // ones before it took: 1 s for the smallest of these, 36 s for the
    // largest.
    QFETCH(QByteArray, markup);
    const QString html = QString::fromUtf8(markup);
    const CpuTimer cpu;
    const LessonHtml::Model model = LessonHtml::read(html);
    const qint64 ms = cpu.elapsed();
    QVERIFY2(ms < 500, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    QVERIFY(!model.complete);
}

QTEST_MAIN(TestHtmlGuard)
#include "tst_htmlguard.moc"
