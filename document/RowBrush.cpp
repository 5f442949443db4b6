#include "document/RowBrush.h"

#include "document/CurveBounds.h"
#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/DrawingThreadPool.h"
#include "document/StrokeRaster.h"
#include "document/TCustomMath.h"
#include "document/VisibleClip.h"

#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
const double kPi = 3.141592653589793;

// A row brush keeps two band points per colour and segment and paints every
// band: the colour bar offers six colours (kMaxColours leaves room for
// settings written by hand), and no stroke drawn by hand holds more than
// kMaxColourPoints colour-points, so a file that claims more is damaged
// rather than something to allocate and paint for minutes.
constexpr qint64 kMaxColours = 16;
constexpr qint64 kMaxColourPoints = 1000000;

float cross(QPointF o, QPointF a, QPointF b)
{
    return float((a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x()));
}

float direction(QPointF v)
{
    return float(std::atan2(v.y(), v.x()));
}

QPointF offsetPoint(QPointF c, float distance, float angle)
{
    return QPointF(c.x() + distance * float(std::cos(angle)), c.y() + distance * float(std::sin(angle)));
}
} // namespace

bool IntersectLineToLine(QPointF p1, QPointF p2, QPointF q1, QPointF q2)
{
    if (cross(p1, p2, q1) * cross(p1, p2, q2) <= 0.0f)
        return true;
    return cross(q1, q2, p1) * cross(q1, q2, p2) <= 0.0f;
}

RowBrush::RowBrush() = default;

RowBrush::RowBrush(QList<QColor> colours, int width)
    : FColors(colours), FPenWidth(width)
{
    for (int i = 0; i < FColors.size(); ++i)
        FBands.append(new QList<QPointF>());
    FBandWidth = width;
    FBandColours = FColors.size();
}

RowBrush::~RowBrush()
{
    clearBands();
}

void RowBrush::clearBands() const
{
    qDeleteAll(FBands);
    FBands.clear();
}

QList<QPointF> RowBrush::getBandPoints(int band) const
{
    ensureBands();
    if (band < 0 || band >= FBands.size())
        return {};
    return *FBands.at(band);
}

int RowBrush::getBandCount() const
{
    return FBandsPending ? FBandColours : int(FBands.size());
}

void RowBrush::setPenColor(QList<QColor> colours)
{
    FColors = colours;
    ReSetDrawPoints();
}

void RowBrush::setPenWidth(int w)
{
    FPenWidth = w;
    ReSetDrawPoints();
}

int RowBrush::getPenAlpha() const
{
    if (FColors.isEmpty())
        return 0;
    return FigureAlpha::percentFromAlpha(FColors.first().alpha());
}

void RowBrush::setPenAlpha(int percent)
{
    const int alpha = FigureAlpha::alphaFromPercent(percent);
    for (QColor &c : FColors)
        c.setAlpha(alpha);
}

void RowBrush::startPoints(int K, int width, const QPointF &c0, const QPointF &c1, QList<QPointF> &a)
{
    a = QList<QPointF>(K, c0);
    for (int j = K - 1; j >= 1; --j) {
        const float theta = direction(c1 - c0);
        const float phi = float(theta + kPi / 2);
        a[j] = offsetPoint(c0, float(double(width) * j), phi);
    }
}

void RowBrush::endPoints(int K, int width, const QPointF &prev, const QPointF &cur, const QList<QPointF> &a,
                         QList<QPointF> &b)
{
    b = QList<QPointF>(K, cur);
    for (int j = K - 1; j >= 1; --j) {
        const float dj = float(double(width) * j);
        const float theta = direction(cur - prev);
        double angle = theta + kPi / 2;
        for (int candidate = 1; candidate <= 5; ++candidate) {
            b[j] = offsetPoint(cur, dj, float(angle));
            if (candidate == 5 || !IntersectLineToLine(b[j], a[j], cur, prev))
                break;
            angle += kPi;
        }
    }
}

void RowBrush::middlePoints(int K, int width, const QPointF &prev, const QPointF &cur, const QPointF &next,
                            const QList<QPointF> &a, QList<QPointF> &b)
{
    b = QList<QPointF>(K, cur);
    const float thetaIn = direction(cur - prev);
    const float thetaBack = direction(cur - next);
    const float mid = (thetaIn + thetaBack) * 0.5f;
    const float half = qAbs(thetaIn - thetaBack) * 0.5f;
    for (int j = K - 1; j >= 1; --j) {
        const float dj = float(double(width) * j);
        const float s = float(std::sin(half));
        // The mitre is limited to twice the offset where the path turns sharply.
        const float distance = s >= 0.5f ? dj / s : 2.0f * dj;
        float angle = mid;
        for (int candidate = 1; candidate <= 5; ++candidate) {
            angle = float(angle + kPi);
            b[j] = offsetPoint(cur, distance, angle);
            if (candidate == 5 || !IntersectLineToLine(b[j], a[j], cur, prev))
                break;
        }
    }
}

