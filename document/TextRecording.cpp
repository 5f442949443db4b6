#include "document/TextRecording.h"

#include "document/DocStream.h"
#include "document/LessonHtml.h"
#include "document/LessonTextModel.h"
#include "document/TextCost.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTextDocument>
#include <QTextFormat>
#include <algorithm>
#include <cmath>

namespace TextRecording {

namespace {

bool sane(double value, double bound = DocStream::MaxStoredReal)
{
    return std::isfinite(value) && std::fabs(value) <= bound;
}

std::unique_ptr<QTextDocument> parsed(const QString &html)
{
    auto document = std::make_unique<LessonTextDocument>();
    if (!LessonHtml::buildDocument(document.get(), html, LessonHtml::Overflow::Refuse))
        return nullptr;
    return document;
}

// How wide the editor laid the text out. Its text area is the frame less
// its borders, and less the scroll bar it shows when the text is taller
// than that area. Dropped text is laid out at a width of its own and keeps
// its recording's size as its edit frame.
int editorWidth(QTextDocument *document, QSize editFrame, QSizeF recorded)
{
    if (editFrame.width() <= 0)
        return -1;
    if (editFrame.width() == recorded.width() && editFrame.height() == recorded.height())
        return kDroppedTextWidth;
    document->setTextWidth(textWidthInFrame(editFrame.width()));
    if (qRound(document->size().height()) > textHeightInFrame(editFrame.height()))
        return textWidthInFrameScrolled(editFrame.width());
    return textWidthInFrame(editFrame.width());
}

// The narrowest lines the editor may have laid the text out on in that frame.
double narrowestWidth(QSize editFrame, QSizeF recorded)
{
    if (editFrame.width() <= 0)
        return 0;
    if (editFrame.width() == recorded.width() && editFrame.height() == recorded.height())
        return kDroppedTextWidth;
    return textWidthInFrameScrolled(editFrame.width());
}

// What laying the document out costs in the narrowest lines the editor may
// have given it.
qint64 estimate(const QTextDocument *document, QSize editFrame, QSizeF recorded)
{
    return TextCost::documentCost(document, narrowestWidth(editFrame, recorded));
}

// Qt's writer leaves out what a run takes from the document's default
// font, and inside a list item that reads back as the item's own format:
// each run is given it explicitly, which changes nothing it shows.
void giveRunsTheirFont(QTextDocument *document)
{
    const QFont base = document->defaultFont();
    struct Range
    {
        int from;
        int to;
        QTextCharFormat add;
    };
    QList<Range> ranges;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat f = fragment.charFormat();
            QTextCharFormat add;
            if (!f.hasProperty(QTextFormat::FontPointSize) && !f.hasProperty(QTextFormat::FontPixelSize))
                add.setFontPointSize(base.pointSizeF());
            if (!f.hasProperty(QTextFormat::FontWeight))
                add.setFontWeight(base.weight());
            if (!f.hasProperty(QTextFormat::FontItalic))
                add.setFontItalic(base.italic());
            if (!f.hasProperty(QTextFormat::FontFamilies) && !f.hasProperty(QTextFormat::FontFamily))
                add.setFontFamilies({base.family()});
            // What the paragraph mark has and the run does not, at its plain value.
            const QTextCharFormat mark = block.charFormat();
            const auto lacks = [&](int property) { return mark.hasProperty(property) && !f.hasProperty(property); };
            if (lacks(QTextFormat::FontStrikeOut))
                add.setFontStrikeOut(false);
            if (lacks(QTextFormat::FontUnderline) || lacks(QTextFormat::TextUnderlineStyle))
                add.setUnderlineStyle(QTextCharFormat::NoUnderline);
            if (lacks(QTextFormat::FontOverline))
                add.setFontOverline(false);
            if (lacks(QTextFormat::ForegroundBrush))
                add.setForeground(QColor(Qt::black));
            if (lacks(QTextFormat::BackgroundBrush))
                add.setBackground(Qt::NoBrush);
            if (lacks(QTextFormat::TextVerticalAlignment))
                add.setVerticalAlignment(QTextCharFormat::AlignNormal);
            if (!add.properties().isEmpty())
                ranges.append({fragment.position(), fragment.position() + fragment.length(), add});
        }
    }
    QTextCursor cursor(document);
    for (const Range &r : std::as_const(ranges)) {
        cursor.setPosition(r.from);
        cursor.setPosition(r.to, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(r.add);
    }
}

} // namespace

QSize tightSize(QTextDocument *document)
{
    // Taken from the layout: painting the whole text to find its ink costs
    // as much as the text is large.
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    qreal right = 0;
    qreal bottom = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *lines = block.layout();
        if (!lines || block.length() <= 1)
            continue;
        const QRectF at = layout->blockBoundingRect(block);
        const QString text = block.text();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            // A line of blanks paints nothing: a text of spaces stays as
            // small as an empty one.
            const QStringView part = QStringView(text).mid(line.textStart(), line.textLength());
            if (std::all_of(part.begin(), part.end(), [](QChar ch) { return ch.isSpace(); }))
                continue;
            right = std::max(right, at.x() + line.x() + line.naturalTextWidth());
            bottom = std::max(bottom, at.y() + line.y() + line.height());
        }
    }
    // Tables show their borders and cells even where they hold no text.
    QList<QTextFrame *> frames = document->rootFrame()->childFrames();
    while (!frames.isEmpty()) {
        QTextFrame *frame = frames.takeLast();
        const QRectF at = layout->frameBoundingRect(frame);
        right = std::max(right, at.right());
        bottom = std::max(bottom, at.bottom());
        frames.append(frame->childFrames());
    }
    const int maxX = std::max(1, int(std::ceil(right)) - 1);
    const int maxY = std::max(1, int(std::ceil(bottom)) - 1);
    return QSize(maxX + 10, maxY + 10);
}

