#include "services/ResourcePicture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmapCache>
#include <QThread>

namespace ResourcePicture {

QPixmap pixmap(const QString &path)
{
    if (!path.startsWith(QLatin1String(":/")))
        return QPixmap();
    // The program's own pictures never change, and some are asked for at
    // every turn (a tool's cursor, set again at each page): each is decoded
    // once. The pixmap cache is the board's thread's alone.
    const QCoreApplication *app = QCoreApplication::instance();
    const bool cached = app && QThread::currentThread() == app->thread();
    const QString key = QLatin1String("lumenta-resource:") + path;
    QPixmap picture;
    if (cached && QPixmapCache::find(key, &picture))
        return picture;
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setDecideFormatFromContent(false);
    picture = QPixmap::fromImage(reader.read());
    if (cached && !picture.isNull())
        QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace ResourcePicture
