#include "recorder/RecorderPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RecorderPaths {

QString appDir()
{
    const QString env = qEnvironmentVariable("LUMENTA_APPDIR");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath();
}

QString tempDir()
{
    const QString dir = QDir(appDir()).filePath(QStringLiteral("temp"));
    // Other users must not read a recording of this user's screen, also when
    // an older or foreign folder of that name was more open.
    const QByteArray name = QFile::encodeName(dir);
    if (::mkdir(name.constData(), 0700) != 0 && errno == ENOENT) {
        QDir().mkpath(QFileInfo(dir).absolutePath());
        ::mkdir(name.constData(), 0700);
    }
    struct stat info;
    if (::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 07777) != 0700)
        ::chmod(name.constData(), 0700);
    return dir;
}

bool makePrivateFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Removed rather than reused: an old file may carry open modes, and a
    // link in its place must not be written through.
    ::unlink(name.constData());
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

QString recordFile()
{
    return QDir(tempDir()).filePath(QStringLiteral("tt.avi"));
}

QString swfFile()
{
    return QDir(tempDir()).filePath(QStringLiteral("ll.swf"));
}

QString rawFile()
{
    return QDir(tempDir()).filePath(QStringLiteral("tptp.raw"));
}

} // namespace RecorderPaths