QPicture *record(QTextDocument *document)
{
    auto *picture = new QPicture;
    const QSize size = tightSize(document);
    const QRect bounds(0, 0, size.width(), size.height());
    picture->setBoundingRect(bounds);
    QPainter painter(picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    document->drawContents(&painter, QRectF(bounds));
    painter.end();
    // Ending the painter recomputes the bounds from what was drawn.
    picture->setBoundingRect(bounds);
    return picture;
}

namespace {

// withinReaderBounds, handing back the HTML it read.
bool fits(QTextDocument *document, QString *html)
{
    if (document->textWidth() <= 0)
        document->setTextWidth(kDroppedTextWidth);
    const QSizeF size = document->size();
    if (!sane(size.width(), kMaxTextExtent) || !sane(size.height(), kMaxTextExtent))
        return false;
    *html = document->toHtml();
    return LessonHtml::withinBounds(*html);
}

} // namespace

bool withinReaderBounds(QTextDocument *document)
{
    QString html;
    return fits(document, &html);
}

QString boundedHtml(QTextDocument *document, bool *cut)
{
    if (cut)
        *cut = false;
    giveRunsTheirFont(document);
    // What the text costs to lay out is no bound: the board pays that where
    // the text is shown.
    QString html;
    if (fits(document, &html))
        return html;
    // The editor holds its text within the reader's bounds as it is entered
    // (LessonTextEdit); text that grew past them all the same (set larger or
    // narrower afterwards) is kept as its plain text, as much as the reader
    // takes, and the caller says so.
    if (cut)
        *cut = true;
    QString plain = TextCost::streamSafe(document->toPlainText());
    // Room for the markup of the plain paragraphs.
    plain.truncate(LessonHtml::kMaxText / 2);
    for (;;) {
        document->setPlainText(plain);
        if (fits(document, &html))
            return html;
        if (plain.isEmpty())
            return document->toHtml();
        plain.truncate(plain.size() / 2);
        if (!plain.isEmpty() && plain.back().isHighSurrogate())
            plain.chop(1);
    }
}

// Lays out a document built from lesson HTML as layOut says.
static std::unique_ptr<QTextDocument> laidOutAt(std::unique_ptr<QTextDocument> document, QSize editFrame,
                                                QSizeF recorded, Use use = Use::KeptForPaints);

std::unique_ptr<QTextDocument> layOut(const QString &html, QSize editFrame, QSizeF recorded)
{
    return laidOutAt(parsed(html), editFrame, recorded);
}

std::unique_ptr<QTextDocument> layOut(const LessonHtml::Model &model, QSize editFrame, QSizeF recorded, Use use)
{
    if (!model.complete)
        return nullptr;
    auto document = std::make_unique<LessonTextDocument>();
    LessonHtml::buildDocument(document.get(), model);
    return laidOutAt(std::move(document), editFrame, recorded, use);
}

static std::unique_ptr<QTextDocument> laidOutAt(std::unique_ptr<QTextDocument> document, QSize editFrame,
                                                QSizeF recorded, Use use)
{
    if (!document)
        return nullptr;
    if (use == Use::DrawnOnce) {
        // Each paragraph's layout frees its shaped glyphs once laid out
        // unless told to keep them, and drawing then shapes them again.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            block.layout()->setCacheEnabled(true);
    }
    // Setting a width lays the whole text out again, even the width it has:
    // a text that fits its editor frame is laid out once.
    const int width = editorWidth(document.get(), editFrame, recorded);
    if (document->textWidth() != width)
        document->setTextWidth(width);
    const QSizeF size = document->size();
    // Laid out beyond any page (margins or cells of millions of pixels).
    if (!sane(size.width()) || !sane(size.height()))
        return nullptr;
    return document;
}

void drawInFrame(QPainter *painter, QTextDocument *document, QSizeF size)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    // Within the frame, as the editor's recording was cropped, and only the
    // lines the device shows: a text scaled far up paints a few of its
    // lines, not all of them.
    QRectF clip(QPointF(0, 0), size);
    const QPaintDevice *device = painter->device();
    bool invertible = false;
    const QTransform fromDevice = painter->combinedTransform().inverted(&invertible);
    if (device && device->devType() != QInternal::Picture && invertible
        && painter->combinedTransform().type() != QTransform::TxProject)
        clip &= fromDevice.mapRect(QRectF(-2, -2, device->width() + 4, device->height() + 4));
    if (clip.isEmpty())
        return;
    draw(painter, document, clip);
}

qint64 layoutCost(const QString &html, QSize editFrame, QSizeF recorded)
{
    const std::unique_ptr<QTextDocument> document = parsed(html);
    return document ? estimate(document.get(), editFrame, recorded) : -1;
}

void draw(QPainter *painter, QTextDocument *document, const QRectF &clip)
{
    painter->save();
    // As a recording's clip on replay: within the painter's own.
    painter->setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    document->documentLayout()->draw(painter, context);
    painter->restore();
}

int textWidthInFrame(int frameWidth)
{
    // The editor's border, its layout margin and the text box's own frame.
    return std::max(1, frameWidth - 22);
}

int textWidthInFrameScrolled(int frameWidth)
{
    return std::max(1, textWidthInFrame(frameWidth) - 14);
}

int textHeightInFrame(int frameHeight)
{
    return std::max(1, frameHeight - 22);
}

} // namespace TextRecording
