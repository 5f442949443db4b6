#pragma once

// Texts whose layout or painting once froze the board, and lessons that hold
// them wherever a lesson's text is drawn: a text object, a table cell, a
// decorative line, a chart label, a page name and a link's message. Each
// lesson is made by the program's own writer. Shared by the text-cost
// tests, the hostile-file tests and the fuzzers' seeds.

#include "document/CFileSave.h"
#include "document/FigureContainer.h"
#include "document/OrnamentationFigure.h"
#include "document/OrnamentationLine.h"
#include "document/StringText.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "instruments/PieBar.h"
#include "instruments/Tables.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QList>
#include <QPicture>
#include <QString>

namespace HostileTexts {

// `count` copies of the code point.
inline QString repeatedPoint(char32_t c, qsizetype count)
{
    return QString::fromUcs4(&c, 1).repeated(count);
}

// One letter carrying `marks` copies of the mark.
inline QString marksOn(char32_t mark, qsizetype marks, QChar base = QLatin1Char('a'))
{
    return QString(base) + repeatedPoint(mark, marks);
}

// Two strings taken in turn, `pairs` times, with nothing between them.
inline QString alternating(const QString &a, const QString &b, qsizetype pairs)
{
    return (a + b).repeated(pairs);
}

// A stretch of text of about `length` characters in each direction and each
// class of mark, the cases laying out and painting are held against.
struct Case
{
    const char *name;
    QString text;
};

inline QList<Case> cases(qsizetype length)
{
    const qsizetype half = std::max<qsizetype>(1, length / 2);
    return {
        {"left to right words", QStringLiteral("abcd ").repeated(std::max<qsizetype>(1, length / 5))},
        {"right to left words (Hebrew)", QStringLiteral("\u05d0\u05d1\u05d2\u05d3 ").repeated(std::max<qsizetype>(1, length / 5))},
        {"right to left words (Arabic)", QStringLiteral("\u0628\u064a\u062a\u0643 ").repeated(std::max<qsizetype>(1, length / 5))},
        {"Hebrew and Latin in turn", alternating(QStringLiteral("\u05d0"), QStringLiteral("a"), half)},
        {"Arabic and Latin in turn", alternating(QStringLiteral("\u0628"), QStringLiteral("a"), half)},
        {"Greek and Latin in turn", alternating(QStringLiteral("\u03b1"), QStringLiteral("a"), half)},
        {"one long word", QString(length, QLatin1Char('a'))},
        {"ideographs", repeatedPoint(0x4e00, length)},
        {"combining marks on one letter", marksOn(0x0301, length - 1)},
        {"enclosing marks on one letter", marksOn(0x20dd, length - 1)},
        {"joiners on one letter", marksOn(0x200d, length - 1)},
        {"variation selectors on one letter", marksOn(0xfe0f, length - 1)},
        {"marks alone", repeatedPoint(0x0301, length)},
        {"letters each with thirty marks", (QStringLiteral("a") + repeatedPoint(0x0301, 30)).repeated(std::max<qsizetype>(1, length / 31))},
    };
}

// The text as one paragraph of lesson HTML at `points`, escaped.
inline QString paragraph(const QString &text, double points)
{
    return QStringLiteral("<p style=\"font-size:%1pt\">%2</p>").arg(points).arg(text.toHtmlEscaped());
}

// A paragraph with `count` attributes, none of them quoted.
inline QString manyAttributes(int count)
{
    QString html = QStringLiteral("<p");
    for (int i = 0; i < count; ++i)
        html += QStringLiteral(" a%1=1").arg(i);
    return html + QStringLiteral(">x</p>");
}

// `count` empty elements, one after another.
inline QString manyTags(int count)
{
    return QStringLiteral("<b></b>").repeated(count);
}

// ---------------------------------------------------------------- lessons

inline FigureContainer *contained(BaseFigure *figure)
{
    auto *fc = new FigureContainer(figure);
    fc->setSelected(false);
    return fc;
}

// A text object of this HTML, written in an editor frame this size.
inline FigureContainer *textObject(const QString &html, QSize editFrame = QSize(60, 60))
{
    return contained(new StringText(html, new QPicture, 100, 100, editFrame));
}

// A table of one cell holding the text at this pixel size.
inline FigureContainer *tableCell(const QString &text, int pixels = 500)
{
    auto *grid = new Tables(Qt::black, 2, 1, 1);
    grid->toDraw_MouseDown(nullptr, QPointF(100, 100));
    grid->toDraw_MouseMove(nullptr, QPointF(1800, 1000), nullptr);
    grid->toDraw_MouseUp(nullptr, QPointF(1800, 1000));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    grid->setFont(font);
    grid->setItemString(0, 0, text);
    return contained(grid);
}

// A decorative line of the text at this pixel size across the board.
inline FigureContainer *decorativeLine(const QString &text, int pixels = 500)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    auto *line = new OrnamentationLine(text, Qt::darkRed, font);
    line->toDraw_MouseDown(nullptr, QPointF(20, 540));
    line->toDraw_MouseMove(nullptr, QPointF(1900, 560), nullptr);
    line->toDraw_MouseUp(nullptr, QPointF(1900, 560));
    return contained(line);
}

// A bar chart whose title and first bar's label are the text.
inline FigureContainer *chartLabel(const QString &text)
{
    auto *chart = new PieBar(text, 1, 200, 200, 1200, 700, Qt::white, false, 1);
    chart->AddPieItemOrBarItem(1, 3, Qt::blue, text);
    chart->AddPieItemOrBarItem(1, 5, Qt::red, QStringLiteral("b"));
    return contained(chart);
}

// A small rectangle-less figure carrying the text as its link's message.
inline FigureContainer *messageLink(const QString &text)
{
    FigureContainer *fc = textObject(paragraph(QStringLiteral("link"), 12), QSize(200, 100));
    fc->setLinkAttri(3, QString(), 1, text);
    return fc;
}

// The lesson of these pages, as the program writes it (it takes them).
inline QByteArray lessonOf(const QList<TPageAttr *> &pages)
{
    TPageAttrList doc;
    for (TPageAttr *page : pages)
        doc.AddPage(page);
    CFileSave saver;
    saver.toSetPageList(&doc);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!saver.writeDocument(&buffer))
        return QByteArray();
    return bytes;
}

// A white page holding the figure, named `name`.
inline TPageAttr *pageOf(FigureContainer *fc, const QString &name = QStringLiteral("page"))
{
    auto *page = new TPageAttr(Qt::white);
    if (fc)
        page->getFCList()->append(fc);
    page->SetPageName(name);
    return page;
}

// The lesson holding the text in each place a lesson's text is drawn.
struct Lesson
{
    QString name;
    QByteArray bytes;
};

inline QList<Lesson> lessonsHolding(const QString &what, const QString &text)
{
    return {
        {what + QStringLiteral(" in a text object at 99 pt"), lessonOf({pageOf(textObject(paragraph(text, 99)))})},
        {what + QStringLiteral(" in a text object at the default size"), lessonOf({pageOf(textObject(text.toHtmlEscaped()))})},
        {what + QStringLiteral(" in a table cell"), lessonOf({pageOf(tableCell(text))})},
        {what + QStringLiteral(" in a decorative line"), lessonOf({pageOf(decorativeLine(text.left(4096)))})},
        {what + QStringLiteral(" in a chart label"), lessonOf({pageOf(chartLabel(text))})},
        {what + QStringLiteral(" as a page name"), lessonOf({pageOf(nullptr, text)})},
        {what + QStringLiteral(" as a link's message"), lessonOf({pageOf(messageLink(text))})},
    };
}

} // namespace HostileTexts
