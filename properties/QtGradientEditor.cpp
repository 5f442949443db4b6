/*
 * Runs the gradient editor: lays out the form, loads a gradient into the stops model and carries
 * edits between model, colour button, position box and preview. An edit in the button or the box
 * goes to the model, whose signals come back to the controller; it works out the resulting stops
 * and emits gradientStopsChanged for the preview. Except for stopAdded, the model signals a change
 * before making it, so the slots apply the announced change to a copy of the old stops. The
 * results are read from the preview and the fill type box.
 */
#include "properties/QtGradientEditor.h"

#include "properties/FillCommon.h"
#include "properties/QtColorButton.h"
#include "properties/QtGradientStopsWidget.h"
#include "services/CMultiLanguage.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace lumenta
{
static QLabel *label(QWidget *parent, const char *name, const QRect &geometry, bool right = true)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    if (right)
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

void Ui_QtGradientEditor::setupUi(QDialog *dialog)
{
    // The constructor looks up the language section and the tooltips under this name, so it must
    // be set before that. A name given earlier is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("QtGradientEditor"));
    dialog->resize(365, 233);
    dialog->setMinimumSize(365, 200);
    dialog->setWhatsThis(QStringLiteral("0"));
    frame = new QFrame(dialog);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(10, 0, 341, 41);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto *vbox = new QVBoxLayout(frame);
    vbox->setContentsMargins(0, 0, 0, 0);
    gradientWidget = new QtGradientWidget(frame);
    gradientWidget->setObjectName(QStringLiteral("gradientWidget"));
    gradientWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    vbox->addWidget(gradientWidget);
    gradientStopsWidget = new QtGradientStopsWidget(dialog);
    gradientStopsWidget->setObjectName(QStringLiteral("gradientStopsWidget"));
    gradientStopsWidget->setGeometry(10, 40, 341, 21);
    groupSettings = new QGroupBox(dialog);
    groupSettings->setObjectName(QStringLiteral("groupSettings"));
    groupSettings->setGeometry(10, 64, 341, 61);
    groupSettings->setStyleSheet(QStringLiteral("QGroupBox\n{\n    border: 1px solid rgb(204, 204, 204);\n}\n"));
    colorLabel = label(groupSettings, "colorLabel", QRect(10, 26, 71, 29));
    colorButton = new QtColorButton(groupSettings);
    colorButton->setObjectName(QStringLiteral("colorButton"));
    colorButton->setGeometry(90, 26, 61, 25);
    colorButton->setWhatsThis(QStringLiteral("0"));
    labPosition = label(groupSettings, "labPosition", QRect(160, 31, 81, 16));
    positionBox = new QLineEdit(groupSettings);
    positionBox->setObjectName(QStringLiteral("positionBox"));
    positionBox->setGeometry(250, 26, 61, 25);
    label_2 = label(groupSettings, "label_2", QRect(320, 28, 51, 20), false);
    labGradientStyle = label(dialog, "labGradientStyle", QRect(20, 140, 221, 21));
    fillType = new QComboBox(dialog);
    fillType->setObjectName(QStringLiteral("fillType"));
    fillType->setGeometry(250, 140, 91, 21);
    // One entry for each index that initFillType can choose; the texts are empty at this point.
    for (int i = 0; i < 4; ++i)
        fillType->addItem(QString());
    fillType->setCurrentIndex(0);
    FillCommon::okCancelRow(dialog, QRect(181, 190, 178, 32), &cancel, &ok);
}

QtGradientStopsController::QtGradientStopsController(QObject *parent) : QObject(parent) {}

// Call it once, after setupUi and before setGradientStops, because it creates the model and
// connects its signals. The form is kept by pointer and must live as long as the controller uses
// it.
void QtGradientStopsController::setUi(Ui_QtGradientEditor *form)
{
    m_ui = form;
    m_ui->positionBox->setValidator(new QIntValidator(0, 100, this));
    m_model = new QtGradientStopsModel(this);
    m_ui->gradientStopsWidget->setGradientStopsModel(m_model);
    connect(m_model, &QtGradientStopsModel::currentStopChanged, this, &QtGradientStopsController::slotCurrentStopChanged);
    connect(m_model, &QtGradientStopsModel::stopMoved, this, &QtGradientStopsController::slotStopMoved);
    connect(m_model, &QtGradientStopsModel::stopsSwapped, this, &QtGradientStopsController::slotStopsSwapped);
    connect(m_model, &QtGradientStopsModel::stopChanged, this, &QtGradientStopsController::slotStopChanged);
    // Selecting changes no stop, so the preview needs no update, only the position box.
    connect(m_model, &QtGradientStopsModel::stopSelected, this, [this] { scheduleRefresh(); });
    connect(m_model, &QtGradientStopsModel::stopAdded, this, &QtGradientStopsController::slotStopAdded);
    connect(m_model, &QtGradientStopsModel::stopRemoved, this, &QtGradientStopsController::slotStopRemoved);
    connect(m_ui->colorButton, &QtColorButton::colorChanged, this, &QtGradientStopsController::slotChangeColor);
    connect(m_ui->positionBox, &QLineEdit::textChanged, this, &QtGradientStopsController::slotChangePosition);
    m_ui->positionBox->setEnabled(false);
}

// Replaces all stops and makes the first one added current. addStop returns null for a taken
// position, so of two stops at 0.5 the first stays and the second is left out.
void QtGradientStopsController::setGradientStops(const QGradientStops &stops)
{
    m_model->clear();
    QtGradientStop *first = nullptr;
    for (const QGradientStop &s : stops) {
        QtGradientStop *added = m_model->addStop(s.first, s.second);
        if (!first)
            first = added;
    }
    if (first)
        m_model->setCurrentStop(first);
}

// The map sorts by position, and being a copy it can be changed by the slots without touching the
// model.
QtGradientStopsController::ColorMap QtGradientStopsController::stopsData() const
{
    ColorMap data;
    const QtGradientStopsModel::PositionStopMap stops = m_model->stops();
    for (QtGradientStop *stop : stops)
        data.insert(stop->position(), stop->color());
    return data;
}

QGradientStops QtGradientStopsController::makeGradientStops(const ColorMap &data)
{
    QGradientStops stops;
    for (auto it = data.constBegin(); it != data.constEnd(); ++it)
        stops << QGradientStop(it.key(), it.value());
    return stops;
}

QGradientStops QtGradientStopsController::gradientStops() const
{
    return makeGradientStops(stopsData());
}

// Waits until control is back in the event loop. The model signals before it stores its new state,
// so reading currentStop at once would fill the box from the old stop or position.
void QtGradientStopsController::scheduleRefresh()
{
    QTimer::singleShot(0, this, &QtGradientStopsController::slotUpdatepositionBox);
}

void QtGradientStopsController::slotCurrentStopChanged(QtGradientStop *stop)
{
    if (!stop) {
        m_ui->positionBox->setEnabled(false);
        return;
    }
    m_ui->positionBox->setEnabled(true);
    scheduleRefresh();
    m_ui->colorButton->setColor(stop->color());
}

// The stop still reports its old position here: a move from 0.2 to 0.5 removes key 0.2 and puts
// the same colour at 0.5.
void QtGradientStopsController::slotStopMoved(QtGradientStop *stop, qreal newPos)
{
    ColorMap data = stopsData();
    data.remove(stop->position());
    data[newPos] = stop->color();
    // The text is rewritten only while the strip has the mouse pressed, so a move typed into the
    // box does not change the text being typed.
    if (m_ui->gradientStopsWidget->mousePressed)
        scheduleRefresh();
    emit gradientStopsChanged(makeGradientStops(data));
}

// Both stops still have their old positions, so the colours are crossed instead, which gives the
// same gradient.
void QtGradientStopsController::slotStopsSwapped(QtGradientStop *stop1, QtGradientStop *stop2)
{
    ColorMap data = stopsData();
    data[stop1->position()] = stop2->color();
    data[stop2->position()] = stop1->color();
    scheduleRefresh();
    emit gradientStopsChanged(makeGradientStops(data));
}

void QtGradientStopsController::slotStopChanged(QtGradientStop *stop, const QColor &newColor)
{
    ColorMap data = stopsData();
    data[stop->position()] = newColor;
    // The button stands for the current stop alone, so changes to other selected stops do not
    // reach it.
    if (stop == m_model->currentStop())
        m_ui->colorButton->setColor(newColor);
    emit gradientStopsChanged(makeGradientStops(data));
}

// The model already holds the stop by now, so the assignment repeats an entry stopsData has
// returned.
void QtGradientStopsController::slotStopAdded(QtGradientStop *stop)
{
    ColorMap data = stopsData();
    data[stop->position()] = stop->color();
    emit gradientStopsChanged(makeGradientStops(data));
}

// The stop is still in the model and alive here, so it has to be taken out of the copy.
void QtGradientStopsController::slotStopRemoved(QtGradientStop *stop)
{
    ColorMap data = stopsData();
    data.remove(stop->position());
    emit gradientStopsChanged(makeGradientStops(data));
}

void QtGradientStopsController::slotUpdatepositionBox()
{
    QtGradientStop *cur = m_model->currentStop();
    if (!cur)
        return;
    // Blocking signals keeps a mere display update from moving the stop: at 0.337 the box gets 33,
    // and slotChangePosition would then shift the stop to 0.33.
    const bool blocked = m_ui->positionBox->blockSignals(true);
    const int value = int(cur->position() * 100);
    if (m_ui->positionBox->text().toInt() != value)
        m_ui->positionBox->setText(QStringLiteral("%1").arg(value));
    m_ui->positionBox->blockSignals(blocked);
}

// Colours the current stop and then the other selected ones. Each real change emits its own
// signal, so the preview is told once per stop.
void QtGradientStopsController::slotChangeColor(const QColor &colour)
{
    QtGradientStop *cur = m_model->currentStop();
    if (!cur)
        return;
    m_model->changeStop(cur, colour);
    for (QtGradientStop *stop : m_model->selectedStops())
        if (stop != cur)
            m_model->changeStop(stop, colour);
}

// Turns percent into a position: "25" moves the current stop to 0.25. Text that is no number, such
// as an emptied box, counts as 0.
void QtGradientStopsController::slotChangePosition(const QString &text)
{
    if (!m_model->currentStop())
        return;
    m_model->moveStops(text.toInt() / 100.0);
}

// The gradient must not be null. The form has to exist before initFillType and setUi use it, and
// the preview is connected before the stops are loaded.
QtGradientEditor::QtGradientEditor(QDialog *parent, const QLinearGradient *gradient) : QDialog(parent)
{
    ui.setupUi(this);
    initFillType(gradient);
    m_controller = new QtGradientStopsController(this);
    m_controller->setUi(&ui);
    connect(m_controller, &QtGradientStopsController::gradientStopsChanged, ui.gradientWidget,
            &QtGradientWidget::setGradientStops);
    const QGradientStops stops = gradient->stops();
    m_controller->setGradientStops(stops);
    // Loading has already sent the preview one list per added stop; this passes the gradient's own
    // list, including stops the model left out as duplicates.
    ui.gradientWidget->setGradientStops(stops);
    if (gLanguage)
        gLanguage->LoadLanguage(this, objectName());
    ui.gradientWidget->setToolTip(FillCommon::text(objectName(), QStringLiteral("gradientWidget_tip")));
    ui.gradientStopsWidget->setToolTip(FillCommon::text(objectName(), QStringLiteral("gradientStopsWidget_tip")));
    ui.colorButton->setToolTip(FillCommon::text(objectName(), QStringLiteral("colorButton_tip")));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

QtGradientEditor::~QtGradientEditor() = default;

int QtGradientEditor::returnFillType() const
{
    return ui.fillType->currentIndex();
}

QGradientStops QtGradientEditor::gradientStops() const
{
    return ui.gradientWidget->gradientStops();
}

// Reads the direction from the end points: (0,0) to (1,0) gives 0, (0,0) to (0,1) gives 1, (0,0)
// to (1,1) gives 2 and (0,1) to (1,0) gives 3. If nothing matches, the index stays as it was,
// which is 0 after setupUi.
void QtGradientEditor::initFillType(const QLinearGradient *gradient)
{
    const QPointF s = gradient->start(), f = gradient->finalStop();
    const bool atOrigin = std::fabs(s.x()) <= 1e-12 && std::fabs(s.y()) <= 1e-12;
    if (atOrigin && f.x() > 0 && f.y() == 0)
        ui.fillType->setCurrentIndex(0);
    if (atOrigin && f.x() == 0 && f.y() > 0)
        ui.fillType->setCurrentIndex(1);
    if (atOrigin && f.x() > 0 && f.y() > 0)
        ui.fillType->setCurrentIndex(2);
    if (s.x() == 0 && s.y() > 0 && f.x() > 0 && f.y() == 0)
        ui.fillType->setCurrentIndex(3);
}
} // namespace lumenta
