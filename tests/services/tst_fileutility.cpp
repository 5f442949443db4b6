/*
 * Runs the FileUtility helpers against real files and a QTreeWidget, then checks what is left on
 * disk or in the tree. Tests that touch the disk build their own QTemporaryDir, so none depends on
 * files left by another, and the links and deletions stay inside it. The write and read helpers
 * set up and inspect file contents, and childTexts lists one level of tree items. Much of the
 * weight lies on edge cases: links that loop or lead out, hidden entries, missing folders, and
 * folder names that climb out with "..".
 */
#include "services/FileUtility.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Makes the parent folders first, because opening a file for writing does not create them; if that
// fails, the open fails too and the result is false. A short write also gives false, so callers
// wrap this in QVERIFY to stop before judging a half-built set-up.
bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Returns a marker text when the file cannot be opened, so a missing file is told apart from an
// empty one in the comparisons.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Direct children only, in tree order, so a comparison checks both the names and their sorting.
QStringList childTexts(QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

} // namespace

class TestFileUtility : public QObject
{
    Q_OBJECT
private slots:
    void nameFromPath_data();
    void nameFromPath();
    void copyFileCases_data();
    void copyFileCases();
    void copyFolderMerges();
    void copyFolderIntoItselfEnds();
    void copyFolderThroughLinkLoopEnds();
    void deletingNeverFollowsLinksOut();
    void hiddenEntryKeepsTheFolder();
    void missingFolderIsLeftAlone();
    void filesBelowFolderDeepestFirst();
    void treePaths();
    void addAndRenameFolders();
    void treeFromFolders();
};

void TestFileUtility::nameFromPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("full path") << "/a/b/c.png" << "c.png";
    QTest::newRow("name only") << "c.png" << "c.png";
    // The name is what follows the last slash, so a path ending in one has an empty name rather
    // than "b".
    QTest::newRow("trailing slash") << "/a/b/" << "";
    QTest::newRow("empty") << "" << "";
}

void TestFileUtility::nameFromPath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(FileUtility::getNameFromPath(path), name);
}

void TestFileUtility::copyFileCases_data()
{
    QTest::addColumn<bool>("sourceExists");
    QTest::addColumn<bool>("sameFile");
    // The content expected at the target path after the call, not before it.
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("replaces target") << true << false << QByteArray("new");
    QTest::newRow("missing source keeps target") << false << false << QByteArray("old");
    QTest::newRow("copy onto itself keeps it") << true << true << QByteArray("new");
}

void TestFileUtility::copyFileCases()
{
    QFETCH(bool, sourceExists);
    QFETCH(bool, sameFile);
    QFETCH(QByteArray, target);
    QTemporaryDir dir;
    const QString src = dir.filePath("src.txt");
    // The extra "/./" spells the same file differently, so comparing the two path strings would
    // not reveal that source and target are one file.
    const QString dst = sameFile ? dir.path() + "/./src.txt" : dir.filePath("dst.txt");
    if (sourceExists)
        QVERIFY(write(src, "new"));
    // Skipped for the same file, where it would overwrite the "new" just written to the source.
    if (!sameFile)
        QVERIFY(write(dst, "old"));
    FileUtility::copyFile(src, dst);
    QCOMPARE(read(dst), target);
}

void TestFileUtility::copyFolderMerges()
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src");
    const QString dst = dir.filePath("dst");
    QVERIFY(write(src + "/a.txt", "new a"));
    QVERIFY(write(src + "/sub/deep/b.txt", "b"));
    QVERIFY(write(src + "/.hidden", "h"));
    // The same name on both sides shows replacement, while keep.txt exists only in the target and
    // must survive the merge.
    QVERIFY(write(dst + "/a.txt", "old a"));
    QVERIFY(write(dst + "/keep.txt", "keep"));

    FileUtility::copyFolder(src, dst);
    QCOMPARE(read(dst + "/a.txt"), QByteArray("new a"));
    QCOMPARE(read(dst + "/keep.txt"), QByteArray("keep"));
    QCOMPARE(read(dst + "/sub/deep/b.txt"), QByteArray("b"));
    // Hidden entries are not copied, although the rest of the source is.
    QVERIFY(!QFileInfo::exists(dst + "/.hidden"));

    // A new target folder is made one level deep.
    FileUtility::copyFolder(src, dir.filePath("fresh"));
    QCOMPARE(read(dir.filePath("fresh/sub/deep/b.txt")), QByteArray("b"));
}

