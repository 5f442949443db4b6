/*
 * Registers one creator for each of two figure types; a creator builds a new default-constructed
 * figure on every call.
 */
#include "instruments/ChartKinds.h"

#include "document/FigureFactory.h"
#include "instruments/PieBar.h"
#include "instruments/Tables.h"

void registerChartKinds()
{
    FigureFactory::registerFigure(FigureType::PieBar, []() -> BaseFigure * { return new PieBar(); });
    FigureFactory::registerFigure(FigureType::Tables, []() -> BaseFigure * { return new Tables(); });
}
