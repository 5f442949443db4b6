#pragma once

#include "services/FileStamp.h"

#include <QList>
#include <QString>

class QPainter;
class TPageAttr;
class TPageNumAttr;

// The open document: its pages in order, the current page, whether it needs
// saving, its file path, its password (held only as a salted digest, never
// in the clear), its page-number settings and the maker text that exports
// draw on every page.
class TPageAttrList
{
public:
    TPageAttrList();
    ~TPageAttrList();
    TPageAttrList(const TPageAttrList &) = delete;
    TPageAttrList &operator=(const TPageAttrList &) = delete;

    int getCount() const { return pageCount; }
    int getCurrent() const { return current; }
    void setCurrent(int index) { current = index < 0 ? 0 : index; }
    TPageAttr *getPageAttr(int index) { return pages->at(index); }
    TPageAttr *getCurrentPageAttr() { return pages->at(current); }
    QList<TPageAttr *> *getPageList() { return pages; }

    void AddPage(TPageAttr *page);
    void InsertPage(int index, TPageAttr *page);
    void DeletePage(int index);
    void ReMoveAtItem(int index);
    void MovePage(int from, int to);
    void ClearItem();
    bool CloseFile();
    void toDrawCanvas(int index, QPainter *painter);

    bool getSaveed() const { return needsSave; }
    void setSaveed(bool on) { needsSave = on; }
    QString getSaveFilePath() const { return filePath; }
    // Called when the document was read from or written to `path`: what the
    // file is now is remembered, to notice later that it changed on disk.
    void setSaveFilePath(QString path)
    {
        filePath = path;
        fileStamp = FileStamp::of(path);
    }
    // The same with what the file was when it was read: a change made
    // while it was being read is noticed too.
    void setSaveFilePath(const QString &path, const FileStamp &readFrom)
    {
        filePath = path;
        fileStamp = readFrom;
    }
    // What the document's file and its folder were when it was last read or
    // written.
    const FileStamp &savedFileStamp() const { return fileStamp; }
    // Whether the document's file was rewritten, replaced or removed since it
    // was opened or last saved (by another program, or another lesson saved
    // over it), or its folder is no longer the same folder. False when the
    // document has no file yet.
    bool savedFileChangedOnDisk() const
    {
        return !filePath.isEmpty() && FileStamp::of(filePath) != fileStamp;
    }

    // The stored password field: empty or a "$pbkdf2-sha256$..." digest.
    QString getPassWord() const { return password; }
    // Takes a password the user typed: it is turned into a digest at once,
    // whatever it looks like; an empty text removes the protection.
    void setPassWord(QString text);
    // Takes the password field read from a file: a digest is kept as it is,
    // the clear password of an older document becomes a digest.
    void setStoredPassWord(const QString &field);
    void initPassword() { password.clear(); }
    // Whether the entered text opens this document.
    bool checkPassWord(const QString &entered) const;

    QString getManufacturerName() const { return manufacturerName; }
    void setManufacturerName(QString text) { manufacturerName = text; }
    TPageNumAttr *getPageNumAttr() { return pageNumAttr; }
    void setPageNumAttr(TPageNumAttr *attr);

    // Kept for callers of the old interface; documents are saved by CFileSave.
    void toDrawPageNum(int, QPainter *) {}
    void toDrawPreview(int, QPainter *) {}
    void SaveToFile(QString, int) {}
    void SaveAsToFile(QString, int) {}
    void SaveAsToTemplate(QString, int) {}
    void AutoSave(QString, int) {}
    void InsertPageNum() {}

private:
    void syncCount() { pageCount = int(pages->size()); }

    QList<TPageAttr *> *pages = nullptr;
    int pageCount = 0;
    int current = 0;
    bool needsSave = false;
    QString filePath;
    FileStamp fileStamp;
    QString password;
    TPageNumAttr *pageNumAttr = nullptr;
    QString manufacturerName;
};
