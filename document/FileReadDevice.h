#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>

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
};
