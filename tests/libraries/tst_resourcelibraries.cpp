/*
 * Tests the picture and template libraries: the folder tree, the grid of cells, the folder menu,
 * the recent list on disk and the thumbnails made by the render queue. Tests lay out folders below
 * a temporary root first, then build the library, which reads them into its tree, and drive it
 * through clicks, presses and menu calls. Questions to the user go through replaceable LibraryAsk
 * hooks, and placing on the canvas is recorded by a board. Thumbnails arrive from worker threads,
 * so those tests render a cell to make it ask and then wait with the event loop running.
 */
#include "services/PlainText.h"
#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/RenderQueue.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "instruments/Animation.h"
#include "instruments/MediaCanvas.h"
#include "libraries/LibraryBoard.h"
#include "libraries/PhotoManage.h"
#include "libraries/RecentList.h"
#include "libraries/ResourceGrid.h"
#include "libraries/ResourceMenu.h"
#include "libraries/TemplateManage.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/DrawCostLessons.h"
#include "tests/common/HostilePictures.h"
#include "tests/common/ModalScript.h"
#include "tests/common/TestAppDir.h"
#include "tests/common/TestTiming.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScopeGuard>
#include <QScreen>
#include <QSemaphore>
#include <QThread>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <limits>
#include <memory>

extern CMultiLanguage *gLanguage;

namespace {

// How long a test waits for the render queue's workers: on a loaded machine
// they take their time, and a wait ends as soon as its work is done.
constexpr int kWorkerWaitMs = 60000;

class RecordingBoard : public CLibraryBoard
{
public:
    TkbNowSystemConfig cfg;
    // Answers isInPaintbox(), and so decides whether releasing the mouse over a cell counts as a
    // drop on the canvas.
    bool inCanvas = false;
    QList<QPoint> placed;
    QStringList placedPaths;
    TkbNowSystemConfig *config() override { return &cfg; }
    bool isInPaintbox() override { return inCanvas; }
    void toSetMouseCurosr() override {}
    void paintResource(int x, int y) override
    {
        // The two lists grow together, so equal indexes belong to one drop. The path is copied at
        // the moment of the call because the next press overwrites it in the config.
        placed.append(QPoint(x, y));
        placedPaths.append(cfg.resourceFilePath);
    }
};

// Makes missing parent folders too, so one call can lay out a nested library. A failed check ends
// this helper but not the test that called it.
void touch(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void writePng(const QString &path, const QSize &size = QSize(30, 20))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(path, "PNG"));
}

QTreeWidgetItem *findItem(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> hits = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return hits.isEmpty() ? nullptr : hits.first();
}

QString lang(const char *section, const char *key)
{
    return gLanguage->getLangStr(section, key, "???");
}

} // namespace

class TestResourceLibraries : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gridLayout_data();
    void gridLayout();
    void recentFileBytes();
    void recentFileDropsMissingKeepsDuplicates();
    void thumbKind_data();
    void thumbKind();

    void pictureMenuEnabling_data();
    void pictureMenuEnabling();
    void templateMenuEnabling_data();
    void templateMenuEnabling();

    void newFolderNames_data();
    void newFolderNames();
    void nameDialogsTakePastedPlainText_data();
    void nameDialogsTakePastedPlainText();
    void nameDialogsTakeOneLineFromTheKeyboard_data();
    void nameDialogsTakeOneLineFromTheKeyboard();
    void renameFollowsCurrentFolder();
    void renameOntoSiblingChangesNothing();
    void deleteDropsRecentAndShownFolder();
    void importFolderIntoItselfRefused();
    void importFolderAndFile();
    void exportBelowItselfRefused();

    void pickAndDropPicture();
    void recentListInTheLibrary();
    void deleteFromCell();
    void templateGridAndLock();
    void longScribbleTemplateDrawsAside();
    void animatedTemplateDrawsAsideWithoutWidgets();
    void thumbnailComesWhenAskedFirstOrAgain_data();
    void thumbnailComesWhenAskedFirstOrAgain();

private:
    PhotoManage *makePictures();
    void select(QTreeWidget *tree, const QString &text);

    TestAppDir *m_app = nullptr;
    QTemporaryDir *m_dir = nullptr;
    RecordingBoard *m_board = nullptr;
    QWidget *m_page = nullptr;
    QTreeWidget *m_tree = nullptr;
    ResourceArea *m_area = nullptr;
    PhotoManage *m_photos = nullptr;
    QString m_root;
    QString m_recent;
};

// The library reads its labels through gLanguage, so that is set before a test can build one. The
// library itself is not built here, because most of its tests must create their folders first;
// they call makePictures() when the folders are ready.
void TestResourceLibraries::init()
{
    m_app = new TestAppDir;
    QVERIFY(m_app->isValid());
    gLanguage = new CMultiLanguage;
    gLanguage->setLangID(1033);
    m_dir = new QTemporaryDir;
    m_root = m_dir->filePath("Pictures/English");
    m_recent = m_dir->filePath("recent");
    QDir().mkpath(m_root);
    m_board = new RecordingBoard;
    CLibraryBoard::setCurrent(m_board);
}

void TestResourceLibraries::cleanup()
{
    // The library goes before the page that owns its tree and area, and before the temporary
    // folder, because it still writes its recent list when it is destroyed. Tests that built no
    // library leave these pointers null, which delete accepts.
    delete m_photos;
    m_photos = nullptr;
    delete m_page;
    m_page = nullptr;
    m_tree = nullptr;
    // Hooks set by a test are static and may capture its locals by reference, so they must not
    // survive into the next test.
    LibraryAsk::restoreDefaults();
    CLibraryBoard::setCurrent(nullptr);
    delete m_board;
    delete m_dir;
    delete gLanguage;
    gLanguage = nullptr;
    delete m_app;
}

// Call this after the folders are on disk, since InitTree() builds the tree from them and fails
// without a root. The area and the paths are set before that call. The page is not shown, so a
// cell paints when a test renders it and not by itself.
PhotoManage *TestResourceLibraries::makePictures()
{
    m_page = new QWidget;
    m_page->resize(440, 400);
    m_tree = new QTreeWidget(m_page);
    auto *holder = new QWidget(m_page);
    holder->resize(440, 300);
    m_area = new ResourceArea(holder);
    m_area->setWidget(new QWidget);
    // The cast selects QWidget's resize() whatever ResourceArea declares under that name, so the
    // area gets exactly this size before the library lays out a grid in it.
    static_cast<QWidget *>(m_area)->resize(440, 300);
    m_photos = new PhotoManage(nullptr, m_tree);
    m_photos->Init(m_area);
    m_photos->toSetPath(m_root, m_recent);
    if (!m_photos->InitTree())
        qWarning("library root missing");
    return m_photos;
}

