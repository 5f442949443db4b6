/*
 * Turns mouse input on a strip of handles into edits of a gradient stops model and paints the
 * result. The model owns the stops; the widget keeps only pointers in paintOrder, whose first
 * entry is the topmost handle, and drops them when the model announces a removal. A press selects
 * stops and lets setupMove record the block to drag, moves work out new positions from that
 * record, and a release forgets it. A second widget paints a plain preview of a stop list.
 */
#include "properties/QtGradientStopsWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace lumenta
{
QtGradientStopsWidget::QtGradientStopsWidget(QWidget *parent)
    : QAbstractScrollArea(parent), backgroundSource(parent)
{
    markerSize = height() / 2;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setRange(0, 0);
    horizontalScrollBar()->setPageStep(scrollUnits);
    horizontalScrollBar()->setSingleStep(4);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// The gradient is maximum + page units long and the view starts at the scroll value. With width
// 500, maximum 1000 and value 500, position 0.5 gives 500 * (2000 * 0.5 - 500) / 1000 = 250, the
// middle of the view.
double QtGradientStopsWidget::toViewport(double p) const
{
    const double w = viewport()->width();
    const double S = scrollUnits, M = horizontalScrollBar()->maximum(), V = horizontalScrollBar()->value();
    return w * ((M + S) * p - V) / S;
}

// The inverse of toViewport, so both must change together: with the same settings x = 250 gives
// (500 * 500 + 1000 * 250) / (500 * 2000) = 0.5. A viewport without width gives 0 instead of a
// division by zero.
double QtGradientStopsWidget::fromViewport(int x) const
{
    const double w = viewport()->width();
    const double S = scrollUnits, M = horizontalScrollBar()->maximum(), V = horizontalScrollBar()->value();
    return w > 0 ? (w * V + S * x) / (w * (M + S)) : 0;
}

// Tests a circle as wide as the marker, so the corners of the painted square don't count. The
// search starts at the front of paintOrder, which paintEvent draws last, and so finds the upper
// one of two overlapping handles.
QtGradientStop *QtGradientStopsWidget::stopAt(const QPointF &point) const
{
    for (QtGradientStop *stop : paintOrder) {
        const double dx = point.x() - toViewport(stop->position());
        const double dy = point.y() - markerSize / 2;
        if (dx * dx + dy * dy < markerSize * markerSize / 4)
            return stop;
    }
    return nullptr;
}

void QtGradientStopsWidget::setGradientStopsModel(QtGradientStopsModel *m)
{
    if (m == model)
        return;
    // The old connections go first, or the former model would still add its stops to paintOrder.
    // The lists are emptied because they hold that model's pointers.
    for (const QMetaObject::Connection &c : std::as_const(connections))
        disconnect(c);
    connections.clear();
    paintOrder.clear();
    dragOffsets.clear();
    overrunStops.clear();
    model = m;
    if (!model) {
        repaint();
        return;
    }
    connections << connect(model, &QtGradientStopsModel::stopAdded, this, &QtGradientStopsWidget::slotStopAdded)
                << connect(model, &QtGradientStopsModel::stopRemoved, this, &QtGradientStopsWidget::slotStopRemoved)
                << connect(model, &QtGradientStopsModel::stopMoved, this, [this] { repaint(); })
                << connect(model, &QtGradientStopsModel::stopsSwapped, this, [this] { repaint(); })
                << connect(model, &QtGradientStopsModel::stopChanged, this, [this] { repaint(); })
                << connect(model, &QtGradientStopsModel::stopSelected, this, [this] { repaint(); })
                << connect(model, &QtGradientStopsModel::currentStopChanged, this,
                           &QtGradientStopsWidget::slotCurrentStopChanged);
    paintOrder = model->stops().values();
    slotCurrentStopChanged(model->currentStop());
    repaint();
}

void QtGradientStopsWidget::slotStopAdded(QtGradientStop *stop)
{
    paintOrder.append(stop);
    repaint();
}

void QtGradientStopsWidget::slotStopRemoved(QtGradientStop *stop)
{
    // stopRemoved comes before the deletion, so the pointer has to be dropped now. overrunStops
    // keeps its entry, because mouseMoveEvent needs it to bring back a stop that was run over.
    paintOrder.removeAll(stop);
    // A removed stop must never be dragged again, not even by a move whose
    // left button was held before a right-button delete.
    dragOffsets.remove(stop);
    repaint();
}

void QtGradientStopsWidget::slotCurrentStopChanged(QtGradientStop *stop)
{
    if (stop && paintOrder.removeAll(stop))
        paintOrder.prepend(stop);
    repaint();
}

void QtGradientStopsWidget::mousePressEvent(QMouseEvent *event)
{
    QtGradientStop *stop = stopAt(event->position());
    if (!model)
        return;
    dragging = true;
    mousePressed = true;
    dragOffsets.clear();
    overrunStops.clear();
    pressPoint = event->position().toPoint();
    if (!stop) {
        mouseClickEvent(event);
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & Qt::ControlModifier) {
        model->selectStop(stop, !model->isSelected(stop));
    } else if (mods & Qt::ShiftModifier) {
        // Selects the stops between the current and the pressed one in order of position: with the
        // current stop at index 3 and the pressed one at index 1, the ends are swapped and 1 to 3
        // are selected.
        if (QtGradientStop *cur = model->currentStop()) {
            const QList<QtGradientStop *> ordered = model->stops().values();
            int from = ordered.indexOf(cur), to = ordered.indexOf(stop);
            if (from > to)
                std::swap(from, to);
            for (int i = from; i <= to; ++i)
                model->selectStop(ordered.at(i), true);
        }
        model->selectStop(stop, true);
    } else if (!model->isSelected(stop)) {
        model->clearSelection();
        model->selectStop(stop, true);
    }
    setupMove(stop, pressPoint.x());
    if (event->button() == Qt::RightButton) {
        model->deleteStops();
        // Without offsets mouseMoveEvent returns at once, so a deletion does not go on as a drag.
        dragOffsets.clear();
    }
    repaint();
}

void QtGradientStopsWidget::mouseClickEvent(QMouseEvent *event)
{
    if (!model)
        return;
    dragging = true;
    dragOffsets.clear();
    overrunStops.clear();
    if (QtGradientStop *stop = newStop(event->position().toPoint())) {
        model->clearSelection();
        model->selectStop(stop, true);
        setupMove(stop, event->position().toPoint().x());
        repaint();
    }
}

QtGradientStop *QtGradientStopsWidget::newStop(const QPoint &point)
{
    const double pos = fromViewport(point.x());
    if (QtGradientStop *there = model->at(pos))
        return there;
    QtGradientStop *stop = model->addStop(pos, Qt::black);
    // When addStop emits stopAdded, slotStopAdded has already appended the stop; a second entry
    // would paint it twice.
    if (stop && !paintOrder.contains(stop))
        paintOrder.append(stop);
    repaint();
    return stop;
}

// Splits the stops into the block that moves and the rest. The pressed stop belongs to the block
// even if Control has just deselected it, and offsets are relative to it: pressed at 0.5, with
// selected stops at 0.3 and 0.6, gives 0, -0.2 and 0.1.
void QtGradientStopsWidget::setupMove(QtGradientStop *stop, int x)
{
    model->setCurrentStop(stop);
    // Remembers where on the handle the press fell, so the handle doesn't jump to the pointer at
    // the first move.
    grabOffset = x - qRound(toViewport(stop->position()));
    QList<QtGradientStop *> dragged, others;
    for (QtGradientStop *s : std::as_const(paintOrder)) {
        if (s == stop || model->isSelected(s)) {
            dragOffsets.insert(s, s->position() - stop->position());
            if (s != stop)
                dragged << s;
        } else {
            // Position and colour are copied, not the pointer, since a stop that is run over gets
            // removed from the model.
            overrunStops.insert(s->position(), s->color());
            others << s;
        }
    }
    paintOrder = QList<QtGradientStop *>{stop} + dragged + others;
}

void QtGradientStopsWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!model || !(event->buttons() & Qt::LeftButton) || !dragging || dragOffsets.isEmpty())
        return;
    QtGradientStop *grabbed = model->currentStop();
    if (!grabbed || !dragOffsets.contains(grabbed))
        return;
    // The grabbed stop has offset 0, so both limits start there. Offsets from -0.2 to 0.1 keep it
    // between 0.2 and 0.9, which halts the block at the edge with its spacing intact.
    double minOffset = 0, maxOffset = 0;
    for (double o : std::as_const(dragOffsets)) {
        minOffset = qMin(minOffset, o);
        maxOffset = qMax(maxOffset, o);
    }
    const int x = qBound(0, event->position().toPoint().x() - grabOffset, viewport()->width());
    double newPos;
    if (x > toViewport(1 - maxOffset))
        newPos = 1 - maxOffset;
    else if (x < toViewport(-minOffset))
        newPos = -minOffset;
    else
        newPos = fromViewport(x);
    QMap<double, QtGradientStop *> targets;
    for (auto it = dragOffsets.constBegin(); it != dragOffsets.constEnd(); ++it)
        targets.insert(newPos + it.value(), it.key());
    QList<double> keys = targets.keys();
    // The stop in front must move first to free its place for the next. Shifting 0.3 and 0.4 right
    // by 0.1 takes 0.4 to 0.5 before 0.3 goes to 0.4; ascending order would ask for a place still
    // taken.
    if (!keys.isEmpty() && keys.first() > targets.first()->position())
        std::reverse(keys.begin(), keys.end());
    for (double target : keys) {
        QtGradientStop *stop = targets.value(target);
        // A removal shrinks dragOffsets through slotStopRemoved while this loop runs, but targets
        // would still hold the old pointer.
        if (!dragOffsets.contains(stop))
            continue;
        const double p = qBound(0.0, target, 1.0);
        QtGradientStop *there = model->at(p);
        if (there && !dragOffsets.contains(there))
            model->removeStop(there);
        model->moveStop(stop, p);
    }
    // Stops that were run over come back with their old colour once the block has left their
    // place. A release clears the list, so those covered at that moment stay removed.
    for (auto it = overrunStops.constBegin(); it != overrunStops.constEnd(); ++it)
        if (!model->at(it.key()))
            model->addStop(it.key(), it.value());
}

void QtGradientStopsWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (!model || event->button() != Qt::LeftButton)
        return;
    dragging = false;
    mousePressed = false;
    dragOffsets.clear();
    overrunStops.clear();
}

void QtGradientStopsWidget::paintEvent(QPaintEvent *)
{
    if (!model || viewport()->width() <= 0)
        return;
    QPixmap pixmap(viewport()->size());
    pixmap.fill(backgroundSource ? backgroundSource->palette().color(QPalette::Window) : QColor(240, 240, 240));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (viewport()->height() > markerSize) {
        for (int i = paintOrder.size() - 1; i >= 0; --i) {
            QtGradientStop *stop = paintOrder.at(i);
            const double x = toViewport(stop->position());
            const QRectF r(x - markerSize / 2 + 0.5, 0.5, markerSize - 1, markerSize - 1);
            const QColor c = stop->color();
            const double grey = 160 / 255.0;
            // Brightness of the colour as seen over a mid grey, used to pick an outline that
            // stands out. Opaque black gives 0 and a light outline; a fully transparent colour
            // gives about 0.63 and a dark one.
            const double L = (0.3 * c.redF() + 0.59 * c.greenF() + 0.11 * c.blueF()) * c.alphaF()
                + grey * (1 - c.alphaF());
            const QColor outline = L < 0.5 ? QColor(192, 192, 192, 176) : QColor(64, 64, 64, 128);
            if (!model->isSelected(stop)) {
                p.setPen(QPen(outline, 1));
                p.setBrush(c);
                p.drawRect(r);
            } else {
                p.setPen(QPen(QColor(32, 32, 32), 2));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
                p.setPen(QPen(QColor(128, 128, 128, 128), 1));
                p.setBrush(c);
                p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
            }
        }
    }
    p.end();
    QPainter(viewport()).drawPixmap(0, 0, pixmap);
}

QtGradientWidget::QtGradientWidget(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void QtGradientWidget::setGradientStops(const QGradientStops &stops)
{
    shownStops = stops;
    update();
}

void QtGradientWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient gradient(0, 0, 1, 0);
    // With no stops set, Qt fills from black to white.
    if (!shownStops.isEmpty())
        gradient.setStops(shownStops);
    // The gradient spans a unit square that the scaling stretches: in a widget 400 wide, a stop at
    // 0.25 lands at 100.
    p.scale(width(), height());
    p.fillRect(QRectF(0, 0, 1, 1), gradient);
}
} // namespace lumenta
