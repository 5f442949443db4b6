/*
 * Tests a file browser list by pointing it at a temporary folder and checking what its entries
 * show and do. Before a test runs, init() installs a board with a plain config and replaces the
 * two static hooks through which entries open files and start programs, so a double click ends up
 * in m_opened or m_started instead of launching something. A test writes its files first, then
 * calls insertWidget() to list the folder, finds an entry by file name and presses, paints or
 * double-clicks it. The effect of a press is read back from the board's config.
 */
#include "libraries/LibraryBoard.h"
#include "tests/common/HostilePictures.h"
#include "tests/common/TestTiming.h"
#include "libraries/LocalBrowser.h"
#include "services/TkbNowSystemConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

class RecordingBoard : public CLibraryBoard
{
public:
    TkbNowSystemConfig cfg;
    TkbNowSystemConfig *config() override { return &cfg; }
    bool isInPaintbox() override { return false; }
    void toSetMouseCurosr() override {}
    void paintResource(int, int) override {}
};

// A failing QVERIFY here returns from this helper alone, so the calling test runs on with the file
// missing or incomplete. Writing to an existing path truncates it, which is how a test empties a
// file. setPermissions() replaces the whole set of bits, so a file written without the flag loses
// an execute bit it had before.
void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        p |= QFile::ExeOwner;
    QVERIFY(f.setPermissions(p));
}

void writePng(const QString &path, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(path, "PNG"));
}

} // namespace

class TestLocalBrowser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shrink_data();
    void shrink();
    void listing();
    void pressArmsOnlyPictures();
    void vanishedFileLeavesOnce();
    void doubleClick_data();
    void doubleClick();
    void picturesComeFromTheirSuffix_data();
    void picturesComeFromTheirSuffix();

private:
    CFileIcon *entryFor(const QString &name) const;

    QTemporaryDir *m_dir = nullptr;
    RecordingBoard *m_board = nullptr;
    CListWidget *m_list = nullptr;
    QStringList m_opened;
    QList<QStringList> m_started;
};

// The same test object serves all test functions, so the recorded calls are cleared here as well
// as the fixtures rebuilt. The board has to be current before entries are made and pressed,
// because they reach the config through it.
void TestLocalBrowser::init()
{
    m_dir = new QTemporaryDir;
    m_board = new RecordingBoard;
    CLibraryBoard::setCurrent(m_board);
    m_list = new CListWidget(nullptr);
    m_list->resize(400, 300);
    m_opened.clear();
    m_started.clear();
    // Both hooks return true, so the entry sees a successful launch. They are static and capture
    // this, which holds because the test object outlives the lists made here.
    CFileIcon::openWithSystem = [this](const QString &path) {
        m_opened << path;
        return true;
    };
    CFileIcon::startProgram = [this](QProcess &, const QString &program, const QStringList &args) {
        m_started << (QStringList{program} + args);
        return true;
    };
}

// The list goes first, while the board is still current, so no entry is left that could look up a
// deleted board. The folder goes last, once nothing shows its files.
void TestLocalBrowser::cleanup()
{
    delete m_list;
    CLibraryBoard::setCurrent(nullptr);
    delete m_board;
    delete m_dir;
}

void TestLocalBrowser::picturesComeFromTheirSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("picture");
    const QImage photo = HostilePictures::photo(64, 64);
    QTest::newRow("png") << "a.png" << HostilePictures::encoded(photo, "png") << true;
    QTest::newRow("jpeg") << "a.JPG" << HostilePictures::encoded(photo, "jpeg") << true;
    QTest::newRow("bmp") << "a.bmp" << HostilePictures::encoded(photo, "bmp") << true;
    QTest::newRow("animated gif") << "a.gif" << HostilePictures::gifAnimation(3, 8, 8) << true;
    QTest::newRow("png named as text") << "a.txt" << HostilePictures::encoded(photo, "png") << false;
    QTest::newRow("costly drawing in a text file") << "drawing.txt" << HostilePictures::svgOfPath(500) << false;
    QTest::newRow("costly drawing named png") << "drawing.png" << HostilePictures::svgOfPath(500) << false;
    QTest::newRow("costly drawing named svg") << "drawing.svg" << HostilePictures::svgOfPath(500) << false;
    QTest::newRow("png of 900 text chunks") << "b.png" << HostilePictures::pngWithSideChunks(900, "zTXt") << true;
    // Past the pixel bound, but of one scan: Insert Picture places it reduced.
    QImage phone(8192, 4200, QImage::Format_RGB888);
    phone.fill(QColor(40, 90, 160));
    QTest::newRow("one-scan photograph past the pixel bound")
        << "phone.jpg" << HostilePictures::encoded(phone, "jpeg") << true;
}

