#include "document/BandedFill.h"

#include "document/RowBands.h"

#include <QPaintDevice>
#include <QPainter>

#include <QColor>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace {
// The painting library cuts an outline reaching past 2^23 - 1 device pixels
// to the device before filling it, which its parts would not be: such an
// outline is filled whole.
constexpr double kReach = double(1 << 22);
} // namespace

BandedFill::BandedFill(const QPainterPath &outline, const QPainter *painter)
    : m_fillRule(outline.fillRule())
{
    const QPaintDevice *device = painter ? painter->device() : nullptr;
    // Bands and their margins are in the device's coordinates: at least its
    // pixels.
    if (!device || device->width() <= 0 || !(device->devicePixelRatioF() >= 1))
        return;
    m_toDevice = painter->combinedTransform();
    bool invertible = false;
    m_fromDevice = m_toDevice.inverted(&invertible);
    if (!invertible || m_toDevice.type() == QTransform::TxProject)
        return;
    m_reach = kReach / device->devicePixelRatioF();
    // Right of the device's last column by far more than any rounding.
    m_right = double(device->width()) + 32;

    m_usable = true;
    const int n = outline.elementCount();
    QPointF start, last;
    bool open = false;
    Subpath current;
    // The library closes each subpath with a line back to its start unless
    // it ends there (as QPointF compares).
    const auto finish = [&] {
        if (!open)
            return;
        if (last != start)
            addPart({last, {}, {}, start});
        else
            current.joined = last.x() == start.x() && last.y() == start.y();
        current.count = int(m_parts.size()) - current.first;
        if (current.count > 0)
            m_subpaths.push_back(current);
        open = false;
    };
    for (int i = 0; i < n && m_usable; ++i) {
        const QPainterPath::Element e = outline.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            finish();
            // The library passes over a move that ends the path.
            if (i == n - 1)
                break;
            start = last = e;
            open = true;
            current = Subpath{int(m_parts.size()), 0, true};
            break;
        case QPainterPath::LineToElement:
            addPart({last, {}, {}, e});
            last = e;
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 >= n) {
                m_usable = false;
                break;
            }
            addPart({last, e, outline.elementAt(i + 1), outline.elementAt(i + 2), true});
            last = outline.elementAt(i + 2);
            i += 2;
            break;
        default:
            break;
        }
    }
    finish();
}

void BandedFill::addPart(Part part)
{
    const QPointF points[4] = {part.from, part.to, part.c1, part.c2};
    const int count = part.curve ? 4 : 2;
    double top = 0, bottom = 0;
    for (int i = 0; i < count; ++i) {
        const QPointF d = m_toDevice.map(points[i]);
        if (!(std::fabs(d.x()) <= m_reach && std::fabs(d.y()) <= m_reach)) {
            m_usable = false;
            return;
        }
        top = i == 0 ? d.y() : std::min(top, d.y());
        bottom = i == 0 ? d.y() : std::max(bottom, d.y());
    }
    // A curve lies within its points' hull, and so do the lines the library
    // flattens it into.
    part.top = top;
    part.bottom = bottom;
    const double y0 = m_toDevice.map(part.from).y(), y3 = m_toDevice.map(part.to).y();
    part.rise[0] = y0;
    if (part.curve) {
        // The curve turns up or down where its height's derivative, a
        // quadratic in t, is zero; the lines the library flattens it into
        // join points on it in order, so they turn no more often.
        const double y1 = m_toDevice.map(part.c1).y(), y2 = m_toDevice.map(part.c2).y();
        const double a = y1 - y0, b = y2 - y1, c = y3 - y2;
        const double qa = a - 2 * b + c, qb = 2 * (b - a), qc = a;
        double roots[2];
        int n = 0;
        if (std::fabs(qa) > 1e-12) {
            const double disc = qb * qb - 4 * qa * qc;
            if (disc > 0) {
                const double s = std::sqrt(disc);
                roots[n++] = (-qb - s) / (2 * qa);
                roots[n++] = (-qb + s) / (2 * qa);
            }
        } else if (std::fabs(qb) > 1e-12) {
            roots[n++] = -qc / qb;
        }
        if (n == 2 && roots[0] > roots[1])
            std::swap(roots[0], roots[1]);
        for (int i = 0; i < n; ++i) {
            const double t = roots[i];
            if (!(t > 0 && t < 1))
                continue;
            const double u = 1 - t;
            part.rise[++part.stretches] = u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3;
        }
    }
    part.rise[++part.stretches] = y3;
    m_parts.push_back(part);
}

void BandedFill::appendPart(QPainterPath &path, const Part &part) const
{
    if (part.curve)
        path.cubicTo(part.c1, part.c2, part.to);
    else
        path.lineTo(part.to);
}

QPointF BandedFill::rightOf(const QPointF &p) const
{
    return m_fromDevice.map(QPointF(m_right, m_toDevice.map(p).y()));
}

