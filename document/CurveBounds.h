#pragma once

#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>

// The bounds of the curves of a painter path made of moves and cubic curves,
// as the path itself reports them (those of the curves, not of their control
// points), worked out curve by curve without building the path: a long
// row-brush scribble's bands hold a million curves, and building the path to
// ask it cost a tenth of a second or more each time the bounds were asked
// for, twice on opening such a lesson. Calls the path would pass over (a
// point that is no number, a curve of no length) are passed over alike.
class CurveBounds
{
public:
    void moveTo(const QPointF &p)
    {
        if (!valid(p))
            return;
        // A move straight after a move takes its place, as in a path; the
        // first call of all starts the path at the origin, replaced alike.
        m_started = true;
        m_move = p;
        m_moveOpen = true;
        m_current = p;
    }

    void cubicTo(const QPointF &c1, const QPointF &c2, const QPointF &end)
    {
        if (!valid(c1) || !valid(c2) || !valid(end))
            return;
        if (!m_started) {
            m_started = true;
            m_move = m_current = QPointF(0, 0);
            m_moveOpen = true;
        }
        // A curve of no length adds nothing to a path (QPointF's own, fuzzy
        // comparison, as the path's).
        if (m_current == c1 && c1 == c2 && c2 == end)
            return;
        if (m_moveOpen) {
            include(m_move.x(), m_move.y());
            m_moveOpen = false;
        }
        include(end.x(), end.y());
        includeTurns(m_current.x(), c1.x(), c2.x(), end.x(), &m_minX, &m_maxX);
        includeTurns(m_current.y(), c1.y(), c2.y(), end.y(), &m_minY, &m_maxY);
        m_current = end;
    }

    QRectF rect() const
    {
        CurveBounds all = *this;
        if (all.m_moveOpen)
            all.include(m_move.x(), m_move.y());
        if (!all.m_any)
            return QRectF();
        return QRectF(all.m_minX, all.m_minY, all.m_maxX - all.m_minX, all.m_maxY - all.m_minY);
    }

private:
    // What a path takes: finite coordinates short of 1e128.
    static bool valid(const QPointF &p)
    {
        return std::isfinite(p.x()) && std::isfinite(p.y()) && std::fabs(p.x()) < 1e128
            && std::fabs(p.y()) < 1e128;
    }

    void include(double x, double y)
    {
        m_minX = m_any ? std::min(m_minX, x) : x;
        m_maxX = m_any ? std::max(m_maxX, x) : x;
        m_minY = m_any ? std::min(m_minY, y) : y;
        m_maxY = m_any ? std::max(m_maxY, y) : y;
        m_any = true;
    }

    // Widens [low, high] to the curve's values where it turns between its
    // ends along one axis (the roots of its derivative in (0, 1)).
    static void includeTurns(double p0, double p1, double p2, double p3, double *low, double *high)
    {
        // The derivative over 3: a t^2 + b t + c.
        const double a = -p0 + 3 * p1 - 3 * p2 + p3;
        const double b = 2 * (p0 - 2 * p1 + p2);
        const double c = p1 - p0;
        const double scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
        if (scale == 0)
            return;
        double roots[2];
        int count = 0;
        if (std::fabs(a) <= 1e-12 * scale) {
            if (b != 0)
                roots[count++] = -c / b;
        } else {
            const double discriminant = b * b - 4 * a * c;
            if (discriminant < 0)
                return;
            const double root = std::sqrt(discriminant);
            roots[count++] = (-b + root) / (2 * a);
            roots[count++] = (-b - root) / (2 * a);
        }
        for (int k = 0; k < count; ++k) {
            const double t = roots[k];
            if (!(t > 0 && t < 1))
                continue;
            const double u = 1 - t;
            const double v = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
            *low = std::min(*low, v);
            *high = std::max(*high, v);
        }
    }

    QPointF m_current, m_move;
    double m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
    bool m_started = false, m_moveOpen = false, m_any = false;
};
