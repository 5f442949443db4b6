// Save, open and PDF export speed of a large lesson: by default 200 pages of
// 500 pencil strokes of 100 points each (10 million points). Prints the time
// and the points per second of each direction, the file size and the peak
// resident memory of each phase; the export's peak counts above the opened
// lesson.
//
//   bench_document [pages] [strokes] [points]
//   bench_document --write <file> [pages] [strokes] [points]

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "tests/common/BoardScreen.h"
#include "tests/common/ProcessMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <QProcess>

namespace {

void buildLesson(TPageAttrList &doc, int pages, int strokes, int points)
{
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1 << 24);
    };
    for (int p = 0; p < pages; ++p) {
        TPageAttr *page = new TPageAttr(Qt::white);
        page->getFCList()->reserve(strokes);
        for (int s = 0; s < strokes; ++s) {
            auto *pencil = new Pencil(4, QColor(0, 0, 255), 0, 0);
            double x = 50 + 1200 * next(), y = 50 + 700 * next();
            for (int i = 0; i < points; ++i) {
                x += 4 * next() - 1.5;
                y += 4 * next() - 2.0;
                pencil->MustAddPoint(QPointF(x, y));
            }
            auto *fc = new FigureContainer(pencil);
            fc->setRect();
            page->getFCList()->append(fc);
        }
        doc.AddPage(page);
    }
}

} // namespace

int openPhase(const QString &path, double totalPoints);
int exportPhase(const QString &path, double totalPoints);

int main(int argc, char **argv)
{
    // A 1920x1080 screen: page pictures (the PDF export) have the desktop's size.
    BoardScreen screen;
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 3 && args.at(1) == QLatin1String("--open"))
        return openPhase(args.at(2), args.at(3).toDouble());
    if (args.size() > 3 && args.at(1) == QLatin1String("--export"))
        return exportPhase(args.at(2), args.at(3).toDouble());
    // --write <file> [pages] [strokes] [points] only writes the lesson, for
    // opening it in the board.
    if (args.size() > 2 && args.at(1) == QLatin1String("--write")) {
        TPageAttrList doc;
        buildLesson(doc, args.size() > 3 ? args.at(3).toInt() : 200,
                    args.size() > 4 ? args.at(4).toInt() : 500,
                    args.size() > 5 ? args.at(5).toInt() : 100);
        CFileSave saver;
        saver.toSetPageList(&doc);
        if (!saver.toSaveCDF(args.at(2))) {
            QTextStream(stderr) << "cannot write " << args.at(2) << '\n';
            return 1;
        }
        return 0;
    }
    const int pages = args.size() > 1 ? args.at(1).toInt() : 200;
    const int strokes = args.size() > 2 ? args.at(2).toInt() : 500;
    const int points = args.size() > 3 ? args.at(3).toInt() : 100;
    const double totalPoints = double(pages) * strokes * points;
    QTextStream out(stdout);

    QTemporaryDir dir;
    // LUMENTA_BENCH_FILE keeps the lesson file for profiling the open phase:
    //   bench_document --open <file> <points>
    const QString kept = qEnvironmentVariable("LUMENTA_BENCH_FILE");
    const QString path = kept.isEmpty() ? dir.filePath(QStringLiteral("bench.cdf")) : kept;
    {
        TPageAttrList doc;
        QElapsedTimer build;
        build.start();
        buildLesson(doc, pages, strokes, points);
        out << "lesson: " << pages << " pages x " << strokes << " strokes x " << points
            << " points = " << qint64(totalPoints) << " points, built in " << build.elapsed()
            << " ms, resident " << statusMiB("VmRSS") << " MiB\n";

        // The machine may be shared: each direction runs three times and the
        // best run counts.
        restartPeak();
        CFileSave saver;
        saver.toSetPageList(&doc);
        double best = 1e30;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            const bool saved = saver.toSaveCDF(path);
            const double seconds = timer.nsecsElapsed() / 1e9;
            if (!saved) {
                out << "save: FAILED\n";
                return 1;
            }
            best = qMin(best, seconds);
            out << "save run " << run + 1 << ": " << seconds << " s\n";
        }
        out << "save: best " << best << " s, " << totalPoints / best / 1e6
            << " million points/s, file " << QFileInfo(path).size() / (1024.0 * 1024.0)
            << " MiB, peak resident " << peakMiB() << " MiB\n";
    }

    out.flush();
    // Open in a fresh program, as a teacher does: the allocator then starts
    // clean instead of carrying the freed lesson of the save phase.
    for (const QString &phase : {QStringLiteral("--open"), QStringLiteral("--open"),
                                 QStringLiteral("--open"), QStringLiteral("--export")}) {
        QProcess opener;
        opener.setProcessChannelMode(QProcess::ForwardedChannels);
        opener.start(app.applicationFilePath(),
                     {phase, path, QString::number(qint64(totalPoints))});
        opener.waitForFinished(-1);
        if (opener.exitCode() != 0)
            return opener.exitCode();
    }
    return 0;
}

int exportPhase(const QString &path, double totalPoints)
{
    QTextStream out(stdout);
    TPageAttrList read;
    if (!CFileOpen::readDocument(path, &read, nullptr)) {
        out << "export: cannot open the lesson\n";
        return 1;
    }
    const double opened = statusMiB("VmRSS");
    restartPeak();
    CFileSave saver;
    saver.toSetPageList(&read);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    QElapsedTimer timer;
    timer.start();
    const bool written = saver.toSavePDF(pdf);
    const double seconds = timer.nsecsElapsed() / 1e9;
    out << "export PDF: " << (written ? "ok" : "FAILED") << ", " << seconds << " s, "
        << totalPoints / seconds / 1e6 << " million points/s, file "
        << QFileInfo(pdf).size() / (1024.0 * 1024.0) << " MiB, peak resident " << peakMiB()
        << " MiB (" << opened << " MiB with the lesson open)\n";
    return written ? 0 : 1;
}

int openPhase(const QString &path, double totalPoints)
{
    QTextStream out(stdout);
    const double baseline = statusMiB("VmRSS");
    restartPeak();
    TPageAttrList read;
    QElapsedTimer timer;
    timer.start();
    const bool opened = CFileOpen::readDocument(path, &read, nullptr);
    const double seconds = timer.nsecsElapsed() / 1e9;
    out << "open: " << (opened ? "ok" : "FAILED") << ", " << seconds << " s, "
        << totalPoints / seconds / 1e6 << " million points/s, " << read.getCount()
        << " pages, peak resident " << peakMiB() << " MiB (" << baseline << " MiB before)\n";
    return opened ? 0 : 1;
}