// Setting the current item in code does not emit clicked, so it is emitted by hand to bring the
// folder's grid on show. Tests that want to aim the menu at a folder while another stays on show
// call setCurrentItem() alone.
void TestResourceLibraries::select(QTreeWidget *tree, const QString &text)
{
    QTreeWidgetItem *item = findItem(tree, text);
    QVERIFY2(item, qPrintable(text));
    tree->setCurrentItem(item);
    emit tree->clicked(tree->currentIndex());
}

// ------------------------------------------------------------------ grids

void TestResourceLibraries::gridLayout_data()
{
    QTest::addColumn<int>("cellHeight");
    QTest::addColumn<bool>("templateGrid");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<QPoint>>("cells");
    QTest::addColumn<int>("contentHeight");
    // A cell is 140 wide, so 419 holds 419 / 140 = 2 columns. The height is that of n / columns +
    // 1 rows: 5 / 2 + 1 = 3 rows of 138, which is 414.
    QTest::newRow("pictures 419") << 138 << false << 5 << 419
                                  << QList<QPoint>{{0, 0}, {140, 0}, {0, 138}, {140, 138}, {0, 276}} << 414;
    // One pixel more gives a third column. Six cells fill two rows, yet the height is still 6 / 3
    // + 1 = 3 rows, or 414: an exactly full last row is followed by the height of one empty row.
    QTest::newRow("pictures 420 full row") << 138 << false << 6 << 420
                                           << QList<QPoint>{{0, 0}, {140, 0}, {280, 0}, {0, 138}, {140, 138}, {280, 138}}
                                           << 414;
    // Less than one cell's width still yields one column. In this case the content height counts
    // 140 per cell, 3 * 140 = 420, although the picture cells themselves step by 138.
    QTest::newRow("pictures narrow") << 138 << false << 3 << 139 << QList<QPoint>{{0, 0}, {0, 138}, {0, 276}} << 420;
    // 300 / 140 gives two columns, and 4 / 2 + 1 = 3 rows of 108 make 324.
    QTest::newRow("templates 300") << 108 << true << 4 << 300
                                   << QList<QPoint>{{0, 0}, {140, 0}, {0, 108}, {140, 108}} << 324;
    // In a single column template cells step by 140 rather than by their own height of 108, so
    // four of them end at 4 * 140 = 560. This is where the two kinds of grid differ.
    QTest::newRow("templates narrow") << 108 << true << 4 << 100
                                      << QList<QPoint>{{0, 0}, {0, 140}, {0, 280}, {0, 420}} << 560;
}

void TestResourceLibraries::gridLayout()
{
    QFETCH(int, cellHeight);
    QFETCH(bool, templateGrid);
    QFETCH(int, n);
    QFETCH(int, width);
    QFETCH(QList<QPoint>, cells);
    QFETCH(int, contentHeight);
    // The second width is kept 17 apart from the first to tell them apart: columns come from the
    // first, while the second passes straight through to the content size.
    const ResourceGrid::Layout grid = ResourceGrid::layout(n, width, width + 17, cellHeight, templateGrid);
    QList<QPoint> at;
    for (const QRect &r : grid.cells) {
        QCOMPARE(r.size(), QSize(140, cellHeight));
        at << r.topLeft();
    }
    QCOMPARE(at, cells);
    QCOMPARE(grid.content, QSize(width + 17, contentHeight));
}

// ------------------------------------------------------------- recent list

void TestResourceLibraries::recentFileBytes()
{
    const QString a = m_dir->filePath("a.png");
    const QString b = m_dir->filePath(QString::fromUtf8("图.png"));
    QVERIFY(RecentList::write(m_recent, {a, b}));
    QFile f(m_recent);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Two strings, each a 32-bit big-endian byte count and UTF-16BE units.
    QByteArray expected;
    for (const QString &s : {a, b}) {
        // The count is in bytes, not characters: a path of 20 UTF-16 units gives 40, stored as 00
        // 00 00 28. The character 图 is U+56FE and becomes the bytes 56 FE. This is the layout
        // QDataStream uses for a QString.
        const quint32 n = quint32(s.size() * 2);
        expected.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
        for (QChar c : s)
            expected.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    }
    QCOMPARE(bytes, expected);

    // A shorter list leaves nothing of the longer one behind.
    QVERIFY(RecentList::write(m_recent, {b}));
    QCOMPARE(QFileInfo(m_recent).size(), qint64(4 + b.size() * 2));
}

void TestResourceLibraries::recentFileDropsMissingKeepsDuplicates()
{
    const QString a = m_dir->filePath("a.png");
    const QString gone = m_dir->filePath("gone.png");
    touch(a);
    QVERIFY(RecentList::write(m_recent, {a, gone, a}));
    // Writing stores the list as given; it is reading that drops paths whose file is gone.
    // Duplicates already in the file are kept, and only add() keeps new ones out.
    QCOMPARE(RecentList::read(m_recent), (QList<QString>{a, a}));

    QList<QString> list;
    RecentList::add(list, a);
    RecentList::add(list, gone);
    RecentList::add(list, a);
    // Adding a path that is in the list leaves it where it stands, neither repeated nor moved, and
    // add() does not ask whether the file exists.
    QCOMPARE(list, (QList<QString>{a, gone}));
    RecentList::remove(list, a);
    QCOMPARE(list, QList<QString>{gone});

    // A missing file reads as an empty list and is created.
    const QString fresh = m_dir->filePath("fresh");
    QVERIFY(RecentList::read(fresh).isEmpty());
    QVERIFY(QFileInfo(fresh).isFile());
}

void TestResourceLibraries::thumbKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("edf") << "star.edf" << int(PhotoUI::ObjectThumb);
    QTest::newRow("EDF") << "star.EDF" << int(PhotoUI::ObjectThumb);
    QTest::newRow("MOV capitals") << "clip.MOV" << int(PhotoUI::MediaThumb);
    QTest::newRow("swf") << "a.swf" << int(PhotoUI::MediaThumb);
    QTest::newRow("wav") << "a.wav" << int(PhotoUI::MediaThumb);
    QTest::newRow("mp4 is no media here") << "a.mp4" << int(PhotoUI::PictureThumb);
    QTest::newRow("png") << "a.png" << int(PhotoUI::PictureThumb);
    // Names without a known object or media suffix fall back to a picture, including those with no
    // suffix.
    QTest::newRow("no extension") << "README" << int(PhotoUI::PictureThumb);
}

