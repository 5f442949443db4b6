#include "document/RepeatedRun.h"

#include "document/KeptLayout.h"
#include "document/RenderQueue.h"
#include "document/TextCost.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QtMath>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numeric>

namespace {

enum class RunShape {
    // Every copy lays out like its neighbours: the run repeats with a fixed
    // advance, whatever lies far before or after.
    Periodic,
    // Each copy breaks the line: only the first lines can show.
    Lines,
    // The text carries length variants: the painter picks one piece of it.
    Variants,
    // Right-to-left copies with nothing to break the stretch they form, or
    // copies that start right to left on a line that takes its direction
    // from them: the line shows them from the last copy to the first, each
    // laid out like the next.
    Reversed,
    // Unbalanced direction embeddings: every copy nests deeper, so no copy
    // lays out like the next one.
    Whole,
};

// Whether a line of copies of `text` shows them as one reversed stretch in
// which every copy's characters get the directions of the next copy's: a
// text that starts right to left, on a line that takes its direction from
// it, or one with no left-to-right letter. Neutral marks before a copy's
// first right-to-left letter and after its last letter or digit join the
// stretch between copies; on a left-to-right line only the first copy's
// leading and the last copy's trailing ones stay at the line's ends. On a
// right-to-left line the left-to-right letters of a copy nest inside it:
// each copy starts at the line's own level, so they never reach into the
// next copy, and whatever decides their digits and marks lies in the copy
// itself; only paired brackets look further (a bracket may pair with one in
// another copy, and a deep enough nesting of them stops all pairing), so
// they are left out beside such letters. Anything whose direction the
// neighbouring copy could change (a digit, separator or mark at the start,
// invisible formatting characters at either end), anything that breaks or directs the line (explicit
// embeddings and isolates, line and segment breaks, tabs, length variants,
// inline objects) and characters outside the first plane (read here by
// halves) are left to the whole run.
bool reversesAlike(const QString &text)
{
    bool leftToRight = false;
    bool mirrored = false;
    for (const QChar c : text) {
        if (c.isSurrogate())
            return false;
        leftToRight = leftToRight || c.direction() == QChar::DirL;
        mirrored = mirrored || c.hasMirrored();
        if (TextCost::isExplicitDirection(c.direction()) || c.direction() == QChar::DirB
            || c.direction() == QChar::DirS)
            return false;
        switch (c.unicode()) {
        case 0x0c:
        case 0x9c:
        case 0x2028:
        case 0x2029:
        case 0xfffc:
            return false;
        default:
            break;
        }
    }
    if (leftToRight && mirrored)
        return false;
    auto neutral = [](QChar c) { return c.direction() == QChar::DirWS || c.direction() == QChar::DirON; };
    qsizetype first = 0;
    while (first < text.size() && neutral(text.at(first)))
        ++first;
    if (first == text.size() || (text.at(first).direction() != QChar::DirR && text.at(first).direction() != QChar::DirAL))
        return false;
    qsizetype last = text.size() - 1;
    while (last > first && (neutral(text.at(last)) || text.at(last).direction() == QChar::DirNSM))
        --last;
    // A separator or terminator at the end neighbours the next copy's
    // leading neutral marks or its first right-to-left letter, never a
    // number: it settles as a neutral mark does.
    switch (text.at(last).direction()) {
    case QChar::DirL:
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirEN:
    case QChar::DirAN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
        return true;
    default:
        return false;
    }
}

RunShape shapeOf(const QString &text, Qt::LayoutDirection direction)
{
    // A line laid out right to left and aligned right places its first copy
    // at the far end: what shows depends on the whole run's width.
    if (direction == Qt::RightToLeft)
        return RunShape::Whole;
    // A line that takes its direction from a text starting right to left is
    // laid out right to left, still from the left end.
    if (direction == Qt::LayoutDirectionAuto && text.isRightToLeft())
        return reversesAlike(text) ? RunShape::Reversed : RunShape::Whole;
    bool leftToRight = false;
    bool rightToLeft = false;
    bool lines = false;
    QList<char16_t> open;
    bool balanced = true;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x9c:
            return RunShape::Variants;
        case 0x0a:
        case 0x0b:
        case 0x0c:
        case 0x1c:
        case 0x1d:
        case 0x1e:
        case 0x85:
        case 0x2028:
        case 0x2029:
            lines = true;
            break;
        case 0x202a: // embeddings and overrides
        case 0x202b:
        case 0x202d:
        case 0x202e:
            open.append(0x202c);
            break;
        case 0x2066: // isolates
        case 0x2067:
        case 0x2068:
            open.append(0x2069);
            break;
        case 0x202c:
        case 0x2069:
            if (open.isEmpty() || open.last() != c.unicode())
                balanced = false;
            else
                open.removeLast();
            break;
        default:
            break;
        }
        switch (c.direction()) {
        case QChar::DirL:
            leftToRight = true;
            break;
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
            rightToLeft = true;
            break;
        default:
            break;
        }
    }
    if (!balanced || !open.isEmpty())
        return RunShape::Whole;
    // Without a left-to-right letter in a copy, right-to-left characters form
    // one reversed stretch across all copies.
    if (rightToLeft && !leftToRight)
        return reversesAlike(text) ? RunShape::Reversed : RunShape::Whole;
    return lines ? RunShape::Lines : RunShape::Periodic;
}

