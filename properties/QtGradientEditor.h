/*
 * Declares the gradient editor dialog, the struct with its widgets and the controller that links
 * them to the stops model. The dialog holds the struct by value and the controller as a child
 * object, and the controller keeps a pointer back to that struct. A gradient goes in through the
 * constructor; the edited result comes out through returnFillType and gradientStops.
 */
#pragma once

#include "properties/QtGradientStopsModel.h"

#include <QDialog>
#include <QGradient>
#include <QMap>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumenta
{
class QtColorButton;
class QtGradientStopsWidget;
class QtGradientWidget;

// The editor's widgets.
struct Ui_QtGradientEditor
{
    QFrame *frame = nullptr;
    QtGradientWidget *gradientWidget = nullptr;
    QtGradientStopsWidget *gradientStopsWidget = nullptr;
    QGroupBox *groupSettings = nullptr;
    QLabel *colorLabel = nullptr;
    QtColorButton *colorButton = nullptr;
    QLabel *labPosition = nullptr;
    QLineEdit *positionBox = nullptr;
    QLabel *label_2 = nullptr;
    QLabel *labGradientStyle = nullptr;
    QComboBox *fillType = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *ok = nullptr;

    // Fills the pointers above. They are null until then, so nothing may use the form earlier.
    void setupUi(QDialog *dialog);
};

// Keeps the stops model, the strip, the preview, the colour button and the
// position box in step.
class QtGradientStopsController : public QObject
{
    Q_OBJECT
public:
    explicit QtGradientStopsController(QObject *parent = nullptr);

    // Must come before the other calls, which use the model and form it sets.
    void setUi(Ui_QtGradientEditor *form);
    void setGradientStops(const QGradientStops &stops);
    QGradientStops gradientStops() const;
    QtGradientStopsModel *model() const { return m_model; }

signals:
    // Carries the complete list, sorted by position, as it stands once the announced change is
    // done.
    void gradientStopsChanged(const QGradientStops &stops);

private:
    using ColorMap = QMap<double, QColor>;
    ColorMap stopsData() const;
    static QGradientStops makeGradientStops(const ColorMap &data);
    void scheduleRefresh();

    void slotCurrentStopChanged(QtGradientStop *stop);
    void slotStopMoved(QtGradientStop *stop, qreal newPos);
    void slotStopsSwapped(QtGradientStop *stop1, QtGradientStop *stop2);
    void slotStopChanged(QtGradientStop *stop, const QColor &newColor);
    void slotStopAdded(QtGradientStop *stop);
    void slotStopRemoved(QtGradientStop *stop);
    void slotUpdatepositionBox();
    void slotChangeColor(const QColor &colour);
    void slotChangePosition(const QString &text);

    // Created in setUi as a child of the controller, which deletes it.
    QtGradientStopsModel *m_model = nullptr;
    // Not owned; it points to the dialog's ui member.
    Ui_QtGradientEditor *m_ui = nullptr;
};

// The modal gradient editor: colour stops and one of four fill directions
// (0 horizontal, 1 vertical, 2 diagonal down, 3 diagonal up).
class QtGradientEditor : public QDialog
{
    Q_OBJECT
public:
    // Reads the gradient during construction and keeps no pointer to it.
    QtGradientEditor(QDialog *parent, const QLinearGradient *gradient);
    ~QtGradientEditor() override;

    int returnFillType() const;
    // Taken from the preview widget, not from the stops model.
    QGradientStops gradientStops() const;
    void initFillType(const QLinearGradient *gradient);
    const Ui_QtGradientEditor &form() const { return ui; }
    QtGradientStopsController *controller() const { return m_controller; }

private:
    Ui_QtGradientEditor ui;
    QtGradientStopsController *m_controller = nullptr;
};
} // namespace lumenta
