/*
 * Turns the type ids read from stored records into new, empty objects. Figures and containers are
 * looked up separately: the kinds compiled in here are tried first, then a table that other
 * libraries fill at start-up. The tables are shared by the whole process and changed without a
 * lock, so registration has to be finished before records are read on other threads. An id without
 * a maker gives null, and the caller owns what it gets.
 */
#include "document/FigureFactory.h"

#include "document/BaseFigure.h"
#include "document/FigureContainer.h"
#include "document/BrushPen.h"
#include "document/ElasticLine.h"
#include "document/FillFigure.h"
#include "document/GeometryPlaneSolid.h"
#include "document/OrnamentationFigure.h"
#include "document/Pen.h"
#include "document/Pencil.h"
#include "document/Photograph.h"
#include "document/RowBrush.h"
#include "document/RowPen.h"
#include "document/StraightLine.h"
#include "document/StringText.h"
#include "document/Symbol.h"

#include <QHash>

// Figure kinds of the document library: add one line per kind to
// createBuiltinFigure. Kinds from other libraries use registerFigure.

namespace {
// A new kind also needs its id in isKnownFigureId, or createFigure turns it away before coming
// here.
BaseFigure *createBuiltinFigure(int typeId)
{
    switch (typeId) {
    case FigureType::Pencil:
        return new Pencil();
    case FigureType::Pen:
        return new Pen();
    case FigureType::BrushPen:
        return new BrushPen();
    case FigureType::RowPen:
        return new RowPen();
    case FigureType::RowBrush:
        return new RowBrush();
    case FigureType::StraightLine:
        return new StraightLine();
    case FigureType::OrnamentationLine:
        return new OrnamentationLine();
    case FigureType::OrnamentationRectangle:
        return new OrnamentationRectangle();
    case FigureType::GeometryPlaneSolid:
        return new GeometryPlaneSolid();
    case FigureType::ElasticLine:
        return new ElasticLine();
    case FigureType::StringText:
        return new StringText();
    case FigureType::FillFigure:
        return new FillFigure();
    case FigureType::Photograph:
        return new Photograph();
    case FigureType::Symbol:
        return new Symbol();
    default:
        return nullptr;
    }
}

// Made on first use, so the table exists whenever the first registration arrives.
QHash<int, FigureFactory::FigureCreator> &figureRegistry()
{
    static QHash<int, FigureFactory::FigureCreator> registry;
    return registry;
}

// Kept apart from the figure table because the ids overlap: 2 can name a figure and also a
// container.
QHash<int, FigureFactory::ContainerCreator> &containerRegistry()
{
    static QHash<int, FigureFactory::ContainerCreator> registry;
    return registry;
}
} // namespace

// Known does not mean available: an id can pass here and still get null from createFigure if no
// library registered it.
bool FigureFactory::isKnownFigureId(int typeId)
{
    switch (typeId) {
    case 1: case 2: case 3: case 4: case 5:
    case 7: case 8: case 9: case 10: case 11: case 12:
    case 13: case 14: case 15: case 16: case 17:
    case 24: case 25:
        return true;
    default:
        return false;
    }
}

BaseFigure *FigureFactory::createFigure(int typeId)
{
    if (!isKnownFigureId(typeId) || typeId == FigureType::Placeholder)
        return nullptr;
    // Old documents wrote some charts as 14; they are the same chart.
    const int id = typeId == FigureType::PieBarAlt ? int(FigureType::PieBar) : typeId;
    // Built-in kinds win, so a creator registered under one of their ids is not reached.
    if (BaseFigure *f = createBuiltinFigure(id))
        return f;
    const auto it = figureRegistry().constFind(id);
    if (it != figureRegistry().constEnd() && it.value())
        return it.value()();
    return nullptr;
}

// A second registration replaces the first. Charts belong under PieBar, since createFigure changes
// PieBarAlt to it before the lookup.
void FigureFactory::registerFigure(int typeId, FigureCreator creator)
{
    figureRegistry().insert(typeId, creator);
}

FigureContainer *FigureFactory::createContainer(int typeId)
{
    // Settled before the table, so registering another creator for this id has no effect.
    if (typeId == FigureContainer::ContainerTypeId)
        return new FigureContainer();
    const auto it = containerRegistry().constFind(typeId);
    if (it != containerRegistry().constEnd() && it.value())
        return it.value()();
    return nullptr;
}

void FigureFactory::registerContainer(int typeId, ContainerCreator creator)
{
    containerRegistry().insert(typeId, creator);
}
