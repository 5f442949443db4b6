// Measures what the page thumbnail panel costs the pen: one pointer move of
// a pencil stroke on the board, with the panel showing a 200-page lesson
// beside it and without any panel, and the time to bring up a 200-page
// lesson in the panel. The thumbnails must not slow the pen, and a lesson
// must show its first thumbnails without rendering every page first.
//
//   build/bench/bin/bench_engine_thumbnails [moves-per-run]

#include "BenchBoard.h"
#include "tests/common/BoardScreen.h"
#include "tests/engine/WiredBoard.h"

#include "engine/preview/CPreviewManage.h"
#include "engine/preview/CPreviewPaintBox.h"
#include "engine/preview/CPreviewUI.h"

#include <QApplication>
#include <QScrollArea>
#include <algorithm>
#include <cstdio>

// The wired board, optionally with the thumbnail panel of a lesson of
// `pages` pages, 30 strokes each, in its scrolling list host.
struct Board : WiredBoard
{
    Board(bool withPanel, int pageCount)
    {
        main.resize(1600, 1000);
        label.resize(1600, 1000);
        QElapsedTimer timer;
        timer.start();
        if (withPanel) {
            area.resize(160, 1000);
            area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto *host = new QWidget;
            host->resize(140, 100);
            area.setWidget(host);
            panel = new CPreviewManage(host, &main);
            panel->SetGolbalManager(manager);
            panel->SetPageList(pages());
            ui.preview = panel;
            RUIMSG first(4, 10, 0, 0, manager->getBoardPageAttri());
            panel->ReceiveMessage(first);
        }
        for (int i = 1; i < pageCount; ++i)
            manager->BlankPage_CallBack();
        for (int i = 0; i < pages()->getCount(); ++i)
            fillPage(pages()->getPageAttr(i), 30, quint32(i));
        manager->FirstPage_CallBack();
        main.show();
        if (withPanel)
            area.show();
        QCoreApplication::processEvents();
        openMs = timer.nsecsElapsed() / 1e6;
        manager->Pencil_CallBack(false);
        main.PaintRegion1(0, 0, main.width(), main.height());
        QCoreApplication::processEvents();
    }
    ~Board()
    {
        ui.preview = nullptr;
        delete panel;
    }

    double stroke(int moves, int run) { return timedStroke(&main, moves, run, [] {}); }

    int renderedCells() const
    {
        int n = 0;
        for (int i = 0; panel && i < panel->getCellCount(); ++i)
            n += panel->getCell(i)->getPreviewPaintbox()->getRenderCount() > 0 ? 1 : 0;
        return n;
    }
    int renders() const
    {
        int n = 0;
        for (int i = 0; panel && i < panel->getCellCount(); ++i)
            n += panel->getCell(i)->getPreviewPaintbox()->getRenderCount();
        return n;
    }

    QScrollArea area;
    CPreviewManage *panel = nullptr;
    double openMs = 0;
};

int main(int argc, char **argv)
{
    BoardScreen boardScreen;
    QApplication app(argc, argv);

    const int moves = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    const int runs = 15;
    const int pages = 200;

    Board *bare = new Board(false, 1);
    Board *shown = new Board(true, pages);
    std::printf("a %d-page lesson of 30 strokes a page brought up in the panel in %.0f ms; "
                "%d of %d thumbnails rendered then\n",
                pages, shown->openMs, shown->renderedCells(), pages);

    bare->stroke(moves, 0);
    shown->stroke(moves, 0);
    const int rendersBefore = shown->renders();
    QList<double> without, with;
    for (int run = 0; run < runs; ++run) {
        without << bare->stroke(moves, run);
        with << shown->stroke(moves, run);
    }
    std::sort(without.begin(), without.end());
    std::sort(with.begin(), with.end());
    const double a = without.at(runs / 2);
    const double b = with.at(runs / 2);
    std::printf("%d moves per stroke, median of %d strokes:\n", moves, runs);
    std::printf("  without the panel:            %7.1f us per pointer move\n", a);
    std::printf("  with the panel of %d pages:  %7.1f us per pointer move (%.2fx)\n", pages, b, b / a);
    std::printf("  thumbnail renders during the %d strokes: %d (one per stroke)\n", runs,
                shown->renders() - rendersBefore);
    delete shown;
    delete bare;
    return 0;
}
