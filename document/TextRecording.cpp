#include "document/TextRecording.h"

#include "document/PictureCheck.h"
#include "document/LessonHtml.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <cmath>

namespace TextRecording {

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
    if (LessonHtml::withinBounds(html)) {
        // Its recording must pass the reader's check as well.
        std::unique_ptr<QPicture> picture(record(document));
        if (PictureCheck::isSound(QByteArray::fromRawData(picture->data(), int(picture->size()))))
            return html;
    }
    QString plain = document->toPlainText();
    // Room for the markup of the plain paragraphs.
    plain.truncate(LessonHtml::kMaxText / 2);
    document->setPlainText(plain);
    html = document->toHtml();
    return html;
}

QPicture *recordHtml(const QString &html, int textWidth)
{
    LessonTextDocument document;
    if (textWidth > 0)
        document.setTextWidth(textWidth);
    if (!LessonHtml::setHtml(&document, html, LessonHtml::Overflow::Refuse))
        return nullptr;
    // The document's own extent: finding the last ink would paint the whole
    // text into an image first, and a long text from a file may be tall.
    const QSizeF size = document.size();
    auto *picture = new QPicture;
    const QRect bounds(0, 0, int(std::ceil(size.width())), int(std::ceil(size.height())));
    picture->setBoundingRect(bounds);
    QPainter painter(picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    document.drawContents(&painter, QRectF(bounds));
    painter.end();
    picture->setBoundingRect(bounds);
    // HTML may ask for what no text the editor keeps records (a font of
    // thousands of points); such text is not drawn from it either.
    if (!PictureCheck::isSound(QByteArray::fromRawData(picture->data(), int(picture->size())))) {
        delete picture;
        return nullptr;
    }
    return picture;
}

int textWidthInFrame(int frameWidth)
{
    // The editor's border, its layout margin and the text box's own frame.
    return std::max(1, frameWidth - 24);
}

} // namespace TextRecording
