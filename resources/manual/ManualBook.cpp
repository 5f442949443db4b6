#include "ManualBook.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <cmath>

namespace ManualBook {

QString joinSections(const QString &folder)
{
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    QString body;
    for (const QString &name : names) {
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        body += QString::fromUtf8(f.readAll());
        body += QLatin1Char('\n');
    }
    if (body.isEmpty())
        return QString();
    return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n") + body
           + QStringLiteral("</body></html>\n");
}

void numberSections(QTextDocument &doc)
{
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() != 2)
            continue;
        QTextCursor c(b);
        c.insertText(QString::number(++n) + QStringLiteral(". "));
    }
}

namespace {

qreal pageHeight(const QTextDocument &doc)
{
    return doc.pageSize().height();
}

// Top of the block's line `n` (or its last line, when it has fewer) in
// document coordinates.
qreal lineTop(const QTextBlock &b, int n)
{
    const QTextLayout *layout = b.layout();
    if (!layout || layout->lineCount() == 0)
        return b.document()->documentLayout()->blockBoundingRect(b).top();
    return layout->position().y() + layout->lineAt(qMin(n, layout->lineCount() - 1)).y();
}

qreal firstLineTop(const QTextBlock &b)
{
    return lineTop(b, 0);
}

int pageOf(const QTextDocument &doc, qreal y)
{
    const qreal h = pageHeight(doc);
    return h > 0 ? int(std::floor(y / h)) : 0;
}

} // namespace

int pageOfPosition(const QTextDocument &doc, int position)
{
    doc.pageCount(); // finishes the layout
    return pageOf(doc, firstLineTop(doc.findBlock(position)));
}

int keepHeadingsWithText(QTextDocument &doc)
{
    int moved = 0;
    // Each move pushes what follows down, so look again from the start; a
    // heading is moved at most once, which bounds the loop.
    for (bool again = true; again;) {
        again = false;
        doc.pageCount();
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (b.blockFormat().headingLevel() == 0)
                continue;
            // A heading directly under another travels with it.
            QTextBlock text = b.next();
            while (text.isValid() && text.blockFormat().headingLevel() != 0)
                text = text.next();
            if (!text.isValid())
                break;
            // At least two lines of the text (or all of a one-line text)
            // must stand on the heading's page.
            if (pageOf(doc, firstLineTop(b)) == pageOf(doc, lineTop(text, 1)))
                continue;
            if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue;
            QTextBlockFormat f;
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(b).mergeBlockFormat(f);
            ++moved;
            again = true;
            break;
        }
    }
    return moved;
}

void print(QTextDocument &doc, QPagedPaintDevice *device)
{
    // Laid out in the device's own pixels, with a 2 cm margin round the
    // text inside the device's page margins; the page number sits in the
    // bottom margin. Margins are given at the layout's reference resolution.
    doc.documentLayout()->setPaintDevice(device);
    const qreal margin = 2.0 / 2.54 * 96.0;
    const qreal toDevice = device->logicalDpiY() / 96.0;
    QTextFrameFormat frame = doc.rootFrame()->frameFormat();
    frame.setMargin(margin);
    doc.rootFrame()->setFrameFormat(frame);
    const QSizeF page(device->width(), device->height());
    doc.setPageSize(page);
    keepHeadingsWithText(doc);

    const int pages = doc.pageCount();
    QPainter p(device);
    QFont numberFont = doc.defaultFont();
    QFontMetricsF fm(numberFont, device);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            device->newPage();
        const QRectF view(0, i * page.height(), page.width(), page.height());
        p.save();
        p.translate(0, -view.top());
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = view;
        ctx.palette.setColor(QPalette::Text, Qt::black);
        p.setClipRect(view);
        doc.documentLayout()->draw(&p, ctx);
        p.restore();

        p.setFont(numberFont);
        p.setPen(Qt::black);
        const QString number = QString::number(i + 1);
        const QPointF at(page.width() - margin * toDevice - fm.horizontalAdvance(number),
                         page.height() - margin * toDevice / 2);
        p.drawText(at, number);
    }
}

} // namespace ManualBook
