/*
 * Supplies what freehand strokes share: do-nothing answers for the figure operations, the record
 * of strokes that keep a width per piece, and the splitting of a stroke by an eraser. The points
 * themselves stay in TrackLine. Cutting collects those points, has them divided into surviving
 * runs, and fills a new piece from each run through callbacks, so this code need not know which
 * kind of stroke it is cutting.
 */
#include "document/FreehandPen.h"

#include "document/CCommonUse.h"
#include "document/DocStream.h"
#include "document/RecordDigest.h"

#include <cmath>

void FreehandPen::toDraw(QPainter *, QBrush *) {}
void FreehandPen::toSlowDraw(QPainter *, int) {}
// Being empty, this and the two below also hide TrackLine's own versions, so a stroke that should
// move, stretch or turn its points has to override them.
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

// The margin is 1.5 pen widths on the left and top but 3 on the right and bottom. With x from 10
// to 20 and a pen of 4, the region runs from 4 to 32.
QRectF FreehandPen::segmentRegion(QPointF from, QPointF to, int penWidth)
{
    const float W = float(penWidth);
    const float left = float(qMin(from.x(), to.x())) - 1.5f * W;
    const float top = float(qMin(from.y(), to.y())) - 1.5f * W;
    const float width = float(qMax(from.x(), to.x())) + 3.0f * W - left;
    const float height = float(qMax(from.y(), to.y())) + 3.0f * W - top;
    return QRectF(left, top, width, height);
}

// Needs a piece index of 0 or more. With three widths stored, piece 5 gets the third.
float FreehandPen::widthAt(const QList<float> &widths, int piece, int penWidth)
{
    if (widths.isEmpty())
        return float(penWidth);
    if (piece >= widths.size())
        return widths.last();
    return widths.at(piece);
}

void FreehandPen::rescaleWidths(QList<float> &widths, int &penWidth, int newWidth)
{
    if (penWidth > 0) {
        // Taken before penWidth is replaced: going from 4 to 6 gives 1.5, so widths 2 and 4 become
        // 3 and 6.
        const float ratio = float(double(newWidth) / double(penWidth));
        for (float &v : widths)
            v *= ratio;
    }
    penWidth = newWidth;
}

bool FreehandPen::cutByEraser(QPainterPath *eraser, QList<BaseFigure *> *pieces,
                              const std::function<FreehandPen *()> &newPiece,
                              const std::function<void(FreehandPen *)> &finish)
{
    return cutByEraserAlong(eraser, pieces, newPiece,
                            [&finish](FreehandPen *piece, const QList<int> &) { finish(piece); });
}

bool FreehandPen::cutByEraserAlong(QPainterPath *eraser, QList<BaseFigure *> *pieces,
                                   const std::function<FreehandPen *()> &newPiece,
                                   const std::function<void(FreehandPen *, const QList<int> &)> &finish)
{
    QList<QPointF> points;
    for (int i = 0; i < getCount(); ++i)
        points.append(getPoint(i));
    QList<QList<QPointF> *> runs;
    QList<QList<qreal> *> runPositions;
    // The two lists run in parallel, one entry per run, and their contents are owned here, so both
    // exits free them.
    if (!CCommonUse::toEraserPathAGT(points, &runs, eraser, &runPositions)) {
        qDeleteAll(runs);
        qDeleteAll(runPositions);
        return false;
    }
    const int lastSegment = qMax(0, int(points.size()) - 2);
    for (int r = 0; r < runs.size(); ++r) {
        const QList<QPointF> &run = *runs.at(r);
        const QList<qreal> &along = *runPositions.at(r);
        FreehandPen *piece = newPiece();
        // Each line of the piece runs along the stroke up to its end point:
        // along the segment that point lies on, or ends, when it is one of
        // the stroke's own points; where the stroke stood still before that
        // point, along the last segment it moved on. A point the piece skips
        // (the same as the one before) has no line to it.
        QList<int> segments;
        qreal from = 0;
        for (int i = 0; i < run.size(); ++i) {
            // Comparing the count before and after is how a skipped point is noticed. A skip also
            // leaves `from` alone, so the next line still starts at the last point kept.
            const int before = piece->getCount();
            piece->AddPoint(run.at(i));
            if (piece->getCount() == before)
                continue;
            if (before > 0) {
                // Positions count in points along the stroke: 2.4 lies on segment 2, and 3.0 ends
                // segment 2, since ceil(3.0) - 1 is 2. Position 0 would give -1 and is raised to
                // 0.
                int segment = qBound(0, int(std::ceil(along.at(i))) - 1, lastSegment);
                while (segment > 0 && segment > int(std::floor(from)) && points.at(segment) == points.at(segment + 1))
                    --segment;
                segments.append(segment);
            }
            from = along.at(i);
        }
        // A piece belongs to this method until it is appended to `pieces`. The result can be true
        // with nothing appended, when no run yields two points.
        if (piece->getCount() < 2 || !pieces) {
            delete piece;
            continue;
        }
        finish(piece, segments);
        pieces->append(piece);
    }
    qDeleteAll(runs);
    qDeleteAll(runPositions);
    return true;
}

void FreehandPen::saveWidthStroke(QDataStream *stream, qint16 typeId, const QColor &colour, int penWidth,
                                  const QList<float> &widths)
{
    if (RecordDigest::isDigesting(stream)) {
        RecordDigest::Fields(stream) << typeId;
        // The qualified call keeps to the point list; a virtual call would reach the stroke's own
        // SaveToStream instead.
        FreehandPen::SaveToStream(stream);
        RecordDigest::Fields(stream) << colour << qint32(penWidth);
    } else {
        *stream << typeId << qint16(0);
        FreehandPen::SaveToStream(stream);
        *stream << colour << qint32(penWidth);
    }
    DocStream::writeFloatList(stream, widths);
}

// Starts at the point list, so the type id and the zero after it must already have been consumed.
// The width and the list go through locals and are handed over only once both have been read.
bool FreehandPen::loadWidthStroke(QDataStream *stream, float version, QColor &colour, int &penWidth,
                                  QList<float> &widths)
{
    if (!FreehandPen::LoadFromStream(stream, version))
        return false;
    qint32 width = 0;
    DocIn(stream) >> colour >> DocStream::penWidth(width);
    // Segment widths are painted as they stand: none is wider than a pen.
    QList<float> read;
    if (!DocStream::ok(stream) || !DocStream::readFloatList(stream, &read, 0.0, DocStream::MaxPenWidth))
        return false;
    penWidth = width;
    widths = read;
    return true;
}
