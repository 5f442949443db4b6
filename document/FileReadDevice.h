#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>

#include <memory>

// A lesson file kept open after it was read, for what still lies in it (the
// stored bytes of its pictures, fetched when they are shown or written).
// Shared by everything read from the one open; closed when the last of it
// goes. The open descriptor keeps reading the file that was opened even when
// a save has since put another file under its name.
class StoredFile
{
public:
    explicit StoredFile(int fd) : m_fd(fd) {}
    ~StoredFile();
    StoredFile(const StoredFile &) = delete;
    StoredFile &operator=(const StoredFile &) = delete;

    // Reads exactly `length` bytes at `offset`; false when the file no
    // longer holds them.
    bool readAt(qint64 offset, char *to, qint64 length) const;

private:
    int m_fd;
};

// A read-only, random-access file device for the document readers. A data
// stream asks its device for every value separately (two calls per point);
// this device answers them from a large block of the file without the
// general buffering of QFile, which makes opening a big lesson several
// times faster. size() is remembered, so the readers' bounds checks cost
// nothing.
class FileReadDevice : public QIODevice
{
public:
    explicit FileReadDevice(const QString &path);
    ~FileReadDevice() override;

    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    // After a failed open(): the path is a FIFO, device or folder, which is
    // never read (it could block or never end).
    bool notRegularFile() const { return m_notRegular; }
    bool seek(qint64 pos) override;
    // The file, kept open for as long as something read from it needs it;
    // null when it is not open.
    std::shared_ptr<const StoredFile> storedFile();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    bool fill();

    QString m_path;
    QFile m_file;
    bool m_notRegular = false;
    QByteArray m_block;
    qint64 m_blockStart = 0; // file offset of m_block[0]
    qint64 m_blockSize = 0;  // valid bytes in m_block
    qint64 m_pos = 0;
    qint64 m_size = 0;
    std::shared_ptr<const StoredFile> m_stored;
};
