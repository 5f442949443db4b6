#include "classroom/CEditCutomProcess.h"
#include "document/PictureReader.h"

#include "classroom/CProcessBtn.h"
#include "services/CMultiLanguage.h"
#include "services/ResourcePicture.h"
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
    const quint64 shown = ++m_shown;
    const QPixmap picture = ResourcePicture::pixmap(path);
    if (!picture.isNull()) {
        place(picture, fill);
        return;
    }
    // A teacher's picture file may be a large photograph: until it is
    // decoded off the board's thread, the file's own icon stands in. (A
    // picture made before comes at once.)
    place(CProcessBtn::entryIcon(path, QString()).pixmap(box), true);
    // Made with room over the box, and fitted to it here: the decoder's
    // reduction rounds on its own.
    CProcessBtn::queueEntryPicture(path, box * 2, this, [this, shown, fill](const QIcon &made) {
        // Only for the picture still chosen.
        if (shown == m_shown)
            place(made.pixmap(made.availableSizes().value(0)), fill);
    });
}

void CEditCutomProcess::place(QPixmap picture, bool fill)
{
    const QSize box = ui->labIcon->size();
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
