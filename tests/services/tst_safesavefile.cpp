#include "services/SafeSaveFile.h"
#include "tests/common/FilePermissionsBind.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// How a save replaces a name: a fresh file beside it, renamed over whatever
// the name holds, with the old file's permissions, and nothing left behind.

namespace {

bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct stat lstatOf(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The permissions a new file gets here.
int newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~int(mask);
}

// While it lives, files this process writes stop at `bytes`; a write past
// that fails with EFBIG instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        m_set = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        rlimit small = m_old;
        small.rlim_cur = bytes;
        m_set = m_set && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_set)
            ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

class TestSafeSaveFile : public QObject
{
    Q_OBJECT
private slots:
    void replacesWhatTheNameHolds_data();
    void replacesWhatTheNameHolds();
    void failureKeepsTheOldFile_data();
    void failureKeepsTheOldFile();
    void largeAndSeekingWrites_data();
    void largeAndSeekingWrites();
    void killedSaveLeftByAnEarlierProgram();
    void onlyOwnTemporariesAreRemoved_data();
    void onlyOwnTemporariesAreRemoved();
    void ownTemporaryNamesAreRecognised_data();
    void ownTemporaryNamesAreRecognised();
};

void TestSafeSaveFile::replacesWhatTheNameHolds_data()
{
    QTest::addColumn<QString>("before"); // what the name holds before the save
    QTest::addColumn<int>("oldMode");
    QTest::addColumn<int>("mode");       // the new file's permissions; -1: those of a new file
    QTest::newRow("nothing") << "missing" << 0 << -1;
    QTest::newRow("a private file") << "file" << 0600 << 0600;
    QTest::newRow("a file shared with a group") << "file" << 0660 << 0660;
    QTest::newRow("a file all may read") << "file" << 0644 << 0644;
    QTest::newRow("an executable script") << "file" << 0750 << 0750;
    QTest::newRow("a link to a file elsewhere") << "link" << 0640 << -1;
    QTest::newRow("a link to nothing") << "dangling" << 0 << -1;
    QTest::newRow("a link to a folder") << "folder link" << 0 << -1;
    QTest::newRow("a named pipe") << "fifo" << 0600 << -1;
}

void TestSafeSaveFile::replacesWhatTheNameHolds()
{
    QFETCH(QString, before);
    QFETCH(int, oldMode);
    QFETCH(int, mode);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("saves")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("elsewhere/folder")));
    const QString name = dir.filePath(QStringLiteral("saves/lesson.cdf"));
    const QString other = dir.filePath(QStringLiteral("elsewhere/other.cdf"));
    const QByteArray otherBytes("the other file");
    QVERIFY(write(other, otherBytes));
    const QByteArray encoded = QFile::encodeName(name);

    if (before == QLatin1String("file")) {
        QVERIFY(write(name, "old"));
        QVERIFY(::chmod(encoded.constData(), mode_t(oldMode)) == 0);
    } else if (before == QLatin1String("link")) {
        QVERIFY(::chmod(QFile::encodeName(other).constData(), mode_t(oldMode)) == 0);
        QVERIFY(QFile::link(other, name));
    } else if (before == QLatin1String("dangling")) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere/gone.cdf")), name));
    } else if (before == QLatin1String("folder link")) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere/folder")), name));
    } else if (before == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(encoded.constData(), mode_t(oldMode)) == 0);
    }
    const struct stat otherBefore = lstatOf(other);

    const QByteArray bytes("the lesson on the board");
    QVERIFY(SafeSaveFile::saveBytes(name, bytes));

    const struct stat now = lstatOf(name);
    QVERIFY(S_ISREG(now.st_mode));
    QCOMPARE(read(name), bytes);
    QCOMPARE(int(now.st_mode & 07777), mode < 0 ? newFileMode() : mode);
    // Whatever a link led to is as it was.
    QCOMPARE(read(other), otherBytes);
    QCOMPARE(lstatOf(other).st_ino, otherBefore.st_ino);
    QCOMPARE(lstatOf(other).st_mtim.tv_nsec, otherBefore.st_mtim.tv_nsec);
    QCOMPARE(entries(dir.filePath(QStringLiteral("elsewhere/folder"))), QStringList());
    QCOMPARE(entries(dir.filePath(QStringLiteral("saves"))), QStringList{QStringLiteral("lesson.cdf")});
}

