#include "DocTestPages.h"

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/TPageAttrList.h"
#include "services/SafeSaveFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Saving never writes into a file that a symbolic link at the saved name
// leads to, even when the name changes under the save; a lesson's own file is
// saved only into the folder it was opened from or last saved to, even when
// that folder is swapped for another under the save; a lesson opened through
// a link is saved into the file the link leads to.

using namespace DocTest;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The race is about names, not the disk: where a memory file system is at
// hand, the thousands of synced saves cost next to nothing there.
QString raceFolderTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isDir() && shm.isWritable())
        return QStringLiteral("/dev/shm/tst_savelinks-XXXXXX");
    return QDir::tempPath() + QStringLiteral("/tst_savelinks-XXXXXX");
}

bool isLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

int modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = -1;
    bool operator==(const Identity &o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs;
    }
};

Identity identityOf(const QString &path)
{
    Identity id;
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.size = st.st_size;
        id.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return id;
}

// Until stopped, swaps `name` between a plain file and a symbolic link to
// `victim`, each time in one rename so that the name always exists.
class NameSwapper
{
public:
    NameSwapper(const QString &name, const QString &victim)
        : m_name(QFile::encodeName(name))
        , m_victim(QFile::encodeName(victim))
        , m_link(m_name + ".swap-link")
        , m_plain(m_name + ".swap-plain")
    {
        m_thread = std::thread([this] { run(); });
    }
    ~NameSwapper() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int swaps() const { return m_swaps; }
    QStringList ownNames() const
    {
        return {QFile::decodeName(m_link), QFile::decodeName(m_plain)};
    }

private:
    void run()
    {
        while (!m_stop) {
            ::unlink(m_link.constData());
            if (::symlink(m_victim.constData(), m_link.constData()) == 0)
                ::rename(m_link.constData(), m_name.constData());
            const int fd = ::open(m_plain.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd >= 0) {
                // A settings file too, so that every kind of save can read it.
                static const char plain[] = "[Plain]\nkept=1\n";
                (void)!::write(fd, plain, sizeof plain - 1);
                ::close(fd);
                ::rename(m_plain.constData(), m_name.constData());
            }
            ++m_swaps;
        }
    }

    QByteArray m_name, m_victim, m_link, m_plain;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_swaps{0};
    std::thread m_thread;
};

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Exchanges two names in one atomic rename; false with errno set otherwise.
bool exchange(const QString &a, const QString &b)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD,
                       QFile::encodeName(b).constData(), RENAME_EXCHANGE) == 0;
}

// Until stopped, exchanges a folder with a link to another folder, one
// atomic rename each way, so that the folder's name always exists; stopped,
// it leaves the folder under its name.
class FolderSwapper
{
public:
    FolderSwapper(const QString &folder, const QString &link)
        : m_folder(folder)
        , m_link(link)
    {
        m_thread = std::thread([this] { run(); });
    }
    ~FolderSwapper() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_swaps % 2 != 0 && exchange(m_folder, m_link))
            ++m_swaps;
    }
    int swaps() const { return m_swaps; }
    int error() const { return m_error; }

private:
    void run()
    {
        while (!m_stop) {
            if (!exchange(m_folder, m_link)) {
                m_error = errno;
                return;
            }
            ++m_swaps;
        }
    }

    QString m_folder, m_link;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_swaps{0};
    std::atomic<int> m_error{0};
    std::thread m_thread;
};

struct FolderId
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FolderId &o) const { return device == o.device && inode == o.inode; }
};

FolderId folderIdOf(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

FolderId savedFolderOf(const TPageAttrList &doc)
{
    const FileStamp &stamp = doc.savedFileStamp();
    return stamp.folderExists ? FolderId{stamp.folderDevice, stamp.folderInode} : FolderId{};
}

// A small lesson, so that the race, not the writing, takes the time.
void fillDocument(TPageAttrList &doc)
{
    doc.AddPage(makeLessonPage(2));
}

} // namespace

class TestSaveLinks : public QObject
{
    Q_OBJECT
private slots:
    void nameSwappedDuringSaves_data();
    void nameSwappedDuringSaves();
    void lessonOpenedThroughLink_data();
    void lessonOpenedThroughLink();
    void folderSwappedDuringSaves();
    void folderSwappedIsAChange_data();
    void folderSwappedIsAChange();
};

void TestSaveLinks::nameSwappedDuringSaves_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("saves");
    QTest::newRow("lesson") << "cdf" << "lesson.cdf" << 2000;
    QTest::newRow("single object") << "edf" << "object.edf" << 500;
    QTest::newRow("export bytes") << "bytes" << "page.html" << 500;
    QTest::newRow("settings") << "settings" << "SystemSetting.cof" << 50;
}

