/*
 * Keeps a chart figure, either a pie or a set of bars, from its values to its drawing, hit tests
 * and stored record. The layout method turns the item values into title, legend, axis and item
 * geometry in the chart's own coordinates; drawing then scales, turns and moves these onto the
 * page, and toLocal takes page points back. The item list has to hold the class that m_type names,
 * since most code casts by that type alone. Drags work on the item that the last successful
 * getDragType call found. Several setters change data without a new layout, which is then up to
 * the caller.
 */
#include "instruments/PieBar.h"

#include "document/DocStream.h"
#include "document/TextCost.h"
#include "document/ResolvedFont.h"
#include "document/TCustomMath.h"
#include "instruments/CFrameInstrument.h"
#include "instruments/PieBarItem.h"

#include <QDataStream>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.1415927;
// Height factor of the tilted 3D pie. Layout and hit tests divide y by it, while drawing and
// getPieItemIndexCenterPoint multiply, so these places must go on using the same value.
constexpr double kPie3DSquash = 0.65;
// Values and item counts no chart tool produces; a record beyond them is damage.
constexpr qint32 kMaxStoredItems = 100000;

// 2.5 gives 3 and -2.5 gives -3. The value must fit a qint64, which valueTicks ensures by bounding
// it first.
qint64 roundHalfAway(double v)
{
    return qint64(std::round(v));
}

} // namespace

PieBar::PieBar() = default;

PieBar::PieBar(QString title, int type, float x, float y, float w, float h, QColor back,
               bool view3D, int legendValue)
    : m_title(std::move(title)), m_titlePlace(1), m_type(type), m_x(x), m_y(y), m_w(w), m_h(h),
      m_back(back), m_view3D(view3D), m_legendValue(legendValue), m_legend(w, h)
{
}

// The chart owns its items.
PieBar::~PieBar()
{
    clearItems();
}

void PieBar::clearItems()
{
    qDeleteAll(m_items);
    m_items.clear();
}

// The caller takes ownership of the new item.
PieBarItemBasic *PieBar::newItem(bool bar, float value, QColor colour, const QString &title) const
{
    if (bar)
        return new BarItem(value, colour, title);
    return new PieItem(value, colour, title);
}

// Copies field by field, so a new member has to be added here by hand. Items are cloned one by one
// in the same order, which keeps m_currentItem pointing at the matching item. The geometry is
// copied too, so no layout is needed.
BaseFigure *PieBar::Clone()
{
    auto *c = new PieBar(m_title, m_type, m_x, m_y, m_w, m_h, m_back, m_view3D, m_legendValue);
    c->m_titleX = m_titleX;
    c->m_titleY = m_titleY;
    c->m_titlePlace = m_titlePlace;
    c->m_sx = m_sx;
    c->m_sy = m_sy;
    c->m_angle = m_angle;
    c->m_axes = m_axes.Clone();
    c->m_legend = m_legend.Clone();
    c->m_legendPos = m_legendPos;
    for (PieBarItemBasic *i : m_items)
        c->m_items.append(i->Clone());
    c->m_pieCentre = m_pieCentre;
    c->m_currentItem = m_currentItem;
    return c;
}

// ---------------------------------------------------------------- items

void PieBar::AddPieItemOrBarItem(int kind, float value, QColor colour, QString title)
{
    // The kind must agree with m_type: 0 for a slice, anything else for a bar. Layout and drawing
    // cast by m_type without looking at the item.
    m_items.append(newItem(kind != 0, value, colour, title));
    ReSetTitleItemsAxesLegendAttribute(true);
}

// An index out of range is ignored. No layout runs here, so the legend and the other items keep
// their old state until the next one.
void PieBar::DeletePieItemOrBarItem(int i)
{
    if (i >= 0 && i < m_items.size())
        delete m_items.takeAt(i);
}

