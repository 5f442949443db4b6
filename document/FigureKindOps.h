#pragma once

#include <QPointF>

class BaseFigure;

// Questions a container asks of particular figure kinds (elastic lines and
// plane shapes) without the container code depending on those classes. The
// caller has already checked the figure's type id; each function answers a
// neutral value for any other figure.
namespace FigureKindOps {
// Elastic line (type id 12).
int elasticDragType(BaseFigure *figure, float x, float y);
void elasticSetSelected(BaseFigure *figure, bool on);
void elasticMoveItemPoint(BaseFigure *figure, float dx, float dy);

// Plane shape (type id 10).
bool planeShapeRightShow(BaseFigure *figure);
int planeShapeStyle(BaseFigure *figure);
QPointF planeShapeIndexPoint(BaseFigure *figure, int i);
}
