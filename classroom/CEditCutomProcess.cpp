#include "classroom/CEditCutomProcess.h"
#include "document/PictureReader.h"

#include "classroom/CProcessBtn.h"
#include "services/CMultiLanguage.h"
#include "ui_CEditCutomProcess.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>

namespace {

QString askForFile()
{
    QFileDialog dialog(nullptr);
    dialog.setWindowFlags(Qt::WindowStaysOnTopHint);
    dialog.setModal(true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

std::function<QString()> CEditCutomProcess::chooseFile = askForFile;

CEditCutomProcess::CEditCutomProcess(QWidget *parent) : QDialog(parent), ui(new Ui::CEditCutomProcess)
{
    ui->setupUi(this);
    auto text = [](const QString &key) {
        return gLanguage ? gLanguage->getLangStr(QStringLiteral("frmSystemSetup"), key, QStringLiteral("???"))
                         : QStringLiteral("???");
    };
    for (QPushButton *b : {ui->pbtAccept, ui->pbtCancel, ui->pbtIcon, ui->pbtOrder})
        b->setText(text(b->objectName()));
    setWindowTitle(text(QStringLiteral("EditProgramTitle")));
}

CEditCutomProcess::~CEditCutomProcess()
{
    delete ui;
}

void CEditCutomProcess::setString(const QString &path)
{
    ui->ledOrder->setText(path);
}

QString CEditCutomProcess::getOrder() const
{
    return ui->ledOrder->text();
}

QPixmap CEditCutomProcess::preview() const
{
    return ui->labIcon->pixmap();
}

void CEditCutomProcess::showPicture(const QString &path, bool fill)
{
    const QSize box = ui->labIcon->size();
    // Only a picture file is decoded, as the kind its suffix names: a
    // program file, or a drawing that names other files, is not.
    QPixmap picture = path.startsWith(QLatin1String(":/")) ? QPixmap(path)
                                                           : QPixmap::fromImage(PictureReader::decodeFile(path));
    if (picture.isNull()) {
        picture = CProcessBtn::entryIcon(path, QString()).pixmap(box);
        fill = true;
    }
    if (fill)
        picture = picture.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else if (picture.width() > box.width() || picture.height() > box.height())
        // A large picture would show only its corner: it is shown whole.
        picture = picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    ui->labIcon->setPixmap(picture);
}

void CEditCutomProcess::setIcon(const QString &iconPath)
{
    showPicture(iconPath, true);
    m_icon = iconPath;
}

void CEditCutomProcess::on_pbtOrder_clicked()
{
    const QString chosen = chooseFile ? chooseFile() : QString();
    if (!chosen.isEmpty())
        ui->ledOrder->setText(chosen);
}

void CEditCutomProcess::on_pbtIcon_clicked()
{
    const QString chosen = chooseFile ? chooseFile() : QString();
    if (chosen.isEmpty())
        return;
    showPicture(chosen, false);
    m_icon = chosen;
}

void CEditCutomProcess::on_pbtAccept_clicked()
{
    accept();
}

void CEditCutomProcess::on_pbtCancel_clicked()
{
    reject();
}
