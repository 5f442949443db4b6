/*
 * Edits a hatch grid with live feedback: a change in a control leads to redraw(), which builds a
 * pen from the current values and paints the hatch into a pixmap used as the preview widget's
 * background. The caller loads the values through the setters, runs the dialog and reads them back
 * through the getters. Spacing is held in the spin box as small steps and converted to page units
 * only in its setter and getter.
 */
#include "properties/CFillBackGird.h"

#include "document/CFillAttributeClass.h"
#include "properties/CColorNameCombo.h"
#include "properties/CFillGirdModule.h"
#include "properties/FillCommon.h"
#include "services/CMultiLanguage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

using FillCommon::rightLabel;

CFillBackGird::CFillBackGird(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CFillBackGird"));
    setFixedSize(372, 600);
    setWhatsThis(QStringLiteral("0"));
    girdWidget = new QWidget(this);
    girdWidget->setObjectName(QStringLiteral("girdWidget"));
    girdWidget->setGeometry(20, 10, 331, 300);
    rightLabel(this, "labFrontColor", QRect(9, 330, 181, 20));
    front = new CColorNameCombo(this);
    front->setObjectName(QStringLiteral("frontColor"));
    front->setGeometry(200, 330, 101, 27);
    rightLabel(this, "labBackColor", QRect(9, 370, 181, 20));
    back = new CColorNameCombo(this);
    back->setObjectName(QStringLiteral("backColor"));
    back->setGeometry(200, 370, 101, 27);
    rightLabel(this, "labLineWidth", QRect(9, 410, 181, 20));
    width = new QSpinBox(this);
    width->setObjectName(QStringLiteral("lineWidth"));
    width->setGeometry(200, 410, 81, 27);
    width->setWhatsThis(QStringLiteral("0"));
    width->setRange(1, 10);
    rightLabel(this, "labLineSpace", QRect(10, 450, 181, 20));
    space = new QSpinBox(this);
    space->setObjectName(QStringLiteral("lineSpace"));
    space->setGeometry(200, 450, 80, 27);
    space->setWhatsThis(QStringLiteral("0"));
    space->setRange(1, 5);
    rightLabel(this, "labLineStyle", QRect(10, 490, 181, 20));
    style = new QComboBox(this);
    style->setObjectName(QStringLiteral("lineStyle"));
    style->setGeometry(200, 490, 141, 27);
    style->setWhatsThis(QStringLiteral("0"));
    // The icon size is taken from the combo's geometry, as is the pixmap in createLineStyle, so
    // the geometry must be set before this line and the loop below.
    style->setIconSize(QSize(style->width() - 50, style->height()));
    for (int j = 0; j < 5; ++j)
        style->addItem(createLineStyle(j), QStringLiteral("%1").arg(j + 1));
    style->setCurrentIndex(0);
    FillCommon::okCancelRow(this, QRect(160, 550, 178, 31), &cancel, &ok);
    // The starting colours are chosen before the signals are connected, so building the dialog
    // paints the preview once, in the explicit redraw() below.
    front->setCurrentIndex(5);
    back->setCurrentIndex(5);
    connect(front, &QComboBox::currentIndexChanged, this, &CFillBackGird::redraw);
    connect(back, &QComboBox::currentIndexChanged, this, &CFillBackGird::redraw);
    connect(width, &QSpinBox::valueChanged, this, &CFillBackGird::redraw);
    connect(space, &QSpinBox::valueChanged, this, &CFillBackGird::redraw);
    connect(style, &QComboBox::currentIndexChanged, this, &CFillBackGird::redraw);
    redraw();
    if (gLanguage)
        gLanguage->LoadLanguage(this, objectName());
}

void CFillBackGird::setFrontColor(const QString &name) { front->setColorName(name); }
void CFillBackGird::setBackColor(const QString &name) { back->setColorName(name); }
// The explicit redraw is needed for a colour without a name: the combo stores it only after its
// index has changed, and going from no selection to no selection sends no signal at all.
void CFillBackGird::setFrontColor(const QColor &colour) { front->setColor(colour); redraw(); }
void CFillBackGird::setBackColor(const QColor &colour) { back->setColor(colour); redraw(); }
QColor CFillBackGird::frontColor() const { return front->color(); }
QColor CFillBackGird::backColor() const { return back->color(); }
void CFillBackGird::setLineWidth(int w) { width->setValue(w); }
int CFillBackGird::lineWidth() const { return width->value(); }
// Whole steps only: 120 becomes 2 and reads back as 100. The spin box holds values to its range of
// 1 to 5, so anything under 50 becomes 50 and anything above 250 becomes 250.
void CFillBackGird::setLineSpace(int spacing) { space->setValue(spacing / 50); }
int CFillBackGird::lineSpace() const { return space->value() * 50; }
void CFillBackGird::setLineStyle(int s) { style->setCurrentIndex(s); }
int CFillBackGird::lineStyle() const { return style->currentIndex(); }

QIcon CFillBackGird::createLineStyle(int j) const
{
    QPixmap pixmap(style->width() - 50, style->height() / 2);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 2, CFillAttributeClass::penStyleOf(j)));
    painter.drawLine(0, pixmap.height() / 2, pixmap.width(), pixmap.height() / 2);
    return QIcon(pixmap);
}

void CFillBackGird::painterGird(int kind)
{
    QPen pen(frontColor());
    pen.setStyle(CFillAttributeClass::penStyleOf(style->currentIndex()));
    pen.setWidth(width->value());
    drawWidgetGird(pen, space->value(), kind);
}

void CFillBackGird::drawWidgetGird(const QPen &pen, int a, int kind)
{
    preview = QPixmap(girdWidget->size());
    preview.fill(backColor());
    QPainter painter(&preview);
    painter.setPen(pen);
    const int w = preview.width(), h = preview.height();
    // Kinds 0 to 5 map to hatches 1 to 6, and any other kind falls back to hatch 1. The spacing
    // scales with the preview: at 331 by 300 a step of 2 gives 66 by 60 pixels.
    CFillGirdModule::drawHatch(&painter, (kind >= 0 && kind <= 5) ? kind + 1 : 1, w, h, a * (w / 10),
                               a * (h / 10));
    // Painting has to end before the pixmap is copied into a brush.
    painter.end();
    QPalette palette = girdWidget->palette();
    // The Window brush is painted only because auto-fill is switched on below.
    palette.setBrush(QPalette::Window, QBrush(preview));
    girdWidget->setPalette(palette);
    girdWidget->setAutoFillBackground(true);
}
