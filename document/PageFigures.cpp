/*
 * Weighs a page's figures by their stroke points and makes copies of them that can be painted
 * apart from the page. Both the copies and the area of a stroke rest on plainStroke, which picks
 * out containers that are nothing but one simple pencil line. PaintingCopies keeps such a line as
 * points, width and colour and clones everything else. Its draw gathers neighbouring lines into
 * runs painted together, while keeping the order of the list.
 */
#include "document/PageFigures.h"

#include "document/BaseFigure.h"
#include "document/FigureContainer.h"
#include "document/FillCost.h"
#include "document/Pencil.h"
#include "document/RowBrush.h"
#include "document/StrokeRaster.h"
#include "document/TrackLine.h"

#include <QPainter>

#include <algorithm>

#include <atomic>
#include <typeinfo>

namespace {

std::atomic<qint64> gAsidePoints{50000};

// Figures that only stroke (and fill) with pens and plain brushes: no text
// layout, no pixmaps, no widgets.
bool strokesOnly(const BaseFigure *f)
{
    switch (f->getFigureType()) {
    case FigureType::Pencil:
    case FigureType::Pen:
    case FigureType::BrushPen:
    case FigureType::RowPen:
    case FigureType::RowBrush:
    case FigureType::StraightLine:
    case FigureType::ElasticLine:
        // The cast confirms what the type number claims, as strokePoints then uses static_cast on
        // the strength of it.
        return dynamic_cast<const TrackLine *>(f) != nullptr;
    default:
        return false;
    }
}

} // namespace

// One container or figure that does not merely stroke makes the whole answer -1, which is distinct
// from 0 for an empty page.
qint64 PageFigures::strokePoints(const QList<FigureContainer *> &list)
{
    qint64 points = 0;
    for (const FigureContainer *fc : list) {
        // Instruments, charts, tables and media are containers of their own.
        if (!fc || typeid(*fc) != typeid(FigureContainer))
            return -1;
        for (const BaseFigure *f : fc->getABFList()) {
            if (!f || !strokesOnly(f))
                return -1;
            qint64 n = static_cast<const TrackLine *>(f)->getCount();
            // A row brush counts its points once per colour, and at least once: 200 points in
            // three colours count as 600.
            if (const auto *brush = dynamic_cast<const RowBrush *>(f))
                n *= qMax(qsizetype(1), brush->getPenColor().size());
            points += n;
        }
    }
    return points;
}

bool PageFigures::plainStroke(const FigureContainer *fc, bool antialiased, bool withSelection,
                              StrokeRaster::Polyline *line)
{
    // Selection and link style rule a container out unless it is a background one, for which
    // neither is looked at.
    if (!fc->getBackground()
        && ((withSelection && fc->getSelected()) || fc->getLinkStyle() != 0))
        return false;
    const QList<BaseFigure *> figures = fc->getABFList();
    if (figures.size() != 1 || figures.at(0)->getFigureType() != FigureType::Pencil)
        return false;
    const auto *pencil = dynamic_cast<const Pencil *>(figures.at(0));
    return pencil && pencil->plainPolyline(antialiased, line);
}

bool PageFigures::plainStrokeArea(const FigureContainer *fc, QRectF *area)
{
    StrokeRaster::Polyline line;
    if (!plainStroke(fc, true, true, &line) || line.count < 1)
        return false;
    qreal left = line.points[0].x(), right = left, top = line.points[0].y(), bottom = top;
    for (int i = 1; i < line.count; ++i) {
        left = std::min(left, line.points[i].x());
        right = std::max(right, line.points[i].x());
        top = std::min(top, line.points[i].y());
        bottom = std::max(bottom, line.points[i].y());
    }
    // Half the pen's width plus 2, so a width of 6 adds 5 on each side. The margin also gives a
    // stroke of a single point an area that is valid.
    const qreal margin = line.width / 2 + 2;
    *area = QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-margin, -margin, margin, margin);
    return area->isValid();
}

