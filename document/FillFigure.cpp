#include "document/FillFigure.h"

#include "document/CFillAttributeClass.h"
#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/FillCost.h"
#include "document/PaintSwitches.h"
#include "document/VisibleClip.h"
#include "document/WindingMask.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <deque>

FillFigure::FillFigure() = default;

FillFigure::FillFigure(QPainterPath region, CFillAttributeClass *fill)
{
    setCount(0);
    for (int i = 0; i < region.elementCount(); ++i) {
        const QPainterPath::Element e = region.elementAt(i);
        // A start is the index its point gets in the stored list, not the element
        // index: AddPoint drops repeated points, so element indexes would run
        // ahead of the list. A start point is always kept so that it cannot
        // merge into the end of the previous subpath.
        if (e.isMoveTo()) {
            FStarts.append(getCount());
            MustAddPoint(QPointF(e.x, e.y));
            continue;
        }
        AddPoint(QPointF(e.x, e.y));
    }
    FFill = fill ? fill->Clone() : nullptr;
}

FillFigure::~FillFigure()
{
    delete FFill;
}

void FillFigure::setFillAttriObj(CFillAttributeClass *fill)
{
    delete FFill;
    FFill = fill ? fill->Clone() : nullptr;
}

QPainterPath FillFigure::regionPath() const
{
    QPainterPath path;
    const int n = getCount();
    for (int k = 0; k < FStarts.size(); ++k) {
        const int start = FStarts.at(k);
        const int end = k + 1 < FStarts.size() ? FStarts.at(k + 1) : n;
        // Starts from a damaged record may point outside the list.
        if (start < 0 || start >= n || end > n || end <= start)
            continue;
        path.moveTo(getPoint(start));
        for (int i = start + 1; i < end; ++i)
            path.lineTo(getPoint(i));
        path.closeSubpath();
    }
    path.setFillRule(Qt::WindingFill);
    return path;
}

namespace {
// Edges longer than this (in the region's own units, across plus down) count
// as long; a region with more long edges than kMostLongEdges is filled
// without antialiasing.
constexpr double kLongEdge = 400;
constexpr int kMostLongEdges = 256;
// What one tile is given at most: rows, and crossings of one of its rows.
// Few enough that the scan converter holds a tile in a pass or a few.
constexpr int kTileRows = 64;
constexpr double kTileCrossingsPerRow = 32;
} // namespace

BaseFigure *FillFigure::Clone()
{
    FillFigure *f = new FillFigure();
    f->Copy(this);
    f->FStarts = FStarts;
    f->FFill = FFill ? FFill->Clone() : nullptr;
    return f;
}

bool FillFigure::manyLongEdges(int n) const
{
    int longEdges = 0;
    for (int k = 0; k < FStarts.size() && longEdges <= kMostLongEdges; ++k) {
        const int start = qMax(0, FStarts.at(k));
        const int end = qMin(n, k + 1 < FStarts.size() ? FStarts.at(k + 1) : n);
        for (int i = start + 1; i < end && longEdges <= kMostLongEdges; ++i) {
            const QPointF d = FiPointList.at(i) - FiPointList.at(i - 1);
            longEdges += std::abs(d.x()) + std::abs(d.y()) > kLongEdge;
        }
    }
    return longEdges > kMostLongEdges;
}

