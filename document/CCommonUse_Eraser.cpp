// Clean-up of a container list after erasing, and the span seed fill behind
// the fill tool. Both are static helpers of CCommonUse.
#include "document/CCommonUse.h"

#include "document/FigureContainer.h"

#include <QPainter>
#include <QPainterPath>
#include <QHash>
#include <algorithm>
#include <array>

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

// Reads the colours of a picture's pixels without their alpha. The fill
// reads every pixel of a region several times, and most of a large fill's
// time is its scans along rows: each scan is one loop for the common 32-bit
// formats, read straight from their rows, and one for the rest, read through
// pixel().
class PixelReader
{
    // Runs scan(colourAt), colourAt(c) being the colour of column c of row y
    // without its alpha, with the reading compiled into the scan's loops.
    template <class Scan>
    auto onRow(int y, Scan scan) const
    {
        if (m_direct) {
            const QRgb *pixels = reinterpret_cast<const QRgb *>(m_bits + qsizetype(y) * m_stride);
            return scan([pixels](int c) { return pixels[c] & 0x00ffffff; });
        }
        return scan([this, y](int c) { return m_image.pixel(c, y) & 0x00ffffff; });
    }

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
        return onRow(y, [x, old](auto colourAt) { return colourAt(x) == old; });
    }
    // From column x of row y, the last column of `old` met going `step`
    // (1 or -1) before `end`, which is never read.
    int reach(int x, int y, int end, int step, QRgb old) const
    {
        return onRow(y, [x, end, step, old](auto colourAt) mutable {
            while (x + step != end && colourAt(x + step) == old)
                x += step;
            return x;
        });
    }
    // Calls found(c) for the right end c of each run of `old` in row y
    // within columns [left, right], from left to right (a run past `right`
    // ends at `right`).
    template <class Found>
    void runEnds(int y, int left, int right, QRgb old, Found found) const
    {
        onRow(y, [left, right, old, &found](auto colourAt) {
            for (int c = left; c <= right; ++c) {
                if (colourAt(c) != old)
                    continue;
                while (c < right && colourAt(c + 1) == old)
                    ++c;
                found(c);
                ++c;
            }
        });
    }

private:
    const QImage &m_image;
    const uchar *m_bits;
    qsizetype m_stride;
    bool m_direct;
};

