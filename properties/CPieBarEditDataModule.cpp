/*
 * Builds the form for one chart item and moves values between plain types and its input widgets.
 * Setters put a value into a widget and getters read it back, so the widgets themselves are the
 * storage. The colour lives in a dynamic property on its button, written by showButtonColour and
 * read by buttonColour. The OK and Cancel slots end the dialog with 1 or 0, which a caller gets
 * from exec().
 */
#include "properties/CPieBarEditDataModule.h"

#include "document/CCommonUse.h"
#include "properties/FillCommon.h"
#include "services/CMultiLanguage.h"

#include <QColorDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleFactory>

namespace {
const char kShownColour[] = "shownColour";
} // namespace

QLabel *rightLabel(QWidget *parent, const char *name, const QString &text, QRect geometry)
{
    QLabel *l = FillCommon::rightLabel(parent, name, geometry);
    l->setText(text);
    return l;
}

QSpinBox *percentSpin(QWidget *parent, const char *name, QRect geometry)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setGeometry(geometry);
    s->setRange(0, 99);
    return s;
}

// Writes both the look and the property, so that the button shows the same colour that
// buttonColour later returns. A null button or an invalid colour changes nothing, and the earlier
// colour stays.
void showButtonColour(QPushButton *button, QColor colour)
{
    if (!button || !colour.isValid())
        return;
    // Transparency is entered in a spin box of its own, so a colour with alpha 128 is shown and
    // stored here with 255.
    colour.setAlpha(255);
    button->setStyleSheet(CCommonUse::getStyleSheet(colour, 0, true));
    button->setProperty(kShownColour, colour);
}

QColor buttonColour(const QPushButton *button)
{
    // A button that lacks the property yields an invalid colour, which turns into white below, as
    // does a null button.
    QColor c = button ? button->property(kShownColour).value<QColor>() : QColor();
    if (!c.isValid())
        c = Qt::white;
    c.setAlpha(255);
    return c;
}

QColor pickColour()
{
    QColorDialog dialog;
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted)
        return QColor();
    return dialog.selectedColor();
}

CPieBarEditDataModule::CPieBarEditDataModule(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CPieBarEditDataModule"));
    resize(315, 183);
    setMinimumSize(290, 183);
    setMaximumSize(350, 183);
    setWindowTitle(QStringLiteral("Form"));
    rightLabel(this, "lblTitle", QStringLiteral("名称："), QRect(6, 9, 101, 20));
    rightLabel(this, "lblValue", QStringLiteral("值："), QRect(6, 45, 101, 20));
    rightLabel(this, "lblAlpha", QStringLiteral("透明度："), QRect(6, 78, 101, 20));
    rightLabel(this, "lblColor", QStringLiteral("颜色："), QRect(6, 112, 101, 20));
    edtTitle = new QLineEdit(this);
    edtTitle->setObjectName(QStringLiteral("edtTitle"));
    edtTitle->setGeometry(110, 6, 191, 27);
    edtTitle->setMaxLength(5);
    edtValue = new QLineEdit(this);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    edtValue->setGeometry(110, 41, 191, 27);
    spinAlpha = percentSpin(this, "spinAlpha", QRect(110, 75, 71, 27));
    auto *percent = new QLabel(QStringLiteral("%"), this);
    percent->setObjectName(QStringLiteral("lblAlphaP"));
    percent->setGeometry(190, 80, 21, 17);
    btnColorPaintBox = new QPushButton(this);
    btnColorPaintBox->setObjectName(QStringLiteral("btnColorPaintBox"));
    btnColorPaintBox->setGeometry(110, 108, 51, 25);
    btnColorPaintBox->setWhatsThis(QStringLiteral("1"));
    btnColorPaintBox->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(50, 150, 98, 27);
    btnCancel->setAutoDefault(false);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(179, 150, 98, 27);
    btnOK->setDefault(true);
    // Pairs a slot such as on_btnOK_clicked with the child named btnOK, so it must run after the
    // children exist and have their object names.
    QMetaObject::connectSlotsByName(this);

    setWindowFlags(Qt::WindowTitleHint | Qt::WindowStaysOnTopHint | Qt::Dialog);
    btnColorPaintBox->setStyle(QStyleFactory::create(QStringLiteral("windows")));
    showButtonColour(btnColorPaintBox, QColor(0, 255, 0));
    // Limits typing to whole numbers from 0 to 999999; the validator does not check text that
    // setPieBarValue sets.
    edtValue->setValidator(new QIntValidator(0, 999999, this));
    if (gLanguage)
        gLanguage->LoadLanguage(this, QStringLiteral("CPieBarEditDataModule"));
}

CPieBarEditDataModule::~CPieBarEditDataModule() = default;

void CPieBarEditDataModule::setPieBarName(const QString &name)
{
    edtTitle->setText(name);
}

void CPieBarEditDataModule::setPieBarValue(int value)
{
    edtValue->setText(QString::number(value));
}

void CPieBarEditDataModule::setPieBarAlpha(int percent)
{
    // The spin box clamps to its range of 0 to 99, so 100 is stored as 99.
    spinAlpha->setValue(percent);
}

void CPieBarEditDataModule::setPieBarColor(QColor colour)
{
    showButtonColour(btnColorPaintBox, colour);
}

QString CPieBarEditDataModule::getPieBarName() const
{
    return edtTitle->text();
}

int CPieBarEditDataModule::getPieBarValue() const
{
    // toInt gives 0 for text that is not a number, so an empty field counts as 0.
    return edtValue->text().toInt();
}

int CPieBarEditDataModule::getPieBarAlpha() const
{
    return spinAlpha->value();
}

QColor CPieBarEditDataModule::getPieBarColor() const
{
    return buttonColour(btnColorPaintBox);
}

void CPieBarEditDataModule::on_btnOK_clicked()
{
    // Ends exec() but does not delete the dialog, so the getters still work afterwards.
    done(1);
}

void CPieBarEditDataModule::on_btnCancel_clicked()
{
    done(0);
}

void CPieBarEditDataModule::on_btnColorPaintBox_clicked()
{
    const QColor c = pickColour();
    if (c.isValid())
        setPieBarColor(c);
}
