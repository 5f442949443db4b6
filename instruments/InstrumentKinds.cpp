/*
 * Ties each instrument and label record id to a function that makes an empty object of the
 * matching class, and then has the chart kinds registered too.
 */
#include "instruments/InstrumentKinds.h"

#include "document/FigureFactory.h"
#include "instruments/ChartKinds.h"
#include "instruments/AngleLabel.h"
#include "instruments/DimensionLabel.h"
#include "instruments/Dividers.h"
#include "instruments/Protractor.h"
#include "instruments/RightTriangle.h"
#include "instruments/Ruler.h"

namespace {
// Each instantiation is a plain function with the same signature, so one registry can hold them
// all. T needs a default constructor, and the caller owns the new object, whose contents come
// later from its LoadFromStream.
template <typename T>
FigureContainer *createEmpty()
{
    return new T();
}
} // namespace

void registerInstrumentKinds()
{
    FigureFactory::registerContainer(DimensionLabel::RecordId, &createEmpty<DimensionLabel>);
    FigureFactory::registerContainer(AngleLabel::RecordId, &createEmpty<AngleLabel>);
    FigureFactory::registerContainer(Dividers::RecordId, &createEmpty<Dividers>);
    FigureFactory::registerContainer(Ruler::RecordId, &createEmpty<Ruler>);
    FigureFactory::registerContainer(Protractor::RecordId, &createEmpty<Protractor>);
    FigureFactory::registerContainer(RightTriangle30::RecordId, &createEmpty<RightTriangle30>);
    FigureFactory::registerContainer(RightTriangle45::RecordId, &createEmpty<RightTriangle45>);
    registerChartKinds();
}
