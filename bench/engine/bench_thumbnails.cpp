// Measures what the page thumbnail panel costs the pen: one pointer move of
// a pencil stroke on the board, with the panel showing a 200-page lesson
// beside it and without any panel, and the time to bring up a 200-page
// lesson in the panel. The thumbnails must not slow the pen, and a lesson
// must show its first thumbnails without rendering every page first.
//
//   build/bench/bin/bench_engine_thumbnails [moves-per-run]

#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/TGolbalManager.h"
#include "engine/preview/CPreviewManage.h"
#include "engine/preview/CPreviewPaintBox.h"
#include "engine/preview/CPreviewUI.h"
#include "shell/CUIManageBase.h"
#include "tests/common/TestAppDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScreen>
#include <QTemporaryFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

// Routes the engine's messages as the real UI manager does, as far as the
// board and the thumbnail panel are concerned.
class BenchUI : public CUIManageBase
{
public:
    QPaintbox *main = nullptr;
    QPaintbox *label = nullptr;
    CPreviewLink *preview = nullptr;
    void setSManager(TGolbalManager *) override {}
    QPaintbox *getPaintbox(int which) override { return which == 0 ? main : label; }
    void setNowPageAttri(TPageAttr *p) override
    {
        if (preview)
            preview->SetNowPageAttri(p);
    }
    void setPagesList(TPageAttrList *p) override
    {
        if (preview)
            preview->SetPageList(p);
    }
    void ReceiveMessage(int target, int code, int a, int b) override
    {
        if (preview && target == 4)
            preview->ReceiveMessage(code, a, b);
    }
    void ReceiveMessage(RUIMSG &msg) override
    {
        if (preview && msg.target == 4) {
            RUIMSG copy = msg;
            preview->ReceiveMessage(copy);
        }
    }
};

static void fillPage(TPageAttr *page, int strokes, int seed)
{
    QRandomGenerator rng(seed);
    QPixmap scratch(1, 1);
    for (int i = 0; i < strokes; ++i) {
        auto *c = new FigureContainer(new Pencil(4, QColor(Qt::darkBlue), 0, 0));
        QPainter p(&scratch);
        QPointF at(rng.bounded(1500), rng.bounded(900));
        c->toDraw_MouseDown(&p, at);
        for (int k = 0; k < 20; ++k) {
            at += QPointF(rng.bounded(9) - 4, rng.bounded(9) - 4);
            c->toDraw_MouseMove(&p, at, nullptr);
        }
        c->toDraw_MouseUp(&p, at);
        c->setRect();
        page->getFCList()->append(c);
    }
}

static void send(QWidget *w, QEvent::Type type, QPointF at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// The board with the manager, optionally with the thumbnail panel of a
// lesson of `pages` pages, 30 strokes each, in its scrolling list host.
struct Board
{
    Board(bool withPanel, int pages)
        : main(nullptr, 0)
        , label(nullptr, 1)
    {
        main.resize(1600, 1000);
        label.resize(1600, 1000);
        ui.main = &main;
        ui.label = &label;
        manager = new TGolbalManager;
        gServiceManager = manager;
        main.setServicManager(manager);
        label.setServicManager(manager);
        if (withPanel) {
            area.resize(160, 1000);
            area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            host = new QWidget;
            host->resize(140, 100);
            area.setWidget(host);
            panel = new CPreviewManage(host, &main);
            panel->SetGolbalManager(manager);
            ui.preview = panel;
        }
        QElapsedTimer timer;
        timer.start();
        manager->SetUIManager(&ui);
        for (int i = 1; i < pages; ++i)
            manager->BlankPage_CallBack();
        TPageAttrList *list = manager->getPagesList();
        for (int i = 0; i < list->getCount(); ++i)
            fillPage(list->getPageAttr(i), 30, i);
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
        gServiceManager = nullptr;
        delete manager;
    }

    // Microseconds per move of one stroke of `moves` moves.
    double stroke(int moves, int run)
    {
        QPointF at(200 + (run % 10) * 100, 200);
        send(&main, QEvent::MouseButtonPress, at);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < moves; ++i) {
            at += QPointF((i % 40) < 20 ? 3 : -3, 1);
            send(&main, QEvent::MouseMove, at);
            QCoreApplication::processEvents();
        }
        const double us = double(timer.nsecsElapsed()) / 1000.0 / moves;
        send(&main, QEvent::MouseButtonRelease, at);
        QCoreApplication::processEvents();
        return us;
    }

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

    BenchUI ui;
    QPaintbox main;
    QPaintbox label;
    QScrollArea area;
    QWidget *host = nullptr;
    CPreviewManage *panel = nullptr;
    TGolbalManager *manager = nullptr;
    double openMs = 0;
};

int main(int argc, char **argv)
{
    QTemporaryFile screens;
    screens.open();
    QTextStream(&screens) << R"({"screens":[{"name":"board","x":0,"y":0,"width":1920,)"
                             R"("height":1080,"logicalDpiX":96,"logicalDpiY":96,"dpr":1}]})";
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestAppDir appDir;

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
