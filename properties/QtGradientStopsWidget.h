#pragma once

#include "properties/QtGradientStopsModel.h"

#include <QAbstractScrollArea>
#include <QGradient>
#include <QMap>
#include <QPoint>
#include <QWidget>

namespace lumenta
{
// The strip of stop handles under the gradient preview: a click on an empty
// place adds a black stop, a press picks and selects stops (Control toggles,
// Shift extends), dragging moves the selected block, the right button
// deletes the selection.
class QtGradientStopsWidget : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit QtGradientStopsWidget(QWidget *parent = nullptr);

    void setGradientStopsModel(QtGradientStopsModel *model);
    QtGradientStopsModel *gradientStopsModel() const { return model; }
    // The stop whose handle lies under a viewport point, or null.
    QtGradientStop *stopAt(const QPointF &point) const;
    double toViewport(double position) const;
    double fromViewport(int x) const;
    int markerSizeInPixels() const { return int(markerSize); }
    // The stops a running drag moves (empty outside a drag).
    QList<QtGradientStop *> draggedStops() const { return dragOffsets.keys(); }

    bool mousePressed = false;

signals:
    void zoomChanged(double zoom);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void mouseClickEvent(QMouseEvent *event);
    QtGradientStop *newStop(const QPoint &point);
    void setupMove(QtGradientStop *stop, int x);
    void repaint() { viewport()->update(); }
    void slotStopAdded(QtGradientStop *stop);
    void slotStopRemoved(QtGradientStop *stop);
    void slotCurrentStopChanged(QtGradientStop *stop);

    QWidget *backgroundSource = nullptr;
    QtGradientStopsModel *model = nullptr;
    double markerSize = 0;
    int scrollUnits = 1000;
    bool dragging = false;
    int grabOffset = 0;
    QPoint pressPoint;
    QList<QtGradientStop *> paintOrder;
    QMap<QtGradientStop *, double> dragOffsets;
    QMap<double, QColor> overrunStops;
    QList<QMetaObject::Connection> connections;
};

// Paints a list of stops as a horizontal gradient over the whole widget.
class QtGradientWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QtGradientWidget(QWidget *parent = nullptr);
    QGradientStops gradientStops() const { return shownStops; }

public slots:
    void setGradientStops(const QGradientStops &stops);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QGradientStops shownStops;
};
} // namespace lumenta