namespace {
// The data of an item whatever its class.
struct ItemData
{
    // These point into the item itself, so they serve for reading and writing and are good for as
    // long as the item lives.
    float *value;
    QColor *colour;
    QString *title;
};
// Whatever is not a PieItem is taken for a BarItem without a further check.
ItemData dataOf(PieBarItemBasic *item)
{
    if (auto *p = dynamic_cast<PieItem *>(item))
        return {&p->value, &p->colour, &p->title};
    auto *b = static_cast<BarItem *>(item);
    return {&b->value, &b->colour, &b->title};
}
} // namespace

float PieBar::getItemValue(int i) const
{
    return (i >= 0 && i < m_items.size()) ? *dataOf(m_items[i]).value : 0.0f;
}

// Changes the number alone; bar heights, slice angles and ticks follow at the next layout.
void PieBar::setItemValue(int i, float v)
{
    if (i >= 0 && i < m_items.size())
        *dataOf(m_items[i]).value = v;
}

QColor PieBar::getItemColor(int i) const
{
    return (i >= 0 && i < m_items.size()) ? *dataOf(m_items[i]).colour : QColor(Qt::white);
}

void PieBar::setItemColor(int i, QColor c)
{
    if (i >= 0 && i < m_items.size())
        *dataOf(m_items[i]).colour = c;
}

// An index out of range gives a single space, where the colour getter gives white and the value
// getter 0.
QString PieBar::getItemTitle(int i) const
{
    return (i >= 0 && i < m_items.size()) ? *dataOf(m_items[i]).title : QStringLiteral(" ");
}

void PieBar::setItemTitle(int i, QString t)
{
    if (i >= 0 && i < m_items.size())
        *dataOf(m_items[i]).title = std::move(t);
}

// Returns transparency in percent, not the alpha value: alpha 255 gives 0, alpha 128 gives 127 /
// 255, rounded to 50.
int PieBar::getItemAlpha(int i) const
{
    if (i < 0 || i >= m_items.size())
        return 0;
    return int(std::round((255 - dataOf(m_items[i]).colour->alpha()) / 255.0 * 100));
}

// Takes transparency in percent as getItemAlpha returns it: 50 gives 255 - 127 = 128. A percentage
// outside 0 to 100 ends at the nearest limit.
void PieBar::setItemAlpha(int i, int percent)
{
    if (i >= 0 && i < m_items.size())
        dataOf(m_items[i]).colour->setAlpha(qBound(0, 255 - (255 * percent) / 100, 255));
}

// Sets the flag on the chart and its items. The axes' flag and the stretched centre of a 3D pie
// depend on it too, and they follow at the next layout.
void PieBar::SetView3D(bool on)
{
    m_view3D = on;
    for (PieBarItemBasic *i : m_items) {
        if (auto *p = dynamic_cast<PieItem *>(i))
            p->view3D = on;
        else
            static_cast<BarItem *>(i)->view3D = on;
    }
}

// Takes an alpha from 0 to 255, where 255 is opaque, unlike the percentage of setItemAlpha.
void PieBar::setBackColorTran(int alpha)
{
    m_back.setAlpha(qBound(0, alpha, 255));
}

// Besides storing the value it puts the title at the top and the legend at the right, whatever was
// set before. Slices are switched to showing percentages alone; a bar chart gets its axis titles.
void PieBar::setTitleLegondValue(int v)
{
    m_legendValue = v;
    m_titlePlace = 1;
    m_legendPos = 4;
    if (m_type == 0) {
        for (PieBarItemBasic *i : m_items) {
            if (auto *p = dynamic_cast<PieItem *>(i)) {
                p->showTitle = false;
                p->showPercentage = true;
                p->showValue = false;
            }
        }
    } else {
        m_axes.showTitles = true;
    }
    ReSetTitleItemsAxesLegendAttribute(true);
}

// ---------------------------------------------------------------- layout

int PieBar::alphaFromTransparency(int percent)
{
    // Cuts the fraction where the item methods round: 25 percent gives 191.25, so 191, and
    // transparencyFromAlpha turns 191 back into 25.
    return qBound(0, int(percent / 100.0 * (-255.0) + 255.0), 255);
}

