/*
 * Copies, deletes and lists folder trees on disk and mirrors them in a QTreeWidget. The walks that
 * copy, list and build nodes share one pattern: enter() admits a folder to the chain, then
 * sub-folders are handled, then files where they matter. Deleting walks separately, because it
 * must remove links rather than follow them. The tree widget methods turn the current item into a
 * path with getPathFromNode() and then act on the disk. The last two functions check the file type
 * before a reader touches the content.
 */
#include "services/FileUtility.h"

#include "services/SafeSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QSet>
#include <QTreeWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QFileInfoList subFolders(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
}

QFileInfoList files(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
}

// The folders entered on the way down to the current one. A symbolic link
// may lead back to one of them; entering it again would never end. Each
// branch carries its own copy, so sibling links to one folder both count.
using Chain = QSet<QString>;

// Links are resolved first, so one folder reached by two spellings is recognised as the same. A
// folder that cannot be resolved, such as one that does not exist, is refused as well.
bool enter(Chain &chain, const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || chain.contains(canonical))
        return false;
    chain.insert(canonical);
    return true;
}

// `chain` is taken by value, so what one branch enters is not seen by its siblings. `targetRoot`
// is the resolved top of the copy and stays the same at every level.
void copyFolderIn(const QString &source, const QString &target, Chain chain,
                  const QString &targetRoot)
{
    if (!enter(chain, source))
        return;
    QDir dir;
    if (!dir.exists(target))
        dir.mkdir(target);
    for (const QFileInfo &sub : subFolders(source)) {
        // The target grows inside its own source when copied into itself.
        if (!targetRoot.isEmpty() && sub.canonicalFilePath() == targetRoot)
            continue;
        copyFolderIn(sub.absoluteFilePath(), target + QLatin1Char('/') + sub.fileName(),
                     chain, targetRoot);
    }
    for (const QFileInfo &file : files(source))
        FileUtility::copyFile(file.absoluteFilePath(), target + QLatin1Char('/') + file.fileName());
}

void getPathFilesIn(const QString &folder, QList<QString> *list, Chain chain)
{
    if (!enter(chain, folder))
        return;
    for (const QFileInfo &sub : subFolders(folder))
        getPathFilesIn(sub.absoluteFilePath(), list, chain);
    for (const QFileInfo &file : files(folder))
        list->append(file.absoluteFilePath());
}

void addNodeIn(const QString &folder, QTreeWidgetItem *parent, Chain chain)
{
    if (!enter(chain, folder))
        return;
    const QIcon icon = QFileIconProvider().icon(QFileIconProvider::Folder);
    for (const QFileInfo &sub : subFolders(folder)) {
        auto *item = new QTreeWidgetItem(parent);
        item->setText(0, sub.fileName());
        item->setIcon(0, icon);
        addNodeIn(sub.absoluteFilePath(), item, chain);
    }
}

} // namespace

bool FileUtility::copyFile(const QString &source, const QString &target)
{
    const QFileInfo src(source);
    if (!src.isFile() || !src.isReadable())
        return false;
    const QFileInfo dst(target);
    // Canonical paths also match when one name is a link to the other. Without this test a file
    // could be replaced by a copy of itself.
    if (dst.exists() && src.canonicalFilePath() == dst.canonicalFilePath())
        return false;
    // The old target stays whole until the copy is complete; a link in the
    // target's place is replaced, never written through.
    return SafeSaveFile::save(target, [&](QIODevice &out) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        // Copies in blocks of 65536 bytes, so memory use does not grow with the file. A read of 0
        // is the end and means success; a negative one is an error, and a short write also gives
        // up.
        QByteArray block(1 << 16, Qt::Uninitialized);
        for (;;) {
            const qint64 got = in.read(block.data(), block.size());
            if (got < 0)
                return false;
            if (got == 0)
                return true;
            if (out.write(block.constData(), got) != got)
                return false;
        }
    });
}

void FileUtility::copyFolder(const QString &source, const QString &target)
{
    // Resolved after the target exists, so a new target inside the source is
    // recognised too.
    QDir dir;
    // mkdir makes one level only, so the parent of `target` has to exist already.
    if (!dir.exists(target))
        dir.mkdir(target);
    copyFolderIn(source, target, Chain(), QFileInfo(target).canonicalFilePath());
}

void FileUtility::delFile(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one; isSymLink() lets that be removed
    // too.
    if (info.exists() || info.isSymLink())
        QFile::remove(path);
}

