// Measures what one lesson costs to paint on a 1920x1080 board page, for the
// lessons whose drawing once froze the board: figures with a point far off the
// board, a row brush of 16 colours as wide as the reader allows, long
// scribbles of the row brush and of the pencil along the same path (and the
// pencil's going over their area once, and over the whole board once: their
// ink is all fresh, and it is the area inked that costs there), a table
// as large as the table tools make (the reader refuses larger ones), and a
// set square and a ruler stretched to 51,200 pixels, and a decorative
// rectangle and line whose runs hold some 100,000 characters (points: characters; one of them
// right-to-left letters no font has, laid out whole the first time only), and a compass
// whose reading ends in a character no installed font has and a bar chart whose texts are all in
// such a script, each drawn after the font cache has trimmed itself (as the running board's does
// from time to time). Each lesson is written
// by the program's own writer and opened by its reader, then painted as the board paints a page
// (background and every figure into the canvas's back buffer, then onto the
// widget). Prints the best of several runs in process CPU time and in wall
// clock, the points drawn (a row brush draws each point once per colour
// band) and the time per million of them, also with the cost of painting an
// empty page (always measured first) left out; and, where both ran, what
// each point of a long pencil scribble costs after its first time over its
// area.
//
//   build/bench/bin/bench_engine_drawcost [runs] [case name part]
//   build/bench/bin/bench_engine_drawcost --write <folder>
//       writes each lesson as <folder>/drawcost-<n>.cdf (making the folder), to open in the board
//   build/bench/bin/bench_engine_drawcost --file <lesson.cdf> [runs]
//       measures the first page of any lesson file
//   build/bench/bin/bench_engine_drawcost --object <object.edf> [runs]
//       measures a page holding one object the object reader takes (the
//       object fuzzer's findings), the font cache trimmed before each run
//       as the fuzzer trims it

#include "document/CFileOpen.h"
#include "document/RenderQueue.h"
#include "document/StringText.h"
#include "document/TPageAttrList.h"
#include "document/TextRecording.h"
#include "document/LessonTextWidgets.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "instruments/Dividers.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/PieBar.h"
#include "instruments/RightTriangle.h"
#include "instruments/Ruler.h"
#include "instruments/Tables.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/BoardScreen.h"
#include "tests/common/DrawCostLessons.h"
#include "tests/common/FaceSearches.h"
#include "tests/common/TestAppDir.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPicture>
#include <QTextCursor>
#include <QElapsedTimer>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

FigureContainer *table(int rows, int columns)
{
    auto *grid = new Tables(Qt::black, 2, rows, columns);
    grid->toDraw_MouseDown(nullptr, QPointF(100, 100));
    grid->toDraw_MouseMove(nullptr, QPointF(1800, 1000), nullptr);
    grid->toDraw_MouseUp(nullptr, QPointF(1800, 1000));
    return DrawCost::placed(grid);
}

// A scale instrument stretched to 51,200 pixels, placed so that both ends of
// its scale lie far off the board.
FigureContainer *stretched(CScaleInstrument *instrument)
{
    instrument->setRect();
    return instrument;
}

// Compasses whose unit ends in a Malayalam digit, which no installed font
// has: laying out its reading makes the font library look through every
// installed face.
FigureContainer *compassWithUncoveredReading()
{
    auto *compass = new Dividers(QColor(200, 40, 90), 4, QStringLiteral("m\u0d6d"), 1, 0);
    for (const QPointF &p : {QPointF(900, 500), QPointF(1200, 560), QPointF(840, 800)})
        compass->toDraw_MouseDown(nullptr, p);
    compass->setRect();
    return compass;
}

// A bar chart whose title, axis titles, item titles and legend are written
// in Malayalam, which no installed font has.
FigureContainer *chartWithUncoveredTexts()
{
    const QString text = QStringLiteral("\u0d2e\u0d3e\u0d7c\u0d15\u0d4d\u0d15\u0d4d");
    auto *chart = new PieBar(text, 1, 400, 200, 900, 650, Qt::white, false, 1);
    chart->setXTitleString(text);
    chart->setYTitleString(text);
    for (int i = 0; i < 4; ++i)
        chart->AddPieItemOrBarItem(1, float(2 + 3 * i), QColor(60 * i, 120, 200), text + QString::number(i));
    chart->setTitleLegondValue(0);
    return DrawCost::placed(chart);
}

