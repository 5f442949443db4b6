#include "services/SafeSaveFile.h"

#include "services/ServicesLog.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Enough to keep a large document from reaching the system value by value.
constexpr qint64 kBufferSize = 64 * 1024;

// A fresh name beside the file to be replaced. The folder part is kept as
// written, so that the system resolves it exactly as it resolves the name
// (a cleaned "link/../x" could lead elsewhere). Short: the file's own name may
// already be as long as a name can be.
QByteArray temporaryName(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = QLatin1Char('.') + path.mid(slash + 1).left(32) + QLatin1Char('.')
        + QString::number(QRandomGenerator::global()->generate64(), 36) + QStringLiteral(".part");
    return QFile::encodeName(path.left(slash + 1) + name);
}

} // namespace

SafeSaveFile::SafeSaveFile(const QString &path)
    : m_path(path)
{
}

SafeSaveFile::~SafeSaveFile()
{
    dropTemporary();
}

bool SafeSaveFile::open(OpenMode mode)
{
    if (isOpen() || m_fd >= 0)
        return false;
    const OpenMode allowed = WriteOnly | Truncate | Unbuffered;
    if (!(mode & WriteOnly) || (mode & ReadOnly) || (mode & ~allowed) != 0) {
        setErrorString(QStringLiteral("only writing a whole new file is supported"));
        return false;
    }
    if (m_path.isEmpty()) {
        setErrorString(QStringLiteral("no file name"));
        return false;
    }
    const QByteArray name = QFile::encodeName(m_path);
    // What the name holds now. It is looked at, never opened: the rename at
    // the end replaces whatever is there then.
    struct stat old;
    const bool exists = ::lstat(name.constData(), &old) == 0;
    const bool plainFile = exists && S_ISREG(old.st_mode);
    if (exists && S_ISDIR(old.st_mode)) {
        setErrorString(qt_error_string(EISDIR));
        return false;
    }
    // A file its owner made read-only is not replaced behind their back.
    if (plainFile && ::access(name.constData(), W_OK) != 0) {
        setErrorString(qt_error_string(errno));
        return false;
    }

    QByteArray temporary;
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        temporary = temporaryName(m_path);
        // O_EXCL: a new file or nothing; a link or file already there under
        // that name fails the call instead of being written into.
        m_fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        setErrorString(qt_error_string(errno));
        return false;
    }
    m_temporary = QFile::decodeName(temporary);
    if (plainFile) {
        // The new file keeps what the old one allowed (a lesson shared with
        // a group stays shared); where that cannot be done it keeps the
        // defaults of a new file.
        struct stat now;
        if (::fstat(m_fd, &now) == 0 && now.st_gid != old.st_gid)
            (void)!::fchown(m_fd, uid_t(-1), old.st_gid);
        (void)!::fchmod(m_fd, old.st_mode & 0777);
    }
    m_failed = false;
    m_size = 0;
    m_used = 0;
    m_unbuffered = mode.testFlag(Unbuffered);
    // Taken once: a save hands over a large document value by value.
    if (!m_unbuffered)
        m_buffer.resize(kBufferSize);
    return QIODevice::open(mode);
}

void SafeSaveFile::fail(int error)
{
    if (!m_failed)
        setErrorString(error ? qt_error_string(error) : QStringLiteral("not every byte was written"));
    m_failed = true;
}

bool SafeSaveFile::writeOut(const char *data, qint64 len)
{
    while (len > 0) {
        const ssize_t done = ::write(m_fd, data, size_t(qMin<qint64>(len, 1 << 30)));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            // A full disk or a size limit: nothing more gets in.
            fail(done < 0 ? errno : ENOSPC);
            return false;
        }
        data += done;
        len -= done;
    }
    return true;
}

bool SafeSaveFile::flushBuffer()
{
    if (m_failed || m_fd < 0)
        return false;
    if (m_used == 0)
        return true;
    const bool ok = writeOut(m_buffer.constData(), m_used);
    m_used = 0;
    return ok;
}

qint64 SafeSaveFile::writeData(const char *data, qint64 len)
{
    if (m_failed || m_fd < 0)
        return -1;
    m_size = qMax(m_size, pos() + len);
    if (m_unbuffered || len >= kBufferSize) {
        if (!flushBuffer() || !writeOut(data, len))
            return -1;
        return len;
    }
    if (m_used + len > kBufferSize && !flushBuffer())
        return -1;
    std::memcpy(m_buffer.data() + m_used, data, size_t(len));
    m_used += len;
    return len;
}

bool SafeSaveFile::seek(qint64 to)
{
    if (!isOpen() || to < 0 || !flushBuffer())
        return false;
    if (::lseek(m_fd, off_t(to), SEEK_SET) < 0) {
        fail(errno);
        return false;
    }
    return QIODevice::seek(to);
}

bool SafeSaveFile::flush()
{
    return isOpen() && flushBuffer();
}

void SafeSaveFile::dropTemporary()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporary).constData());
        m_temporary.clear();
    }
    m_buffer.clear();
    m_used = 0;
}

void SafeSaveFile::close()
{
    dropTemporary();
    if (isOpen())
        QIODevice::close();
}

bool SafeSaveFile::commitChecked()
{
    if (!isOpen() || m_fd < 0)
        return false;
    // The data must be on the disk before the name leads to it: otherwise a
    // crash right after the rename can leave an empty file under the name.
    bool ok = flushBuffer();
    // EINVAL: a file system that has nothing to sync.
    if (ok && ::fsync(m_fd) != 0 && errno != EINVAL) {
        fail(errno);
        ok = false;
    }
    if (ok) {
        const int closed = ::close(m_fd);
        m_fd = -1;
        if (closed != 0 && errno != EINTR) {
            fail(errno);
            ok = false;
        }
    }
    if (!ok) {
        qCWarning(lcServices) << "not replacing" << m_path << "after a failed write:" << errorString();
        close();
        return false;
    }
    // rename() replaces the name itself: a link there is replaced as a link,
    // and the file it led to stays as it was.
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_path).constData()) != 0) {
        const int error = errno;
        setErrorString(qt_error_string(error));
        qCWarning(lcServices) << "cannot replace" << m_path << errorString();
        close();
        return false;
    }
    m_temporary.clear();
    QIODevice::close();
    return true;
}

bool SafeSaveFile::save(const QString &path, const Writer &writer)
{
    SafeSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcServices) << "cannot write" << path << file.errorString();
        return false;
    }
    if (!writer(file)) {
        qCWarning(lcServices) << "writing failed" << path;
        file.cancelWriting();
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
