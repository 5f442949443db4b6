#include "fuzz/FuzzReaders.h"

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/DocStream.h"
#include "document/DocumentPassword.h"
#include "document/FigureContainer.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "instruments/Animation.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/MediaCanvas.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/TestTiming.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QSet>
#include <QPainterPath>
#include <QCoreApplication>
#include "document/RenderQueue.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstdlib>

namespace {

void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Warnings about damaged records are the expected answer; a fatal one is
    // a finding and must still end the run.
    if (type == QtFatalMsg) {
        fprintf(stderr, "%s\n", qPrintable(message));
        abort();
    }
}

// Every figure is drawn at board size, as the board draws a page: painting
// is where a stored value that a reader let through would freeze the board.
// A draw slower than the limit is a finding of its own, reported as such.
// The limit is on processor time, so that a loaded machine finds nothing.
constexpr int kBoardWidth = 1920;
constexpr int kBoardHeight = 1080;

qint64 drawLimitMs()
{
    bool ok = false;
    const int given = qEnvironmentVariableIntValue("LUMENTA_FUZZ_DRAW_MS", &ok);
    return ok && given > 0 ? given : 1000;
}

void slowDraw(qint64 ms, const char *what)
{
    fprintf(stderr, "==lumenta== slow draw: %s took %lld ms of processor time at %dx%d (limit %lld ms)\n", what,
            static_cast<long long>(ms), kBoardWidth, kBoardHeight, static_cast<long long>(drawLimitMs()));
    abort();
}

// The first draw of what a file holds also resolves its fonts: the font
// library matches a family it has not seen before (a file may name any) once
// per family, which takes up to a second under the sanitizers and is no
// draw's cost. A draw over the limit is therefore drawn again, and is slow
// when the second draw is over the limit too.
template <typename Draw>
void timedDraw(Draw draw, const char *what)
{
    qint64 ms = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const CpuTimer timer;
        draw();
        ms = timer.elapsed();
        if (ms <= drawLimitMs())
            return;
    }
    slowDraw(ms, what);
}

// The board's two canvases, as the main window lays them out at board size:
// the page (style 0), and the annotation layer over it (style 1). The
// animations of the page shown play on the page canvas.
struct Board
{
    TkbNowSystemConfig config;
    QPaintbox page{nullptr, 0};
    QPaintbox notes{nullptr, 1};

    Board()
    {
        for (QPaintbox *canvas : {&page, &notes}) {
            canvas->setGeometry(0, 0, kBoardWidth, kBoardHeight);
            canvas->getAcionCategory()->SetNowSystemConfig(&config);
            canvas->show();
        }
        MediaCanvas::mainCanvas = [this]() -> QWidget * { return &page; };
        QCoreApplication::processEvents();
    }

    void show(TPageAttr *shown)
    {
        for (QPaintbox *canvas : {&page, &notes}) {
            canvas->setPageAttri(shown);
            canvas->getAcionCategory()->SetPageAttri(shown);
        }
    }
};

Board &board()
{
    static Board *theBoard = new Board;
    return *theBoard;
}

// Paints the page whole as the board does when it shows a page: each canvas
// repaints itself in full, at once.
void drawPage(TPageAttr *page)
{
    Board &b = board();
    b.show(page);
    timedDraw(
        [&] {
            for (QPaintbox *canvas : {&b.page, &b.notes}) {
                canvas->PaintRegion1(0, 0, canvas->width(), canvas->height());
                canvas->repaint();
            }
            // What the board makes off its thread is bounded too: the timer
            // counts every thread of the process.
            RenderQueue::instance().waitForIdle();
            // What selecting a figure measures.
            for (FigureContainer *fc : *page->getFCList())
                fc->getOnDrawSizeRect();
        },
        "page");
    // The page may go before the next input is shown.
    b.show(nullptr);
    RenderQueue::instance().drain();
}

// An object is painted as it shows once inserted on a blank page.
void drawObject(FigureContainer *object)
{
    TPageAttr page(Qt::white);
    page.getFCList()->append(object);
    object->getOnDrawSizeRect();
    drawPage(&page);
    page.getFCList()->removeAll(object);
}

// What the reader accepted, the writer writes; that must open again and
// write the very same bytes: the file a teacher saves after opening a
// lesson is a file the board opens.
void roundTripFailed(const char *what)
{
    fprintf(stderr, "==lumenta== round trip: %s\n", what);
    abort();
}

QByteArray lessonBytes(TPageAttrList *doc)
{
    CFileSave saver;
    saver.toSetPageList(doc);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!saver.writeDocument(&out))
        roundTripFailed("an opened lesson could not be written");
    return out.data();
}

QByteArray objectBytes(FigureContainer *object)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!CFileSave::writeObject(&out, object))
        roundTripFailed("an opened object could not be written");
    return out.data();
}

} // namespace