// The caller owns the copy. Figures are paired by index, which relies on Clone keeping their
// order.
FigureContainer *PageFigures::paintingCopy(FigureContainer *fc)
{
    FigureContainer *copy = fc->Clone();
    const QList<BaseFigure *> from = fc->getABFList();
    const QList<BaseFigure *> to = copy->getABFList();
    for (int i = 0; i < from.size() && i < to.size(); ++i) {
        // A moved or turned brush keeps the bands it has, which laying them
        // out again from its path would not give to the last bit.
        auto *original = dynamic_cast<RowBrush *>(from.at(i));
        auto *brush = dynamic_cast<RowBrush *>(to.at(i));
        if (original && brush)
            brush->shareBandsOf(*original);
    }
    return copy;
}

PageFigures::PaintingCopies::PaintingCopies(const QList<FigureContainer *> &list,
                                            bool selection)
    : withSelection(selection)
{
    items.reserve(size_t(list.size()));
    for (FigureContainer *fc : list) {
        Item item;
        StrokeRaster::Polyline line;
        if (plainStroke(fc, true, withSelection, &line)) {
            // The static_cast holds because plainStroke has just found exactly one figure here and
            // checked that it is a Pencil.
            const auto *pencil = static_cast<const Pencil *>(fc->getABFList().at(0));
            item.points = pencil->getPointList();
            item.count = line.count;
            item.width = pencil->getPenWidth();
            item.colour = line.colour;
        } else {
            item.copy = paintingCopy(fc);
        }
        items.push_back(std::move(item));
    }
}

PageFigures::PaintingCopies::~PaintingCopies()
{
    for (const Item &item : items)
        delete item.copy;
}

void PageFigures::PaintingCopies::draw(QPainter *painter, QBrush *brush) const
{
    const FillCost::PaintBudget fills;
    // As draw(): runs of plain strokes painted together where the painter
    // allows it, each in its turn otherwise.
    const bool bulk = StrokeRaster::paintsInBulk(painter);
    SystemBlockList<StrokeRaster::Polyline> run;
    SystemBlockList<const Item *> owners;
    // The runs share their lists; given back when the figures are painted.
    const StrokeRaster::BulkDraw bulkDraw;
    auto paintOne = [&](const Item &item) {
        Pencil::paintPolyline(painter, item.points.constData(), item.count, item.width,
                              item.colour, true);
    };
    const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
    auto flush = [&] {
        // drawPolylines reports how many lines it painted from the front. The one it stopped at is
        // painted singly, then the rest is tried again: if 4 of 10 are done, the fifth goes alone
        // and the sixth starts the next try. Since done moves on each time, the loop ends even
        // when nothing is painted together.
        size_t done = 0;
        while (done < run.size()) {
            painter->setRenderHint(QPainter::Antialiasing, true);
            done += size_t(StrokeRaster::drawPolylines(painter, run.data() + done,
                                                       int(run.size() - done)));
            painter->setRenderHint(QPainter::Antialiasing, antialiased);
            if (done < run.size())
                paintOne(*owners[done++]);
        }
        run.clear();
        owners.clear();
    };
    for (const Item &item : items) {
        if (item.copy) {
            // The lines gathered so far come earlier in the list, so they must be painted before
            // this copy to stay beneath it.
            flush();
            item.copy->toDraw(painter, withSelection, brush);
        } else if (bulk) {
            run.push_back(StrokeRaster::Polyline{item.points.constData(), item.count,
                                                 qreal(item.width), item.colour, false});
            // Kept in step with `run`, so that one index finds both a line and the item it came
            // from.
            owners.push_back(&item);
            if (run.size() >= size_t(kPaintedTogether))
                flush();
        } else {
            paintOne(item);
        }
    }
    // Paints the last run, which may not have reached the size that flushes it.
    flush();
}

// Returns the value it replaces, so that a caller can put it back later.
qint64 PageFigures::setAsidePoints(qint64 points)
{
    return gAsidePoints.exchange(points);
}

qint64 PageFigures::asidePoints()
{
    return gAsidePoints.load();
}
