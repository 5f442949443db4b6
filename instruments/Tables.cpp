#include "instruments/Tables.h"

#include "document/CCommonUse.h"
#include "document/CFillAttributeClass.h"
#include "document/DocStream.h"
#include "document/FrameBudget.h"
#include "document/KeptLayout.h"
#include "document/PaintSwitches.h"
#include "document/ResolvedFont.h"
#include "document/TCustomMath.h"
#include "document/TextCost.h"
#include "document/VisibleClip.h"
#include "instruments/CFrameInstrument.h"
#include "services/TkbNowSystemConfig.h"

#include <QDataStream>
#include <QIODevice>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double kPi = 3.1415927;
constexpr double kTiny = 0.000001;
// No table tool makes a grid larger than its bar offers, and a grid that
// large draws in a few milliseconds; a record claiming more is damage (a
// grid of 300 x 300 cells took seconds to stroke).
constexpr qint32 kMaxGridSide = TkbNowSystemConfig::MaxTableSide;

QFont cellFont()
{
    return QFont(QStringLiteral("Serif"), 12);
}

// Texts shorter than this cost little to lay out afresh.
constexpr qsizetype kKeptShortest = 256;
// Characters kept in all, some 60 to 75 bytes each once laid out.
constexpr qsizetype kKeptMost = 1 << 20;

// Lays out `text` as the painter lays out a text drawn into `r` with a
// default text option (words wrapped at the rectangle's width, aligned left),
// and keeps it: carriage returns and tabs as spaces, line feeds as line
// separators, each line placed on a whole pixel below the one before, as many
// as it takes to fill the rectangle's height. Cells holding the same text in
// the same font and size share one layout.
const KeptLayout *keptCellText(QPainter *painter, const QRectF &r, const QString &text)
{
    static KeptLayouts kept(kKeptMost);
    // The font's key leaves out its kerning and hinting, which move glyphs,
    // and its line over the text.
    const QFont &font = painter->font();
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                            .arg(font.key(), QString::number(painter->device()->logicalDpiX()),
                                 QString::number(painter->device()->logicalDpiY()),
                                 QString::number(int(font.kerning())), QString::number(int(font.hintingPreference())),
                                 QString::number(int(font.overline())), QString::number(r.width(), 'g', 17),
                                 QString::number(r.height(), 'g', 17), text);
    if (const KeptLayout *found = kept.find(key))
        return found;
    return kept.keep(key, KeptLayout::layOut(text, font, painter->layoutDirection(), qMax<qreal>(0, r.width()),
                                             r.height()));
}

// Draws the text from its kept layout, as the painter draws it; false when it
// is not kept (the caller has the painter draw it).
bool drawKept(QPainter *painter, const QRectF &r, const QString &text)
{
    // Thumbnails painted on other threads lay their texts out afresh: a
    // layout is not to be drawn from two threads at once. Lines laid out
    // right to left are aligned right: the painter alone does those.
    if (!PaintSwitches::current().keepCellLayouts || text.size() < kKeptShortest || text.size() > kKeptMost
        || !RenderQueue::onBoardThread()
        || painter->layoutDirection() == Qt::RightToLeft || !painter->device())
        return false;
    const KeptLayout *cell = keptCellText(painter, r, text);
    if (!cell->layout)
        return false;
    const bool clip = !r.contains(QRectF(r.x(), r.y(), cell->width, cell->height));
    if (clip) {
        painter->save();
        painter->setClipRect(r, Qt::IntersectClip);
    }
    cell->draw(painter, r.topLeft());
    if (clip)
        painter->restore();
    return true;
}


// The part of `text` a cell paints into `r` with the painter's font.
QString cellText(const QString &text, QPainter *painter, const QRectF &r)
{
    // What a cell paints is bounded in glyphs and in the work of laying it
    // out, however long its stored text: the marks one letter carries, the
    // glyphs its size allows on the device, and the start that lays out
    // within the budget at the cell's width.
    const qreal size = TextCost::pixelsOf(painter->font());
    const qreal scale = std::sqrt(std::fabs(painter->combinedTransform().determinant()));
    QString shown = TextCost::streamSafe(text);
    const qint64 glyphs = TextCost::glyphsToPaint(size * scale);
    if (shown.size() > glyphs) {
        shown.truncate(glyphs);
        if (shown.back().isHighSurrogate())
            shown.chop(1);
    }
    return TextCost::affordablePart(shown, size, std::fabs(r.width()));
}

} // namespace

