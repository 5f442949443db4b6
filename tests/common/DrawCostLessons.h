#pragma once

// Lessons whose drawing once froze the board, each made by the program's own
// writer: figures that reach far off the board, a row brush as wide as the
// reader allows, and long scribbles of the pencil and the row brush. Shared
// by the drawing-cost benchmark and the hostile-file tests.

#include "document/CFileSave.h"
#include "document/CFillAttributeClass.h"
#include "document/ElasticLine.h"
#include "document/FigureContainer.h"
#include "document/FillFigure.h"
#include "document/GeometryPlaneSolid.h"
#include "document/OrnamentationFigure.h"
#include "document/Pen.h"
#include "document/Pencil.h"
#include "document/RowBrush.h"
#include "document/RowPen.h"
#include "document/BrushPen.h"
#include "document/StraightLine.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "instruments/PieBar.h"
#include "instruments/Tables.h"
#include "services/TkbNowSystemConfig.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPainterPath>
#include <cmath>

namespace DrawCost {

// A point no tool puts there, but that moving or scaling a figure can, and
// the reader accepts.
inline QPointF farPoint()
{
    return QPointF(900000, 630000);
}

// The three points of the far figures: two on the board, one far off it.
inline QList<QPointF> farPath()
{
    return {QPointF(200, 300), farPoint(), QPointF(700, 500)};
}

// The same path as it shows on the board: the far point replaced by two
// points on its two segments, well off the board but near enough for any
// painter to stroke exactly. On the board both paths paint alike.
inline QList<QPointF> farPathSeenNear()
{
    const QList<QPointF> far = farPath();
    auto toward = [](QPointF from, QPointF to) {
        const QPointF d = to - from;
        return from + d * (4000.0 / std::hypot(d.x(), d.y()));
    };
    return {far.at(0), toward(far.at(0), far.at(1)), toward(far.at(2), far.at(1)), far.at(2)};
}

template <class Figure>
Figure *drawn(Figure *figure, const QList<QPointF> &points)
{
    figure->toDraw_MouseDown(nullptr, points.first());
    for (int i = 1; i < points.size(); ++i)
        figure->toDraw_MouseMove(nullptr, points.at(i), nullptr);
    figure->toDraw_MouseUp(nullptr, points.last());
    return figure;
}

inline QList<QColor> bandColours(int count, int alpha = 255)
{
    QList<QColor> colours;
    for (int i = 0; i < count; ++i)
        colours << QColor::fromHsv((i * 360) / count, 220, 230, alpha);
    return colours;
}

// A back-and-forth scribble: 8 px between pointer positions, a reversal
// every `leg` of them (the first leg from `from` to the right), each leg 9 px
// below the one before, drifting down along it, wrapping `wrap` px down. The
// default is the drawing-cost lessons' scribble across part of the board.
inline QList<QPointF> scribble(int count, int leg = 100, QPointF from = QPointF(160, 120),
                               double wrap = 820)
{
    QList<QPointF> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int legs = i / leg, step = i % leg;
        const double x = from.x() + 8.0 * ((legs % 2) ? leg - step : step);
        const double y = from.y() + std::fmod(legs * 9.0 + step * (9.0 / leg), wrap) + 6 * std::sin(i * 0.3);
        points << QPointF(x, y);
    }
    return points;
}

// The same over the whole board once: legs of 225 points (1,800 px) from
// (60, 40), as many as `count` makes (111 for 24,975 points); every point
// lays fresh ink.
inline QList<QPointF> boardScribble(int count)
{
    return scribble(count, 225, QPointF(60, 40), 1040);
}

inline FigureContainer *placed(BaseFigure *figure)
{
    auto *fc = new FigureContainer(figure);
    fc->setRect();
    return fc;
}

// Nine right-to-left letters (Mandaic) that no installed font has: their
// copies meet the text engine's items too seldom to be drawn in part.
inline QString uncoveredRightToLeftLetters()
{
    return QStringLiteral("\u0842\u0843\u0844\u0845\u0846\u0847\u0848\u0849\u084a");
}

