#pragma once

#include <QString>
#include <QtGlobal>

// What a path on disk held at one moment: enough to notice that the file was
// rewritten, replaced (by another file or a symbolic link) or removed since,
// or that its folder is no longer the same folder. A link is described both
// as the link itself and as what it leads to.
struct FileStamp
{
    bool exists = false;
    bool link = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    // Of the file a link leads to (the path itself when it is no link).
    bool targetExists = false;
    quint64 targetDevice = 0;
    quint64 targetInode = 0;
    qint64 targetSize = -1;
    qint64 targetModifiedNs = 0;
    // The folder the name's folder part leads to (through links): a folder
    // swapped for another one, or for a link to one, shows here.
    bool folderExists = false;
    quint64 folderDevice = 0;
    quint64 folderInode = 0;

    // The stamp of `path` now; an empty path or a missing file gives a stamp
    // that says so.
    static FileStamp of(const QString &path);
    // The folder part of `path` as written ("." without one, "/" for the
    // root), so that it is resolved as the system resolves the name.
    static QString folderOf(const QString &path);

    bool operator==(const FileStamp &o) const;
    bool operator!=(const FileStamp &o) const { return !(*this == o); }
};
