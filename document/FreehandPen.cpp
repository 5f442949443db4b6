#include "document/FreehandPen.h"

void FreehandPen::toDraw(QPainter *, QBrush *) {}
void FreehandPen::toSlowDraw(QPainter *, int) {}
void FreehandPen::toMove(float, float) {}
void FreehandPen::toExtend(float, float, QPointF) {}
void FreehandPen::toRotate(float, QPointF) {}
QRectF FreehandPen::getRectF(int) { return QRectF(); }
bool FreehandPen::getEmpty() { return true; }
bool FreehandPen::DeleteArea(QRectF, QPointF) { return false; }
bool FreehandPen::toEraserPath(QPainterPath *, QList<BaseFigure *> *, bool) { return false; }
void FreehandPen::toDraw_MouseDown(QPainter *, QPointF) {}
void FreehandPen::toDraw_MouseMove(QPainter *, QPointF, QBrush *) {}
void FreehandPen::toDraw_MouseUp(QPainter *, QPointF) {}
QRectF FreehandPen::getDrawRegion() { return QRectF(); }

void FreehandPen::SaveToStream(QDataStream *stream)
{
    TrackLine::SaveToStream(stream);
}

bool FreehandPen::LoadFromStream(QDataStream *stream, float version)
{
    return TrackLine::LoadFromStream(stream, version);
}
