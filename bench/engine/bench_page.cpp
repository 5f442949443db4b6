// Measures painting a whole 1920x1080 board page from scratch, as after
// opening a lesson or turning to a page (background and every figure into the
// canvas's back buffer, then onto the widget), and a repaint after an expose
// (the back buffer onto the widget) and after a resize (the page painted
// again at the new size). Prints the best of several runs in
// process CPU time, which the other work on a shared machine disturbs less
// than the wall clock, and the wall clock beside it.
//
//   build/bench/bin/bench_engine_page [strokes] [points] [runs] [spans]
//
// spans 0 measures every pixel of each segment's box (the rasteriser's way
// before it measured only near the edges of the capsule), for comparison.
//
// Each kind of page also prints the peak resident memory while it was built
// and painted (VmHWM, started afresh for each kind where the system allows),
// the resident memory after its last paint, once the page was built (before
// any paint) and before it was built.

#include "document/StrokeRaster.h"
#include "document/TPageAttr.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/BoardScreen.h"
#include "tests/common/DensePage.h"
#include "tests/common/ProcessMemory.h"
#include "tests/common/TestAppDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTextStream>
#include <cstdio>
#include <ctime>

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Best
{
    double cpu = 1e30;
    double wall = 1e30;
};

template <typename Paint>
Best measure(int runs, Paint paint)
{
    Best best;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = cpuMs();
        paint();
        best.cpu = qMin(best.cpu, cpuMs() - cpu0);
        best.wall = qMin(best.wall, wall.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    BoardScreen screen;
    QApplication app(argc, argv);
    TestAppDir appDir;

    const int strokes = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const int points = argc > 2 ? QByteArray(argv[2]).toInt() : 100;
    const int runs = argc > 3 ? QByteArray(argv[3]).toInt() : 7;
    PaintSwitches switches;
    if (argc > 4)
        switches.spansOnly = QByteArray(argv[4]).toInt() != 0;
    const PaintSwitches::Use useSwitches(switches);
    const double total = double(strokes) * points;
    std::printf("page 1920x1080, %d pencil strokes of %d points, width 4, best of %d runs\n",
                strokes, points, runs);

    const struct
    {
        const char *name;
        DensePage::Kind kind;
    } kinds[] = {{"handwriting", DensePage::Kind::Handwriting},
                 {"scribble", DensePage::Kind::Scribble}};
    for (const auto &k : kinds) {
        restartPeak();
        const double before = statusMiB("VmRSS");
        TkbNowSystemConfig config;
        TPageAttr page(Qt::white);
        DensePage::fill(&page, strokes, points, k.kind);
        const double built = statusMiB("VmRSS");
        QPaintbox canvas(nullptr, 0);
        canvas.resize(1920, 1080);
        canvas.setPageAttri(&page);
        canvas.getAcionCategory()->SetNowSystemConfig(&config);
        canvas.getAcionCategory()->SetPageAttri(&page);
        canvas.show();
        QCoreApplication::processEvents();

        const Best scratch = measure(runs, [&] {
            canvas.PaintRegion1(0, 0, 1920, 1080);
            canvas.repaint();
        });
        const Best expose = measure(runs, [&] {
            canvas.PaintRegion0(0, 0, 1920, 1080);
            canvas.repaint();
        });
        // A resize (full screen on and off, the annotation page shown or
        // hidden): the canvas changes size and the window asks for the whole
        // page again.
        bool wide = true;
        const Best resize = measure(runs, [&] {
            wide = !wide;
            canvas.resize(wide ? QSize(1920, 1080) : QSize(1536, 1000));
            canvas.PaintRegion1(0, 0, canvas.width(), canvas.height());
            canvas.repaint();
        });
        std::printf("%-12s from scratch: %8.1f ms CPU (%6.2f M points/s), %8.1f ms wall\n",
                    k.name, scratch.cpu, total / scratch.cpu / 1e3, scratch.wall);
        std::printf("%-12s expose:       %8.1f ms CPU, %8.1f ms wall\n", k.name, expose.cpu,
                    expose.wall);
        std::printf("%-12s resize:       %8.1f ms CPU, %8.1f ms wall\n", k.name, resize.cpu,
                    resize.wall);
        std::printf("%-12s memory:       %8.1f MiB peak, %8.1f MiB resident after, %8.1f MiB "
                    "with the page built, %6.1f MiB before\n",
                    k.name, statusMiB("VmHWM"), statusMiB("VmRSS"), built, before);
    }
    return 0;
}
