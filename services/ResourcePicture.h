#pragma once

#include <QPixmap>
#include <QString>

namespace ResourcePicture {

// A picture of the program's own resources (a ":/" path), decoded as the
// kind its suffix names. Any other path gives a null pixmap without being
// read: a file from a teacher, a lesson or a folder is read through the
// picture reader, off the board's thread.
QPixmap pixmap(const QString &path);

} // namespace ResourcePicture
