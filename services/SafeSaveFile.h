#pragma once

#include "services/FileStamp.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

class QSettings;

// The one way the board program replaces a file it writes: documents,
// single objects, pictures, PDF and HTML exports, settings, downloads, the
// autostart entry.
//
// The name's folder is opened once, and every step is taken in that folder,
// whatever its name leads to meanwhile: a folder swapped for another during
// the save neither receives the file nor keeps a temporary file. The new
// contents go to a fresh file beside the name, created for this save alone
// (never an existing file, never through a link), are forced to disk and
// checked, and only then renamed over the name; then the folder is synced,
// so that the rename itself survives a power cut. The name itself is never
// opened for writing: whatever it is at that moment (the old file, or a
// symbolic link someone put there) is replaced as a whole, and a file a link
// leads to is never touched. Every write, the last buffered bytes and the
// sync are checked, so a full disk is reported and the old file stays; on any
// failure the temporary file is removed. Temporary files carry the board's
// own mark in their names (".<name>.lumenta-<16 hex digits>.part"); those
// older than the running program (left by one that was killed) are removed
// at the next save into their folder. Nothing else is ever removed there: a
// browser's unfinished download or a file a teacher named alike is theirs.
//
// A caller that means to update the file a link leads to (a lesson opened
// through a link) resolves the link itself and saves under the resolved name.
class SafeSaveFile : public QIODevice
{
public:
    // Why a save failed, as far as the user can do something about it.
    enum Problem {
        NoProblem,
        FolderMissing,
        // No new file may be made in the folder (its permissions, a
        // read-only disk).
        FolderNotWritable,
        FileReadOnly,
        DiskFull,
        // What was to be written could not be read whole as it was (a
        // picture whose lesson file was changed by another program).
        SourceUnreadable,
        OtherProblem,
    };

    explicit SafeSaveFile(const QString &path);
    // Drops the temporary file of a save that was not committed.
    ~SafeSaveFile() override;

    // The name that is replaced on commit.
    QString fileName() const { return m_path; }

    // Before open: the save is refused unless the name's folder is this one
    // (device and inode), the folder a lesson was opened from or saved to.
    void requireFolder(quint64 device, quint64 inode);
    // Whether open was refused because the folder was another one.
    bool folderChanged() const { return m_folderChanged; }
    // After a commit: the file written and the folder it went into, as
    // FileStamp::of describes the name while nothing changes there.
    FileStamp committedStamp() const { return m_committed; }

    // Only QIODevice::WriteOnly (Truncate and Unbuffered may be added).
    // Unbuffered hands every write to the system at once, so that a full
    // disk shows at the write that hit it.
    bool open(OpenMode mode) override;
    // Drops the temporary file; the name keeps what it held.
    void close() override;
    bool isSequential() const override { return false; }
    bool seek(qint64 pos) override;
    qint64 size() const override { return qMax(m_size, pos()); }

    // Why open, a write or the commit failed; NoProblem while none did.
    Problem problem() const { return m_problem; }
    // Why the last save()/saveBytes() of this thread failed; NoProblem
    // after one that succeeded. Lets a caller that sees only "not written"
    // tell the user why.
    static Problem lastProblem();
    static void clearLastProblem();
    // Hands this thread what a save on another thread met, so that the
    // caller there can tell the user why.
    static void setLastProblem(Problem problem);
    // Whether `name` (a name within a folder) has the form of this class's
    // temporary files.
    static bool isTemporaryName(const char *name);

    // Fails the save for what was to be written rather than for the disk:
    // nothing more is taken and the name keeps what it held.
    void failSource();

    // True when every byte handed to write() was taken so far.
    bool allWritten() const { return isOpen() && !m_failed; }
    // Hands buffered bytes to the system; false when that failed.
    bool flush();
    // Flushes, syncs and renames the temporary file over the name, only
    // when every byte was written; otherwise drops it. False means the name
    // holds what it held before.
    bool commitChecked();
    // Drops the temporary file (same as close()).
    void cancelWriting() { close(); }

    // Writes through `writer` (false from it means the content is
    // incomplete) and replaces `path` only on full success.
    using Writer = std::function<bool(QIODevice &)>;
    static bool save(const QString &path, const Writer &writer);
    // The same, only into the folder `expected` was taken in when it names
    // one; `written` receives the committed stamp.
    static bool save(const QString &path, const Writer &writer, const FileStamp *expected,
                     FileStamp *written);
    static bool saveBytes(const QString &path, const QByteArray &bytes);

    // Settings files: QSettings writes through a QSaveFile of its own, with
    // an unchecked final flush, and follows a link at the name. The edit is
    // made on a scratch copy, which must read back whole, and only then
    // replaces the file here. Other groups and keys of the file survive, as
    // with QSettings itself.
    using SettingsEdit = std::function<void(QSettings &)>;
    static bool saveSettings(const QString &path, const SettingsEdit &edit);

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override;

private:
    bool writeOut(const char *data, qint64 len);
    bool flushBuffer();
    void fail(int error);
    // Records the system error `error` met while making the file in the
    // folder (`creating`) or at any other step.
    void noteProblem(int error, bool creating);
    void dropTemporary();
    void closeFolder();

    QString m_path;
    // The name within the folder, and the temporary file's name beside it.
    QByteArray m_name;
    QByteArray m_temporary;
    int m_folderFd = -1;
    int m_fd = -1;
    bool m_checkFolder = false;
    quint64 m_folderDevice = 0;
    quint64 m_folderInode = 0;
    bool m_folderChanged = false;
    FileStamp m_committed;
    bool m_failed = false;
    Problem m_problem = NoProblem;
    bool m_unbuffered = false;
    // Bytes not yet handed to the system: the first m_used of m_buffer.
    QByteArray m_buffer;
    qint64 m_used = 0;
    qint64 m_size = 0;
};
