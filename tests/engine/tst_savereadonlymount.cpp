#include "WiredBoard.h"

#include "document/CFileOpen.h"
#include "document/FigureContainer.h"
#include "services/SafeSaveFile.h"
#include "tests/common/ModalScript.h"
#include "tests/document/DocTestPages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

// Saving onto a disk mounted read-only (a write-protected stick, a share
// mounted so): the teacher is told why, as for a read-only folder. The test
// runs in a mount namespace of its own, entered before anything else, so the
// disks it mounts are seen by no other process and vanish with it.

namespace {

// Why the test's own mounts could not be had; empty when they can.
QString g_noOwnMounts;

bool writeFile(const char *path, const QByteArray &bytes)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return ok;
}

// Enters a mount namespace of this process's own. Root has one for the
// asking; anyone else becomes root of a user namespace of their own first,
// where the kernel allows that.
QString enterOwnMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return QStringLiteral("no mount namespace of its own: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (!writeFile("/proc/self/setgroups", "deny")
            || !writeFile("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1")
            || !writeFile("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1"))
            return QStringLiteral("no user of its own in the user namespace");
    }
    // Nothing mounted here reaches the mounts of the rest of the system.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mounts not made private: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int objectsIn(const QString &path)
{
    TPageAttrList read;
    if (!CFileOpen::readDocument(path, &read, nullptr) || read.getCount() == 0)
        return -1;
    return int(read.getPageAttr(0)->getFCList()->size());
}

struct Board : WiredBoard
{
    Board()
        : WiredBoard(WithLanguage)
    {
    }
    // `n` strokes on the page.
    void fill(int n)
    {
        for (int i = 0; i < n; ++i)
            figures()->append(DocTest::makeLine(10 + 100 * i, 50));
    }
};

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestSaveReadOnlyMount : public QObject
{
    Q_OBJECT
private slots:
    void saveOnAReadOnlyDisk_data();
    void saveOnAReadOnlyDisk();
};

void TestSaveReadOnlyMount::saveOnAReadOnlyDisk_data()
{
    QTest::addColumn<int>("language");
    // Save over a lesson the disk already holds (saved there before it was
    // made read-only), or Save As a new lesson onto it.
    QTest::addColumn<bool>("existing");
    for (int language : {1033, 2052, 1028}) {
        const QByteArray id = QByteArray::number(language);
        QTest::newRow("Save over a lesson there " + id) << language << true;
        QTest::newRow("Save As a new lesson there " + id) << language << false;
    }
}

// The message names the lesson and the folder and says the folder cannot be
// written, with Save As offered; the lesson stays unsaved, and the disk
// holds what it held.
void TestSaveReadOnlyMount::saveOnAReadOnlyDisk()
{
    QFETCH(int, language);
    QFETCH(bool, existing);
    if (!g_noOwnMounts.isEmpty())
        QSKIP(qPrintable(g_noOwnMounts));

    Board b;
    gLanguage->setLangID(language);
    auto english = qScopeGuard([] { gLanguage->setLangID(1033); });
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("stick"));
    QVERIFY(QDir().mkpath(folder));
    const QByteArray mountPoint = QFile::encodeName(folder);
    QVERIFY2(::mount("lumenta-test", mountPoint.constData(), "tmpfs", 0, "size=4m") == 0, std::strerror(errno));
    auto unmount = qScopeGuard([&mountPoint] { ::umount2(mountPoint.constData(), MNT_DETACH); });
    const QString path = folder + QStringLiteral("/lesson.cdf");

    QByteArray before;
    if (existing) {
        b.fill(2);
        b.pages()->setSaveFilePath(path);
        b.pages()->setSaveed(true);
        b.manager->Save_CallBack();
        QCOMPARE(objectsIn(path), 2);
        before = bytesOf(path);
    }
    b.fill(1);
    b.pages()->setSaveed(true);
    QVERIFY2(::mount(nullptr, mountPoint.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0,
             std::strerror(errno));
    const QStringList onDisk = entries(folder);

    QString text;
    ModalScript script;
    if (!existing)
        script.on<QFileDialog>([&](QFileDialog *d) { ModalScript::chooseFile(d, path); });
    script.on<QMessageBox>([&](QMessageBox *box) {
        text = box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    script.start();
    if (existing)
        b.manager->Save_CallBack();
    else
        b.manager->SaveAs_CallBack();
    QVERIFY2(script.isDone(), qPrintable(script.failure()));

    QCOMPARE(SafeSaveFile::lastProblem(), SafeSaveFile::FolderNotWritable);
    auto words = [](const char *key) {
        return gLanguage->getLangStr(QStringLiteral("MenuCommands"), QLatin1String(key), QStringLiteral("???"));
    };
    const QString why = words("saveFailedFolderReadOnly")
                            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder));
    QVERIFY2(text.startsWith(why), qPrintable(text));
    QVERIFY(text.endsWith(words("saveFailedOfferSaveAs")));
    QVERIFY2(!text.contains(QStringLiteral("???")), qPrintable(text));

    QVERIFY(b.pages()->getSaveed());
    QCOMPARE(entries(folder), onDisk);
    if (existing)
        QCOMPARE(bytesOf(path), before);
    else
        QVERIFY(!QFile::exists(path));
}

int main(int argc, char **argv)
{
    // Before the first thread: a process of many threads may not leave its
    // user namespace.
    g_noOwnMounts = enterOwnMountNamespace();
    QApplication app(argc, argv);
    TestSaveReadOnlyMount test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_savereadonlymount.moc"
