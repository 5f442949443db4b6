#include "classroom/CustomTool.h"

#include "classroom/CToolBtn.h"
#include "services/CMultiLanguage.h"

#include <QSettings>

CustomTool::CustomTool(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CustomTool"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    createProcessBtn();
}

void CustomTool::createProcessBtn()
{
    QSettings settings(CMultiLanguage::applicationFolder() + QStringLiteral("/SystemSetting.cof"), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("customProcessBtn"));
    // The settings class lists keys in text order: position 10 before 2.
    const QStringList keys = settings.childKeys();
    for (int i = 0; i < keys.size(); ++i)
        createProcessBtn(settings.value(keys.at(i)).toInt(), i);
    setGeometry(0, 0, 35 * int(keys.size()) + 20, 45);
}

void CustomTool::createProcessBtn(int code, int index)
{
    auto *button = new CToolBtn(this, short(code));
    button->setGeometry(35 * index + 10, 5, 35, 35);
    button->show();
}
