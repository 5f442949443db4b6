#include "instruments/ChartAxesLegend.h"

#include "document/DocStream.h"
#include "document/TextCost.h"
#include "document/ResolvedFont.h"
#include "document/VisibleClip.h"

#include <QDataStream>
#include <QFont>
#include <QPainter>
#include <QPaintDevice>
#include <QPainterPath>
#include <QTransform>
#include <cmath>

namespace {

// Above what the tick layout can give for any sum of values it is handed.
constexpr double kMaxValueStep = 1.0e16;

QFont chartFont(int points)
{
    return QFont(QStringLiteral("Serif"), points);
}

QPen axesPen(QColor colour, qreal width)
{
    // An axes colour nobody set draws as opaque black.
    const QColor c = colour.isValid() ? colour : QColor(Qt::black);
    return QPen(QBrush(c), width, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
}

bool readStrings(QDataStream *s, QStringList *list)
{
    qint32 n = 0;
    *s >> n;
    list->clear();
    // Each string takes at least its four-byte length.
    if (!DocStream::countFits(s, n, 4))
        return false;
    for (qint32 i = 0; i < n && DocStream::ok(s); ++i) {
        QString text;
        *s >> text;
        list->append(TextCost::label(text));
    }
    return DocStream::ok(s);
}

void writeStrings(QDataStream *s, const QStringList &list)
{
    *s << qint32(list.size());
    for (const QString &t : list)
        *s << t;
}

} // namespace

QSizeF chartTextSize(const QString &text, int pointSize)
{
    QPainterPath path;
    path.addText(0, 0, ResolvedFont::of(chartFont(pointSize)), text);
    return path.boundingRect().size();
}

// ---------------------------------------------------------------- axes

AxesPieBar::AxesPieBar(QColor c, float xl, float yl, QPointF o)
    : colour(c), origin(o), xLength(xl), yLength(yl), showTitles(true)
{
}

void AxesPieBar::SaveToStream(QDataStream *s) const
{
    *s << colour << origin << xLength << yLength << xTitle << yTitle << showTitles << valueStep
       << qint32(xDivisions) << qint32(tickCount) << xStep << tickSpacing << tickLength;
    writeStrings(s, xLabels);
    *s << view3D;
}

bool AxesPieBar::LoadFromStream(QDataStream *s, float)
{
    DocIn in(s);
    qint32 divisions = 0, ticks = 0;
    in >> colour >> origin >> xLength >> yLength >> xTitle >> yTitle >> showTitles;
    // The value of one tick is worked out from the sum of the chart's values
    // (up to 100,000 items of up to 1,000,000 each, held to 1e15 by the
    // layout) over the ticks that fit: far beyond the bound of a coordinate.
    double step = 0;
    *s >> step;
    if (!DocStream::require(s, std::isfinite(step) && std::fabs(step) <= kMaxValueStep))
        return false;
    valueStep = float(step);
    in >> divisions >> ticks >> xStep >> tickSpacing >> tickLength;
    // Drawing walks the ticks: a count no chart lays out is damage. A chart
    // of more than 19 ticks places them 20 px apart; ticks piled closer than
    // a pixel (each with its label) are no chart's either.
    if (!DocStream::require(s, ticks >= 0 && ticks <= 100000 && divisions >= 0 && divisions <= 100000
                                   && (ticks <= 19 || std::fabs(tickSpacing) >= 1)))
        return false;
    xDivisions = divisions;
    tickCount = ticks;
    if (!readStrings(s, &xLabels))
        return false;
    *s >> view3D;
    return DocStream::ok(s);
}

void AxesPieBar::toDraw(QPainter *painter)
{
    const double ox = origin.x(), oy = origin.y(), xl = xLength, yl = yLength;
    const double sp = tickSpacing, xs = xStep;
    const int m = tickCount;
    ResolvedFont::setOn(painter, chartFont(12));
    QPainterPath axes;
    axes.moveTo(ox, oy);
    axes.lineTo(ox + xl, oy);
    axes.moveTo(ox + xl, oy);
    axes.lineTo(ox + xl - 10, oy - 5);
    axes.moveTo(ox + xl, oy);
    axes.lineTo(ox + xl - 10, oy + 5);
    axes.moveTo(ox, oy);
    axes.lineTo(ox, oy - yl);
    axes.moveTo(ox, oy - yl);
    axes.lineTo(ox - 5, oy - yl + 10);
    axes.moveTo(ox, oy - yl);
    axes.lineTo(ox + 5, oy - yl + 10);
    painter->setPen(axesPen(colour, 1));
    painter->drawPath(axes);
    // A stored chart may hold up to 100,000 ticks; only those whose line or
    // label can reach what the painter shows are drawn. A label stands within
    // a line height (and its own extent, for its last digits) of its tick.
    // The test is made on the device, where every tick's band is the first
    // one's moved by whole steps: a chart squashed to no height or width
    // (a transform without inverse) is served too.
    const double reach = qAbs(sp) + chartTextSize(QStringLiteral("0"), 12).height() * 3 + 4;
    const QTransform toDevice = painter->deviceTransform();
    // A picture being recorded (or another such device) is not cut.
    QRectF device;
    if (const QPaintDevice *d = painter->device()) {
        const int type = d->devType();
        if ((type == QInternal::Image || type == QInternal::Pixmap || type == QInternal::Widget
             || type == QInternal::Printer)
            && d->width() > 0 && d->height() > 0)
            device = QRectF(0, 0, d->width(), d->height());
    }
    if (device.isValid() && painter->hasClipping() && toDevice.isInvertible())
        device &= toDevice.mapRect(painter->clipBoundingRect());
    double labelWidth = 0;
    for (int i : {1, qMax(1, m)})
        labelWidth = qMax(labelWidth, chartTextSize(QString::asprintf("%.0f", double(valueStep) * i), 12).width());
    const QRectF firstBand = toDevice.mapRect(QRectF(QPointF(ox - 25 - 12 - 1.25 * labelWidth, oy - reach),
                                                     QPointF(ox + qMax(0.0, xl) + 16, oy + reach)))
                                 .adjusted(-2, -2, 2, 2);
    const QPointF step = toDevice.map(QPointF(ox, oy - sp)) - toDevice.map(QPointF(ox, oy));
    auto shows = [&](int i) {
        return !device.isValid() || firstBand.translated(step * i).intersects(device.adjusted(-2, -2, 2, 2));
    };
    // Ticks piled up closer than a quarter of a pixel on the device fall on
    // the same pixels: only every so many of them, and the last, are drawn.
    const double stepLength = std::hypot(step.x(), step.y());
    const int stride = stepLength >= 0.25 ? 1
        : stepLength > 0 ? int(qMin<double>(qMax(m, 1), std::ceil(0.25 / stepLength)))
                         : qMax(m, 1);
    auto drawn = [&](int i, int last) { return (i % stride == 0 || i == last) && shows(i); };
    if (!view3D) {
        painter->setPen(axesPen(colour, 0.5));
        for (int k = 1; k <= m; ++k)
            if (drawn(k, m))
                painter->drawLine(QPointF(ox - 25, oy - k * sp), QPointF(ox + xl, oy - k * sp));
    } else {
        painter->setPen(axesPen(colour, 1));
        for (int i = 0; i < m; ++i) {
            if (!(i % stride == 0 || i == m - 1) || (!shows(i) && !shows(i + 1)))
                continue;
            if (i > 0)
                painter->drawLine(QPointF(ox - 25, oy - i * sp), QPointF(ox, oy - i * sp));
            painter->drawLine(QPointF(ox, oy - i * sp), QPointF(ox + 12, oy - (i + 1) * sp));
            painter->drawLine(QPointF(ox + 12, oy - (i + 1) * sp), QPointF(ox + xl, oy - (i + 1) * sp));
        }
    }
    for (int j = 0; j < xLabels.size(); ++j) {
        const int k = 2 * j + 1;
        const QSizeF size = chartTextSize(xLabels[j], 12);
        if (size.width() < xs)
            painter->drawText(QPointF(ox + (k + 0.5) * xs - size.width() / 2, oy + size.height() + 2), xLabels[j]);
    }
    const int last = view3D ? m - 1 : m;
    for (int i = 1; i <= last; ++i) {
        if (!drawn(i, last))
            continue;
        const QString text = QString::asprintf("%.0f", double(valueStep) * i);
        const QSizeF size = chartTextSize(text, 12);
        painter->drawText(QPointF(ox - size.width() - 8, oy - i * sp + size.height()), text);
    }
    if (!showTitles)
        return;
    const double wx = chartTextSize(xTitle, 12).width();
    painter->drawText(QPointF(ox + xl / 2 - wx / 2, oy + 35), xTitle);
    const double wy = chartTextSize(yTitle, 12).width();
    QTransform t;
    t.translate(ox - 60, oy - yl / 2 - wy / 2);
    t.rotate(90);
    painter->setTransform(t, true);
    painter->drawText(QPointF(0, 30), yTitle);
    painter->setTransform(t.inverted(), true);
}

// ---------------------------------------------------------------- legend

void LegendPieBar::SaveToStream(QDataStream *s) const
{
    *s << qint32(position) << anchorX << anchorY << widthLimit << heightLimit;
    writeStrings(s, titles);
    *s << qint32(colours.size());
    for (const QColor &c : colours)
        *s << c;
}

bool LegendPieBar::LoadFromStream(QDataStream *s, float)
{
    DocIn in(s);
    qint32 pos = 0;
    in >> pos >> anchorX >> anchorY >> widthLimit >> heightLimit;
    if (!DocStream::ok(s))
        return false;
    position = pos;
    if (!readStrings(s, &titles))
        return false;
    qint32 m = 0;
    *s >> m;
    colours.clear();
    if (!DocStream::countFits(s, m, DocStream::ColorBytes))
        return false;
    for (qint32 i = 0; i < m && DocStream::ok(s); ++i) {
        QColor c;
        DocIn(s) >> c;
        colours.append(c);
    }
    return DocStream::ok(s);
}

QList<LegendPieBar::Entry> LegendPieBar::layout(QRectF *box) const
{
    QList<Entry> entries;
    const double W = widthLimit;
    if (position == 1 || position == 2) {
        double x = 5, rowWidth = 5;
        int row = 0;
        for (const QString &t : titles) {
            const double tw = chartTextSize(t, 12).width();
            const double entryWidth = tw + 14 + 12;
            rowWidth += entryWidth;
            if (rowWidth > W) {
                x = 5;
                row += 1;
                rowWidth = entryWidth + 5;
            }
            entries.append({QPointF(x, row * 18 + 5), QPointF(x + 14, row * 18 + 13)});
            x = x + 14 + tw + 12;
        }
        const double h = row == 0 ? 20 : row * 18 + 23;
        const double w = row == 0 ? rowWidth : W;
        *box = QRectF(anchorX - w / 2, anchorY, w, h);
    } else {
        double w = 0;
        for (int i = 0; i < titles.size(); ++i) {
            const double tw = chartTextSize(titles[i], 12).width();
            w = qMax(w, qMin(tw + 19 + 12, W));
            entries.append({QPointF(5, 5 + 18 * i), QPointF(19, 13 + 18 * i)});
        }
        const double h = titles.size() * 18 + 2;
        const double left = position == 3 ? anchorX : anchorX - w;
        *box = QRectF(left, anchorY - h / 2, w, h);
    }
    return entries;
}

QRectF LegendPieBar::boxRect() const
{
    QRectF box;
    if (position != 0)
        layout(&box);
    return box;
}

void LegendPieBar::toDraw(QPainter *painter)
{
    if (position == 0)
        return;
    QRectF box;
    const QList<Entry> entries = layout(&box);
    ResolvedFont::setOn(painter, chartFont(12));
    const QPen pen(QBrush(Qt::black), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box);
    for (int i = 0; i < colours.size() && i < entries.size(); ++i) {
        const QRectF swatch(box.topLeft() + entries[i].swatch, QSizeF(10, 10));
        painter->fillRect(swatch, colours[i]);
        painter->drawRect(swatch);
        if (i < titles.size())
            painter->drawText(box.topLeft() + entries[i].text, titles[i]);
    }
}