void FillFigure::toDraw(QPainter *painter, QBrush *)
{
    if (!painter || !FFill)
        return;
    const int n = usedCount();
    // A region traced on the board has short edges. One of thousands of
    // edges crossing the board (points jumping back and forth) took the
    // antialiasing rasteriser some ten seconds; it is filled without
    // antialiasing, which costs by its rows.
    const bool manyLong = manyLongEdges(n);
    painter->setRenderHint(QPainter::Antialiasing, !manyLong);
    double maskCost = 0;
    if (manyLong && fillThroughMask(painter, &maskCost)) {
        FillCost::PaintBudget::spend(maskCost);
        return;
    }
    const QRectF visible = VisibleClip::area(painter, 0);
    // Where the device is known, the antialiased fill's cost, whole and in
    // tiles, decides how the region is filled; one that would cost more than
    // the paint has left is filled through the mask, without antialiasing,
    // where that costs less. A picture being recorded is given the region
    // whole.
    if (!manyLong && visible.isValid()) {
        const QTransform toDevice = painter->combinedTransform();
        const QRectF clip = toDevice.mapRect(visible);
        const FillCost::Shape shape = FillCost::measure(partSpans(n), toDevice, clip);
        const double whole = FillCost::whole(shape);
        const double tiles = canTile(painter) ? FillCost::tiles(shape, kTileRows, kTileCrossingsPerRow) : HUGE_VAL;
        // Tiles are counted at what they may take at worst. Beyond what the
        // paint has left, the mask is taken where it costs less.
        const double antialiased = tiles < whole ? FillCost::kTilesAtWorst * tiles : whole;
        if (antialiased > FillCost::PaintBudget::left() && FillCost::mask(shape) < antialiased
            && fillThroughMask(painter, &maskCost)) {
            FillCost::PaintBudget::spend(maskCost);
            return;
        }
        FillCost::PaintBudget::spend(antialiased);
        if (tiles < whole && fillInTiles(painter, visible))
            return;
    }
    if (VisibleClip::contains(FiPointList.constData(), n, visible)) {
        FFill->toFill(painter, regionPath());
        return;
    }
    // A region reaching far off the device is cut to it first; the
    // gradient keeps spanning the whole region.
    QPainterPath cut;
    for (const QPolygonF &whole : parts(n)) {
        const QPolygonF part = VisibleClip::polygon(whole, visible);
        if (part.size() < 2)
            continue;
        cut.moveTo(part.first());
        for (int i = 1; i < part.size(); ++i)
            cut.lineTo(part.at(i));
        cut.closeSubpath();
    }
    cut.setFillRule(Qt::WindingFill);
    FFill->toFill(painter, cut, regionBounds());
}

QRectF FillFigure::regionBounds() const
{
    // What regionPath().boundingRect() answers, without building a path of
    // millions of elements for it.
    QRectF bounds;
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const FillCost::Part &part : partSpans(usedCount())) {
        for (int i = 0; i < part.count; ++i) {
            const QPointF &p = part.points[i];
            if (!any) {
                left = right = p.x();
                top = bottom = p.y();
                any = true;
                continue;
            }
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
    }
    if (any)
        bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
    return bounds;
}

QList<FillCost::Part> FillFigure::partSpans(int n) const
{
    QList<FillCost::Part> out;
    for (int k = 0; k < FStarts.size(); ++k) {
        const int start = FStarts.at(k);
        const int end = k + 1 < FStarts.size() ? FStarts.at(k + 1) : n;
        if (start < 0 || start >= n || end > n || end <= start)
            continue;
        out.append({FiPointList.constData() + start, end - start});
    }
    return out;
}

QList<QPolygonF> FillFigure::parts(int n) const
{
    QList<QPolygonF> out;
    for (int k = 0; k < FStarts.size(); ++k) {
        const int start = FStarts.at(k);
        const int end = k + 1 < FStarts.size() ? FStarts.at(k + 1) : n;
        if (start < 0 || start >= n || end > n || end <= start)
            continue;
        out << QPolygonF(QList<QPointF>(FiPointList.constBegin() + start, FiPointList.constBegin() + end));
    }
    return out;
}

bool FillFigure::canTile(const QPainter *painter) const
{
    // Tiles are whole device pixels through the world transform alone; a
    // window mapped onto the view (no canvas paints so) is filled whole.
    if (!PaintSwitches::current().fillTiles || !VisibleClip::area(painter, 0).isValid()
        || (painter->viewTransformEnabled() && painter->window() != painter->viewport()))
        return false;
    const QTransform toDevice = painter->combinedTransform();
    return toDevice.type() <= QTransform::TxScale && toDevice.m22() != 0;
}

