/*
 * Runs the board's Insert and Tool commands as the program would and checks what they leave
 * behind: figures, pages, undo states, the work log and the messages sent to the UI. A typical
 * test builds a fresh Board, notes the counts it starts from, sets up a ModalScript to answer the
 * coming dialogs, calls a slot directly or by name, and compares. Files to insert are made on the
 * spot in temporary folders. State that outlives a board, such as the ScreenToolLink hooks, PATH
 * and the OSInfo flag, is put back by the code that changed it. The test that asks the application
 * to exit has to stay at the end.
 */
#include "WiredBoard.h"

#include "document/CFillAttributeClass.h"
#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/GifWriter.h"
#include "document/Photograph.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/CUnDoReDo.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/TGolbalManager.h"
#include "engine/commands/CInsertMenuCallBack.h"
#include "engine/commands/CToolMenuCallBack.h"
#include "engine/commands/ScreenToolLink.h"
#include "services/CMultiLanguage.h"
#include "services/OSInfo.h"
#include "services/TkbNowSystemConfig.h"
#include "ui/RUIMSG.h"
#include "instruments/Animation.h"
#include "tests/common/MediaFixtures.h"
#include "tests/common/HostilePictures.h"
#include "tests/common/ModalScript.h"
#include "tests/common/TestAppDir.h"
#include "tests/document/DocTestPages.h"

#include <QBuffer>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMimeData>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include <sys/stat.h>

namespace {

// The manager on two real canvases and a fake UI manager, as start-up wires it.
struct Board : WiredBoard
{
    Board()
        : WiredBoard(WithLanguage)
    {
        // Harmless stand-ins for the desktop's helper programs.
        CToolMenuCallBack *tool = manager->toolCommands();
        // The three waiting times differ on purpose: a started process can be told by its
        // argument, so helperPrograms() recognises the keyboard by "31". Half a minute outlasts
        // the state checks, and a process left over ends by itself.
        tool->setCalculatorProgram({{QStringLiteral("sleep")}, {QStringLiteral("30")}});
        tool->setKeyboardProgram({{QStringLiteral("sleep")}, {QStringLiteral("31")}});
        tool->setHandwritingProgram({{QStringLiteral("sleep")}, {QStringLiteral("32")}});
    }
    // Tops the list up to total rather than adding total pages, and current counts from 0. On a
    // fresh board of one page, addPages(5, 2) appends four white pages and makes the third one
    // current.
    void addPages(int total, int current)
    {
        while (pages()->getCount() < total)
            pages()->AddPage(new TPageAttr(QColor(Qt::white)));
        pages()->setCurrent(current);
        // Moving the list's index does not go through the manager here, so the manager is given
        // the page explicitly. Without this the commands would act on the old page while the list
        // names another.
        manager->SetNowPageAttri(pages()->getPageAttr(current));
    }
};

// Counts log entries by work id. Callers take the id from a CWorkCreate made on the spot, so that
// the checks do not depend on its number.
int countOf(const QList<CBasicWork *> &log, int id)
{
    int n = 0;
    for (CBasicWork *w : log)
        n += w->getWorkId() == id ? 1 : 0;
    return n;
}

// The kind is both the file's name and the choice of its contents. The exact names chunks.png and
// drawing.png must be tested before the general ".png" ending, or they would become ordinary red
// pictures. A name that matches nothing, such as broken.bmp, gets plain text. An existing file of
// that name is overwritten.
QString writeFixture(const QTemporaryDir &dir, const QString &kind)
{
    const QString path = dir.filePath(kind);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    auto write = [&path](const QByteArray &bytes) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    if (kind == QLatin1String("chunks.png")) {
        write(HostilePictures::pngWithSideChunks(900, "zTXt", 1 << 20, image));
    } else if (kind == QLatin1String("drawing.png")) {
        // The contents contradict the name here, so the insert has to judge the file by its bytes;
        // insertPicture() expects the words for a kind that is not read, not those for a damaged
        // picture.
        write(HostilePictures::svgOfPath(500));
    } else if (kind == QLatin1String("huge.gif")) {
        write(HostilePictures::gifAnimation(2, 1, 1, 65535, 65535));
    } else if (kind == QLatin1String("photo.webp")) {
        // The length is given because the literal holds zero bytes: 4 for RIFF, 4 for the size, 4
        // for WEBP and 4 for "VP8 " make 16. Without it the array would end at the first zero,
        // after five bytes. There is no image data behind the header, which is enough to recognise
        // the kind.
        write(QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16));
    } else if (kind == QLatin1String("scans.jpg")) {
        write(HostilePictures::jpegWithScans(20000));
    } else if (kind.endsWith(QLatin1String(".png"))) {
        image.save(path, "PNG");
    } else if (kind == QLatin1String("still.gif")) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        GifWriter::write(image, &f);
    } else if (kind == QLatin1String("animated.gif")) {
        MediaFixtures::animatedGif(path);
    } else {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("not a picture");
    }
    return path;
}

// A picture dragged out of a web page onto the board: the web panel has
// saved it as Temp/WebPic.jpg in the application folder, and the drop
// carries the page's address.
QString webPicturePath()
{
    // QFile::copy() creates no folders, so Temp has to exist before a caller copies its picture
    // there. It does not overwrite either: a WebPic.jpg left from before would make the copy fail,
    // which is why the callers work in a TestAppDir.
    QDir().mkpath(gLanguage->appDirPath + QStringLiteral("/Temp"));
    return gLanguage->appDirPath + QStringLiteral("/Temp/WebPic.jpg");
}

void dropFromWebPage(QPaintbox &canvas)
{
    // The flag is static and shared by the whole program, so its value is kept and put back after
    // the drop; later tests then see the platform style they started with.
    const bool linuxStyle = OSInfo::FiLinuxStyle;
    OSInfo::FiLinuxStyle = true;
    QMimeData mime;
    mime.setUrls({QUrl(QStringLiteral("http://example.org/lesson/photo.jpg"))});
    // The enter event goes first, as in a real drag, so that the canvas can accept the data before
    // the drop arrives. Both events only point at mime, which therefore has to outlive them.
    // sendEvent() delivers at once, so the drop has been handled when this function returns.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &drop);
    OSInfo::FiLinuxStyle = linuxStyle;
}

