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

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

static void fillPage(TPageAttr &page, int strokes)
{
    QRandomGenerator rng(42);
    QPixmap scratch(1, 1);
    for (int i = 0; i < strokes; ++i) {
        auto *c = new FigureContainer(new Pencil(4, QColor(Qt::darkBlue), 0, 0));
        QPainter p(&scratch);
        QPointF at(rng.bounded(1800), rng.bounded(1000));
        c->toDraw_MouseDown(&p, at);
        for (int k = 0; k < 20; ++k) {
            at += QPointF(rng.bounded(9) - 4, rng.bounded(9) - 4);
            c->toDraw_MouseMove(&p, at, nullptr);
        }
        c->toDraw_MouseUp(&p, at);
        c->setRect();
        page.getFCList()->append(c);
    }
}

static void send(QWidget *w, QEvent::Type type, QPointF at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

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
        fillPage(page, strokes);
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
        QPointF at(200 + (run % 10) * 100, 200);
        send(&canvas, QEvent::MouseButtonPress, at);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < moves; ++i) {
            at += QPointF((i % 40) < 20 ? 3 : -3, 1);
            send(&canvas, QEvent::MouseMove, at);
            // Deliver the repaint the move asked for, as the event loop would.
            QCoreApplication::processEvents();
        }
        const double us = double(timer.nsecsElapsed()) / 1000.0 / moves;
        const int paintsDuringMoves = counter.paints;
        send(&canvas, QEvent::MouseButtonRelease, at);
        QCoreApplication::processEvents();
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
