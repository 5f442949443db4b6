// Clean-up of a container list after erasing, and the span seed fill behind
// the fill tool. Both are static helpers of CCommonUse.
#include "document/CCommonUse.h"

#include "document/FigureContainer.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>

void CCommonUse::toUnCombinationDo(QList<FigureContainer *> *list)
{
    if (!list || list->isEmpty())
        return;
    for (int i = int(list->size()) - 1; i >= 0; --i) {
        FigureContainer *fc = list->at(i);
        const bool keptWhenEmpty = fc->isLabelTool() || fc->isAnimation() || fc->isFlash()
            || fc->isAudioVideo();
        if (!keptWhenEmpty && fc->IsEmpty()) {
            list->removeAt(i);
            delete fc;
            continue;
        }
        if (fc->isLabelTool()) {
            if (fc->getSelected()) {
                list->removeAt(i);
                delete fc;
            }
            continue;
        }
        if (!fc->getSelected())
            continue;
        QList<FigureContainer *> pieces = fc->toUnCombination();
        if (pieces.isEmpty())
            continue;
        if (!fc->getLocked()) {
            for (int k = 0; k < pieces.size(); ++k)
                list->insert(i + 1 + k, pieces.at(k));
        } else {
            // A locked group stays one locked object, now on top.
            if (FigureContainer *joined = toEraserLockCombination(pieces))
                list->append(joined);
        }
        list->removeAt(i);
        delete fc;
    }
}

FigureContainer *CCommonUse::toEraserLockCombination(QList<FigureContainer *> &list)
{
    if (list.isEmpty())
        return nullptr;
    for (FigureContainer *fc : list)
        fc->setLocked(false);
    FigureContainer *first = list.first();
    for (int i = 1; i < list.size(); ++i) {
        first->toCombination(list.at(i));
        delete list.at(i);
    }
    list.clear();
    first->setLocked(true);
    return first;
}

namespace {

// Reads the colour of a pixel without its alpha. The fill reads every pixel
// of a region several times, so the common 32-bit formats are read straight
// from their rows; other formats go through pixel().
class PixelReader
{
public:
    explicit PixelReader(const QImage &image)
        : m_image(image)
        , m_bits(image.constBits())
        , m_stride(image.bytesPerLine())
        , m_direct(image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32)
    {
    }
    bool is(int x, int y, QRgb old) const
    {
        const QRgb c = m_direct ? reinterpret_cast<const QRgb *>(m_bits + qsizetype(y) * m_stride)[x]
                                : m_image.pixel(x, y);
        return (c & 0x00ffffff) == old;
    }

private:
    const QImage &m_image;
    const uchar *m_bits;
    qsizetype m_stride;
    bool m_direct;
};

} // namespace

void CCommonUse::seedFill(QVector<QPoint> &seeds, QPainterPath *&region, QImage &image,
                          QColor fillColour, QColor oldColour)
{
    const QRgb old = oldColour.rgb() & 0x00ffffff;
    const int w = image.width();
    const int h = image.height();
    QVector<QRect> spans;
    bool aborted = false;
    qsizetype next = 0;
    {
        QPainter painter(&image);
        // Taken once the painter holds the image, so its rows stay put.
        const PixelReader pixels(image);
        auto hasOldColour = [&pixels](const QImage &, int px, int py, QRgb colour) {
            return pixels.is(px, py, colour);
        };
        const QBrush brush(fillColour, Qt::SolidPattern);
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        while (next < seeds.size()) {
            const QPoint seed = seeds.at(next++);
            const int x = seed.x();
            const int y = seed.y();
            if (y < 2 || y >= h - 1 || x >= w - 1 || x < 0) {
                aborted = true;
                break;
            }
            if (!hasOldColour(image, x, y, old))
                continue;
            int right = x;
            while (right + 1 < w && hasOldColour(image, right + 1, y, old))
                ++right;
            int left = x;
            while (left > 0 && hasOldColour(image, left - 1, y, old))
                --left;
            if (left == 0) {
                // The area runs out of the left edge of the image: not closed.
                aborted = true;
                break;
            }
            if (left == right)
                continue;
            const QRect span(left, y, right - left + 1, 1);
            spans.append(span);
            painter.fillRect(span, brush);
            for (int row : {y - 1, y + 1}) {
                for (int c = left; c < right; ++c)
                    if (hasOldColour(image, c, row, old) && !hasOldColour(image, c + 1, row, old))
                        seeds.append(QPoint(c, row));
                if (hasOldColour(image, right, row, old))
                    seeds.append(QPoint(right, row));
            }
        }
    }
    seeds.remove(0, next);
    if (aborted) {
        delete region;
        region = nullptr;
        return;
    }
    if (!region)
        region = new QPainterPath();
    if (spans.isEmpty())
        return;
    // Spans never overlap (each pixel is painted once) and never touch within
    // a row, so they form a valid y-x sorted rectangle set.
    std::sort(spans.begin(), spans.end(), [](const QRect &a, const QRect &b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    QRegion area;
    area.setRects(spans.constData(), int(spans.size()));
    QPainterPath filled;
    filled.addRegion(area);
    *region = region->united(filled.simplified());
}
