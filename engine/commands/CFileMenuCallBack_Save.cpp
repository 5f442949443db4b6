#include "engine/commands/CFileMenuCallBack.h"

#include "document/CCommonUse.h"
#include "document/CFileSave.h"
#include "document/CInputPassWord.h"
#include "document/ExportRun.h"
#include "document/TPageAttrList.h"
#include "engine/commands/CExportProgress.h"
#include "services/CFileSaveOpenDialog.h"
#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"
#include "services/FileStamp.h"
#include "services/SafeSaveFile.h"
#include "services/TkbNowSystemConfig.h"
#include "ui/CUIManageBase.h"
#include "ui/RUIMSG.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QGuiApplication>
#include <QFileInfo>

QString CFileMenuCallBack::s_templateRootPath;

namespace {

QString lowerSuffix(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

// An export that takes longer than this shows its window.
constexpr qint64 kExportWindowAfterMs = 250;

QString commandText(const QString &key, const QString &fallback)
{
    return gLanguage ? gLanguage->getLangStr(QStringLiteral("MenuCommands"), key, fallback)
                     : fallback;
}

} // namespace

void CFileMenuCallBack::setTemplateRootPath(const QString &path)
{
    s_templateRootPath = path;
}

QString CFileMenuCallBack::customTemplateFolder()
{
    QString root = s_templateRootPath;
    if (root.isEmpty()) {
        // Before the template library has named its root, derive it the way
        // the library does: the templates of the current language.
        QString base = gLanguage ? gLanguage->appDirPath : QString();
        base += QStringLiteral("/Template Resourse/");
        const int lang = gLanguage ? gLanguage->getLangID() : 1033;
        root = base + (lang == 2052   ? QStringLiteral("Simplified")
                       : lang == 1028 ? QStringLiteral("Traditional")
                                      : QStringLiteral("English"));
    }
    const QString folder = gLanguage
        ? gLanguage->getLangStr(QStringLiteral("TemplateTree"), QStringLiteral("customTemplate"),
                                QStringLiteral("???"))
        : QString();
    return root + QLatin1Char('/') + folder;
}

QString CFileMenuCallBack::saveFailedText(const QString &path)
{
    QString key;
    // Which texts also name the folder, as %2.
    bool namesFolder = false;
    switch (SafeSaveFile::lastProblem()) {
    case SafeSaveFile::FolderNotWritable:
        key = QStringLiteral("saveFailedFolderReadOnly");
        namesFolder = true;
        break;
    case SafeSaveFile::FolderMissing:
        key = QStringLiteral("saveFailedFolderMissing");
        namesFolder = true;
        break;
    case SafeSaveFile::FileReadOnly:
        key = QStringLiteral("saveFailedFileReadOnly");
        break;
    case SafeSaveFile::DiskFull:
        key = QStringLiteral("saveFailedDiskFull");
        break;
    case SafeSaveFile::SourceUnreadable:
        key = QStringLiteral("saveFailedPictureChanged");
        break;
    case SafeSaveFile::NoProblem:
    case SafeSaveFile::OtherProblem:
        key = QStringLiteral("saveFailed");
        break;
    }
    const QString text = commandText(key, QStringLiteral("???"));
    const QString name = QDir::toNativeSeparators(path);
    return namesFolder ? text.arg(name, QDir::toNativeSeparators(FileStamp::folderOf(path)))
                       : text.arg(name);
}

void CFileMenuCallBack::showSaveFailed(const QString &path)
{
    CMessageBox box(nullptr);
    box.warningMessageBox(commandText(QStringLiteral("saveFailedTitle"), QStringLiteral("???")),
                          saveFailedText(path));
}

bool CFileMenuCallBack::offerSaveAs(const QString &path)
{
    CMessageBox box(nullptr);
    return box.questionMessageBox(commandText(QStringLiteral("saveFailedTitle"), QStringLiteral("???")),
                                  saveFailedText(path) + QStringLiteral("\n\n")
                                      + commandText(QStringLiteral("saveFailedOfferSaveAs"),
                                                    QStringLiteral("???")),
                                  commandText(QStringLiteral("saveFailedSaveAs"), QStringLiteral("???")),
                                  commandText(QStringLiteral("saveFailedClose"), QStringLiteral("???")));
}

void CFileMenuCallBack::showOpenFailed(const QString &path, CFileOpen::OpenError why)
{
    QString key;
    switch (why) {
    case CFileOpen::Damaged:
        key = QStringLiteral("openDamaged");
        break;
    case CFileOpen::NotRegularFile:
        key = QStringLiteral("openNotRegular");
        break;
    case CFileOpen::CannotRead:
        key = QStringLiteral("openUnreadable");
        break;
    case CFileOpen::NoError:
    case CFileOpen::Refused:
        return;
    }
    CMessageBox box(nullptr);
    box.warningMessageBox(commandText(QStringLiteral("openTitle"), QStringLiteral("???")),
                          commandText(key, QStringLiteral("???")).arg(QDir::toNativeSeparators(path)));
}

bool CFileMenuCallBack::exportAside(const QString &path, const std::function<bool()> &work, bool *stopped)
{
    *stopped = false;
    ExportRun &run = ExportRun::instance();
    // One at a time: the teacher cannot start another meanwhile.
    if (ExportRun::running())
        return false;
    // The worker may not ask the screens: it is told what they are now.
    m_fileSave->holdScreens(CFileSave::Screens::now());
    m_fileSave->setPageProgress([](int done, int total) { ExportRun::instance().reportProgress(done, total); });
    // Why a save failed is known on the thread that saved.
    SafeSaveFile::Problem problem = SafeSaveFile::NoProblem;
    CExportProgress window(path);
    QObject::connect(&run, &ExportRun::progress, &window, &CExportProgress::setPages);
    QEventLoop loop;
    QObject::connect(&run, &ExportRun::workDone, &loop, [&run, &loop] {
        if (run.workFinished())
            loop.quit();
    });
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    run.start([this, &work, &problem] {
        SafeSaveFile::clearLastProblem();
        const bool written = work();
        problem = SafeSaveFile::lastProblem();
        return written;
    });
    // A short export ends before its window would show. Until the window
    // shows and keeps the teacher off the lesson, what the teacher does
    // waits; the board's thread goes on answering and painting.
    QElapsedTimer shown;
    shown.start();
    QTimer::singleShot(kExportWindowAfterMs, &loop, [] {});
    while (!run.workFinished() && shown.elapsed() < kExportWindowAfterMs)
        loop.processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    if (!run.workFinished()) {
        window.show();
        // The work's end quits the loop; so does the program's end, and the
        // work is then stopped and waited for below.
        loop.exec();
    }
    const bool written = run.finish(stopped);
    window.hide();
    QGuiApplication::restoreOverrideCursor();
    m_fileSave->setPageProgress(nullptr);
    m_fileSave->letGoScreens();
    SafeSaveFile::setLastProblem(problem);
    return written;
}

bool CFileMenuCallBack::writeDocument(const QString &path)
{
    SafeSaveFile::clearLastProblem();
    bool written = false;
    bool stopped = false;
    if (CFileSave::drawsPages(path)) {
        // Pictures, PDF and HTML draw every page in full, which takes
        // seconds for a large lesson: drawn aside, the board goes on
        // answering meanwhile.
        written = exportAside(path, [this, path] { return m_fileSave->SaveToFile(path); }, &stopped);
    } else {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        written = m_fileSave->SaveToFile(path);
        QGuiApplication::restoreOverrideCursor();
    }
    // Stopped because the program is closing: nothing to ask.
    if (written || stopped)
        return written;
    // The writer leaves the old file and the modified flag alone; the user
    // must hear that nothing was written, and why, and may keep the work
    // somewhere else at once.
    if (offerSaveAs(path))
        SaveAs_CallBack();
    return false;
}

bool CFileMenuCallBack::mayReplaceOwnFile()
{
    if (!m_pageList)
        return true;
    const QString path = m_pageList->getSaveFilePath();
    // A lesson opened through a link is saved into the file the link led
    // to, so a link at the name now was put there since (or leads to no
    // lesson file): saving replaces the link, which the user must agree to.
    const QFileInfo info(path);
    const bool link = info.isSymLink();
    if (!link && !m_pageList->savedFileChangedOnDisk())
        return true;
    // What the teacher is asked about; a folder swapped again while the
    // question is open is not what they agreed to, and the save then fails.
    const FileStamp seen = FileStamp::of(path);
    // Another lesson copied over it, a link put in its place, an edit by
    // another program: writing now would destroy that without a word.
    const QString text = link
        ? commandText(QStringLiteral("changedToLink"), QStringLiteral("???"))
              .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(info.symLinkTarget()))
        : commandText(QStringLiteral("changedOnDisk"), QStringLiteral("???"))
              .arg(QDir::toNativeSeparators(path));
    CMessageBox box(nullptr);
    const bool replace = box.questionMessageBox(
        commandText(QStringLiteral("changedOnDiskTitle"), QStringLiteral("???")), text,
        commandText(QStringLiteral("changedOnDiskReplace"), QStringLiteral("???")),
        commandText(QStringLiteral("changedOnDiskKeep"), QStringLiteral("???")));
    // Agreed: the file and folder as they are now are the document's, and
    // the save goes there.
    if (replace)
        m_pageList->setSaveFilePath(path, seen);
    return replace;
}