void TestSafeSaveFile::failureKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("how");
    // Why the save says it failed.
    QTest::addColumn<int>("problem");
    QTest::newRow("the writer gives up") << "writer" << int(SafeSaveFile::OtherProblem);
    QTest::newRow("the disk fills at the last flush") << "full at commit" << int(SafeSaveFile::DiskFull);
    QTest::newRow("the disk fills at a write") << "full at write" << int(SafeSaveFile::DiskFull);
    QTest::newRow("dropped before commit") << "dropped" << int(SafeSaveFile::NoProblem);
    QTest::newRow("destroyed before commit") << "destroyed" << int(SafeSaveFile::NoProblem);
    QTest::newRow("the name is a folder") << "folder" << int(SafeSaveFile::OtherProblem);
    QTest::newRow("the folder is missing") << "no folder" << int(SafeSaveFile::FolderMissing);
    QTest::newRow("the file is read-only") << "read-only" << int(SafeSaveFile::FileReadOnly);
    QTest::newRow("the folder is read-only") << "read-only folder" << int(SafeSaveFile::FolderNotWritable);
    QTest::newRow("opened for reading") << "read mode" << int(SafeSaveFile::OtherProblem);
    QTest::newRow("the folder is another folder") << "other folder" << int(SafeSaveFile::OtherProblem);
}

// Nothing replaces the name unless the whole file was written, and no
// temporary file stays behind.
void TestSafeSaveFile::failureKeepsTheOldFile()
{
    QFETCH(QString, how);
    QFETCH(int, problem);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString name = dir.filePath(QStringLiteral("lesson.cdf"));
    const QByteArray old("old lesson");
    if (how == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lesson.cdf")));
    } else if (how == QLatin1String("no folder")) {
        name = dir.filePath(QStringLiteral("missing/lesson.cdf"));
    } else {
        QVERIFY(write(name, old));
    }
    if (how == QLatin1String("read-only"))
        QVERIFY(::chmod(QFile::encodeName(name).constData(), 0444) == 0);
    const QStringList before = entries(dir.path());
    const QByteArray bytes(5000, 'n');

    bool saved = false;
    int seen = -1;
    if (how == QLatin1String("writer")) {
        saved = SafeSaveFile::save(name, [&](QIODevice &file) {
            file.write(bytes);
            return false;
        });
        seen = SafeSaveFile::lastProblem();
    } else if (how.startsWith(QLatin1String("full"))) {
        // Files of this process may not grow past 1000 bytes: writes past
        // that fail as on a full disk.
        const bool atCommit = how == QLatin1String("full at commit");
        SafeSaveFile file(name);
        QVERIFY(file.open(atCommit ? QIODevice::WriteOnly : QIODevice::WriteOnly | QIODevice::Unbuffered));
        FileSizeLimit limit(1000);
        QVERIFY(limit.isSet());
        if (atCommit) {
            // Held back in the buffer: only the last flush meets the full disk.
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
            QVERIFY(file.allWritten());
        } else {
            QCOMPARE(file.write(bytes), qint64(-1));
            QVERIFY(!file.allWritten());
        }
        saved = file.commitChecked();
        seen = file.problem();
        QVERIFY(!file.errorString().isEmpty());
    } else if (how == QLatin1String("dropped")) {
        SafeSaveFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        // The bytes are in the temporary file by now, not under the name.
        QCOMPARE(entries(dir.path()).size(), before.size() + 1);
        QCOMPARE(read(name), old);
        file.cancelWriting();
        seen = file.problem();
    } else if (how == QLatin1String("destroyed")) {
        SafeSaveFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        seen = file.problem();
    } else if (how == QLatin1String("other folder")) {
        // The folder the file was in was replaced by another one (here: the
        // test's own folder stands for the one expected).
        struct stat other;
        QVERIFY(::stat(QFile::encodeName(QDir::tempPath()).constData(), &other) == 0);
        SafeSaveFile file(name);
        file.requireFolder(quint64(other.st_dev), quint64(other.st_ino));
        QVERIFY(!file.open(QIODevice::WriteOnly));
        QVERIFY(file.folderChanged());
        QVERIFY(!file.errorString().isEmpty());
        FileStamp expected;
        expected.folderExists = true;
        expected.folderDevice = quint64(other.st_dev);
        expected.folderInode = quint64(other.st_ino);
        saved = SafeSaveFile::save(name, [&](QIODevice &f) { return f.write(bytes) == bytes.size(); },
                                   &expected, nullptr);
        seen = SafeSaveFile::lastProblem();
        // The same folder, named as it is now, is taken.
        const FileStamp now = FileStamp::of(name);
        QVERIFY(now.folderExists);
        QVERIFY(now.folderInode != expected.folderInode || now.folderDevice != expected.folderDevice);
    } else if (how == QLatin1String("read mode")) {
        SafeSaveFile file(name);
        QVERIFY(!file.open(QIODevice::ReadWrite));
        QVERIFY(!file.open(QIODevice::WriteOnly | QIODevice::Append));
        seen = file.problem();
    } else if (how == QLatin1String("read-only folder")) {
        const QByteArray folder = QFile::encodeName(dir.path());
        QVERIFY(::chmod(folder.constData(), 0555) == 0);
        {
            FilePermissionsBind bind;
            if (bind.binding())
                saved = SafeSaveFile::saveBytes(name, bytes);
        }
        QVERIFY(::chmod(folder.constData(), 0700) == 0);
        if (!FilePermissionsBind().binding())
            QSKIP("this process may write into any folder and cannot give that up");
        seen = SafeSaveFile::lastProblem();
    } else {
        SafeSaveFile::clearLastProblem();
        saved = SafeSaveFile::saveBytes(name, bytes);
        seen = SafeSaveFile::lastProblem();
    }

    // Whoever may write anything replaces a read-only file too, as an
    // editor run by them would.
    const bool mayWriteAnything = ::geteuid() == 0;
    if (how == QLatin1String("read-only") && mayWriteAnything) {
        QVERIFY(saved);
        QCOMPARE(read(name), bytes);
        QCOMPARE(int(lstatOf(name).st_mode & 07777), 0444);
        QCOMPARE(SafeSaveFile::lastProblem(), SafeSaveFile::NoProblem);
        return;
    }
    QVERIFY(!saved);
    QCOMPARE(seen, problem);
    QCOMPARE(entries(dir.path()), before);
    if (how == QLatin1String("folder"))
        QVERIFY(QFileInfo(name).isDir());
    else if (how != QLatin1String("no folder"))
        QCOMPARE(read(name), old);
}

