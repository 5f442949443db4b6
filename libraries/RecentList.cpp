#include "libraries/RecentList.h"

#include "services/SafeSaveFile.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

namespace RecentList {

QList<QString> read(const QString &file)
{
    QList<QString> list;
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return list;
    QDataStream in(&f);
    while (!in.atEnd()) {
        QString path;
        in >> path;
        if (in.status() != QDataStream::Ok)
            break; // a cut-off last entry ends the list
        if (QFileInfo(path).isFile())
            list.append(path);
    }
    return list;
}

bool write(const QString &file, const QList<QString> &list)
{
    return SafeSaveFile::save(file, [&list](QIODevice &device) {
        QDataStream out(&device);
        for (const QString &path : list)
            out << path;
        return out.status() == QDataStream::Ok;
    });
}

void add(QList<QString> &list, const QString &path)
{
    if (!list.contains(path))
        list.append(path);
}

void remove(QList<QString> &list, const QString &path)
{
    list.removeOne(path);
}

}
