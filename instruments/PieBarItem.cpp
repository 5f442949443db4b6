#include "instruments/PieBarItem.h"

#include "document/DocStream.h"
#include "document/ResolvedFont.h"
#include "document/TextCost.h"

#include <QDataStream>
#include <QFont>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <cmath>

namespace {

constexpr double kPi = 3.1415927;
constexpr double kHalfPi = 1.5707964;
constexpr double kDepth = 25.0;

QPointF rotatedAbout(QPointF p, QPointF c, double radians)
{
    const double s = std::sin(radians), k = std::cos(radians);
    const double dx = p.x() - c.x(), dy = p.y() - c.y();
    return QPointF(c.x() + dx * k - dy * s, c.y() + dx * s + dy * k);
}

QPen thinPen(QColor colour, qreal width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    return QPen(QBrush(colour), width, Qt::SolidLine, cap, Qt::BevelJoin);
}

void writePoints(QDataStream *s, const QList<QPointF> &points)
{
    *s << qint32(points.size());
    for (const QPointF &p : points)
        *s << p;
}

bool readPoints(QDataStream *s, QList<QPointF> *points)
{
    qint32 n = 0;
    *s >> n;
    points->clear();
    if (!DocStream::countFits(s, n, DocStream::PointBytes))
        return false;
    DocIn in(s);
    for (qint32 i = 0; i < n && DocStream::ok(s); ++i) {
        QPointF p;
        in >> p;
        points->append(p);
    }
    return DocStream::ok(s);
}

QPainterPath closedPath(const QList<QPointF> &points)
{
    QPainterPath path;
    if (points.size() < 4)
        return path;
    path.addPolygon(QPolygonF(points.mid(0, 4)));
    path.closeSubpath();
    return path;
}

} // namespace

// ---------------------------------------------------------------- pie slice

PieItem::PieItem(float v, QColor c, QString t) : value(v), colour(c), title(std::move(t)) {}

PieBarItemBasic *PieItem::Clone()
{
    auto *p = new PieItem(value, colour, title);
    p->percentage = percentage;
    p->span = span;
    p->startAngle = startAngle;
    p->centre = centre;
    p->squareTopLeft = squareTopLeft;
    p->labelAnchor = labelAnchor;
    p->radius = radius;
    p->labelRect = labelRect;
    p->edgeDrag = edgeDrag;
    p->topFace = topFace;
    p->rim = rim;
    p->startSide = startSide;
    p->endSide = endSide;
    p->view3D = view3D;
    p->showTitle = showTitle;
    p->showPercentage = showPercentage;
    p->showValue = showValue;
    p->hitEdge = hitEdge;
    return p;
}

void PieItem::SaveToStream(QDataStream *s)
{
    *s << value << percentage << colour << span << startAngle << centre << squareTopLeft
       << labelAnchor << title << radius << labelRect << edgeDrag << view3D << showTitle
       << showPercentage << showValue << qint32(hitEdge);
}

bool PieItem::LoadFromStream(QDataStream *s, float)
{
    DocIn in(s);
    qint32 edge = 0;
    in >> value >> percentage >> colour >> span >> startAngle >> centre >> squareTopLeft
        >> labelAnchor >> title >> radius >> labelRect >> edgeDrag >> view3D >> showTitle
        >> showPercentage >> showValue >> edge;
    hitEdge = edge;
    title = TextCost::label(title);
    topFace = rim = startSide = endSide = QPainterPath();
    return DocStream::ok(s);
}

QPointF PieItem::rimPoint(double degrees) const
{
    return rotatedAbout(QPointF(centre.x() + radius, centre.y()), centre, -degrees * kPi / 180.0);
}

QPainterPath PieItem::sector() const
{
    QPainterPath path;
    const QPointF c = squareTopLeft + QPointF(radius, radius);
    path.moveTo(c);
    path.arcTo(QRectF(squareTopLeft, QSizeF(2 * radius, 2 * radius)), startAngle, span);
    path.closeSubpath();
    return path;
}