void TestSafeSaveFile::largeAndSeekingWrites_data()
{
    QTest::addColumn<bool>("unbuffered");
    QTest::newRow("buffered") << false;
    QTest::newRow("unbuffered") << true;
}

// Bytes written in pieces of every size (a stream's few bytes a value
// among them), across the buffer's bounds, and a header filled in at the end
// (as writers that seek back do) arrive whole.
void TestSafeSaveFile::largeAndSeekingWrites()
{
    QFETCH(bool, unbuffered);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("big.bin"));
    QRandomGenerator random(7);
    QByteArray expected(8, '\0');
    while (expected.size() < 300000) {
        const int piece = int(random.bounded(1, 70000));
        QByteArray bytes(piece, Qt::Uninitialized);
        for (char &c : bytes)
            c = char(random.bounded(256));
        expected += bytes;
    }
    SafeSaveFile file(name);
    QVERIFY(file.open(unbuffered ? QIODevice::WriteOnly | QIODevice::Unbuffered : QIODevice::WriteOnly));
    QCOMPARE(file.write(QByteArray(8, '\0')), qint64(8));
    for (qsizetype at = 8; at < expected.size();) {
        const int most = random.bounded(3) ? 17 : 70000;
        const qsizetype piece = qMin<qsizetype>(random.bounded(1, most), expected.size() - at);
        QCOMPARE(file.write(expected.constData() + at, piece), qint64(piece));
        at += piece;
    }
    QCOMPARE(file.size(), qint64(expected.size()));
    QVERIFY(file.seek(0));
    const QByteArray header("HEADER!!");
    QCOMPARE(file.write(header), qint64(8));
    expected.replace(0, 8, header);
    QVERIFY(file.seek(expected.size()));
    QVERIFY(file.allWritten());
    QVERIFY(file.commitChecked());
    QCOMPARE(read(name), expected);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("big.bin")});
}

namespace {

// Runs this test program as another board process: "killed" starts a save
// and waits to be killed midway, "later" saves once and ends.
bool runChild(const QString &mode, const QString &name, QProcess &child)
{
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--child-save"), mode, name});
    child.start();
    return child.waitForStarted(10000);
}

int childSave(const char *mode, const char *name)
{
    const QString path = QFile::decodeName(name);
    if (std::strcmp(mode, "later") == 0)
        return SafeSaveFile::saveBytes(path, "saved by a later board") ? 0 : 1;
    SafeSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || file.write(QByteArray(200000, 'k')) != 200000)
        return 1;
    (void)!::write(1, "writing\n", 8);
    for (;;)
        ::pause();
}

