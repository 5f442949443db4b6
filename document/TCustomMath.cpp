#include "document/TCustomMath.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

QPointF TCustomMath::getPointRotate(QPointF p, QPointF c, float angle)
{
    float s, k;
    sinCos(angle, &s, &k);
    const float dx = static_cast<float>(p.x() - c.x());
    const float dy = static_cast<float>(p.y() - c.y());
    const float rx = dx * k - dy * s;
    const float ry = dy * k + dx * s;
    return QPointF(static_cast<double>(rx) + c.x(), static_cast<double>(ry) + c.y());
}

QPointF TCustomMath::getPointExtend(QPointF p, QPointF c, float sx, float sy)
{
    return QPointF(sx * (p.x() - c.x()) + c.x(), sy * (p.y() - c.y()) + c.y());
}

float TCustomMath::getDistance(QPointF a, QPointF b)
{
    const double ddx = a.x() - b.x();
    const double ddy = a.y() - b.y();
    const float sx = static_cast<float>(ddx * ddx);
    const float sy = static_cast<float>(ddy * ddy);
    return std::sqrt(sx + sy);
}

float TCustomMath::getDistancePointToLine(QPointF p, QPointF a, QPointF b)
{
    if (std::fabs(a.x() - b.x()) < 1e-6 && std::fabs(a.y() - b.y()) < 1e-6)
        return getDistance(p, a);
    const float dx = static_cast<float>(b.x() - a.x());
    const float dy = static_cast<float>(b.y() - a.y());
    const double num = std::fabs(dy * (p.x() - a.x()) - dx * (p.y() - a.y()));
    const double den = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    return static_cast<float>(num / den);
}

QPointF TCustomMath::getPointVerticalToLine(QPointF p, QPointF a, QPointF b)
{
    const float ax = static_cast<float>(a.x());
    const float ay = static_cast<float>(a.y());
    const float bx = static_cast<float>(b.x());
    const float by = static_cast<float>(b.y());
    const float px = static_cast<float>(p.x());
    const float py = static_cast<float>(p.y());
    if (std::fabs(ax - bx) < 1.0f)
        return QPointF(ax, py);
    if (std::fabs(ay - by) < 1.0f)
        return QPointF(px, ay);
    const float dx = bx - ax;
    const float dy = by - ay;
    const float k = dy / dx;
    const float S = px * dx + py * dy;
    const float C = k * ax - ay;
    const float den = dx + k * dy;
    return QPointF((S + C * dy) / den, (k * S - dx * C) / den);
}

float TCustomMath::getPointInLineValue(QPointF p, QPointF a, QPointF b)
{
    const float dyl = static_cast<float>(b.y() - a.y());
    const float dxl = static_cast<float>(b.x() - a.x());
    return static_cast<float>(dyl * (p.x() - a.x()) - dxl * (p.y() - a.y()));
}

float TCustomMath::getArcTan(QPointF a, QPointF b)
{
    if (std::fabs(a.x() - b.x()) < 1e-6)
        return 0.0f;
    return static_cast<float>(std::atan((b.y() - a.y()) / (b.x() - a.x())));
}

QPointF TCustomMath::frameRecordCorner(QPointF corner, QPointF opposite, float recordAngle, float turn)
{
    return std::cos(double(recordAngle) - double(turn)) < 0 ? opposite : corner;
}

bool TCustomMath::getBPointBetweenLines(QPointF *out, float a1, float b1, float c1,
                                        float a2, float b2, float c2)
{
    const float d = a1 * b2 - b1 * a2;
    if (std::fabs(d) <= 1e-6f)
        return false;
    if (out)
        *out = QPointF((b1 * c2 - b2 * c1) / d, (a2 * c1 - a1 * c2) / d);
    return true;
}

namespace {
struct LineCoef
{
    float a, b, c;
};

LineCoef lineThrough(QPointF p1, QPointF p2)
{
    LineCoef l;
    l.a = static_cast<float>(p2.y() - p1.y());
    l.b = static_cast<float>(-(p2.x() - p1.x()));
    l.c = static_cast<float>((p2.x() - p1.x()) * p1.y() - (p2.y() - p1.y()) * p1.x());
    return l;
}

// Intersection of two infinite lines; parallel means |D| strictly below 1e-6.
bool intersectStrict(QPointF *out, QPointF p1, QPointF p2, QPointF p3, QPointF p4)
{
    const LineCoef l1 = lineThrough(p1, p2);
    const LineCoef l2 = lineThrough(p3, p4);
    const float d = l1.a * l2.b - l1.b * l2.a;
    if (std::fabs(d) < 1e-6f)
        return false;
    *out = QPointF((l1.b * l2.c - l2.b * l1.c) / d, (l2.a * l1.c - l1.a * l2.c) / d);
    return true;
}

bool within(double v, double e1, double e2)
{
    return std::min(e1, e2) <= v && v <= std::max(e1, e2);
}
} // namespace