bool FillFigure::fillInTiles(QPainter *painter, const QRectF &visible) const
{
    if (!canTile(painter))
        return false;
    const QTransform toDevice = painter->combinedTransform();
    const int n = usedCount();
    const QList<QPolygonF> whole = parts(n);
    // Device rows the edges cross, within what shows.
    double crossings = 0;
    double top = visible.bottom(), bottom = visible.top();
    for (const QPolygonF &part : whole) {
        for (int i = 0; i < part.size(); ++i) {
            const QPointF a = part.at(i), b = part.at((i + 1) % part.size());
            const double low = qMax(qMin(a.y(), b.y()), visible.top());
            const double high = qMin(qMax(a.y(), b.y()), visible.bottom());
            if (high > low)
                crossings += (high - low) * std::abs(toDevice.m22());
            top = qMin(top, qMax(qMin(a.y(), b.y()), visible.top()));
            bottom = qMax(bottom, qMin(qMax(a.y(), b.y()), visible.bottom()));
        }
    }
    if (!(bottom > top))
        return false;
    // The band of device rows the region spans on the device.
    const QRectF span = toDevice.mapRect(QRectF(visible.left(), top, visible.width(), bottom - top));
    const int firstRow = int(std::floor(span.top()));
    const int endRow = int(std::ceil(span.bottom()));
    const int rows = qMax(1, endRow - firstRow);
    const double perRow = crossings / rows;
    const int columns = qMax(1, int(std::ceil(perRow / kTileCrossingsPerRow)));
    const int bandRows = kTileRows;
    const QTransform toPage = toDevice.inverted();
    const QRectF bounds = regionBounds();
    // Tiles of whole device pixels: a pixel lies in one tile, and the region
    // cut to the tile covers it as the whole region does.
    const int left = int(std::floor(span.left())), right = int(std::ceil(span.right()));
    const int columnWidth = qMax(1, (right - left + columns - 1) / columns);
    for (int row = firstRow; row < endRow; row += bandRows) {
        // The band's rows as wide as what shows, so that the runs the cut
        // adds along its sides stay off the device.
        const QRectF band = toPage.mapRect(QRectF(span.left(), row, span.width(), bandRows));
        QList<QPolygonF> inBand;
        for (const QPolygonF &part : whole) {
            QPolygonF cut = VisibleClip::polygon(part, band);
            if (cut.size() >= 3)
                inBand << cut;
        }
        if (inBand.isEmpty())
            continue;
        for (int x = left; x < right; x += columnWidth) {
            // The first and last columns reach past the device.
            const double from = x == left ? span.left() : x;
            const double to = x + columnWidth >= right ? span.right() : x + columnWidth;
            const QRectF tile = toPage.mapRect(QRectF(from, row, to - from, bandRows));
            QPainterPath path;
            for (const QPolygonF &part : std::as_const(inBand)) {
                const QPolygonF cut = VisibleClip::polygon(part, tile);
                if (cut.size() < 3)
                    continue;
                path.addPolygon(cut);
                path.closeSubpath();
            }
            if (path.isEmpty())
                continue;
            path.setFillRule(Qt::WindingFill);
            FFill->toFill(painter, path, bounds);
        }
    }
    return true;
}