void TestResourceLibraries::thumbKind()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    // No such file is created, so the kind has to come from the name alone.
    QCOMPARE(int(PhotoUI::thumbKind("/x/" + name)), kind);
}

// ------------------------------------------------------------------ menus

void TestResourceLibraries::pictureMenuEnabling_data()
{
    QTest::addColumn<QString>("item");
    // New, Delete, Rename, Refresh, Import file, Import folder.
    QTest::addColumn<QList<bool>>("enabled");
    // Rows starting with "@" hold a language key instead of a label, because Qt Test runs the data
    // function before init() has made gLanguage. The test looks the label up later.
    QTest::newRow("library node") << "@pictures" << QList<bool>{true, false, false, true, true, true};
    QTest::newRow("recent use") << "@recentUse" << QList<bool>{false, false, false, false, false, false};
    QTest::newRow("favourites") << "@favorite" << QList<bool>{true, false, false, true, true, true};
    QTest::newRow("sample library") << "@sLibrary" << QList<bool>{true, false, false, true, true, true};
    QTest::newRow("below favourites") << "Mine" << QList<bool>{true, true, true, true, true, true};
    QTest::newRow("ordinary") << "Animals" << QList<bool>{true, true, true, true, true, true};
}

void TestResourceLibraries::pictureMenuEnabling()
{
    QFETCH(QString, item);
    QFETCH(QList<bool>, enabled);
    // The special folders are recognised by their translated names, so they are created under
    // those. The recent-use node has no folder here and must still be found in the tree.
    QDir().mkpath(m_root + "/" + lang("ResourceTree", "favorite") + "/Mine");
    QDir().mkpath(m_root + "/" + lang("ResourceTree", "sLibrary"));
    QDir().mkpath(m_root + "/Animals");
    makePictures();
    const QString text = item.startsWith('@') ? lang("ResourceTree", qPrintable(item.mid(1))) : item;
    m_tree->setCurrentItem(findItem(m_tree, text));
    QVERIFY(m_tree->currentItem());
    m_photos->menu()->setEnable();
    QList<bool> got;
    // The order of commands() has to match the order of the flags in the data rows, because the
    // lists are compared position by position.
    for (QAction *a : m_photos->menu()->commands())
        got << a->isEnabled();
    QCOMPARE(got, enabled);
    for (QAction *a : m_photos->menu()->commands())
        QVERIFY(!a->text().contains("???"));
}

void TestResourceLibraries::templateMenuEnabling_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("deleteOn");
    QTest::newRow("library node") << "@template" << false;
    QTest::newRow("common") << "@commonTemplate" << false;
    QTest::newRow("custom") << "@customTemplate" << false;
    QTest::newRow("teaching") << "@teachingTemplate" << false;
    QTest::newRow("ordinary") << "Maths" << true;
}

void TestResourceLibraries::templateMenuEnabling()
{
    QFETCH(QString, item);
    QFETCH(bool, deleteOn);
    const QString root = m_dir->filePath("Template Resourse/English");
    for (const char *key : {"commonTemplate", "customTemplate", "teachingTemplate"})
        QDir().mkpath(root + "/" + lang("TemplateTree", key));
    QDir().mkpath(root + "/Maths");
    // The root is set on the class, not on an object, and before InitTree() reads it.
    TemplateManage::toSetRootPath(root);
    QTreeWidget tree;
    auto *holder = new QWidget(&tree);
    auto *area = new ResourceArea(holder);
    area->setWidget(new QWidget);
    // Declared after the tree and so destroyed before it; the tree in turn owns the holder and the
    // area that the manager uses.
    TemplateManage manage(nullptr, &tree);
    manage.Init(area);
    QVERIFY(manage.InitTree());
    const QString text = item.startsWith('@') ? lang("TemplateTree", qPrintable(item.mid(1))) : item;
    tree.setCurrentItem(findItem(&tree, text));
    QVERIFY(tree.currentItem());
    manage.menu()->setEnable();
    const QList<QAction *> cmds = manage.menu()->commands();
    // Index 1 is Delete, the one command here that depends on the chosen folder; the other four
    // stay enabled on the special folders too.
    QCOMPARE(cmds.at(1)->isEnabled(), deleteOn);
    for (int i : {0, 2, 3, 4})
        QVERIFY(cmds.at(i)->isEnabled());
}

// ------------------------------------------------------- folder operations

void TestResourceLibraries::newFolderNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("made");
    QTest::newRow("plain") << "Plants" << true;
    // The replaced hook skips the dialog and its one-line clean-up, so the folder must be made
    // under exactly this name, line break and outer blanks included.
    QTest::newRow("two lines and blanks") << " a\nb " << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("existing sibling") << "Birds" << false;
    // From Animals this would land beside it in the library root, which the listing in beforeRoot
    // would reveal.
    QTest::newRow("slash") << "../escape" << false;
    QTest::newRow("inner slash") << "a/b" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << false;
}

void TestResourceLibraries::newFolderNames()
{
    QFETCH(QString, name);
    QFETCH(bool, made);
    QDir().mkpath(m_root + "/Animals/Birds");
    makePictures();
    select(m_tree, "Animals");
    QTreeWidgetItem *animals = m_tree->currentItem();
    QCOMPARE(animals->childCount(), 1);
    // Returns false when asked for a rename, so a folder appears only if the New command asks with
    // the right flag.
    LibraryAsk::askName = [&](QWidget *, bool rename, QString *out) {
        *out = name;
        return !rename;
    };
    // Listings of the two levels above Animals are taken after the library is built, so files it
    // creates at start-up are already in them and a later difference can come only from the New
    // command.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QStringList beforeRoot = QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    m_photos->menu()->OnCall_New();
    QCOMPARE(animals->childCount(), made ? 2 : 1);
    if (made) {
        QVERIFY(QFileInfo(m_root + "/Animals/" + name).isDir());
        QCOMPARE(animals->child(1)->text(0), name);
    }
    // The tree and the disk are checked separately: a refused name must leave neither a node nor a
    // folder.
    QCOMPARE(QDir(m_root + "/Animals").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), made ? 2 : 1);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QCOMPARE(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), beforeRoot);
}