int PieBar::transparencyFromAlpha(int alpha)
{
    return qBound(0, int((255 - alpha) / 255.0 * 100.0), 100);
}

// Picks how many ticks the value axis gets, what one tick is worth and how many pixels lie between
// two. `range` is the largest value to show and `span` the pixels available for it.
PieBar::Ticks PieBar::valueTicks(double range, double span)
{
    // Bounded before the cast, as a double too large for a qint64 has no defined result. A
    // fraction is then taken up to the next whole number: 12.3 rounds to 12 and becomes 13.
    qint64 t = roundHalfAway(qBound(-1.0e15, range, 1.0e15));
    if (double(t) < range)
        t += 1;
    if (t <= 2)
        return {2, 1.0f, float(span / 2)};
    // One tick per unit up to 19: a range of 7 over 350 pixels gives 7 ticks, 50 pixels apart.
    if (t <= 19)
        return {int(t), 1.0f, float(span / double(t))};
    // A chart lower than the usual 400 px still gets one tick, never a
    // division by zero.
    const qint64 k = qMax<qint64>(1, roundHalfAway(span / 20.0));
    // From here on the ticks stand 20 pixels apart and their worth grows instead. A range of 250
    // over 300 pixels gives k = 15, q = 16 and a step of 17, reaching 255. Larger quotients go up
    // to a rounder number: 3000 gives q = 200 and a step of 210.
    const qint64 q = t / k;
    qint64 step = q;
    if (q <= 99)
        step = q + 1;
    else if (q >= 101 && q <= 999)
        step = (q / 10) * 10 + 10;
    else if (q >= 1001 && q <= 9999)
        step = (q / 100) * 100 + 100;
    else if (q >= 10001 && q <= 99999)
        step = (q / 1000) * 1000 + 1000;
    else if (q >= 100001 && q <= 999999)
        step = (q / 10000) * 10000 + 10000;
    return {int(qMin<qint64>(k, 100000)), float(step), 20.0f};
}

