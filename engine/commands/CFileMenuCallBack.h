#pragma once

#include "document/CFileOpen.h"
#include "engine/commands/CMenuBasicCallBack.h"

#include <QString>

#include <functional>

class CFileSave;

// Document commands: new, open, the save question.
class CFileMenuCallBack : public CMenuBasicCallBack
{
public:
    CFileMenuCallBack();
    ~CFileMenuCallBack() override;
    void setPageList(TPageAttrList *pages) override;

    // 0 continue (nothing to save, or saved), 2 continue without saving,
    // 3 cancel.
    int closeFileToSave();
    bool NewFile_CallBack(bool ask);
    bool CloseFile_CallBack() { return NewFile_CallBack(true); }
    bool Open_CallBack();
    bool Open_CallBack1(const QString &path);
    void Quit_CallBack();
    void ClickOpen_CallBack();
    void MouseLeft_CallBack() { ClickOpen_CallBack(); }
    void MouseRight_CallBack() {}
    void DoubleClick_CallBack() {}
    void SaveAuto_CallBack() {}
    void Print_CallBack() {}
    void PrintCurrentPage_CallBack() {}
    void PrintPreview_CallBack() {}
    void PrintSetting_CallBack() {}
    void SetEmail_CallBack() {}
    void OpenHistory_CallBack(int) {}

    // Saving and protecting (CFileMenuCallBack_Save.cpp).
    void Save_CallBack();
    void SaveAs_CallBack();
    void SaveNowPage_CallBack();
    void SaveAsTemplates_CallBack();
    void SaveNowPageAsTemplates_CallBack();
    void FileProtect_CallBack();
    // The folder the template save dialogs open in.
    static QString customTemplateFolder();
    // Where the template library's root lies; set by the template library.
    static void setTemplateRootPath(const QString &path);
    // Tells the user why a file was not opened; nothing for a refused
    // password, which the reader has answered already.
    static void showOpenFailed(const QString &path, CFileOpen::OpenError why);

private:
    // Writes the document (or an export) by the path's extension. When the
    // file could not be written, says why and offers Save As, which runs on
    // the user's word; false still, the path given was not written.
    bool writeDocument(const QString &path);
    // Runs `work` (an export that draws pages) on a thread of its own while
    // the board's thread goes on answering behind a modal window, and
    // answers what it answered. `stopped`: the program's end stopped it
    // (nothing was written, and nothing is to be said).
    bool exportAside(const QString &path, const std::function<bool()> &work, bool *stopped);
    static void showSaveFailed(const QString &path);
    // The failure message for `path`, with the reason the last save met.
    static QString saveFailedText(const QString &path);
    // True when the user chose Save As on the failure message.
    static bool offerSaveAs(const QString &path);
    // Before the document is saved to its own file: when that file changed
    // on disk since it was opened or last saved, asks whether to replace it.
    // False when the user keeps the file on disk (nothing is written).
    bool mayReplaceOwnFile();
    // The main window's title shows the name of a lesson file just written.
    void showDocumentName(const QString &path);
    static QString s_templateRootPath;
public:

private:
    CFileSave *m_fileSave = nullptr;
    CFileOpen *m_fileOpen = nullptr;
};
