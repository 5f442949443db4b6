#include "services/SafeSaveFile.h"

#include "services/ServicesLog.h"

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
    if (!flush() || !allWritten()) {
        qCWarning(lcServices) << "not replacing" << fileName() << "after a failed write:"
                              << errorString();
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
        file.commit();
        return false;
    }
    return file.commitChecked();
}

bool SafeSaveFile::saveBytes(const QString &path, const QByteArray &bytes)
{
    return save(path, [&](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}
