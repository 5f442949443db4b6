/*
 * Describes a path by up to three system lookups, so that two stamps taken at different times can
 * be compared field by field. The folder is looked up first, then the name itself without
 * following a link, and last, for a link, what it leads to. A lookup that fails leaves its fields
 * at their defaults, so absence compares as a state of its own.
 */
#include "services/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace {

qint64 modifiedAt(const struct stat &st)
{
    // Widened to 64 bits before multiplying; 2 s and 5 ns give 2000000005.
    return qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
}

} // namespace

FileStamp FileStamp::of(const QString &path)
{
    FileStamp s;
    if (path.isEmpty())
        return s;
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(QFile::encodeName(folderOf(path)).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
        s.folderExists = true;
        s.folderDevice = quint64(st.st_dev);
        s.folderInode = quint64(st.st_ino);
    }
    // lstat does not follow links, so a dangling link still counts as existing.
    if (::lstat(name.constData(), &st) != 0)
        return s;
    s.exists = true;
    s.link = S_ISLNK(st.st_mode);
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.modifiedNs = modifiedAt(st);
    // For anything but a link, `st` still holds the lstat result, and the target fields below
    // repeat the path's own.
    if (s.link && ::stat(name.constData(), &st) != 0)
        return s;
    s.targetExists = true;
    s.targetDevice = quint64(st.st_dev);
    s.targetInode = quint64(st.st_ino);
    s.targetSize = qint64(st.st_size);
    s.targetModifiedNs = modifiedAt(st);
    return s;
}

QString FileStamp::folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    // For "/a", left(0) would give an empty string instead of the root.
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

bool FileStamp::operator==(const FileStamp &o) const
{
    return exists == o.exists && link == o.link && device == o.device && inode == o.inode
        && size == o.size && modifiedNs == o.modifiedNs && targetExists == o.targetExists
        && targetDevice == o.targetDevice && targetInode == o.targetInode
        && targetSize == o.targetSize && targetModifiedNs == o.targetModifiedNs
        && folderExists == o.folderExists && folderDevice == o.folderDevice
        && folderInode == o.folderInode;
}
