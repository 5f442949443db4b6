#include "tests/common/TestAppDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// Executables and build artefacts stay out of the copy; only data travels.
bool isShippedData(const QFileInfo &info)
{
    if (info.isDir())
        return false;
    if (info.isExecutable() && info.suffix().isEmpty())
        return false;
    return true;
}

bool copyTree(const QString &from, const QString &to)
{
    QDir src(from);
    if (!src.exists())
        return true;
    bool ok = true;
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QFileInfo info(file);
        if (!isShippedData(info))
            continue;
        const QString rel = src.relativeFilePath(file);
        const QString dest = QDir(to).filePath(rel);
        QDir().mkpath(QFileInfo(dest).absolutePath());
        ok = QFile::copy(file, dest) && ok;
    }
    return ok;
}

} // namespace

TestAppDir::TestAppDir()
{
    m_hadEnv = qEnvironmentVariableIsSet("LUMENTA_APPDIR");
    m_oldEnv = qgetenv("LUMENTA_APPDIR");
    if (!m_dir.isValid())
        return;
    m_ok = copyTree(shippedDataPath(), m_dir.path());
    // The program ships no language choice, so a first start follows the
    // system's language; tests pin English so that they read the same
    // everywhere. A test of the first start removes this file.
    const QString choice = m_dir.filePath(QStringLiteral("LangCogfig.ini"));
    QFile::remove(choice);
    QFile file(choice);
    m_ok = file.open(QIODevice::WriteOnly)
           && file.write("[Language]\nLangID=1033\n") > 0 && m_ok;
    qputenv("LUMENTA_APPDIR", QFile::encodeName(m_dir.path()));
}

TestAppDir::~TestAppDir()
{
    if (m_hadEnv && !m_oldEnv.isEmpty())
        qputenv("LUMENTA_APPDIR", m_oldEnv);
    else
        qunsetenv("LUMENTA_APPDIR");
}

QString TestAppDir::shippedDataPath()
{
    return QStringLiteral(LUMENTA_TEST_APPDATA);
}

QString TestAppDir::sourcePath(const QString &relative)
{
    return QDir(QStringLiteral(LUMENTA_SOURCE_DIR)).filePath(relative);
}
