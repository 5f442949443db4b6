#include "engine/links/CFrmLinkSet.h"
#include "ui_CFrmLinkSet.h"

#include "document/FigureContainer.h"
#include "document/TPageAttr.h"
#include "engine/Globals.h"
#include "engine/menus/DialogSetup.h"
#include "engine/TGolbalManager.h"
#include "engine/selection/CSetFigureAttri.h"
#include "services/CFileSaveOpenDialog.h"
#include "services/CMultiLanguage.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

std::function<QString(short kind)> CFrmLinkSet::fileChooser;

CFrmLinkSet::CFrmLinkSet(TPageAttr *page, QWidget *parent)
    : QDialog(parent), ui(new Ui::CFrmLinkSet)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);

    pageFigures = page ? page->getFCList() : nullptr;
    selected = new QList<FigureContainer *>;
    setter = new CSetFigureAttri(pageFigures, selected,
                                 gServiceManager ? gServiceManager->getUnDoReDo() : nullptr);
    getSelFigureList(page);
    toSetUIAttris();

    toCentreAndNameButtons(this, ui->buttonBox);
    ui->spinPageNum->setMinimum(1);
    ui->spinPageNum->setMaximum(qMax(1, gServiceManager ? gServiceManager->getPageListCount() : 1));

    toLoadLanguage();
    ui->btnPlaySound->setText(QString());
    ui->btnStopSound->setText(QString());
    ui->btnStopSound->setGeometry(ui->btnPlaySound->geometry());
    ui->btnStopSound->hide();
}

CFrmLinkSet::~CFrmLinkSet()
{
    toStopSound();
    selected->clear();
    delete selected;
    delete setter;
    delete ui;
}

void CFrmLinkSet::getSelFigureList(TPageAttr *page)
{
    if (!page || !page->getFCList())
        return;
    for (FigureContainer *c : *page->getFCList())
        if (c->getSelected())
            selected->append(c);
}

void CFrmLinkSet::toSetUIAttris()
{
    const int kind = setter->getLinkStyle();
    if (kind == 3) {
        ui->Widget_LinkInfo->setCurrentIndex(2);
        ui->rdoMsgInfo->setChecked(true);
    } else if (kind == 2) {
        ui->Widget_LinkInfo->setCurrentIndex(1);
        ui->rdoBoardPage->setChecked(true);
    } else if (kind == 0 || kind == 1) {
        ui->Widget_LinkInfo->setCurrentIndex(0);
        ui->rdoBtnFileOrUrl->setChecked(true);
    }
    ui->edtFileOrLink->setText(setter->getLinkFileWebPath());
    ui->spinPageNum->setValue(setter->getLinkPageNum());
    ui->edtMsgInfo->setText(setter->getLinkMsgInfo());
    ui->edtSoundFilePath->setText(setter->getLinkSoundPath());
}

void CFrmLinkSet::toSetFigureLinkAttri()
{
    int kind = 0;
    if (ui->rdoBtnFileOrUrl->isChecked())
        kind = 1;
    else if (ui->rdoBoardPage->isChecked())
        kind = 2;
    else if (ui->rdoMsgInfo->isChecked())
        kind = 3;
    // The sound goes first: the step recorded with the link must hold every
    // field the dialog sets.
    setter->setLinkSoundPath(ui->edtSoundFilePath->text());
    setter->setLinkAttri(kind, ui->edtFileOrLink->text().trimmed(), ui->spinPageNum->value(),
                         ui->edtMsgInfo->text(), true);
}

void CFrmLinkSet::toLoadLanguage()
{
    if (gLanguage)
        gLanguage->LoadLanguage(this, QStringLiteral("CFrmLinkSet"));
    ui->rdoBtnFileOrUrl->setText(ui->rdoBtnFileOrUrl->text() + QStringLiteral(" "));
}

void CFrmLinkSet::on_rdoBtnFileOrUrl_clicked()
{
    ui->Widget_LinkInfo->setCurrentIndex(0);
}

void CFrmLinkSet::on_rdoBoardPage_clicked()
{
    ui->Widget_LinkInfo->setCurrentIndex(1);
}

void CFrmLinkSet::on_rdoMsgInfo_clicked()
{
    ui->Widget_LinkInfo->setCurrentIndex(2);
}

QString CFrmLinkSet::chooseFile(short kind)
{
    if (fileChooser)
        return fileChooser(kind);
    CFileSaveOpenDialog dialog;
    return dialog.getOpenFileName(QString(), kind);
}

void CFrmLinkSet::on_btnSetFileOrLink_clicked()
{
    const QString path = chooseFile(0);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    ui->edtFileOrLink->setText(path);
    toStopSound();
}

void CFrmLinkSet::on_btnSetSoundFile_clicked()
{
    const QString path = chooseFile(8);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    ui->edtSoundFilePath->setText(path);
}

void CFrmLinkSet::on_btnPlaySound_clicked()
{
    ui->btnPlaySound->hide();
    const QString path = ui->edtSoundFilePath->text();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ui->btnPlaySound->show();
        return;
    }
    toPlaySound(path);
    ui->btnStopSound->show();
}

void CFrmLinkSet::toPlaySound(const QString &path)
{
    toStopSound();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // The media machinery is made only when a sound is asked for.
    soundPlayer = new QMediaPlayer;
    soundOutput = new QAudioOutput(this);
    soundPlayer->setAudioOutput(soundOutput);
    soundPlayer->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    soundPlayer->play();
}

void CFrmLinkSet::toStopSound()
{
    if (soundPlayer)
        soundPlayer->stop();
    delete soundPlayer;
    soundPlayer = nullptr;
    delete soundOutput;
    soundOutput = nullptr;
}

void CFrmLinkSet::on_btnStopSound_clicked()
{
    toStopSound();
    ui->btnStopSound->hide();
    ui->btnPlaySound->show();
}