// One thread swaps the saved name between a plain file and a link to a file
// elsewhere while saves run: not one save may write into that other file.
void TestSaveLinks::nameSwappedDuringSaves()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(int, saves);

    QTemporaryDir dir(raceFolderTemplate());
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("saves")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    const QString target = dir.filePath(QStringLiteral("saves/") + name);
    const QString victim = dir.filePath(QStringLiteral("elsewhere/victim"));
    const QByteArray victimBytes("[Other]\nkept=the file a link may lead to\n");
    QVERIFY(writeFile(victim, victimBytes));
    Identity victimBefore = identityOf(victim);

    TPageAttrList doc;
    fillDocument(doc);
    CFileSave saver;
    saver.toSetPageList(&doc);
    QByteArray exportBytes(300, 'x');
    auto saveOnce = [&](int i) {
        if (kind == QLatin1String("cdf"))
            return saver.toSaveCDF(target);
        if (kind == QLatin1String("edf"))
            return saver.SaveToEDF(target, doc.getPageAttr(0)->getFCList()->first());
        if (kind == QLatin1String("settings"))
            return SafeSaveFile::saveSettings(target, [i](QSettings &ini) {
                ini.setValue(QStringLiteral("Save/count"), i);
            });
        return SafeSaveFile::saveBytes(target, exportBytes);
    };

    int failed = 0;
    int overwritten = 0;
    QStringList swapperNames;
    {
        NameSwapper swapper(target, victim);
        swapperNames = swapper.ownNames();
        // Let the swapper run before the first save.
        while (swapper.swaps() < 2)
            std::this_thread::yield();
        for (int i = 0; i < saves; ++i) {
            if (!saveOnce(i))
                ++failed;
            if (!(identityOf(victim) == victimBefore)) {
                ++overwritten;
                // Put it back, so that every save is counted on its own.
                QVERIFY(writeFile(victim, victimBytes));
                victimBefore = identityOf(victim);
            }
        }
        swapper.stop();
        QVERIFY(swapper.swaps() > 2);
    }

    QCOMPARE(overwritten, 0);
    QCOMPARE(bytesOf(victim), victimBytes);
    // Every save found its way: the name is always there to be replaced.
    QCOMPARE(failed, 0);
    // No save left a temporary file behind.
    QStringList left = QDir(dir.filePath(QStringLiteral("saves")))
                           .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &own : swapperNames)
        left.removeAll(QFileInfo(own).fileName());
    QCOMPARE(left, QStringList{name});

    // Once the name holds still, a save puts the whole file there.
    QVERIFY(saveOnce(saves));
    QVERIFY(!isLink(target));
    QCOMPARE(bytesOf(victim), victimBytes);
    if (kind == QLatin1String("cdf")) {
        TPageAttrList read;
        QVERIFY(CFileOpen::readDocument(target, &read, nullptr));
        QCOMPARE(read.getCount(), 1);
    }
}

void TestSaveLinks::lessonOpenedThroughLink_data()
{
    QTest::addColumn<bool>("relative");   // the link holds a relative name
    QTest::addColumn<bool>("linkedFolder"); // the lesson's folder is reached through a linked folder
    QTest::addColumn<bool>("chain");      // a link to a link
    QTest::newRow("absolute link") << false << false << false;
    QTest::newRow("relative link") << true << false << false;
    QTest::newRow("link to a link") << false << false << true;
    QTest::newRow("through a linked folder") << false << true << false;
}