// Texts as the editor makes them, each a few lines of mixed formats: sizes,
// weights, slants, colours and a second script, ten to a row.
QByteArray richTexts(int count)
{
    QList<FigureContainer *> texts;
    for (int i = 0; i < count; ++i) {
        LessonTextDocument written;
        QTextCursor cursor(&written);
        const QStringList words = {QStringLiteral("Photosynthesis"), QStringLiteral("makes"),
                                   QStringLiteral("\u0645\u0631\u062d\u0628\u0627"), QStringLiteral("sugar"),
                                   QStringLiteral("from light,"), QStringLiteral("water and"),
                                   QStringLiteral("\u05e9\u05dc\u05d5\u05dd"), QStringLiteral("air.")};
        for (int w = 0; w < 24; ++w) {
            QTextCharFormat format;
            format.setFontPointSize(12 + (i + w) % 4 * 4);
            format.setFontWeight(w % 3 == 0 ? QFont::Bold : QFont::Normal);
            format.setFontItalic(w % 5 == 0);
            format.setForeground(QColor::fromHsv((i * 37 + w * 53) % 360, 200, 160));
            cursor.insertText(words.at((i + w) % words.size()) + (w % 8 == 7 ? QStringLiteral("\n")
                                                                               : QStringLiteral(" ")),
                              format);
        }
        const QString html = TextRecording::boundedHtml(&written);
        QPicture *recording = TextRecording::record(&written);
        auto *fc = new FigureContainer(
            new StringText(html, recording, 20 + (i % 10) * 190, 20 + (i / 10) * 52, QSize(180, 160)));
        fc->setSelected(false);
        texts << fc;
    }
    return DrawCost::lessonWithAll(texts);
}

struct Case
{
    const char *name;
    std::function<FigureContainer *()> make;
    // Points drawn: path points times colour bands (cells for a table, scale
    // marks for an instrument).
    qint64 points;
    // Done before each timed paint, outside the time.
    std::function<void()> beforeEachRun = {};
    // A lesson file's own bytes, in place of a made figure.
    QByteArray file = {};
    // A lesson of several figures, made when the case runs.
    std::function<QByteArray()> lesson = {};
};

// The lesson of a case as the program writes it: a white page holding its
// figure, or nothing; or the file given.
QByteArray lessonOf(const Case &c)
{
    if (!c.file.isEmpty())
        return c.file;
    if (c.lesson)
        return c.lesson();
    FigureContainer *figure = c.make();
    return figure ? DrawCost::lessonWith(figure) : DrawCost::lessonBytes(new TPageAttr(Qt::white));
}

} // namespace