namespace FuzzReaders {

bool warmFontCaches = true;

void startApplication(int *argc, char ***argv)
{
    // One screen of a classroom board's size: the canvases take the
    // screen's size for their page pictures.
    static QTemporaryFile screens;
    if (screens.open()) {
        screens.write(R"({"screens":[{"name":"board","x":0,"y":0,"width":1920,"height":1080,)"
                       R"("logicalDpiX":96,"logicalDpiY":96,"dpr":1}]})");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Whatever the canvases write beside the program (language choice,
    // temporary files) goes to a folder of the run's own.
    static QTemporaryDir appDir;
    if (appDir.isValid())
        qputenv("LUMENTA_APPDIR", appDir.path().toLocal8Bit());
    qInstallMessageHandler(quiet);
    static int qtArgc = 1;
    static char *qtArgv[] = {(*argv)[0], nullptr};
    // Widgets: an animation read from a file builds its player label.
    static QApplication *app = new QApplication(qtArgc, qtArgv);
    Q_UNUSED(app);
    // The running board reads instruments, measuring labels and media too.
    registerInstrumentKinds();
    registerMediaKinds();
    Q_UNUSED(argc);
    // The canvases are made once, before the first input, as the board's
    // are, and paint a blank page once: their first paint sets up what
    // every later one reuses.
    board();
    {
        TPageAttr blank(Qt::white);
        drawPage(&blank);
    }
    if (!warmFontCaches)
        return;
    // Loading a font face the first time (a CJK collection takes a while)
    // is the font library's one-off cost, not an input's: load every
    // installed family before the first input. Latin letters only: a letter
    // the family lacks would send the font library through every other
    // family for it, and the search per script is made below, once.
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        QPainterPath path;
        path.addText(QPointF(), QFont(family, 12), QStringLiteral("Wg"));
    }
    // A text of a script that must be shaped, in a font that cannot shape
    // it, makes the font library open every installed face in search of one
    // that can, once per font and script, and close them again: under the
    // sanitizers and a loaded machine some seconds for an input whose text
    // scatters such letters over its fonts, every time the cache has
    // trimmed itself. The search is still made and timed; each face of every
    // family is held open, so that it does not open the files again.
    static QList<QFont> heldFaces;
    for (const QString &family : families) {
        for (const QString &style : QFontDatabase::styles(family)) {
            QFont face = QFontDatabase::font(family, style, 12);
            face.setStyleStrategy(QFont::NoFontMerging);
            QFontMetricsF(face).height();
            heldFaces << face;
        }
    }
    // Text of a script not seen before makes the font library look for a
    // fallback face (and read it) the first time; a lesson's names and texts
    // may be of any script. One letter of every script, in the fonts the
    // board draws its own labels with, finds them all before the first input.
    QString everyScript;
    QSet<int> scripts;
    for (char32_t c = 0x41; c < 0x30000; ++c) {
        const int script = QChar::script(c);
        if (script > QChar::Script_Inherited && QChar::isLetter(c) && !scripts.contains(script)) {
            scripts.insert(script);
            everyScript += QString::fromUcs4(&c, 1);
        }
    }
    for (const QFont &font : {QFont(QStringLiteral("Arial"), 15), QFont(), QFont(QStringLiteral("DejaVu Sans"), 12)}) {
        QPainterPath path;
        path.addText(QPointF(), font, everyScript);
    }
}

// The font and glyph caches are trimmed by timers, as in the running
// program's event loop; without it every fuzzed font would stay cached.
struct TrimCaches
{
    ~TrimCaches() { QCoreApplication::processEvents(); }
};

// Opening a lesson whose password field holds a legacy clear password turns
// it into a digest: 100,000 PBKDF2 rounds, seconds under the sanitizers and
// no reader's work. Such a field is swapped for none, so that the time goes
// to the records behind it.
QByteArray withoutClearPassword(const QByteArray &bytes)
{
    QDataStream in(bytes);
    DocStream::prepare(in);
    QString magic, password;
    double version = 0;
    in >> magic >> version;
    const qint64 fieldAt = in.device()->pos();
    in >> password;
    if (in.status() != QDataStream::Ok || password.isEmpty() || DocumentPassword::isDigest(password))
        return bytes;
    QByteArray out = bytes.left(fieldAt);
    {
        QDataStream empty(&out, QIODevice::Append);
        DocStream::prepare(empty);
        empty << QString();
    }
    return out + bytes.mid(in.device()->pos());
}

void readLesson(const QByteArray &original)
{
    TrimCaches trim;
    const QByteArray bytes = withoutClearPassword(original);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TPageAttrList read;
    QString password;
    if (!CFileOpen::readDocument(&buffer, &read, &password))
        return;
    for (int i = 0; i < read.getCount(); ++i)
        drawPage(read.getPageAttr(i));
    const QByteArray written = lessonBytes(&read);
    QBuffer back;
    back.setData(written);
    back.open(QIODevice::ReadOnly);
    TPageAttrList again;
    if (!CFileOpen::readDocument(&back, &again, &password))
        roundTripFailed("a lesson the board wrote does not open");
    if (again.getCount() != read.getCount())
        roundTripFailed("a lesson the board wrote opens with other pages");
    if (lessonBytes(&again) != written)
        roundTripFailed("a lesson the board wrote opens changed");
}

void readObject(const QByteArray &bytes)
{
    TrimCaches trim;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QScopedPointer<FigureContainer> object(CFileOpen::readObject(&buffer));
    if (!object)
        return;
    drawObject(object.data());
    const QByteArray written = objectBytes(object.data());
    QBuffer back;
    back.setData(written);
    back.open(QIODevice::ReadOnly);
    QScopedPointer<FigureContainer> again(CFileOpen::readObject(&back));
    if (!again)
        roundTripFailed("an object the board wrote does not open");
    if (objectBytes(again.data()) != written)
        roundTripFailed("an object the board wrote opens changed");
}

} // namespace FuzzReaders