// The part of the painter's device (and clip) that can show anything, in the
// painter's current coordinates; false when it cannot be told.
bool visibleArea(QPainter *painter, QRectF *area)
{
    const QPaintDevice *device = painter->device();
    // A recording is replayed at any size later: all of it counts.
    if (!device || device->devType() == QInternal::Picture)
        return false;
    const QTransform toDevice = painter->combinedTransform();
    if (toDevice.type() == QTransform::TxProject)
        return false;
    bool invertible = false;
    const QTransform fromDevice = toDevice.inverted(&invertible);
    if (!invertible)
        return false;
    // Two device pixels more on every side for antialiased edges.
    QRectF shown(-2, -2, device->width() + 4, device->height() + 4);
    if (painter->hasClipping())
        shown &= toDevice.mapRect(painter->clipBoundingRect()).adjusted(-2, -2, 2, 2);
    *area = shown.isEmpty() ? QRectF() : fromDevice.mapRect(shown);
    return true;
}

// The painter lays a run out on lines this wide: a wider run breaks.
constexpr qreal kLineWidth = 0x01000000;

// The width the painter gives `text` laid out into `rect` with no flags.
QRectF laidOut(QPainter *painter, const QRect &rect, const QString &text)
{
    return painter->boundingRect(QRectF(rect), 0, text);
}

// A clip outline reaches the rasteriser as points on a lattice of 1/64
// device pixel: its edges run between those points.
struct LatticePoint
{
    qint64 x;
    qint64 y;
};

// Beyond this the painter cuts an outline itself (and the products below
// would overflow).
constexpr qreal kLatticeReach = (1 << 23) - 1;
// How far from its cut an edge's new end is looked for, in lattice steps.
constexpr qint64 kSnapSteps = 1 << 17;

LatticePoint onLattice(QPointF p)
{
    return {qRound(p.x() * 64), qRound(p.y() * 64)};
}

// The lattice point nearest to the line from `p` to `q`, looked for from the
// fraction `t` of the way along back towards `p` (which lies on the line).
LatticePoint nearestOnLine(LatticePoint p, LatticePoint q, qreal t)
{
    const qint64 dx = q.x - p.x;
    const qint64 dy = q.y - p.y;
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const qint64 major = alongX ? dx : dy;
    const qint64 minor = alongX ? dy : dx;
    if (major == 0)
        return p;
    const qint64 sign = major > 0 ? 1 : -1;
    const qint64 span = major * sign;
    qint64 k = qBound<qint64>(0, qint64(std::floor(qBound<qreal>(0, t, 1) * qreal(span))), span);
    // k steps along the major axis, the line is k * minor / span off it on the
    // other: n is that rounded, k * minor - n * span the error, times span.
    qint64 n = k * minor / span;
    qint64 error = k * minor - n * span;
    auto centre = [&] {
        if (2 * error > span) {
            error -= span;
            ++n;
        } else if (2 * error <= -span) {
            error += span;
            --n;
        }
    };
    centre();
    qint64 bestK = k;
    qint64 bestN = n;
    qint64 bestError = std::llabs(error);
    for (qint64 step = 0; step < kSnapSteps && k > 0 && bestError != 0; ++step) {
        --k;
        error -= minor;
        centre();
        if (std::llabs(error) < bestError) {
            bestError = std::llabs(error);
            bestK = k;
            bestN = n;
        }
    }
    const qint64 along = bestK * sign;
    return alongX ? LatticePoint{p.x + along, p.y + bestN} : LatticePoint{p.x + bestN, p.y + along};
}

