#include "DocTestPages.h"

#include "document/CFileSave.h"
#include "document/TPageAttrList.h"
#include "services/BootStartForLinux.h"
#include "services/TkbSystemConfig.h"
#include "tests/common/TestAppDir.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Every way of saving (documents, exports, settings), on a disk that fills up part-way. Without root the
// disk is made "full" in a child process (this program, started again) whose
// files may not grow past a chosen size: writes past it fail with EFBIG
// instead of killing the child, exactly like a full disk would refuse them.

using namespace DocTest;

namespace {

const char *const ChildFlag = "--save-child";

void fillDocument(TPageAttrList &doc)
{
    for (int p = 0; p < 3; ++p) {
        TPageAttr *page = new TPageAttr(Qt::white);
        for (int i = 0; i < 12; ++i)
            page->getFCList()->append(makeLine(40 + 7 * p, 30 + 60 * i, 120, QColor(20 * i, 0, 200)));
        doc.AddPage(page);
    }
}

// The child's work: one save of the kind named, answered by the exit code.
int runChild(const QString &kind, const QString &target)
{
    TPageAttrList doc;
    fillDocument(doc);
    CFileSave saver;
    saver.toSetPageList(&doc);
    bool ok = false;
    if (kind == QLatin1String("autostart")) {
        // The entry goes to $XDG_CONFIG_HOME/autostart, here the target's folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(QFileInfo(QFileInfo(target).absolutePath()).absolutePath()));
        BootStartForLinux::setBootStart();
        QFile entry(target);
        QFile shipped(BootStartForLinux::templatePath());
        ok = entry.open(QIODevice::ReadOnly) && shipped.open(QIODevice::ReadOnly)
            && entry.readAll().startsWith(shipped.readLine());
    } else if (kind == QLatin1String("settings")) {
        TkbSystemConfig config;
        config.BKBmpFilePath = QString(3000, QLatin1Char('b'));
        config.Pencil = QString(3000, QLatin1Char('p'));
        ok = config.WriteToIniFile(target);
    } else if (kind == QLatin1String("edf"))
        ok = saver.SaveToEDF(target, doc.getPageAttr(0)->getFCList()->first());
    else if (kind == QLatin1String("cdf page"))
        ok = saver.SaveToFileIndex(target, 1);
    else if (kind == QLatin1String("template"))
        ok = saver.SaveAsToTemplate(target);
    else if (kind == QLatin1String("pdf page"))
        ok = saver.toSaveToPDFIndex(target, 1);
    else
        ok = saver.SaveToFile(target);
    return ok ? 0 : 1;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesBelow(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next();
    names.sort();
    return names;
}

// Exit code of one save in a child whose files stop at `limit` bytes
// (no limit when negative); -1 when the child did not end normally.
int saveInChild(const QString &kind, const QString &target, qint64 limit)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setChildProcessModifier([limit] {
        if (limit < 0)
            return;
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fsize{rlim_t(limit), rlim_t(limit)};
        setrlimit(RLIMIT_FSIZE, &fsize);
    });
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ChildFlag), kind, target});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
}

} // namespace

class TestFullDisk : public QObject
{
    Q_OBJECT
private slots:
    // Children find the shipped files (the autostart template) through it.
    void initTestCase() { QVERIFY(m_app.isValid()); }
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();

private:
    TestAppDir m_app;
};

void TestFullDisk::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("lastBytes"); // the disk fills in the last bytes, else half-way
    // The target is a symbolic link to the old file: a save replaces the
    // link itself, and only when the whole new file was written.
    QTest::addColumn<bool>("link");

    const QList<QPair<QString, QString>> kinds = {
        {"cdf", "lesson.cdf"},     {"cdf page", "page.cdf"}, {"template", "mine.cdf"},
        {"edf", "object.edf"},     {"png", "page.png"},      {"jpg", "page.jpg"},
        {"bmp", "page.bmp"},       {"gif", "page.gif"},      {"pdf", "lesson.pdf"},
        {"pdf page", "page.pdf"},  {"html", "lesson.html"},   {"settings", "SystemSetting.cof"},
        {"autostart", "autostart/Lumenta_Start.desktop"},
    };
    for (const auto &k : kinds) {
        QTest::newRow(qPrintable(k.first + " full at the end")) << k.first << k.second << true << false;
        QTest::newRow(qPrintable(k.first + " full half-way")) << k.first << k.second << false << false;
    }
    // Every writer replaces a link at its name alike (settings and HTML,
    // whose output depends on what is already there, are left out).
    const QStringList overLinks = {"cdf", "cdf page", "template", "edf", "png", "pdf", "autostart"};
    for (const auto &k : kinds) {
        if (!overLinks.contains(k.first))
            continue;
        QTest::newRow(qPrintable(k.first + " over a link, full at the end")) << k.first << k.second << true << true;
        QTest::newRow(qPrintable(k.first + " over a link, full half-way")) << k.first << k.second << false << true;
    }
}

void TestFullDisk::failedSaveKeepsOldFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, lastBytes);
    QFETCH(bool, link);

    // How big the file is when the disk has room.
    QTemporaryDir roomy;
    const QString full = roomy.filePath(name);
    QVERIFY(QDir().mkpath(QFileInfo(full).absolutePath()));
    QCOMPARE(saveInChild(kind, full, -1), 0);
    qint64 size = QFileInfo(full).size();
    if (kind == QLatin1String("html")) {
        // The pictures are written before the page that shows them.
        for (const QString &file : filesBelow(roomy.path()))
            size = qMax(size, QFileInfo(file).size());
    }
    QVERIFY(size > 200);

    QTemporaryDir dir;
    const QString target = dir.filePath(name);
    QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
    const QByteArray old("[Other]\nkept=the file as it was saved before\n");
    const QString linkedTo = dir.filePath(QStringLiteral("elsewhere.cdf"));
    {
        QFile f(link ? linkedTo : target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    if (link)
        QVERIFY(::symlink(QFile::encodeName(linkedTo).constData(), QFile::encodeName(target).constData()) == 0);
    const QStringList before = filesBelow(dir.path());
    auto isLink = [&target]() {
        struct stat st;
        return ::lstat(QFile::encodeName(target).constData(), &st) == 0 && S_ISLNK(st.st_mode);
    };

    // A settings file cut only by its final line break still reads whole,
    // and may be kept: its last full line is the last one that matters.
    const qint64 last = kind == QLatin1String("settings") ? size - 8 : size - 1;
    const qint64 limit = lastBytes ? last : size / 2;
    QCOMPARE(saveInChild(kind, target, limit), 1);
    QCOMPARE(fileBytes(target), old);
    QCOMPARE(isLink(), link);
    // No temporary file is left behind.
    QCOMPARE(filesBelow(dir.path()), before);

    if (link) {
        // With room on the disk the new file takes the link's place; the
        // file the link led to is untouched.
        QCOMPARE(saveInChild(kind, target, -1), 0);
        QVERIFY(!isLink());
        QCOMPARE(QFileInfo(target).size(), QFileInfo(full).size());
        QCOMPARE(fileBytes(linkedTo), old);
        QCOMPARE(filesBelow(dir.path()), before);
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], ChildFlag) == 0)
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestFullDisk test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fulldisk.moc"
