/*
 * Each button stores its answer before closing the dialog, so the caller reads overwriteAccepted
 * after exec() returns; the constructor's false stands if neither was clicked.
 */
#include "services/CFileExistMsg.h"

#include "services/CMultiLanguage.h"

#include "ui_CFileExistMsg.h"

CFileExistMsg::CFileExistMsg(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CFileExistMsg)
{
    ui->setupUi(this);
    overwriteAccepted = false;
    if (gLanguage)
        gLanguage->LoadLanguage(this, QStringLiteral("CFileExistMsg"));
}

CFileExistMsg::~CFileExistMsg()
{
    delete ui;
}

void CFileExistMsg::on_btnOK_clicked()
{
    overwriteAccepted = true;
    close();
}

void CFileExistMsg::on_btnCancel_clicked()
{
    overwriteAccepted = false;
    close();
}
