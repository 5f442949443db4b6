/*
 * Ties a checkable button to one configuration flag: setNowSystemConfig copies penCilAmend onto
 * the button, and a click writes the button's state back through the same pointer; with no
 * configuration set, a click changes just the button.
 */
#include "toolbars/PencilAmend.h"

#include "services/TkbNowSystemConfig.h"
#include "toolbars/ToolBarCommon.h"

#include <QToolButton>

PencilAmend::PencilAmend(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PencilAmend"));
    setCursor(Qt::ArrowCursor);
    resize(25, 27);
    btn = ToolBarCommon::makeButton(this, QStringLiteral("BTN_PencilAmend"), true);
    btn->setAutoExclusive(false);
    btn->setCursor(Qt::ArrowCursor);
    btn->setGeometry(0, 0, 25, 25);
    btn->setIcon(QIcon(QStringLiteral(":/PenToolBar/Other/PencilAmend.png")));
    btn->setIconSize(QSize(24, 24));
    connect(btn, &QToolButton::clicked, this, &PencilAmend::on_BTN_PencilAmend_clicked);
}

void PencilAmend::setNowSystemConfig(TkbNowSystemConfig *c)
{
    config = c;
    // setChecked does not emit clicked, so loading the flag does not write it back.
    if (config)
        btn->setChecked(config->penCilAmend);
}

void PencilAmend::toSortCtrl(int orient, int x, int y)
{
    orientation = orient;
    setGeometry(x, y, 29, 29);
}

void PencilAmend::on_BTN_PencilAmend_clicked()
{
    if (config)
        config->penCilAmend = btn->isChecked();
}