// The outline of a union of one-pixel-high spans, each x-sorted within its
// row and never touching another span of its row. Every boundary edge of the
// union is walked with the area on its right, so outer outlines run clockwise
// and holes the other way (right for either fill rule), and a vertex appears
// only where the outline turns. Where two area pixels meet only at a corner
// the walk turns right, keeping them apart as the 4-connected fill does.
// Linear in the number of spans: a union through QPainterPath's clipper costs
// tens of milliseconds for a page-sized region.
QPainterPath spanOutline(QVector<QRect> &spans)
{
    std::sort(spans.begin(), spans.end(), [](const QRect &a, const QRect &b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    struct Edge
    {
        int x0, y0, x1, y1;
        bool used;
    };
    QVector<Edge> edges;
    edges.reserve(spans.size() * 4);
    // The pieces of row a (x from left to right end, exclusive) that row b
    // does not cover; both lists sorted and disjoint.
    auto uncovered = [](const QRect *a, int na, const QRect *b, int nb, auto &&add) {
        int j = 0;
        for (int i = 0; i < na; ++i) {
            int from = a[i].left();
            const int to = a[i].left() + a[i].width();
            while (j < nb && b[j].left() + b[j].width() <= from)
                ++j;
            for (int k = j; k < nb && b[k].left() < to; ++k) {
                if (b[k].left() > from)
                    add(from, b[k].left());
                from = std::max(from, b[k].left() + b[k].width());
            }
            if (from < to)
                add(from, to);
        }
    };
    // Row boundaries: [rowStart[i], rowStart[i+1]) holds the spans of one row.
    QVector<int> rowStart;
    for (int i = 0; i < spans.size(); ++i)
        if (i == 0 || spans[i].y() != spans[i - 1].y())
            rowStart.append(i);
    rowStart.append(int(spans.size()));
    const int rows = int(rowStart.size()) - 1;
    for (int r = 0; r < rows; ++r) {
        const QRect *row = spans.constData() + rowStart[r];
        const int n = rowStart[r + 1] - rowStart[r];
        const int y = row->y();
        const bool above = r > 0 && spans[rowStart[r - 1]].y() == y - 1;
        const bool below = r + 1 < rows && spans[rowStart[r + 1]].y() == y + 1;
        const QRect *up = above ? spans.constData() + rowStart[r - 1] : nullptr;
        const int nUp = above ? rowStart[r] - rowStart[r - 1] : 0;
        const QRect *down = below ? spans.constData() + rowStart[r + 1] : nullptr;
        const int nDown = below ? rowStart[r + 2] - rowStart[r + 1] : 0;
        uncovered(row, n, up, nUp, [&](int a, int b) { edges.append({a, y, b, y, false}); });
        uncovered(row, n, down, nDown, [&](int a, int b) { edges.append({b, y + 1, a, y + 1, false}); });
        for (int i = 0; i < n; ++i) {
            const int l = row[i].left();
            const int rr = l + row[i].width();
            edges.append({l, y + 1, l, y, false});
            edges.append({rr, y, rr, y + 1, false});
        }
    }
    // Outgoing edges by start vertex; a vertex starts at most two.
    auto key = [](int x, int y) { return (qint64(y) << 32) | quint32(x); };
    QHash<qint64, std::array<int, 2>> outgoing;
    outgoing.reserve(edges.size());
    for (int i = 0; i < edges.size(); ++i) {
        auto it = outgoing.find(key(edges[i].x0, edges[i].y0));
        if (it == outgoing.end())
            outgoing.insert(key(edges[i].x0, edges[i].y0), {i, -1});
        else
            (*it)[1] = i;
    }
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    QPainterPath path;
    for (int start = 0; start < edges.size(); ++start) {
        // Every outline has a horizontal edge, and those always start at a
        // corner, so no outline starts in the middle of a side.
        if (edges[start].used || edges[start].y0 != edges[start].y1)
            continue;
        int e = start;
        QPointF first(edges[e].x0, edges[e].y0);
        path.moveTo(first);
        int dx = 0, dy = 0;
        while (e >= 0 && !edges[e].used) {
            Edge &cur = edges[e];
            cur.used = true;
            const int ndx = sign(cur.x1 - cur.x0), ndy = sign(cur.y1 - cur.y0);
            // A corner of the outline: the previous run ends here.
            if ((ndx != dx || ndy != dy) && (dx != 0 || dy != 0))
                path.lineTo(cur.x0, cur.y0);
            dx = ndx;
            dy = ndy;
            const auto out = outgoing.value(key(cur.x1, cur.y1), {-1, -1});
            int next = out[0];
            if (out[1] >= 0) {
                // Two ways on: take the right turn (screen y runs down).
                const Edge &a = edges[out[0]];
                const bool aTurnsRight = sign(a.x1 - a.x0) == -dy && sign(a.y1 - a.y0) == dx;
                next = aTurnsRight || edges[out[1]].used ? out[0] : out[1];
                if (edges[next].used)
                    next = next == out[0] ? out[1] : out[0];
            }
            e = next;
        }
        path.closeSubpath();
    }
    return path;
}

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
            if (!pixels.is(x, y, old))
                continue;
            const int right = pixels.reach(x, y, w, 1, old);
            const int left = pixels.reach(x, y, -1, -1, old);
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
            // One seed at the right end of each run of the old colour the
            // span touches in the rows above and below.
            for (int row : {y - 1, y + 1})
                pixels.runEnds(row, left, right, old,
                               [&seeds, row](int c) { seeds.append(QPoint(c, row)); });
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
    *region = region->isEmpty() ? spanOutline(spans) : region->united(spanOutline(spans));
}