// Clips to `rect` as the painter would, with what lies outside `area` cut
// off. The painter fills a turned rectangle's outline, at a cost that grows
// with the outline's whole length however little of it crosses the device:
// a run along a long side took most of a second. Only the part of each long
// edge near `area` is handed over, its new ends on the lattice points nearest
// to the edge's own line (within a millionth of a pixel or so, where the line
// has no lattice point close by), so that the pixels the device holds are
// clipped as by the whole rectangle. Cut in the figure's frame instead, the
// ends round off the line and edge pixels come out a level or a pixel apart.
void clipTo(QPainter *painter, const QRect &rect, const QRectF &area)
{
    const QTransform toDevice = painter->combinedTransform();
    const qreal from = qMax<qreal>(area.left(), rect.left());
    const qreal to = qMin<qreal>(area.right(), rect.x() + rect.width());
    // An outline of whole device pixels (no turn), or one that stays near the
    // device, costs little; the painter draws it as it is.
    if (!toDevice.isRotating() || toDevice.type() == QTransform::TxProject
        || (from <= rect.left() && to >= rect.x() + rect.width())) {
        painter->setClipRect(QRectF(rect), Qt::IntersectClip);
        return;
    }
    if (!(from < to)) {
        painter->setClipRect(QRectF(), Qt::IntersectClip);
        return;
    }
    const qreal top = rect.top();
    const qreal bottom = rect.y() + rect.height();
    // Edges along the device's axes round alike however long: cutting them
    // in the figure's frame is exact.
    const bool square = (toDevice.m11() == 0 && toDevice.m22() == 0) || (toDevice.m12() == 0 && toDevice.m21() == 0);
    const QPointF corners[4] = {toDevice.map(QPointF(rect.left(), top)),
                                toDevice.map(QPointF(rect.x() + rect.width(), top)),
                                toDevice.map(QPointF(rect.x() + rect.width(), bottom)),
                                toDevice.map(QPointF(rect.left(), bottom))};
    bool near = true;
    for (const QPointF &c : corners)
        near = near && qAbs(c.x()) <= kLatticeReach && qAbs(c.y()) <= kLatticeReach;
    const QPaintDevice *device = painter->device();
    if (square || !near || device->devicePixelRatioF() != 1.0) {
        painter->setClipRect(QRectF(from, top, to - from, bottom - top), Qt::IntersectClip);
        return;
    }
    const LatticePoint c0 = onLattice(corners[0]);
    const LatticePoint c1 = onLattice(corners[1]);
    const LatticePoint c2 = onLattice(corners[2]);
    const LatticePoint c3 = onLattice(corners[3]);
    const qreal start = (from - rect.left()) / rect.width();
    const qreal end = (to - rect.left()) / rect.width();
    const LatticePoint ends[4] = {nearestOnLine(c0, c1, start), nearestOnLine(c1, c0, 1 - end),
                                  nearestOnLine(c2, c3, 1 - end), nearestOnLine(c3, c2, start)};
    QPolygonF outline;
    for (const LatticePoint &e : ends)
        outline << QPointF(qreal(e.x) / 64, qreal(e.y) / 64);
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    // Given in device pixels: no transform may move the points off the lattice.
    const bool world = painter->worldMatrixEnabled();
    const bool view = painter->viewTransformEnabled();
    painter->setWorldMatrixEnabled(false);
    painter->setViewTransformEnabled(false);
    painter->setClipPath(path, Qt::IntersectClip);
    painter->setViewTransformEnabled(view);
    painter->setWorldMatrixEnabled(world);
}

// Draws `text` as the painter would draw the longer run it starts, with the
// clip the longer run gets: the painter clips a run to its rectangle only when
// the run's bounds do not fit in it. Nothing outside `area` can show.
void drawPart(QPainter *painter, const QRect &rect, qreal offset, const QString &text, bool clip, const QRectF &area)
{
    painter->save();
    if (clip)
        clipTo(painter, rect, area);
    painter->drawText(QRectF(rect.x() + offset, rect.y(), rect.width(), rect.height()), Qt::TextDontClip, text);
    painter->restore();
}

