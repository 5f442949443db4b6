// Splitting a freehand stroke by an eraser area.
#include "document/CCommonUse.h"

#include "document/TCustomMath.h"

namespace {
// Element k of a path as a point, whatever its element type.
QPointF elementPoint(const QPainterPath &path, int k)
{
    const QPainterPath::Element e = path.elementAt(k);
    return QPointF(e.x, e.y);
}

// How far along the line from a to b the point nearest to p lies, 0 to 1.
qreal fractionAlong(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const qreal length2 = QPointF::dotProduct(d, d);
    return length2 > 0 ? qBound(0.0, QPointF::dotProduct(p - a, d) / length2, 1.0) : 0.0;
}
} // namespace

bool CCommonUse::toEraserPathAGT(QList<QPointF> points, QList<QList<QPointF> *> *pieces,
                                 QPainterPath *eraser, QList<QList<qreal> *> *positions)
{
    if (!eraser || !pieces || points.size() < 2)
        return false;

    // Every point handed out carries where along the stroke it lies, so that
    // what a stroke keeps per segment (a pen's widths) follows the pieces.
    struct Run
    {
        QList<QPointF> points;
        QList<qreal> positions;
    };
    auto addTo = [&points](Run &run, QPointF p, int segment) {
        run.points << p;
        run.positions << segment + fractionAlong(p, points.at(segment), points.at(segment + 1));
    };

    // Phase 1: walk the segments and cut the point list into runs that lie
    // outside the eraser. Each segment is tested as a thin sliver so that the
    // path operations have an area to work with.
    QList<Run> runs;
    runs.append(Run());
    bool openStart = true;
    bool changed = false;
    bool swallowed = false;
    for (int k = 0; k + 1 < points.size(); ++k) {
        const QPointF a = points.at(k);
        const QPointF b = points.at(k + 1);
        const bool aIn = eraser->contains(a);
        const bool bIn = eraser->contains(b);
        QPainterPath sliver;
        sliver.moveTo(a);
        sliver.lineTo(b);
        sliver.lineTo(b + QPointF(0.2, 0.1));
        if (eraser->contains(sliver)) {
            swallowed = true;
            continue;
        }
        const QPainterPath rest = sliver.subtracted(*eraser);
        const int e = rest.elementCount();
        if (e >= 6) {
            addTo(runs.last(), elementPoint(rest, 0), k);
            addTo(runs.last(), elementPoint(rest, 1), k);
            runs.append(Run());
            addTo(runs.last(), elementPoint(rest, 4), k);
            addTo(runs.last(), elementPoint(rest, 5), k);
            openStart = false;
            changed = true;
        } else if (e == 4 || e == 5) {
            addTo(runs.last(), elementPoint(rest, 0), k);
            addTo(runs.last(), elementPoint(rest, 1), k);
            runs.append(Run());
            openStart = true;
            changed = true;
        } else if (e == 3) {
            if (openStart)
                addTo(runs.last(), a, k);
            addTo(runs.last(), b, k);
            openStart = false;
        } else if (aIn || bIn) {
            addTo(runs.last(), a, k);
            runs.append(Run());
            addTo(runs.last(), b, k);
            openStart = false;
        }
    }
    if (swallowed)
        changed = true;

    if (!changed || runs.size() < 2)
        return changed;

    // Phase 2: join runs that touch and split them again where a midpoint
    // falls inside the eraser.
    QList<QPointF> *current = nullptr;
    QList<qreal> *currentPositions = nullptr;
    QList<QList<qreal> *> handedPositions;
    bool fresh = false;
    auto startPiece = [&]() {
        current = new QList<QPointF>();
        currentPositions = new QList<qreal>();
        fresh = true;
    };
    auto handOut = [&]() {
        pieces->append(current);
        handedPositions.append(currentPositions);
    };
    auto dropCurrent = [&]() {
        delete current;
        delete currentPositions;
        current = nullptr;
        currentPositions = nullptr;
    };
    auto closeCurrent = [&]() {
        if (!current)
            return;
        if (fresh) {
            if (current->size() >= 2 && (pieces->isEmpty() || pieces->last() != current))
                handOut();
            else if (current->size() < 2)
                dropCurrent();
        }
        current = nullptr;
        currentPositions = nullptr;
    };
    auto add = [&](QPointF p, qreal position) {
        current->append(p);
        currentPositions->append(position);
    };
    for (const Run &run : std::as_const(runs)) {
        if (run.points.size() < 2)
            continue;
        if (!pieces->isEmpty() && current
            && TCustomMath::getDistance(current->last(), run.points.first()) <= 1.0f) {
            fresh = false;
        } else {
            closeCurrent();
            startPiece();
        }
        add(run.points.first(), run.positions.first());
        for (int j = 1; j < run.points.size(); ++j) {
            const QPointF p = run.points.at(j);
            const QPointF q = run.points.at(j - 1);
            const QPointF m = (q + p) / 2;
            if (eraser->contains(m)) {
                closeCurrent();
                startPiece();
                QPainterPath tail;
                tail.moveTo(m);
                tail.lineTo(p);
                tail.lineTo(p + QPointF(1, 1));
                const QPainterPath outside = tail.subtracted(*eraser);
                if (!outside.isEmpty()) {
                    const QPointF cut = elementPoint(outside, 0);
                    const qreal from = run.positions.at(j - 1);
                    add(cut, from + (run.positions.at(j) - from) * fractionAlong(cut, q, p));
                }
                add(p, run.positions.at(j));
            } else {
                add(p, run.positions.at(j));
            }
        }
        if (current->size() < 2) {
            // Only a fresh piece can be this short; it was never handed out.
            if (fresh)
                dropCurrent();
            current = nullptr;
            currentPositions = nullptr;
        } else if (fresh && (pieces->isEmpty() || pieces->last() != current)) {
            handOut();
        }
    }
    // A fresh current piece is either handed out already or discarded here.
    if (current && fresh && !pieces->contains(current))
        dropCurrent();
    if (positions)
        positions->append(handedPositions);
    else
        qDeleteAll(handedPositions);
    return changed;
}