// ---------------------------------------------------------------- cell

TableItem::TableItem() : font(cellFont()) {}

TableItem::TableItem(float cx, float cy, float w, float h)
    : x(cx), y(cy), width(w), height(h), font(cellFont())
{
}

TableItem::TableItem(const TableItem *o)
    : x(o->x), y(o->y), width(o->width), height(o->height), selected(o->selected), font(o->font),
      text(o->text), hitEdge(o->hitEdge)
{
}

QRectF TableItem::textRect(float sx, float sy, float insetX, float insetY) const
{
    double rx = x * std::fabs(sx) + insetX;
    double ry = y * std::fabs(sy) + insetY;
    const double rw = width * std::fabs(sx) - insetX;
    const double rh = height * std::fabs(sy) - insetY;
    if (sx < 0)
        rx = 2 * insetX - rx - rw;
    if (sy < 0)
        ry = 2 * insetY - ry - rh;
    return QRectF(rx, ry, rw, rh);
}

void TableItem::DrawStringInRect(QPainter *painter, float sx, float sy, float insetX, float insetY,
                                 const QRectF &shown)
{
    if (text.isEmpty())
        return;
    const QRectF r = textRect(sx, sy, insetX, insetY);
    painter->setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    ResolvedFont::setOn(painter, font);
    // The text is cut to its rectangle once it overflows it, and lies
    // within it otherwise (its glyphs reaching out by less than a line).
    const qreal reach = 2 * QFontMetricsF(painter->font()).height() + 2;
    if (shown.isValid() && !shown.intersects(r.normalized().adjusted(-reach, -reach, reach, reach)))
        return;
    const double size = TextCost::pixelsOf(font);
    const double area = FrameBudget::deviceArea(painter);
    const double pixels = size * FrameBudget::scaleOf(painter);
    FrameBudget::Paint paint;
    QDataStream out(&paint.content, QIODevice::WriteOnly);
    out << QByteArray("cell") << FrameBudget::digestOf(text) << font.toString() << r;
    paint.bounds = r.normalized().adjusted(-reach, -reach, reach, reach);
    // Counted only while counting is cheap: a longer text is made off the
    // board's thread whatever it holds.
    if (text.size() > FrameBudget::kCountedChars) {
        paint.bound = std::numeric_limits<qint64>::max();
    } else {
        const TextCost::Contents contents = TextCost::plainContents(text);
        paint.bound = FrameBudget::textBound(contents, pixels, area, true);
    }
    paint.direct = [this, r](QPainter *p) {
        const QString part = shownText(p, r);
        if (!drawKept(p, r, part))
            p->drawText(r, part, QTextOption());
    };
    paint.fromCopies = [copy = text, described = font.toString(), r](QPainter *p) {
        QFont own;
        own.fromString(described);
        p->setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        p->setFont(own);
        p->drawText(r, cellText(copy, p, r), QTextOption());
    };
    // The grid shows where the text will be.
    paint.draw(painter);
}

QString TableItem::shownText(QPainter *painter, const QRectF &r) const
{
    return cellText(text, painter, r);
}

qint64 TableItem::layoutCost(float sx, float sy, float insetX, float insetY) const
{
    if (text.isEmpty())
        return 0;
    // Painting cuts the text to the start that lays out within the budget.
    const qint64 whole = TextCost::plainCost(TextCost::streamSafe(text), TextCost::pixelsOf(font),
                                             std::fabs(textRect(sx, sy, insetX, insetY).width()));
    return std::min(whole, TextCost::kBudget);
}

bool TableItem::getbInRect(float px, float py) const
{
    return px >= x && px <= x + width && py >= y && py <= y + height;
}

// ---------------------------------------------------------------- table

Tables::Tables() : m_fill(new CFillAttributeClass(false)) {}

Tables::Tables(QColor lineColour, int lineWidth, int rows, int columns)
    : m_lineColour(lineColour), m_lineWidth(lineWidth), m_rows(qBound(0, rows, int(kMaxGridSide))),
      m_columns(qBound(0, columns, int(kMaxGridSide))), m_fill(new CFillAttributeClass(false))
{
    m_fill->setFillStyle(0);
}

Tables::~Tables()
{
    delete m_fill;
}

