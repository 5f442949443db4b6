/*
 * Builds the small attribute widgets with fixed geometry and object names, and moves their values
 * in and out. Each constructor makes its controls as children of the module or of an inner holder,
 * so Qt deletes them with the module. The number modules only pass names, geometry and a range to
 * CSpinAttriModule, which does the work for them. Colour and unit also react to input while shown:
 * the first runs a colour dialog, the second trims typed text. None of the modules emits a change
 * signal, so values have to be fetched through the getters.
 */
#include "properties/PropertyModules.h"

#include "properties/FillCommon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

using FillCommon::rightLabel;

CColorAttriModule::CColorAttriModule(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CColorAttriModule"));
    resize(269, 33);
    rightLabel(this, "lblColorName", QRect(0, 4, 110, 25));
    btnChangeColor = new QPushButton(this);
    btnChangeColor->setObjectName(QStringLiteral("btnChangeColor"));
    btnChangeColor->setGeometry(170, 3, 85, 27);
    lblColorPaintBox = new QLabel(this);
    lblColorPaintBox->setObjectName(QStringLiteral("lblColorPaintBox"));
    lblColorPaintBox->setGeometry(110, 4, 50, 25);
    lblColorPaintBox->setCursor(Qt::PointingHandCursor);
    lblColorPaintBox->setFrameShape(QFrame::Box);
    lblColorPaintBox->setFrameShadow(QFrame::Sunken);
    lblColorPaintBox->setWhatsThis(QStringLiteral("0"));
    // A QLabel has no clicked signal, so mouse presses on the swatch are caught by eventFilter.
    lblColorPaintBox->installEventFilter(this);
    connect(btnChangeColor, &QPushButton::clicked, this, &CColorAttriModule::ChangeColor);
    // Paints the default black. It must follow the creation of the label, which setColor styles.
    setColor(colour);
}

// Keeps the whole colour, alpha included, but the swatch shows only red, green and blue: red with
// alpha 128 is stored as such and painted as rgb(255, 0, 0).
void CColorAttriModule::setColor(const QColor &c)
{
    colour = c;
    lblColorPaintBox->setStyleSheet(
        QStringLiteral("background-color: rgb(%1, %2, %3);").arg(c.red()).arg(c.green()).arg(c.blue()));
}

// Runs from the button and from a swatch click. A cancelled dialog gives an invalid colour, which
// leaves the old one in place.
void CColorAttriModule::ChangeColor()
{
    QColor picked = FillCommon::runColorDialog(colour, this);
    if (!picked.isValid())
        return;
    // Drops any transparency picked in the dialog, so a colour chosen here is opaque.
    picked.setAlpha(255);
    setColor(picked);
}

// The type test has to come before the cast, since only then is the event known to be a
// QMouseEvent. Returning false lets the label handle the press as well. With swatchClicks off, the
// button still opens the dialog.
bool CColorAttriModule::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblColorPaintBox && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && swatchClicks)
        ChangeColor();
    return false;
}

CSpinAttriModule::CSpinAttriModule(QWidget *parent, const char *name, QSize size, const char *label,
                                   QRect labelGeometry, const char *spinName, QRect spinGeometry, int minimum,
                                   int maximum)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    resize(size);
    rightLabel(this, label, labelGeometry);
    spin = new QSpinBox(this);
    spin->setObjectName(QString::fromLatin1(spinName));
    spin->setGeometry(spinGeometry);
    // The Tab key and the mouse wheel do not give the spin box focus, only a click does.
    spin->setFocusPolicy(Qt::ClickFocus);
    // A range that leaves out the initial 0 moves the value at once, so a new CPenWidthModule
    // starts at 1.
    spin->setRange(minimum, maximum);
}

// Out-of-range values go to the nearest limit: a pen width of 0 becomes 1, and 15 becomes 10.
void CSpinAttriModule::setValue(int v)
{
    spin->setValue(qBound(spin->minimum(), v, spin->maximum()));
}

int CSpinAttriModule::value() const
{
    return spin->value();
}

CPenWidthModule::CPenWidthModule(QWidget *parent)
    : CSpinAttriModule(parent, "CPenWidthModule", QSize(216, 29), "lblPenWidth", QRect(0, 4, 110, 25),
                       "spinPenWidth", QRect(110, 3, 50, 25), 1, 10)
{
}

// Alpha is held as 0 to 100 here, not as the 0 to 255 of a QColor.
CalphaModuleAttri::CalphaModuleAttri(QWidget *parent)
    : CSpinAttriModule(parent, "CalphaModuleAttri", QSize(226, 29), "lblAlpha", QRect(-1, 3, 110, 25),
                       "spinAlpha", QRect(110, 3, 50, 25), 0, 100)
{
    auto *percent = new QLabel(this);
    percent->setObjectName(QStringLiteral("lblAlphaP"));
    percent->setGeometry(167, 7, 16, 17);
}