void TestResourceLibraries::nameDialogsTakePastedPlainText_data()
{
    QTest::addColumn<bool>("rename");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("name");
    // A name is one line: the line breaks between the pasted lines become
    // blanks and those at either end go; the blanks are kept as they
    // arrive, and the markup beside the text is never read.
    for (const bool rename : {false, true}) {
        const char *dialog = rename ? "rename" : "new folder";
        QTest::addRow("%s, two lines with blanks", dialog)
            << rename << QString() << QStringLiteral("  two\nlines ") << QStringLiteral("  two lines ");
        QTest::addRow("%s, a\\nb", dialog) << rename << QString() << QStringLiteral("a\nb") << QStringLiteral("a b");
        // The breaks before "Term" and after "6" vanish, and the run "\r\n\r\n" between "Term" and
        // "1" gives a single blank. The single breaks that follow, Unicode separators, vertical
        // tab and form feed among them, give one blank each.
        QTest::addRow("%s, every kind of line break", dialog)
            << rename << QString() << QStringLiteral("\r\nTerm\r\n\r\n1\r2\u2028three\u2029four\v5\f6\n")
            << QStringLiteral("Term 1 2 three four 5 6");
        QTest::addRow("%s, HTML beside its text", dialog)
            << rename << QStringLiteral("<img src=\"/dev/zero\"><table><tr><td><table><tr><td>cell")
            << QStringLiteral("Photos 2024") << QStringLiteral("Photos 2024");
    }
}

void TestResourceLibraries::nameDialogsTakePastedPlainText()
{
    QFETCH(bool, rename);
    QFETCH(QString, html);
    QFETCH(QString, plain);
    QFETCH(QString, name);
    std::unique_ptr<QDialog> dialog;
    if (rename)
        dialog = std::make_unique<RenameDialog>(nullptr);
    else
        dialog = std::make_unique<AddDirDialog>(nullptr);
    auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("text"));
    QVERIFY(box);
    // Offered on the clipboard as another program would; the box must take
    // only the plain text beside it.
    auto *mime = new QMimeData;
    if (!html.isEmpty())
        mime->setHtml(html);
    mime->setText(plain);
    QApplication::clipboard()->setMimeData(mime);
    box->paste();
    // QDialog has no getText(), so the pointer is cast back to the type chosen above by the same
    // flag; the two choices must agree.
    const QString got = rename ? static_cast<RenameDialog *>(dialog.get())->getText()
                               : static_cast<AddDirDialog *>(dialog.get())->getText();
    QCOMPARE(got, name);
    // The cursor stays at the end of what was pasted.
    QCOMPARE(box->cursorPosition(), int(name.size()));
}

void TestResourceLibraries::nameDialogsTakeOneLineFromTheKeyboard_data()
{
    QTest::addColumn<bool>("rename");
    QTest::newRow("new folder") << false;
    QTest::newRow("rename") << true;
}

// Through the folder menu, as a teacher does it: the dialog opens with the
// keyboard in its name box, a paste of two lines gives one line, and Enter
// takes the name.
void TestResourceLibraries::nameDialogsTakeOneLineFromTheKeyboard()
{
    QFETCH(bool, rename);
    writePng(m_root + "/Animals/a.png");
    makePictures();
    select(m_tree, "Animals");
    auto *mime = new QMimeData;
    mime->setText(QStringLiteral("a\nb"));
    QApplication::clipboard()->setMimeData(mime);

    QString dialogName;
    QWidget *focused = nullptr;
    QWidget *box = nullptr;
    ModalScript script;
    // The menu call below blocks in the dialog's own event loop, so the keys are prepared as a
    // handler and the script is started first. No askName hook is set, which lets the real dialog
    // open.
    script.on<QDialog>([&](QDialog *d) {
        dialogName = d->objectName();
        box = d->findChild<QLineEdit *>(QStringLiteral("text"));
        focused = QApplication::focusWidget();
        // The keys go wherever the keyboard is.
        QWidget *keys = focused ? focused : d;
        QTest::keyClicks(keys, QStringLiteral("Class "));
        // The pasted "a\nb" becomes "a b" after the typed "Class ", which gives "Class a b".
        QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_Return);
    });
    script.start();
    if (rename)
        m_photos->menu()->OnCall_Rename();
    else
        m_photos->menu()->OnCall_New();
    QVERIFY2(script.isDone(), qPrintable(script.failure()));

    QCOMPARE(dialogName, rename ? QStringLiteral("RenameDialog") : QStringLiteral("AddDirDialog"));
    QVERIFY(box);
    // The dialog may be gone by now, so the two pointers serve only to be compared.
    QCOMPARE(focused, box);
    // Renaming changes Animals itself, so the new name stands in the root; a new folder is made
    // below Animals.
    const QString made = rename ? m_root + "/Class a b" : m_root + "/Animals/Class a b";
    QVERIFY(QFileInfo(made).isDir());
    QVERIFY(findItem(m_tree, "Class a b"));
    if (rename)
        QVERIFY(QFileInfo(made + "/a.png").isFile());
    QStringList everything;
    // Walks the whole library, so a folder made under the raw two-line name would be found at
    // whatever depth it was put.
    for (QDirIterator it(m_root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();)
        everything << it.next();
    for (const QString &path : everything)
        QVERIFY2(!path.contains(QLatin1Char('\n')), qPrintable(path));
}

void TestResourceLibraries::renameFollowsCurrentFolder()
{
    writePng(m_root + "/Old/Inner/p.png");
    makePictures();
    select(m_tree, "Inner");
    QCOMPARE(m_photos->getCurrentPath(), m_root + "/Old/Inner");
    // Changes the menu's target without a click: Inner stays on show while its parent Old is
    // renamed. The shown path must then have its leading part replaced, from Old/Inner to
    // New/Inner.
    m_tree->setCurrentItem(findItem(m_tree, "Old"));
    LibraryAsk::askName = [](QWidget *, bool rename, QString *out) {
        *out = "New";
        return rename;
    };
    m_photos->menu()->OnCall_Rename();
    QVERIFY(QFileInfo(m_root + "/New/Inner/p.png").isFile());
    QVERIFY(findItem(m_tree, "New"));
    QVERIFY(!findItem(m_tree, "Old"));
    QCOMPARE(m_photos->getCurrentPath(), m_root + "/New/Inner");
    QVERIFY(!m_photos->menuButton());
    // The grid of the renamed folder still rebuilds from the right place.
    m_photos->resetUI();
    QCOMPARE(m_photos->cells().size(), 1);
}

