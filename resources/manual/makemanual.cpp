// Build-time tool: lays out one language's manual (a folder of HTML
// fragments, see ManualBook.h) on A4 pages and writes it as PDF, so the Help
// menu has a document to open.
//
//   makemanual <manual folder> <out.pdf> <font family>

#include "ManualBook.h"

#include <QFont>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: makemanual <manual folder> <out.pdf> <font family>\n");
        return 2;
    }

    const QString html = ManualBook::joinSections(args.at(1));
    if (html.isEmpty()) {
        std::fprintf(stderr, "makemanual: no readable sections in %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString family = args.at(3);

    QTextDocument doc;
    QFont font(family);
    font.setPointSizeF(11);
    doc.setDefaultFont(font);
    // The body font is named in the style sheet too, so headings and code
    // keep the language's glyphs instead of falling back to another family.
    doc.setDefaultStyleSheet(QStringLiteral(
        "body { font-family: '%1'; font-size: 11pt; }"
        "h1 { font-size: 20pt; color: #1f4e79; margin-bottom: 12px; }"
        "h2 { font-size: 14pt; color: #1f4e79; margin-top: 16px; margin-bottom: 6px; }"
        "h3 { font-size: 12pt; color: #1f4e79; margin-top: 10px; margin-bottom: 4px; }"
        "p, li { line-height: 130%; }"
        "code { font-family: '%1'; color: #444444; }").arg(family));
    doc.setHtml(html);
    ManualBook::numberSections(doc);

    QPdfWriter writer(args.at(2));
    // The title is the first heading's text.
    static const QRegularExpression h1(QStringLiteral("<h1[^>]*>(.*?)</h1>"),
                                       QRegularExpression::DotMatchesEverythingOption);
    writer.setTitle(h1.match(html).captured(1).remove(QRegularExpression(QStringLiteral("<[^>]*>"))));
    writer.setCreator(QStringLiteral("Lumenta"));
    writer.setResolution(300);
    // The layout adds a 2 cm margin of its own (with the page numbers in
    // it), so the page itself keeps only a thin edge: about 25 mm in all.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
    ManualBook::print(doc, &writer);
    return 0;
}
