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
#include "document/OrnamentationFigure.h"
#include "document/Pen.h"
#include "document/Pencil.h"
#include "document/RowBrush.h"
#include "document/RowPen.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"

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

} // namespace DrawCost
