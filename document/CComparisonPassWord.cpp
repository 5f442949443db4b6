/*
 * A password prompt that masks its input and only collects it: the caller runs exec(), reads the
 * text after an accepted close, and does the comparing itself.
 */
#include "document/CComparisonPassWord.h"

#include "services/CMultiLanguage.h"
#include "services/OSInfo.h"

#include "ui_CComparisonPassWord.h"

#include <QKeyEvent>

CComparisonPassWord::CComparisonPassWord(QWidget *parent)
    : QDialog(parent), ui(new Ui::CComparisonPassWord)
{
    ui->setupUi(this);
    ui->ledInputPassWord->setEchoMode(QLineEdit::Password);
    if (gLanguage)
        gLanguage->LoadLanguage(this, objectName());
    // setWindowFlags replaces the whole set of flags and hides a visible window, so it is called
    // before the dialog is first shown.
    if (!OSInfo::isMac())
        setWindowFlags(Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
}

CComparisonPassWord::~CComparisonPassWord()
{
    delete ui;
}

QString CComparisonPassWord::getPassWord() const
{
    return ui->ledInputPassWord->text();
}

// Connected by setupUi through its name, so renaming it would silently disconnect the button.
void CComparisonPassWord::on_accept_clicked()
{
    accept();
}

void CComparisonPassWord::on_cancel_clicked()
{
    reject();
}

void CComparisonPassWord::keyPressEvent(QKeyEvent *event)
{
    // Either Enter key confirms, as the OK button is the default; Escape
    // does nothing here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        accept();
}