// The layout. It works in the chart's own coordinates from size, type and values, so position,
// turn and scale play no part. Bars are placed on every run, but slices just with `pieFlag`, which
// recomputes their angles from the values and puts them back on the common centre. Without items
// it leaves the earlier layout as it is.
void PieBar::ReSetTitleItemsAxesLegendAttribute(bool pieFlag)
{
    if (m_items.isEmpty())
        return;
    const bool bar = m_type != 0;
    // Margins around the plot in pixels: left, bottom, two for the right, and top.
    const double X0 = bar ? 130 : 50, Y0 = bar ? 35 : 0, R0 = bar ? 80 : 50, R1 = bar ? 0 : 5,
                 T0 = bar ? 40 : 0;
    // Half the number of characters is a rough offset for centring; toDraw replaces m_titleX with
    // one from the measured width. Other places leave the coordinates alone.
    if (m_titlePlace == 2) {
        m_titleY = m_h - 2.5f;
        m_titleX = m_w / 2 - float(m_title.size() / 2);
    } else if (m_titlePlace == 1) {
        m_titleX = m_w / 2 - float(m_title.size() / 2);
        m_titleY = bar ? 30 : 60;
    }
    // Legend entries are rebuilt in item order, which lets FillItem use the item's index for the
    // legend colour.
    m_legend.titles.clear();
    m_legend.colours.clear();
    double range = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const ItemData d = dataOf(m_items[i]);
        m_legend.titles.append(*d.title);
        m_legend.colours.append(*d.colour);
        // Bars are scaled to the largest value, and slices are shares of the sum.
        range = bar ? qMax(range, double(*d.value)) : range + *d.value;
    }
    switch (m_legendPos) {
    case 1: m_legend.anchorX = m_w / 2; m_legend.anchorY = 35; break;
    case 2: m_legend.anchorX = m_w / 2; m_legend.anchorY = m_h - 5; break;
    case 3: m_legend.anchorX = 2; m_legend.anchorY = m_h / 2; break;
    case 4: m_legend.anchorX = m_w - 5; m_legend.anchorY = m_h / 2; break;
    default: break;
    }
    if (m_legendPos != 0)
        m_legend.position = m_legendPos;
    // A legend at the right shifts the whole plot 35 pixels to the left; the axis keeps its
    // length.
    const double e = m_legendPos == 4 ? -35 : 0;
    m_axes.origin = QPointF(X0 + e, m_h - 5 - Y0);
    m_axes.xLength = float(m_w - X0 - R0 - R1);
    m_axes.yLength = float(m_axes.origin.y() - 25 - T0);
    // Bars keep 20 pixels free above the last tick.
    const Ticks ticks = valueTicks(range, bar ? m_axes.yLength - 20 : m_axes.yLength);
    m_axes.tickCount = ticks.count;
    m_axes.valueStep = ticks.step;
    m_axes.tickSpacing = ticks.spacing;
    const int n = int(m_items.size());
    // Gaps and bars alternate with a gap at both ends. Three bars make 7 divisions, and the bars
    // start at divisions 1, 3 and 5.
    m_axes.xDivisions = 2 * n + 1;
    m_axes.xStep = bar ? (m_axes.xLength - 20) / float(2 * n + 1) : m_axes.xLength / float(2 * n + 1);
    m_axes.tickLength = 5;
    m_axes.view3D = m_view3D;
    m_axes.xLabels.clear();
    const QPointF o = m_axes.origin;
    if (bar) {
        for (int i = 0; i < n; ++i) {
            auto *b = static_cast<BarItem *>(m_items[i]);
            const int k = 2 * i + 1;
            // With a step of 17 and ticks 20 pixels apart, a value of 34 gives a bar 40 pixels
            // high.
            b->barHeight = b->value / m_axes.valueStep * m_axes.tickSpacing;
            b->ReSetPoints(float(k * m_axes.xStep + o.x()), float(o.y()), m_axes.xStep);
            b->view3D = m_view3D;
            m_axes.xLabels.append(b->title);
        }
        return;
    }
    if (!pieFlag)
        return;
    m_pieCentre = QPointF(o.x() + m_axes.xLength / 2.0, o.y() - m_axes.yLength / 2.0);
    // Drawing squashes the y axis, so the centre is stretched beforehand: 130 becomes 200 here and
    // lands on 130 again.
    if (m_view3D)
        m_pieCentre.setY(m_pieCentre.y() / kPie3DSquash);
    // Leaves 35 pixels around the pie: a shorter side of 300 gives a radius of 115.
    const float r = qMin(m_axes.xLength, m_axes.yLength) / 2 - 35;
    float a = 0;
    for (PieBarItemBasic *item : m_items) {
        auto *p = static_cast<PieItem *>(item);
        // A sum near zero gives empty slices instead of a division by zero. Values 1 and 3 give 25
        // percent from 0 to 90 degrees and 75 percent from 90 to 360.
        const float f = std::fabs(range) < 0.000001 ? 0.0f : float(p->value / range);
        p->percentage = f * 100;
        p->startAngle = a;
        p->span = f * 360;
        p->centre = m_pieCentre;
        p->radius = r;
        p->view3D = m_view3D;
        p->squareTopLeft = m_pieCentre - QPointF(r, r);
        // Marks the slice as sitting on the common centre, which getbPieItemsInSameCenterPoint
        // reads.
        p->edgeDrag = true;
        p->ReSetFrStrPosFloat();
        a += p->span;
        m_axes.xLabels.append(p->title);
    }
}

// ---------------------------------------------------------------- drawing

