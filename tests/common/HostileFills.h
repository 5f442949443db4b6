#pragma once

// Lessons of many fill figures, each cheap enough to fill alone, that
// together once took seconds a paint: zigzags, stars, spirals and wide
// combs, each tuned to cost a draw nearly all it may spend on one fill.
// Made with the program's own writer; shared by the page tests, the
// benchmark and the fuzzing seeds.

#include "document/CFileSave.h"
#include "document/CFillAttributeClass.h"
#include "document/FigureContainer.h"
#include "document/FillCost.h"
#include "document/FillFigure.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace HostileFills {

enum class Shape {
    Zigzag,     // short edges up and down, every row crossing them all
    TallZigzag, // edges as tall as the board
    Star,       // many points between two radii
    Spiral,     // a thin band wound round the centre
    Comb,       // 256 edges crossing the board, then short ones back
};

inline QStringList shapeNames()
{
    return {QStringLiteral("zigzag"), QStringLiteral("tall zigzag"), QStringLiteral("star"),
            QStringLiteral("spiral"), QStringLiteral("comb")};
}

// The outline of one such figure of `size` (edges, points or turns),
// shifted by `shift` pixels so that copies do not lie exactly on one
// another.
inline QPolygonF outline(Shape shape, int size, QPointF shift = QPointF())
{
    QPolygonF p;
    switch (shape) {
    case Shape::Zigzag:
    case Shape::TallZigzag: {
        const double rows = shape == Shape::Zigzag ? 380 : 1060;
        const QPointF from(60, shape == Shape::Zigzag ? 100 : 10);
        p << from;
        for (int i = 1; i <= size; ++i)
            p << from + QPointF(i * 1800.0 / size, (i % 2) * rows);
        break;
    }
    case Shape::Star:
        for (int i = 0; i < 2 * size; ++i) {
            const double a = M_PI * i / size;
            const double r = i % 2 ? 40 : 520;
            p << QPointF(960 + r * std::cos(a), 540 + r * std::sin(a));
        }
        break;
    case Shape::Spiral: {
        QPolygonF back;
        const int n = size * 64;
        for (int i = 0; i <= n; ++i) {
            const double a = 2 * M_PI * i / 64;
            const double r = 20 + 500.0 * i / n;
            p << QPointF(960 + r * std::cos(a), 540 + r * std::sin(a));
            back.prepend(QPointF(960 + (r + 0.6) * std::cos(a), 540 + (r + 0.6) * std::sin(a)));
        }
        p += back;
        break;
    }
    case Shape::Comb: {
        for (int i = 0; i < 256; ++i)
            p << QPointF(40 + i * 7.0, i % 2 ? 1070 : 10);
        const QPointF end = p.last();
        for (int i = 1; i <= size; ++i)
            p << QPointF(end.x() - i * (end.x() - 40) / size, end.y() + (i % 2 ? -30 : 0));
        break;
    }
    }
    p.translate(shift);
    return p;
}

// What a board-sized draw at zoom 1 estimates filling the outline with
// antialiasing costs, as a fill figure weighs it against the paint's budget:
// whole, or in tiles at their worst where tiles are the cheaper.
inline double antialiasedCost(const QPolygonF &p)
{
    QPolygonF closed = p;
    closed << p.first();
    const QList<FillCost::Part> parts{{closed.constData(), int(closed.size())}};
    const FillCost::Shape s = FillCost::measure(parts, QTransform(), QRectF(-2, -2, 1924, 1084));
    const double whole = FillCost::whole(s), tiles = FillCost::tiles(s, 64, 32);
    return tiles < whole ? FillCost::kTilesAtWorst * tiles : whole;
}

// The size (edges, points, turns) that brings the shape's antialiased fill
// nearest under `cost` (the most a draw spends on one fill, by default).
inline int sizeCosting(Shape shape, double cost = FillCost::kBudget)
{
    int low = shape == Shape::Comb ? 2 : 4, high = low;
    while (high < (1 << 20) && antialiasedCost(outline(shape, high)) <= cost)
        high *= 2;
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        (antialiasedCost(outline(shape, mid)) <= cost ? low : high) = mid;
    }
    return low;
}

inline FigureContainer *fillOf(const QList<QPolygonF> &parts, QColor colour)
{
    QPainterPath region;
    for (const QPolygonF &p : parts) {
        region.addPolygon(p);
        region.closeSubpath();
    }
    CFillAttributeClass fill(false);
    fill.setFillStyle(1);
    fill.setColorFillColor(colour);
    auto *fc = new FigureContainer(new FillFigure(region, &fill));
    fc->setRect();
    return fc;
}

// `count` fill figures of the shape, each of `size`, a pixel apart and in
// changing colours.
inline QList<FigureContainer *> fills(Shape shape, int count, int size)
{
    QList<FigureContainer *> out;
    for (int i = 0; i < count; ++i)
        out << fillOf({outline(shape, size, QPointF(i % 17, i % 11))},
                      QColor::fromHsv((i * 47) % 360, 200, 180, 200));
    return out;
}

// The lesson of one page holding the figures, as the program writes it.
inline QByteArray lessonOf(const QList<QList<FigureContainer *>> &pages)
{
    TPageAttrList doc;
    for (const QList<FigureContainer *> &figures : pages) {
        auto *page = new TPageAttr(Qt::white);
        for (FigureContainer *fc : figures)
            page->getFCList()->append(fc);
        doc.AddPage(page);
    }
    CFileSave saver;
    saver.toSetPageList(&doc);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return saver.writeDocument(&buffer) ? bytes : QByteArray();
}

// A lesson of `count` fills of the shape, each as costly as one may be.
inline QByteArray lesson(Shape shape, int count)
{
    return lessonOf({fills(shape, count, sizeCosting(shape))});
}

// A lesson of `count` fills of every shape in turn, on one page.
inline QByteArray mixedLesson(int count)
{
    QList<FigureContainer *> figures;
    const int shapes = int(shapeNames().size());
    QList<int> sizes;
    for (int k = 0; k < shapes; ++k)
        sizes << sizeCosting(Shape(k));
    for (int i = 0; i < count; ++i)
        figures << fillOf({outline(Shape(i % shapes), sizes.at(i % shapes), QPointF(i % 17, i % 11))},
                          QColor::fromHsv((i * 47) % 360, 200, 180, 200));
    return lessonOf({figures});
}

} // namespace HostileFills