// An entry's picture comes only from a file whose suffix names a picture
// kind, read as that kind once, in the render queue's worker once the entry
// is shown; a paint only draws what was made.
void TestLocalBrowser::picturesComeFromTheirSuffix()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, picture);
    writeFile(m_dir->filePath(name), bytes);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list));
    // Started before the folder is listed, so the bound of 1000 covers making the entry, reading
    // its picture and the twenty repaints together. A costly drawing that was parsed in spite of
    // its suffix would show up here.
    CpuTimer cpu;
    m_list->insertWidget(m_dir->path());
    CFileIcon *entry = entryFor(name);
    QVERIFY(entry);
    // The macro keeps the event loop turning while it waits; a plain blocking wait would keep the
    // finished picture from being delivered to the entry.
    QTRY_VERIFY_WITH_TIMEOUT(!entry->iconPending(), 10000);
    QCOMPARE(entry->isPicture(), picture);
    QCOMPARE(entry->movieLabel() != nullptr, name.endsWith(QLatin1String(".gif")));
    const QImage shown = entry->shownPixmap().toImage();
    // The file is emptied: what the entry shows was made once.
    writeFile(m_dir->filePath(name), QByteArray());
    for (int i = 0; i < 20; ++i)
        entry->repaint();
    QCOMPARE(entry->shownPixmap().toImage(), shown);
    QVERIFY2(cpu.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(cpu.elapsed())));
    QTest::mousePress(entry, Qt::LeftButton);
    // The file is empty by now, so whether the press arms the path has to follow from what was
    // found when the picture was read. For rows that are no picture the config path must differ
    // from the entry's.
    QCOMPARE(m_board->cfg.resourceFilePath == entry->path(), picture);
}

// Returns null when no entry has that exact file name; callers that do not check it rely on having
// written the file before listing.
CFileIcon *TestLocalBrowser::entryFor(const QString &name) const
{
    for (CFileIcon *e : m_list->entries())
        if (QFileInfo(e->path()).fileName() == name)
            return e;
    return nullptr;
}

// The two sides are treated separately and the aspect ratio is not kept: sides of 200, 300 and 400
// become 50, while 100 and less stay. So 99x400 gives 99x50, and 300x40 gives 50x40.
void TestLocalBrowser::shrink_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("300x200") << QSize(300, 200) << QSize(50, 50);
    QTest::newRow("99x400") << QSize(99, 400) << QSize(99, 50);
    QTest::newRow("100x100") << QSize(100, 100) << QSize(100, 100);
    QTest::newRow("300x40") << QSize(300, 40) << QSize(50, 40);
    QTest::newRow("small") << QSize(20, 30) << QSize(20, 30);
}

void TestLocalBrowser::shrink()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, shown);
    QCOMPARE(CFileIcon::shrunkSize(picture), shown);
}

void TestLocalBrowser::listing()
{
    writePng(m_dir->filePath("b.png"), QSize(10, 10));
    writePng(m_dir->filePath("A.png"), QSize(10, 10));
    writeFile(m_dir->filePath("C.txt"), "text");
    writeFile(m_dir->filePath(".hidden"), "x");
    QDir().mkpath(m_dir->filePath("folder"));
    m_list->insertWidget(m_dir->path());
    QStringList names;
    for (CFileIcon *e : m_list->entries())
        names << QFileInfo(e->path()).fileName();
    // The order ignores case: a plain comparison of character codes would give A.png, C.txt,
    // b.png. The hidden file and the subfolder get no entry.
    QCOMPARE(names, (QStringList{"A.png", "b.png", "C.txt"}));
    QCOMPARE(m_list->count(), 3);
    QCOMPARE(m_list->item(1)->text(), m_dir->filePath("b.png"));
    QCOMPARE(m_list->item(1)->sizeHint(), QSize(100, 100));

    // Listing again replaces every entry.
    QPointer<CFileIcon> old(m_list->entries().first());
    m_list->insertWidget(m_dir->path());
    QVERIFY(old.isNull());
    QCOMPARE(m_list->entries().size(), 3);
}