void TestResourceLibraries::renameOntoSiblingChangesNothing()
{
    writePng(m_root + "/A/a.png");
    writePng(m_root + "/B/b.png");
    makePictures();
    select(m_tree, "A");
    // Confirms with the name of an existing folder. The rename must be refused as a whole: A is
    // not moved, its file is not merged into B, and the shown path keeps pointing at A.
    LibraryAsk::askName = [](QWidget *, bool, QString *out) {
        *out = "B";
        return true;
    };
    m_photos->menu()->OnCall_Rename();
    QVERIFY(QFileInfo(m_root + "/A/a.png").isFile());
    QVERIFY(QFileInfo(m_root + "/B/b.png").isFile());
    QVERIFY(!QFileInfo(m_root + "/B/a.png").exists());
    QVERIFY(findItem(m_tree, "A"));
    QCOMPARE(m_photos->getCurrentPath(), m_root + "/A");
}

void TestResourceLibraries::deleteDropsRecentAndShownFolder()
{
    writePng(m_root + "/Gone/Sub/a.png");
    writePng(m_root + "/Keep/k.png");
    makePictures();
    select(m_tree, "Sub");
    QCOMPARE(m_photos->cells().size(), 1);
    // A press adds the picture to the recent list, so one entry comes from below Gone and one from
    // outside it. Sub is then selected again so that the folder on show is one that the deletion
    // removes.
    QTest::mousePress(m_photos->cells().first(), Qt::LeftButton);
    select(m_tree, "Keep");
    QTest::mousePress(m_photos->cells().first(), Qt::LeftButton);
    select(m_tree, "Sub");
    QCOMPARE(m_photos->recent().size(), 2);

    m_tree->setCurrentItem(findItem(m_tree, "Gone"));
    bool asked = false;
    LibraryAsk::confirmDelete = [&] {
        asked = true;
        return true;
    };
    m_photos->menu()->OnCall_Del();
    QVERIFY(asked);
    QVERIFY(!QFileInfo::exists(m_root + "/Gone"));
    // Deleting Gone takes out recent entries at any depth below it, here Gone/Sub/a.png, and keeps
    // the rest. The shown folder was also below it, so the path is cleared and the grid emptied.
    QCOMPARE(m_photos->recent(), QList<QString>{m_root + "/Keep/k.png"});
    QCOMPARE(m_photos->getCurrentPath(), QString());
    QVERIFY(m_photos->cells().isEmpty());
    QVERIFY(!findItem(m_tree, "Gone"));
    QVERIFY(!m_photos->menuButton());

    // Cancelled: nothing goes.
    select(m_tree, "Keep");
    LibraryAsk::confirmDelete = [] { return false; };
    m_photos->menu()->OnCall_Del();
    QVERIFY(QFileInfo::exists(m_root + "/Keep/k.png"));
}