bool isOwnTemporary(const QString &entry)
{
    static const QRegularExpression own(QStringLiteral("^\\.lesson\\.cdf\\.lumenta-[0-9a-f]{16}\\.part$"));
    return own.match(entry).hasMatch();
}

// Waits until the clock is `marginMs` past the file's last write.
bool waitPast(const QString &path, qint64 marginMs)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    const qint64 writtenMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    QDeadlineTimer limit(10000);
    while (QDateTime::currentMSecsSinceEpoch() < writtenMs + marginMs) {
        if (limit.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

bool setModified(const QString &path, time_t seconds)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

// A board killed while saving leaves its temporary file; the next save into
// that folder by a board started later removes it, and removes nothing that
// is not such a file, nor the temporary of a save that may still be running.
void TestSafeSaveFile::killedSaveLeftByAnEarlierProgram()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("lesson.cdf"));
    QVERIFY(write(name, "old lesson"));

    QProcess killed;
    QVERIFY(runChild(QStringLiteral("killed"), name, killed));
    // A wall-clock limit: the child must get to its write.
    QVERIFY(killed.waitForReadyRead(20000));
    QVERIFY(killed.readAll().startsWith("writing"));
    killed.kill();
    QVERIFY(killed.waitForFinished(20000));
    QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
    QStringList left = entries(dir.path());
    left.removeAll(QStringLiteral("lesson.cdf"));
    QCOMPARE(left.size(), 1);
    const QString killedPart = left.first();
    QVERIFY2(isOwnTemporary(killedPart), qPrintable(killedPart));
    QCOMPARE(QFileInfo(dir.filePath(killedPart)).size(), qint64(200000));
    QCOMPARE(read(name), QByteArray("old lesson"));

    // Beside it: what only looks like such a file, a folder and a link of
    // the naming, and one of the naming written long ago.
    const QStringList kept{QStringLiteral(".notes.part"), QStringLiteral("lesson.cdf.abc.part"),
                           QStringLiteral(".lesson.cdf.ABC.part"), QStringLiteral(".lesson.cdf.abc.part.bak"),
                           QStringLiteral(".lesson.cdf.0123456789abcd.part"), QStringLiteral(".lesson.cdf.dir.part"),
                           QStringLiteral(".lesson.cdf.lnk.part")};
    for (const QString &entry : kept.mid(0, 5)) {
        QVERIFY(write(dir.filePath(entry), "not ours"));
        QVERIFY(setModified(dir.filePath(entry), 1000000000));
    }
    QVERIFY(QDir(dir.path()).mkdir(kept.at(5)));
    QVERIFY(::symlink("lesson.cdf", QFile::encodeName(dir.filePath(kept.at(6))).constData()) == 0);
    const QString ancient = QStringLiteral(".lesson.cdf.lumenta-00000000000000f9.part");
    QVERIFY(write(dir.filePath(ancient), "left by a board long ago"));
    QVERIFY(setModified(dir.filePath(ancient), 1000000000));

    // This board started before the killed one: the killed board's file may
    // be a save still running, and stays; the ancient one goes.
    QVERIFY(SafeSaveFile::saveBytes(name, "saved by this board"));
    QCOMPARE(read(name), QByteArray("saved by this board"));
    QVERIFY(entries(dir.path()).contains(killedPart));
    QVERIFY(!entries(dir.path()).contains(ancient));

    // A board is started seconds after another is killed, this one within
    // milliseconds: the later board's start, read from the coarse clock, can
    // lie a tick behind the fine time the file system gave the killed write.
    QVERIFY(waitPast(dir.filePath(killedPart), 100));
    QProcess later;
    QVERIFY(runChild(QStringLiteral("later"), name, later));
    QVERIFY(later.waitForFinished(20000));
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.exitCode(), 0);
    QCOMPARE(read(name), QByteArray("saved by a later board"));
    QStringList expected = kept;
    expected << QStringLiteral("lesson.cdf");
    expected.sort();
    QStringList now = entries(dir.path());
    now.sort();
    QCOMPARE(now, expected);
}

