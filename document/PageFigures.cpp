#include "document/PageFigures.h"

#include "document/BaseFigure.h"
#include "document/FigureContainer.h"
#include "document/RowBrush.h"
#include "document/TrackLine.h"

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
        return dynamic_cast<const TrackLine *>(f) != nullptr;
    default:
        return false;
    }
}

} // namespace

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
            if (const auto *brush = dynamic_cast<const RowBrush *>(f))
                n *= qMax(qsizetype(1), brush->getPenColor().size());
            points += n;
        }
    }
    return points;
}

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

qint64 PageFigures::setAsidePoints(qint64 points)
{
    return gAsidePoints.exchange(points);
}

qint64 PageFigures::asidePoints()
{
    return gAsidePoints.load();
}