void PieItem::ReSetFrStrPosFloat()
{
    labelAnchor = rimPoint(span / 2.0 + startAngle);
    QString text;
    if (showTitle)
        text += title + QLatin1Char(' ');
    if (showPercentage)
        text += QString::asprintf("%.2f", double(percentage)) + QStringLiteral("% ");
    if (showValue)
        text += QString::asprintf("%.2f", double(value)) + QLatin1Char(' ');
    QPainterPath outline;
    outline.addText(0, 0, ResolvedFont::of(QStringLiteral("Serif"), 16), text);
    const double w = outline.boundingRect().width();
    const double h = outline.boundingRect().height();
    const QRectF inside((labelAnchor.x() + centre.x()) / 2 - w / 2,
                        (labelAnchor.y() + centre.y()) / 2 - h / 2, w, h + 5);
    if (sector().contains(inside)) {
        labelRect = inside;
        return;
    }
    const QPointF a = labelAnchor;
    const double q = std::atan2(a.y() - centre.y(), a.x() - centre.x());
    QPointF tl;
    if (q >= 0 && q < kHalfPi)
        tl = view3D ? QPointF(a.x() + 10 - 10 * q / kHalfPi, a.y() + 30 * q / kHalfPi)
                    : QPointF(a.x() + 10 - 10 * q / kHalfPi, a.y());
    else if (q >= kHalfPi && q <= kPi)
        tl = view3D ? QPointF(a.x() - 40 * q / kPi, a.y() + 50 * q / kPi)
                    : QPointF(a.x() - 25, a.y() + 10);
    else if (q >= -kPi && q <= -kHalfPi)
        tl = view3D ? QPointF(a.x() - 25 * std::fabs(q) / kPi, a.y() - 40 * std::fabs(q) / kPi)
                    : QPointF(a.x() - 50 * std::fabs(q) / kPi, a.y() - 15);
    else
        tl = view3D ? QPointF(a.x(), a.y() - 35 * std::fabs(q) / kHalfPi)
                    : QPointF(a.x() - 50 * std::fabs(q) / kPi, a.y() - 25);
    labelRect = QRectF(tl, QSizeF(w, h + 5));
}

void PieItem::CalcuateArea()
{
    topFace = sector();
    const QPainterPath bottom = topFace.translated(0, kDepth);
    const QPointF p1 = rimPoint(startAngle);
    const QPointF p2 = rimPoint(double(startAngle) + span);
    auto side = [this](QPointF p) {
        QPainterPath path;
        path.moveTo(centre);
        path.lineTo(centre + QPointF(0, kDepth));
        path.lineTo(p + QPointF(0, kDepth));
        path.lineTo(p);
        path.closeSubpath();
        return path;
    };
    startSide = side(p1);
    endSide = side(p2);
    rim = topFace.united(bottom).subtracted(topFace.intersected(bottom))
              .subtracted(startSide).subtracted(endSide);
}

QColor PieItem::getDarkColor(QColor c)
{
    return QColor(qMax(0, c.red() - 80), qMax(0, c.green() - 80), qMax(0, c.blue() - 80), c.alpha());
}

void PieItem::P_DrawPie2D(QPainter *painter)
{
    painter->fillPath(sector(), colour);
}

void PieItem::P_DrawStr2D(QPainter *painter)
{
    QString text;
    if (showTitle)
        text += title + QStringLiteral(", ");
    if (showPercentage)
        text += QString::asprintf("%.0f", double(percentage)) + QStringLiteral("% ");
    if (showValue)
        text += QString::asprintf("%.0f", double(value)) + QLatin1Char(' ');
    ResolvedFont::setOn(painter, QFont(QStringLiteral("Serif"), 16));
    painter->drawText(labelRect, text, QTextOption());
}

void PieItem::P_DrawBorder(QPainter *painter)
{
    const QColor dark = getDarkColor(colour);
    painter->fillPath(startSide, dark);
    painter->fillPath(endSide, dark);
}

void PieItem::P_DrawBorder12(QPainter *painter)
{
    painter->fillPath(rim, getDarkColor(colour));
    painter->fillPath(topFace, colour);
}

void PieItem::P_DrawPie3D(QPainter *painter)
{
    CalcuateArea();
    P_DrawBorder(painter);
    P_DrawBorder12(painter);
}

void PieItem::toDraw(QPainter *painter)
{
    if (view3D) {
        P_DrawPie3D(painter);
        P_DrawStr3D(painter);
    } else {
        P_DrawPie2D(painter);
        P_DrawStr2D(painter);
    }
}

bool PieItem::FillItem(QColor c, QPointF p)
{
    if (topFace.isEmpty())
        CalcuateArea();
    if (!topFace.contains(p))
        return false;
    colour = c;
    return true;
}