int main(int argc, char **argv)
{
    BoardScreen screen;
    QApplication app(argc, argv);
    TestAppDir appDir;
    registerInstrumentKinds();
    const bool write = argc > 2 && QByteArray(argv[1]) == "--write";
    const bool fromObject = argc > 2 && QByteArray(argv[1]) == "--object";
    const bool fromFile = (argc > 2 && QByteArray(argv[1]) == "--file") || fromObject;
    const int runs = fromFile ? (argc > 3 ? qMax(1, QByteArray(argv[3]).toInt()) : 3)
        : argc > 1 && !write ? qMax(1, QByteArray(argv[1]).toInt()) : 5;
    const QByteArray only = argc > 2 && !write && !fromFile ? QByteArray(argv[2]) : QByteArray();

    using namespace DrawCost;
    std::vector<Case> cases = {
        {"empty page", [] { return nullptr; }, 0},
        {"pencil, 3 points, one far off, width 4", [] { return farPencil(); }, 3},
        {"fountain pen, 3 points, one far off", farFountainPen, 3},
        {"row pen, 3 points, one far off", farRowPen, 3},
        {"elastic line, 3 points, one far off", [] { return farElasticLine(); }, 3},
        {"fill figure, 3 points, one far off", farFill, 3},
        {"row brush, 3 points x 16 colours, width 1000", widestRowBrush, 3 * 16},
        {"pencil scribble, 4,000 points, width 8", [] { return scribbledPencil(4000, 8); }, 4000},
        {"row brush scribble, 4,000 points x 16 colours, width 8",
         [] { return scribbledRowBrush(4000, 8); }, 4000 * 16},
        // Once over its area (91 legs of 100 points): every point lays
        // fresh ink; the longer scribbles go over the same area six times
        // more.
        {"pencil scribble, 9,100 points (once over), width 8", [] { return scribbledPencil(9100, 8); }, 9100},
        {"pencil scribble, 62,500 points, width 8", [] { return scribbledPencil(62500, 8); }, 62500},
        {"pencil scribble, 9,100 points (once over), width 20", [] { return scribbledPencil(9100, 20); }, 9100},
        {"pencil scribble, whole board once, 24,975 points, width 8",
         [] { return boardScribbledPencil(24975, 8); }, 24975},
        {"row brush scribble, 62,500 points x 16 colours, width 8",
         [] { return scribbledRowBrush(62500, 8); }, 62500 * 16},
        {"pencil scribble, 62,500 points, width 20", [] { return scribbledPencil(62500, 20); }, 62500},
        {"row brush scribble, 62,500 points x 16 colours, width 20",
         [] { return scribbledRowBrush(62500, 20); }, 62500 * 16},
        {"set square of 51,200 px, its right angle on the board",
         [] { return stretched(new RightTriangle45(QColor(0, 255, 0, 102), QStringLiteral("mm"), 0, 100, -50500,
                                                   51200, 51200)); },
         2 * 51200 / 4},
        {"ruler of 51,200 px, its middle on the board",
         [] { return stretched(new Ruler(QColor(255, 255, 0, 102), QStringLiteral("mm"), 0, -25000, 400, 51200,
                                         75)); },
         51200 / 4},
        {"decorative rectangle, sides of 90,800 stars", [] { return farDecorativeRectangle(); }, 4 * 90800},
        // Each side repeats the nine letters as often as a run may hold them.
        {"decorative rectangle, right-to-left letters no font has",
         [] { return farDecorativeRectangle(999000, uncoveredRightToLeftLetters()); }, 4 * 99999},
        {"decorative line, 100,000 characters", [] { return farDecorativeLine(); }, 100000},
        {"decorative line, 100,000 right-to-left letters no font has",
         [] { return farDecorativeLine(499000, uncoveredRightToLeftLetters()); }, 100000},
        {"table, 20 x 20 cells (the most the table bar offers)",
         [] { return table(TkbNowSystemConfig::MaxTableSide, TkbNowSystemConfig::MaxTableSide); },
         TkbNowSystemConfig::MaxTableSide * TkbNowSystemConfig::MaxTableSide},
        {"compass, its reading ending in a character no font has", compassWithUncoveredReading, 0,
         trimFontCache},
        {"bar chart, all its texts in a script no font has", chartWithUncoveredTexts, 0, trimFontCache},
        {"40 straight lines to a far point, width 20", [] { return nullptr; }, 80, {}, {},
         [] { return lessonWithAll(farStraightLines(40, 20)); }},
        {"40 straight lines to a far point, width 1000", [] { return nullptr; }, 80, {}, {},
         [] { return lessonWithAll(farStraightLines(40, 1000)); }},
        {"bar chart of 100,000 ticks squashed flat", chartSquashedFlat, 0},
        {"table, 20 x 20 cells of 2,000 letters no font has", [] { return tableOfUncoveredText(2000); }, 0},
        {"table, 20 x 20 cells of 20,000 letters no font has", [] { return tableOfUncoveredText(20000); }, 0},
        {"table, 20 x 20 cells of 2,000 letters no font has, all differing",
         [] { return tableOfUncoveredText(2000, true); }, 0},
        {"group of 2,000 thin strokes crossing the board", [] { return groupOfCrossingStrokes(2000); }, 5999},
        {"group of 2,000 strokes of 20 points jumping", [] { return groupOfJumpingStrokes(2000); }, 40000},
        {"fill figure, 2,000 short zigzag edges", [] { return zigzagFill(2000); }, 2001},
        {"200 rich texts of a few lines", [] { return nullptr; }, 0, {}, {}, [] { return richTexts(200); }},
        {"the same 2,000 strokes ungrouped", [] { return nullptr; }, 5999, {}, {},
         [] { return lessonWithAll(crossingStrokes(2000)); }},
    };
    for (int style = 31; style <= 45; ++style) {
        static std::vector<std::string> names;
        names.reserve(64);
        names.push_back("plane shape " + std::to_string(style) + " to a far point, width 20");
        cases.push_back({names.back().c_str(), [style] { return farPlaneShape(style, 20); }, 4});
    }
    for (const char *kind : {"row pen", "elastic line", "fill figure", "fountain pen", "writing brush"}) {
        static std::vector<std::string> names;
        names.reserve(64);
        for (const auto &[points, width] : {std::pair<int, int>{2000, 20}, {20000, 20}, {2000, 1000}}) {
            names.push_back(std::string(kind) + ", " + std::to_string(points) + " points jumping, width "
                            + std::to_string(width));
            const QString k = QString::fromLatin1(kind);
            cases.push_back({names.back().c_str(), [k, points = points, width = width] {
                                 return jumpingStroke(k, points, width);
                             },
                             points});
        }
    }

    if (fromFile) {
        // A lesson of one page from elsewhere (a fuzzer's finding, say),
        // measured after the empty page.
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::printf("%s does not open\n", argv[2]);
            return 1;
        }
        cases.resize(1);
        if (fromObject) {
            QBuffer object;
            object.setData(file.readAll());
            object.open(QIODevice::ReadOnly);
            FigureContainer *figure = CFileOpen::readObject(&object);
            if (!figure) {
                std::printf("%s is not an object the reader takes\n", argv[2]);
                return 1;
            }
            cases.push_back({argv[2], [] { return nullptr; }, 0, trimFontCache, DrawCost::lessonWith(figure)});
        } else {
            cases.push_back({argv[2], [] { return nullptr; }, 0, {}, file.readAll()});
        }
    }

    if (write) {
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        if (!folder.mkpath(QStringLiteral("."))) {
            std::fprintf(stderr, "cannot make the folder %s\n", argv[2]);
            return 1;
        }
        int n = 0;
        for (const Case &c : cases) {
            QFile file(folder.filePath(QStringLiteral("drawcost-%1.cdf").arg(++n, 2, 10, QLatin1Char('0'))));
            if (!file.open(QIODevice::WriteOnly) || file.write(lessonOf(c)) <= 0) {
                std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(file.fileName()),
                             qPrintable(file.errorString()));
                return 1;
            }
            std::printf("%s: %s\n", qPrintable(file.fileName()), c.name);
        }
        return 0;
    }

    std::printf("page 1920x1080, best of %d runs; the last column leaves out what the empty page costs\n",
                runs);
    std::printf("%-58s %9s %10s %10s %12s %12s %10s\n", "lesson", "bytes", "CPU ms", "wall ms",
                "CPU ms/M points", "beyond page", "first CPU");
    // The empty page always runs first: the cost of a page with nothing on
    // it (its background, the copy onto the widget) is not the points'.
    double emptyPageCpu = 0;
    // Each case's best processor time and its points, by name.
    std::map<std::string, std::pair<double, qint64>> bestOf;
    for (const Case &c : cases) {
        if (!only.isEmpty() && !QByteArray(c.name).contains(only) && &c != &cases[0])
            continue;
        const QByteArray bytes = lessonOf(c);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        TPageAttrList doc;
        if (bytes.isEmpty() || !CFileOpen::readDocument(&buffer, &doc, nullptr) || doc.getCount() < 1) {
            std::printf("%-58s did not open\n", c.name);
            continue;
        }
        TkbNowSystemConfig config;
        TPageAttr *page = doc.getPageAttr(0);
        QPaintbox canvas(nullptr, 0);
        canvas.resize(1920, 1080);
        canvas.setPageAttri(page);
        canvas.getAcionCategory()->SetNowSystemConfig(&config);
        canvas.getAcionCategory()->SetPageAttri(page);
        canvas.show();
        QCoreApplication::processEvents();

        double bestCpu = 1e30, bestWall = 1e30, firstCpu = -1;
        for (int run = 0; run < runs; ++run) {
            if (c.beforeEachRun)
                c.beforeEachRun();
            QElapsedTimer wall;
            wall.start();
            // Pictures the board's thread left to the render queue are the
            // page's cost too: each run starts without them and ends when the
            // page is drawn whole.
            RenderQueue::instance().clear();
            const double cpu0 = cpuMs();
            canvas.PaintRegion1(0, 0, 1920, 1080);
            canvas.repaint();
            while (RenderQueue::instance().pendingJobs() > 0) {
                RenderQueue::instance().waitForIdle();
                QCoreApplication::processEvents();
                canvas.repaint();
            }
            const double spent = cpuMs() - cpu0;
            if (firstCpu < 0)
                firstCpu = spent;
            bestCpu = qMin(bestCpu, spent);
            bestWall = qMin(bestWall, wall.nsecsElapsed() / 1e6);
        }
        if (&c == &cases[0])
            emptyPageCpu = bestCpu;
        bestOf[c.name] = {bestCpu, c.points};
        if (c.points > 0)
            std::printf("%-58s %9lld %10.1f %10.1f %12.1f %12.1f %10.1f\n", c.name, qint64(bytes.size()),
                        bestCpu, bestWall, bestCpu / (double(c.points) / 1e6),
                        (bestCpu - emptyPageCpu) / (double(c.points) / 1e6), firstCpu);
        else
            std::printf("%-58s %9lld %10.1f %10.1f %12s %12s %10.1f\n", c.name, qint64(bytes.size()), bestCpu,
                        bestWall, "", "", firstCpu);
        std::fflush(stdout);
        canvas.setPageAttri(nullptr);
        canvas.getAcionCategory()->SetPageAttri(nullptr);
    }
    // A scribble's first time over its area lays fresh ink, whose cost
    // grows with the area inked; each time over after that costs by the
    // point. The difference between the long scribble and the one that goes
    // over once is what its further points cost.
    for (const char *width : {"8", "20"}) {
        const std::string once = std::string("pencil scribble, 9,100 points (once over), width ") + width;
        const std::string full = std::string("pencil scribble, 62,500 points, width ") + width;
        const auto o = bestOf.find(once), f = bestOf.find(full);
        if (o != bestOf.end() && f != bestOf.end())
            std::printf("%-58s %42.1f\n",
                        (std::string("  width ") + width + ": each point after the first time over").c_str(),
                        (f->second.first - o->second.first) / (double(f->second.second - o->second.second) / 1e6));
    }
    return 0;
}