// The whole run, as the painter draws it into `rect`, with its clip cut to
// `area` when the run is turned (a long side's clip outline costs more than
// its text).
void drawAll(QPainter *painter, const QRect &rect, const QString &text, int copies, const QRectF &area)
{
    if (!painter->combinedTransform().isRotating()) {
        painter->drawText(rect, 0, text.repeated(copies));
        return;
    }
    const QString run = text.repeated(copies);
    drawPart(painter, rect, 0, run, !QRectF(rect).contains(laidOut(painter, rect, run)), area);
}

// The text engine shapes a run of like characters in items of at most this
// many characters; no shaping (kerning, ligatures, marks) crosses an item's end.
constexpr qint64 kItemLength = 4096;
// Blocks longer than this are not worth measuring: the run is then drawn from
// its start to the last copy that shows.
constexpr qint64 kLongestBlock = 8 * kItemLength;

// The copies in one block: the fewest whole copies that also end on an item
// boundary of a long run of like characters. Every block of a run is shaped
// alike; 0 when a block would be too long to measure.
qint64 blockCopies(const QString &text)
{
    const qint64 chars = std::lcm(qint64(text.size()), kItemLength);
    return chars <= kLongestBlock ? chars / text.size() : 0;
}

// What a measure of `text` (and `copies` of it) depends on, as a key. Filled
// in one pass, so that a font's name can't take the place of what follows.
QString measureKey(QPainter *painter, const QString &text, qint64 copies)
{
    // The font's key leaves out its kerning and hinting, which move glyphs,
    // and its line over the text.
    const QFont &font = painter->font();
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(font.key(), QString::number(painter->device()->logicalDpiX()),
             QString::number(painter->device()->logicalDpiY()), QString::number(int(painter->layoutDirection())),
             QString::number(int(font.kerning())), QString::number(int(font.hintingPreference())),
             QString::number(int(font.overline())), QString::number(copies), text);
}

// The advance of one block as the whole run places it, measured once per text,
// font, device resolution and line direction.
qreal blockWidth(QPainter *painter, const QRect &rect, const QString &text, qint64 block)
{
    // Page and template thumbnails are painted on pool threads at the same
    // time as the board: each thread keeps its own measures.
    static thread_local QHash<QString, qreal> known;
    const QString key = measureKey(painter, text, 0);
    const auto found = known.constFind(key);
    if (found != known.cend())
        return found.value();
    // Both layouts end alike, so the difference is the advance of the block
    // between its neighbours.
    const qreal width = laidOut(painter, rect, text.repeated(int(2 * block))).width()
                      - laidOut(painter, rect, text.repeated(int(block))).width();
    if (known.size() >= 64)
        known.clear();
    known.insert(key, width);
    return width;
}

