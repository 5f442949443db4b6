// Measures the editing tools on an offscreen 1920x1080 board canvas, on an
// empty page and on one holding many pencil strokes: one move of the square
// eraser, one press of the object eraser, one drag step of a selected object
// (each with the repaint it asks for delivered), a rubber-band selection over
// every object (the selection itself, without the repaint of the page that
// follows it) and a seed fill of a region as large as the page. Prints the
// median of several runs.
//
//   build/bench/bin/bench_engine_edittools [strokes] [runs]

#include "BenchBoard.h"

#include "document/TPageAttr.h"
#include "engine/CUnDoReDo.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "engine/tools/TSelectionAction.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/BoardScreen.h"
#include "tests/common/TestAppDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// Runs `setup`, then times `act` (with the event loop's repaint delivered
// when `paint` is set), `runs` times; microseconds.
double timeIt(int runs, const std::function<void(int)> &setup, const std::function<void(int)> &act,
              const std::function<void(int)> &teardown, bool paint = true)
{
    QList<double> us;
    for (int r = 0; r < runs; ++r) {
        setup(r);
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        act(r);
        if (paint)
            QCoreApplication::processEvents();
        us << double(t.nsecsElapsed()) / 1000.0;
        teardown(r);
        QCoreApplication::processEvents();
    }
    return median(us);
}

// The lane along which the erasers are timed is kept free of ink, so the
// figures show what the size of the page costs; cutting ink is timed apart.
const QRectF kLane(0, 480, 1920, 120);

void fillAroundLane(TPageAttr *page, int strokes)
{
    TPageAttr scratch(Qt::white);
    quint32 seed = 42;
    while (int(page->getFCList()->size()) < strokes) {
        fillPage(&scratch, strokes, seed++);
        for (FigureContainer *c : *scratch.getFCList()) {
            const QRectF box = c->getMySizeRect2();
            if (!box.intersects(kLane) && !box.contains(QPointF(1915, 1075))
                && int(page->getFCList()->size()) < strokes)
                page->getFCList()->append(c);
            else
                delete c;
        }
        scratch.getFCList()->clear();
    }
}

struct Canvas
{
    explicit Canvas(int strokes)
        : page(Qt::white)
        , canvas(nullptr, 0)
    {
        fillAroundLane(&page, strokes);
        canvas.resize(1920, 1080);
        canvas.setPageAttri(&page);
        TAcionCategory *a = canvas.getAcionCategory();
        a->SetNowSystemConfig(&config);
        a->SetPageAttri(&page);
        a->SetUnDoReDo(&undo);
        canvas.show();
        canvas.PaintRegion1(0, 0, 1920, 1080);
        QCoreApplication::processEvents();
    }
    void dropLog()
    {
        qDeleteAll(*page.getPlayWorkList());
        page.getPlayWorkList()->clear();
        undo.ClearAllUnDoReDo();
    }
    TkbNowSystemConfig config;
    TPageAttr page;
    CUnDoReDo undo;
    QPaintbox canvas;
};

struct Figures
{
    double eraserMove, eraserLaterMove, eraserCut, objectEraser, objectMove, dragMove, rubberBand, seedFill;
};