BaseFigure *Tables::Clone()
{
    auto *t = new Tables(m_lineColour, m_lineWidth, m_rows, m_columns);
    t->CopyPageBackColorAttri(this);
    t->m_x = m_x;
    t->m_y = m_y;
    t->m_sx = m_sx;
    t->m_sy = m_sy;
    t->m_angle = m_angle;
    t->setFillAttribute(m_fill);
    for (const TableItem &c : m_cells)
        t->m_cells.append(TableItem(&c));
    t->m_currentCell = m_currentCell;
    return t;
}

int Tables::getPenAlpha() const
{
    return int(std::round((255 - m_lineColour.alpha()) / 255.0 * 100));
}

void Tables::setPenAlpha(int percent)
{
    m_lineColour.setAlpha(qBound(0, 255 - (255 * percent) / 100, 255));
}

void Tables::setFillAttribute(CFillAttributeClass *fill)
{
    if (!fill)
        return;
    // The fill handed in may be our own: copy it before letting go of it.
    CFillAttributeClass *copy = fill->Clone();
    delete m_fill;
    m_fill = copy;
}

int Tables::cellIndex(int row, int col) const
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_columns)
        return -1;
    const qint64 i = qint64(row) * m_columns + col;
    return i < m_cells.size() ? int(i) : -1;
}

QString Tables::getItemString(int row, int col) const
{
    const int i = cellIndex(row, col);
    return i < 0 ? QString() : m_cells[i].text;
}

void Tables::setItemString(int row, int col, QString text)
{
    const int i = cellIndex(row, col);
    if (i >= 0)
        m_cells[i].text = std::move(text);
}

void Tables::setFont(QFont font)
{
    for (TableItem &c : m_cells)
        c.font = font;
}

QFont Tables::getFont() const
{
    return m_cells.isEmpty() ? cellFont() : m_cells.first().font;
}

// ---------------------------------------------------------------- creating drag

void Tables::toDraw_MouseDown(QPainter *, QPointF p)
{
    m_dragStart = p;
    m_current = p;
    m_x = float(p.x());
    m_y = float(p.y());
    const double w = m_lineWidth;
    m_previousRect = QRectF(p.x() - w, p.y() - w, 2 * w, 2 * w);
    m_drawRegion = m_previousRect;
    if (m_rows >= 1 && m_columns >= 1) {
        for (int i = 0; i < m_rows * m_columns; ++i)
            m_cells.append(TableItem(float(p.x()), float(p.y()), 1, 1));
    }
}

void Tables::toDraw_MouseMove(QPainter *, QPointF q, QBrush *)
{
    m_current = q;
    const double dx = std::fabs(q.x() - m_dragStart.x());
    const double dy = std::fabs(q.y() - m_dragStart.y());
    if (std::hypot(dx, dy) < kTiny || dx < kTiny || dy < kTiny || m_rows == 0 || m_columns == 0)
        return;
    m_x = float(qMin(m_dragStart.x(), q.x()));
    m_y = float(qMin(m_dragStart.y(), q.y()));
    float cw = float(dx / m_columns);
    if (cw < MinCellSize) {
        m_sx = cw / MinCellSize;
        cw = MinCellSize;
    } else {
        m_sx = 1;
    }
    float rh = float(dy / m_rows);
    if (rh < MinCellSize) {
        m_sy = rh / MinCellSize;
        rh = MinCellSize;
    } else {
        m_sy = 1;
    }
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            const int i = cellIndex(r, c);
            if (i >= 0)
                m_cells[i] = TableItem(c * cw, r * rh, cw, rh);
        }
    }
    const double w = m_lineWidth;
    const QRectF current(m_x - w, m_y - w, dx + 2 * w, dy + 2 * w);
    m_drawRegion = m_previousRect.united(current);
    m_previousRect = current;
}

void Tables::toDraw_MouseUp(QPainter *, QPointF)
{
    // A drag without extent across or down leaves no grid: its cells were
    // never laid out, or lie on one line.
    const double dx = std::fabs(m_current.x() - m_dragStart.x());
    const double dy = std::fabs(m_current.y() - m_dragStart.y());
    if (std::hypot(dx, dy) < kTiny || dx < kTiny || dy < kTiny)
        m_cells.clear();
}

// ---------------------------------------------------------------- drawing

QPointF Tables::toPage(QPointF local) const
{
    const QPointF scaled(local.x() * m_sx, local.y() * m_sy);
    const QPointF turned = TCustomMath::getPointRotate(scaled, QPointF(0, 0), m_angle);
    return QPointF(m_x + turned.x(), m_y + turned.y());
}

