#include "classroom/Slider.h"

#include "classroom/ScreenToolTexts.h"
#include "engine/menus/ModalRun.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <cmath>

Slider::Slider(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Slider"));
    resize(373, 243);
    ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setGeometry(180, 190, 85, 27);
    cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setGeometry(270, 190, 85, 27);
    sliderbox = new QSlider(Qt::Horizontal, this);
    sliderbox->setObjectName(QStringLiteral("sliderbox"));
    sliderbox->setGeometry(40, 100, 221, 41);
    sliderbox->setLayoutDirection(Qt::LeftToRight);
    clarityvalue = new QLabel(this);
    clarityvalue->setObjectName(QStringLiteral("clarityvalue"));
    clarityvalue->setGeometry(280, 110, 54, 21);

    ok->setText(ScreenToolTexts::text(QStringLiteral("blank"), QStringLiteral("okbtn")));
    cancel->setText(ScreenToolTexts::text(QStringLiteral("blank"), QStringLiteral("cancelbtn")));
    sliderbox->setRange(20, 99);
    sliderbox->setValue(99);
    setWindowFlags(Qt::WindowStaysOnTopHint);
    value = 0.99;
    clarityvalue->setNum(0);
    connect(sliderbox, &QSlider::valueChanged, this, &Slider::getvalue);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Slider::getvalue(int position)
{
    value = position / 100.0;
    // The right end reads 0 rather than the 1 that 100 - 99 would give.
    if (position == sliderbox->maximum())
        clarityvalue->setNum(0);
    else
        clarityvalue->setNum(100 - value * 100);
}

void Slider::previewOn(QWidget *owner)
{
    connect(sliderbox, &QSlider::valueChanged, owner,
            [owner](int position) { owner->setWindowOpacity(position / 100.0); });
}

bool Slider::chooseOpacity(QWidget *owner, double &remembered)
{
    // Rounded, not truncated: 0.57 * 100 lies just under 57, and truncating
    // would move the opacity a step each time the dialog opened.
    const int position = int(std::lround(remembered * 100));
    sliderbox->setValue(position);
    value = sliderbox->value() / 100.0;
    clarityvalue->setNum(100 - position);
    const bool accepted = ModalRun::execDialog(this) == QDialog::Accepted;
    if (accepted)
        remembered = value;
    owner->setWindowOpacity(remembered);
    return accepted;
}
