#include "classroom/setdisplaytime.h"

#include "classroom/ScreenToolTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

setdisplaytime::setdisplaytime(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName(QStringLiteral("setdisplaytime"));
    setFixedSize(418, 181);
    const QString s = QStringLiteral("blank");
    auto spin = [&](const char *name, const QRect &r, int max, int start) {
        auto *b = new QSpinBox(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(r);
        b->setRange(0, max);
        b->setValue(start);
        return b;
    };
    auto label = [&](const char *name, const QRect &r) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
        l->setText(ScreenToolTexts::text(s, QLatin1String(name)));
        return l;
    };
    spinBoxH = spin("spinBoxH", QRect(10, 81, 61, 27), 99, 0);
    label("labHours", QRect(76, 85, 51, 17));
    spinBoxM = spin("spinBoxM", QRect(130, 80, 61, 27), 59, 5);
    label("labMinite", QRect(197, 85, 70, 17));
    spinBoxS = spin("spinBoxS", QRect(268, 80, 61, 27), 59, 0);
    label("labSecond", QRect(334, 84, 81, 20));
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("layoutWidget"));
    box->setGeometry(130, 140, 178, 29);
    auto *row = new QHBoxLayout(box);
    row->setObjectName(QStringLiteral("horizontalLayout_2"));
    row->setContentsMargins(0, 0, 0, 0);
    ok = new QPushButton(ScreenToolTexts::text(s, QStringLiteral("ok")), box);
    ok->setObjectName(QStringLiteral("ok"));
    cancel = new QPushButton(ScreenToolTexts::text(s, QStringLiteral("cancel")), box);
    cancel->setObjectName(QStringLiteral("cancel"));
    row->addWidget(ok);
    row->addWidget(cancel);
    setWindowTitle(ScreenToolTexts::text(s, QStringLiteral("displaytime")));
    setWindowIcon(QIcon());
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int setdisplaytime::geth() const
{
    return spinBoxH->text().toInt();
}

int setdisplaytime::getm() const
{
    return spinBoxM->text().toInt();
}

int setdisplaytime::gets() const
{
    return spinBoxS->text().toInt();
}
