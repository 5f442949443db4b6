// Measures the cost of one pointer move while drawing a pencil stroke on an
// offscreen 1920x1080 board canvas: from the move event to the new piece in
// the back buffer and the canvas's repaint, on pages holding 0, 1,000 and
// 10,000 strokes. A stroke must cost the same whatever the page holds.
//
//   build/bench/bin/bench_engine_stroke [moves-per-run]

#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "document/TPageAttr.h"
#include "engine/CUnDoReDo.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/BoardScreen.h"
#include "tests/common/TestAppDir.h"
#include "BenchBoard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

// Counts the canvas's paint events, to show each move was painted.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// One board canvas showing a page of a given size, wired as the manager
// wires the main board.
struct Board
{
    explicit Board(int strokes)
        : page(Qt::white)
        , canvas(nullptr, 0)
    {
        config.LoadKindActionIndex(1);
        fillPage(&page, strokes);
        canvas.resize(1920, 1080);
        canvas.setPageAttri(&page);
        TAcionCategory *actions = canvas.getAcionCategory();
        actions->SetNowSystemConfig(&config);
        actions->SetPageAttri(&page);
        actions->SetUnDoReDo(&undo);
        canvas.installEventFilter(&counter);
        canvas.show();
        canvas.PaintRegion1(0, 0, 1920, 1080);
        QCoreApplication::processEvents();
        counter.paints = 0;
    }

    // Microseconds per move of one stroke of `moves` moves.
    double stroke(int moves, int run)
    {
        int paintsDuringMoves = 0;
        const double us = timedStroke(&canvas, moves, run, [&] { paintsDuringMoves = counter.paints; });
        // Keep the page at its size: the stroke just drawn goes again.
        delete page.getFCList()->takeLast();
        undo.ClearAllUnDoReDo();
        paints += paintsDuringMoves;
        counter.paints = 0;
        movesDone += moves;
        return us;
    }

    TkbNowSystemConfig config;
    TPageAttr page;
    CUnDoReDo undo;
    QPaintbox canvas;
    PaintCounter counter;
    long paints = 0;
    long movesDone = 0;
};

int main(int argc, char **argv)
{
    // A 1920x1080 offscreen screen, so the back buffer has the board's size.
    BoardScreen boardScreen;
    QApplication app(argc, argv);
    TestAppDir appDir;

    const int moves = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    const int runs = 15;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    std::printf("screen %dx%d, %d moves per stroke, median of %d strokes per page size,\n"
                "page sizes taken in turn so that machine load falls on all alike\n",
                screen.width(), screen.height(), moves, runs);

    const QList<int> sizes{0, 1000, 10000};
    QList<Board *> boards;
    for (int strokes : sizes)
        boards << new Board(strokes);
    for (Board *b : boards)
        b->stroke(moves, 0); // first-use costs out of the figures
    for (Board *b : boards)
        b->paints = b->movesDone = 0;

    QList<QList<double>> times(sizes.size());
    for (int run = 0; run < runs; ++run)
        for (int i = 0; i < boards.size(); ++i)
            times[i] << boards[i]->stroke(moves, run);

    double empty = 0;
    for (int i = 0; i < boards.size(); ++i) {
        std::sort(times[i].begin(), times[i].end());
        const double us = times[i].at(times[i].size() / 2);
        if (i == 0)
            empty = us;
        std::printf("%6d strokes on the page: %7.1f us per pointer move (%.2fx empty), "
                    "%.2f repaints per move\n",
                    sizes[i], us, us / empty, double(boards[i]->paints) / boards[i]->movesDone);
    }
    qDeleteAll(boards);
    return 0;
}
