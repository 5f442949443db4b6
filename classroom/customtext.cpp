#include "classroom/customtext.h"

#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"
#include "services/PlainTextBox.h"

#include <QPushButton>

namespace {
QString lang(const char *section, const char *key)
{
    return gLanguage ? gLanguage->getLangStr(QLatin1String(section), QLatin1String(key), QStringLiteral("???"))
                     : QStringLiteral("???");
}
} // namespace

customtext::customtext(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("customtext"));
    setFixedSize(400, 300);
    // The line is shown on the cover as typed: a paste brings its plain
    // text only.
    textEdit = new PlainTextBox(this);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setGeometry(40, 30, 301, 191);
    pushButton = new QPushButton(lang("ButtonBox", "ok"), this);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton->setGeometry(40, 240, 75, 23);
    pushButton_2 = new QPushButton(lang("ButtonBox", "cancel"), this);
    pushButton_2->setObjectName(QStringLiteral("pushButton_2"));
    pushButton_2->setGeometry(260, 240, 75, 23);
    pushButton_2->setFixedSize(75, 23);
    connect(textEdit, &QTextEdit::textChanged, this, &customtext::getstring);
    connect(pushButton, &QPushButton::clicked, this, &customtext::on_pushButton_clicked);
    connect(pushButton_2, &QPushButton::clicked, this, &QDialog::reject);
}

void customtext::getstring()
{
    text = textEdit->toPlainText();
}

void customtext::on_pushButton_clicked()
{
    if (text.size() > kMaxLength) {
        CMessageBox box;
        box.warningMessageBox(lang("MessageBox", "blankMessageTittle"), lang("MessageBox", "blankMessage"));
        textEdit->clear();
        return;
    }
    accept();
}