void TestResourceLibraries::importFolderIntoItselfRefused()
{
    QDir().mkpath(m_root + "/A/B");
    makePictures();
    select(m_tree, "B");
    const QString root = m_root;
    // The target is A/B, so copying A there would put the copy inside its own source, and a
    // recursive copy would keep meeting its own output. The root, one level further up, is refused
    // for the same reason.
    LibraryAsk::chooseFolder = [root](QWidget *) { return root + "/A"; };
    m_photos->menu()->OnCall_ImportDir();
    QVERIFY(!QFileInfo::exists(m_root + "/A/B/A"));
    LibraryAsk::chooseFolder = [root](QWidget *) { return root; };
    m_photos->menu()->OnCall_ImportDir();
    QCOMPARE(QDir(m_root + "/A/B").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestResourceLibraries::importFolderAndFile()
{
    QDir().mkpath(m_root + "/Animals");
    const QString source = m_dir->filePath("outside/Birds");
    writePng(source + "/owl.png");
    writePng(source + "/Sea/gull.png");
    makePictures();
    select(m_tree, "Animals");
    LibraryAsk::chooseFolder = [source](QWidget *) { return source; };
    m_photos->menu()->OnCall_ImportDir();
    QVERIFY(QFileInfo(m_root + "/Animals/Birds/owl.png").isFile());
    QVERIFY(QFileInfo(m_root + "/Animals/Birds/Sea/gull.png").isFile());
    QTreeWidgetItem *birds = findItem(m_tree, "Birds");
    QVERIFY(birds);
    QCOMPARE(birds->parent()->text(0), QString("Animals"));
    QCOMPARE(birds->child(0)->text(0), QString("Sea"));

    const QString file = m_dir->filePath("outside/cat.png");
    writePng(file);
    // Hands over the file only when the menu offers *.png in its filter, so the test also fails if
    // the filter loses that suffix.
    LibraryAsk::chooseFile = [file](QWidget *, const QString &, const QString &filter) {
        return filter.contains("*.png") ? file : QString();
    };
    m_photos->menu()->OnCall_ImportFile();
    QVERIFY(QFileInfo(m_root + "/Animals/cat.png").isFile());
    // The one cell is cat.png; the imported Birds folder appears in the tree and not in the grid.
    QCOMPARE(m_photos->cells().size(), 1); // the grid of Animals was rebuilt
}

void TestResourceLibraries::exportBelowItselfRefused()
{
    const QString root = m_dir->filePath("Template Resourse/English");
    touch(root + "/Maths/one.cdf");
    TemplateManage::toSetRootPath(root);
    QTreeWidget tree;
    auto *area = new ResourceArea(&tree);
    area->setWidget(new QWidget);
    TemplateManage manage(nullptr, &tree);
    manage.Init(area);
    QVERIFY(manage.InitTree());
    tree.setCurrentItem(findItem(&tree, "Maths"));
    // Exporting Maths into Maths is the same self-copy as in the import test. The second, ordinary
    // target shows that a refusal leaves the command usable.
    LibraryAsk::chooseFolder = [root](QWidget *) { return root + "/Maths"; };
    manage.menu()->OnCall_ExportDir();
    QVERIFY(!QFileInfo::exists(root + "/Maths/Maths"));
    const QString out = m_dir->filePath("usb");
    QDir().mkpath(out);
    LibraryAsk::chooseFolder = [out](QWidget *) { return out; };
    manage.menu()->OnCall_ExportDir();
    QVERIFY(QFileInfo(out + "/Maths/one.cdf").isFile());
}

// ------------------------------------------------------- pick, recent, delete

void TestResourceLibraries::pickAndDropPicture()
{
    writePng(m_root + "/Animals/b.png");
    writePng(m_root + "/Animals/A.png");
    touch(m_root + "/Animals/.hidden.png");
    touch(m_root + "/Animals/C.txt");
    QDir().mkpath(m_root + "/Animals/Sub");
    makePictures();
    select(m_tree, "Animals");
    QStringList names;
    for (PhotoUI *c : m_photos->cells())
        names << QFileInfo(c->filePath()).fileName();
    QCOMPARE(names, (QStringList{"A.png", "b.png", "C.txt"}));
    PhotoUI *cell = m_photos->cells().at(1);
    // The thumbnail comes from the render queue's worker once the cell is
    // shown.
    QImage shot(140, 138, QImage::Format_ARGB32);
    // Rendering stands for showing the cell: the first paint asks for the thumbnail. It is 20
    // smaller than the 140x138 cell in both directions.
    cell->render(&shot);
    QTRY_VERIFY_WITH_TIMEOUT(!cell->thumbPending(), kWorkerWaitMs);
    QVERIFY(cell->label()->pixmap().size() == QSize(120, 118));
    QCOMPARE(cell->toolTip(), PlainText::toolTip(QStringLiteral("b.png")));

    m_board->inCanvas = false;
    // The press arms the config whether or not the pointer reaches the canvas; placing is decided
    // at the release by isInPaintbox(). With that false the picture stays armed and nothing is
    // recorded.
    QTest::mousePress(cell, Qt::LeftButton);
    QTest::mouseRelease(cell, Qt::LeftButton);
    QVERIFY(m_board->placed.isEmpty());
    QCOMPARE(m_board->cfg.nowKind, 18);
    QCOMPARE(m_board->cfg.nowMode, 1);
    QCOMPARE(m_board->cfg.resourceFilePath, cell->filePath());
    QVERIFY(cell->isSelected());

    m_board->inCanvas = true;
    QTest::mousePress(m_photos->cells().at(0), Qt::LeftButton);
    QTest::mouseRelease(m_photos->cells().at(0), Qt::LeftButton, {}, QPoint(7, 9));
    QCOMPARE(m_board->placedPaths, QStringList{m_photos->cells().at(0)->filePath()});
    // The release point is local to the cell, while the board receives global coordinates.
    QCOMPARE(m_board->placed, QList<QPoint>{m_photos->cells().at(0)->mapToGlobal(QPoint(7, 9))});
    QVERIFY(!cell->isSelected());

    // Clicking the folder on show keeps the grid as it is.
    PhotoUI *first = m_photos->cells().first();
    select(m_tree, "Animals");
    // The same object must still be there; a rebuilt grid would hold new cells and lose the
    // selection.
    QCOMPARE(m_photos->cells().first(), first);
}

void TestResourceLibraries::recentListInTheLibrary()
{
    writePng(m_root + "/Animals/a.png");
    writePng(m_root + "/Animals/b.png");
    makePictures();
    select(m_tree, "Animals");
    const QList<PhotoUI *> cells = m_photos->cells();
    QTest::mousePress(cells.at(1), Qt::LeftButton);
    QTest::mousePress(cells.at(0), Qt::LeftButton);
    // Pressing b.png a second time changes nothing: the list stays b.png, a.png in the order of
    // the first presses.
    QTest::mousePress(cells.at(1), Qt::LeftButton);
    QCOMPARE(m_photos->recent(), (QList<QString>{cells.at(1)->filePath(), cells.at(0)->filePath()}));

    select(m_tree, lang("ResourceTree", "recentUse"));
    // The recent view belongs to no folder, so the current path is empty, and its cells cannot
    // delete the file they point to.
    QCOMPARE(m_photos->getCurrentPath(), QString());
    QCOMPARE(m_photos->cells().size(), 2);
    QCOMPARE(m_photos->cells().at(0)->filePath(), m_root + "/Animals/b.png");
    QVERIFY(!m_photos->cells().at(0)->deleteAction()->isEnabled());

    // The list outlives the library; a file deleted meanwhile is dropped.
    delete m_photos;
    m_photos = nullptr;
    QCOMPARE(RecentList::read(m_recent), (QList<QString>{m_root + "/Animals/b.png", m_root + "/Animals/a.png"}));
    QFile::remove(m_root + "/Animals/b.png");
    delete m_page;
    m_page = nullptr;
    makePictures();
    // Only a.png is left, because the missing b.png was dropped when the new library read the
    // file.
    QCOMPARE(m_photos->recent(), QList<QString>{m_root + "/Animals/a.png"});

    // A language change empties the recent-use view.
    gLanguage->setLangID(2052);
    m_photos->LoadLanguage();
    QVERIFY(m_photos->recent().isEmpty());
    QVERIFY(findItem(m_tree, QString::fromUtf8("最近使用")));
    QVERIFY(findItem(m_tree, QString::fromUtf8("图片")));
}

void TestResourceLibraries::deleteFromCell()
{
    writePng(m_root + "/Animals/a.png");
    writePng(m_root + "/Animals/b.png");
    makePictures();
    select(m_tree, "Animals");
    PhotoUI *cell = m_photos->cells().at(0);
    QTest::mousePress(cell, Qt::LeftButton);
    QCOMPARE(m_photos->recent().size(), 1);
    // The cell deletes its own file and causes the grid to be rebuilt while its method is still
    // running. It leaves cells() at once, but the object must live on until the event loop runs,
    // which is why a guarded pointer can still be made from it afterwards.
    cell->OnCall_Del();
    QVERIFY(!QFileInfo::exists(m_root + "/Animals/a.png"));
    QVERIFY(m_photos->recent().isEmpty());
    QCOMPARE(m_photos->cells().size(), 1);
    QCOMPARE(m_photos->cells().at(0)->filePath(), m_root + "/Animals/b.png");
    QPointer<PhotoUI> gone(cell);
    QTRY_VERIFY(gone.isNull());
}

void TestResourceLibraries::templateGridAndLock()
{
    const QString root = m_dir->filePath("Template Resourse/English");
    QDir().mkpath(root + "/Maths");
    for (const char *name : {"open.cdf", "locked.cdf"}) {
        TPageAttrList doc;
        auto *page = new TPageAttr(QColor(200, 30, 30));
        doc.AddPage(page);
        if (QByteArray(name) == "locked.cdf")
            doc.setPassWord("secret");
        CFileSave saver;
        saver.toSetPageList(&doc);
        QVERIFY(saver.toSaveCDF(root + "/Maths/" + name));
    }
    TemplateManage::toSetRootPath(root);
    QWidget page;
    page.resize(300, 400);
    auto *tree = new QTreeWidget(&page);
    auto *holder = new QWidget(&page);
    holder->resize(300, 300);
    auto *area = new ResourceArea(holder);
    area->setWidget(new QWidget);
    TemplateManage manage(nullptr, tree);
    manage.Init(area);
    QVERIFY(manage.InitTree());
    tree->setCurrentItem(findItem(tree, "Maths"));
    emit tree->clicked(tree->currentIndex());
    QCOMPARE(manage.cells().size(), 2);
    // Cells are sorted by name, so locked.cdf comes before open.cdf although it was written
    // second.
    TemplateUI *locked = manage.cells().at(0);
    TemplateUI *open = manage.cells().at(1);
    QVERIFY(locked->filePath().endsWith("locked.cdf"));
    QVERIFY(locked->isLocked());
    QVERIFY(!open->isLocked());

    // The open template shows its red page once the render queue has made
    // it; the locked one never does.
    QImage shot(140, 108, QImage::Format_ARGB32);
    shot.fill(Qt::white);
    // The first render makes the cell ask for its page; the second one, after the wait, draws the
    // result. The image is whitened in between so that the red cannot be left over from elsewhere.
    open->render(&shot);
    QTRY_VERIFY_WITH_TIMEOUT(!open->isRenderingAside(), kWorkerWaitMs);
    shot.fill(Qt::white);
    open->render(&shot);
    QCOMPARE(QColor(shot.pixel(70, 54)), QColor(200, 30, 30));
    shot.fill(Qt::white);
    locked->render(&shot);
    // Samples every fourth pixel of the 120x88 picture area, which starts 10 pixels in from the
    // cell's edge: x from 10 to 129 and y from 10 to 97.
    for (int y = 10; y < 98; y += 4)
        for (int x = 10; x < 130; x += 4)
            QVERIFY(QColor(shot.pixel(x, y)) != QColor(200, 30, 30));

    // Pressing arms the template without a cursor change; release over the
    // canvas places it.
    m_board->inCanvas = true;
    // A locked template shows no page but can still be placed.
    QTest::mousePress(locked, Qt::LeftButton);
    QTest::mouseRelease(locked, Qt::LeftButton);
    QCOMPARE(m_board->placedPaths, QStringList{locked->filePath()});
    QCOMPARE(m_board->cfg.lastDrawKind, 18);

    // Deleting the folder on show from the menu forgets it.
    LibraryAsk::confirmDelete = [] { return true; };
    // The tree's current item is still Maths, so this deletes the folder whose grid is on show.
    manage.menu()->OnCall_Del();
    QVERIFY(!QFileInfo::exists(root + "/Maths"));
    QCOMPARE(manage.getCurrentPath(), QString());
    QVERIFY(manage.cells().isEmpty());
    QVERIFY(!findItem(tree, "Maths"));
}

// A template holding a long scribble takes a second or more to draw at
// desktop size, and one of many large pictures or texts as long: a cell is
// made at once and shows a light frame, its page is read and drawn by the
// render queue once the cell is first shown, and the picture that comes is
// the page drawn whole at desktop size, to the pixel.
void TestResourceLibraries::longScribbleTemplateDrawsAside()
{
    // The queue is shared by all tests in the program. Work still pending would spoil the count of
    // jobs below, and a page still cached would make the cell show its picture at once.
    RenderQueue::instance().waitForIdle();
    RenderQueue::instance().clear();
    const QString path = m_dir->filePath("scribble.cdf");
    {
        TPageAttrList doc;
        auto *page = new TPageAttr(QColor(230, 240, 200));
        page->getFCList()->append(DrawCost::scribbledRowBrush(1500, 8, 8));
        page->getFCList()->append(DrawCost::scribbledPencil(1500, 4));
        doc.AddPage(page);
        CFileSave saver;
        saver.toSetPageList(&doc);
        QVERIFY(saver.toSaveCDF(path));
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The expected picture is drawn the way the cell has to do it: a white image of desktop size,
    // then the page, then one smooth scaling to 120x88 that ignores the aspect ratio. A change to
    // size, format or scaling on either side breaks the exact comparison.
    QImage whole(screen ? screen->virtualSize() : QSize(1920, 1080), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::white);
    {
        std::unique_ptr<TPageAttr> first(CFileOpen::readFirstPage(path));
        QVERIFY(first);
        QPainter painter(&whole);
        first->toDrawBK(&painter);
        first->toDrawElement(&painter, 0, nullptr, true);
    }
    const QImage drawnWhole = whole.scaled(QSize(120, 88), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    // Started after the reference page is drawn, so that cost is not counted; the bound applies to
    // creating the cell and its first paint.
    const ThreadCpuTimer board;
    TemplateUI cell(nullptr, nullptr);
    cell.setFilePath(path);
    QVERIFY(cell.isRenderingAside());
    QVERIFY(cell.picture().isNull());
    // Nothing is asked for until the cell is shown.
    QCOMPARE(RenderQueue::instance().pendingJobs(), 0);
    QImage shot(140, 108, QImage::Format_ARGB32);
    shot.fill(Qt::white);
    cell.render(&shot);
    // The centre of the light frame, shown while the page is still being made.
    QCOMPARE(QColor(shot.pixel(70, 54)), QColor(238, 240, 243));
    QVERIFY2(board.elapsed() < 500, qPrintable(QStringLiteral("%1 ms on the board's thread").arg(board.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(!cell.isRenderingAside(), kWorkerWaitMs);
    QCOMPARE(cell.picture(), drawnWhole);
    shot.fill(Qt::white);
    cell.render(&shot);
    // Just inside the 10-pixel border the page's own background shows, so the picture is drawn at
    // its place in the cell.
    QCOMPARE(QColor(shot.pixel(12, 12)), QColor(230, 240, 200));

    // A second cell of the same template takes the page made.
    TemplateUI again(nullptr, nullptr);
    again.setFilePath(path);
    // Checked straight after setFilePath() with neither a paint nor a wait, so the picture must
    // come from what the queue has kept.
    QVERIFY(!again.isRenderingAside());
    QCOMPARE(again.picture(), drawnWhole);
}

// A template whose first page holds an animated picture: the render queue's
// worker reads, draws and drops that page, so its animation gets no player
// there (a widget is the board's thread's alone, and the board's canvas gets
// none from elsewhere), and the thumbnail shows its first frame.
void TestResourceLibraries::animatedTemplateDrawsAsideWithoutWidgets()
{
    registerMediaKinds();
    RenderQueue::instance().waitForIdle();
    QWidget canvas;
    canvas.resize(800, 600);
    MediaCanvas::mainCanvas = [&canvas] { return &canvas; };
    // The hook refers to the local canvas. The guard is declared after it and so runs first,
    // clearing the hook before the canvas is destroyed, on an early return as well.
    const auto noCanvas = qScopeGuard([] { MediaCanvas::mainCanvas = nullptr; });
    const QString gif = m_dir->filePath("moving.gif");
    touch(gif, HostilePictures::gifAnimation(4, 200, 150));
    const QString path = m_dir->filePath("animated.cdf");
    {
        TPageAttrList doc;
        auto *page = new TPageAttr(Qt::white);
        auto *moving = new Animation(gif, 0, 0);
        QCOMPARE(moving->frameCount(), 4);
        moving->setRect();
        // Adds to the picture's own 200x150, so the object covers 400x300 on the desktop.
        moving->toExtend(200, 150);
        page->getFCList()->append(moving);
        doc.AddPage(page);
        CFileSave saver;
        saver.toSetPageList(&doc);
        QVERIFY(saver.toSaveCDF(path));
    }

    int animations = 0;
    bool player = false;
    // Reads the page on a thread of the test's own, where the figures can be inspected directly;
    // inside the render queue they are gone before the test could look. The page is also destroyed
    // on that thread.
    std::unique_ptr<QThread> reader(QThread::create([&] {
        const std::unique_ptr<TPageAttr> first(CFileOpen::readFirstPage(path));
        if (!first)
            return;
        for (FigureContainer *fc : *first->getFCList()) {
            if (fc->isAnimation()) {
                ++animations;
                player = player || static_cast<Animation *>(fc)->getFoLabel();
            }
        }
    }));
    reader->start();
    // Waiting for the thread to end is also what makes it valid to read animations and player here
    // without a lock.
    QVERIFY(reader->wait(kWorkerWaitMs));
    QCOMPARE(animations, 1);
    QVERIFY2(!player, "a player was made off the board's thread");

    // Taken before the cell exists, so a player that the render queue put on the canvas would show
    // up as an extra child.
    const QObjectList onCanvas = canvas.children();
    TemplateUI cell(nullptr, nullptr);
    cell.setFilePath(path);
    QImage shot(140, 108, QImage::Format_ARGB32);
    shot.fill(Qt::white);
    cell.render(&shot);
    QTRY_VERIFY_WITH_TIMEOUT(!cell.isRenderingAside(), kWorkerWaitMs);
    QVERIFY(canvas.children() == onCanvas);
    // The object covers 400 x 300 of the desk, black in its first frame.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize desk = screen ? screen->virtualSize() : QSize(1920, 1080);
    const QImage thumb = cell.picture();
    QCOMPARE(thumb.size(), QSize(120, 88));
    // Maps the object's centre, (200, 150), into the thumbnail. On a 1920x1080 desktop that is 200
    // * 120 / 1920 = 12 and 150 * 88 / 1080 = 12, well inside the roughly 25x24 pixels it covers
    // there.
    const QPoint inside(200 * 120 / desk.width(), 150 * 88 / desk.height());
    QVERIFY2(qGray(thumb.pixel(inside)) < 60, qPrintable(QColor(thumb.pixel(inside)).name()));
    // The opposite corner lies outside the object and must keep the white of the page.
    QCOMPARE(QColor(thumb.pixel(118, 86)), QColor(Qt::white));
}

// A picture's thumbnail is asked for once its cell is first shown, and comes
// however the queue fares meanwhile: when the picture made goes from the
// cache again before the cell takes it (newer pictures took its memory), or
// when the job it waits for was filed under another cell of the same file,
// which went before the job ran.
void TestResourceLibraries::thumbnailComesWhenAskedFirstOrAgain_data()
{
    QTest::addColumn<bool>("evicted");
    QTest::addColumn<bool>("otherCellGoes");
    QTest::newRow("plain") << false << false;
    QTest::newRow("evicted before taken") << true << false;
    QTest::newRow("job filed under a cell that went") << false << true;
}

void TestResourceLibraries::thumbnailComesWhenAskedFirstOrAgain()
{
    QFETCH(bool, evicted);
    QFETCH(bool, otherCellGoes);
    RenderQueue &queue = RenderQueue::instance();
    QVERIFY(queue.waitForIdle(kWorkerWaitMs));
    queue.clear();
    const QString path = m_dir->filePath(QStringLiteral("photo.png"));
    writePng(path, QSize(300, 200));

    // Connected before any cell's own: the picture made goes again before a
    // cell can take it.
    QObject spoiler;
    int cleared = 0;
    if (evicted) {
        connect(&queue, &RenderQueue::ready, &spoiler, [&](const QByteArray &key) {
            // Clears the queue the first time only. Clearing at each delivery would throw away the
            // repeated picture too, and the cell would wait without end.
            if (key.startsWith("thumb:") && cleared++ == 0)
                queue.clear();
        });
    }
    // The workers are held while the cells ask, so the job is still to run
    // when the first cell goes.
    QSemaphore hold;
    QObject held;
    // Two jobs block on the semaphore and keep the workers busy. They are not counted by
    // pendingJobs(), which still has to be 0 below.
    for (int i = 0; i < 2; ++i)
        queue.runAside([&hold] { hold.acquire(); }, &held, [] {});
    // If a check fails early, the guard frees the workers before the semaphore is destroyed;
    // otherwise they would stay blocked. It is dismissed once the test releases them itself, so
    // that happens once.
    auto letGo = qScopeGuard([&hold] { hold.release(2); });

    QImage shot(140, 138, QImage::Format_ARGB32);
    auto first = std::make_unique<PhotoUI>(nullptr, nullptr);
    first->setFilePath(path);
    PhotoUI cell(nullptr, nullptr);
    cell.setFilePath(path);
    QVERIFY(cell.thumbPending());
    QCOMPARE(queue.pendingJobs(), 0);
    first->render(&shot);
    cell.render(&shot);
    // One job for both.
    QCOMPARE(queue.pendingJobs(), 1);
    // Destroys the cell that asked first while its job is still waiting; the job must not go with
    // it, or the other cell would get no picture.
    if (otherCellGoes)
        first.reset();
    letGo.dismiss();
    hold.release(2);

    QTRY_VERIFY_WITH_TIMEOUT(!cell.thumbPending(), kWorkerWaitMs);
    QCOMPARE(cell.label()->pixmap().size(), QSize(120, 118));
    QCOMPARE(cell.label()->pixmap().toImage().pixelColor(60, 59), QColor(Qt::blue));
    // Makes sure that the row did what its name says: a picture was thrown away in the evicted
    // case and in no other.
    QCOMPARE(cleared > 0, evicted);
    // In the rows where the first cell survives it must get its thumbnail as well, also after the
    // eviction.
    if (first) {
        QTRY_VERIFY_WITH_TIMEOUT(!first->thumbPending(), kWorkerWaitMs);
        QCOMPARE(first->label()->pixmap().size(), QSize(120, 118));
    }
}

QTEST_MAIN(TestResourceLibraries)
#include "tst_resourcelibraries.moc"