void PieBar::toDraw(QPainter *painter, QBrush *)
{
    painter->save();
    ResolvedFont::setOn(painter, QFont(QStringLiteral("Serif"), 16));
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Points are scaled first, then turned, then moved. toLocal and frameCorners rely on this
    // order. m_angle is in radians, while QTransform expects degrees.
    QTransform t;
    t.translate(m_x, m_y);
    t.rotate(m_angle * 180.0 / kPi);
    t.scale(m_sx, m_sy);
    painter->setTransform(t, true);
    painter->fillRect(QRectF(0, 0, m_w, m_h), m_back);
    if (m_titlePlace != 0) {
        m_titleX = float(m_w / 2 - chartTextSize(m_title, 16).width() / 2);
        painter->setPen(QPen(QBrush(Qt::black), 1));
        ResolvedFont::setOn(painter, QFont(QStringLiteral("Serif"), 16));
        painter->drawText(QPointF(m_titleX, m_titleY), m_title);
    }
    if (m_legendPos != 0)
        m_legend.toDraw(painter);
    painter->setPen(QPen(QBrush(Qt::black), 1));
    if (m_type != 0) {
        m_axes.toDraw(painter);
        for (PieBarItemBasic *i : m_items)
            static_cast<BarItem *>(i)->toDraw(painter);
    } else if (!m_view3D) {
        for (PieBarItemBasic *i : m_items)
            static_cast<PieItem *>(i)->toDraw(painter);
    } else {
        painter->scale(1, kPie3DSquash);
        // Slices with a side wall have to be painted from back to front, so that nearer ones cover
        // those behind. The groups are painted in index order, each from its last slice to its
        // first. Slices 0-80, 80-200, 200-300 and 300-360 come out as 80-200, 0-80, 300-360,
        // 200-300.
        QList<PieItem *> groups[4];
        for (PieBarItemBasic *i : m_items) {
            auto *p = static_cast<PieItem *>(i);
            const float s = p->startAngle, e = p->startAngle + p->span;
            if (s < 90 && e <= 270)
                groups[0].append(p);
            else if (s > 270)
                groups[1].append(p);
            else if (s >= 90 && s <= 270)
                groups[2].append(p);
            else
                groups[3].append(p);
        }
        for (const auto &g : groups) {
            for (auto it = g.rbegin(); it != g.rend(); ++it) {
                (*it)->CalcuateArea();
                (*it)->P_DrawBorder(painter);
            }
        }
        painter->setPen(QPen(QBrush(Qt::black), 1));
        // A loop of its own, so that no border from the first pass can paint over the texts.
        for (PieBarItemBasic *i : m_items) {
            auto *p = static_cast<PieItem *>(i);
            p->P_DrawBorder12(painter);
            p->P_DrawStr3D(painter);
        }
    }
    painter->restore();
}

// ---------------------------------------------------------------- geometry

void PieBar::toMove(float dx, float dy)
{
    m_x += dx;
    m_y += dy;
    // Slices are kept as they are, since their geometry does not depend on the position and a full
    // layout would pull moved ones back to the centre.
    ReSetTitleItemsAxesLegendAttribute(false);
}

void PieBar::toExtend(float fx, float fy, QPointF centre)
{
    // No layout follows, because the items keep their unscaled coordinates.
    TCustomMath::extendTurnedFrame(m_x, m_y, m_sx, m_sy, m_angle, fx, fy, centre);
}

// Both the angle and the origin have to change: the angle alone would turn the chart about its own
// top left corner instead of `centre`.
void PieBar::toRotate(float a, QPointF centre)
{
    a = CFrameInstrument::wrapAngle(a);
    m_angle = CFrameInstrument::wrapAngle(m_angle + a);
    const QPointF p = TCustomMath::getPointRotate(QPointF(m_x, m_y), centre, a);
    m_x = float(p.x());
    m_y = float(p.y());
    ReSetTitleItemsAxesLegendAttribute(false);
}