bool TCustomMath::getBPointBetweenLines(QPointF *out, QPointF p1, QPointF p2,
                                        QPointF p3, QPointF p4)
{
    QPointF r;
    if (!intersectStrict(&r, p1, p2, p3, p4))
        return false;
    if (out)
        *out = r;
    return true;
}

bool TCustomMath::getBPointBetweenSegmentLines(QPointF *out, QPointF p1, QPointF p2,
                                               QPointF p3, QPointF p4)
{
    QPointF r;
    if (!intersectStrict(&r, p1, p2, p3, p4))
        return false;
    if (out)
        *out = r;
    return within(r.x(), p1.x(), p2.x()) && within(r.x(), p3.x(), p4.x())
        && within(r.y(), p1.y(), p2.y()) && within(r.y(), p3.y(), p4.y());
}

bool TCustomMath::getBPointInRectF(QPointF p, QRectF r)
{
    return r.x() <= p.x() && p.x() <= r.x() + r.width()
        && r.y() <= p.y() && p.y() <= r.y() + r.height();
}

QRectF TCustomMath::getTwoPointMakeRectF(QPointF a, QPointF b)
{
    return QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()),
                  std::fabs(a.x() - b.x()), std::fabs(a.y() - b.y()));
}

QRectF TCustomMath::getThreePointMakeRectF(QPointF a, QPointF b, QPointF c)
{
    const double left = std::min({a.x(), b.x(), c.x()});
    const double top = std::min({a.y(), b.y(), c.y()});
    const float w = static_cast<float>(std::max({std::fabs(a.x() - b.x()),
                                                 std::fabs(a.x() - c.x()),
                                                 std::fabs(b.x() - c.x())}));
    const float h = static_cast<float>(std::max({std::fabs(a.y() - b.y()),
                                                 std::fabs(a.y() - c.y()),
                                                 std::fabs(b.y() - c.y())}));
    return QRectF(left, top, w, h);
}

QRectF TCustomMath::getCombinationRectF(QRectF r1, QRectF r2)
{
    const double left = std::min(r1.x(), r2.x());
    const double top = std::min(r1.y(), r2.y());
    const float right = static_cast<float>(std::max(r1.x() + r1.width(), r2.x() + r2.width()));
    const float bottom = static_cast<float>(std::max(r1.y() + r1.height(), r2.y() + r2.height()));
    return QRectF(left, top, right - left, bottom - top);
}

QRectF TCustomMath::getCombinationRectFArr(QList<QRectF> list)
{
    if (list.isEmpty())
        return QRectF(0, 0, 0, 0);
    double left = list.first().x();
    double top = list.first().y();
    double right = list.first().x() + list.first().width();
    double bottom = list.first().y() + list.first().height();
    for (int i = 1; i < list.size(); ++i) {
        const QRectF &r = list.at(i);
        left = std::min(left, r.x());
        top = std::min(top, r.y());
        right = std::max(right, r.x() + r.width());
        bottom = std::max(bottom, r.y() + r.height());
    }
    return QRectF(left, top, right - left, bottom - top);
}

QString TCustomMath::getUnitDigitStr(QString unit, int digits, float pixels)
{
    float value;
    if (unit == QLatin1String("mm"))
        value = pixels * 0.25f;
    else if (unit == QLatin1String("cm"))
        value = static_cast<float>(static_cast<double>(pixels) * 0.025);
    else if (unit == QLatin1String("pix"))
        value = pixels;
    else if (unit == QLatin1String("inch"))
        value = static_cast<float>(static_cast<double>(pixels) * 0.00984251968503937);
    else
        value = pixels * 0.25f;
    // Built like the printf format "%.<digits>f <unit>"; the unit is appended
    // as text so a '%' in it cannot act as a conversion.
    const int prec = std::max(0, digits);
    return QString::asprintf("%.*f", prec, static_cast<double>(value)) + QLatin1Char(' ') + unit;
}

void TCustomMath::extendTurnedFrame(float &x, float &y, float &xScale, float &yScale, float angle,
                                    float sx, float sy, QPointF c)
{
    const QPointF p = getPointRotate(QPointF(x + 50 * xScale, y + 50 * yScale), QPointF(x, y), angle);
    x = float((x - c.x()) * sx + c.x());
    y = float((y - c.y()) * sy + c.y());
    const QPointF scaled((p.x() - c.x()) * sx + c.x(), (p.y() - c.y()) * sy + c.y());
    const QPointF q = getPointRotate(scaled, QPointF(x, y), -angle);
    xScale = float((q.x() - x) / 50);
    yScale = float((q.y() - y) / 50);
}

float TCustomMath::boundedAngle(float angle)
{
    if (!std::isfinite(angle))
        return 0.0f;
    const double twoPi = 2 * M_PI;
    if (std::fabs(angle) > 2 * twoPi)
        return static_cast<float>(std::remainder(static_cast<double>(angle), twoPi));
    return angle;
}
