#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <functional>

class QIODevice;
class QSettings;

// The one way the board program replaces a file it writes: documents,
// single objects, pictures, PDF and HTML exports, the autostart entry.
//
// QSaveFile alone is not enough: its commit() flushes the last buffered
// bytes without looking at the result, so a disk that fills up during that
// final flush leaves a cut (often empty) file that commit() then puts in
// place of the old one. A SafeSaveFile remembers every short write and is
// flushed and checked before it may replace anything; on any failure the
// temporary file is dropped and the old file stays as it was.
class SafeSaveFile : public QSaveFile
{
public:
    explicit SafeSaveFile(const QString &path) : QSaveFile(path) {}

    // True when every byte handed to write() reached the file so far.
    bool allWritten() const { return !m_shortWrite && error() == NoError; }
    // Flushes, and replaces the target only when every byte was written;
    // otherwise drops the temporary file. False means the old file is intact.
    bool commitChecked();

    // What a save does when `path` is a symbolic link. QSaveFile writes
    // through it to the file it leads to; a document the user saves must
    // instead replace the link itself and leave that other file alone.
    enum class Links { WriteTarget, ReplaceLink };

    // Writes through `writer` (false from it means the content is
    // incomplete) and replaces `path` only on full success.
    using Writer = std::function<bool(QIODevice &)>;
    static bool save(const QString &path, const Writer &writer, Links links = Links::WriteTarget);
    static bool saveBytes(const QString &path, const QByteArray &bytes);

    // Settings files: QSettings writes through a QSaveFile of its own, with
    // the same unchecked final flush. The edit is made on a scratch copy,
    // which must read back whole, and only then replaces the file here.
    // Other groups and keys of the file survive, as with QSettings itself.
    using SettingsEdit = std::function<void(QSettings &)>;
    static bool saveSettings(const QString &path, const SettingsEdit &edit);

protected:
    qint64 writeData(const char *data, qint64 len) override;

private:
    bool m_shortWrite = false;
};
