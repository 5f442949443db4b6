#include "engine/preview/CPageName.h"
#include "ui_CEditPageName.h"

#include "document/ResolvedFont.h"
#include "document/TPageAttr.h"
#include "document/TextCost.h"
#include "engine/Globals.h"
#include "engine/menus/DialogSetup.h"
#include "engine/menus/ModalRun.h"
#include "services/CMultiLanguage.h"

#include <QDateTime>
#include <QFont>

QString CPageName::nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

CPageName::CPageName(QWidget *parent)
    : QLabel(parent)
{
    QFont f(QStringLiteral("Serif"));
    f.setPixelSize(11);
    setFont(ResolvedFont::of(f, this));
    // A page's name comes from the lesson: it is shown as typed, never laid
    // out as rich text (which could nest without end or open a named file).
    setTextFormat(Qt::PlainText);
    setText(nowText());
    setAlignment(Qt::AlignHCenter);
}

void CPageName::SetNowPageAttri(TPageAttr *p)
{
    page = p;
    // A blank name keeps whatever the label shows, so an unnamed page still
    // reads as the moment its cell was made.
    if (page && !page->getPageName().trimmed().isEmpty())
        setText(TextCost::label(page->getPageName()));
}

void CPageName::mouseDoubleClickEvent(QMouseEvent *)
{
    if (!page)
        return;
    auto *dialog = new CEditPageName(nullptr);
    dialog->setPageName(page->getPageName());
    if (ModalRun::execDialog(dialog) == 1) {
        page->SetPageName(dialog->getPageName());
        setText(TextCost::label(dialog->getPageName()));
    }
    delete dialog;
}

CEditPageName::CEditPageName(QWidget *parent)
    : QDialog(parent), ui(new Ui::CEditPageName)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    toCentreAndNameButtons(this, ui->buttonBox);
    if (gLanguage)
        gLanguage->LoadLanguage(this, QStringLiteral("CEditPageName"));
    ui->btnKeyBoard->hide();
}

CEditPageName::~CEditPageName()
{
    delete ui;
}

void CEditPageName::setPageName(const QString &name)
{
    ui->lineEdit->setText(name);
}

QString CEditPageName::getPageName() const
{
    return ui->lineEdit->text();
}

void CEditPageName::on_btnNowTime_clicked()
{
    ui->lineEdit->setText(CPageName::nowText());
}

void CEditPageName::on_buttonBox_accepted()
{
}