void RowBrush::ReSetDrawPoints()
{
    clearBands();
    // Shares the path's storage until either changes.
    FBandPath = FiPointList;
    FBandPathCount = usedCount();
    FBandWidth = FPenWidth;
    FBandColours = FColors.size();
    FBandsPending = true;
}

void RowBrush::ensureBands() const
{
    if (FBandsPending)
        buildBands();
}

namespace {

// What every band needs at each point of the path, worked out once for all
// bands: the turn at the inner points and the direction at the first and
// last.
struct PathTurns
{
    const QPointF *c = nullptr;
    int n = 0;
    float startAngle = 0;
    float endDirection = 0;
    std::vector<float> mid;
    std::vector<float> sinHalf;
};

PathTurns pathTurns(const QPointF *c, int n)
{
    PathTurns t;
    t.c = c;
    t.n = n;
    t.startAngle = float(direction(c[1] - c[0]) + kPi / 2);
    t.endDirection = direction(c[n - 1] - c[n - 2]);
    t.mid.resize(size_t(n));
    t.sinHalf.resize(size_t(n));
    for (int i = 1; i < n - 1; ++i) {
        const float thetaIn = direction(c[i] - c[i - 1]);
        const float thetaBack = direction(c[i] - c[i + 1]);
        t.mid[size_t(i)] = (thetaIn + thetaBack) * 0.5f;
        const float half = qAbs(thetaIn - thetaBack) * 0.5f;
        t.sinHalf[size_t(i)] = float(std::sin(half));
    }
    return t;
}

// Band j's polyline, point for point as the whole stroke is laid out at
// once: each band depends only on the path and its own previous point.
void layOutBand(const PathTurns &t, int j, int width, QList<QPointF> &out)
{
    const QPointF *c = t.c;
    const int n = t.n;
    out.resize(2 * (n - 1));
    QPointF *to = out.data();
    if (j == 0) {
        for (int i = 1; i < n; ++i) {
            *to++ = c[i - 1];
            *to++ = c[i];
        }
        return;
    }
    const float dj = float(double(width) * j);
    QPointF a = offsetPoint(c[0], dj, t.startAngle);
    for (int i = 1; i < n; ++i) {
        QPointF b;
        if (i == n - 1) {
            double angle = t.endDirection + kPi / 2;
            for (int candidate = 1; candidate <= 5; ++candidate) {
                b = offsetPoint(c[i], dj, float(angle));
                if (candidate == 5 || !IntersectLineToLine(b, a, c[i], c[i - 1]))
                    break;
                angle += kPi;
            }
        } else {
            const float s = t.sinHalf[size_t(i)];
            // The mitre is limited to twice the offset where the path turns sharply.
            const float distance = s >= 0.5f ? dj / s : 2.0f * dj;
            float angle = t.mid[size_t(i)];
            for (int candidate = 1; candidate <= 5; ++candidate) {
                angle = float(angle + kPi);
                b = offsetPoint(c[i], distance, angle);
                if (candidate == 5 || !IntersectLineToLine(b, a, c[i], c[i - 1]))
                    break;
            }
        }
        *to++ = a;
        *to++ = b;
        a = b;
    }
}

// Bands of a long stroke are laid out side by side on several cores: a
// scribble's 16 bands of 125,000 points each took a good part of a second.
constexpr qint64 kBandPointsPerThread = 50000;
constexpr int kMostBandThreads = 8;

} // namespace

void RowBrush::buildBands() const
{
    clearBands();
    FBandsPending = false;
    FBandsFromPath = true;
    ++FBandBuilds;
    const int K = FBandColours;
    for (int j = 0; j < K; ++j)
        FBands.append(new QList<QPointF>());
    const int n = qMin(FBandPathCount, int(FBandPath.size()));
    if (K == 0 || n < 2)
        return;
    const PathTurns turns = pathTurns(FBandPath.constData(), n);
    const int width = FBandWidth;
    const int threads = int(std::min<qint64>(
        {qint64(QThread::idealThreadCount()), qint64(kMostBandThreads), qint64(K),
         qint64(n) * K / kBandPointsPerThread}));
    auto layOut = [&](int first) {
        for (int j = first; j < K; j += std::max(1, threads))
            layOutBand(turns, j, width, *FBands.at(j));
    };
    runInShares(threads, layOut);
}

