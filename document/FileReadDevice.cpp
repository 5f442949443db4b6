/*
 * Serves reads of a regular file from one block in memory, refilled when the read position falls
 * outside it. open() fixes the size and empties the block, seek() only moves the position, and
 * readData() copies from the block, calling fill() on a miss. storedFile() hands out a shared
 * duplicate descriptor that can outlive the device and is read by explicit offset.
 */
#include "document/FileReadDevice.h"

#include "services/FileUtility.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr qint64 kBlock = 1 << 20;
}

StoredFile::~StoredFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool StoredFile::readAt(qint64 offset, char *to, qint64 length) const
{
    while (length > 0) {
        // pread leaves the file offset alone, which matters because a duplicated descriptor shares
        // it with the device's own; a short read loops for the rest.
        const ssize_t got = ::pread(m_fd, to, size_t(qMin<qint64>(length, 1 << 30)), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        to += got;
        offset += got;
        length -= got;
    }
    return true;
}

FileReadDevice::FileReadDevice(const QString &path)
    : m_path(path)
{
}

FileReadDevice::~FileReadDevice()
{
    close();
}

bool FileReadDevice::open(OpenMode mode)
{
    if ((mode & WriteOnly) || !FileUtility::openRegularFile(m_file, m_path, &m_notRegular, true))
        return false;
    m_size = m_file.size();
    m_pos = 0;
    m_blockStart = 0;
    m_blockSize = 0;
    m_block.resize(kBlock);
    return QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void FileReadDevice::close()
{
    if (!isOpen())
        return;
    QIODevice::close();
    m_file.close();
    // Drops only the device's share; the descriptor closes with its last holder.
    m_stored.reset();
    m_block = QByteArray();
    m_blockSize = 0;
}

bool FileReadDevice::seek(qint64 pos)
{
    if (pos < 0 || pos > m_size)
        return false;
    m_pos = pos;
    return QIODevice::seek(pos);
}

std::shared_ptr<const StoredFile> FileReadDevice::storedFile()
{
    if (!m_stored && isOpen()) {
        // A descriptor of its own: the device's goes when the device does.
        const int fd = ::fcntl(m_file.handle(), F_DUPFD_CLOEXEC, 0);
        if (fd >= 0)
            m_stored = std::make_shared<const StoredFile>(fd);
    }
    return m_stored;
}

bool FileReadDevice::fill()
{
    if (!m_file.seek(m_pos))
        return false;
    const qint64 got = m_file.read(m_block.data(), kBlock);
    if (got <= 0) {
        m_blockSize = 0;
        return false;
    }
    m_blockStart = m_pos;
    m_blockSize = got;
    return true;
}

qint64 FileReadDevice::readData(char *data, qint64 maxSize)
{
    qint64 done = 0;
    while (done < maxSize && m_pos < m_size) {
        const qint64 offset = m_pos - m_blockStart;
        // With a full block starting at 0, position 1048576 gives offset 1048576 and refills;
        // seeking back before the block gives a negative offset. An empty block always misses.
        if (offset < 0 || offset >= m_blockSize) {
            if (!fill())
                break;
            continue;
        }
        const qint64 n = qMin(maxSize - done, m_blockSize - offset);
        std::memcpy(data + done, m_block.constData() + offset, size_t(n));
        done += n;
        m_pos += n;
    }
    return done;
}