// The target lies inside the source, so a walk that picked up the folder being created would copy
// the copy, then the copy of that, without end.
void TestFileUtility::copyFolderIntoItselfEnds()
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src");
    QVERIFY(write(src + "/a.txt", "a"));
    QVERIFY(write(src + "/sub/b.txt", "b"));
    FileUtility::copyFolder(src, src + "/copy");
    QCOMPARE(read(src + "/copy/a.txt"), QByteArray("a"));
    QCOMPARE(read(src + "/copy/sub/b.txt"), QByteArray("b"));
    // One level of copy is right; a second would mean the target was taken as part of the source.
    QVERIFY(!QFileInfo::exists(src + "/copy/copy"));
}

void TestFileUtility::copyFolderThroughLinkLoopEnds()
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src");
    QVERIFY(write(src + "/sub/b.txt", "b"));
    // Following this link from src/sub leads back to src, giving src/sub/back/sub/back and so on.
    QVERIFY(QFile::link(src, src + "/sub/back"));
    FileUtility::copyFolder(src, dir.filePath("dst"));
    QCOMPARE(read(dir.filePath("dst/sub/b.txt")), QByteArray("b"));
    QList<QString> files;
    FileUtility::getPathFiles(src, &files);
    // Only sub/b.txt counts. Entering the link again would list the same file a second time as
    // sub/back/sub/b.txt.
    QCOMPARE(files.size(), 1);
}

void TestFileUtility::deletingNeverFollowsLinksOut()
{
    QTemporaryDir dir;
    const QString outside = dir.filePath("outside");
    QVERIFY(write(outside + "/precious.txt", "p"));
    QVERIFY(write(outside + "/inner/more.txt", "m"));
    const QString doomed = dir.filePath("doomed");
    QVERIFY(write(doomed + "/a.txt", "a"));
    QVERIFY(write(doomed + "/sub/b.txt", "b"));
    // One link to a folder and one to a file, at different depths, so both kinds are met during
    // the recursive delete.
    QVERIFY(QFile::link(outside, doomed + "/sub/linkToFolder"));
    QVERIFY(QFile::link(outside + "/precious.txt", doomed + "/linkToFile"));

    FileUtility::delFolder(doomed);
    QVERIFY(!QFileInfo::exists(doomed));
    // QFileInfo::exists follows links and is false for a dangling one, so the link itself is
    // checked separately.
    QVERIFY(!QFileInfo(doomed).isSymLink());
    QCOMPARE(read(outside + "/precious.txt"), QByteArray("p"));
    QCOMPARE(read(outside + "/inner/more.txt"), QByteArray("m"));

    // Asked to delete a link to a folder, only the link goes.
    const QString link = dir.filePath("link");
    QVERIFY(QFile::link(outside, link));
    FileUtility::delAllFile(link);
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(read(outside + "/precious.txt"), QByteArray("p"));
}

// Deleting takes the visible file and subfolder but leaves the hidden entry, and a folder that
// still holds something stays in place.
void TestFileUtility::hiddenEntryKeepsTheFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("f");
    QVERIFY(write(folder + "/a.txt", "a"));
    QVERIFY(write(folder + "/sub/b.txt", "b"));
    QVERIFY(write(folder + "/.hidden", "h"));
    FileUtility::delAllFile(folder);
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(!QFileInfo::exists(folder + "/a.txt"));
    QVERIFY(!QFileInfo::exists(folder + "/sub"));
    QCOMPARE(read(folder + "/.hidden"), QByteArray("h"));
}

// Paths that do not exist must be harmless: nothing is added to the list and the parent folder
// stays.
void TestFileUtility::missingFolderIsLeftAlone()
{
    QTemporaryDir dir;
    FileUtility::delFolder(dir.filePath("none"));
    FileUtility::delFile(dir.filePath("none.txt"));
    QList<QString> files;
    FileUtility::getPathFiles(dir.filePath("none"), &files);
    QVERIFY(files.isEmpty());
    QVERIFY(QFileInfo(dir.path()).isDir());
}

// Fixes the order of the list: subfolders come before the files beside them, at each level, and
// names sort without regard to case. So a/x/deep.txt precedes a/A.txt, and folder a precedes B,
// which a plain character comparison would put first.
void TestFileUtility::filesBelowFolderDeepestFirst()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    QVERIFY(write(root + "/z.txt", "1"));
    QVERIFY(write(root + "/B/b.txt", "1"));
    QVERIFY(write(root + "/a/x/deep.txt", "1"));
    QVERIFY(write(root + "/a/A.txt", "1"));
    QVERIFY(write(root + "/.h/hidden.txt", "1"));
    // The entry already in the list must stay in front, since getPathFiles appends and does not
    // clear.
    QList<QString> files{"already"};
    FileUtility::getPathFiles(root, &files);
    const QString r = QFileInfo(root).absoluteFilePath();
    QCOMPARE(files, (QList<QString>{"already", r + "/a/x/deep.txt", r + "/a/A.txt",
                                    r + "/B/b.txt", r + "/z.txt"}));
}