// Where a line of `text`, laid out as the painter lays out a run, puts the
// cursor before the logical character `position`, from the line's left end.
qreal cursorX(QPainter *painter, const QString &text, int position)
{
    QTextOption option;
    option.setTextDirection(painter->layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    QTextLayout layout(text, painter->font());
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(kLineWidth);
    layout.endLayout();
    return line.cursorToX(position);
}

// Whole runs laid out once and kept (KeptLayout), for the runs whose copies
// do not lay out alike (see RunShape::Whole) and the others the part drawing
// cannot serve.

// Runs shorter than this cost little to lay out afresh.
constexpr qsizetype kKeptShortest = 4096;
// Characters kept in all, some 60 to 75 bytes each once laid out: five
// runs of 100,000 characters (a decorative rectangle's sides and a line).
constexpr qsizetype kKeptMost = 1 << 19;

// Lays out `copies` of `text` as the painter lays out a run drawn into
// `rect` with no flags and keeps it: tabs and carriage returns as spaces,
// line feeds as line separators, aligned left, on lines as wide as the
// painter's, each placed on a whole pixel below the one before, as many as
// it takes to fill the rectangle's height (a run too wide for one line goes
// on to the next, which the rectangle cuts off). Null for a run with length
// variants, which the painter picks among.
const KeptLayout *keptRun(QPainter *painter, const QRect &rect, const QString &text, int copies)
{
    // At most sixteen runs, however short.
    static KeptLayouts kept(kKeptMost, 16);
    // How many lines are laid out depends on the rectangle's height.
    const QString key = measureKey(painter, text, copies) + QLatin1Char('|') + QString::number(rect.height());
    if (const KeptLayout *found = kept.find(key))
        return found;
    return kept.keep(key, KeptLayout::layOut(text.repeated(copies), painter->font(), painter->layoutDirection(),
                                             kLineWidth, rect.height()));
}

// Draws the run from its kept layout, as the painter draws it whole; false
// when it cannot be kept (the caller draws it whole).
bool drawKept(QPainter *painter, const QRect &rect, const QString &text, int copies, const QRectF &area)
{
    const qsizetype chars = qsizetype(text.size()) * copies;
    // Thumbnails painted on other threads lay their runs out afresh: a
    // layout is not to be drawn from two threads at once. Lines laid out
    // right to left are aligned right, each by its own width: the painter
    // alone does those.
    if (chars < kKeptShortest || chars > kKeptMost || !RenderQueue::onBoardThread()
        || painter->layoutDirection() == Qt::RightToLeft)
        return false;
    const KeptLayout *run = keptRun(painter, rect, text, copies);
    if (!run->layout)
        return false;
    // A run with no pen draws nothing.
    if (painter->pen().style() == Qt::NoPen)
        return true;
    const QRectF r(rect);
    painter->save();
    if (!r.contains(QRectF(r.x(), r.y(), run->width, run->height)))
        clipTo(painter, rect, area);
    run->draw(painter, r.topLeft());
    painter->restore();
    return true;
}

// The whole run, from its kept layout where it can be kept.
void drawWholeRun(QPainter *painter, const QRect &rect, const QString &text, int copies, const QRectF &area)
{
    if (!drawKept(painter, rect, text, copies, area))
        drawAll(painter, rect, text, copies, area);
}

// What a reversed run's last copies measure: the `tail` copies from its last
// block boundary but one to its end.
struct ReversedTail
{
    QRectF bounds; // the tail laid out alone
    qreal boundary = 0; // where it places the block boundary after its first block
};

ReversedTail reversedTail(QPainter *painter, const QRect &rect, const QString &text, qint64 block, qint64 tail)
{
    static thread_local QHash<QString, ReversedTail> known;
    const QString key = measureKey(painter, text, tail);
    const auto found = known.constFind(key);
    if (found != known.cend())
        return found.value();
    const QString run = text.repeated(int(tail));
    const ReversedTail measured{laidOut(painter, rect, run), cursorX(painter, run, int(block * text.size()))};
    if (known.size() >= 64)
        known.clear();
    known.insert(key, measured);
    return measured;
}

// Draws the part of a reversed run that can show; false when the run is too
// short, or too wide for one line, to be worth it (the caller draws it whole).
// The line shows the last copy at its left end, so the part of the run that
// can show is a stretch of copies counted from the end. Each copy is laid
// out like its neighbours, except the few at either end of the part drawn
// (their neutral marks move to the part's ends, their letters lose a
// neighbour to join or kern with), which lie off what shows; the part starts
// on a block boundary, so it is shaped in the very items of the whole run.
// A part short of the run's end is placed by a block boundary inside it,
// whose place in the whole run is the place the run's last copies give it,
// shifted by the blocks between.
bool drawReversed(QPainter *painter, const QRect &rect, const QString &text, int copies, const QRectF &area,
                  const QRectF &seen, qreal stray, int context)
{
    const qint64 block = blockCopies(text);
    if (block == 0 || copies < 3 * block)
        return false;
    const qreal period = laidOut(painter, rect, text.repeated(4)).width()
                       - laidOut(painter, rect, text.repeated(3)).width();
    if (!(period >= 1.0 / 64))
        return false;
    // The run's last copies from its last block boundary but one (the other
    // one lies inside them), and the blocks before them, all laid out alike.
    const qint64 tailStart = ((copies - 1) / block - 1) * block;
    const ReversedTail tail = reversedTail(painter, rect, text, block, copies - tailStart);
    const qreal blockAdvance = blockWidth(painter, rect, text, block);
    const qreal width = tail.bounds.width() + qreal(tailStart / block) * blockAdvance;
    if (!qIsFinite(width) || width >= kLineWidth / 2)
        return false;
    // Visual slot v (from the left) holds copy copies - 1 - v, give or take
    // the one copy's worth of neutral marks at the line's ends.
    const qreal from = (seen.left() - rect.x() - stray) / period - 1;
    const qreal to = (seen.right() - rect.x() + stray) / period + 1;
    if (!qIsFinite(from) || !qIsFinite(to))
        return false;
    if (from >= copies || to <= 0)
        return true;
    const qint64 firstSlot = qMax<qint64>(0, qint64(std::floor(qMax<qreal>(from, 0))) - context);
    const qint64 lastSlot = qMin<qint64>(copies - 1, qint64(std::ceil(qMin<qreal>(to, copies))) + context);
    const qint64 firstCopy = copies - 1 - lastSlot;
    const qint64 endCopy = copies - firstSlot;
    const qint64 start = firstCopy / block * block;
    qint64 end = copies;
    qreal offset = 0;
    // A part that ends where the run ends lies where the run's end puts it.
    // Any other is placed by a block boundary (`anchor`) with a block before
    // it in the part and a few copies after it.
    if (endCopy + context < copies && start + block + context < copies) {
        const qint64 anchor = start + block;
        end = qMin<qint64>(copies, qMax(endCopy, anchor + context + 1));
        const qreal wholeAnchor = tail.boundary + qreal((tailStart + block - anchor) / block) * blockAdvance;
        offset = wholeAnchor - cursorX(painter, text.repeated(int(end - start)), int(block * text.size()));
    }
    const QString part = text.repeated(int(end - start));
    // The whole run's bounds, to the 1/64 pixel the text engine counts in:
    // its blocks add up exactly, so the clip it gets is told without it.
    const QRectF whole(tail.bounds.x(), tail.bounds.y(), width, tail.bounds.height());
    drawPart(painter, rect, offset, part, !QRectF(rect).contains(whole), area);
    return true;
}

// How many copies of `text` piled on one spot may be painted: as many
// glyphs as painting at the font's size on the device allows.
qint64 pileCopies(QPainter *painter, const QString &text)
{
    const QFont &font = painter->font();
    const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * painter->device()->logicalDpiY() / 72.0;
    const qreal scale = std::sqrt(std::fabs(painter->combinedTransform().determinant()));
    return qMax<qint64>(1, TextCost::glyphsToPaint(size * scale) / qMax<qsizetype>(1, text.size()));
}

// The length of the shortest string whose copies make `text`.
qsizetype shortestUnit(const QString &text)
{
    const qsizetype n = text.size();
    const QStringView view(text);
    for (qsizetype unit = 1; unit < n; ++unit)
        if (n % unit == 0 && view.mid(unit) == view.left(n - unit))
            return unit;
    return n;
}

} // namespace