void RowBrush::shareBandsOf(const RowBrush &other)
{
    if (&other == this)
        return;
    clearBands();
    for (const QList<QPointF> *band : std::as_const(other.FBands))
        FBands.append(new QList<QPointF>(*band));
    FBandPath = other.FBandPath;
    FBandPathCount = other.FBandPathCount;
    FBandWidth = other.FBandWidth;
    FBandColours = other.FBandColours;
    FBandsPending = other.FBandsPending;
    FBandsFromPath = other.FBandsFromPath;
}

// Whether the bands are, point for point, what laying them out from the
// path, the width and the colours as they are now would give.
bool RowBrush::bandsMatchPath() const
{
    if (!FBandsFromPath || FBandWidth != FPenWidth || FBandColours != FColors.size()
        || FBandPathCount != usedCount())
        return false;
    const QPointF *built = FBandPath.constData();
    const QPointF *now = FiPointList.constData();
    for (int i = 0; i < FBandPathCount; ++i) {
        if (built[i].x() != now[i].x() || built[i].y() != now[i].y())
            return false;
    }
    return true;
}

BaseFigure *RowBrush::Clone()
{
    RowBrush *r = new RowBrush(FColors, FPenWidth);
    r->Copy(this);
    r->ReSetDrawPoints();
    // Undo copies every stroke of the page at each change: an untouched
    // stroke hands its bands over (shared until one of them changes them)
    // rather than have them laid out again.
    if (!FBandsPending && bandsMatchPath()) {
        r->clearBands();
        for (const QList<QPointF> *band : std::as_const(FBands))
            r->FBands.append(new QList<QPointF>(*band));
        r->FBandsPending = false;
        r->FBandsFromPath = true;
    }
    return r;
}