// Goes around the frame from the origin: top left, top right, bottom right, bottom left as seen
// before turning. Sizes are scaled before the turn, as in toDraw.
void PieBar::frameCorners(QPointF corners[4]) const
{
    const QPointF o(m_x, m_y);
    corners[0] = o;
    corners[1] = TCustomMath::getPointRotate(QPointF(m_x + m_w * m_sx, m_y), o, m_angle);
    corners[2] = TCustomMath::getPointRotate(QPointF(m_x + m_w * m_sx, m_y + m_h * m_sy), o, m_angle);
    corners[3] = TCustomMath::getPointRotate(QPointF(m_x, m_y + m_h * m_sy), o, m_angle);
}

// The upright box around the turned frame. Starting from the first corner keeps it right for a
// mirrored chart, whose scale is negative. A nonzero flag adds a pixel at the left and top and two
// at the right and bottom.
QRectF PieBar::getRectF(int flag)
{
    QPointF c[4];
    frameCorners(c);
    double l = c[0].x(), r = l, t = c[0].y(), b = t;
    for (const QPointF &p : c) {
        l = qMin(l, p.x());
        r = qMax(r, p.x());
        t = qMin(t, p.y());
        b = qMax(b, p.y());
    }
    QRectF box(l, t, r - l, b - t);
    if (flag != 0)
        box.adjust(-1, -1, 2, 2);
    return box;
}

RDefineRectStruct PieBar::getMoreMsgRect()
{
    return RDefineRectStruct::ofTurnedFrame(m_x, m_y, m_w, m_h, m_angle, m_sx, m_sy);
}

// A chart is erased as a whole or not at all: the answer is true when all four corners lie inside
// the path. With the flag set it refuses.
bool PieBar::toEraserPath(QPainterPath *path, QList<BaseFigure *> *, bool flag)
{
    if (flag || !path)
        return false;
    QPointF c[4];
    frameCorners(c);
    return std::all_of(c, c + 4, [path](QPointF p) { return path->contains(p); });
}

// Undoes the drawing transform in reverse: turn back about the origin, then divide by the scale.
// With the chart at (100, 50) and a scale of 2, the page point (140, 90) becomes (20, 20). A scale
// near zero is replaced by a tiny one to avoid dividing by zero.
QPointF PieBar::toLocal(float px, float py) const
{
    const QPointF p = TCustomMath::getPointRotate(QPointF(px, py), QPointF(m_x, m_y), -m_angle);
    const double sx = std::fabs(m_sx) < 1e-9 ? 1e-9 : m_sx;
    const double sy = std::fabs(m_sy) < 1e-9 ? 1e-9 : m_sy;
    return QPointF((p.x() - m_x) / sx, (p.y() - m_y) / sy);
}