// What the board sent after the opening bracket's (1, 80).
QStringList afterBracket(const QStringList &log)
{
    // A missing bracket needs its own answer: indexOf() gives -1, and mid(-1 + 1) would return the
    // whole log, which could pass for a correct one. The words "no bracket" match no expected list
    // and show the cause in the failure. For a log of bracket, A, B the result is A, B.
    const qsizetype at = log.indexOf(QStringLiteral("msg 1,80,0,0"));
    return at < 0 ? QStringList{QStringLiteral("no bracket")} : log.mid(at + 1);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// _data supplies the rows for the slot of the same name without it. Renaming one of such a pair
// means renaming the other. A new test belongs above the last one.
class TestInsertCommands : public QObject
{
    Q_OBJECT
private slots:
    void insertPicture_data();
    void insertPicture();
    void phonePhotographIsReducedNotRefused();
    void largePictureLeavesTheBoardAnswering_data();
    void largePictureLeavesTheBoardAnswering();
    void pictureOnLabelLayerStaysOutOfLogAndUndo();
    void mediaLandAtThePageOrigin_data();
    void mediaLandAtThePageOrigin();
    void cancelledDialogsInsertNothing_data();
    void cancelledDialogsInsertNothing();
    void blankPageAfterCurrent();
    void blankPageShowsItsOwnZoom();
    void newPageLeavesManagerWiring();
    void pageBackground();
    void objectAttribute();

    void instruments_data();
    void instruments();
    void captureTargets();
    void captureGrabs_data();
    void captureGrabs();
    void screenToolPolicies_data();
    void screenToolPolicies();
    void helperPrograms();
    void missingHelperProgramsSaySo_data();
    void missingHelperProgramsSaySo();
    void webSearchAlternates();

    void everyCommandSlotExists();
    void routedSlotsReachTheirObject_data();
    void routedSlotsReachTheirObject();

    // Last: it asks the program to end, after which no event loop runs again.
    void insertEndsWhenTheProgramIsAskedToEnd();
};

void TestInsertCommands::insertPicture_data()
{
    // The file name picks the fixture in writeFixture(), except for the FIFO, which the test makes
    // itself. The animated column matters only where placed is true, since a refused row returns
    // before it is looked at.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<bool>("animated");
    QTest::newRow("png") << "picture.png" << true << false;
    QTest::newRow("single-frame gif") << "still.gif" << true << false;
    QTest::newRow("animated gif") << "animated.gif" << true << true;
    QTest::newRow("unreadable") << "broken.bmp" << false << false;
    QTest::newRow("FIFO") << "pipe.png" << false << false;
    QTest::newRow("png behind 900 text chunks") << "chunks.png" << true << false;
    QTest::newRow("drawing named png") << "drawing.png" << false << false;
    QTest::newRow("gif of a huge screen") << "huge.gif" << false << false;
    QTest::newRow("jpeg of 20,000 scans") << "scans.jpg" << false << false;
    QTest::newRow("webp") << "photo.webp" << false << false;
}

void TestInsertCommands::insertPicture()
{
    QFETCH(QString, file);
    QFETCH(bool, placed);
    QFETCH(bool, animated);
    QTemporaryDir dir;
    QString path;
    if (file == QLatin1String("pipe.png")) {
        // A reader of a FIFO without a writer would wait for ever.
        path = dir.filePath(file);
        // mkfifo() takes the path in the file system's own bytes, hence encodeName(), and returns
        // 0 on success. The name ends in .png, so the refusal has to come from what kind of file
        // it is and not from its name.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else {
        path = writeFixture(dir, file);
    }
    Board b;
    // The line goes straight into the list, past the undo history and the work log. It gives the
    // page something to keep: a refusal must leave one figure, and a placed picture must be the
    // second and last.
    b.figures()->append(DocTest::makeLine(300, 300));
    const int undo = b.undoCount();
    b.ui.log.clear();

    ModalScript script;
    // The answers are registered before the command runs, because the command comes back only
    // after its dialogs are closed. A message box is added to the script just for the refused
    // rows; isDone() afterwards tells whether the expected dialogs really came.
    script.on<QFileDialog>([path](QFileDialog *d) { ModalScript::chooseFile(d, path); });
    QString told;
    if (!placed)
        script.on<QMessageBox>([&told](QMessageBox *box) {
            told = box->text();
            box->accept();
        });
    script.start();
    b.manager->InsertPicture_CallBack();
    QVERIFY2(script.isDone(), qPrintable(script.failure()));

    if (!placed) {
        // Said plainly, and the page is untouched.
        QVERIFY(told.contains(QFileInfo(path).fileName()));
        QVERIFY(!told.contains(QLatin1String("???")));
        // The rows not named here fall through to the last key: huge.gif and scans.jpg are both
        // refused as too large, one for its declared screen of 65535 by 65535 and the other for
        // its 20,000 scans.
        const char *key = file == QLatin1String("pipe.png")          ? "openNotRegular"
                        : file == QLatin1String("drawing.png")       ? "pictureKindNotRead"
                        : file == QLatin1String("photo.webp")        ? "pictureKindNotRead"
                        : file == QLatin1String("broken.bmp")        ? "pictureUnreadable"
                                                                     : "pictureTooLarge";
        QCOMPARE(told, gLanguage->getLangStr(QStringLiteral("MenuCommands"), QLatin1String(key),
                                             QStringLiteral("???"))
                           .arg(QDir::toNativeSeparators(path)));
        QCOMPARE(b.figures()->size(), 1);
        QCOMPARE(b.undoCount(), undo);
        QCOMPARE(countOf(*b.log(), CWorkCreate().getWorkId()), 0);
        return;
    }
    QCOMPARE(b.figures()->size(), 2);
    FigureContainer *c = b.figures()->last();
    QCOMPARE(countOf(*b.log(), CWorkCreate().getWorkId()), 1);
    QCOMPARE(b.undoCount(), undo + 1);
    if (animated) {
        QVERIFY(c->isAnimation());
        // The cast relies on the isAnimation() check above, which leaves the test on failure. An
        // animation has to keep the file's bytes unchanged, so they are compared with the file
        // itself; its rectangle is the fixture's 48 by 32 at the origin.
        QCOMPARE(static_cast<Animation *>(c)->getPictureBytes(), MediaFixtures::bytesOf(path));
        QCOMPARE(c->getMySizeRect1(), QRectF(0, 0, 48, 32));
        return;
    }
    QCOMPARE(c->getFigureCount(), 1);
    // A still picture arrives as a container with one figure of the Photograph type. The
    // single-frame GIF takes this path too, so it is the number of frames and not the file's kind
    // that decides between photograph and animation.
    QCOMPARE(c->getABFList().first()->getFigureType(), FigureType::Photograph);
    QCOMPARE(c->getMySizeRect1().topLeft(), QPointF(0, 0));
    QCOMPARE(c->getMySizeRect1().size(), QSizeF(40, 30));
    QCOMPARE(countOf(*b.log(), CWorkCreate().getWorkId()), 1);
    QCOMPARE(b.undoCount(), undo + 1);
    // Inside the change bracket: the bracket first, then the refreshes.
    QCOMPARE(afterBracket(b.ui.log), (QStringList{QStringLiteral("msg 7,7,0,0"), QStringLiteral("msg 4,11,0,0")}));
}

// A 50-megapixel phone photograph is past the pixel bound: Insert Picture,
// a drop and a drag out of a web page place it reduced to fit the bound,
// with no box; a dropped picture of a kind that is not read gets Insert
// Picture's words.
void TestInsertCommands::phonePhotographIsReducedNotRefused()
{
    // The web page step further down copies the photograph into the application folder, so this
    // test needs a folder of its own. It is declared ahead of the board and so outlives it.
    TestAppDir app;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("phone.jpg"));
    {
        // 8160 by 6120 is 49,939,200 pixels. The block around it frees the pixels, some 150 MB at
        // three bytes each, before the board starts decoding the file again.
        QImage photo(8160, 6120, QImage::Format_RGB888);
        photo.fill(QColor(40, 90, 160));
        QVERIFY(photo.save(path, "JPEG", 60));
    }
    Board b;
    const int before = int(b.figures()->size());
    ModalScript script;
    script.on<QFileDialog>([path](QFileDialog *d) { ModalScript::chooseFile(d, path); });
    script.start();
    b.manager->InsertPicture_CallBack();
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QCOMPARE(int(b.figures()->size()), before + 1);
    // Half of each side: 8160 / 2 = 4080 and 6120 / 2 = 3060, so a quarter of the pixels remains
    // and the proportions are kept. The drop and the web page below must arrive at the same size,
    // and the counts go up by one at each step.
    QCOMPARE(b.figures()->last()->getMySizeRect1().size(), QSizeF(4080, 3060));

    b.manager->toInsertFileObj({QUrl::fromLocalFile(path)}, QPoint(5, 5));
    QCOMPARE(int(b.figures()->size()), before + 2);
    QCOMPARE(b.figures()->last()->getMySizeRect1().size(), QSizeF(4080, 3060));

    // The same photograph dragged out of a web page.
    QVERIFY(QFile::copy(path, webPicturePath()));
    dropFromWebPage(b.main);
    QCOMPARE(int(b.figures()->size()), before + 3);
    QCOMPARE(b.figures()->last()->getMySizeRect1().size(), QSizeF(4080, 3060));

    const QString webp = writeFixture(dir, QStringLiteral("photo.webp"));
    QString told;
    // A second script, because the first one was written for the file dialog and is done. The
    // dropped file opens no dialog of its own, so the refusal is the one box to answer here.
    ModalScript box;
    box.on<QMessageBox>([&told](QMessageBox *m) {
        told = m->text();
        m->accept();
    });
    box.start();
    b.manager->toInsertFileObj({QUrl::fromLocalFile(webp)}, QPoint(5, 5));
    QVERIFY2(box.isDone(), qPrintable(box.failure()));
    QCOMPARE(told, gLanguage->getLangStr(QStringLiteral("MenuCommands"), QStringLiteral("pictureKindNotRead"),
                                         QStringLiteral("???"))
                       .arg(QDir::toNativeSeparators(webp)));
    QCOMPARE(int(b.figures()->size()), before + 3);
}

