/*
 * Asks for a password twice and closes as accepted only when both entries match. The caller reads
 * the result with getPassWord, which compares the fields again.
 */
#include "document/CInputPassWord.h"

#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"

#include "ui_CInputPassWord.h"

#include <QKeyEvent>

CInputPassWord::CInputPassWord(QWidget *parent)
    : QDialog(parent), ui(new Ui::CInputPassWord)
{
    // setupUi connects slots named after an object and its signal, so the on_ slots must keep
    // their names.
    ui->setupUi(this);
    setWindowFlags(Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    ui->ledInputPassWord->setEchoMode(QLineEdit::Password);
    ui->ledSurePassWord->setEchoMode(QLineEdit::Password);
    if (gLanguage)
        gLanguage->LoadLanguage(this, objectName());
}

CInputPassWord::~CInputPassWord()
{
    delete ui;
}

QString CInputPassWord::getPassWord() const
{
    const QString first = ui->ledInputPassWord->text();
    if (first == ui->ledSurePassWord->text())
        return first;
    // Two empty fields also agree and return the empty text above, so emptiness alone does not
    // tell a mismatch.
    return QString();
}

void CInputPassWord::on_accept_clicked()
{
    if (ui->ledInputPassWord->text() == ui->ledSurePassWord->text()) {
        accept();
        return;
    }
    // The dialog stays open after the warning so that the entries can be corrected.
    CMessageBox box;
    box.warningMessageBox(CMessageBox::messageText(QStringLiteral("passWordTittle")),
                          CMessageBox::messageText(QStringLiteral("passWordMessage")));
}

void CInputPassWord::on_cancel_clicked()
{
    reject();
}

// The base handler is not called, since QDialog would reject on Escape.
void CInputPassWord::keyPressEvent(QKeyEvent *event)
{
    // Either Enter key confirms, as the OK button is the default; Escape
    // does nothing here.
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return)
        on_accept_clicked();
}