// A lesson opened through a link (a desktop link to a shared lesson) stays
// the shared lesson: Save updates the file the link leads to, beside it, and
// the link stays a link.
void TestSaveLinks::lessonOpenedThroughLink()
{
    QFETCH(bool, relative);
    QFETCH(bool, linkedFolder);
    QFETCH(bool, chain);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("shared/lessons")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("desktop")));
    const QString shared = QFileInfo(dir.filePath(QStringLiteral("shared/lessons/fractions.cdf"))).absoluteFilePath();
    {
        TPageAttrList doc;
        doc.AddPage(makeLessonPage(3));
        CFileSave saver;
        saver.toSetPageList(&doc);
        QVERIFY(saver.toSaveCDF(shared));
    }
    // A lesson shared with a group.
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0660) == 0);
    const QString canonical = QFileInfo(shared).canonicalFilePath();

    QString link = dir.filePath(QStringLiteral("desktop/Fractions.cdf"));
    QByteArray linkText = QFile::encodeName(relative ? QStringLiteral("../shared/lessons/fractions.cdf") : shared);
    if (linkedFolder) {
        // desktop/lessons -> ../shared/lessons; the lesson's name is a plain file in it.
        QVERIFY(::symlink("../shared/lessons", QFile::encodeName(dir.filePath(QStringLiteral("desktop/lessons"))).constData()) == 0);
        link = dir.filePath(QStringLiteral("desktop/lessons/fractions.cdf"));
    } else {
        if (chain) {
            const QString middle = dir.filePath(QStringLiteral("desktop/.middle.cdf"));
            QVERIFY(::symlink(linkText.constData(), QFile::encodeName(middle).constData()) == 0);
            linkText = QFile::encodeName(middle);
        }
        QVERIFY(::symlink(linkText.constData(), QFile::encodeName(link).constData()) == 0);
    }
    const QStringList desktopBefore = QDir(dir.filePath(QStringLiteral("desktop")))
                                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    TPageAttrList doc;
    CFileOpen reader;
    reader.toSetPageList(&doc);
    QVERIFY(reader.OpenCdfFile(link));
    QCOMPARE(doc.getCount(), 1);
    // The document's file is the lesson the link led to.
    QCOMPARE(doc.getSaveFilePath(), canonical);
    QVERIFY(!doc.savedFileChangedOnDisk());

    // A second page, saved the way Save does: to the document's file.
    doc.AddPage(makeLessonPage(1));
    doc.setSaveed(true);
    CFileSave saver;
    saver.toSetPageList(&doc);
    QVERIFY(saver.SaveToFile(doc.getSaveFilePath()));
    QVERIFY(!doc.getSaveed());
    QVERIFY(!doc.savedFileChangedOnDisk());

    // The shared lesson now holds both pages, and keeps its permissions.
    TPageAttrList read;
    QVERIFY(CFileOpen::readDocument(shared, &read, nullptr));
    QCOMPARE(read.getCount(), 2);
    QCOMPARE(modeOf(shared), 0660);
    // The desktop still holds the same links, and they lead to it.
    if (!linkedFolder)
        QVERIFY(isLink(link));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("desktop")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             desktopBefore);
    QCOMPARE(QFileInfo(link).canonicalFilePath(), canonical);
    QCOMPARE(bytesOf(link), bytesOf(shared));
    // Nothing but the lesson is left in the shared folder.
    QCOMPARE(QDir(QFileInfo(shared).absolutePath())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("fractions.cdf")});
}