// A photograph at the pixel bound takes seconds to decode and encode as the
// PNG a lesson stores: whichever way it comes in, the board's own event loop goes on
// meanwhile (a timer on its thread keeps ticking), and the picture is placed
// whole, or refused with the same words as ever (a picture from a web page
// that did not decode is passed over without a word, as it always was).
void TestInsertCommands::largePictureLeavesTheBoardAnswering_data()
{
    // The route says how the file comes in: "menu" through the dialog, "drop" through
    // toInsertFileObj(), "web" through drag events on the canvas. Other values end in the last
    // branch of the test, the library, so a misspelt route would quietly test that one.
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("placed"); // empty: refused
    QTest::addColumn<QString>("said"); // the refusal's words; empty: none
    QTest::newRow("Insert Picture") << "menu" << "photo.jpg" << QSize(6000, 5400) << "";
    QTest::newRow("drop") << "drop" << "photo.jpg" << QSize(6000, 5400) << "";
    QTest::newRow("library") << "library" << "photo.jpg" << QSize(6000, 5400) << "";
    QTest::newRow("web page") << "web" << "photo.jpg" << QSize(6000, 5400) << "";
    QTest::newRow("Insert Picture, past every bound") << "menu" << "huge.jpg" << QSize() << "pictureTooLarge";
    QTest::newRow("web page, past every bound") << "web" << "huge.jpg" << QSize() << "pictureTooLarge";
    QTest::newRow("drop, damaged") << "drop" << "cut.jpg" << QSize() << "pictureUnreadable";
    QTest::newRow("library, damaged") << "library" << "cut.jpg" << QSize() << "pictureUnreadable";
    QTest::newRow("web page, damaged") << "web" << "cut.jpg" << QSize() << "";
}

void TestInsertCommands::largePictureLeavesTheBoardAnswering()
{
    QFETCH(QString, route);
    QFETCH(QString, file);
    QFETCH(QSize, placed);
    QFETCH(QString, said);
    // The web panel saves into the application folder: a private one.
    std::optional<TestAppDir> app;
    // Stays empty for the other routes. Being declared before the board, it is destroyed after it,
    // so the folder is still there while the board shuts down.
    if (route == QLatin1String("web"))
        app.emplace();
    QTemporaryDir dir;
    QString path = dir.filePath(file);
    QByteArray bytes;
    if (file == QLatin1String("huge.jpg")) {
        // The picture's declared size is 16000 by 16000, or 256 million pixels. That is past the
        // point where reducing helps, unlike the 50 million of the phone photograph, so it has to
        // be refused.
        bytes = HostilePictures::jpegDeclaring(16000, 16000);
    } else {
        // Detail in every block, so that each is decoded in full.
        QImage photo(file == QLatin1String("cut.jpg") ? QSize(64, 64) : QSize(6000, 5400), QImage::Format_RGB888);
        for (int y = 0; y < photo.height(); ++y) {
            // The inner loop runs over bytes, three to a pixel in RGB888. Mixing the column and
            // the row gives neighbours different values: at x = 3, y = 2 the byte is 21 ^ 26 = 15,
            // at x = 4 it is 28 ^ 26 = 6. A flat colour would compress to almost nothing and
            // decode too quickly to show a blocked loop.
            uchar *row = photo.scanLine(y);
            for (int x = 0; x < photo.width() * 3; ++x)
                row[x] = uchar((x * 7) ^ (y * 13));
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(photo.save(&buffer, "JPEG", 80));
    }
    // Cut short inside its headers, before any scan.
    if (file == QLatin1String("cut.jpg"))
        bytes.truncate(300);
    {
        // The block closes the file, and so flushes it, before the board or the copy below reads
        // it. The count returned by write() is compared to catch a full disk or a partial write.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(bytes), bytes.size());
    }

    Board b;
    if (route == QLatin1String("web")) {
        // From here on path names the copy in the application folder, because that is the file the
        // board reads on this route and the one a refusal must name.
        path = webPicturePath();
        QVERIFY(QFile::copy(dir.filePath(file), path));
    }
    const int before = int(b.figures()->size());
    int ticks = 0;
    // The timer belongs to the board's thread, so it can fire only while that thread's event loop
    // runs. Work done straight through on this thread would leave ticks at 0.
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });

    ModalScript script;
    if (route == QLatin1String("menu")) {
        // Ticking from when the dialog is answered: its own loop would tick
        // the timer too.
        script.on<QFileDialog>([path, &tick](QFileDialog *d) {
            ModalScript::chooseFile(d, path);
            tick.start();
        });
    }
    QString told;
    if (placed.isEmpty())
        script.on<QMessageBox>([&told, &tick](QMessageBox *box) {
            tick.stop();
            told = box->text();
            box->accept();
        });
    script.start();
    if (route == QLatin1String("menu")) {
        b.manager->InsertPicture_CallBack();
    } else if (route == QLatin1String("drop")) {
        tick.start();
        b.manager->toInsertFileObj({QUrl::fromLocalFile(path)}, QPoint(0, 0));
    } else if (route == QLatin1String("web")) {
        tick.start();
        dropFromWebPage(b.main);
    } else {
        // The library has no command to call: the configuration is switched to kind 18 and given
        // the file's path, and the click on the canvas then places the picture. Clicking at the
        // origin lets this route share the rectangle check with the menu and the drop.
        b.config()->LoadKindActionIndex(18);
        b.config()->resourceFilePath = path;
        tick.start();
        b.click(QPointF(0, 0));
    }
    tick.stop();

    if (placed.isEmpty()) {
        // The damaged picture from a web page is refused in silence. Its script still waits for a
        // box that must not come, so isDone() is not asked here; an empty text is the proof that
        // none was shown.
        if (said.isEmpty()) {
            QCOMPARE(told, QString());
        } else {
            QVERIFY2(script.isDone(), qPrintable(script.failure()));
            QCOMPARE(told, gLanguage->getLangStr(QStringLiteral("MenuCommands"), said, QStringLiteral("???"))
                               .arg(QDir::toNativeSeparators(path)));
        }
        QCOMPARE(int(b.figures()->size()), before);
        return;
    }
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    // Three ticks of a 10 ms timer mean the loop kept being served for some 30 ms during the
    // insert. The bound is kept low so that a fast machine passes too, while one stray tick at the
    // start or end is not enough.
    QVERIFY2(ticks >= 3, qPrintable(QStringLiteral("the board's loop ticked %1 times").arg(ticks)));
    QCOMPARE(int(b.figures()->size()), before + 1);
    FigureContainer *c = b.figures()->last();
    // A web page's picture lands where the pointer is.
    if (route == QLatin1String("web"))
        QCOMPARE(c->getMySizeRect1().size(), QSizeF(placed));
    else
        QCOMPARE(c->getMySizeRect1(), QRectF(QPointF(0, 0), QSizeF(placed)));
    QCOMPARE(c->getABFList().first()->getFigureType(), FigureType::Photograph);
    // The figure type was compared just above, which makes the cast valid. The reference points
    // into the figure on the page, so it holds only as long as the board b does.
    const StoredPicture &picture = static_cast<Photograph *>(c->getABFList().first())->picture();
    QCOMPARE(picture.size(), placed);
    // Held as the PNG a lesson stores it as, encoded while it came in.
    QVERIFY(!picture.holdsPixels());
    QVERIFY(!picture.inFile());
}

