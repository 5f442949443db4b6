#include "services/SafeSaveFile.h"

#include "services/ServicesLog.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Enough to keep a large document from reaching the system value by value.
constexpr qint64 kBufferSize = 64 * 1024;

qint64 nowNs()
{
    struct timespec t;
    // The clock file times are taken from: a file written after this moment
    // never looks older.
    ::clock_gettime(CLOCK_REALTIME_COARSE, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Taken as the program starts: a temporary file written before this moment
// belongs to a save that can no longer finish.
const qint64 kStartedNs = nowNs();

// The board's own mark: no other program's file ends like this by chance.
const char kTemporaryMark[] = ".lumenta-";
const char kTemporarySuffix[] = ".part";
constexpr size_t kTemporaryDigits = 16;

// A fresh name beside the file to be replaced, hidden and short: the file's
// own name may already be as long as a name can be.
QByteArray temporaryName(const QByteArray &name)
{
    QByteArray result = '.' + QFile::encodeName(QFile::decodeName(name).left(32)) + kTemporaryMark;
    result += QByteArray::number(QRandomGenerator::global()->generate64(), 16)
                  .rightJustified(kTemporaryDigits, '0');
    result += kTemporarySuffix;
    return result;
}

thread_local SafeSaveFile::Problem t_lastProblem = SafeSaveFile::NoProblem;

// Removes the temporary files of this naming in the folder that the user
// owns and that were last written before this program started: what a
// killed or crashed save left.
void removeLeftTemporaries(int folderFd)
{
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    const uid_t me = ::geteuid();
    while (const struct dirent *entry = ::readdir(dir)) {
        if (!SafeSaveFile::isTemporaryName(entry->d_name))
            continue;
        struct stat st;
        if (::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != me)
            continue;
        const qint64 modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        if (modified < kStartedNs)
            ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

// ".<name>.lumenta-<16 lowercase hex digits>.part", the name not empty.
bool SafeSaveFile::isTemporaryName(const char *name)
{
    const size_t length = std::strlen(name);
    const size_t mark = sizeof kTemporaryMark - 1;
    const size_t suffix = sizeof kTemporarySuffix - 1;
    const size_t tail = mark + kTemporaryDigits + suffix;
    if (length < 2 + tail || name[0] != '.')
        return false;
    const char *end = name + length - tail;
    if (std::memcmp(end, kTemporaryMark, mark) != 0
        || std::memcmp(end + mark + kTemporaryDigits, kTemporarySuffix, suffix) != 0)
        return false;
    for (size_t i = 0; i < kTemporaryDigits; ++i) {
        const char c = end[mark + i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

SafeSaveFile::Problem SafeSaveFile::lastProblem()
{
    return t_lastProblem;
}

void SafeSaveFile::clearLastProblem()
{
    t_lastProblem = NoProblem;
}

void SafeSaveFile::setLastProblem(Problem problem)
{
    t_lastProblem = problem;
}

void SafeSaveFile::noteProblem(int error, bool creating)
{
    if (m_problem != NoProblem)
        return;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        m_problem = DiskFull;
        break;
    case EROFS:
        // The whole disk refuses writes, at whichever step it shows: as
        // for a read-only folder, the teacher saves elsewhere.
        m_problem = FolderNotWritable;
        break;
    case EACCES:
    case EPERM:
        m_problem = creating ? FolderNotWritable : OtherProblem;
        break;
    default:
        m_problem = OtherProblem;
        break;
    }
}

SafeSaveFile::SafeSaveFile(const QString &path)
    : m_path(path)
{
}

SafeSaveFile::~SafeSaveFile()
{
    dropTemporary();
}

void SafeSaveFile::requireFolder(quint64 device, quint64 inode)
{
    m_checkFolder = true;
    m_folderDevice = device;
    m_folderInode = inode;
}

void SafeSaveFile::closeFolder()
{
    if (m_folderFd >= 0) {
        ::close(m_folderFd);
        m_folderFd = -1;
    }
}

bool SafeSaveFile::open(OpenMode mode)
{
    if (isOpen() || m_fd >= 0)
        return false;
    m_folderChanged = false;
    m_committed = FileStamp();
    m_problem = NoProblem;
    const OpenMode allowed = WriteOnly | Truncate | Unbuffered;
    if (!(mode & WriteOnly) || (mode & ReadOnly) || (mode & ~allowed) != 0) {
        setErrorString(QStringLiteral("only writing a whole new file is supported"));
        m_problem = OtherProblem;
        return false;
    }
    const QString fileName = m_path.mid(m_path.lastIndexOf(QLatin1Char('/')) + 1);
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")) {
        setErrorString(m_path.isEmpty() ? QStringLiteral("no file name") : qt_error_string(EISDIR));
        m_problem = OtherProblem;
        return false;
    }
    m_name = QFile::encodeName(fileName);

    // The folder is opened once, as its name is resolved now (a linked
    // folder the user chose is a folder like any other); all that follows
    // happens in it, wherever its name leads later.
    m_folderFd = ::open(QFile::encodeName(FileStamp::folderOf(m_path)).constData(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0) {
        const int error = errno;
        setErrorString(qt_error_string(error));
        m_problem = error == ENOENT || error == ENOTDIR ? FolderMissing
            : error == EACCES                           ? FolderNotWritable
                                                        : OtherProblem;
        return false;
    }
    struct stat folder;
    if (::fstat(m_folderFd, &folder) != 0) {
        setErrorString(qt_error_string(errno));
        m_problem = OtherProblem;
        closeFolder();
        return false;
    }
    if (m_checkFolder && (quint64(folder.st_dev) != m_folderDevice || quint64(folder.st_ino) != m_folderInode)) {
        m_folderChanged = true;
        setErrorString(QStringLiteral("the folder is no longer the folder the file was in"));
        m_problem = OtherProblem;
        closeFolder();
        return false;
    }

    // A folder on a read-only mount (a write-protected stick, a share
    // mounted read-only) takes no file, whatever its permissions say.
    struct statvfs disk;
    if (::fstatvfs(m_folderFd, &disk) == 0 && (disk.f_flag & ST_RDONLY)) {
        setErrorString(qt_error_string(EROFS));
        m_problem = FolderNotWritable;
        closeFolder();
        return false;
    }

    // What the name holds now. It is looked at, never opened: the rename at
    // the end replaces whatever is there then.
    struct stat old;
    const bool exists = ::fstatat(m_folderFd, m_name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    const bool plainFile = exists && S_ISREG(old.st_mode);
    if (exists && S_ISDIR(old.st_mode)) {
        setErrorString(qt_error_string(EISDIR));
        m_problem = OtherProblem;
        closeFolder();
        return false;
    }
    // A file its owner made read-only is not replaced behind their back.
    if (plainFile && ::faccessat(m_folderFd, m_name.constData(), W_OK, 0) != 0) {
        const int error = errno;
        setErrorString(qt_error_string(error));
        m_problem = error == EACCES || error == EPERM ? FileReadOnly
            : error == EROFS                          ? FolderNotWritable
                                                      : OtherProblem;
        closeFolder();
        return false;
    }

    removeLeftTemporaries(m_folderFd);

    QByteArray temporary;
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        temporary = temporaryName(m_name);
        // O_EXCL: a new file or nothing; a link or file already there under
        // that name fails the call instead of being written into.
        m_fd = ::openat(m_folderFd, temporary.constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        const int error = errno;
        setErrorString(qt_error_string(error));
        noteProblem(error, true);
        closeFolder();
        return false;
    }
    m_temporary = temporary;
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
    noteProblem(error, false);
    m_failed = true;
}

void SafeSaveFile::failSource()
{
    if (!m_failed)
        setErrorString(QStringLiteral("what was to be written could not be read whole"));
    if (m_problem == NoProblem)
        m_problem = SourceUnreadable;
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
    // Removed from the folder it was made in, wherever that folder is now.
    if (!m_temporary.isEmpty() && m_folderFd >= 0)
        ::unlinkat(m_folderFd, m_temporary.constData(), 0);
    m_temporary.clear();
    closeFolder();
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
    struct stat written;
    if (ok && ::fstat(m_fd, &written) != 0) {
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
    // The rename replaces the name itself: a link there is replaced as a
    // link, and the file it led to stays as it was.
    if (::renameat(m_folderFd, m_temporary.constData(), m_folderFd, m_name.constData()) != 0) {
        const int error = errno;
        setErrorString(qt_error_string(error));
        noteProblem(error, true);
        qCWarning(lcServices) << "cannot replace" << m_path << errorString();
        close();
        return false;
    }
    m_temporary.clear();
    // Until the folder is synced, a power cut may bring back the old name.
    struct stat folder;
    const bool synced = ::fsync(m_folderFd) == 0 || errno == EINVAL;
    const int syncError = errno;
    const bool described = ::fstat(m_folderFd, &folder) == 0;
    closeFolder();
    m_buffer.clear();
    QIODevice::close();
    if (!synced) {
        setErrorString(qt_error_string(syncError));
        noteProblem(syncError, false);
        qCWarning(lcServices) << "replaced" << m_path << "but its folder was not synced:" << errorString();
        return false;
    }
    m_committed.exists = true;
    m_committed.device = quint64(written.st_dev);
    m_committed.inode = quint64(written.st_ino);
    m_committed.size = qint64(written.st_size);
    m_committed.modifiedNs = qint64(written.st_mtim.tv_sec) * 1000000000 + written.st_mtim.tv_nsec;
    m_committed.targetExists = true;
    m_committed.targetDevice = m_committed.device;
    m_committed.targetInode = m_committed.inode;
    m_committed.targetSize = m_committed.size;
    m_committed.targetModifiedNs = m_committed.modifiedNs;
    if (described) {
        m_committed.folderExists = true;
        m_committed.folderDevice = quint64(folder.st_dev);
        m_committed.folderInode = quint64(folder.st_ino);
    }
    return true;
}

bool SafeSaveFile::save(const QString &path, const Writer &writer)
{
    return save(path, writer, nullptr, nullptr);
}

bool SafeSaveFile::save(const QString &path, const Writer &writer, const FileStamp *expected,
                        FileStamp *written)
{
    SafeSaveFile file(path);
    if (expected && expected->folderExists)
        file.requireFolder(expected->folderDevice, expected->folderInode);
    t_lastProblem = OtherProblem;
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcServices) << "cannot write" << path << file.errorString();
        t_lastProblem = file.problem();
        return false;
    }
    if (!writer(file)) {
        qCWarning(lcServices) << "writing failed" << path;
        if (file.problem() != NoProblem)
            t_lastProblem = file.problem();
        file.cancelWriting();
        return false;
    }
    if (!file.commitChecked()) {
        if (file.problem() != NoProblem)
            t_lastProblem = file.problem();
        return false;
    }
    t_lastProblem = NoProblem;
    if (written)
        *written = file.committedStamp();
    return true;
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
