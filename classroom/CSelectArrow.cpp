#include "classroom/CSelectArrow.h"

#include "classroom/ScreenToolTexts.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

CSelectArrow::CSelectArrow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CSelectArrow"));
    setFixedSize(230, 110);
    const QString s = QStringLiteral("arrow");
    auto *angle = new QLabel(ScreenToolTexts::text(s, QStringLiteral("ArrowAngle")), this);
    angle->setObjectName(QStringLiteral("angle"));
    angle->setGeometry(10, 40, 54, 12);
    spinBox = new QSpinBox(this);
    spinBox->setObjectName(QStringLiteral("spinBox"));
    spinBox->setGeometry(70, 40, 51, 21);
    spinBox->setRange(0, 360);
    OK = new QPushButton(ScreenToolTexts::text(s, QStringLiteral("OK")), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setGeometry(130, 10, 75, 23);
    cancel = new QPushButton(ScreenToolTexts::text(s, QStringLiteral("CANCEL")), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setGeometry(130, 70, 75, 23);
    setWindowTitle(ScreenToolTexts::text(s, QStringLiteral("Title")));
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setWindowFlags(Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
}

void CSelectArrow::setAngle(int angle)
{
    spinBox->setValue(angle);
}

int CSelectArrow::getangle() const
{
    return spinBox->value();
}