void TestInsertCommands::pictureOnLabelLayerStaysOutOfLogAndUndo()
{
    QTemporaryDir dir;
    const QString path = writeFixture(dir, QStringLiteral("picture.png"));
    Board b;
    TPageAttr *page = b.manager->getBoardPageAttri();
    // Makes the page's label list the manager's figure list, so the insert should land there. The
    // page's ordinary figures, the work log and the undo count are then compared to show that none
    // of them noticed.
    b.manager->setFigureList(page->getLabelFCList(), new QList<FigureContainer *>);
    const int undo = b.undoCount();
    ModalScript script;
    script.on<QFileDialog>([path](QFileDialog *d) { ModalScript::chooseFile(d, path); });
    script.start();
    b.manager->InsertPicture_CallBack();
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QCOMPARE(page->getLabelFCList()->size(), 1);
    QVERIFY(b.figures()->isEmpty());
    QVERIFY(b.log()->isEmpty());
    QCOMPARE(b.undoCount(), undo);
}

// Sound, video and Flash from the Insert menu land with their top-left corner
// at the page's origin, above what is drawn; a second one lies on the first.
void TestInsertCommands::mediaLandAtThePageOrigin_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("file");
    // The size each object must get on the page. Sound has no picture size of its own, yet it
    // shares the slot with video and must get the same 400 by 300; Flash gets 300 by 200.
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("video") << "InsertVideo_CallBack" << "clip.avi" << QSizeF(400, 300);
    QTest::newRow("sound") << "InsertVideo_CallBack" << "tone.wav" << QSizeF(400, 300);
    QTest::newRow("flash") << "InsertFlash_CallBack" << "movie.swf" << QSizeF(300, 200);
}

void TestInsertCommands::mediaLandAtThePageOrigin()
{
    QFETCH(QString, slot);
    QFETCH(QString, file);
    QFETCH(QSizeF, size);
    QTemporaryDir dir;
    QString path = dir.filePath(file);
    if (file.endsWith(QLatin1String(".avi")))
        path = MediaFixtures::smallAvi(path);
    else if (file.endsWith(QLatin1String(".wav")))
        path = MediaFixtures::toneWav(path);
    else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Just the three-letter signature of a Flash file. The insert has to place the object
        // without reading a frame size from it, because there is none to read.
        f.write("FWS");
    }
    // The two helpers return the path of the file they made. An empty one stops the test here,
    // before a dialog would be answered with no file.
    QVERIFY(!path.isEmpty());
    Board b;
    b.figures()->append(DocTest::makeLine(300, 300));
    for (int i = 0; i < 2; ++i) {
        ModalScript script;
        script.on<QFileDialog>([path](QFileDialog *d) { ModalScript::chooseFile(d, path); });
        script.start();
        // Calling by name lets one test serve several commands. invokeMethod() returns false if
        // the manager has no such slot, and the direct connection runs the slot inside this call,
        // so its results can be checked on the next line.
        QVERIFY(QMetaObject::invokeMethod(b.manager, slot.toLatin1().constData(), Qt::DirectConnection));
        QVERIFY2(script.isDone(), qPrintable(script.failure()));
    }
    QCOMPARE(b.figures()->size(), 3);
    // Index 0 is the line that was there first. The media follow in the order they were inserted,
    // and later in the list means further up on the page.
    QCOMPARE(b.figures()->at(1)->getMySizeRect1(), QRectF(QPointF(0, 0), size));
    QCOMPARE(b.figures()->at(2)->getMySizeRect1(), QRectF(QPointF(0, 0), size));
}

void TestInsertCommands::cancelledDialogsInsertNothing_data()
{
    QTest::addColumn<QString>("slot");
    QTest::newRow("picture") << "InsertPicture_CallBack";
    QTest::newRow("flash") << "InsertFlash_CallBack";
    QTest::newRow("video") << "InsertVideo_CallBack";
}

void TestInsertCommands::cancelledDialogsInsertNothing()
{
    QFETCH(QString, slot);
    Board b;
    b.ui.log.clear();
    QStringList filters;
    ModalScript script;
    script.on<QFileDialog>([&filters](QFileDialog *d) {
        // The filters are read while the dialog still exists; a dialog that offered no file kinds
        // would leave the list empty and fail below. reject() is what its Cancel button does.
        filters = d->nameFilters();
        d->reject();
    });
    script.start();
    QVERIFY(QMetaObject::invokeMethod(b.manager, slot.toLatin1().constData(), Qt::DirectConnection));
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QVERIFY(!filters.isEmpty());
    QVERIFY(b.figures()->isEmpty());
    // The whole log is compared, not just its start: the opening bracket is sent before the dialog
    // is answered, and after a cancel no refresh may follow it.
    QCOMPARE(b.ui.log, QStringList{QStringLiteral("msg 1,80,0,0")});
}

void TestInsertCommands::blankPageAfterCurrent()
{
    Board b;
    b.config()->systemConfig.BKColor = QStringLiteral("#203040");
    // Five pages with index 2 current, so the new page has to appear at index 3 and the count has
    // to become 6. Starting in the middle tells "after the current page" apart from "at the end",
    // which would be index 5.
    b.addPages(5, 2);
    b.figures()->append(DocTest::makeLine(10, 10));
    // Gives the old page an undo state first. Without one, the empty history checked after the
    // command would prove nothing, since it would have been empty anyway.
    b.manager->toAddOnUndo();
    QVERIFY(b.manager->getCanUnDo());
    b.ui.records.clear();

    b.manager->BlankPage_CallBack();
    QCOMPARE(b.pages()->getCount(), 6);
    QCOMPARE(b.pages()->getCurrent(), 3);
    TPageAttr *made = b.pages()->getPageAttr(3);
    QCOMPARE(b.manager->getBoardPageAttri(), made);
    QCOMPARE(made->getFillAttri()->getColorFillColor(), QColor(0x20, 0x30, 0x40));
    // The new page starts its own history, blank, and commands act on it.
    QCOMPARE(b.undoCount(), 0);
    QVERIFY(!b.manager->getCanUnDo());
    QVERIFY(b.manager->getUnDoReDo()->holdsHistoryOf(made->getFCList()));
    QCOMPARE(b.manager->getAllFiguresList(), made->getFCList());
    QCOMPARE(b.manager->insertCommands()->getNowPageAttri(), made);
    QCOMPARE(b.manager->toolCommands()->getNowPageAttri(), made);
    // The message may stand anywhere among the records, so the loop gathers a yes from the whole
    // list. param3 is compared as a pointer: it must be the very page that was made, not one that
    // looks like it.
    bool thumbnail = false;
    for (const RUIMSG &m : b.ui.records)
        thumbnail |= m.target == 4 && m.code == 10 && m.param1 == 1 && m.param3 == made;
    QVERIFY(thumbnail);
    QVERIFY(b.ui.has(1, 19));
    QVERIFY(b.ui.has(7, 19));
}

void TestInsertCommands::blankPageShowsItsOwnZoom()
{
    Board b;
    // Moves the old page away from 100 %, so that a label refreshed too early, while the old page
    // is still the board's, can be told from one that shows the new page.
    b.manager->getBoardPageAttri()->ZoomInForPoint(QPointF(10, 10));
    // The stamp is evaluated as a message is logged and adds the zoom of the page the board has at
    // that moment. A line then ends in " 100%" only if the new page was already in place when it
    // was sent.
    b.ui.stamp = [&b] { return QLatin1Char(' ') + b.manager->getBoardPageAttri()->getZoomScale(); };
    b.ui.log.clear();

    b.manager->BlankPage_CallBack();
    // The last refresh of the main window's zoom label must read the new page.
    QString last;
    // Four message codes of the main window count as a refresh of the label. Early ones may still
    // carry the old zoom, as the last one decides what the user sees. If none was sent, last stays
    // empty and the check fails.
    for (const QString &line : b.ui.log)
        if (line.startsWith(QLatin1String("msg 1,19,")) || line.startsWith(QLatin1String("msg 1,21,"))
            || line.startsWith(QLatin1String("msg 1,18,")) || line.startsWith(QLatin1String("msg 1,49,")))
            last = line;
    QVERIFY2(last.endsWith(QLatin1String(" 100%")), qPrintable(b.ui.log.join(QLatin1String(" | "))));
}

