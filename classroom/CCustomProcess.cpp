#include "classroom/CCustomProcess.h"

#include "classroom/CProcessBtn.h"
#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "ui/CUIManageBase.h"
#include "services/ToolButtonStyle.h"

#include <QToolButton>

CCustomProcess::CCustomProcess(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CCustomProcess"));
    resize(189, 45);
    tblSetProcess = new QToolButton(this);
    tblSetProcess->setObjectName(QStringLiteral("tblSetProcess"));
    tblSetProcess->setGeometry(145, 5, 33, 33);
    tblSetProcess->setText(QStringLiteral("..."));
    tblSetProcess->setAutoExclusive(true);
    tblSetProcess->setAutoRaise(true);
    tblSetProcess->setStyleSheet(toolButtonStyle());
    connect(tblSetProcess, &QToolButton::clicked, this, &CCustomProcess::on_tblSetProcess_clicked);
}

void CCustomProcess::toSortCtrl(int orientation)
{
    m_orientation = orientation;
    createProcessBtn();
}

void CCustomProcess::deleteOldBtn()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
}

void CCustomProcess::createProcessBtn()
{
    deleteOldBtn();
    const QList<QString> entries = CProcessBtn::readEntries();
    const int count = int(entries.size());
    for (int i = 0; i < count; ++i)
        createProcessBtn(entries.at(i), i + 1);
    if (m_orientation == 0) {
        tblSetProcess->setGeometry(25 * count + 10, 5, 25, 25);
        setFixedSize(25 * count + 45, 45);
    } else {
        tblSetProcess->setGeometry(5, 25 * count + 10, 25, 25);
        setFixedSize(45, 25 * count + 45);
    }
    tblSetProcess->show();
}

void CCustomProcess::createProcessBtn(const QString &value, int slot)
{
    if (value.isNull())
        return;
    auto *button = new CProcessBtn(this, value);
    button->setStyleSheet(tblSetProcess->styleSheet());
    if (m_orientation == 0)
        button->setGeometry(25 * slot - 15, 5, 25, 25);
    else
        button->setGeometry(5, 25 * slot - 15, 25, 25);
    button->show();
    m_buttons.append(button);
}

void CCustomProcess::on_tblSetProcess_clicked()
{
    // The settings dialog on its custom-programs page alone (81: this page).
    if (gUIManage)
        gUIManage->ReceiveMessage(5, 13, 81, 0);
    createProcessBtn();
    if (gServiceManager)
        gServiceManager->DefineTool_CallBack();
}