Figures measure(int strokes, int runs)
{
    Figures f{};
    Canvas c(strokes);
    QWidget *w = &c.canvas;

    // Square eraser of side 16: one move of 20 pixels across the page.
    c.config.LoadKindActionIndex(73);
    c.config.eraserKind = 5;
    f.eraserMove = timeIt(
        runs,
        [&](int r) {
            sendPointer(w, QEvent::MouseButtonPress, QPointF(100 + r * 30, 540));
        },
        [&](int r) { sendPointer(w, QEvent::MouseMove, QPointF(120 + r * 30, 540)); },
        [&](int r) {
            sendPointer(w, QEvent::MouseButtonRelease, QPointF(120 + r * 30, 540));
            c.dropLog();
        });

    // A later move of the same gesture: the press has already walked the
    // page, so the first move meets cold caches on a full page.
    f.eraserLaterMove = timeIt(
        runs,
        [&](int r) {
            sendPointer(w, QEvent::MouseButtonPress, QPointF(100 + r * 30, 540));
            sendPointer(w, QEvent::MouseMove, QPointF(110 + r * 30, 540));
            sendPointer(w, QEvent::MouseMove, QPointF(120 + r * 30, 540));
        },
        [&](int r) { sendPointer(w, QEvent::MouseMove, QPointF(140 + r * 30, 540)); },
        [&](int r) {
            sendPointer(w, QEvent::MouseButtonRelease, QPointF(140 + r * 30, 540));
            c.dropLog();
        });

    // The same move across the ink above the lane, cutting what it crosses.
    f.eraserCut = timeIt(
        runs,
        [&](int r) {
            sendPointer(w, QEvent::MouseButtonPress, QPointF(100 + r * 30, 300));
        },
        [&](int r) { sendPointer(w, QEvent::MouseMove, QPointF(120 + r * 30, 300)); },
        [&](int r) {
            sendPointer(w, QEvent::MouseButtonRelease, QPointF(120 + r * 30, 300));
            c.dropLog();
        });

    c.config.eraserKind = 7;
    f.objectEraser = timeIt(
        runs, [&](int) {},
        [&](int) { sendPointer(w, QEvent::MouseButtonPress, QPointF(1915, 1075)); },
        [&](int) {
            sendPointer(w, QEvent::MouseButtonRelease, QPointF(1915, 1075));
            c.dropLog();
        });

    // The object eraser works at the press; its moves only follow the pointer.
    f.objectMove = timeIt(
        runs,
        [&](int) { sendPointer(w, QEvent::MouseButtonPress, QPointF(1915, 1075)); },
        [&](int r) { sendPointer(w, QEvent::MouseMove, QPointF(1900 - r, 1070)); },
        [&](int) {
            sendPointer(w, QEvent::MouseButtonRelease, QPointF(1900, 1070));
            c.dropLog();
        });

    // One object of its own, selected, dragged: the steps after the first.
    c.config.LoadKindActionIndex(71);
    fillPage(&c.page, 1, 7);
    FigureContainer *mine = c.page.getFCList()->last();
    const QPointF at = mine->getCenterPoint();
    sendPointer(w, QEvent::MouseButtonPress, at);
    sendPointer(w, QEvent::MouseButtonRelease, at);
    QCoreApplication::processEvents();
    QPointF now = mine->getCenterPoint();
    sendPointer(w, QEvent::MouseButtonPress, now);
    now += QPointF(2, 1);
    sendPointer(w, QEvent::MouseMove, now);
    QCoreApplication::processEvents();
    f.dragMove = timeIt(
        runs, [&](int) {},
        [&](int r) {
            now += QPointF(r % 2 ? 2 : -2, 1);
            sendPointer(w, QEvent::MouseMove, now);
        },
        [&](int) {});
    sendPointer(w, QEvent::MouseButtonRelease, now);
    c.dropLog();

    // A band over the whole page selects everything on release.
    f.rubberBand = timeIt(
        runs,
        [&](int) {
            sendPointer(w, QEvent::MouseButtonPress, QPointF(2, 2));
            sendPointer(w, QEvent::MouseMove, QPointF(1918, 1078));
        },
        [&](int) { sendPointer(w, QEvent::MouseButtonRelease, QPointF(1918, 1078)); },
        [&](int) {}, false);

    // A closed loop round the page, filled from inside on an otherwise
    // empty page: the fill searches nearly the whole 1920x1080 picture.
    Canvas empty(0);
    QPixmap scratch(1, 1);
    auto *loop = new FigureContainer(new Pencil(4, Qt::black, 0, 0));
    {
        QPainter p(&scratch);
        const QList<QPointF> corners{{10, 10}, {1910, 10}, {1910, 1070}, {10, 1070}, {10, 10}};
        loop->toDraw_MouseDown(&p, corners.first());
        for (int i = 1; i < corners.size(); ++i)
            for (int k = 1; k <= 100; ++k)
                loop->toDraw_MouseMove(&p, corners[i - 1] + (corners[i] - corners[i - 1]) * (k / 100.0),
                                       nullptr);
        loop->toDraw_MouseUp(&p, corners.last());
    }
    loop->setRect();
    empty.page.getFCList()->append(loop);
    empty.config.LoadKindActionIndex(74);
    empty.config.toolFillAttri.setFillStyle(1);
    f.seedFill = timeIt(
        runs, [&](int) {},
        [&](int) { sendPointer(&empty.canvas, QEvent::MouseButtonPress, QPointF(960, 540)); },
        [&](int) {
            sendPointer(&empty.canvas, QEvent::MouseButtonRelease, QPointF(960, 540));
            while (empty.page.getFCList()->size() > 1)
                delete empty.page.getFCList()->takeLast();
            empty.dropLog();
        }, false);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    BoardScreen screen;
    QApplication app(argc, argv);
    TestAppDir appDir;
    const int strokes = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 15;
    const Figures none = measure(0, runs);
    const Figures full = measure(strokes, runs);
    std::printf("1920x1080 board canvas, median of %d runs, microseconds\n", runs);
    std::printf("%-34s %10s %10s %8s\n", "", "empty", "strokes", "ratio");
    auto row = [](const char *name, double a, double b) {
        std::printf("%-34s %10.1f %10.1f %8.2f\n", name, a, b, a > 0 ? b / a : 0.0);
    };
    row("square eraser move (16 px, 20 px)", none.eraserMove, full.eraserMove);
    row("  the same, later in the gesture", none.eraserLaterMove, full.eraserLaterMove);
    std::printf("%-34s %10s %10.1f\n", "square eraser move cutting ink", "", full.eraserCut);
    row("object eraser press", none.objectEraser, full.objectEraser);
    row("object eraser move", none.objectMove, full.objectMove);
    row("selection drag move", none.dragMove, full.dragMove);
    row("rubber band over every object", none.rubberBand, full.rubberBand);
    std::printf("%-34s %10.1f\n", "seed fill of the page", full.seedFill);
    return 0;
}