void CFileMenuCallBack::Save_CallBack()
{
    toEndTextEdit();
    if (!m_pageList)
        return;
    QString path = m_pageList->getSaveFilePath();
    if (path.isEmpty()) {
        CFileSaveOpenDialog dialog;
        path = dialog.getSaveFileName(QString(), 5);
        if (path.isEmpty())
            return;
    } else if (!mayReplaceOwnFile()) {
        return;
    }
    if (writeDocument(path))
        showDocumentName(path);
}

void CFileMenuCallBack::showDocumentName(const QString &path)
{
    // Only a lesson file becomes the document's name; an export leaves the
    // title as it was.
    if (lowerSuffix(path) == QLatin1String("cdf") && m_uiManage) {
        RUIMSG title(1, 47);
        title.text = CCommonUse::getFileName_User(path);
        m_uiManage->ReceiveMessage(title);
    }
}

void CFileMenuCallBack::SaveAs_CallBack()
{
    toEndTextEdit();
    if (!m_pageList)
        return;
    CFileSaveOpenDialog dialog;
    const QString path = dialog.getSaveFileName(QString(), 5);
    // The document now lives under the new name: the title says so at once.
    if (!path.isEmpty() && writeDocument(path))
        showDocumentName(path);
}

void CFileMenuCallBack::SaveNowPage_CallBack()
{
    if (!m_pageList || m_pageList->getCount() == 0)
        return;
    CFileSaveOpenDialog dialog;
    const QString path = dialog.getSaveFileName(QString(), 5);
    if (path.isEmpty())
        return;
    const int index = m_pageList->getCurrent();
    const QString ext = lowerSuffix(path);
    SafeSaveFile::clearLastProblem();
    bool written = true;
    bool stopped = false;
    if (ext == QLatin1String("cdf"))
        written = m_fileSave->SaveToFileIndex(path, index);
    else if (ext == QLatin1String("pdf"))
        written = exportAside(path, [this, path, index] { return m_fileSave->toSaveToPDFIndex(path, index); },
                              &stopped);
    else if (ext == QLatin1String("html"))
        written = exportAside(path, [this, path, index] { return m_fileSave->toSaveToHtmlIndex(path, index); },
                              &stopped);
    else {
        writeDocument(path);
        return;
    }
    if (!written && !stopped)
        showSaveFailed(path);
}