bool Tables::cellCorners(const TableItem &c, const QRectF &visible, QPointF corners[4]) const
{
    corners[0] = toPage(QPointF(c.x, c.y));
    corners[1] = toPage(QPointF(c.x, c.y + c.height));
    corners[2] = toPage(QPointF(c.x + c.width, c.y + c.height));
    corners[3] = toPage(QPointF(c.x + c.width, c.y));
    if (!visible.isValid())
        return true;
    const QRectF box = QPolygonF({corners[0], corners[1], corners[2], corners[3]}).boundingRect();
    return box.intersects(visible) || visible.contains(box.topLeft());
}

QPainterPath Tables::gridPath(const QRectF &visible) const
{
    QPainterPath path;
    QPointF p[4];
    for (const TableItem &c : m_cells) {
        if (!cellCorners(c, visible, p))
            continue;
        path.moveTo(p[0]);
        path.lineTo(p[1]);
        path.lineTo(p[2]);
        path.lineTo(p[3]);
        path.closeSubpath();
    }
    return path;
}

void Tables::toDraw(QPainter *painter, QBrush *)
{
    painter->save();
    if (!FbWindowMode)
        painter->setRenderHint(QPainter::Antialiasing, true);
    // Cells wholly out of sight neither fill nor stroke anything that shows.
    const QRectF visible = VisibleClip::area(painter, m_lineWidth);
    if (m_fill && m_fill->getFillStyle() != 0)
        m_fill->toFill(painter, gridPath(visible), gridPath().boundingRect());
    QTransform t;
    t.translate(m_x, m_y);
    t.rotate(m_angle * 180.0 / kPi);
    painter->setTransform(t, true);
    const QRectF shown = VisibleClip::area(painter, 0);
    for (TableItem &c : m_cells)
        c.DrawStringInRect(painter, m_sx, m_sy, float(m_lineWidth), float(m_lineWidth), shown);
    painter->setTransform(t.inverted(), true);
    const QColor colour = FbAntiColor ? CCommonUse::getReverseColor(m_lineColour, FPageBackColor)
                                      : m_lineColour;
    painter->setPen(QPen(QBrush(colour), m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(gridPath(visible));
    painter->restore();
}

// ---------------------------------------------------------------- geometry

void Tables::toMove(float dx, float dy)
{
    m_x += dx;
    m_y += dy;
}

void Tables::toExtend(float fx, float fy, QPointF centre)
{
    TCustomMath::extendTurnedFrame(m_x, m_y, m_sx, m_sy, m_angle, fx, fy, centre);
}

void Tables::toRotate(float a, QPointF centre)
{
    a = CFrameInstrument::wrapAngle(a);
    m_angle = CFrameInstrument::wrapAngle(m_angle + a);
    const QPointF p = TCustomMath::getPointRotate(QPointF(m_x, m_y), centre, a);
    m_x = float(p.x());
    m_y = float(p.y());
}

QRectF Tables::getRectF(int)
{
    if (m_cells.isEmpty())
        return QRectF(m_x, m_y, 0, 0);
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    for (const TableItem &c : m_cells) {
        for (const QPointF &q : {QPointF(c.x, c.y), QPointF(c.x, c.y + c.height),
                                 QPointF(c.x + c.width, c.y + c.height), QPointF(c.x + c.width, c.y)}) {
            const QPointF p = toPage(q);
            l = qMin(l, p.x());
            t = qMin(t, p.y());
            r = qMax(r, p.x());
            b = qMax(b, p.y());
        }
    }
    return QRectF(l, t, r - l, b - t);
}

QSizeF Tables::extent() const
{
    double r = 0, b = 0;
    for (const TableItem &c : m_cells) {
        r = qMax(r, double(c.x + c.width));
        b = qMax(b, double(c.y + c.height));
    }
    return QSizeF(r, b);
}

RDefineRectStruct Tables::getMoreMsgRect()
{
    const QSizeF e = extent();
    return RDefineRectStruct(QRectF(m_x, m_y, e.width() * m_sx, e.height() * m_sy), m_angle, 1.0f, 1.0f);
}

void Tables::frameCorners(QPointF c[4]) const
{
    const QSizeF e = extent();
    const QPointF o(m_x, m_y);
    c[0] = o;
    c[1] = TCustomMath::getPointRotate(QPointF(m_x + e.width() * m_sx, m_y), o, m_angle);
    c[2] = TCustomMath::getPointRotate(QPointF(m_x + e.width() * m_sx, m_y + e.height() * m_sy), o, m_angle);
    c[3] = TCustomMath::getPointRotate(QPointF(m_x, m_y + e.height() * m_sy), o, m_angle);
}

bool Tables::toEraserPath(QPainterPath *path, QList<BaseFigure *> *, bool flag)
{
    if (flag || !path || m_cells.isEmpty())
        return false;
    QPointF c[4];
    frameCorners(c);
    return std::all_of(c, c + 4, [path](QPointF p) { return path->contains(p); });
}

int Tables::getDragType(float px, float py)
{
    QPointF p = TCustomMath::getPointRotate(QPointF(px, py), QPointF(m_x, m_y), -m_angle);
    p -= QPointF(m_x, m_y);
    const double lx = std::fabs(m_sx) < 1e-9 ? 0 : p.x() / m_sx;
    const double ly = std::fabs(m_sy) < 1e-9 ? 0 : p.y() / m_sy;
    if (lx < 10 || ly < 10)
        return 0;
    for (int i = 0; i < m_cells.size(); ++i) {
        TableItem &c = m_cells[i];
        if (!c.getbInRect(float(lx), float(ly)))
            continue;
        m_currentCell = i;
        if (lx - c.x < 10) { c.hitEdge = 1; return 11; }
        if (c.x + c.width - lx < 10) { c.hitEdge = 2; return 11; }
        if (ly - c.y < 10) { c.hitEdge = 3; return 10; }
        if (c.y + c.height - ly < 10) { c.hitEdge = 4; return 10; }
        return 0;
    }
    return 0;
}

void Tables::SetAllSelect(bool on)
{
    for (TableItem &c : m_cells)
        c.selected = on;
}

QPointF Tables::getRightBottomPoint() const
{
    QPointF c[4];
    frameCorners(c);
    return c[2];
}

// ---------------------------------------------------------------- record

void Tables::SaveToStream(QDataStream *s)
{
    *s << qint16(FigureType::Tables) << qint16(0);
    *s << m_lineColour << qint32(m_lineWidth);
    *s << m_x << m_y << m_sx << m_sy << m_angle;
    *s << qint32(m_rows) << qint32(m_columns);
    m_fill->SaveToStream(s);
    *s << qint32(m_cells.size());
    for (const TableItem &c : m_cells)
        *s << c.x << c.y << c.width << c.height << c.selected << c.font << c.text;
}

qint64 Tables::layoutCost()
{
    // Each cell within the budget, and cells no more than the grid holds.
    qint64 total = 0;
    for (const TableItem &c : std::as_const(m_cells))
        total += c.layoutCost(m_sx, m_sy, float(m_lineWidth), float(m_lineWidth));
    return total;
}

bool Tables::LoadFromStream(QDataStream *s, float version)
{
    m_cells.clear();
    DocIn in(s);
    qint32 width = 0, rows = 0, columns = 0;
    in >> m_lineColour >> DocStream::penWidth(width);
    in >> m_x >> m_y >> m_sx >> m_sy >> m_angle >> rows >> columns;
    if (!DocStream::ok(s))
        return false;
    m_lineWidth = width;
    m_angle = CFrameInstrument::wrapAngle(m_angle);
    if (!DocStream::require(s, rows >= 1 && columns >= 1 && rows <= kMaxGridSide && columns <= kMaxGridSide))
        return false;
    m_rows = rows;
    m_columns = columns;
    auto *fill = new CFillAttributeClass(false);
    if (!fill->LoadFromStream(s, version)) {
        delete fill;
        return false;
    }
    delete m_fill;
    m_fill = fill;
    qint32 n = 0;
    *s >> n;
    // Four doubles, a flag, a font and a string length at the least.
    constexpr qint64 minCellBytes = 4 * DocStream::FloatBytes + 1 + 8 + 4;
    if (!DocStream::require(s, n == rows * columns) || !DocStream::countFits(s, n, minCellBytes))
        return false;
    for (qint32 i = 0; i < n && DocStream::ok(s); ++i) {
        TableItem c;
        in >> c.x >> c.y >> c.width >> c.height >> c.selected >> c.font >> c.text;
        m_cells.append(c);
    }
    if (!DocStream::ok(s)) {
        m_cells.clear();
        return false;
    }
    return true;
}
