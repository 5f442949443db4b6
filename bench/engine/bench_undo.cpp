// Measures undo on a page of photos: three 12-megapixel photos inserted on a
// 1920x1080 offscreen board, then pencil strokes drawn through the canvas,
// then every step undone and redone through the Edit commands. Prints the
// resident memory after each phase and the time of one stroke, one undo and
// one redo (median and worst), each with the repaint it asks for delivered.
//
//   build/bench/bin/bench_engine_undo [strokes] [megapixels]

#include "tests/common/BoardScreen.h"
#include "tests/engine/WiredBoard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <cstdio>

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

} // namespace

int main(int argc, char **argv)
{
    BoardScreen boardScreen;
    QApplication app(argc, argv);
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
