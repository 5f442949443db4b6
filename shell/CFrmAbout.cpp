#include "shell/CFrmAbout.h"
#include "ui_CFrmAbout.h"

#include "engine/commands/CHelpMenuCallBack.h"
#include "services/CMultiLanguage.h"
#include "services/PlainText.h"

#include <QDir>
#include <QFileInfo>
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

    // The program has no web site to point to: beside the version and the
    // copyright line the box offers the local manual only.
    const QString manual = CHelpMenuCallBack::currentManualPath();
    ui->lblweb1->setText(manualLink(manual));
    ui->lblweb1->setToolTip(PlainText::toolTip(QDir::toNativeSeparators(manual)));
    for (QLabel *unused : {ui->lblweb2, ui->lblPhone}) {
        unused->clear();
        unused->hide();
    }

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

QString CFrmAbout::manualLink(const QString &path)
{
    if (path.isEmpty())
        return path;
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toHtmlEscaped(),
             QFileInfo(path).fileName().toHtmlEscaped());
}

QPoint CFrmAbout::placeOn(const QSize &desktop)
{
    return QPoint(desktop.width() / 2 - 234, desktop.height() / 2 - 126);
}

void CFrmAbout::on_lblweb1_linkActivated(const QString &link)
{
    CHelpMenuCallBack::showManual(QUrl(link).toLocalFile());
}

void CFrmAbout::on_btnOK_clicked()
{
    close();
}
