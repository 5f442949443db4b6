#include "shell/CFrmAbout.h"
#include "ui_CFrmAbout.h"

#include "services/CMultiLanguage.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

CFrmAbout::CFrmAbout(QWidget *parent)
    : QDialog(parent, Qt::WindowFlags()), ui(new Ui::CFrmAbout)
{
    ui->setupUi(this);
    const int langId = gLanguage ? gLanguage->getLangID() : 1033;
    if (gLanguage)
        gLanguage->LoadLanguage(this, objectName());

    const QString back = backgroundStyleFor(langId);
    if (!back.isEmpty())
        ui->BackImage->setStyleSheet(back);

    ui->lblweb1->setText(linkText(ui->lblweb1->text()));
    ui->lblweb2->setText(linkText(ui->lblweb2->text()));
    connect(ui->lblweb2, &QLabel::linkActivated, this, &CFrmAbout::on_lblweb1_linkActivated);

    // The details stand on the upper part of the picture.
    ui->About_Info->setGeometry(0, 0, 468, 252);
    QSize desk(1024, 768);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        desk = screen->geometry().size();
    setGeometry(QRect(placeOn(desk), QSize(468, 252)));
    setMinimumSize(468, 252);
    setMaximumSize(468, 252);
}

CFrmAbout::~CFrmAbout()
{
    delete ui;
}

QString CFrmAbout::backgroundStyleFor(int langId)
{
    switch (langId) {
    case 2052:
        return QStringLiteral("background-image: url(:/About/About1.png);");
    case 1033:
        return QStringLiteral("background-image: url(:/About/About2.png);");
    case 1028:
        return QStringLiteral("background-image: url(:/About/About3.png);");
    default:
        return QString();
    }
}

QString CFrmAbout::linkText(const QString &text)
{
    if (text.isEmpty())
        return text;
    return QStringLiteral("<a href = ") + text + QStringLiteral(">") + text + QStringLiteral("</a>");
}

QPoint CFrmAbout::placeOn(const QSize &desktop)
{
    return QPoint(desktop.width() / 2 - 234, desktop.height() / 2 - 126);
}

void CFrmAbout::on_lblweb1_linkActivated(const QString &link)
{
    QDesktopServices::openUrl(QUrl(link));
}

void CFrmAbout::on_btnOK_clicked()
{
    close();
}