bool BandedFill::fill(QPainter *painter, const QColor &colour, const QRect *deviceClip) const
{
    if (!m_usable || !painter || !painter->device())
        return false;
    if (m_parts.empty())
        return true;
    // The device rows the parts reach (as band() counts them).
    double top = m_parts.front().top, bottom = m_parts.front().bottom;
    for (const Part &p : m_parts) {
        top = std::min(top, p.top);
        bottom = std::max(bottom, p.bottom);
    }
    const int height = painter->device()->height();
    int first = int(std::max(0.0, std::floor(top) - 1));
    int end = int(std::min(double(height), std::ceil(bottom) + 2));
    // A known clip keeps only its rows: the bands start and end within them.
    // Where bands lie does not change the pixels, only which rows each call
    // paints; a strip of the device meets a few of a piece's rows.
    if (deviceClip) {
        first = std::max(first, deviceClip->top());
        end = std::min(end, deviceClip->bottom() + 1);
    }
    if (first >= end)
        return true;
    // How often the edges may cross each row at most: once for each
    // stretch of a part going only down or only up whose ends (rounded by
    // the library to 1/64 pixel) lie on either side of the row's centre.
    std::vector<int> crossings(size_t(end - first) + 1, 0);
    constexpr double kRounding = 1.0 / 16;
    for (const Part &p : m_parts) {
        for (int i = 0; i < p.stretches; ++i) {
            const double low = std::min(p.rise[i], p.rise[i + 1]) - kRounding;
            const double high = std::max(p.rise[i], p.rise[i + 1]) + kRounding;
            const int from = int(std::max(double(first), std::ceil(low - 0.5)));
            const int to = int(std::min(double(end - 1), std::floor(high - 0.5)));
            if (from > to)
                continue;
            crossings[size_t(from - first)] += 1;
            crossings[size_t(to - first) + 1] -= 1;
        }
    }
    for (size_t i = 1; i < crossings.size(); ++i)
        crossings[i] += crossings[i - 1];

    constexpr int kMostSpans = 90;
    constexpr int kMostRows = 95;
    for (int y = first; y < end;) {
        // A stroke's outline winds round a pixel once, now and then twice:
        // a row holds about one span for each two crossings.
        int rows = 0, spans = 0;
        while (y + rows < end && rows < kMostRows) {
            const int more = (crossings[size_t(y + rows - first)] + 1) / 2;
            if (rows > 0 && spans + more > kMostSpans)
                break;
            spans += more;
            ++rows;
        }
        const QPainterPath path = band(y, y + rows);
        if (!path.isEmpty() && deviceClip) {
            RowBands::clipToDevice(painter, QRect(deviceClip->left(), y, deviceClip->width(), rows) & *deviceClip,
                                   Qt::ReplaceClip);
            painter->fillPath(path, colour);
            RowBands::clipToDevice(painter, *deviceClip, Qt::ReplaceClip);
        } else if (!path.isEmpty()) {
            painter->save();
            RowBands::clipToDeviceRows(painter, y, rows);
            painter->fillPath(path, colour);
            painter->restore();
        }
        y += rows;
    }
    return true;
}

QPainterPath BandedFill::band(int top, int bottom) const
{
    QPainterPath path;
    path.setFillRule(m_fillRule);
    if (!m_usable)
        return path;
    // A part reaches the band if its points come within a row of it (the
    // library rounds points to 1/64 pixel): a part that does not lies
    // wholly above or below the band, ends included.
    const double low = top - 1.0, high = bottom + 1.0;
    const auto reaches = [low, high](const Part &p) { return p.bottom >= low && p.top <= high; };
    for (const Subpath &s : m_subpaths) {
        const Part *parts = m_parts.data() + s.first;
        int skipped = -1;
        for (int k = 0; k < s.count && skipped < 0; ++k)
            if (!reaches(parts[k]))
                skipped = k;
        // All of it, or a run that would have to go round an end that is not
        // exactly its start: the subpath as it is.
        if (skipped < 0 || (!s.joined && (reaches(parts[0]) || reaches(parts[s.count - 1])))) {
            path.moveTo(parts[0].from);
            for (int k = 0; k < s.count; ++k)
                appendPart(path, parts[k]);
            continue;
        }
        // Each run of parts that reach the band, from a part that does not
        // round to it again. A run starts and ends off the band (where the
        // parts beside it lie), and goes back to its start to the right of
        // the device.
        int runStart = -1;
        QPointF runEnd;
        for (int j = 1; j <= s.count; ++j) {
            const Part &p = parts[(skipped + j) % s.count];
            if (reaches(p)) {
                if (runStart < 0) {
                    runStart = (skipped + j) % s.count;
                    path.moveTo(p.from);
                }
                appendPart(path, p);
                runEnd = p.to;
            } else if (runStart >= 0) {
                const QPointF runFrom = parts[runStart].from;
                path.lineTo(rightOf(runEnd));
                path.lineTo(rightOf(runFrom));
                path.lineTo(runFrom);
                runStart = -1;
            }
        }
    }
    return path;
}
