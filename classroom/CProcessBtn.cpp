#include "classroom/CProcessBtn.h"
#include "document/PictureReader.h"
#include "document/QueuedIcon.h"

#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"
#include "services/OSInfo.h"
#include "services/PlainText.h"
#include "services/ResourcePicture.h"

#include <QDesktopServices>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

std::function<bool(const QUrl &)> CProcessBtn::opener;

namespace {

bool isProgramFile(const QFileInfo &info)
{
    return info.isFile() && info.isExecutable();
}

bool startDetached(const QString &program, const QStringList &arguments)
{
    const QFileInfo info(program);
    // The program runs in its own folder, as it would from a file manager.
    return QProcess::startDetached(info.absoluteFilePath(), arguments, info.absolutePath());
}

QString barText(const QString &key)
{
    return gLanguage ? gLanguage->getLangStr(QStringLiteral("CCustomProcess"), key, QStringLiteral("???"))
                     : QStringLiteral("???");
}

} // namespace

CProcessBtn::Launch CProcessBtn::launch(const QString &program)
{
    if (program.trimmed().isEmpty())
        return Launch::NotFound;
    const QFileInfo info(program);
    if (isProgramFile(info))
        return startDetached(program, {}) ? Launch::Started : Launch::NotStarted;
    if (info.exists()) {
        // The desktop's opener refuses to run programs, and it is the right
        // one for documents and folders.
        const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
        const bool opened = opener ? opener(url) : QDesktopServices::openUrl(url);
        return opened ? Launch::Opened : Launch::NoOpener;
    }
    // Not a file: a program with its arguments, split as a command line is
    // (quotes group), never handed to a shell.
    QStringList words = QProcess::splitCommand(program);
    if (words.isEmpty())
        return Launch::NotFound;
    QString command = words.takeFirst();
    if (!QFileInfo(command).isAbsolute() && !command.contains(QLatin1Char('/')))
        command = QStandardPaths::findExecutable(command);
    if (command.isEmpty() || !isProgramFile(QFileInfo(command)))
        return Launch::NotFound;
    return startDetached(command, words) ? Launch::Started : Launch::NotStarted;
}

CProcessBtn::CProcessBtn(QWidget *parent, const QString &value) : QToolButton(parent), m_value(value)
{
    setAutoRaise(true);
    setAutoExclusive(true);
    setIconSize(QSize(33, 33));
    if (!value.isNull()) {
        setIcon(entryIcon(programOf(value), iconOf(value)));
        queueEntryPicture(iconOf(value), iconSize() * devicePixelRatioF(), this,
                          [this](const QIcon &picture) { setIcon(picture); });
        // The button shows no text: its tip names what it opens.
        setToolTip(PlainText::toolTip(displayName(programOf(value))));
    }
    connect(this, &QToolButton::clicked, this, &CProcessBtn::on_BtnClick);
}

QString CProcessBtn::displayName(const QString &program)
{
    const QFileInfo info(program);
    if (info.exists() || program.trimmed().isEmpty())
        return info.fileName();
    const QStringList words = QProcess::splitCommand(program);
    return QFileInfo(words.value(0)).fileName();
}

QIcon CProcessBtn::entryIcon(const QString &program, const QString &iconPath)
{
    // The program's own icons are its resources; a teacher's picture file
    // may be a large photograph, decoded off the board's thread.
    const QPixmap picture = ResourcePicture::pixmap(iconPath);
    if (!picture.isNull())
        return QIcon(picture);
    QFileIconProvider provider;
    // An empty path would show the icon of a drive.
    if (program.trimmed().isEmpty())
        return provider.icon(QFileIconProvider::File);
    QFileInfo info(program);
    if (!info.exists()) {
        const QStringList words = QProcess::splitCommand(program);
        if (!words.isEmpty())
            info = QFileInfo(words.first());
    }
    QIcon icon = provider.icon(info);
    if (icon.isNull() || (icon.availableSizes().isEmpty() && icon.pixmap(33, 33).isNull()))
        icon = provider.icon(QFileIconProvider::File);
    return icon;
}

void CProcessBtn::queueEntryPicture(const QString &iconPath, const QSize &size, QObject *owner,
                                    std::function<void(const QIcon &)> shown)
{
    // Only a picture file is decoded, as the kind its suffix names: a
    // program file, or a drawing that names other files, is not.
    if (iconPath.startsWith(QLatin1String(":/")) || size.isEmpty()
        || PictureReader::kindOfSuffix(iconPath) == PictureReader::Kind::None)
        return;
    auto *icon = new QueuedIcon(owner);
    QObject::connect(icon, &QueuedIcon::taken, icon, [icon, shown = std::move(shown)](const QImage &picture) {
        icon->deleteLater();
        if (!picture.isNull())
            shown(QIcon(QPixmap::fromImage(picture)));
    });
    const bool coming = icon->reset("program", iconPath, size,
                                    [iconPath, size] { return PictureReader::decodeFileScaled(iconPath, size); });
    if (!coming)
        delete icon;
    else if (icon->pending())
        icon->request();
}

QString CProcessBtn::programOf(const QString &value)
{
    return value.split(QLatin1Char(',')).value(0);
}

QString CProcessBtn::iconOf(const QString &value)
{
    return value.split(QLatin1Char(',')).value(1);
}

QString CProcessBtn::programGroup()
{
    if (OSInfo::isLinux())
        return QStringLiteral("frmCustomProcedure_Linux");
    if (OSInfo::isMac())
        return QStringLiteral("frmCustomProcedure_Mac");
    return QStringLiteral("frmCustomProcedure_Win");
}

QList<QString> CProcessBtn::readEntries()
{
    QSettings settings(CMultiLanguage::applicationFolder() + QStringLiteral("/SystemSetting.cof"), QSettings::IniFormat);
    settings.beginGroup(programGroup());
    const int count = int(settings.childKeys().size());
    QList<QString> entries;
    for (int i = 0; i < count; ++i) {
        const QString key = QStringLiteral("customprocedure%1").arg(i);
        if (!settings.contains(key)) {
            entries << QString();
            continue;
        }
        // Written by hand without quotes, "path,icon" reads as a list.
        const QVariant v = settings.value(key);
        entries << (v.userType() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(','))
                                                           : v.toString());
    }
    return entries;
}

void CProcessBtn::on_BtnClick()
{
    if (m_value.isNull())
        return;
    const QString path = programOf(m_value);
    QString key;
    switch (launch(path)) {
    case Launch::Started:
    case Launch::Opened:
        return;
    case Launch::NotFound:
        key = QStringLiteral("notFound");
        break;
    case Launch::NotStarted:
        key = QStringLiteral("notStarted");
        break;
    case Launch::NoOpener:
        key = QStringLiteral("noOpener");
        break;
    }
    CMessageBox box(nullptr);
    box.warningMessageBox(barText(QStringLiteral("msgTitle")), barText(key).arg(QDir::toNativeSeparators(path)));
}