QPen RowBrush::bandPen(int band) const
{
    return QPen(QBrush(FColors.at(band)), FPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
}

void RowBrush::drawBandPath(QPainter *painter, int band, int count) const
{
    const QList<QPointF> &pts = *FBands.at(band);
    count = qMin(count, int(pts.size()));
    if (count <= 0)
        return;
    painter->setPen(bandPen(band));
    painter->setBrush(Qt::NoBrush);
    // A band is one path, so that a see-through colour is laid once where
    // the band crosses itself.
    if (StrokeRaster::drawBevelPolyline(painter, pts.constData(), count, FPenWidth, FColors.at(band)))
        return;
    painter->drawPath(VisibleClip::polyline(pts.constData(), count, VisibleClip::area(painter, FPenWidth)));
}

void RowBrush::toDraw(QPainter *painter, QBrush *)
{
    if (!painter)
        return;
    ensureBands();
    if (!getWindowMode())
        painter->setRenderHint(QPainter::Antialiasing, true);
    drawBands(painter, -1);
}

void RowBrush::toSlowDraw(QPainter *painter, int n)
{
    if (!painter || getCount() <= 0)
        return;
    ensureBands();
    if (FBands.isEmpty())
        return;
    const int m = qRound(double(n) * FBands.first()->size() / getCount());
    painter->setRenderHint(QPainter::Antialiasing, true);
    drawBands(painter, m);
}

void RowBrush::drawBands(QPainter *painter, int count) const
{
    const int bands = qMin(FBands.size(), FColors.size());
    // The bands go to the rasteriser together, in order, so that a long
    // scribble's are shared out over the cores once rather than band by band.
    std::vector<StrokeRaster::Polyline> lines(size_t(std::max(0, bands)));
    for (int k = 0; k < bands; ++k) {
        const QList<QPointF> &pts = *FBands.at(k);
        lines[size_t(k)] = StrokeRaster::Polyline{pts.constData(),
                                                  count < 0 ? int(pts.size()) : qMin(count, int(pts.size())),
                                                  qreal(FPenWidth), FColors.at(k), true};
    }
    int k = 0;
    while (k < bands) {
        k += StrokeRaster::drawPolylines(painter, lines.data() + k, bands - k);
        if (k < bands) {
            drawBandPath(painter, k, lines[size_t(k)].count);
            ++k;
        }
    }
    // The painter is left as the last band leaves it when it paints itself.
    if (bands > 0) {
        painter->setPen(bandPen(bands - 1));
        painter->setBrush(Qt::NoBrush);
    }
}

void RowBrush::toMove(float dx, float dy)
{
    ensureBands();
    FBandsFromPath = false;
    TrackLine::toMove(dx, dy);
    for (QList<QPointF> *band : FBands)
        for (QPointF &p : *band)
            p += QPointF(dx, dy);
}

void RowBrush::toExtend(float sx, float sy, QPointF centre)
{
    TrackLine::toExtend(sx, sy, centre);
    ReSetDrawPoints();
}

void RowBrush::toRotate(float angle, QPointF centre)
{
    ensureBands();
    FBandsFromPath = false;
    TrackLine::toRotate(angle, centre);
    for (QList<QPointF> *band : FBands)
        for (QPointF &p : *band)
            p = TCustomMath::getPointRotate(p, centre, angle);
}

QRectF RowBrush::getRectF(int flag)
{
    ensureBands();
    // The bounds take each band as cubic curves through its points, a
    // control point at every odd one.
    CurveBounds bounds;
    for (const QList<QPointF> *band : std::as_const(FBands)) {
        if (band->size() < 3)
            continue;
        bounds.moveTo(band->first());
        for (int i = 0; i + 2 < band->size(); i += 2)
            bounds.cubicTo(band->at(i), band->at(i + 1), band->at(i + 2));
    }
    QRectF r = bounds.rect();
    if (flag != 0)
        r = grownByPen(r, FPenWidth);
    return notFlat(r);
}

RDefineRectStruct RowBrush::getMoreMsgRect()
{
    return RDefineRectStruct(getRectF(0), 0.0f, 1.0f, 1.0f);
}

bool RowBrush::getEmpty()
{
    return getCount() < 2;
}

bool RowBrush::DeleteArea(QRectF, QPointF)
{
    return false;
}

bool RowBrush::toEraserPath(QPainterPath *eraser, QList<BaseFigure *> *pieces, bool)
{
    return cutByEraser(
        eraser, pieces, [this] { return new RowBrush(FColors, FPenWidth); },
        [](FreehandPen *piece) { static_cast<RowBrush *>(piece)->ReSetDrawPoints(); });
}

void RowBrush::SaveToStream(QDataStream *stream)
{
    *stream << qint16(5) << qint16(0);
    FreehandPen::SaveToStream(stream);
    *stream << qint32(FPenWidth) << qint32(FColors.size());
    for (const QColor &c : std::as_const(FColors))
        *stream << c;
}

bool RowBrush::LoadFromStream(QDataStream *stream, float version)
{
    if (!FreehandPen::LoadFromStream(stream, version))
        return false;
    qint32 width = 0;
    qint32 k = 0;
    DocIn(stream) >> DocStream::penWidth(width) >> k;
    if (!DocStream::ok(stream) || !DocStream::countFits(stream, k, DocStream::ColorBytes))
        return false;
    if (!DocStream::require(stream, k <= kMaxColours && qint64(k) * getCount() <= kMaxColourPoints))
        return false;
    FPenWidth = width;
    FColors.clear();
    for (qint32 i = 0; i < k; ++i) {
        QColor c;
        *stream >> c;
        FColors.append(c);
    }
    if (!DocStream::ok(stream))
        return false;
    ReSetDrawPoints();
    return true;
}

void RowBrush::toDraw_MouseDown(QPainter *, QPointF p)
{
    FP0 = FP1 = FP2 = p;
    FStarted = false;
    setCount(0);
    AddPoint(p);
}

void RowBrush::toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *)
{
    if (painter && !getWindowMode())
        painter->setRenderHint(QPainter::Antialiasing, true);
    FP2 = p;
    AddPoint(p);
    if (getWindowMode())
        for (QColor &c : FColors)
            c.setAlpha(255);

    const int K = FColors.size();
    // QRectF::united ignores empty rectangles, so the extremes are kept by hand.
    qreal minX = FP0.x(), maxX = FP0.x(), minY = FP0.y(), maxY = FP0.y();
    auto include = [&](const QPointF &q) {
        minX = qMin(minX, q.x());
        maxX = qMax(maxX, q.x());
        minY = qMin(minY, q.y());
        maxY = qMax(maxY, q.y());
    };
    if (FStarted && K > 0) {
        QList<QPointF> a;
        QList<QPointF> b;
        startPoints(K, FPenWidth, FP0, FP1, a);
        auto paintStep = [&]() {
            for (int j = K - 1; j >= 0; --j) {
                if (painter) {
                    painter->setPen(bandPen(j));
                    painter->drawLine(a[j], b[j]);
                }
                include(a[j]);
                include(b[j]);
            }
        };
        middlePoints(K, FPenWidth, FP0, FP1, FP2, a, b);
        paintStep();
        a = b;
        endPoints(K, FPenWidth, FP1, FP2, a, b);
        paintStep();
    }
    const qreal span = qreal(K) * FPenWidth;
    FDrawRegion = QRectF(minX - span, minY - span, maxX - minX + 3 * span, maxY - minY + 3 * span);

    if (FStarted)
        FP0 = FP1;
    FStarted = true;
    FP1 = FP2;
}

void RowBrush::toDraw_MouseUp(QPainter *, QPointF)
{
    while (getCount() > 0 && getCount() < 3)
        AddPoint(getPoint(getCount() - 1) + QPointF(0.1, 0.1));
    ReSetDrawPoints();
}
