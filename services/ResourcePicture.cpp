#include "services/ResourcePicture.h"

#include <QFileInfo>
#include <QImageReader>

namespace ResourcePicture {

QPixmap pixmap(const QString &path)
{
    if (!path.startsWith(QLatin1String(":/")))
        return QPixmap();
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setDecideFormatFromContent(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace ResourcePicture