bool FillFigure::fillThroughMask(QPainter *painter, double *cost) const
{
    if (!PaintSwitches::current().throughMask)
        return false;
    // The page's hatch fills the whole view, not the region; other
    // composition modes would treat the mask's empty pixels as paint.
    QPaintDevice *device = painter->device();
    if (!FFill || (FFill->getFillStyle() == 2 && FFill->isPageFill()) || !device
        || device->devicePixelRatioF() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    // A shift and an even scale, as the board paints with: there the mask
    // holds the painting library's own pixels (uneven scales and clips were
    // not checked against it).
    const QTransform toDevice = painter->combinedTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != toDevice.m22() || !(toDevice.m11() > 0))
        return false;
    const int n = usedCount();
    const QRectF visible = VisibleClip::area(painter, 0);
    // Parts cut to what shows, as the painting library is given them: its
    // crossings of edges reaching far off are exact to less. The others are
    // handed over where they lie.
    QList<WindingMask::Run> runs;
    std::deque<QPolygonF> cuts;
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    // What the mask costs, for the paint's budget: its points, the rows its
    // edges cross and, below, its pixels.
    FillCost::Shape shape;
    const double rowsPerUnit = toDevice.m22();
    for (const FillCost::Part &part : partSpans(n)) {
        WindingMask::Run run{part.points, part.count};
        if (!VisibleClip::contains(part.points, part.count, visible)) {
            cuts.push_back(VisibleClip::polygon(QPolygonF(QList<QPointF>(part.points, part.points + part.count)), visible));
            run = {cuts.back().constData(), int(cuts.back().size())};
        }
        shape.points += run.count;
        for (int i = 0; i < run.count; ++i) {
            left = std::min(left, run.points[i].x());
            right = std::max(right, run.points[i].x());
            top = std::min(top, run.points[i].y());
            bottom = std::max(bottom, run.points[i].y());
            shape.crossings += std::abs(run.points[i].y() - run.points[(i + 1) % run.count].y()) * rowsPerUnit;
        }
        runs << run;
    }
    const QRectF reach = runs.isEmpty() ? QRectF() : toDevice.mapRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
    QRect box = QRect(0, 0, device->width(), device->height());
    if (painter->hasClipping())
        box &= toDevice.mapRect(painter->clipBoundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (!std::isfinite(reach.width()) || !std::isfinite(reach.height()))
        return false;
    box &= reach.toAlignedRect().adjusted(-1, -1, 1, 1);
    shape.rows = std::max(0, box.height());
    shape.columns = std::max(0, box.width());
    shape.crossings = std::min(shape.crossings, shape.points * std::max(1.0, shape.rows));
    *cost = FillCost::mask(shape);
    if (box.isEmpty())
        return true;
    QImage mask = WindingMask::cover(runs, toDevice, box);
    if (mask.isNull())
        return false;
    {
        // The fill's own colours, gradient or picture, in the region's
        // coordinates, kept where the mask is.
        QPainter layer(&mask);
        layer.setRenderHint(QPainter::Antialiasing, false);
        layer.setCompositionMode(QPainter::CompositionMode_SourceIn);
        const QTransform toLayer = toDevice * QTransform::fromTranslate(-box.left(), -box.top());
        layer.setTransform(toLayer);
        QPainterPath whole;
        whole.addPolygon(toLayer.inverted().map(QPolygonF(QRectF(-2, -2, box.width() + 4, box.height() + 4))));
        whole.closeSubpath();
        FFill->toFill(&layer, whole, regionBounds());
    }
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->setViewTransformEnabled(false);
    painter->drawImage(box.topLeft(), mask);
    painter->restore();
    return true;
}

void FillFigure::toSlowDraw(QPainter *, int)
{
}

void FillFigure::toMove(float dx, float dy)
{
    TrackLine::toMove(dx, dy);
    FWorstDraw = -1;
}

void FillFigure::toExtend(float sx, float sy, QPointF centre)
{
    TrackLine::toExtend(sx, sy, centre);
    FWorstDraw = -1;
}

void FillFigure::toRotate(float angle, QPointF centre)
{
    TrackLine::toRotate(angle, centre);
    FWorstDraw = -1;
}

QRectF FillFigure::getRectF(int)
{
    return regionPath().boundingRect();
}

RDefineRectStruct FillFigure::getMoreMsgRect()
{
    return RDefineRectStruct(getRectF(0), 0.0f, 1.0f, 1.0f);
}

bool FillFigure::getEmpty()
{
    return getCount() < 3;
}

bool FillFigure::DeleteArea(QRectF, QPointF)
{
    return false;
}

bool FillFigure::toEraserPath(QPainterPath *eraser, QList<BaseFigure *>*, bool flag)
{
    if (flag || !eraser)
        return false;
    return pointsInside(*eraser, getCount());
}

void FillFigure::SaveToStream(QDataStream *stream)
{
    *stream << qint16(17) << qint16(0);
    TrackLine::SaveToStream(stream);
    *stream << qint32(FStarts.size());
    for (int s : std::as_const(FStarts))
        *stream << qint32(s);
    if (FFill) {
        FFill->SaveToStream(stream);
    } else {
        // A figure always carries a fill record; an absent fill is written as one that paints nothing.
        CFillAttributeClass none(false);
        none.setFillStyle(0);
        none.SaveToStream(stream);
    }
}

bool FillFigure::LoadFromStream(QDataStream *stream, float version)
{
    FWorstDraw = -1;
    if (!TrackLine::LoadFromStream(stream, version))
        return false;
    qint32 m = 0;
    *stream >> m;
    if (!DocStream::ok(stream) || !DocStream::countFits(stream, m, 4))
        return false;
    FStarts.clear();
    for (qint32 i = 0; i < m; ++i) {
        qint32 s = 0;
        *stream >> s;
        if (!DocStream::ok(stream))
            return false;
        FStarts.append(s);
    }
    delete FFill;
    FFill = new CFillAttributeClass(false);
    if (!FFill->LoadFromStream(stream, version) || !DocStream::ok(stream))
        return false;
    // What the region costs to paint is paid where it is shown, not here:
    // a region Zoom In has scaled up is still the fill the tool made.
    return true;
}

FillCost::Shape FillFigure::zoomedShape() const
{
    return FillCost::measure(partSpans(usedCount()), QTransform::fromScale(FillCost::kMostZoom, FillCost::kMostZoom),
                             QRectF(), 1081);
}

double FillFigure::worstDraw() const
{
    if (FWorstDraw < 0)
        FWorstDraw = FillCost::worstDraw(zoomedShape(), manyLongEdges(usedCount()));
    return FWorstDraw;
}

void FillFigure::toDraw_MouseDown(QPainter *, QPointF)
{
}

void FillFigure::toDraw_MouseMove(QPainter *, QPointF, QBrush *)
{
}

void FillFigure::toDraw_MouseUp(QPainter *, QPointF)
{
}

QRectF FillFigure::getDrawRegion()
{
    return QRectF(0, 0, 1, 1);
}
