/*
 * Turns start at login on and off by writing or deleting one desktop entry. setBootStart() reads
 * the template from the application folder, has entryText() fill in the program path and saves the
 * result in the autostart folder. isStart() goes by the entry's presence alone and does not read
 * its content.
 */
#include "services/BootStartForLinux.h"

#include "services/CMultiLanguage.h"
#include "services/FileUtility.h"
#include "services/SafeSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char *const EntryName = "Lumenta_Start.desktop";
const char *const ProgramName = "Lumenta_Software";
const char *const ExecMark = "@LUMENTA_EXEC@";

QString appFolder()
{
    return gLanguage ? gLanguage->appDirPath : CMultiLanguage::applicationFolder();
}

// One Exec argument: double-quoted with its reserved characters escaped, and
// then escaped once more as a string value of the entry.
QString quotedExecArgument(const QString &path)
{
    // The order matters: this pass puts one backslash before each reserved character, and the
    // replacement below then doubles every backslash. A $ thus ends up as \\$ and a backslash in
    // the path as four.
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    // In an Exec key a percent sign starts a field code, so a literal one is written twice.
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return quoted;
}

} // namespace

QString BootStartForLinux::autostartFolder()
{
    // Only an absolute XDG_CONFIG_HOME counts; a relative one is invalid.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString config = (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        ? xdg : QDir::homePath() + QStringLiteral("/.config");
    // cleanPath drops a trailing slash, so "/x/" gives "/x/autostart".
    return QDir::cleanPath(config) + QStringLiteral("/autostart");
}

QString BootStartForLinux::entryPath()
{
    return autostartFolder() + QLatin1Char('/') + QLatin1String(EntryName);
}

QString BootStartForLinux::templatePath()
{
    return appFolder() + QLatin1Char('/') + QLatin1String(EntryName);
}

QString BootStartForLinux::entryText(const QString &templateText, const QString &program)
{
    // A line break in the path would end the Exec line and let the rest be read as a line of its
    // own.
    for (const QChar c : program) {
        if (c.category() == QChar::Other_Control)
            return QString();
    }
    QString text = templateText;
    // Every mark is replaced; a template without one comes back unchanged.
    text.replace(QLatin1String(ExecMark), quotedExecArgument(program));
    return text;
}

bool BootStartForLinux::isStart()
{
    return QFileInfo(autostartFolder()).isDir() && QFileInfo::exists(entryPath());
}

void BootStartForLinux::setBootStart()
{
    QFile source(templatePath());
    if (!source.open(QIODevice::ReadOnly))
        return;
    const QString text = entryText(QString::fromUtf8(source.readAll()),
                                   appFolder() + QLatin1Char('/') + QLatin1String(ProgramName));
    // Empty means an empty template or a refused path; an entry already in place stays as it was.
    if (text.isEmpty())
        return;

    const QString folder = autostartFolder();
    // The autostart folder may not exist yet; mkpath also creates its missing parents.
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    // The old entry is replaced only once the new one is complete.
    SafeSaveFile::saveBytes(entryPath(), text.toUtf8());
}

void BootStartForLinux::cancelBootStart()
{
    FileUtility::delFile(entryPath());
}