// The counterpart of blankPageAfterCurrent(): NewPage_CallBack() adds a page to the list and makes
// it current there, but unlike BlankPage_CallBack() it does not hand that page to the manager.
void TestInsertCommands::newPageLeavesManagerWiring()
{
    Board b;
    TPageAttr *before = b.manager->getBoardPageAttri();
    b.manager->NewPage_CallBack();
    QCOMPARE(b.pages()->getCount(), 2);
    QCOMPARE(b.pages()->getCurrent(), 1);
    // Only the Insert object moved on; the manager keeps its page.
    QCOMPARE(b.manager->getBoardPageAttri(), before);
    QVERIFY(b.manager->insertCommands()->getNowPageAttri() != before);
}

void TestInsertCommands::pageBackground()
{
    Board b;
    b.ui.log.clear();
    b.manager->InsertBackground_CallBack();
    QCOMPARE(afterBracket(b.ui.log), (QStringList{QStringLiteral("msg 3,8,16,0"), QStringLiteral("msg 4,11,0,0")}));

    // Removal: a coloured page with two background objects and one other.
    TPageAttr *page = b.manager->getBoardPageAttri();
    // Style 2 and yellow are neither of the values a removal sets, so style 1 and white afterwards
    // show that the fill was really reset.
    page->getFillAttri()->setFillStyle(2);
    page->getFillAttri()->setColorFillColor(Qt::yellow);
    FigureContainer *keep = DocTest::makeLine(200, 200);
    for (int i = 0; i < 2; ++i) {
        FigureContainer *bg = DocTest::makeLine(10 + 50 * i, 10);
        bg->setBackground(true);
        b.figures()->append(bg);
    }
    // Puts the other line between the two background objects, giving background, keep, background.
    // A removal that skips an entry after deleting one, or that stops at the first ordinary
    // figure, would leave a background object behind.
    b.figures()->insert(1, keep);
    const int undo = b.undoCount();
    const qsizetype logged = b.log()->size();
    b.manager->CancelBackground_CallBack();
    QCOMPARE(*b.figures(), QList<FigureContainer *>{keep});
    QCOMPARE(page->getFillAttri()->getFillStyle(), 1);
    QCOMPARE(page->getFillAttri()->getColorFillColor(), QColor(Qt::white));
    QCOMPARE(b.undoCount(), undo + 1);
    // Taking the background away is undoable, hence one more undo state, but it adds nothing to
    // the work log. Both counts are relative to values noted after the set-up.
    QCOMPARE(b.log()->size(), logged);

    // Nothing to remove: no new undo state.
    b.manager->CancelBackground_CallBack();
    QCOMPARE(b.undoCount(), undo + 1);
    QCOMPARE(b.figures()->size(), 1);
}

void TestInsertCommands::objectAttribute()
{
    Board b;
    FigureContainer *line = DocTest::makeLine(10, 10);
    FigureContainer *other = DocTest::makeLine(100, 10);
    b.figures()->append(line);
    b.figures()->append(other);
    QList<FigureContainer *> *sel = b.manager->getSelFiguresList();
    // A selection lives in two places, the figure's own flag and the manager's list, and both are
    // set here to match. The second line stays unselected, so the command meets a page with more
    // figures than the selection.
    line->setSelected(true);
    sel->append(line);
    b.ui.log.clear();
    b.manager->ObjectAttribute_CallBack();
    QCOMPARE(b.ui.log, (QStringList{QStringLiteral("msg 1,80,0,0"), QStringLiteral("msg 6,14,0,0")}));
}

void TestInsertCommands::instruments_data()
{
    // Slots are looked up by these strings, so they must follow the declared names letter for
    // letter, unusual spelling included. The number is what the command must store as
    // instrumentKind.
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("instrument");
    QTest::newRow("length label") << "Dimension_CallBack" << 60;
    QTest::newRow("angle label") << "AngleDimension_CallBack" << 61;
    QTest::newRow("compasses") << "Compass_CallBack" << 62;
    QTest::newRow("ruler") << "Ruler_CallBack" << 63;
    QTest::newRow("protractor") << "Protractor_CallBack" << 64;
    QTest::newRow("45-degree set square") << "RightTriangle45_CallBack" << 65;
    QTest::newRow("30-degree set square") << "RihgtTriangle30_CallBack" << 66;
}

void TestInsertCommands::instruments()
{
    QFETCH(QString, slot);
    QFETCH(int, instrument);
    Board b;
    // Starts from the pen, which sets another kind, so that finding 19 afterwards is the work of
    // the instrument's command. The log is cleared after it to keep the pen's messages out.
    b.manager->Pen_CallBack();
    b.ui.log.clear();
    QVERIFY(QMetaObject::invokeMethod(b.manager, slot.toLatin1().constData(), Qt::DirectConnection));
    QCOMPARE(b.config()->nowKind, 19);
    QCOMPARE(b.config()->instrumentKind, instrument);
    // The frame re-checks its instrument button, then shows the bar.
    QVERIFY(b.ui.log.size() >= 2);
    // Only the last two messages are fixed; the command may send others before them. The size
    // check above keeps the start of mid() from going below 0.
    QCOMPARE(b.ui.log.mid(b.ui.log.size() - 2),
             (QStringList{QStringLiteral("msg 3,59,0,0"), QStringLiteral("msg 3,8,19,0")}));
}

void TestInsertCommands::captureTargets()
{
    Board b;
    // Three pages with index 1 current. The first capture must leave the count at 3; the second
    // adds a page at index 2, right after the current one, and brings the count to 4.
    b.addPages(3, 1);
    QPixmap shot(64, 48);
    shot.fill(Qt::blue);
    CToolMenuCallBack *tool = b.manager->toolCommands();

    // 1: the current page.
    b.manager->CaptureInsertNowPage_CallBack();
    QCOMPARE(b.config()->captureTarget, 1);
    const int undo = b.undoCount();
    tool->insertCaptured(shot);
    QCOMPARE(b.pages()->getCount(), 3);
    QCOMPARE(b.figures()->size(), 1);
    QCOMPARE(b.figures()->first()->getMySizeRect1(), QRectF(0, 0, 64, 48));
    QCOMPARE(b.undoCount(), undo + 1);
    QCOMPARE(countOf(*b.log(), CWorkCreate().getWorkId()), 1);

    // 2: a new white page after the current one, whatever the default colour.
    b.config()->systemConfig.BKColor = QStringLiteral("#203040");
    b.manager->CaptureInsertNextPage_CallBack();
    QCOMPARE(b.config()->captureTarget, 2);
    // Kept for the checks after the insert: the old page must still hold exactly the one picture
    // from the first capture, which shows that the second went to the new page alone.
    TPageAttr *old = b.manager->getBoardPageAttri();
    b.ui.log.clear();
    tool->insertCaptured(shot);
    QCOMPARE(b.pages()->getCount(), 4);
    QCOMPARE(b.pages()->getCurrent(), 2);
    TPageAttr *made = b.pages()->getPageAttr(2);
    QVERIFY(made != old);
    QCOMPARE(b.manager->getBoardPageAttri(), made);
    QCOMPARE(made->getFillAttri()->getColorFillColor(), QColor(Qt::white));
    QCOMPARE(made->getFCList()->size(), 1);
    QCOMPARE(made->getFCList()->first()->getMySizeRect1().topLeft(), QPointF(0, 0));
    QCOMPARE(old->getFCList()->size(), 1);
    // The history is the new page's: from its empty state, the picture.
    QCOMPARE(b.undoCount(), 1);
    QVERIFY(b.manager->getUnDoReDo()->holdsHistoryOf(made->getFCList()));
    QVERIFY(b.manager->getCanUnDo());
    QCOMPARE(b.ui.log.first(), QStringLiteral("msg 7,66,0,0"));
    QCOMPARE(b.ui.log.last(), QStringLiteral("msg 7,7,0,0"));

    // Any other target inserts nothing.
    b.config()->captureTarget = 3;
    tool->insertCaptured(shot);
    QCOMPARE(b.pages()->getCount(), 4);
    QCOMPARE(made->getFCList()->size(), 1);
}

