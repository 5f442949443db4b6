#include "engine/commands/CFileMenuCallBack.h"

#include "document/CCommonUse.h"
#include "document/CFileSave.h"
#include "document/CInputPassWord.h"
#include "document/TPageAttrList.h"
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
#include <QGuiApplication>
#include <QFileInfo>

QString CFileMenuCallBack::s_templateRootPath;

namespace {

QString lowerSuffix(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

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

bool CFileMenuCallBack::writeDocument(const QString &path)
{
    // An export of hundreds of pages takes seconds: the window stays painted
    // between pages, and what the teacher does meanwhile waits for the end.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    SafeSaveFile::clearLastProblem();
    m_fileSave->setPageProgress(
        [](int, int) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    const bool written = m_fileSave->SaveToFile(path);
    m_fileSave->setPageProgress(nullptr);
    QGuiApplication::restoreOverrideCursor();
    if (written)
        return true;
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
    if (ext == QLatin1String("cdf"))
        written = m_fileSave->SaveToFileIndex(path, index);
    else if (ext == QLatin1String("pdf"))
        written = m_fileSave->toSaveToPDFIndex(path, index);
    else if (ext == QLatin1String("html"))
        written = m_fileSave->toSaveToHtmlIndex(path, index);
    else {
        writeDocument(path);
        return;
    }
    if (!written)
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