CDigitModule::CDigitModule(QWidget *parent)
    : CSpinAttriModule(parent, "CDigitModule", QSize(170, 31), "lblDigit", QRect(0, 3, 75, 25), "spinDigit",
                       QRect(85, 3, 50, 25), 0, 3)
{
}

CWidthHeightModule::CWidthHeightModule(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CWidthHeightModule"));
    resize(175, 63);
    auto *holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("layoutWidget"));
    holder->setGeometry(0, 0, 171, 62);
    auto *grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *lw = new QLabel(holder);
    lw->setObjectName(QStringLiteral("lblWidth"));
    lw->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spinWidth = new QSpinBox(holder);
    spinWidth->setObjectName(QStringLiteral("spinWidth"));
    // Without a range of its own, the spin box would keep Qt's default maximum of 99 and cut a
    // width of 640 down to it.
    spinWidth->setRange(0, 10000);
    auto *lh = new QLabel(holder);
    lh->setObjectName(QStringLiteral("lblHeight"));
    lh->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spinHeight = new QSpinBox(holder);
    spinHeight->setObjectName(QStringLiteral("spinHeight"));
    spinHeight->setRange(0, 10000);
    grid->addWidget(lw, 0, 0);
    grid->addWidget(spinWidth, 0, 1);
    grid->addWidget(lh, 1, 0);
    grid->addWidget(spinHeight, 1, 1);
}

// QSpinBox clamps by itself, so 12000 is kept as 10000.
void CWidthHeightModule::setWidth(int w) { spinWidth->setValue(w); }
void CWidthHeightModule::setHeight(int h) { spinHeight->setValue(h); }
int CWidthHeightModule::getWidth() const { return spinWidth->value(); }
int CWidthHeightModule::getHeight() const { return spinHeight->value(); }

CUnitModule::CUnitModule(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CUnitModule"));
    resize(181, 30);
    comUnit = new QComboBox(this);
    comUnit->setObjectName(QStringLiteral("comUnit"));
    // Editable, so that a unit outside the four listed ones can be typed.
    comUnit->setEditable(true);
    comUnit->setGeometry(85, 3, 85, 25);
    rightLabel(this, "lblUnit", QRect(0, 3, 75, 25));
    comUnit->addItems({QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("inch"), QStringLiteral("pix")});
    connect(comUnit, &QComboBox::editTextChanged, this, &CUnitModule::on_comUnit_editTextChanged);
}

// Cuts before the text reaches the box: "inches" becomes "inch". The list of units is left as it
// is.
void CUnitModule::setUnit(const QString &unit)
{
    comUnit->setEditText(unit.left(4));
}

// For an editable combo box this is the edit text, so a typed unit comes back even if the list
// lacks it.
QString CUnitModule::getUnit() const
{
    return comUnit->currentText();
}

// Setting the text fires this slot again, now with four characters, so the nested call does
// nothing and the recursion ends.
void CUnitModule::on_comUnit_editTextChanged(const QString &text)
{
    if (text.size() >= 5)
        comUnit->setEditText(text.left(4));
}

CShowDigitUnitModule::CShowDigitUnitModule(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CShowDigitUnitModule"));
    resize(250, 23);
    chkShowDigitUnit = new QCheckBox(this);
    chkShowDigitUnit->setObjectName(QStringLiteral("chkShowDigitUnit"));
    chkShowDigitUnit->setGeometry(40, 0, 150, 22);
}

void CShowDigitUnitModule::setShowDigitUnit(bool show) { chkShowDigitUnit->setChecked(show); }
bool CShowDigitUnitModule::getShowDigitUnit() const { return chkShowDigitUnit->isChecked(); }

CDividerStyle::CDividerStyle(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CDividerStyle"));
    resize(175, 30);
    auto *holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("layoutWidget"));
    holder->setGeometry(30, 0, 138, 37);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(holder);
    label->setObjectName(QStringLiteral("lblDividerStyle"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    comDividerStyle = new QComboBox(holder);
    comDividerStyle->setObjectName(QStringLiteral("comDividerStyle"));
    // Two entries, for styles 0 and 1, without text at this point. The first one added becomes
    // current, so a new module reports style 0.
    comDividerStyle->addItem(QString());
    comDividerStyle->addItem(QString());
    row->addWidget(label);
    row->addWidget(comDividerStyle);
}

void CDividerStyle::setStyle(int style) { comDividerStyle->setCurrentIndex(style); }
int CDividerStyle::getStyle() const { return comDividerStyle->currentIndex(); }