// A decorative rectangle dragged out to (far, far) from just above the
// board's top left corner, as far as the reader takes: each side repeats its
// star some 90,000 times, and two sides cross the board.
inline FigureContainer *farDecorativeRectangle(double far = 999000, const QString &text = QStringLiteral("\u2605"))
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    auto *rect = new OrnamentationRectangle(text, QColor(200, 40, 40), font);
    rect->toDraw_MouseDown(nullptr, QPointF(60, 40));
    rect->toDraw_MouseMove(nullptr, QPointF(far, far), nullptr);
    rect->toDraw_MouseUp(nullptr, QPointF(far, far));
    return placed(rect);
}

// A decorative line crossing the board from far left to far right: its run
// holds the 100,000 characters a run may hold.
inline FigureContainer *farDecorativeLine(double far = 499000, const QString &text = QStringLiteral("*+"))
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    auto *line = new OrnamentationLine(text, QColor(40, 40, 200), font);
    line->toDraw_MouseDown(nullptr, QPointF(-far, 500));
    line->toDraw_MouseMove(nullptr, QPointF(far, 560), nullptr);
    line->toDraw_MouseUp(nullptr, QPointF(far, 560));
    return placed(line);
}

inline FigureContainer *farPencil(const QList<QPointF> &path = farPath())
{
    return placed(drawn(new Pencil(4, Qt::darkBlue, 0, 0), path));
}

inline FigureContainer *farFountainPen()
{
    return placed(drawn(new Pen(Qt::darkRed, 8), farPath()));
}

inline FigureContainer *farRowPen()
{
    return placed(drawn(new RowPen(QColor(20, 120, 40, 200), 12), farPath()));
}

inline FigureContainer *farElasticLine(const QList<QPointF> &path = farPath())
{
    auto *line = new ElasticLine(QColor(200, 100, 0), 4, 1);
    for (const QPointF &p : path)
        line->AddPoint(p);
    line->setIsClose(true);
    return placed(line);
}

inline FigureContainer *farFill()
{
    QPainterPath region;
    region.moveTo(QPointF(100, 100));
    region.lineTo(farPoint());
    region.lineTo(QPointF(100, 900));
    region.closeSubpath();
    CFillAttributeClass fill(false);
    fill.setFillStyle(1);
    fill.setColorFillColor(QColor(250, 200, 0, 160));
    return placed(new FillFigure(region, &fill));
}

// Three points, 16 colours, the widest pen the reader takes: bands whose
// offsets reach tens of thousands of pixels.
inline FigureContainer *widestRowBrush()
{
    return placed(drawn(new RowBrush(bandColours(16), 1000),
                        {QPointF(300, 300), QPointF(900, 500), QPointF(400, 800)}));
}

inline FigureContainer *scribbledRowBrush(int points, int width, int colours = 16)
{
    return placed(drawn(new RowBrush(bandColours(colours), width), scribble(points)));
}

inline FigureContainer *scribbledPencil(int points, int width)
{
    return placed(drawn(new Pencil(width, Qt::darkBlue, 0, 0), scribble(points)));
}

inline FigureContainer *boardScribbledPencil(int points, int width)
{
    return placed(drawn(new Pencil(width, Qt::darkBlue, 0, 0), boardScribble(points)));
}

// A white page holding the figures, in order.
inline TPageAttr *pageWithAll(const QList<FigureContainer *> &figures)
{
    auto *page = new TPageAttr(Qt::white);
    for (FigureContainer *fc : figures)
        page->getFCList()->append(fc);
    return page;
}

// `count` straight lines `width` pixels wide, each from a point on the board
// to the far point (as a line dragged and then its end moved far off).
inline QList<FigureContainer *> farStraightLines(int count, int width)
{
    QList<FigureContainer *> lines;
    for (int i = 0; i < count; ++i) {
        auto *line = new StraightLine(QColor(30, 60 + 4 * i, 160), width, 0, 0, QStringLiteral("cm"), 1, false,
                                      i % 7);
        const QPointF from(100 + (i * 41) % 1700, 100 + (i * 67) % 900);
        line->toDraw_MouseDown(nullptr, from);
        line->toDraw_MouseMove(nullptr, farPoint(), nullptr);
        line->toDraw_MouseUp(nullptr, farPoint());
        lines << placed(line);
    }
    return lines;
}

