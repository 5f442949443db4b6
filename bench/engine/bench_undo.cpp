// Measures undo on a page of photos: three 12-megapixel photos inserted on a
// 1920x1080 offscreen board, then pencil strokes drawn through the canvas,
// then every step undone and redone through the Edit commands. Prints the
// resident memory after each phase and the time of one stroke, one undo and
// one redo (median and worst), each with the repaint it asks for delivered.
//
//   build/bench/bin/bench_engine_undo [strokes] [megapixels]
//
// With "dense" first, the page is one of many pencil strokes instead (as a
// long lesson written by hand), the undo history starting from it as a page
// change starts it; then strokes are drawn and undone one by one. Prints the
// processor time and the wall clock of each step and the resident memory the
// steps added:
//
//   build/bench/bin/bench_engine_undo dense [page strokes] [points] [steps]
//
// With "board" first, such a page is saved as a lesson and opened on a
// board with its page panel, as a teacher opens it; then strokes are drawn,
// undone and redone, each step with the board's and the panel's painting
// done. Prints the processor time of each step (all threads) and the
// resident memory of the board idle before and after opening and what the
// steps added to it:
//
//   build/bench/bin/bench_engine_undo board [page strokes] [points] [steps]
//
// With "background" first, the page of many strokes (its history started
// from it) takes a new page background colour at each step through the
// board's fill command, and every step is then undone and redone. Prints
// the processor time of each change, undo and redo and the resident memory
// the changes added; then the background is cancelled (Cancel Background),
// with the same figures for that step:
//
//   build/bench/bin/bench_engine_undo background [page strokes] [points] [steps]
//
// With "pageview" first, the page of many strokes (its history started from
// it) is dragged as the Move Page tool drags it, zoomed in and out with the
// zoom tools, each followed by a pen stroke, `steps` times each; then every
// step is undone and the page's saved record compared with the page as it
// was found. Prints the processor time of each gesture and stroke, the
// resident memory they added and the copies of objects the undo store
// holds:
//
//   build/bench/bin/bench_engine_undo pageview [page strokes] [points] [steps]

#include "document/CFileSave.h"
#include "document/DocStream.h"
#include "document/CFillAttributeClass.h"
#include "tests/common/BoardScreen.h"
#include "tests/common/DensePage.h"
#include "tests/engine/PanelBoard.h"
#include "tests/engine/WiredBoard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// Resident and peak resident memory of this process, in MiB.
QPair<double, double> residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    double rss = -1, peak = -1;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() >= 2 && f.at(0) == "VmRSS:")
                rss = f.at(1).toDouble() / 1024.0;
            if (f.size() >= 2 && f.at(0) == "VmHWM:")
                peak = f.at(1).toDouble() / 1024.0;
        }
    }
    return {rss, peak};
}

void report(const char *when)
{
    const auto m = residentMiB();
    std::printf("%-34s RSS %7.1f MiB   peak %7.1f MiB\n", when, m.first, m.second);
}

struct Times
{
    QList<double> ms;
    void print(const char *what)
    {
        std::sort(ms.begin(), ms.end());
        std::printf("%-8s %3d steps   median %7.2f ms   worst %7.2f ms\n", what, int(ms.size()),
                    ms.isEmpty() ? 0.0 : ms.at(ms.size() / 2), ms.isEmpty() ? 0.0 : ms.last());
    }
};