// One thread exchanges the lesson's folder with a link to another folder,
// which holds a file of the lesson's name, while the lesson is saved again
// and again: no save writes into that other folder, every save that goes
// through goes into the lesson's own folder, and no temporary file is left.
void TestSaveLinks::folderSwappedDuringSaves()
{
    QTemporaryDir dir(raceFolderTemplate());
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lessons")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    const QString folder = dir.filePath(QStringLiteral("lessons"));
    const QString swapLink = dir.filePath(QStringLiteral("lessons.swap"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    const QString target = folder + QStringLiteral("/lesson.cdf");
    const QString victim = elsewhere + QStringLiteral("/lesson.cdf");
    const QByteArray victimBytes("another teacher's lesson of the same name");
    QVERIFY(writeFile(victim, victimBytes));
    Identity victimBefore = identityOf(victim);
    QVERIFY(::symlink("elsewhere", QFile::encodeName(swapLink).constData()) == 0);
    if (!exchange(folder, swapLink))
        QSKIP("this file system cannot exchange two names in one rename");
    QVERIFY(exchange(folder, swapLink));
    const FolderId own = folderIdOf(folder);
    QVERIFY(own.inode != 0);

    TPageAttrList doc;
    fillDocument(doc);
    CFileSave saver;
    saver.toSetPageList(&doc);
    QVERIFY(saver.SaveToFile(target));
    QCOMPARE(savedFolderOf(doc), own);

    const int saves = 2000;
    int saved = 0, refused = 0, overwritten = 0, swaps = 0;
    {
        FolderSwapper swapper(folder, swapLink);
        while (swapper.swaps() < 2 && swapper.error() == 0)
            std::this_thread::yield();
        for (int i = 0; i < saves; ++i) {
            doc.setSaveed(true);
            if (saver.SaveToFile(doc.getSaveFilePath())) {
                ++saved;
                QVERIFY(!doc.getSaveed());
            } else {
                ++refused;
                QVERIFY(doc.getSaveed());
            }
            // The document still belongs to its own folder.
            QCOMPARE(doc.getSaveFilePath(), target);
            QCOMPARE(savedFolderOf(doc), own);
            if (!(identityOf(victim) == victimBefore)
                || entriesOf(elsewhere) != QStringList{QStringLiteral("lesson.cdf")}) {
                ++overwritten;
                // Put it back, so that every save is counted on its own.
                for (const QString &entry : entriesOf(elsewhere))
                    QFile::remove(elsewhere + QLatin1Char('/') + entry);
                QVERIFY(writeFile(victim, victimBytes));
                victimBefore = identityOf(victim);
            }
        }
        swapper.stop();
        QCOMPARE(swapper.error(), 0);
        swaps = swapper.swaps();
    }
    qInfo("%d saves: %d went into the lesson's folder, %d were refused; %d folder swaps", saves, saved,
          refused, swaps);
    QVERIFY(swaps > 2);
    QCOMPARE(overwritten, 0);
    QCOMPARE(bytesOf(victim), victimBytes);
    QCOMPARE(entriesOf(elsewhere), QStringList{QStringLiteral("lesson.cdf")});
    // The folder is back under its name, holding the lesson and nothing else.
    QCOMPARE(folderIdOf(folder), own);
    QCOMPARE(entriesOf(folder), QStringList{QStringLiteral("lesson.cdf")});
    QVERIFY(saved > 0);

    // Once the folder holds still, the document is where it was saved.
    QVERIFY(!doc.savedFileChangedOnDisk());
    doc.setSaveed(true);
    QVERIFY(saver.SaveToFile(doc.getSaveFilePath()));
    TPageAttrList read;
    QVERIFY(CFileOpen::readDocument(target, &read, nullptr));
    QCOMPARE(read.getCount(), 1);
    QCOMPARE(bytesOf(victim), victimBytes);
}

void TestSaveLinks::folderSwappedIsAChange_data()
{
    // What the other folder holds under the lesson's name.
    QTest::addColumn<QString>("other");
    QTest::newRow("the very same file") << "hard link";
    QTest::newRow("another lesson") << "lesson";
    QTest::newRow("nothing") << "nothing";
}

// The lesson's folder swapped for a link to another folder is a change on
// disk, even where the other folder holds the very same file: the lesson's
// own save refuses to write there and leaves nothing there; with the folder
// back, it saves again.
void TestSaveLinks::folderSwappedIsAChange()
{
    QFETCH(QString, other);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lessons")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    const QString folder = dir.filePath(QStringLiteral("lessons"));
    const QString swapLink = dir.filePath(QStringLiteral("lessons.swap"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    const QString target = folder + QStringLiteral("/lesson.cdf");
    const QString otherFile = elsewhere + QStringLiteral("/lesson.cdf");

    TPageAttrList doc;
    fillDocument(doc);
    CFileSave saver;
    saver.toSetPageList(&doc);
    QVERIFY(saver.SaveToFile(target));
    const QByteArray savedBytes = bytesOf(target);
    if (other == QLatin1String("hard link")) {
        QVERIFY(::link(QFile::encodeName(target).constData(), QFile::encodeName(otherFile).constData()) == 0);
    } else if (other == QLatin1String("lesson")) {
        TPageAttrList second;
        second.AddPage(makeLessonPage(5));
        CFileSave secondSaver;
        secondSaver.toSetPageList(&second);
        QVERIFY(secondSaver.toSaveCDF(otherFile));
    }
    const QStringList elsewhereBefore = entriesOf(elsewhere);
    const Identity otherBefore = identityOf(otherFile);
    const QByteArray otherBytes = bytesOf(otherFile);
    QVERIFY(!doc.savedFileChangedOnDisk());

    QVERIFY(::symlink("elsewhere", QFile::encodeName(swapLink).constData()) == 0);
    if (!exchange(folder, swapLink))
        QSKIP("this file system cannot exchange two names in one rename");
    QVERIFY(doc.savedFileChangedOnDisk());
    doc.AddPage(makeLessonPage(1));
    doc.setSaveed(true);
    QVERIFY(!saver.SaveToFile(doc.getSaveFilePath()));
    QVERIFY(doc.getSaveed());
    QCOMPARE(doc.getSaveFilePath(), target);
    QCOMPARE(entriesOf(elsewhere), elsewhereBefore);
    QVERIFY(identityOf(otherFile) == otherBefore);
    QCOMPARE(bytesOf(otherFile), otherBytes);
    // The lesson's own folder (now under the swapped name) is as it was.
    QCOMPARE(entriesOf(swapLink), QStringList{QStringLiteral("lesson.cdf")});
    QCOMPARE(bytesOf(swapLink + QStringLiteral("/lesson.cdf")), savedBytes);

    QVERIFY(exchange(folder, swapLink));
    QVERIFY(!doc.savedFileChangedOnDisk());
    QVERIFY(saver.SaveToFile(doc.getSaveFilePath()));
    QVERIFY(!doc.getSaveed());
    TPageAttrList read;
    QVERIFY(CFileOpen::readDocument(target, &read, nullptr));
    QCOMPARE(read.getCount(), 2);
    QCOMPARE(entriesOf(folder), QStringList{QStringLiteral("lesson.cdf")});
    QCOMPARE(bytesOf(otherFile), otherBytes);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestSaveLinks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_savelinks.moc"
