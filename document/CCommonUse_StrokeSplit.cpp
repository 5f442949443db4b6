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
} // namespace

bool CCommonUse::toEraserPathAGT(QList<QPointF> points, QList<QList<QPointF> *> *pieces,
                                 QPainterPath *eraser)
{
    if (!eraser || !pieces || points.size() < 2)
        return false;

    // Phase 1: walk the segments and cut the point list into runs that lie
    // outside the eraser. Each segment is tested as a thin sliver so that the
    // path operations have an area to work with.
    QList<QList<QPointF>> runs;
    runs.append(QList<QPointF>());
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
            runs.last() << elementPoint(rest, 0) << elementPoint(rest, 1);
            runs.append(QList<QPointF>{elementPoint(rest, 4), elementPoint(rest, 5)});
            openStart = false;
            changed = true;
        } else if (e == 4 || e == 5) {
            runs.last() << elementPoint(rest, 0) << elementPoint(rest, 1);
            runs.append(QList<QPointF>());
            openStart = true;
            changed = true;
        } else if (e == 3) {
            if (openStart)
                runs.last() << a;
            runs.last() << b;
            openStart = false;
        } else if (aIn || bIn) {
            runs.last() << a;
            runs.append(QList<QPointF>{b});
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
    bool fresh = false;
    auto closeCurrent = [&]() {
        if (!current)
            return;
        if (fresh) {
            if (current->size() >= 2 && (pieces->isEmpty() || pieces->last() != current))
                pieces->append(current);
            else if (current->size() < 2)
                delete current;
        }
        current = nullptr;
    };
    for (const QList<QPointF> &run : std::as_const(runs)) {
        if (run.size() < 2)
            continue;
        if (!pieces->isEmpty() && current
            && TCustomMath::getDistance(current->last(), run.first()) <= 1.0f) {
            fresh = false;
        } else {
            closeCurrent();
            current = new QList<QPointF>();
            fresh = true;
        }
        current->append(run.first());
        for (int j = 1; j < run.size(); ++j) {
            const QPointF p = run.at(j);
            const QPointF q = run.at(j - 1);
            const QPointF m = (q + p) / 2;
            if (eraser->contains(m)) {
                closeCurrent();
                current = new QList<QPointF>();
                fresh = true;
                QPainterPath tail;
                tail.moveTo(m);
                tail.lineTo(p);
                tail.lineTo(p + QPointF(1, 1));
                const QPainterPath outside = tail.subtracted(*eraser);
                if (!outside.isEmpty())
                    current->append(elementPoint(outside, 0));
                current->append(p);
            } else {
                current->append(p);
            }
        }
        if (current->size() < 2) {
            // Only a fresh piece can be this short; it was never handed out.
            if (fresh)
                delete current;
            current = nullptr;
        } else if (fresh && (pieces->isEmpty() || pieces->last() != current)) {
            pieces->append(current);
        }
    }
    // A fresh current piece is either handed out already or discarded here.
    if (current && fresh && !pieces->contains(current))
        delete current;
    return changed;
}