namespace {
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 <= 0 ? 0 : qBound(0.0, QPointF::dotProduct(p - a, ab) / len2, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::sqrt(QPointF::dotProduct(d, d));
}
} // namespace

int PieItem::getDragType(QPointF p)
{
    if (!edgeDrag || !sector().contains(p))
        return 0;
    if (distanceToSegment(p, centre, rimPoint(startAngle)) < 5.0) {
        hitEdge = 0;
        return 7;
    }
    if (distanceToSegment(p, centre, rimPoint(startAngle + span)) < 5.0) {
        hitEdge = 1;
        return 7;
    }
    return 0;
}

// ---------------------------------------------------------------- bar

BarItem::BarItem(float v, QColor c, QString t) : value(v), colour(c), title(std::move(t))
{
    for (int i = 0; i < 4; ++i) {
        front.append(QPointF());
        top.append(QPointF());
        side.append(QPointF());
    }
}

PieBarItemBasic *BarItem::Clone()
{
    auto *b = new BarItem();
    b->value = value;
    b->colour = colour;
    b->title = title;
    b->barHeight = barHeight;
    b->front = front;
    b->top = top;
    b->side = side;
    b->view3D = view3D;
    b->whiteOutline = whiteOutline;
    return b;
}

void BarItem::SaveToStream(QDataStream *s)
{
    *s << value << colour << title << barHeight;
    writePoints(s, front);
    writePoints(s, top);
    writePoints(s, side);
    *s << view3D << whiteOutline;
}

bool BarItem::LoadFromStream(QDataStream *s, float)
{
    DocIn in(s);
    in >> value >> colour >> title >> barHeight;
    if (!DocStream::ok(s) || !readPoints(s, &front) || !readPoints(s, &top) || !readPoints(s, &side))
        return false;
    title = TextCost::label(title);
    *s >> view3D >> whiteOutline;
    return DocStream::ok(s);
}

void BarItem::ReSetPoints(float x, float baseY, float w)
{
    const double h = barHeight, d = w / 3.0;
    front = {QPointF(x, baseY - h), QPointF(x, baseY), QPointF(x + w, baseY), QPointF(x + w, baseY - h)};
    top = {QPointF(x + d, baseY - h - d), front[0], front[3], QPointF(x + w + d, baseY - h - d)};
    side = {front[3], front[2], QPointF(x + w + d, baseY - d), top[3]};
}

QColor BarItem::outlineColour(QColor c)
{
    if (c.red() < 225 || c.green() < 225 || c.blue() < 225)
        return QColor(qMin(255, c.red() + 30), qMin(255, c.green() + 30), qMin(255, c.blue() + 30), c.alpha());
    return QColor(c.red() - 30, c.green() - 30, c.blue() - 30, c.alpha());
}

QPainterPath BarItem::facesPath() const
{
    QPainterPath path = closedPath(front);
    path.addPath(closedPath(top));
    path.addPath(closedPath(side));
    return path;
}

QPainterPath BarItem::silhouette() const
{
    QPainterPath path;
    if (front.size() < 4 || top.size() < 4 || side.size() < 4)
        return path;
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(QPolygonF({top[0], front[0], front[1], front[2], side[2], side[3], top[0]}));
    return path;
}

void BarItem::toDraw(QPainter *painter)
{
    if (front.size() < 4)
        return;
    QColor outline;
    if (whiteOutline) {
        outline = QColor(255, 255, 255, colour.alpha());
        whiteOutline = false;
    } else {
        outline = outlineColour(colour);
    }
    const QPen pen = thinPen(outline, 1);
    if (!view3D) {
        const QPainterPath face = closedPath(front);
        painter->fillPath(face, colour);
        painter->strokePath(face, pen);
        return;
    }
    painter->fillPath(silhouette(), colour);
    painter->strokePath(facesPath(), pen);
}

bool BarItem::FillItem(QColor c, QPointF p)
{
    const bool hit = view3D ? (facesPath().contains(p) || silhouette().contains(p))
                            : closedPath(front).contains(p);
    if (hit)
        colour = c;
    return hit;
}

int BarItem::getDragType(QPointF p) const
{
    if (front.size() < 4)
        return 0;
    const double left = qMin(front[0].x(), front[3].x()), right = qMax(front[0].x(), front[3].x());
    if (p.x() < left || p.x() > right || std::fabs(p.y() - front[0].y()) >= 5.0)
        return 0;
    return 8;
}
