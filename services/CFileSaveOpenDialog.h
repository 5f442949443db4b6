#pragma once

#include <QString>
#include <QStringList>

// The program's open and save dialogs, by numbered file kind:
// 1 documents, 2 pictures, 3 AVI, 4 SWF, 5 documents and exports, 6 video
// and sound, 7 settings exports, 8 MP3 sound, anything else no filter.
// Made on the stack for one call; nothing carries over between calls.
class CFileSaveOpenDialog
{
public:
    CFileSaveOpenDialog();
    ~CFileSaveOpenDialog();

    QStringList getFileFilter(short kind, bool forOpening);
    // Empty when cancelled or when overwriting an existing file was declined.
    QString getSaveFileName(const QString &folder, short kind);
    QString getOpenFileName(const QString &folder, short kind);
    // Returns the selected entry as it is, a folder included.
    QString getOpenPath(const QString &folder, short kind);

    // The path a save dialog returns for a chosen path and name filter: the
    // filter's extension is appended unless the path already ends in it.
    static QString pathWithFilterExtension(const QString &path, const QString &filter);
    // The extension a name filter stands for (".cdf", ".pdf", ...), or empty.
    static QString extensionOfFilter(const QString &filter);
    // The proposed name of a new file: the local time as "yyyyMMddhhmmss".
    static QString proposedFileName();

private:
    void setStartFolder(const QString &folder);

    QString startFolder;
};
