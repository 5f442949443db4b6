#include "engine/commands/CExportProgress.h"
#include "ui_CExportProgress.h"

#include "services/CMultiLanguage.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

CExportProgress::CExportProgress(const QString &path, QWidget *parent)
    : QDialog(parent), ui(new Ui::CExportProgress)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
    if (gLanguage)
        gLanguage->LoadLanguage(this, QStringLiteral("CExportProgress"));
    // A name the teacher typed: shown as plain text (the label is plain).
    ui->lblExporting->setText(ui->lblExporting->text().arg(QDir::toNativeSeparators(path)));
    // Busy until the first page is done.
    ui->progressBar->setRange(0, 0);
}

CExportProgress::~CExportProgress()
{
    delete ui;
}

void CExportProgress::setPages(int done, int total)
{
    if (total <= 1)
        return;
    ui->progressBar->setRange(0, total);
    ui->progressBar->setValue(done);
}

void CExportProgress::closeEvent(QCloseEvent *event)
{
    event->ignore();
}
