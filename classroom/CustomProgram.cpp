#include "classroom/CustomProgram.h"

#include "classroom/CProcessBtn.h"

CustomProgram::CustomProgram(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CustomProgram"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    createProcessBtn();
}

void CustomProgram::createProcessBtn()
{
    const QList<QString> entries = CProcessBtn::readEntries();
    const int count = int(entries.size());
    for (int i = 0; i < count; ++i)
        createProcessBtn(entries.at(i), i + 1);
    setGeometry(0, 0, 35 * count + 20, 45);
}

void CustomProgram::createProcessBtn(const QString &value, int slot)
{
    if (value.isNull())
        return;
    auto *button = new CProcessBtn(this, value);
    button->setGeometry(35 * slot - 25, 5, 35, 35);
    button->show();
}
