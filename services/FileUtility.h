#pragma once

#include <QList>
#include <QString>

class QFile;
class QTreeWidget;
class QTreeWidgetItem;

// File and folder operations of the board program: copying and deleting
// files and folder trees, listing files, names from paths, and keeping a
// QTreeWidget in step with a folder tree (its top-level item is the root
// folder, every item below it one sub-folder). Hidden entries are never
// listed, so they are neither copied nor deleted. Nothing reports errors: a
// failed step leaves things as they were and the operation goes on.
class FileUtility
{
public:
    FileUtility() {}

    // Replaces the target with a copy of the source. A missing or unreadable
    // source, or a source that is the target itself, leaves the target alone.
    // True only when the target now holds a complete copy.
    static bool copyFile(const QString &source, const QString &target);
    // Merges the source tree into the target: same-named files are replaced,
    // other files of the target stay.
    static void copyFolder(const QString &source, const QString &target);
    static void delFile(const QString &path);
    // Deletes the folder's contents and then the folder. A symbolic link in
    // it is removed as a link; what it points to is never entered.
    static void delAllFile(const QString &folder);
    static void delFolder(const QString &folder);
    // Files of sub-folders (depth first) come before the folder's own files.
    static void getPathFiles(const QString &folder, QList<QString> *list);
    static QString getNameFromPath(const QString &path);

    static int getPathCount(QTreeWidgetItem *item);
    static QString getPathFromNode(QTreeWidget *tree, const QString &root);
    // False when the name is taken or is not a single folder name.
    static bool addFolder(QTreeWidget *tree, const QString &root, const QString &name);
    static void renameFolder(QTreeWidget *tree, const QString &root, const QString &newName);
    static void addNode(const QString &folder, QTreeWidgetItem *parent);
    static void addOneNode(const QString &folder, QTreeWidgetItem *parent);

    // A name the user typed for a folder: one path component, not "." or "..".
    static bool isPlainName(const QString &name);

    // Whether the path names a regular file (after links). A FIFO would block
    // a reader for ever and a device would never end, so readers of lessons,
    // objects and pictures take nothing else.
    static bool isRegularFile(const QString &path);
    // Opens the path for reading only when it is a regular file, checked on
    // the opened file itself, so nothing can swap a FIFO in between and
    // opening never blocks. `notRegular` tells a refused file from one that
    // could not be opened at all.
    static bool openRegularFile(QFile &file, const QString &path, bool *notRegular = nullptr,
                                bool unbuffered = false);
};