void TestInsertCommands::captureGrabs_data()
{
    QTest::addColumn<QString>("slot");
    // The number each command must pass to the grab hook, which replaces the real screen capture
    // here. A cancelled capture is played by a null image.
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("whole screen") << "FullCapture_CallBack" << 0 << false;
    QTest::newRow("rectangle") << "RectCapture_CallBack" << 1 << false;
    QTest::newRow("free shape") << "CustomCapture_CallBack" << 2 << false;
    QTest::newRow("rectangle cancelled") << "RectCapture_CallBack" << 1 << true;
}

void TestInsertCommands::captureGrabs()
{
    QFETCH(QString, slot);
    QFETCH(int, how);
    QFETCH(bool, cancelled);
    Board b;
    b.addPages(2, 0);
    QList<int> asked;
    // The hook is shared by the whole program and its lambda refers to this test's local
    // variables. It is taken off right after the command, before the comparisons, because a failed
    // comparison returns at once and would leave it pointing at variables that are gone.
    ScreenToolLink::grab = [&](int h) {
        asked << h;
        if (cancelled)
            return QImage();
        QImage shot(30, 20, QImage::Format_ARGB32);
        shot.fill(Qt::red);
        return shot;
    };
    b.manager->CaptureInsertNextPage_CallBack();
    QVERIFY(QMetaObject::invokeMethod(b.manager, slot.toLatin1().constData(), Qt::DirectConnection));
    ScreenToolLink::grab = nullptr;
    QCOMPARE(asked, QList<int>{how});
    // The target was set to a new page before the grab, yet a cancelled grab may not leave an
    // empty page behind: the count stays 2. Otherwise the new page stands at index 1, after the
    // current page 0.
    QCOMPARE(b.pages()->getCount(), cancelled ? 2 : 3);
    if (!cancelled) {
        TPageAttr *made = b.pages()->getPageAttr(1);
        QCOMPARE(made->getFCList()->size(), 1);
        QCOMPARE(made->getFCList()->first()->getMySizeRect1(), QRectF(0, 0, 30, 20));
    }
}

void TestInsertCommands::screenToolPolicies_data()
{
    // Each command twice, then once more after the user closed the window:
    // how many windows are open after each step and with which curtain style.
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QList<int>>("open");
    // One entry for each window created by the two commands, not for each command. Up-down then
    // sides gives open counts 1, 1 and styles {1}: the second command finds a curtain, creates
    // nothing, and the first one's style stays.
    QTest::addColumn<QList<int>>("styles");
    QTest::newRow("highlight: new each time")
        << QStringList{"Highlights_CallBack", "Highlights_CallBack"} << QList<int>{1, 2} << QList<int>{0, 0};
    QTest::newRow("black screen: new each time")
        << QStringList{"BlackScreen_CallBack", "BlackScreen_CallBack"} << QList<int>{1, 2} << QList<int>{0, 0};
    QTest::newRow("spotlight: single")
        << QStringList{"Spotlight_CallBack", "Spotlight_CallBack"} << QList<int>{1, 1} << QList<int>{0};
    QTest::newRow("curtain: one of any style")
        << QStringList{"CurtainUpDown_CallBack", "CurtainSides_CallBack"} << QList<int>{1, 1} << QList<int>{1};
    QTest::newRow("curtain four sides")
        << QStringList{"CurtainSides_CallBack", "CurtainLeftRight_CallBack"} << QList<int>{1, 1} << QList<int>{2};
    QTest::newRow("magnifier: toggle")
        << QStringList{"Magnifier_CallBack", "Magnifier_CallBack"} << QList<int>{1, 0} << QList<int>{0};
    QTest::newRow("random picker: toggle")
        << QStringList{"RandomNumberTool_CallBack", "RandomNumberTool_CallBack"} << QList<int>{1, 0}
        << QList<int>{0};
    QTest::newRow("screen arrow: toggle")
        << QStringList{"ScrenArrow_CallBack", "ScrenArrow_CallBack"} << QList<int>{1, 0} << QList<int>{0};
}

void TestInsertCommands::screenToolPolicies()
{
    QFETCH(QStringList, commands);
    QFETCH(QList<int>, open);
    QFETCH(QList<int>, styles);
    // A QPointer turns null when its widget is deleted, by whoever does it. That lets openCount()
    // run over the whole list after windows are gone, and counts a hidden window as closed as
    // well.
    QList<QPointer<QWidget>> made;
    QList<int> madeStyles;
    ScreenToolLink::create = [&](ScreenToolLink::Tool, int style) {
        auto *w = new QWidget;
        made << w;
        madeStyles << style;
        return w;
    };
    auto openCount = [&] {
        int n = 0;
        for (const auto &w : made)
            n += w && w->isVisible() ? 1 : 0;
        return n;
    };
    {
        Board b;
        for (int i = 0; i < commands.size(); ++i) {
            QVERIFY(QMetaObject::invokeMethod(b.manager, commands.at(i).toLatin1().constData(),
                                              Qt::DirectConnection));
            QCOMPARE(openCount(), open.at(i));
        }
        // Compared before the windows are closed, because the command after that creates another
        // window and so adds a style to the list.
        QCOMPARE(madeStyles, styles);
        // The user closes every window: the next command opens one again.
        for (const auto &w : made)
            delete w.data();
        QVERIFY(QMetaObject::invokeMethod(b.manager, commands.first().toLatin1().constData(),
                                          Qt::DirectConnection));
        QCOMPARE(openCount(), 1);
    }
    // The board's end closes what its commands opened last.
    ScreenToolLink::create = nullptr;
    QCOMPARE(openCount(), 0);
}

void TestInsertCommands::helperPrograms()
{
    Board b;
    CToolMenuCallBack *tool = b.manager->toolCommands();

    // The calculator toggles.
    b.manager->Calculator_CallBack();
    QCOMPARE(tool->calculatorProcess()->state(), QProcess::Running);
    b.manager->Calculator_CallBack();
    QCOMPARE(tool->calculatorProcess()->state(), QProcess::NotRunning);

    // The keyboard is restarted on every use.
    b.manager->ScreenKeyBoard_CallBack();
    QCOMPARE(tool->keyboardProcess()->state(), QProcess::Running);
    // The running state alone cannot tell a restarted keyboard from one left alone, so the process
    // ids of the two uses are compared as well.
    const qint64 first = tool->keyboardProcess()->processId();
    b.manager->ScreenKeyBoard_CallBack();
    QCOMPARE(tool->keyboardProcess()->state(), QProcess::Running);
    QVERIFY(tool->keyboardProcess()->processId() != first);
    QCOMPARE(tool->keyboardProcess()->arguments(), QStringList{QStringLiteral("31")});

    // The handwriting pad closes the keyboard.
    b.manager->HandWrite_CallBack();
    QCOMPARE(tool->handwritingProcess()->state(), QProcess::Running);
    QCOMPARE(tool->keyboardProcess()->state(), QProcess::NotRunning);

    // A program that is not installed starts nothing; the teacher is told.
    tool->setCalculatorProgram({{QStringLiteral("/nonexistent/calculator")}, {}});
    ModalScript script;
    script.on<QMessageBox>([](QMessageBox *box) { box->accept(); });
    script.start();
    b.manager->Calculator_CallBack();
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QCOMPARE(tool->calculatorProcess()->state(), QProcess::NotRunning);
}

// Where the install step's programs are missing (none on the search path), each
// special tool says in the board's language which package to install.
void TestInsertCommands::missingHelperProgramsSaySo_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("package");
    QTest::addColumn<int>("language");
    for (int language : {1033, 2052, 1028}) {
        // The language number goes into the row's name to keep the nine rows, three tools in three
        // languages, distinct. The package's name must appear in the text in each language.
        const QByteArray l = QByteArray::number(language);
        QTest::newRow("calculator " + l) << 0 << "calculatorMissing" << "galculator" << language;
        QTest::newRow("keyboard " + l) << 1 << "keyboardMissing" << "onboard" << language;
        QTest::newRow("handwriting " + l) << 2 << "handwritingMissing" << "cellwriter" << language;
    }
}

