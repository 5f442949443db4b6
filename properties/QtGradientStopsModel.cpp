/*
 * Holds the colour stops of a gradient, at most one at a position, with positions from 0 to 1.
 * byPosition gives the sorted order and byStop the way back; both must agree with the position
 * stored in the stop, so a move or swap updates all three. Signals go out before the change they
 * announce, except stopAdded, so listeners can still read the old state. Group edits such as
 * moveStops, flipAll and clear are built from the single-stop methods.
 */
#include "properties/QtGradientStopsModel.h"

#include <QSet>

namespace lumenta
{
static double limited(double p)
{
    return p > 1 ? 1 : (p < 0 ? 0 : p);
}

QtGradientStopsModel::QtGradientStopsModel(QObject *parent) : QObject(parent) {}

QtGradientStopsModel::~QtGradientStopsModel()
{
    clear();
}

// Clamps first, so 1.2 is stored as 1. A taken position adds nothing and returns null, which
// callers must expect. The model owns the returned stop.
QtGradientStop *QtGradientStopsModel::addStop(double pos, const QColor &color)
{
    pos = limited(pos);
    if (byPosition.contains(pos))
        return nullptr;
    auto *stop = new QtGradientStop;
    stop->setPosition(pos);
    stop->setColor(color);
    byPosition.insert(pos, stop);
    byStop.insert(stop, pos);
    emit stopAdded(stop);
    return stop;
}

// The stop leaves the current place and the selection first, so neither keeps a dead pointer.
// Listeners hear of the removal while the stop still exists and must not hold on to it afterwards.
void QtGradientStopsModel::removeStop(QtGradientStop *stop)
{
    if (!owns(stop))
        return;
    if (stop == current) {
        emit currentStopChanged(nullptr);
        current = nullptr;
    }
    selectStop(stop, false);
    emit stopRemoved(stop);
    const double pos = byStop.take(stop);
    byPosition.remove(pos);
    delete stop;
}

// Refuses a taken position, the stop's own included. To overwrite another stop, remove it first,
// as moveStops does.
void QtGradientStopsModel::moveStop(QtGradientStop *stop, double newPos)
{
    if (!owns(stop))
        return;
    newPos = limited(newPos);
    if (byPosition.contains(newPos))
        return;
    emit stopMoved(stop, newPos);
    byPosition.remove(stop->position());
    stop->setPosition(newPos);
    byStop[stop] = newPos;
    byPosition.insert(newPos, stop);
}

void QtGradientStopsModel::moveStops(double newPosition)
{
    QtGradientStop *cur = current;
    if (!cur)
        return;
    const double target = limited(newPosition);
    if (cur->position() == target)
        return;
    double offset = target - cur->position();
    QtGradientStop *first = firstSelected();
    QtGradientStop *last = lastSelected();
    // Keeps the outer selected stops within 0 to 1: with the last one at 0.75, an offset of 0.5
    // becomes 0.25. If it is already at 1, the offset becomes 0 and nothing moves.
    if (first && last) {
        if (offset > 1 - last->position())
            offset = 1 - last->position();
        else if (offset < -first->position())
            offset = -first->position();
    }
    if (offset == 0)
        return;
    QMap<double, QtGradientStop *> moving;
    for (auto it = selection.constBegin(); it != selection.constEnd(); ++it)
        moving.insert(it.key()->position(), it.key());
    moving.insert(cur->position(), cur);
    QList<QtGradientStop *> order = moving.values();
    // The stop in front must move first. With 0.25 and 0.5 both going up by 0.25, 0.5 clears its
    // place before 0.25 arrives; the other way round, moveStop would refuse.
    if (offset > 0)
        std::reverse(order.begin(), order.end());
    const QSet<QtGradientStop *> movingSet(order.begin(), order.end());
    for (QtGradientStop *stop : order) {
        const double pos = stop == cur ? target : limited(stop->position() + offset);
        QtGradientStop *there = at(pos);
        // A stop outside the moving group is overwritten when one lands on it.
        if (there && !movingSet.contains(there))
            removeStop(there);
        moveStop(stop, pos);
    }
}

// Writes to the maps directly, because moveStop would refuse both positions as taken.
void QtGradientStopsModel::swapStops(QtGradientStop *stop1, QtGradientStop *stop2)
{
    if (stop1 == stop2 || !owns(stop1) || !owns(stop2))
        return;
    emit stopsSwapped(stop1, stop2);
    const double p1 = stop1->position();
    const double p2 = stop2->position();
    stop1->setPosition(p2);
    stop2->setPosition(p1);
    byStop[stop1] = p2;
    byStop[stop2] = p1;
    byPosition[p1] = stop2;
    byPosition[p2] = stop1;
}

void QtGradientStopsModel::flipAll()
{
    // Walks a snapshot, since the moves change byPosition. With stops at 0, 0.25 and 1, the one at
    // 1 swaps with 0, 0.25 moves to 0.75, and the one first at 0 is skipped as already swapped.
    const PositionStopMap snapshot = byPosition;
    QSet<QtGradientStop *> partners;
    for (auto it = snapshot.constEnd(); it != snapshot.constBegin();) {
        --it;
        QtGradientStop *stop = it.value();
        if (partners.contains(stop))
            continue;
        const double newPos = 1.0 - it.key();
        QtGradientStop *partner = snapshot.value(newPos, nullptr);
        if (!partner) {
            moveStop(stop, newPos);
        } else {
            partners.insert(partner);
            // A stop at 0.5 is its own partner, and swapStops then does nothing.
            swapStops(stop, partner);
        }
    }
}

void QtGradientStopsModel::changeStop(QtGradientStop *stop, const QColor &newColor)
{
    if (!owns(stop) || stop->color() == newColor)
        return;
    emit stopChanged(stop, newColor);
    stop->setColor(newColor);
}

void QtGradientStopsModel::selectStop(QtGradientStop *stop, bool selected)
{
    // A request that changes nothing ends here, so stopSelected is emitted only for a real change.
    if (!owns(stop) || isSelected(stop) == selected)
        return;
    emit stopSelected(stop, selected);
    if (selected)
        selection.insert(stop, true);
    else
        selection.remove(stop);
}

void QtGradientStopsModel::setCurrentStop(QtGradientStop *stop)
{
    // Null is accepted and means that no stop is current.
    if ((stop && !owns(stop)) || stop == current)
        return;
    emit currentStopChanged(stop);
    current = stop;
}

void QtGradientStopsModel::selectAll()
{
    for (QtGradientStop *stop : byPosition.values())
        selectStop(stop, true);
}

void QtGradientStopsModel::clearSelection()
{
    for (QtGradientStop *stop : selectedStops())
        selectStop(stop, false);
}

void QtGradientStopsModel::deleteStops()
{
    for (QtGradientStop *stop : selectedStops())
        removeStop(stop);
    // Still set only if the current stop was not selected; otherwise removeStop has reset it.
    if (current)
        removeStop(current);
}

void QtGradientStopsModel::clear()
{
    // values() returns a separate list, so removing stops from the map does not disturb the loop.
    for (QtGradientStop *stop : byPosition.values())
        removeStop(stop);
}

QtGradientStop *QtGradientStopsModel::firstSelected() const
{
    for (auto it = byPosition.constBegin(); it != byPosition.constEnd(); ++it)
        if (isSelected(it.value()))
            return it.value();
    return nullptr;
}

QtGradientStop *QtGradientStopsModel::lastSelected() const
{
    for (auto it = byPosition.constEnd(); it != byPosition.constBegin();) {
        --it;
        if (isSelected(it.value()))
            return it.value();
    }
    return nullptr;
}

QColor QtGradientStopsModel::color(double pos) const
{
    // With no stops the result is a grey ramp: 0 gives black, 1 gives white.
    if (byPosition.isEmpty())
        return QColor::fromRgbF(pos, pos, pos, 1.0);
    if (byPosition.contains(pos))
        return byPosition.value(pos)->color();
    auto next = byPosition.lowerBound(pos);
    // Before the first stop and after the last one, the colour of the nearest stop applies.
    if (next == byPosition.constBegin())
        return next.value()->color();
    if (next == byPosition.constEnd())
        return std::prev(next).value()->color();
    auto prev = std::prev(next);
    const double p0 = prev.key(), p1 = next.key();
    const QColor c0 = prev.value()->color(), c1 = next.value()->color();
    // Share of the way between the neighbours: with stops at 0.2 and 0.6, position 0.3 gives 0.25,
    // so a quarter of the second colour is mixed in, alpha included.
    const double t = (pos - p0) / (p1 - p0);
    QColor result;
    result.setRgbF(float(c0.redF() + (c1.redF() - c0.redF()) * t),
                   float(c0.greenF() + (c1.greenF() - c0.greenF()) * t),
                   float(c0.blueF() + (c1.blueF() - c0.blueF()) * t),
                   float(c0.alphaF() + (c1.alphaF() - c0.alphaF()) * t));
    return result;
}

// Copies positions and colours, but not the selection or the current stop. The new model has no
// parent, so the caller must delete it.
QtGradientStopsModel *QtGradientStopsModel::clone() const
{
    auto *model = new QtGradientStopsModel(nullptr);
    for (auto it = byPosition.constBegin(); it != byPosition.constEnd(); ++it)
        model->addStop(it.key(), it.value()->color());
    return model;
}
} // namespace lumenta