void TestFileUtility::treePaths()
{
    QTreeWidget tree;
    auto *top = new QTreeWidgetItem(&tree, {"Library"});
    auto *a = new QTreeWidgetItem(top, {"A"});
    auto *b = new QTreeWidgetItem(a, {"B"});
    // With no current item the given root comes back unchanged.
    QCOMPARE(FileUtility::getPathFromNode(&tree, "/root"), QStringLiteral("/root"));
    tree.setCurrentItem(top);
    // The top-level item stands for the root itself, so its text "Library" is not added to the
    // path.
    QCOMPARE(FileUtility::getPathFromNode(&tree, "/root"), QStringLiteral("/root"));
    tree.setCurrentItem(b);
    QCOMPARE(FileUtility::getPathFromNode(&tree, "/root"), QStringLiteral("/root/A/B"));
    // The count is the depth below the top-level item: 0 for Library, 1 for A, 2 for B.
    QCOMPARE(FileUtility::getPathCount(top), 0);
    QCOMPARE(FileUtility::getPathCount(a), 1);
    QCOMPARE(FileUtility::getPathCount(b), 2);
}

void TestFileUtility::addAndRenameFolders()
{
    QTemporaryDir dir;
    const QString root = dir.filePath("lib");
    QVERIFY(QDir().mkpath(root + "/A"));
    QTreeWidget tree;
    auto *top = new QTreeWidgetItem(&tree, {"lib"});
    auto *a = new QTreeWidgetItem(top, {"A"});
    tree.setCurrentItem(a);

    // The folder is made below the current item, here lib/A/New; asking for the same name again
    // returns false.
    QVERIFY(FileUtility::addFolder(&tree, root, "New"));
    QVERIFY(QFileInfo(root + "/A/New").isDir());
    QVERIFY(!FileUtility::addFolder(&tree, root, "New"));
    // A folder name, not a path: nothing is made outside the library.
    QVERIFY(!FileUtility::addFolder(&tree, root, "../../escaped"));
    QVERIFY(!FileUtility::addFolder(&tree, root, ".."));
    QVERIFY(!QFileInfo::exists(dir.filePath("escaped")));
    // addFolder changes the disk only; the new folder gets no tree item from it.
    QCOMPARE(tree.topLevelItem(0)->child(0)->childCount(), 0);

    FileUtility::renameFolder(&tree, root, "Renamed");
    QVERIFY(QFileInfo(root + "/Renamed/New").isDir());
    QVERIFY(!QFileInfo::exists(root + "/A"));
    // Paths are built from the item texts, so the text must follow the rename. Otherwise the next
    // call would look for lib/A, which is gone, and the refusal of "../Out" would prove nothing.
    a->setText(0, "Renamed");
    FileUtility::renameFolder(&tree, root, "../Out");
    QVERIFY(QFileInfo(root + "/Renamed").isDir());
    QVERIFY(!QFileInfo::exists(dir.filePath("Out")));
}

void TestFileUtility::treeFromFolders()
{
    QTemporaryDir dir;
    const QString root = dir.filePath("lib");
    QVERIFY(QDir().mkpath(root + "/b/inner"));
    QVERIFY(QDir().mkpath(root + "/A"));
    QVERIFY(QDir().mkpath(root + "/.hidden"));
    QVERIFY(write(root + "/file.txt", "f"));
    // A link below b pointing back to the root that is being listed.
    QVERIFY(QFile::link(root, root + "/b/loop"));

    QTreeWidget tree;
    auto *top = new QTreeWidgetItem(&tree, {"top"});
    // Adds one child named after the root folder and fills it with the subfolders; file.txt and
    // .hidden get no item.
    FileUtility::addOneNode(root, top);
    QCOMPARE(top->childCount(), 1);
    QTreeWidgetItem *lib = top->child(0);
    QCOMPARE(lib->text(0), QStringLiteral("lib"));
    QCOMPARE(childTexts(lib), (QStringList{"A", "b"}));
    QTreeWidgetItem *b = lib->child(1);
    QCOMPARE(childTexts(b), (QStringList{"inner", "loop"}));
    // The link leads back to a folder already on the way down: it is shown
    // but not entered again.
    QCOMPARE(b->child(1)->childCount(), 0);
}

QTEST_MAIN(TestFileUtility)
#include "tst_fileutility.moc"