void CFileMenuCallBack::SaveAsTemplates_CallBack()
{
    toEndTextEdit();
    if (!m_pageList)
        return;
    CFileSaveOpenDialog dialog;
    const QString path = dialog.getSaveFileName(customTemplateFolder(), 1);
    if (!path.isEmpty() && writeDocument(path))
        showDocumentName(path);
}

void CFileMenuCallBack::SaveNowPageAsTemplates_CallBack()
{
    toEndTextEdit();
    if (!m_pageList || m_pageList->getCount() == 0)
        return;
    CFileSaveOpenDialog dialog;
    const QString path = dialog.getSaveFileName(customTemplateFolder(), 1);
    if (path.isEmpty())
        return;
    SafeSaveFile::clearLastProblem();
    if (!m_fileSave->SaveAsToTemplateIndex(path, m_pageList->getCurrent()))
        showSaveFailed(path);
}

void CFileMenuCallBack::FileProtect_CallBack()
{
    if (!m_pageList)
        return;
    auto *dialog = new CInputPassWord(nullptr);
    if (dialog->exec() == QDialog::Accepted) {
        const QString password = dialog->getPassWord();
        if (!password.isEmpty()) {
            m_pageList->setSaveed(true);
            m_pageList->setPassWord(password);
        }
    }
    delete dialog;
}
