/*
 * Lets code holding only a BaseFigure pointer query or change two concrete figure kinds. Each
 * public function goes through one of two checked downcasts, which give null for a null figure or
 * another type id, so the setters then do nothing and the queries return a default.
 */
#include "document/FigureKindOps.h"

#include "document/BaseFigure.h"
#include "document/ElasticLine.h"
#include "document/GeometryPlaneSolid.h"

// Each function turns the figure into its own class (after checking the type
// id) and asks it; any other figure gets the neutral value.

namespace {
ElasticLine *asElastic(BaseFigure *figure)
{
    // The id must be tested before the static_cast, which checks nothing at run time; null comes
    // first because the test calls the figure.
    if (!figure || figure->getFigureType() != FigureType::ElasticLine)
        return nullptr;
    return static_cast<ElasticLine *>(figure);
}

GeometryPlaneSolid *asPlaneShape(BaseFigure *figure)
{
    if (!figure || figure->getFigureType() != FigureType::GeometryPlaneSolid)
        return nullptr;
    return static_cast<GeometryPlaneSolid *>(figure);
}
} // namespace

int FigureKindOps::elasticDragType(BaseFigure *figure, float x, float y)
{
    ElasticLine *line = asElastic(figure);
    return line ? line->getDragType(x, y) : 0;
}

void FigureKindOps::elasticSetSelected(BaseFigure *figure, bool on)
{
    if (ElasticLine *line = asElastic(figure))
        line->toSetSelected(on);
}

void FigureKindOps::elasticMoveItemPoint(BaseFigure *figure, float dx, float dy)
{
    if (ElasticLine *line = asElastic(figure))
        line->toMoveItemPoint(dx, dy);
}

bool FigureKindOps::planeShapeRightShow(BaseFigure *figure)
{
    GeometryPlaneSolid *shape = asPlaneShape(figure);
    return shape ? shape->IsRightShow() : false;
}

int FigureKindOps::planeShapeStyle(BaseFigure *figure)
{
    GeometryPlaneSolid *shape = asPlaneShape(figure);
    return shape ? shape->getShapeStyle() : 0;
}

QPointF FigureKindOps::planeShapeIndexPoint(BaseFigure *figure, int i)
{
    GeometryPlaneSolid *shape = asPlaneShape(figure);
    // The fallback is (0, 0), which a caller can't tell from a real point at the origin.
    return shape ? shape->getIndexPoint(i) : QPointF();
}