void TestInsertCommands::missingHelperProgramsSaySo()
{
    QFETCH(int, command);
    QFETCH(QString, key);
    QFETCH(QString, package);
    QFETCH(int, language);
    QTemporaryDir emptyPath;
    const QByteArray oldPath = qgetenv("PATH");
    // Points the search path at an empty folder, so a helper installed on this machine cannot be
    // found. PATH belongs to the whole process and is put back right after the command, before
    // checks that could leave the test early.
    qputenv("PATH", emptyPath.path().toUtf8());
    WiredBoard b(WiredBoard::WithLanguage);
    gLanguage->setLangID(language);
    CToolMenuCallBack *tool = b.manager->toolCommands();
    // The handwriting pad is looked for at its fixed place only.
    if (command == 2)
        tool->setHandwritingProgram({{emptyPath.filePath(QStringLiteral("cellwriter"))}, {}});
    QString text;
    ModalScript script;
    script.on<QMessageBox>([&text](QMessageBox *box) {
        text = box->text();
        box->accept();
    });
    script.start();
    QProcess *process = nullptr;
    if (command == 0) {
        b.manager->Calculator_CallBack();
        process = tool->calculatorProcess();
    } else if (command == 1) {
        b.manager->ScreenKeyBoard_CallBack();
        process = tool->keyboardProcess();
    } else {
        b.manager->Handwriting_CallBack();
        process = tool->handwritingProcess();
    }
    qputenv("PATH", oldPath);
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QCOMPARE(process->state(), QProcess::NotRunning);
    QCOMPARE(text, gLanguage->getLangStr(QStringLiteral("MenuCommands"), key, QStringLiteral("???")));
    QVERIFY(text.contains(package));
    QVERIFY(!text.contains(QStringLiteral("???")));
}

void TestInsertCommands::webSearchAlternates()
{
    Board b;
    CToolMenuCallBack *tool = b.manager->toolCommands();
    const QString ini = b.appDir.filePath(QStringLiteral("WebInfo.ini"));
    // Opens the settings file anew for each reading, so that a check sees the entry as the latest
    // command left it.
    auto style = [&ini] {
        return QSettings(ini, QSettings::IniFormat).value(QStringLiteral("WebSearch/Style")).toString();
    };
    // Without an argument the command acts as with false, and the entry then alternates: isOpen,
    // isClose, isOpen. Passing true, as on leaving the program, does not take a step.
    b.manager->WebSearch_CallBack();
    QCOMPARE(style(), QStringLiteral("isOpen"));
    // The script runs through sh with its path as the only argument.
    QCOMPARE(tool->webSearchProcess()->program(), QStringLiteral("sh"));
    QCOMPARE(tool->webSearchProcess()->arguments(),
             QStringList{b.appDir.path() + QStringLiteral("/StartWebSearch_Linux.sh")});
    b.manager->WebSearch_CallBack(false);
    QCOMPARE(style(), QStringLiteral("isClose"));
    QCOMPARE(tool->webSearchProcess()->state(), QProcess::NotRunning);
    b.manager->WebSearch_CallBack(false);
    QCOMPARE(style(), QStringLiteral("isOpen"));
    // Leaving the program does not touch the stored state.
    b.manager->WebSearch_CallBack(true);
    QCOMPARE(style(), QStringLiteral("isOpen"));
}

