/*
 * Keeps a figure's points as a list plus a count of those in use, and does the work that
 * point-based figures share: moving, scaling, rotating, storing, measuring and stroking. Moving,
 * scaling and rotating go through a clamped count, because the count can be set apart from the
 * list. Adding a point first cuts the list back to the count, and loading sets the count from the
 * record, so both leave the two in step. The anti-colour flag and page colour travel with the
 * points and decide the colour a line is painted in.
 */
#include "document/TrackLine.h"

#include "document/CCommonUse.h"
#include "document/DocStream.h"
#include "document/RecordDigest.h"
#include "document/TCustomMath.h"
#include "document/VisibleClip.h"

#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <algorithm>

namespace {

double qbswap_double(const char *bigEndian)
{
    // The caller must have eight readable bytes here. The bits go through memcpy because reading
    // an integer as a double through a cast pointer is undefined.
    const quint64 bits = qFromBigEndian<quint64>(bigEndian);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

void TrackLine::toDraw(QPainter *, QBrush *) {}
void TrackLine::toSlowDraw(QPainter *, int) {}
void TrackLine::toDraw_MouseDown(QPainter *, QPointF) {}
void TrackLine::toDraw_MouseMove(QPainter *, QPointF, QBrush *) {}
void TrackLine::toDraw_MouseUp(QPainter *, QPointF) {}

bool TrackLine::manyLongSegments(int count) const
{
    constexpr double kLongSegment = 400;
    constexpr int kMostLongSegments = 256;
    count = qMin(count, int(FiPointList.size()));
    int longSegments = 0;
    // Stops at the 257th long segment, so such a stroke need not be walked to its end. A step of
    // 250 across and 150 down sums to exactly 400 and does not count.
    for (int i = 1; i < count && longSegments <= kMostLongSegments; ++i) {
        const QPointF d = FiPointList.at(i) - FiPointList.at(i - 1);
        longSegments += std::abs(d.x()) + std::abs(d.y()) > kLongSegment;
    }
    return longSegments > kMostLongSegments;
}

void TrackLine::strokeSegmentsOnce(QPainter *painter, const QTransform &frame, const QPointF *points,
                                   int count, const QPen &pen)
{
    QPaintDevice *device = painter ? painter->device() : nullptr;
    if (!device || count <= 0 || device->width() <= 0 || device->height() <= 0)
        return;
    QImage layer;
    // The layer is laid down pixel for pixel, which holds only at a pixel ratio of 1. Otherwise
    // the image stays null and the fallback below runs.
    if (device->devicePixelRatioF() == 1.0)
        layer = QImage(device->width(), device->height(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) {
        // A scaled device (or no memory for the layer): the whole line, slowly.
        QPen round(pen);
        round.setCapStyle(Qt::RoundCap);
        round.setJoinStyle(Qt::RoundJoin);
        painter->save();
        painter->setTransform(frame, true);
        painter->setPen(round);
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(points, count);
        painter->restore();
        return;
    }
    layer.fill(Qt::transparent);
    {
        // The enclosing block ends this painter before the layer itself is drawn.
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing, false);
        // The points pass through `frame` first and then the painter's own transform, the same
        // order as setTransform with combining on in the fallback.
        lp.setTransform(frame * painter->combinedTransform());
        // Source replaces pixels instead of blending: where two segments at alpha 128 overlap, the
        // layer still holds 128. Blending happens once, when the layer is drawn.
        lp.setCompositionMode(QPainter::CompositionMode_Source);
        QPen round(pen);
        round.setCapStyle(Qt::RoundCap);
        round.setJoinStyle(Qt::RoundJoin);
        lp.setPen(round);
        // The margin is the full pen width, twice the reach of a round cap, so a segment just
        // outside the view whose edge shows is still drawn.
        const QRectF visible = VisibleClip::area(&lp, round.widthF());
        if (count == 1)
            lp.drawPoint(points[0]);
        for (int i = 0; i + 1 < count; ++i) {
            QPointF a = points[i], b = points[i + 1];
            if (visible.isValid() && !VisibleClip::segment(a, b, visible))
                continue;
            lp.drawLine(a, b);
        }
    }
    // With both transforms off, (0, 0) is the device's corner. The layer already holds device
    // pixels, so any transform left on would apply twice.
    painter->save();
    painter->resetTransform();
    painter->setViewTransformEnabled(false);
    painter->drawImage(0, 0, layer);
    painter->restore();
}

int TrackLine::usedCount() const
{
    // setCount takes any number, so the count is clamped before it indexes the list: a count of 10
    // over 4 points gives 4, and -1 gives 0.
    return qBound(0, FiCount, static_cast<int>(FiPointList.size()));
}

void TrackLine::toMove(float dx, float dy)
{
    const int n = usedCount();
    for (int i = 0; i < n; ++i) {
        QPointF &p = FiPointList[i];
        p.setX(p.x() + dx);
        p.setY(p.y() + dy);
    }
}

// Scales about `c`, which stays put: with c.x at 100 and sx at 2, a point at 150 moves to 200.
// Results are rounded to single precision before they are stored.
void TrackLine::toExtend(float sx, float sy, QPointF c)
{
    const int n = usedCount();
    for (int i = 0; i < n; ++i) {
        QPointF &p = FiPointList[i];
        const float x = static_cast<float>((p.x() - c.x()) * sx + c.x());
        const float y = static_cast<float>((p.y() - c.y()) * sy + c.y());
        p = QPointF(x, y);
    }
}

// Rotates about `c`. With s = 1 and k = 0, an offset of (10, 0) becomes (0, 10), which is
// clockwise on a board whose y runs down.
void TrackLine::toRotate(float angle, QPointF c)
{
    float s, k;
    TCustomMath::sinCos(angle, &s, &k);
    const int n = usedCount();
    for (int i = 0; i < n; ++i) {
        QPointF &p = FiPointList[i];
        const float dx = static_cast<float>(p.x() - c.x());
        const float dy = static_cast<float>(p.y() - c.y());
        const float x = static_cast<float>(static_cast<double>(dx * k - dy * s) + c.x());
        const float y = static_cast<float>(static_cast<double>(dx * s + dy * k) + c.y());
        p = QPointF(x, y);
    }
}

QRectF TrackLine::getRectF(int)
{
    return QRectF();
}

RDefineRectStruct TrackLine::getMoreMsgRect()
{
    return RDefineRectStruct(QRectF(), 0.0f, 1.0f, 1.0f);
}

bool TrackLine::getEmpty()
{
    return false;
}

bool TrackLine::DeleteArea(QRectF, QPointF)
{
    return true;
}

bool TrackLine::toEraserPath(QPainterPath *, QList<BaseFigure *> *, bool)
{
    return false;
}

void TrackLine::SaveToStream(QDataStream *stream)
{
    if (RecordDigest::isDigesting(stream)) {
        RecordDigest::Fields(stream) << qint32(FiPointList.size());
        DocStream::writePoints(stream, FiPointList);
        // The page colour is left out: it follows from the page's
        // background, which the undo store records and sets again itself.
        return;
    }
    *stream << static_cast<qint32>(FiPointList.size());
    DocStream::writePoints(stream, FiPointList);
    *stream << FbAntiColor << FPageBackColor;
}

bool TrackLine::LoadFromStream(QDataStream *stream, float)
{
    qint32 n = 0;
    *stream >> n;
    FiPointList.clear();
    FiCount = 0;
    // The count comes from the stream, so it is checked before reserve takes memory for it. The
    // list and count are already reset, so this failure leaves an empty figure.
    if (!DocStream::countFits(stream, n, DocStream::PointBytes))
        return false;
    if (n > 0)
        FiPointList.reserve(n);
    // Decoding raw bytes is right only for streams that store big-endian doubles; other settings
    // take the slower loop, which lets the stream convert.
    if (stream->byteOrder() == QDataStream::BigEndian
        && stream->floatingPointPrecision() == QDataStream::DoublePrecision) {
        // The same bytes as reading point by point, taken in blocks: a lesson
        // holds millions of points and a call per coordinate dominated opening.
        constexpr qint32 kBlockPoints = 4096;
        char raw[kBlockPoints * 16];
        for (qint32 done = 0; done < n && stream->status() == QDataStream::Ok;) {
            // For 5000 points the blocks are 4096 and then 904.
            const qint32 take = qMin(kBlockPoints, n - done);
            const int bytes = take * 16;
            // readRawData reports a short read only through its return value, so the status is set
            // by hand; the check after the colours depends on it.
            if (stream->readRawData(raw, bytes) != bytes) {
                stream->setStatus(QDataStream::ReadPastEnd);
                break;
            }
            for (qint32 k = 0; k < take; ++k) {
                const double x = qbswap_double(raw + 16 * k);
                const double y = qbswap_double(raw + 16 * k + 8);
                // This break leaves only the inner loop; the outer one ends through the stream's
                // status.
                if (!DocStream::require(stream, DocStream::saneReal(x) && DocStream::saneReal(y)))
                    break;
                FiPointList.append(QPointF(x, y));
            }
            done += take;
        }
    } else {
        DocIn in(stream);
        for (qint32 i = 0; i < n && DocStream::ok(stream); ++i) {
            QPointF p;
            in >> p;
            FiPointList.append(p);
        }
    }
    DocIn(stream) >> FbAntiColor >> FPageBackColor;
    // Points read before a failure are dropped. The count is still 0 from the start, so list and
    // count agree.
    if (!DocStream::ok(stream)) {
        FiPointList.clear();
        return false;
    }
    // Every point in the record becomes a used one, whatever the count was when it was saved.
    FiCount = qMax(0, n);
    return true;
}

void TrackLine::setPageBackColor(QColor colour)
{
    FPageBackColor = colour;
}

void TrackLine::setAntiColor(bool on)
{
    FbAntiColor = on;
}

void TrackLine::toSetWindowMode(bool on)
{
    FbWindowMode = on;
}

QRectF TrackLine::getDrawRegion()
{
    return QRectF();
}

// An index outside the used points is ignored; this never lengthens the list.
void TrackLine::SetPoint(int i, QPointF p)
{
    if (i >= 0 && i < usedCount())
        FiPointList[i] = p;
}

// Drops a point that repeats the last one to within 1e-6 on both axes. The first point after
// setCount(0) is kept wherever it lies; MustAddPoint skips the test for callers that need repeats.
void TrackLine::AddPoint(QPointF p)
{
    if (FiCount > 0 && !FiPointList.isEmpty()) {
        const QPointF &last = FiPointList.last();
        if (std::fabs(last.x() - p.x()) < 1e-6 && std::fabs(last.y() - p.y()) < 1e-6)
            return;
    }
    MustAddPoint(p);
}

void TrackLine::MustAddPoint(QPointF p)
{
    // A stroke restarted with setCount(0) overwrites its old points.
    if (FiCount < FiPointList.size())
        FiPointList.resize(FiCount);
    FiPointList.append(p);
    // Taken from the list rather than incremented, so a count set beyond the list also comes back
    // to its real size.
    FiCount = static_cast<int>(FiPointList.size());
}

void TrackLine::Copy(TrackLine *other)
{
    FiPointList = other->FiPointList;
    FiCount = other->FiCount;
    FbWindowMode = other->FbWindowMode;
    FbAntiColor = other->FbAntiColor;
    FPageBackColor = other->FPageBackColor;
}

// Takes the window mode and anti-colour flag along with the page colour, and leaves the points
// alone.
void TrackLine::CopyPageBackColorAttri(TrackLine *other)
{
    FbWindowMode = other->FbWindowMode;
    FbAntiColor = other->FbAntiColor;
    FPageBackColor = other->FPageBackColor;
}

// Only the points are tested, so a segment may leave the eraser between two of them. A count of 0
// gives true, and `count` must not exceed the list.
bool TrackLine::pointsInside(const QPainterPath &eraser, int count) const
{
    for (int i = 0; i < count; ++i)
        if (!eraser.contains(getPoint(i)))
            return false;
    return true;
}

QRectF TrackLine::grownByPen(const QRectF &box, qreal penWidth)
{
    // The width grows by 3w because w of it makes up for the shift to the left. A 20 x 20 box at
    // (10, 10) with a pen of 4 becomes 32 x 32 at (6, 6).
    const qreal w = penWidth;
    return QRectF(box.x() - w, box.y() - w, box.width() + 3 * w, box.height() + 3 * w);
}

QRectF TrackLine::pointsBox(int count) const
{
    QPolygonF poly;
    for (int i = 0; i < count; ++i)
        poly << getPoint(i);
    return poly.boundingRect();
}

// The left and top edges stay put; the box widens to the right or bottom.
QRectF TrackLine::notFlat(QRectF box)
{
    if (qAbs(box.width()) <= 1e-6)
        box.setWidth(1);
    if (qAbs(box.height()) <= 1e-6)
        box.setHeight(1);
    return box;
}

// Uses plain minima and maxima because QRectF::united ignores a null rectangle. Here a box of no
// size still counts by its position, so a default QRectF stretches the span to the origin.
QRectF TrackLine::repaintSpan(const QRectF &previous, const QRectF &current)
{
    const float left = float(qMin(previous.left(), current.left()));
    const float top = float(qMin(previous.top(), current.top()));
    const float right = float(qMax(previous.right(), current.right()));
    const float bottom = float(qMax(previous.bottom(), current.bottom()));
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QColor TrackLine::onPageColor(const QColor &colour) const
{
    if (getAntiColor())
        return CCommonUse::getReverseColor(colour, getPageBackColor());
    return colour;
}
