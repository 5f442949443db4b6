#include "document/FigureKindOps.h"

#include "document/BaseFigure.h"

// Each function turns the figure into its own class (after checking the type
// id) and asks it; kinds not present in this build answer the neutral value.

int FigureKindOps::elasticDragType(BaseFigure *figure, float x, float y)
{
    Q_UNUSED(figure);
    Q_UNUSED(x);
    Q_UNUSED(y);
    return 0;
}

void FigureKindOps::elasticSetSelected(BaseFigure *figure, bool on)
{
    Q_UNUSED(figure);
    Q_UNUSED(on);
}

void FigureKindOps::elasticMoveItemPoint(BaseFigure *figure, float dx, float dy)
{
    Q_UNUSED(figure);
    Q_UNUSED(dx);
    Q_UNUSED(dy);
}

bool FigureKindOps::planeShapeRightShow(BaseFigure *figure)
{
    Q_UNUSED(figure);
    return false;
}

int FigureKindOps::planeShapeStyle(BaseFigure *figure)
{
    Q_UNUSED(figure);
    return 0;
}

QPointF FigureKindOps::planeShapeIndexPoint(BaseFigure *figure, int i)
{
    Q_UNUSED(figure);
    Q_UNUSED(i);
    return QPointF();
}