// Asks the items first, in list order, and colours the background when none of them takes the
// point. False means the point is outside the chart and nothing changed.
bool PieBar::FillItem(QColor colour, float px, float py)
{
    QPointF local = toLocal(px, py);
    if (m_type != 0) {
        for (int i = 0; i < m_items.size(); ++i) {
            if (static_cast<BarItem *>(m_items[i])->FillItem(colour, local)) {
                // The legend shows the new colour at once, as for a slice,
                // not only after the next layout.
                if (i < m_legend.colours.size())
                    m_legend.colours[i] = QColor(colour.red(), colour.green(), colour.blue(), 255);
                return true;
            }
        }
    } else {
        QPointF q = local;
        // Slices are kept unsquashed, so the point is stretched to match them. The background test
        // further down uses the unstretched point.
        if (m_view3D)
            q.setY(q.y() / kPie3DSquash);
        for (int i = 0; i < m_items.size(); ++i) {
            if (static_cast<PieItem *>(m_items[i])->FillItem(colour, q)) {
                if (i < m_legend.colours.size())
                    m_legend.colours[i] = QColor(colour.red(), colour.green(), colour.blue(), 255);
                return true;
            }
        }
    }
    if (QRectF(0, 0, m_w, m_h).contains(local)) {
        m_back = colour;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- item drags

int PieBar::getDragType(float px, float py)
{
    const QPointF local = toLocal(px, py);
    for (int i = 0; i < m_items.size(); ++i) {
        int code = 0;
        if (m_type != 0) {
            code = static_cast<BarItem *>(m_items[i])->getDragType(local);
        } else {
            QPointF q = local;
            if (m_view3D)
                q.setY(q.y() / kPie3DSquash);
            code = static_cast<PieItem *>(m_items[i])->getDragType(q);
            // Code 7 is passed on as long as all slices share one centre. Once a slice has left
            // it, 9 is returned instead.
            if (code == 7 && !getbPieItemsInSameCenterPoint())
                code = 9;
        }
        if (code != 0) {
            m_currentItem = i;
            return code;
        }
    }
    return 0;
}

// Moves the edge between two neighbouring slices by an angle in radians. The start of the first
// slice and the end of the last have no neighbour in the list, so they stay put.
void PieBar::toRoatePieItem(float a)
{
    if (m_type != 0 || m_currentItem < 0 || m_currentItem >= m_items.size())
        return;
    const auto *current = static_cast<PieItem *>(m_items[m_currentItem]);
    // The edge lies between slices j and j + 1.
    const int j = current->hitEdge == 0 ? m_currentItem - 1 : m_currentItem;
    if (j < 0 || j + 1 >= m_items.size())
        return;
    auto *before = static_cast<PieItem *>(m_items[j]);
    auto *after = static_cast<PieItem *>(m_items[j + 1]);
    // Pie angles run counter-clockwise on a page whose y runs down; a
    // mirrored chart turns the other way.
    const float degrees = float(a * 180.0 / kPi);
    const float d = m_sx * m_sy > 0 ? -degrees : degrees;
    // A step that would make either slice too narrow is dropped whole, not shortened.
    if (before->span + d < MinSpanDegrees || after->span - d < MinSpanDegrees)
        return;
    // What one slice gains the other loses, so the outer edges stay. Spans of 90 and 100 with d =
    // 10 become 100 and 90, and the second now starts at 100 instead of 90.
    before->span += d;
    after->startAngle += d;
    after->span -= d;
    toCalcuValue();
}

// The layout's way back, from spans to values. The sum is taken before the values are overwritten
// and is shared out again: 90 degrees of a sum of 40 gives 25 percent, so 10. The items must be
// slices.
void PieBar::toCalcuValue()
{
    float sum = 0;
    for (PieBarItemBasic *i : m_items)
        sum += static_cast<PieItem *>(i)->value;
    for (PieBarItemBasic *i : m_items) {
        auto *p = static_cast<PieItem *>(i);
        p->percentage = p->span / 360.0f * 100.0f;
        p->value = p->percentage * sum / 100.0f;
        p->ReSetFrStrPosFloat();
        p->CalcuateArea();
    }
}

void PieBar::toMovePieItemOrBarItem(float dx, float dy)
{
    if (m_type == 0 || m_currentItem < 0 || m_currentItem >= m_items.size())
        return;
    auto *bar = static_cast<BarItem *>(m_items[m_currentItem]);
    // The part of the page movement that runs along the chart's own vertical axis; on an unturned
    // chart this is just dy.
    double along = std::cos(double(m_angle)) * dy - std::sin(double(m_angle)) * dx;
    // Upwards on an upright chart raises the bar.
    if (m_sy > 0)
        along = -along;
    const double spacing = m_axes.tickSpacing != 0 ? m_axes.tickSpacing : 1.0;
    // Pixels become value through the tick spacing: 20 pixels up at 20 per tick and a step of 17
    // add 17. The small lower limit keeps the bar above zero.
    const double value = qMax(0.000001, bar->value + along / spacing * m_axes.valueStep);
    // A step past this limit is ignored and the bar keeps its value.
    if (value > 990000)
        return;
    bar->value = float(value);
    bar->whiteOutline = true;
    // The new value can change the scale of the axis, so all bars are placed again.
    ReSetTitleItemsAxesLegendAttribute(false);
}

// Takes the current slice's centre to page coordinates by the same steps as toDraw: squash, scale,
// move, turn. Without a current slice it gives the chart's origin.
QPointF PieBar::getPieItemIndexCenterPoint() const
{
    if (m_currentItem < 0 || m_currentItem >= m_items.size() || m_type != 0)
        return QPointF(m_x, m_y);
    QPointF c = static_cast<PieItem *>(m_items[m_currentItem])->centre;
    if (m_view3D)
        c.setY(c.y() * kPie3DSquash);
    const QPointF scaled(m_x + c.x() * m_sx, m_y + c.y() * m_sy);
    return TCustomMath::getPointRotate(scaled, QPointF(m_x, m_y), m_angle);
}

// True for a pie without slices as well; false for a bar chart.
bool PieBar::getbPieItemsInSameCenterPoint() const
{
    if (m_type != 0)
        return false;
    return std::all_of(m_items.begin(), m_items.end(),
                       [](PieBarItemBasic *i) { return static_cast<PieItem *>(i)->edgeDrag; });
}

// ---------------------------------------------------------------- record

void PieBar::SaveToStream(QDataStream *s)
{
    *s << qint16(FigureType::PieBar) << qint16(0);
    *s << m_title << m_titleX << m_titleY << qint32(m_titlePlace) << qint32(m_type);
    *s << m_x << m_y << m_w << m_h << m_sx << m_sy << m_angle;
    *s << m_back << m_view3D << qint32(m_legendValue);
    // The order of the fields is the format, so LoadFromStream has to change along with this
    // method.
    m_axes.SaveToStream(s);
    m_legend.SaveToStream(s);
    *s << qint32(m_legendPos) << qint32(m_items.size());
    for (PieBarItemBasic *i : m_items)
        i->SaveToStream(s);
    *s << m_pieCentre << qint32(m_currentItem);
}

// Expects the stream to stand past the two leading qint16 values, which SaveToStream writes and
// this does not read. On false the chart may be half filled.
bool PieBar::LoadFromStream(QDataStream *s, float version)
{
    // Loading into a chart in use would otherwise add to its items.
    clearItems();
    DocIn in(s);
    qint32 place = 0, type = 0, legendValue = 0;
    in >> m_title >> m_titleX >> m_titleY >> place >> type;
    in >> m_x >> m_y >> m_w >> m_h >> m_sx >> m_sy >> m_angle;
    in >> m_back >> m_view3D >> legendValue;
    if (!DocStream::ok(s))
        return false;
    m_title = TextCost::label(m_title);
    m_titlePlace = place;
    m_type = type;
    m_legendValue = legendValue;
    m_angle = CFrameInstrument::wrapAngle(m_angle);
    if (!m_axes.LoadFromStream(s, version) || !m_legend.LoadFromStream(s, version))
        return false;
    qint32 legendPos = 0, n = 0;
    *s >> legendPos >> n;
    m_legendPos = legendPos;
    // A bar record is the smaller of the two kinds: value, colour, title
    // length, height, three list counts and two flags.
    constexpr qint64 minItemBytes = 8 + DocStream::ColorBytes + 4 + 8 + 12 + 2;
    // The count is tested before the loop, so a damaged one fails before any item is created.
    if (!DocStream::require(s, n <= kMaxStoredItems) || !DocStream::countFits(s, n, minItemBytes))
        return false;
    for (qint32 i = 0; i < n; ++i) {
        // The class follows from m_type, which keeps the list in line with the casts made
        // elsewhere.
        PieBarItemBasic *item = m_type != 0 ? static_cast<PieBarItemBasic *>(new BarItem())
                                            : new PieItem();
        // Appended before it is loaded, so an item whose record fails still has an owner that
        // deletes it.
        m_items.append(item);
        if (!item->LoadFromStream(s, version))
            return false;
    }
    DocIn tail(s);
    qint32 current = 0;
    tail >> m_pieCentre >> current;
    m_currentItem = current;
    // No layout is run after loading: the axes, legend and pie centre come from the record itself.
    return DocStream::ok(s);
}