void TestLocalBrowser::pressArmsOnlyPictures()
{
    writePng(m_dir->filePath("p.png"), QSize(10, 10));
    writeFile(m_dir->filePath("t.txt"), "text");
    m_list->insertWidget(m_dir->path());
    // A marker value: pressing the text file must change kind and mode but leave this path alone,
    // while the picture press below replaces it, with the right button too.
    m_board->cfg.resourceFilePath = "before";
    QTest::mousePress(entryFor("t.txt"), Qt::LeftButton);
    QCOMPARE(m_board->cfg.nowKind, 71);
    QCOMPARE(m_board->cfg.nowMode, 2);
    QCOMPARE(m_board->cfg.resourceFilePath, QString("before"));
    QTest::mousePress(entryFor("p.png"), Qt::RightButton);
    QCOMPARE(m_board->cfg.nowKind, 18);
    QCOMPARE(m_board->cfg.nowMode, 1);
    QCOMPARE(m_board->cfg.resourceFilePath, m_dir->filePath("p.png"));
    QCOMPARE(m_list->currentRow(), 0);
}

void TestLocalBrowser::vanishedFileLeavesOnce()
{
    writePng(m_dir->filePath("a.png"), QSize(10, 10));
    writePng(m_dir->filePath("b.png"), QSize(10, 10));
    m_list->insertWidget(m_dir->path());
    CFileIcon *a = entryFor("a.png");
    QPointer<CFileIcon> watch(a);
    QVERIFY(QFile::remove(m_dir->filePath("a.png")));
    QImage sink(100, 100, QImage::Format_ARGB32);
    // Painting is the moment an entry notices that its file is gone. The list item and the entry
    // in entries() go at once, but the widget is still inside its own paint, so the object itself
    // is destroyed later and the test waits for that.
    a->render(&sink);
    QCOMPARE(m_list->count(), 1);
    QCOMPARE(m_list->entries().size(), 1);
    QTRY_VERIFY(watch.isNull());
    // The next listing must not touch the entry that went.
    m_list->insertWidget(m_dir->path());
    QCOMPARE(m_list->entries().size(), 1);
}

void TestLocalBrowser::doubleClick_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<bool>("opened");
    const QByteArray launcher = "[Desktop Entry]\nExec=tool \"two words\" %U;rm -rf x\nIcon=none\n";
    QTest::newRow("launcher not executable") << "go.desktop" << launcher << false << int(Qt::LeftButton)
                                             << QStringList() << false;
    // Double quotes group words into one argument and are dropped, and the text is split at blanks
    // without a shell. The semicolon is therefore an ordinary character: "%U;rm" arrives as one
    // argument of tool, and no second command is started.
    QTest::newRow("launcher executable") << "go.desktop" << launcher << true << int(Qt::LeftButton)
                                         << QStringList{"tool", "two words", "%U;rm", "-rf", "x"} << false;
    QTest::newRow("launcher right button") << "go.desktop" << launcher << true << int(Qt::RightButton)
                                           << QStringList() << false;
    // The temporary folder does not exist yet when the rows are built, so "@self" marks a program
    // expected to start under its own path; doubleClick() swaps in the absolute path.
    QTest::newRow("program") << "run.sh" << QByteArray("#!/bin/sh\n") << true << int(Qt::LeftButton)
                             << QStringList{"@self"} << false;
    QTest::newRow("document") << "notes.txt" << QByteArray("hello") << false << int(Qt::LeftButton)
                              << QStringList() << true;
}

void TestLocalBrowser::doubleClick()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);
    QFETCH(int, button);
    QFETCH(QStringList, started);
    QFETCH(bool, opened);
    const QString path = m_dir->filePath(name);
    writeFile(path, content, executable);
    m_list->insertWidget(m_dir->path());
    QTest::mouseDClick(entryFor(name), Qt::MouseButton(button));
    if (started == QStringList{"@self"})
        started = QStringList{QFileInfo(path).absoluteFilePath()};
    // Compares the whole record, so a program started twice fails just as one that was not
    // started. An empty expectation means no call at all, rather than one call with an empty list.
    QCOMPARE(m_started, started.isEmpty() ? QList<QStringList>() : QList<QStringList>{started});
    QCOMPARE(m_opened, opened ? QStringList{path} : QStringList());
}

QTEST_MAIN(TestLocalBrowser)
#include "tst_localbrowser.moc"