// A plane shape of `style` (31 to 45) dragged from the board out to `far`,
// filled with a colour: most of its outline lies far off the board.
inline FigureContainer *farPlaneShape(int style, int width, QPointF far = farPoint())
{
    auto *shape = new GeometryPlaneSolid(QColor(20, 90, 160), width, style, false, 7, QStringLiteral("cm"), 1,
                                         false);
    CFillAttributeClass fill(false);
    fill.setFillStyle(1);
    fill.setColorFillColor(QColor(250, 200, 0, 160));
    shape->set2DFillAttri(&fill);
    shape->toDraw_MouseDown(nullptr, QPointF(300, 200));
    shape->toDraw_MouseMove(nullptr, far, nullptr);
    shape->toDraw_MouseUp(nullptr, far);
    return placed(shape);
}

inline QList<QPointF> jumpingPointsFrom(int count, quint32 seed);

// `count` points jumping back and forth across the whole board, as a pen
// moved faster than the pointer is sampled leaves them.
inline QList<QPointF> jumpingPoints(int count)
{
    return jumpingPointsFrom(count, 12345);
}

// The region a fill figure traced through `points` fills.
inline QPainterPath closedRegion(const QList<QPointF> &points)
{
    QPainterPath region;
    region.moveTo(points.first());
    for (const QPointF &p : points)
        region.lineTo(p);
    region.closeSubpath();
    return region;
}

// One stroke of `kind` ("row pen", "elastic line", "fill figure", "fountain
// pen", "writing brush") through `count` jumping points at `width`.
inline FigureContainer *jumpingStroke(const QString &kind, int count, int width)
{
    const QList<QPointF> points = jumpingPoints(count);
    const QColor colour(40, 110, 60, 220);
    if (kind == QLatin1String("row pen"))
        return placed(drawn(new RowPen(colour, width), points));
    if (kind == QLatin1String("fountain pen"))
        return placed(drawn(new Pen(colour, width), points));
    if (kind == QLatin1String("writing brush"))
        return placed(drawn(new BrushPen(colour, width), points));
    if (kind == QLatin1String("elastic line")) {
        auto *line = new ElasticLine(colour, width, 1);
        for (const QPointF &p : points)
            line->AddPoint(p);
        return placed(line);
    }
    CFillAttributeClass fill(false);
    fill.setFillStyle(1);
    fill.setColorFillColor(colour);
    return placed(new FillFigure(closedRegion(points), &fill));
}

// A group (one container) of `count` thin pencil strokes, each crossing the
// board from its left edge to its right.
inline FigureContainer *groupOfCrossingStrokes(int count, int width = 2)
{
    auto *first = drawn(new Pencil(width, Qt::darkBlue, 0, 0), {QPointF(0, 10), QPointF(1920, 1070)});
    auto *fc = new FigureContainer(first);
    for (int i = 1; i < count; ++i) {
        const double y = 10 + (i * 1060.0) / count;
        fc->addFigure(drawn(new Pencil(width, QColor(i % 200, 40, 120), 0, 0),
                            {QPointF(0, y), QPointF(960, 1070 - y), QPointF(1920, y)}));
    }
    fc->setRect();
    return fc;
}

// `count` points jumping across the board, drawn from `seed` on.
inline QList<QPointF> jumpingPointsFrom(int count, quint32 seed)
{
    QList<QPointF> points;
    points.reserve(count);
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 24);
    };
    for (int i = 0; i < count; ++i)
        points << QPointF(20 + 1880 * next(), 20 + 1040 * next());
    return points;
}

// A group (one container) of `count` thin pencil strokes of `points` points
// each, every point jumping across the board.
inline FigureContainer *groupOfJumpingStrokes(int count, int points = 20, int width = 2)
{
    auto *fc = new FigureContainer(drawn(new Pencil(width, Qt::darkBlue, 0, 0), jumpingPointsFrom(points, 1)));
    for (int i = 1; i < count; ++i)
        fc->addFigure(drawn(new Pencil(width, QColor(i % 200, 40, 120), 0, 0), jumpingPointsFrom(points, 1 + i)));
    fc->setRect();
    return fc;
}

