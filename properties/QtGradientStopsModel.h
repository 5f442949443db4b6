#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>

// The gradient editor's classes live in their own namespace so that they
// never meet the toolkit's own symbols of similar names.
namespace lumenta
{
// One colour stop of a gradient; only its model creates and deletes it.
class QtGradientStop
{
public:
    double position() const { return m_position; }
    void setPosition(double p) { m_position = p; }
    QColor color() const { return m_color; }
    void setColor(const QColor &c) { m_color = c; }

private:
    double m_position = 0;
    QColor m_color = Qt::white;
};

// The stops of the gradient being edited: unique positions in [0, 1], one
// current stop, any number of selected stops. Every signal but stopAdded
// comes before the change, so receivers still see the old state.
class QtGradientStopsModel : public QObject
{
    Q_OBJECT
public:
    using PositionStopMap = QMap<double, QtGradientStop *>;

    explicit QtGradientStopsModel(QObject *parent = nullptr);
    ~QtGradientStopsModel() override;

    QtGradientStop *addStop(double pos, const QColor &color);
    void removeStop(QtGradientStop *stop);
    void moveStop(QtGradientStop *stop, double newPos);
    void moveStops(double newPosition);
    void swapStops(QtGradientStop *stop1, QtGradientStop *stop2);
    void flipAll();
    void changeStop(QtGradientStop *stop, const QColor &newColor);
    void selectStop(QtGradientStop *stop, bool selected);
    void setCurrentStop(QtGradientStop *stop);
    void selectAll();
    void clearSelection();
    void deleteStops();
    void clear();

    PositionStopMap stops() const { return byPosition; }
    QtGradientStop *at(double pos) const { return byPosition.value(pos, nullptr); }
    bool isSelected(QtGradientStop *stop) const { return selection.contains(stop); }
    QList<QtGradientStop *> selectedStops() const { return selection.keys(); }
    QtGradientStop *currentStop() const { return current; }
    QtGradientStop *firstSelected() const;
    QtGradientStop *lastSelected() const;
    QColor color(double pos) const;
    QtGradientStopsModel *clone() const;

signals:
    void stopAdded(lumenta::QtGradientStop *stop);
    void stopRemoved(lumenta::QtGradientStop *stop);
    void stopMoved(lumenta::QtGradientStop *stop, qreal newPos);
    void stopsSwapped(lumenta::QtGradientStop *stop1, lumenta::QtGradientStop *stop2);
    void stopChanged(lumenta::QtGradientStop *stop, const QColor &newColor);
    void stopSelected(lumenta::QtGradientStop *stop, bool selected);
    void currentStopChanged(lumenta::QtGradientStop *stop);

private:
    bool owns(QtGradientStop *stop) const { return stop && byStop.contains(stop); }

    PositionStopMap byPosition;
    QMap<QtGradientStop *, double> byStop;
    QMap<QtGradientStop *, bool> selection;
    QtGradientStop *current = nullptr;
};
} // namespace lumenta
