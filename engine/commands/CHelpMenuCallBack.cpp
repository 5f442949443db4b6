/*
 * Finds the PDF manual for the running platform and language and hands it to the system's viewer.
 * runHelpText builds the path through currentManualPath and passes it to showManual, which tries
 * the replaceable opener and falls back to a warning box with the path.
 */
#include "engine/commands/CHelpMenuCallBack.h"

#include "engine/Globals.h"
#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

QString helpText(const QString &key)
{
    return gLanguage ? gLanguage->getLangStr(QStringLiteral("MenuCommands"), key, QStringLiteral("???"))
                     : QStringLiteral("???");
}

// QDesktopServices hands a file to xdg-open, which counts as success as
// soon as it starts, even when no installed program shows PDF files; so
// ask first whether one is registered for them.
bool pdfViewerRegistered()
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("application/pdf")});
    // This blocks the caller for up to three seconds. After a kill the second wait collects the
    // process, so that it is not still running when query is destroyed.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    // An empty answer means that no default program is set, even if the exit code is 0.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0
           && !query.readAllStandardOutput().trimmed().isEmpty();
}

bool openInViewer(const QString &path)
{
    return pdfViewerRegistered() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

// Folder "/opt/app", platform 2 and language 1033 give
// "/opt/app/Manual/ubuntu/Manual(English).pdf". For an unknown language no file name is added, so
// the path names a folder and showManual reports the manual as missing.
QString CHelpMenuCallBack::manualPath(const QString &appDir, int platform, int langId)
{
    QString path = appDir;
    switch (platform) {
    case 1:
        path += QStringLiteral("/Manual/mac/");
        break;
    case 2:
        path += QStringLiteral("/Manual/ubuntu/");
        break;
    case 0:
        path += QStringLiteral("\\Manual\\ubuntu\\");
        break;
    default:
        break;
    }
    switch (langId) {
    case 2052:
        path += QStringLiteral("Manual(Simplified).pdf");
        break;
    case 1033:
        path += QStringLiteral("Manual(English).pdf");
        break;
    case 1028:
        path += QStringLiteral("Manual(Traditional).pdf");
        break;
    default:
        break;
    }
    return path;
}

// Returns a reference to one static object, so an assignment through it lasts for the whole
// process. It may be set empty, which is why showManual tests it before the call.
std::function<bool(const QString &)> &CHelpMenuCallBack::manualOpener()
{
    static std::function<bool(const QString &)> opener = openInViewer;
    return opener;
}

QString CHelpMenuCallBack::currentManualPath()
{
    if (!gLanguage)
        return QString();
    // Without interface data the Linux folder is assumed.
    const int platform = gInterfaceMag ? gInterfaceMag->platform : 2;
    return manualPath(gLanguage->appDirPath, platform, gLanguage->getLangID());
}

void CHelpMenuCallBack::showManual(const QString &path)
{
    // Kept for the message below, which tells a missing file from one that no viewer took.
    const bool present = QFileInfo(path).isFile();
    if (present && manualOpener() && manualOpener()(path))
        return;
    CMessageBox box(nullptr);
    box.warningMessageBox(helpText(QStringLiteral("helpTitle")),
                          helpText(present ? QStringLiteral("helpNoViewer")
                                           : QStringLiteral("helpNoManual"))
                              .arg(QDir::toNativeSeparators(path)));
}

void CHelpMenuCallBack::runHelpText()
{
    if (!gLanguage)
        return;
    showManual(currentManualPath());
}
