#pragma once

#include <QList>
#include <QString>

// The picture library's recently used files, kept between runs in one file:
// a plain sequence of data-stream strings, oldest first, nothing else.
namespace RecentList {
// Reads every entry, keeping those whose file still exists (in file order,
// duplicates included). A missing file is created empty.
QList<QString> read(const QString &file);
// Replaces the file's whole content with the list.
bool write(const QString &file, const QList<QString> &list);
// Appends the path unless the list holds it already.
void add(QList<QString> &list, const QString &path);
// Removes the first equal entry.
void remove(QList<QString> &list, const QString &path);
}