namespace RepeatedRun {

void drawWhole(QPainter *painter, const QRect &rect, const QString &text, int copies)
{
    if (!painter || copies <= 0 || text.isEmpty() || rect.width() <= 0)
        return;
    painter->drawText(rect, 0, text.repeated(copies));
}

void draw(QPainter *painter, const QRect &rect, const QString &text, int copies)
{
    if (!painter || copies <= 0 || text.isEmpty() || rect.width() <= 0)
        return;
    // A text that is itself repeats of a shorter one makes the same run of
    // the shorter one, whose copies meet the text engine's items sooner:
    // nine copies of a letter line up with them only every 36,864 letters.
    const qsizetype unit = shortestUnit(text);
    if (unit < text.size()) {
        const qint64 more = qint64(copies) * (text.size() / unit);
        if (more <= std::numeric_limits<int>::max()) {
            draw(painter, rect, text.left(unit), int(more));
            return;
        }
    }
    // A short run costs little whole; a few copies on each side of the shown
    // part carry the shaping and direction context across copy boundaries.
    constexpr int kContext = 2;
    constexpr int kShortRun = 4 * kContext + 2;
    const RunShape shape = shapeOf(text, painter->layoutDirection());
    // The painter splits a run at its variant marks and draws the first piece
    // that fits, else the last; from the second copy on the pieces repeat, so
    // two copies offer every piece in the same order.
    const int drawn = shape == RunShape::Variants ? qMin(copies, 2) : copies;
    QRectF area;
    if (!visibleArea(painter, &area)) {
        drawWhole(painter, rect, text, drawn);
        return;
    }
    // A rectangle with no height holds no run's bounds, so the painter clips
    // the run to it and nothing shows; laying the run out first still cost a
    // second for a long run of letters no font has, with a line under it.
    if (rect.height() == 0)
        return;
    if (shape == RunShape::Variants) {
        drawAll(painter, rect, text, drawn, area);
        return;
    }
    if (copies <= kShortRun || shape == RunShape::Whole) {
        drawWholeRun(painter, rect, text, copies, area);
        return;
    }
    // How far any glyph's ink can stray from its place in the line.
    const QFontMetricsF metrics = painter->fontMetrics();
    const qreal stray = 2 * (metrics.height() + metrics.maxWidth()) + 8;
    const QRectF reach = QRectF(rect).adjusted(-stray, -stray, stray, stray);
    const QRectF seen = area & reach;
    if (seen.isEmpty())
        return;

    if (shape == RunShape::Reversed) {
        if (!drawReversed(painter, rect, text, copies, area, seen, stray, kContext))
            drawWholeRun(painter, rect, text, copies, area);
        return;
    }

    if (shape == RunShape::Lines) {
        // Lines follow one another downwards from the first copy on; the
        // copies past the last line that can show are left out.
        int n = qMin(copies, kShortRun);
        QRectF bounds;
        for (;;) {
            bounds = laidOut(painter, rect, text.repeated(n));
            if (n == copies)
                break;
            if (!QRectF(rect).contains(bounds) && bounds.bottom() >= qMin(seen.bottom(), reach.bottom()))
                break;
            n = int(qMin<qint64>(copies, qint64(n) * 2));
        }
        if (n == copies) {
            drawWholeRun(painter, rect, text, copies, area);
            return;
        }
        n = qMin(copies, n + kContext);
        // The whole run's bounds hold these, which already overflow the rectangle.
        drawPart(painter, rect, 0, text.repeated(n), true, area);
        return;
    }

    // The advance of one copy between two others.
    const QRectF three = laidOut(painter, rect, text.repeated(3));
    const QRectF four = laidOut(painter, rect, text.repeated(4));
    const qreal period = four.width() - three.width();
    if (!(period >= 1.0 / 64)) {
        // Copies with no advance (marks alone) all land on one spot: past a
        // few, more of them add nothing to see but the time to paint them.
        drawWholeRun(painter, rect, text, int(qMin<qint64>(copies, pileCopies(painter, text))), area);
        return;
    }
    // The copies whose glyphs can reach what shows, counted before they are
    // turned into integers: a far page is many more copies away than an int holds.
    const qreal from = (seen.left() - rect.x() - stray) / period;
    const qreal to = (seen.right() - rect.x() + stray) / period;
    if (!qIsFinite(from) || !qIsFinite(to)) {
        drawWholeRun(painter, rect, text, copies, area);
        return;
    }
    if (from >= copies || to <= 0)
        return;
    const qint64 first = qMax<qint64>(0, qint64(std::floor(qMax<qreal>(from, -1))) - kContext);
    const qint64 last = qMin<qint64>(copies, qint64(std::ceil(qMin<qreal>(to, copies))) + kContext);
    // The part starts where the whole run's shaping starts afresh (a block
    // boundary), so that its glyphs are shaped and placed as in the whole run.
    const qint64 block = blockCopies(text);
    const qint64 start = block > 0 && first >= block ? first / block * block : 0;
    const qint64 end = qMax(last, qMin<qint64>(copies, start + kShortRun));
    if (start == 0 && end == copies) {
        drawWholeRun(painter, rect, text, copies, area);
        return;
    }
    const qreal offset = start == 0 ? 0 : (start / block) * blockWidth(painter, rect, text, block);
    const QString part = text.repeated(int(end - start));
    // The whole run's bounds: one line as high as any copy's, and about as
    // wide as its copies (each item boundary may move the rest by a kerning).
    // Only a run whose width comes that close to its rectangle's is measured.
    const QRectF whole(four.x(), four.y(), four.width() + (copies - 4) * period, four.height());
    const qreal doubt = 4 + period + (qreal(copies) * text.size() / kItemLength + 1) * metrics.height() / 4;
    const QRectF r(rect);
    const qreal right = whole.x() + whole.width();
    bool clip = true;
    if (r.width() <= 0 || r.height() <= 0 || whole.x() < r.left() || whole.y() < r.top()
        || whole.y() + whole.height() > r.bottom())
        clip = true;
    else if (right + doubt < r.right())
        clip = false;
    else if (right - doubt > r.right())
        clip = true;
    else
        clip = !r.contains(laidOut(painter, rect, text.repeated(copies)));
    drawPart(painter, rect, offset, part, clip, area);
}

} // namespace RepeatedRun