void TestSafeSaveFile::onlyOwnTemporariesAreRemoved_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("removed");
    // Our own, left by a board killed long ago, for this lesson or another.
    QTest::newRow("own, this lesson") << ".lesson.cdf.lumenta-0123456789abcdef.part" << true;
    QTest::newRow("own, another lesson") << ".maths.cdf.lumenta-fedcba9876543210.part" << true;
    QTest::newRow("own, a picture export") << ".board.png.lumenta-000000000000000a.part" << true;
    // Other programs' files named alike.
    QTest::newRow("a paused browser download") << ".report.pdf.part" << false;
    QTest::newRow("a teacher's notes") << ".mynotes.final.part" << false;
    QTest::newRow("a lesson's name and a word") << ".lesson.cdf.draft.part" << false;
    QTest::newRow("a lesson's name and digits") << ".lesson.cdf.abc123.part" << false;
    QTest::newRow("a download of a lesson") << ".lesson.cdf.part" << false;
    // Near misses of our own mark.
    QTest::newRow("15 digits") << ".lesson.cdf.lumenta-0123456789abcde.part" << false;
    QTest::newRow("17 digits") << ".lesson.cdf.lumenta-0123456789abcdef0.part" << false;
    QTest::newRow("capital digits") << ".lesson.cdf.lumenta-0123456789ABCDEF.part" << false;
    QTest::newRow("not hexadecimal") << ".lesson.cdf.lumenta-0123456789abcdeg.part" << false;
    QTest::newRow("capital mark") << ".lesson.cdf.Lumenta-0123456789abcdef.part" << false;
    QTest::newRow("no point before the mark") << ".lesson.cdf-lumenta-0123456789abcdef.part" << false;
    QTest::newRow("no name") << ".lumenta-0123456789abcdef.part" << false;
    QTest::newRow("not hidden") << "lesson.cdf.lumenta-0123456789abcdef.part" << false;
    QTest::newRow("another ending") << ".lesson.cdf.lumenta-0123456789abcdef.partial" << false;
    QTest::newRow("a copy of one") << ".lesson.cdf.lumenta-0123456789abcdef.part.bak" << false;
    QTest::newRow("a download of one") << ".lesson.cdf.lumenta-0123456789abcdef.part.part" << false;
}

// A save clears only what a save of ours left behind: everything else in the
// folder that merely looks like a temporary file is another program's or the
// teacher's, however old.
void TestSafeSaveFile::onlyOwnTemporariesAreRemoved()
{
    QFETCH(QString, entry);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("lesson.cdf"));
    QVERIFY(write(name, "old lesson"));
    QVERIFY(write(dir.filePath(entry), "someone's half-written file"));
    QVERIFY(setModified(dir.filePath(entry), 1000000000));

    QVERIFY(SafeSaveFile::saveBytes(name, "saved"));
    QCOMPARE(read(name), QByteArray("saved"));
    QCOMPARE(QFileInfo::exists(dir.filePath(entry)), !removed);
    QCOMPARE(SafeSaveFile::isTemporaryName(QFile::encodeName(entry).constData()), removed);
    QStringList expected{QStringLiteral("lesson.cdf")};
    if (!removed)
        expected << entry;
    expected.sort();
    QStringList now = entries(dir.path());
    now.sort();
    QCOMPARE(now, expected);
}

void TestSafeSaveFile::ownTemporaryNamesAreRecognised_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("one letter") << "a";
    QTest::newRow("a lesson") << "lesson.cdf";
    QTest::newRow("hidden") << ".hidden.cdf";
    QTest::newRow("ends like a temporary") << "notes.part";
    QTest::newRow("looks like one of ours") << ".x.lumenta-0123456789abcdef.part";
    QTest::newRow("Chinese") << QString::fromUtf8("二年级数学课件.cdf");
    QTest::newRow("as long as a name can be") << QString(251, QLatin1Char('n')) + QStringLiteral(".cdf");
    QTest::newRow("spaces and points") << " . lesson . cdf ";
}

// Whatever the file's name, the temporary file made for it is one a later
// board recognises as its own (and so removes if it was left).
void TestSafeSaveFile::ownTemporaryNamesAreRecognised()
{
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(fileName);
    for (int round = 0; round < 20; ++round) {
        SafeSaveFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QStringList now = entries(dir.path());
        QCOMPARE(now.size(), 1);
        QVERIFY2(SafeSaveFile::isTemporaryName(QFile::encodeName(now.first()).constData()),
                 qPrintable(now.first()));
        file.cancelWriting();
        QCOMPARE(entries(dir.path()), QStringList());
    }
}

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child-save") == 0)
        return childSave(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    TestSafeSaveFile test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_safesavefile.moc"
