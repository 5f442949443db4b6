#include "recorder/RecorderPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>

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
    if (!QFileInfo::exists(dir)) {
        // Other users must not read a recording of this user's screen.
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return dir;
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
