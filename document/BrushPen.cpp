#include "document/BrushPen.h"

#include "document/BandedFill.h"
#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/RowBands.h"
#include "document/DrawingThreadPool.h"
#include "document/VisibleClip.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>
#include <optional>
#include <vector>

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
    const PaintSwitches switches = PaintSwitches::current();
    const bool manyLong = manyLongSegments(n);
    if (manyLong)
        painter->setRenderHint(QPainter::Antialiasing, false);
    else if (!getWindowMode())
        painter->setRenderHint(QPainter::Antialiasing, true);
    const QColor colour = onPageColor(FPenColor);
    const QTransform saved = painter->transform();
    painter->setTransform(nibFrame(), true);
    painter->setBrush(Qt::NoBrush);
    // Piece k (a curve through points k to k + 3) in the nib's frame, its
    // pen's width and the box it paints within.
    const auto pieceAt = [this](int k, QPointF q[4], float *width) {
        *width = widthAt(FWidthList, k, FPenWidth);
        for (int i = 0; i < 4; ++i)
            q[i] = toNibFrame(getPoint(k + i));
        return QPolygonF({q[0], q[1], q[2], q[3]}).boundingRect().adjusted(-*width, -*width, *width, *width);
    };
    const auto penOf = [&colour](float width) {
        return QPen(QBrush(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    };
    const auto curveOf = [](const QPointF q[4]) {
        QPainterPath path(q[0]);
        path.cubicTo(q[1], q[2], q[3]);
        return path;
    };
    // The outline filled band by band with only the parts of it that reach
    // each band; `clip` is the painter's clip in device pixels, where known.
    const auto fillBanded = [&colour](QPainter *on, const QPainterPath &outline, const BandedFill &bands,
                                      const QRectF &box, const QRect *clip) {
        if (!bands.fill(on, colour, clip)) {
            // A curve's outline may cross a row twice or more: half bands.
            RowBands::drawInRowBands(on, box, [on, &outline, &colour] { on->fillPath(outline, colour); }, 45);
        }
    };

    // Every piece through bands (none a thin line, laid out from its clipped
    // ends) paints the same whatever rows a clip keeps: the rows may then be
    // shared out over threads.
    bool banded = manyLong;
    for (int k = 0; banded && k + 3 < n; ++k)
        banded = RowBands::bandsServe(painter, widthAt(FWidthList, k, FPenWidth), switches);
    const int strips = banded ? RowBands::rowStripsFor(painter, switches) : 0;
    if (strips < 2) {
        // A piece lies within the box of its four points: one wholly out of
        // sight is passed over.
        const QRectF visible = VisibleClip::area(painter, 0);
        for (int k = 0; k + 3 < n; ++k) {
            QPointF q[4];
            float width = 0;
            const QRectF box = pieceAt(k, q, &width);
            if (visible.isValid() && !box.intersects(visible))
                continue;
            const QPen pen = penOf(width);
            painter->setPen(pen);
            if (manyLong && RowBands::bandsServe(painter, width, switches)) {
                // The outline the painter would stroke, worked out once
                // rather than again for every band.
                const QPainterPath outline = QPainterPathStroker(pen).createStroke(curveOf(q));
                fillBanded(painter, outline, BandedFill(outline, painter), box, nullptr);
            } else {
                painter->drawPath(curveOf(q));
            }
        }
        painter->setTransform(saved);
        return;
    }

    // Pieces a batch at a time: their outlines and bands are worked out once,
    // shared over the threads, then each strip fills the batch's pieces that
    // reach it, in order. Working out every piece in each strip it crossed
    // cost twice the processor time of one thread. A batch with a piece that
    // cannot be banded is filled on this thread alone: that piece's outline
    // is filled whole, and the painting library keeps what it learns of a
    // path (its bounds, whether it is convex) inside the path on its first
    // fill, so two strips filling it at once would race.
    struct Ready
    {
        QRectF box;
        QPainterPath outline;
        std::optional<BandedFill> bands;
    };
    constexpr int kBatch = 1024;
    const QRectF visible = VisibleClip::area(painter, 0);
    std::vector<Ready> ready(size_t(std::min(kBatch, n - 3)));
    for (int from = 0; from + 3 < n; from += kBatch) {
        const int count = std::min(kBatch, n - 3 - from);
        // Only reads the painter, whose state stays put until all are ready.
        // Each place is made ready by the same share every batch, so the
        // thread that frees a piece's memory is the one that took it from
        // the allocator (threads freeing each other's blocks waited on the
        // allocator's locks).
        runInShares(strips, [&](int share) {
            for (int i = share; i < count; i += strips) {
                Ready &piece = ready[size_t(i)];
                QPointF q[4];
                float width = 0;
                piece.box = pieceAt(from + i, q, &width);
                piece.bands.reset();
                piece.outline = QPainterPath();
                if (visible.isValid() && !piece.box.intersects(visible))
                    continue;
                piece.outline = QPainterPathStroker(penOf(width)).createStroke(curveOf(q));
                piece.bands.emplace(piece.outline, painter);
            }
        });
        const auto fillStrip = [&](QPainter *on, const QRect *clip) {
            const QRectF kept = VisibleClip::area(on, 0);
            for (int i = 0; i < count; ++i) {
                const Ready &piece = ready[size_t(i)];
                if (piece.bands && (!kept.isValid() || piece.box.intersects(kept)))
                    fillBanded(on, piece.outline, *piece.bands, piece.box, clip);
            }
        };
        const bool allBanded = std::all_of(ready.cbegin(), ready.cbegin() + count,
                                           [](const Ready &piece) { return !piece.bands || piece.bands->usable(); });
        if (!allBanded
            || !RowBands::paintInRowStrips(painter, switches, [&](QPainter *on, const QRect &clip) { fillStrip(on, &clip); }))
            fillStrip(painter, nullptr);
    }
    // The painter keeps the last shown piece's pen, as painting the pieces
    // one by one leaves it for the figures after.
    for (int k = n - 4; k >= 0; --k) {
        QPointF q[4];
        float width = 0;
        const QRectF box = pieceAt(k, q, &width);
        if (!visible.isValid() || box.intersects(visible)) {
            painter->setPen(penOf(width));
            break;
        }
    }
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