void TestInsertCommands::everyCommandSlotExists()
{
    // Every command of the program is a public slot of the manager.
    const QStringList names = {
        "ScreenCapture_CallBack()", "SpecialTools_CallBack()", "Record_CallBack()",
        "LabelTool_CallBack()", "Eraser_CallBack(bool)", "Eraser_CallBack()",
        "OnePlayBackFinished_CallBack()", "MouseRight_CallBack()", "UnDo_CallBack()",
        "ReDo_CallBack()", "Paste_CallBack()", "NewPage_CallBack()", "BlankPage_CallBack()",
        "DeletePage_CallBack()", "Open_CallBack()", "NewFile_CallBack()", "CloseFile_CallBack()",
        "paste_PageCallBack()", "cut_PageCallBack()", "copy_PageCallBack()",
        "FormulaEditor_CallBack()", "Select_CallBack()", "OneRightClick_CallBack()",
        "Line_CallBack()", "Function_CallBack()", "LinesCurve_CallBack()", "Pie_CallBack()",
        "Bar_CallBack()", "Table_CallBack()", "Text_CallBack()", "Fill_CallBack()",
        "Pencil_CallBack(bool)", "Pencil_CallBack()", "BrushPen_CallBack()", "Pen_CallBack()",
        "RowPen_CallBack()", "RowBrush_CallBack()", "Shape_CallBack()", "Arrow_CallBack()",
        "Ellipse_CallBack()", "RadiusCirle_CallBack()", "RegularTriangle_CallBack()",
        "RightAngledTriangle_CallBack()", "Parallelogram_CallBack()", "Dimond_CallBack()",
        "Rectangle_CallBack()", "Trapezoid_CallBack()", "RightAngledTrapezoid_CallBack()",
        "Pentagon_CallBack()", "Hexagon_CallBack()", "FivePointedStar_CallBack()", "Arc_CallBack()",
        "Fan_CallBack()", "CustomPolygon_CallBack()", "Cuboid_CallBack()", "Tetrahedron_CallBack()",
        "Cylindrical_CallBack()", "Ellipsoid_CallBack()", "TriangleCylinder_CallBack()",
        "ConeTriangle_CallBack()", "Lengtai_CallBack()", "Dihedral_CallBack()",
        "SmallRoundEraser_CallBack()", "MiddleRoundEraser_CallBack()", "LargeRoundEraser_CallBack()",
        "SmallSquareEraser_CallBack()", "MiddleSquareEraser_CallBack()",
        "LargeSquareEraser_CallBack()", "ObjectEraser_CallBack()", "CircleEraser_CallBack()",
        "RectEraser_CallBack()", "EraserAll_CallBack()", "WebSearch_CallBack(bool)",
        "WebSearch_CallBack()", "ScreenKeyBoard_CallBack()", "Calculator_CallBack()",
        "DefineTool_CallBack()", "CaptureInsertNowPage_CallBack()", "CaptureInsertNextPage_CallBack()",
        "Dimension_CallBack()", "AngleDimension_CallBack()", "Compass_CallBack()", "Ruler_CallBack()",
        "Protractor_CallBack()", "RightTriangle45_CallBack()", "RihgtTriangle30_CallBack()",
        "Clock_CallBack()", "Subtitles_CallBack()", "NetMeeting_CallBack()", "ConversionTool_CallBack()",
        "Handwriting_CallBack()", "HandWrite_CallBack()", "Magnifier_CallBack()",
        "RandomNumberTool_CallBack()", "CurtainLeftRight_CallBack()", "CurtainUpDown_CallBack()",
        "CurtainSides_CallBack()", "SystemSettings_CallBack()", "FullCapture_CallBack()",
        "RectCapture_CallBack()", "CustomCapture_CallBack()", "ScrenArrow_CallBack()",
        "BlackScreen_CallBack()", "Highlights_CallBack()", "Spotlight_CallBack()",
        "SendToFront_CallBack()", "SendToBack_CallBack()", "UpOneLevel_CallBack()",
        "DownOneLevel_CallBack()", "AlignUp_CallBack()", "AlignDown_CallBack()", "AlignLeft_CallBack()",
        "AlignRight_CallBack()", "AlignCenter_CallBack()", "AutoLayout_CallBack()",
        "SpecifyLayout_CallBack()", "HTurn_CallBack()", "VTurn_CallBack()", "Lock_CallBack()",
        "UnLock_CallBack()", "Combination_CallBack()", "UnCombination_CallBack()",
        "ShowCenterPoint_CallBack()", "HideCenterPoint_CallBack()", "SetObjToBackGround_CallBack()",
        "SetHinkURL_CallBack()", "CancelHinkURL_CallBack()", "InsertPicture_CallBack()",
        "InsertFlash_CallBack()", "InsertVideo_CallBack()", "InsertBackground_CallBack()",
        "CancelBackground_CallBack()", "InsertClipboard_CallBack()", "ObjectAttribute_CallBack()",
        "PageNumber_CallBack()", "FirstPage_CallBack()", "PrePage_CallBack()", "NextPage_CallBack()",
        "LastPage_CallBack()", "OpenPageIndex_CallBack(int)", "ReturnPage_CallBack()",
        "MovePage_CallBack()", "ResourcePanel_CallBack()", "AnmtRuPanel_CallBack()",
        "CommonToolBar_CallBack()", "AssisToolBar_CallBack()", "DrawTool_CallBack()",
        "EnlargePage_CallBack()", "NarrowPage_CallBack()", "RestorePage_CallBack()",
        "ScalePage_CallBack(int)", "ForPage_CallBack()", "AnnotationPage_CallBack()",
        "FullScreenShow_CallBack()", "Cut_CallBack()", "Copy_CallBack()", "Clone_CallBack()",
        "LimitClone_CallBack()", "DelObj_CallBack()", "SelAll_CallBack()", "ClearPage_CallBack()",
        "Save_CallBack()", "SaveAs_CallBack()", "SaveNowPage_CallBack()", "SaveAsTemplates_CallBack()",
        "SaveNowPageAsTemplates_CallBack()", "SaveAuto_CallBack()", "Print_CallBack()",
        "PrintCurrentPage_CallBack()", "PrintPreview_CallBack()", "PrintSetting_CallBack()",
        "SetEmail_CallBack()", "OpenHistory_CallBack(int)", "Quit_CallBack()",
        "FileProtect_CallBack()", "DoubleClick_CallBack()", "ClickOpen_CallBack()",
        "MouseLeft_CallBack()", "About_CallBack()", "Help_CallBack()", "PlayAnmt_CallBack()",
        "PlayCurrentAnmt_CallBack()", "AnmtPlaySetting_CallBack()", "CreateMeeting_CallBack()",
        "ParticipateMeeting_CallBack()", "ExitMeeting_CallBack()"};
    QStringList missing;
    const QMetaObject *meta = &TGolbalManager::staticMetaObject;
    // Missing names are collected instead of stopping at the first, so one run lists them
    // together. A slot with a default argument appears in the list twice, as Eraser_CallBack(bool)
    // and Eraser_CallBack(), because Qt registers both forms and callers by name may use either.
    for (const QString &s : names) {
        // indexOfSlot() needs the signature in Qt's normalised spelling and returns -1 for an
        // unknown one. The access is asked only for a valid index, thanks to the short-circuit.
        const int index = meta->indexOfSlot(QMetaObject::normalizedSignature(s.toLatin1().constData()));
        if (index < 0 || meta->method(index).access() != QMetaMethod::Public)
            missing << s;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
}

void TestInsertCommands::routedSlotsReachTheirObject_data()
{
    // Each Insert and Tool slot with what its command object does that can
    // be seen from outside: the UI messages after it and the live tool state.
    // Commands whose windows come with the classroom screen tools, and the
    // entries without effect, must send nothing and change nothing.
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QStringList>("messages");
    // The tool kind expected afterwards. The test selects the pen first, which sets 2, so 2 means
    // that the command left the tool alone, and 19 that it switched to the instruments.
    QTest::addColumn<int>("kind");
    const QStringList none;
    QTest::newRow("settings") << "SystemSettings_CallBack" << QStringList{"msg 5,13,0,0"} << 2;
    QTest::newRow("custom programs") << "DefineTool_CallBack" << QStringList{"msg 3,8,81,0"} << 2;
    QTest::newRow("properties") << "ObjectAttribute_CallBack"
                                << QStringList{"msg 1,80,0,0", "msg 6,14,0,0"} << 2;
    QTest::newRow("background bar") << "InsertBackground_CallBack"
                                    << QStringList{"msg 1,80,0,0", "msg 3,8,16,0", "msg 4,11,0,0"} << 2;
    QTest::newRow("compasses") << "Compass_CallBack" << QStringList{"msg 3,59,0,0", "msg 3,8,19,0"} << 19;
    // No ScreenToolLink hook is set in this test, so the capture and window commands have nothing
    // to open and must stay silent. The slot's name doubles as the row's name.
    for (const char *empty :
         {"Clock_CallBack", "Subtitles_CallBack", "NetMeeting_CallBack", "ConversionTool_CallBack",
          "InsertClipboard_CallBack", "PageNumber_CallBack", "CaptureInsertNowPage_CallBack",
          "Magnifier_CallBack", "RandomNumberTool_CallBack", "CurtainLeftRight_CallBack",
          "CurtainUpDown_CallBack", "CurtainSides_CallBack", "FullCapture_CallBack",
          "RectCapture_CallBack", "CustomCapture_CallBack", "ScrenArrow_CallBack",
          "BlackScreen_CallBack", "Highlights_CallBack", "Spotlight_CallBack"})
        QTest::newRow(empty) << empty << none << 2;
}

void TestInsertCommands::routedSlotsReachTheirObject()
{
    QFETCH(QString, slot);
    QFETCH(QStringList, messages);
    QFETCH(int, kind);
    Board b;
    b.figures()->append(DocTest::makeLine(10, 10));
    b.manager->Pen_CallBack();
    b.ui.log.clear();
    b.ui.records.clear();
    const int undo = b.undoCount();
    const int pages = b.pages()->getCount();
    QVERIFY(QMetaObject::invokeMethod(b.manager, slot.toLatin1().constData(), Qt::DirectConnection));
    // An instrument command may send further messages first, so just the tail of the log is
    // compared: with two expected messages, the last two. For the other rows the whole log must
    // match, which for an empty list means that nothing was sent.
    if (kind == 19) {
        QCOMPARE(b.ui.log.mid(b.ui.log.size() - messages.size()), messages);
    } else {
        QCOMPARE(b.ui.log, messages);
    }
    QCOMPARE(b.config()->nowKind, kind);
    // Records are kept apart from the text log, so they are checked separately. Together with the
    // counts below this shows that no undo state, page or figure was added on the way.
    QVERIFY(b.ui.records.isEmpty());
    QCOMPARE(b.undoCount(), undo);
    QCOMPARE(b.pages()->getCount(), pages);
    QCOMPARE(b.figures()->size(), 1);
}

// The teacher closes the board while a large photograph is being read:
// the wait for it must still see the work end, and the picture lands.
void TestInsertCommands::insertEndsWhenTheProgramIsAskedToEnd()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    {
        QImage photo(QSize(6000, 5400), QImage::Format_RGB888);
        for (int y = 0; y < photo.height(); ++y) {
            uchar *row = photo.scanLine(y);
            for (int x = 0; x < photo.width() * 3; ++x)
                row[x] = uchar((x * 7) ^ (y * 13));
        }
        QVERIFY(photo.save(path, "JPEG", 80));
    }
    Board b;
    const int before = int(b.figures()->size());
    // Should the wait spin for good, the test ends with a word rather than
    // at ctest's limit.
    std::atomic<bool> returned{false};
    std::thread watchdog([&returned] {
        // 1200 rounds of 100 ms give the insert two minutes. The flag is read in each round, so a
        // normal run is held up by no more than about a tenth of a second at the join. It is
        // atomic because two threads use it.
        for (int i = 0; i < 1200 && !returned; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!returned) {
            std::fprintf(stderr, "FAIL: the insert never returned after the program was asked to end\n");
            // Ends the process at once, without destructors or exit handlers, which could wait for
            // the stuck main thread. The nonzero code marks the run as failed.
            std::_Exit(3);
        }
    });
    // A timer of 0 ms fires when an event loop next runs on this thread, and the first to do so is
    // the one inside the insert. The request to end therefore arrives while the photograph is
    // still being read.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    b.manager->toInsertFileObj({QUrl::fromLocalFile(path)}, QPoint(0, 0));
    // Set before the join: otherwise join() would wait out the two minutes and the watchdog would
    // end the program. The join in turn comes before the comparison, because a failed one returns,
    // and destroying a thread that was not joined terminates the process.
    returned = true;
    watchdog.join();
    QCOMPARE(int(b.figures()->size()), before + 1);
}

// Supplies main() with an application object that supports widgets, which the canvases and dialogs
// need. The .moc file is included below because the class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(TestInsertCommands)
#include "tst_insertcommands.moc"
