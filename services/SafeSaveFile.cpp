#include "services/SafeSaveFile.h"

#include "services/ServicesLog.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

qint64 SafeSaveFile::writeData(const char *data, qint64 len)
{
    const qint64 written = QSaveFile::writeData(data, len);
    // A short count is not an error to QFileDevice, and not every writer
    // (image plug-ins, the PDF engine) looks at it.
    if (written != len)
        m_shortWrite = true;
    return written;
}

bool SafeSaveFile::commitChecked()
{
    if (!isOpen())
        return false;
    const bool flushed = flush();
    if (!flushed || !allWritten()) {
        // A short write leaves no system error behind, only the count.
        qCWarning(lcServices) << "not replacing" << fileName() << "after a failed write:"
                              << (m_shortWrite || !flushed ? QStringLiteral("not every byte was written")
                                                           : errorString());
        cancelWriting();
        commit();
        return false;
    }
    if (!commit()) {
        qCWarning(lcServices) << "cannot replace" << fileName() << errorString();
        return false;
    }
    return true;
}

namespace {

bool isSymLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A name beside `path` that nothing holds yet.
QString stagingName(const QString &path)
{
    const QFileInfo info(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = info.absolutePath() + QStringLiteral("/.") + info.fileName()
            + QStringLiteral(".") + QString::number(QRandomGenerator::global()->generate(), 36)
            + QStringLiteral(".new");
        struct stat st;
        if (::lstat(QFile::encodeName(name).constData(), &st) != 0 && errno == ENOENT)
            return name;
    }
    return QString();
}

} // namespace

bool SafeSaveFile::save(const QString &path, const Writer &writer, Links links)
{
    if (links == Links::ReplaceLink && isSymLink(path)) {
        // The whole file is written under a new name in the link's folder
        // (QSaveFile's own rules: complete or nothing), and only then renamed
        // over the link: rename() replaces the link, never what it leads to.
        const QString staging = stagingName(path);
        if (staging.isEmpty() || !save(staging, writer, Links::WriteTarget))
            return false;
        if (::rename(QFile::encodeName(staging).constData(), QFile::encodeName(path).constData()) != 0) {
            qCWarning(lcServices) << "cannot replace the link" << path << qt_error_string(errno);
            QFile::remove(staging);
            return false;
        }
        return true;
    }
    SafeSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcServices) << "cannot write" << path << file.errorString();
        return false;
    }
    if (!writer(file)) {
        qCWarning(lcServices) << "writing failed" << path;
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commitChecked();
}

bool SafeSaveFile::saveBytes(const QString &path, const QByteArray &bytes)
{
    return save(path, [&](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}

namespace {

QByteArray readWhole(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return QByteArray();
    const QByteArray bytes = file.readAll();
    *ok = file.error() == QFileDevice::NoError;
    return bytes;
}

QVariantMap contents(QSettings &settings)
{
    QVariantMap map;
    for (const QString &key : settings.allKeys())
        map.insert(key, settings.value(key));
    return map;
}

} // namespace

bool SafeSaveFile::saveSettings(const QString &path, const SettingsEdit &edit)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return false;
    // Fresh names each time: QSettings caches what it parsed by file name.
    const QString draft = scratch.filePath(QStringLiteral("draft.ini"));
    const QString check = scratch.filePath(QStringLiteral("check.ini"));
    bool ok = true;
    if (QFile::exists(path)) {
        const QByteArray old = readWhole(path, &ok);
        if (!ok || !saveBytes(draft, old))
            return false;
    }
    QVariantMap wanted;
    {
        QSettings settings(draft, QSettings::IniFormat);
        edit(settings);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return false;
        wanted = contents(settings);
    }
    const QByteArray bytes = readWhole(draft, &ok);
    if (!ok || !saveBytes(check, bytes))
        return false;
    {
        QSettings written(check, QSettings::IniFormat);
        if (written.status() != QSettings::NoError || contents(written) != wanted) {
            qCWarning(lcServices) << "not replacing" << path << "after a failed settings write";
            return false;
        }
    }
    return saveBytes(path, bytes);
}
