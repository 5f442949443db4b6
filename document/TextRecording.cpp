#include "document/TextRecording.h"

#include "document/DocStream.h"
#include "document/LessonHtml.h"

#include <QAbstractTextDocumentLayout>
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

// What the HTML asks for, as the text library took it: fonts and rules no
// tool writes would take seconds to paint (a glyph of thousands of points,
// letters pulled onto one another, a border as wide as the board).
bool formatsWithinBounds(const QTextDocument &document)
{
    const QList<QTextFormat> formats = document.allFormats();
    for (const QTextFormat &format : formats) {
        if (format.isCharFormat() && !DocStream::saneFont(format.toCharFormat().font()))
            return false;
        if (format.isImageFormat()) {
            const QTextImageFormat image = format.toImageFormat();
            if (!sane(image.width()) || !sane(image.height()))
                return false;
        }
        if (format.isFrameFormat()) {
            const QTextFrameFormat frame = format.toFrameFormat();
            if (!sane(frame.border(), DocStream::MaxPenWidth) || !sane(frame.padding()) || !sane(frame.margin()))
                return false;
        }
    }
    return true;
}

std::unique_ptr<QTextDocument> parsed(const QString &html)
{
    auto document = std::make_unique<LessonTextDocument>();
    if (!LessonHtml::setHtml(document.get(), html, LessonHtml::Overflow::Refuse))
        return nullptr;
    if (!formatsWithinBounds(*document))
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

} // namespace

QSize tightSize(QTextDocument *document)
{
    const QSizeF size = document->size();
    const int w = int(std::floor(size.width() + 0.5));
    const int h = int(std::floor(size.height() + 0.5));
    int maxX = 1;
    int maxY = 1;
    if (w > 0 && h > 0) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(QColor(128, 128, 128));
        {
            QPainter painter(&image);
            document->drawContents(&painter, QRectF(0, 0, w, h));
        }
        const QRgb reference = image.pixel(std::min(1, w - 1), std::min(1, h - 1));
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                const QRgb p = image.pixel(x, y);
                if (qRed(p) != qRed(reference) || qGreen(p) != qGreen(reference)
                    || qBlue(p) != qBlue(reference)) {
                    maxX = std::max(maxX, x);
                    maxY = std::max(maxY, y);
                }
            }
        }
    }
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

QString boundedHtml(QTextDocument *document)
{
    QString html = document->toHtml();
    // The reader's view of it: the HTML laid out again.
    if (layOut(html, QSize(-1, -1), QSizeF()))
        return html;
    QString plain = document->toPlainText();
    // Room for the markup of the plain paragraphs.
    plain.truncate(LessonHtml::kMaxText / 2);
    document->setPlainText(plain);
    html = document->toHtml();
    return html;
}

std::unique_ptr<QTextDocument> layOut(const QString &html, QSize editFrame, QSizeF recorded)
{
    std::unique_ptr<QTextDocument> document = parsed(html);
    if (!document)
        return nullptr;
    document->setTextWidth(editorWidth(document.get(), editFrame, recorded));
    const QSizeF size = document->size();
    // Laid out beyond any page (margins or cells of millions of pixels).
    if (!sane(size.width()) || !sane(size.height()))
        return nullptr;
    return document;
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