// Works from the bottom up, since rmdir removes only an empty folder. A folder that still holds
// something, such as a hidden entry that was not listed, therefore stays.
void FileUtility::delAllFile(const QString &folder)
{
    const QFileInfo self(folder);
    if (self.isSymLink()) {
        // Reached only when asked for a link directly: drop the link itself.
        QFile::remove(folder);
        return;
    }
    for (const QFileInfo &sub : subFolders(folder)) {
        // The listing includes links to folders. Recursing is kept for real folders, so the
        // contents behind a link survive.
        if (sub.isSymLink())
            QFile::remove(sub.absoluteFilePath());
        else
            delAllFile(sub.absoluteFilePath());
    }
    for (const QFileInfo &file : files(folder))
        delFile(file.absoluteFilePath());
    QDir().rmdir(folder);
}

void FileUtility::delFolder(const QString &folder)
{
    delAllFile(folder);
    QDir().rmdir(folder);
}

void FileUtility::getPathFiles(const QString &folder, QList<QString> *list)
{
    if (!list)
        return;
    getPathFilesIn(folder, list, Chain());
}

// "a/b.txt" gives "b.txt", a path without a slash comes back whole, and "a/" gives an empty name.
QString FileUtility::getNameFromPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

// Depth of the item, counted in parents: 0 for a top-level item and also for null.
int FileUtility::getPathCount(QTreeWidgetItem *item)
{
    int count = 0;
    for (QTreeWidgetItem *p = item ? item->parent() : nullptr; p; p = p->parent())
        ++count;
    return count;
}

// The top-level item stands for `root`, so its text is left out of the path. With root "/r" and
// the current item b below a below the top, the loop builds "a/b" and the result is "/r/a/b". No
// tree, no current item or a top-level one gives `root` itself.
QString FileUtility::getPathFromNode(QTreeWidget *tree, const QString &root)
{
    QTreeWidgetItem *item = tree ? tree->currentItem() : nullptr;
    if (!item || !item->parent())
        return root;
    QString path = item->text(0);
    for (QTreeWidgetItem *p = item->parent(); p && p->parent(); p = p->parent())
        path = p->text(0) + QLatin1Char('/') + path;
    return root + QLatin1Char('/') + path;
}

bool FileUtility::isPlainName(const QString &name)
{
    // A zero character is refused because system calls end a name there.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool FileUtility::addFolder(QTreeWidget *tree, const QString &root, const QString &name)
{
    if (!isPlainName(name))
        return false;
    const QString folder = getPathFromNode(tree, root) + QLatin1Char('/') + name;
    const QFileInfo info(folder);
    // A dangling link also occupies the name, although exists() is false for it.
    if (info.exists() || info.isSymLink())
        return false;
    QDir().mkdir(folder);
    return true;
}

// Changes the disk only; the text of the tree item is not touched, and later paths are built from
// that text.
void FileUtility::renameFolder(QTreeWidget *tree, const QString &root, const QString &newName)
{
    if (!isPlainName(newName))
        return;
    const QString oldPath = getPathFromNode(tree, root);
    // Keeps everything up to and including the last slash: "/r/a/b" renamed to "c" becomes
    // "/r/a/c".
    const QString newPath = oldPath.left(oldPath.lastIndexOf(QLatin1Char('/')) + 1) + newName;
    QDir().rename(oldPath, newPath);
}

void FileUtility::addNode(const QString &folder, QTreeWidgetItem *parent)
{
    if (!parent)
        return;
    addNodeIn(folder, parent, Chain());
}

// Adds an item for `folder` itself and fills it with the sub-folders, whereas addNode() adds only
// the sub-folders.
void FileUtility::addOneNode(const QString &folder, QTreeWidgetItem *parent)
{
    if (!parent)
        return;
    auto *item = new QTreeWidgetItem(parent);
    item->setText(0, QDir(folder).dirName());
    item->setIcon(0, QFileIconProvider().icon(QFileIconProvider::Folder));
    addNode(folder, item);
}

bool FileUtility::isRegularFile(const QString &path)
{
    struct stat info;
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0
        && S_ISREG(info.st_mode);
}

bool FileUtility::openRegularFile(QFile &file, const QString &path, bool *notRegular,
                                  bool unbuffered)
{
    // Cleared first, so that a failure to open is not mistaken for a refusal because of an earlier
    // value.
    if (notRegular)
        *notRegular = false;
    if (path.isEmpty())
        return false;
    // O_NONBLOCK: opening a FIFO without a writer returns at once instead of
    // waiting; it changes nothing for a regular file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    // fstat asks about the descriptor already open, so the answer holds even if the path is
    // renamed or replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (notRegular)
            *notRegular = true;
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const QIODevice::OpenMode mode =
        unbuffered ? QIODevice::ReadOnly | QIODevice::Unbuffered : QIODevice::ReadOnly;
    // AutoCloseHandle gives the descriptor to `file`, which closes it from then on. If open()
    // fails, ownership has not passed and it is closed here.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}