template <class Step>
double timed(Step step)
{
    QElapsedTimer t;
    t.start();
    step();
    QCoreApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e6;
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Processor time and wall clock of each step, the repaint it asks for
// delivered.
struct Steps
{
    QList<double> cpu, wall;
    template <class Step>
    void run(Step step)
    {
        QElapsedTimer t;
        t.start();
        const double c = cpuMs();
        step();
        QCoreApplication::processEvents();
        cpu << cpuMs() - c;
        wall << double(t.nsecsElapsed()) / 1e6;
    }
    void print(const char *what) const
    {
        QList<double> c = cpu, w = wall;
        std::sort(c.begin(), c.end());
        std::sort(w.begin(), w.end());
        if (c.isEmpty())
            return;
        std::printf("%-8s %3d steps   cpu median %8.1f ms worst %8.1f ms   wall median %8.1f ms worst %8.1f ms\n",
                    what, int(c.size()), c.at(c.size() / 2), c.last(), w.at(w.size() / 2), w.last());
    }
};

int dense(int argc, char **argv)
{
    const int pageStrokes = argc > 2 ? QByteArray(argv[2]).toInt() : 100000;
    const int points = argc > 3 ? QByteArray(argv[3]).toInt() : 20;
    const int steps = argc > 4 ? QByteArray(argv[4]).toInt() : 12;

    WiredBoard b;
    b.main.resize(1920, 1080);
    b.main.show();
    QCoreApplication::processEvents();
    TPageAttr *page = b.manager->getBoardPageAttri();
    DensePage::fill(page, pageStrokes, points, DensePage::Kind::Handwriting);
    // The history starts from the page as it was found.
    CUnDoReDo *undo = b.manager->getUnDoReDo();
    undo->toStartPage(page->getFCList());
    b.main.update();
    QCoreApplication::processEvents();
    std::printf("a page of %d strokes of %d points\n", pageStrokes, points);
    const double start = residentMiB().first;
    report("page and its first snapshot");

    b.manager->Pencil_CallBack(true);
    Steps stroke, back, forward;
    for (int i = 0; i < steps; ++i)
        stroke.run([&] { b.stroke(QPointF(100 + 40 * (i % 30), 120 + 23 * (i % 25))); });
    report("after the strokes");
    for (int i = 0; i < steps && undo->getCanUnDo(); ++i)
        back.run([&] { b.manager->UnDo_CallBack(); });
    report("after undoing");
    const double grown = residentMiB().first - start;
    for (int i = 0; i < steps && undo->getCanReDo(); ++i)
        forward.run([&] { b.manager->ReDo_CallBack(); });
    report("after redoing");
    std::printf("figures on the page %d\n", int(page->getFCList()->size()));
    stroke.print("stroke");
    back.print("undo");
    forward.print("redo");
    std::printf("%d strokes and %d undos added %.1f MiB\n", int(stroke.cpu.size()), int(back.cpu.size()), grown);
    return 0;
}

int background(int argc, char **argv)
{
    const int pageStrokes = argc > 2 ? QByteArray(argv[2]).toInt() : 100000;
    const int points = argc > 3 ? QByteArray(argv[3]).toInt() : 20;
    const int steps = argc > 4 ? QByteArray(argv[4]).toInt() : 30;

    WiredBoard b;
    b.main.resize(1920, 1080);
    b.main.show();
    QCoreApplication::processEvents();
    TPageAttr *page = b.manager->getBoardPageAttri();
    DensePage::fill(page, pageStrokes, points, DensePage::Kind::Handwriting);
    CUnDoReDo *undo = b.manager->getUnDoReDo();
    undo->toStartPage(page);
    b.main.update();
    QCoreApplication::processEvents();
    std::printf("a page of %d strokes of %d points\n", pageStrokes, points);
    const double start = residentMiB().first;
    report("page and its first snapshot");

    Steps change, back, forward;
    for (int i = 0; i < steps; ++i)
        change.run([&] {
            CFillAttributeClass fill;
            fill.setFillStyle(1);
            fill.setColorFillColor(QColor::fromHsv((37 * i) % 360, 60, 250));
            b.manager->toSetPageFill(&fill);
        });
    report("after the background changes");
    const double grown = residentMiB().first - start;
    const long long copiesAfterChanges = static_cast<long long>(undo->keptCopies());
    // Then the background is cancelled, a step of the same kind.
    Steps cancel;
    cancel.run([&] { b.manager->CancelBackground_CallBack(); });
    report("after cancelling the background");
    const double cancelGrown = residentMiB().first - start - grown;
    const long long copiesAfterCancel = static_cast<long long>(undo->keptCopies());
    while (undo->getCanUnDo())
        back.run([&] { b.manager->UnDo_CallBack(); });
    report("after undoing");
    while (undo->getCanReDo())
        forward.run([&] { b.manager->ReDo_CallBack(); });
    report("after redoing");
    change.print("change");
    back.print("undo");
    forward.print("redo");
    cancel.print("cancel");
    std::printf("%d background changes added %.1f MiB; the store holds %lld copies of objects\n",
                int(change.cpu.size()), grown, copiesAfterChanges);
    std::printf("cancelling the background added %.1f MiB; the store holds %lld copies of objects\n",
                cancelGrown, copiesAfterCancel);
    return 0;
}

int pageview(int argc, char **argv)
{
    const int pageStrokes = argc > 2 ? QByteArray(argv[2]).toInt() : 100000;
    const int points = argc > 3 ? QByteArray(argv[3]).toInt() : 20;
    const int steps = argc > 4 ? QByteArray(argv[4]).toInt() : 4;

    WiredBoard b;
    b.main.resize(1920, 1080);
    b.main.show();
    QCoreApplication::processEvents();
    TPageAttr *page = b.manager->getBoardPageAttri();
    DensePage::fill(page, pageStrokes, points, DensePage::Kind::Handwriting);
    CUnDoReDo *undo = b.manager->getUnDoReDo();
    undo->toStartPage(page);
    b.main.update();
    QCoreApplication::processEvents();
    const auto saved = [page] { return DensePage::record(page); };
    const QByteArray found = saved();
    std::printf("a page of %d strokes of %d points\n", pageStrokes, points);
    const double start = residentMiB().first;
    report("page and its first snapshot");

    Steps drag, zoomIn, zoomOut, stroke, back;
    auto write = [&](int i) {
        b.manager->Pencil_CallBack(true);
        stroke.run([&] { b.stroke(QPointF(300 + 40 * (i % 20), 200 + 23 * (i % 20))); });
    };
    for (int i = 0; i < steps; ++i) {
        // The drag as the Move Page tool makes it: the page moved by each
        // pointer move's offset.
        drag.run([&] {
            for (int m = 1; m <= 20; ++m)
                page->PageMove(3, 2, false);
            b.main.update();
        });
        write(3 * i);
        b.manager->EnlargePage_CallBack();
        zoomIn.run([&] { b.click(QPointF(800, 450)); });
        write(3 * i + 1);
        b.manager->NarrowPage_CallBack();
        zoomOut.run([&] { b.click(QPointF(700, 400)); });
        write(3 * i + 2);
    }
    report("after the gestures and strokes");
    const double grown = residentMiB().first - start;
    const long long copies = static_cast<long long>(undo->keptCopies());
    while (undo->getCanUnDo())
        back.run([&] { b.manager->UnDo_CallBack(); });
    report("after undoing");
    drag.print("drag");
    zoomIn.print("zoom in");
    zoomOut.print("zoom out");
    stroke.print("stroke");
    back.print("undo");
    std::printf("%d drags, %d zooms in, %d zooms out and %d strokes added %.1f MiB; the store holds %lld copies of objects\n",
                int(drag.cpu.size()), int(zoomIn.cpu.size()), int(zoomOut.cpu.size()), int(stroke.cpu.size()),
                grown, copies);
    std::printf("every step undone: the page %s as found\n", saved() == found ? "is" : "is NOT");
    return 0;
}

int board(int argc, char **argv)
{
    const int pageStrokes = argc > 2 ? QByteArray(argv[2]).toInt() : 100000;
    const int points = argc > 3 ? QByteArray(argv[3]).toInt() : 20;
    const int steps = argc > 4 ? QByteArray(argv[4]).toInt() : 12;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dense.cdf"));
    {
        TPageAttrList lesson;
        auto *page = new TPageAttr(Qt::white);
        DensePage::fill(page, pageStrokes, points, DensePage::Kind::Handwriting);
        lesson.AddPage(page);
        QFile file(path);
        CFileSave writer;
        writer.toSetPageList(&lesson);
        if (!file.open(QIODevice::WriteOnly) || !writer.writeDocument(&file)) {
            std::fprintf(stderr, "the lesson was not written\n");
            return 1;
        }
    }

    PanelBoard b;
    b.main.resize(1920, 1080);
    b.main.show();
    b.host.show();
    // Each step ends when the board and its page picture are painted.
    auto settle = [&] {
        QCoreApplication::processEvents();
        if (b.panel->getCellCount() > 0)
            b.box(b.pages()->getCurrent())->toRenderPending();
        QCoreApplication::processEvents();
    };
    settle();
    const double empty = residentMiB().first;
    report("empty board");
    if (!b.manager->toOpenCdfFile(path)) {
        std::fprintf(stderr, "the lesson did not open\n");
        return 1;
    }
    settle();
    const double idle = residentMiB().first;
    std::printf("a lesson of one page of %d strokes of %d points, opened\n", pageStrokes, points);
    report("lesson open, board idle");

    b.manager->Pencil_CallBack(true);
    Steps stroke, back, forward;
    for (int i = 0; i < steps; ++i)
        stroke.run([&] {
            b.stroke(QPointF(100 + 40 * (i % 30), 120 + 23 * (i % 25)));
            settle();
        });
    report("after the strokes");
    for (int i = 0; i < steps && b.manager->getCanUnDo(); ++i)
        back.run([&] {
            b.manager->UnDo_CallBack();
            settle();
        });
    report("after undoing");
    for (int i = 0; i < steps && b.manager->getCanReDo(); ++i)
        forward.run([&] {
            b.manager->ReDo_CallBack();
            settle();
        });
    report("after redoing");
    const double added = residentMiB().first - idle;
    stroke.print("stroke");
    back.print("undo");
    forward.print("redo");
    std::printf("opening added %.1f MiB to the empty board; %d strokes, %d undos and %d redos added %.1f MiB\n",
                idle - empty, int(stroke.cpu.size()), int(back.cpu.size()), int(forward.cpu.size()), added);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    BoardScreen boardScreen;
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "dense")
        return dense(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "board")
        return board(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "background")
        return background(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "pageview")
        return pageview(argc, argv);
    const int strokes = argc > 1 ? QByteArray(argv[1]).toInt() : 50;
    const double megapixels = argc > 2 ? QByteArray(argv[2]).toDouble() : 12.0;
    const int w = int(std::sqrt(megapixels * 1e6 * 4.0 / 3.0));
    const int h = w * 3 / 4;

    WiredBoard b;
    b.main.resize(1920, 1080);
    b.main.show();
    QCoreApplication::processEvents();
    report("empty board");

    const QColor colours[] = {QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 60, 200)};
    for (int i = 0; i < 3; ++i) {
        QImage photo(w, h, QImage::Format_RGB32);
        photo.fill(colours[i]);
        QPainter p(&photo);
        p.setPen(Qt::white);
        for (int y = 0; y < h; y += 9)
            p.drawLine(0, y, w, h - y);
        p.end();
        b.manager->toInsertOnePicObj(QPixmap::fromImage(photo), QPoint(60 + 500 * i, 80));
        QCoreApplication::processEvents();
    }
    std::printf("three photos of %dx%d (%.1f megapixels)\n", w, h, double(w) * h / 1e6);
    report("after the photos");

    b.manager->Pencil_CallBack(true);
    Times stroke, undo, redo;
    for (int i = 0; i < strokes; ++i)
        stroke.ms << timed([&] { b.stroke(QPointF(100 + 30 * (i % 50), 120 + 17 * (i % 40))); });
    report("after the strokes");
    for (int i = 0; i < stroke.ms.size(); ++i)
        if (stroke.ms.at(i) > 50)
            std::printf("stroke %d took %.2f ms\n", i + 1, stroke.ms.at(i));
    while (b.manager->getUnDoReDo()->getCanUnDo() && b.manager->getUnDoReDo()->getIndex() > 0)
        undo.ms << timed([&] { b.manager->UnDo_CallBack(); });
    report("after undoing");
    while (b.manager->getUnDoReDo()->getCanReDo())
        redo.ms << timed([&] { b.manager->ReDo_CallBack(); });
    report("after redoing");
    stroke.print("stroke");
    undo.print("undo");
    redo.print("redo");
    return 0;
}