// A fill figure traced back and forth across the board in `edges` short
// edges: each goes 380 pixels down or up and under a pixel across, so
// none is long, yet every row of the band crosses them all.
inline FigureContainer *zigzagFill(int edges = 2000)
{
    QPainterPath region;
    region.moveTo(QPointF(0, 100));
    for (int i = 1; i <= edges; ++i)
        region.lineTo(QPointF(i * 1920.0 / edges, i % 2 ? 480 : 100));
    region.closeSubpath();
    CFillAttributeClass fill(false);
    fill.setFillStyle(1);
    fill.setColorFillColor(QColor(40, 110, 60, 220));
    return placed(new FillFigure(region, &fill));
}

// The same strokes, each in a container of its own (not grouped).
inline QList<FigureContainer *> crossingStrokes(int count, int width = 2)
{
    QList<FigureContainer *> strokes;
    strokes << placed(drawn(new Pencil(width, Qt::darkBlue, 0, 0), {QPointF(0, 10), QPointF(1920, 1070)}));
    for (int i = 1; i < count; ++i) {
        const double y = 10 + (i * 1060.0) / count;
        strokes << placed(drawn(new Pencil(width, QColor(i % 200, 40, 120), 0, 0),
                                {QPointF(0, y), QPointF(960, 1070 - y), QPointF(1920, y)}));
    }
    return strokes;
}

// A bar chart of 100,000 ticks a pixel apart (the most and the closest the
// reader takes), squashed to no height: every tick falls on one line.
inline FigureContainer *chartSquashedFlat()
{
    auto *chart = new PieBar(QStringLiteral("Chart"), 1, 400, 200, 900, 650, Qt::white, false, 1);
    for (int i = 0; i < 4; ++i)
        chart->AddPieItemOrBarItem(1, float(2 + 3 * i), QColor(60 * i, 120, 200), QString::number(i));
    auto &axes = const_cast<AxesPieBar &>(chart->axes());
    axes.tickCount = 100000;
    axes.tickSpacing = 1;
    chart->toExtend(1, 0, QPointF(0, 500));
    return placed(chart);
}

// A table of 20 x 20 cells, each holding `chars` letters of a script no
// installed font has (Malayalam), in one word.
inline FigureContainer *tableOfUncoveredText(int chars, bool eachDifferent = false)
{
    auto *grid = new Tables(Qt::black, 2, TkbNowSystemConfig::MaxTableSide, TkbNowSystemConfig::MaxTableSide);
    grid->toDraw_MouseDown(nullptr, QPointF(100, 100));
    grid->toDraw_MouseMove(nullptr, QPointF(1800, 1000), nullptr);
    grid->toDraw_MouseUp(nullptr, QPointF(1800, 1000));
    const QString letters = QStringLiteral("\u0d2e\u0d3e\u0d7c\u0d15\u0d4d");
    QString text;
    while (text.size() < chars)
        text += letters;
    text.truncate(chars);
    for (int r = 0; r < TkbNowSystemConfig::MaxTableSide; ++r)
        for (int c = 0; c < TkbNowSystemConfig::MaxTableSide; ++c)
            grid->setItemString(r, c, eachDifferent ? QString::number(r * 100 + c) + text : text);
    return placed(grid);
}

// The lesson of this one page, as the program writes it (the lesson takes
// the page).
inline QByteArray lessonBytes(TPageAttr *page)
{
    TPageAttrList doc;
    doc.AddPage(page);
    CFileSave saver;
    saver.toSetPageList(&doc);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!saver.writeDocument(&buffer))
        return QByteArray();
    return bytes;
}

// A white page holding the figure.
inline TPageAttr *pageWith(FigureContainer *fc)
{
    auto *page = new TPageAttr(Qt::white);
    page->getFCList()->append(fc);
    return page;
}

// The lesson of one page holding the figure, as the program writes it.
inline QByteArray lessonWith(FigureContainer *fc)
{
    return lessonBytes(pageWith(fc));
}

// The lesson of one page holding the figures, as the program writes it.
inline QByteArray lessonWithAll(const QList<FigureContainer *> &figures)
{
    return lessonBytes(pageWithAll(figures));
}

} // namespace DrawCost
