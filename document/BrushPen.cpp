#include "document/BrushPen.h"

#include "document/BandedFill.h"
#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/VisibleClip.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>

namespace {
const float kNib = 0.70710677f;

QPainterPath cubicOnScreen(QPointF a, QPointF b, QPointF c, QPointF d)
{
    QPainterPath path(a);
    path.cubicTo(b, c, d);
    return path;
}
} // namespace

BrushPen::BrushPen() = default;

BrushPen::BrushPen(QColor colour, int width)
    : FPenColor(colour), FPenWidth(width), FCurWidth(float(width))
{
}

BrushPen::~BrushPen() = default;

QTransform BrushPen::nibFrame()
{
    return QTransform(0.5 * kNib, -0.5 * kNib, kNib, kNib, 0.0, 0.0);
}

QPointF BrushPen::toNibFrame(QPointF screen)
{
    const float x = float(screen.x());
    const float y = float(screen.y());
    return QPointF(2.0f * kNib * (x - y), kNib * (x + y));
}

void BrushPen::setPenWidth(int w)
{
    rescaleWidths(FWidthList, FPenWidth, w);
}

void BrushPen::paintPiece(QPainter *painter, const QColor &colour, float width) const
{
    painter->setPen(QPen(QBrush(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    const QTransform saved = painter->transform();
    painter->setTransform(nibFrame());
    QPainterPath path(toNibFrame(FP0));
    path.cubicTo(toNibFrame(FP1), toNibFrame(FP2), toNibFrame(FP3));
    painter->drawPath(path);
    painter->setTransform(saved);
}

BaseFigure *BrushPen::Clone()
{
    BrushPen *b = new BrushPen(FPenColor, FPenWidth);
    b->FWidthList = FWidthList;
    b->Copy(this);
    return b;
}

void BrushPen::toDraw(QPainter *painter, QBrush *)
{
    const int n = getCount();
    if (!painter || n < 4)
        return;
    const bool manyLong = manyLongSegments(n);
    if (manyLong)
        painter->setRenderHint(QPainter::Antialiasing, false);
    else if (!getWindowMode())
        painter->setRenderHint(QPainter::Antialiasing, true);
    const QColor colour = onPageColor(FPenColor);
    const QTransform saved = painter->transform();
    painter->setTransform(nibFrame(), true);
    painter->setBrush(Qt::NoBrush);
    // `clip`: the painter's clip in device pixels, where known.
    const auto paintPieces = [this, n, manyLong, &colour](QPainter *on, const QRect *clip) {
        on->setBrush(Qt::NoBrush);
        // A piece lies within the box of its four points: one wholly out
        // of sight is passed over.
        const QRectF visible = VisibleClip::area(on, 0);
        for (int k = 0; k + 3 < n; ++k) {
            const float width = widthAt(FWidthList, k, FPenWidth);
            const QPointF p0 = toNibFrame(getPoint(k)), p1 = toNibFrame(getPoint(k + 1));
            const QPointF p2 = toNibFrame(getPoint(k + 2)), p3 = toNibFrame(getPoint(k + 3));
            const QRectF box = QPolygonF({p0, p1, p2, p3}).boundingRect().adjusted(-width, -width, width, width);
            if (visible.isValid() && !box.intersects(visible))
                continue;
            const QPen pen(QBrush(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
            on->setPen(pen);
            QPainterPath path(p0);
            path.cubicTo(p1, p2, p3);
            if (manyLong && bandsServe(on, width)) {
                // The outline the painter would stroke, worked out once
                // rather than again for every band, and each band filled
                // with only the parts of it that reach the band.
                const QPainterPath outline = QPainterPathStroker(pen).createStroke(path);
                if (!BandedFill(outline, on).fill(on, colour, clip)) {
                    // A curve's outline may cross a row twice or more: half
                    // bands.
                    drawInRowBands(
                        on, box, [on, &outline, &colour] { on->fillPath(outline, colour); }, 45);
                }
            } else {
                on->drawPath(path);
            }
        }
    };
    // Every piece through bands (none a thin line, laid out from its clipped
    // ends) paints the same whatever rows a clip keeps: the rows may then be
    // shared out over threads.
    bool banded = manyLong;
    for (int k = 0; banded && k + 3 < n; ++k)
        banded = bandsServe(painter, widthAt(FWidthList, k, FPenWidth));
    if (!banded
        || !paintInRowStrips(painter, [&paintPieces](QPainter *on, const QRect &clip) { paintPieces(on, &clip); }))
        paintPieces(painter, nullptr);
    painter->setTransform(saved);
}

void BrushPen::toSlowDraw(QPainter *, int)
{
}

void BrushPen::toMove(float dx, float dy)
{
    TrackLine::toMove(dx, dy);
}

void BrushPen::toExtend(float sx, float sy, QPointF centre)
{
    TrackLine::toExtend(sx, sy, centre);
}

void BrushPen::toRotate(float angle, QPointF centre)
{
    TrackLine::toRotate(angle, centre);
}

QRectF BrushPen::getRectF(int flag)
{
    const int n = getCount();
    QRectF r;
    if (n >= 4) {
        QPainterPath path(getPoint(0));
        for (int k = 0; k + 3 < n; ++k) {
            path.moveTo(getPoint(k));
            path.cubicTo(getPoint(k + 1), getPoint(k + 2), getPoint(k + 3));
        }
        r = path.boundingRect();
    }
    if (flag != 0)
        r = grownByPen(r, FPenWidth);
    return r;
}

RDefineRectStruct BrushPen::getMoreMsgRect()
{
    return RDefineRectStruct(getRectF(0), 0.0f, 1.0f, 1.0f);
}

bool BrushPen::getEmpty()
{
    return getCount() < 2;
}

bool BrushPen::DeleteArea(QRectF, QPointF)
{
    return false;
}

void BrushPen::SaveToStream(QDataStream *stream)
{
    saveWidthStroke(stream, 3, FPenColor, FPenWidth, FWidthList);
}

bool BrushPen::LoadFromStream(QDataStream *stream, float version)
{
    if (!loadWidthStroke(stream, version, FPenColor, FPenWidth, FWidthList))
        return false;
    // A piece grows to 20 pixels at the most (or starts at the pen's width),
    // and changing a stroke's width rescales its pieces with it: a stroke of
    // width 1 rescaled to the widest tool width holds the widest.
    return DocStream::require(stream, FPenWidth <= MaxToolWidth
                                          && std::all_of(FWidthList.cbegin(), FWidthList.cend(),
                                                         [](float w) { return w <= MaxPieceWidth; }));
}

void BrushPen::toDraw_MouseDown(QPainter *, QPointF p)
{
    FP0 = p;
    FP1 = p + QPointF(0.1, 0.1);
    FP2 = p + QPointF(0.2, 0.2);
    FP3 = FP2;
    FCurWidth = float(FPenWidth);
    FWidthList.clear();
    setCount(0);
    AddPoint(FP0);
    AddPoint(FP1);
    AddPoint(FP2);
}

void BrushPen::toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *)
{
    FP3 = (FP2 + p) / 2.0;
    AddPoint(FP3);

    const float d = float(std::sqrt((FP3.x() - FP1.x()) * (FP3.x() - FP1.x())
                                    + (FP3.y() - FP1.y()) * (FP3.y() - FP1.y())));
    const float l = 1.0f - d / 16.0f;
    const float target = l < 0.2f ? 3.0f : 20.0f * l;
    if (qAbs(FCurWidth - target) > 2.5f)
        FCurWidth += FCurWidth < target ? 2.5f : -2.5f;
    else
        FCurWidth = target;
    // Appended even when the point was a duplicate, as the stored stroke expects.
    FWidthList.append(FCurWidth);

    if (painter) {
        if (!getWindowMode())
            painter->setRenderHint(QPainter::Antialiasing, true);
        paintPiece(painter, onPageColor(FPenColor), FCurWidth);
    }

    const QRectF r = cubicOnScreen(FP0, FP1, FP2, FP3).boundingRect();
    FDrawRegion = grownByPen(r, FPenWidth);

    FP0 = FP1;
    FP1 = FP2;
    FP2 = FP3;
}

void BrushPen::toDraw_MouseUp(QPainter *painter, QPointF p)
{
    FP3 = p;
    AddPoint(FP3);
    FWidthList.append(FCurWidth);
    if (painter) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        paintPiece(painter, FPenColor, FCurWidth);
    }
}
