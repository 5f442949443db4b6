#include "classroom/setrandom.h"

#include "classroom/ScreenToolTexts.h"
#include "services/CMultiLanguage.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>

setrandom::setrandom(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("setrandom"));
    resize(421, 242);
    setWindowTitle(QStringLiteral("Dialog"));
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    group->setGeometry(0, 0, 421, 241);
    group->setFlat(true);
    auto label = [&](const char *name, const QRect &r, Qt::Alignment align) {
        auto *l = new QLabel(group);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
        l->setAlignment(align);
        return l;
    };
    QLabel *max = label("max", QRect(10, 60, 121, 21), Qt::AlignRight | Qt::AlignVCenter);
    maxspinBox = new QSpinBox(group);
    maxspinBox->setObjectName(QStringLiteral("maxspinBox"));
    maxspinBox->setGeometry(140, 56, 51, 31);
    QLabel *number = label("number", QRect(200, 60, 151, 21), Qt::AlignRight | Qt::AlignVCenter);
    numberspinBox = new QSpinBox(group);
    numberspinBox->setObjectName(QStringLiteral("numberspinBox"));
    numberspinBox->setGeometry(360, 56, 51, 31);
    QLabel *hint = label("label", QRect(40, 110, 311, 80), Qt::AlignLeft | Qt::AlignVCenter);
    hint->setWordWrap(true);
    ok = new QPushButton(group);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setGeometry(220, 200, 81, 23);
    cancel = new QPushButton(group);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setGeometry(310, 200, 81, 23);

    maxspinBox->setRange(1, 49);
    maxspinBox->setValue(49);
    numberspinBox->setRange(1, 7);
    numberspinBox->setValue(7);
    if (gLanguage)
        gLanguage->SetFont(this);
    const QString s = QStringLiteral("random");
    ok->setText(ScreenToolTexts::text(s, QStringLiteral("btnOK")));
    cancel->setText(ScreenToolTexts::text(s, QStringLiteral("btnCancel")));
    max->setText(ScreenToolTexts::text(s, QStringLiteral("max")));
    number->setText(ScreenToolTexts::text(s, QStringLiteral("number")));
    hint->setText(ScreenToolTexts::text(s, QStringLiteral("valueSize")));
    for (QSpinBox *box : {maxspinBox, numberspinBox})
        if (QStyle *style = QStyleFactory::create(QStringLiteral("windows"))) {
            style->setParent(box);
            box->setStyle(style);
        }
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int setrandom::getnumber() const
{
    return numberspinBox->text().toInt();
}

int setrandom::getmax() const
{
    return maxspinBox->text().toInt();
}
