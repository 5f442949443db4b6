#include "document/StraightLine.h"

#include "document/CArrowCap.h"
#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/StrokeRaster.h"
#include "document/TCustomMath.h"
#include "document/VisibleClip.h"

#include <QPainter>

#include <cmath>

StraightLine::StraightLine() = default;

StraightLine::StraightLine(QColor colour, int width, int startArrow, int endArrow, QString unit, int decimals,
                           bool showReadout, int dashStyle)
    : FPenColor(colour), FPenWidth(width), FStartArrow(startArrow), FEndArrow(endArrow), FUnit(unit),
      FDigit(decimals), FShowUnitAndDigit(showReadout), FLineDash(dashStyle)
{
}

StraightLine::~StraightLine()
{
    delete FArrowCap;
}

void StraightLine::setPenColor(QColor c)
{
    FPenColor = c;
    if (FArrowCap)
        FArrowCap->setPenColor(FPenColor);
}

int StraightLine::getPenAlpha() const
{
    return FigureAlpha::percentFromAlpha(FPenColor.alpha());
}

void StraightLine::setPenAlpha(int percent)
{
    FPenColor.setAlpha(FigureAlpha::alphaFromPercent(percent));
    if (FArrowCap)
        FArrowCap->setPenColor(FPenColor);
}

void StraightLine::setPenWidth(int w)
{
    FPenWidth = w;
    setArrow();
}

void StraightLine::setStartArrow(int style)
{
    FStartArrow = style;
    setArrow();
}

void StraightLine::setEndArrow(int style)
{
    FEndArrow = style;
    setArrow();
}

void StraightLine::setArrow()
{
    delete FArrowCap;
    FArrowCap = nullptr;
    // Only a damaged record gives a line without its two points.
    if ((FStartArrow == 0 && FEndArrow == 0) || getCount() < 2)
        return;
    const QPointF p0 = getPoint(0);
    const QPointF p1 = getPoint(1);
    FArrowCap = new CArrowCap(FStartArrow, FEndArrow, p1, p0, p0, p1, FPenColor, FPenWidth);
}

QList<qreal> StraightLine::dashPattern(int style)
{
    switch (style) {
    case 1: return {0.5, 2};
    case 2: return {1.5, 3};
    case 3: return {2.5, 3};
    case 4: return {2.5, 3, 2.5, 3, 0.5, 3};
    case 5: return {4.5, 3};
    case 6: return {4.5, 3, 4.5, 3, 0.5, 3};
    default: return {};
    }
}

BaseFigure *StraightLine::Clone()
{
    StraightLine *l = new StraightLine(FPenColor, FPenWidth, FStartArrow, FEndArrow, FUnit, FDigit,
                                       FShowUnitAndDigit, FLineDash);
    l->FArrowCap = FArrowCap ? FArrowCap->Clone() : nullptr;
    l->Copy(this);
    return l;
}

void StraightLine::toDraw(QPainter *painter, QBrush *brush)
{
    if (!painter || getCount() < 2)
        return;
    if (!getWindowMode())
        painter->setRenderHint(QPainter::Antialiasing, true);
    const QColor colour = onPageColor(FPenColor);
    if (!paintDot(painter, colour)) {
        QPen pen(QBrush(colour), FPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
        const QList<qreal> pattern = dashPattern(FLineDash);
        if (!pattern.isEmpty())
            pen.setDashPattern(pattern);
        // A line reaching far off the board is cut to what the painter can
        // still change before it is stroked: the stroker and rasteriser
        // spent seconds on the whole line. A cut start moves the dashes'
        // phase by as much, so that each dash stays where it was. A cosmetic
        // line (width 0) is drawn by the painter's own cut, and dashed on
        // the device.
        QPointF a = getPoint(0), b = getPoint(1);
        bool shows = true;
        const QRectF visible = FPenWidth > 0 ? VisibleClip::area(painter, FPenWidth) : QRectF();
        if (visible.isValid() && !(visible.contains(a) && visible.contains(b))) {
            bool cutA = false;
            shows = VisibleClip::segment(a, b, visible, &cutA);
            if (shows && cutA && !pattern.isEmpty()) {
                const QPointF moved = a - getPoint(0);
                pen.setDashOffset(std::hypot(moved.x(), moved.y()) / FPenWidth);
            }
        }
        painter->setPen(pen);
        if (shows)
            painter->drawLine(a, b);
    }
    if (FArrowCap) {
        FArrowCap->setPenColor(colour);
        FArrowCap->toDraw(painter, brush);
    }
}

// A click with the line tool leaves a segment of (nearly) no length. The
// raster engine paints one by the transform rather than by the segment: with
// equal scales across and down a pixel for no length and nothing for a tenth
// of a pixel, with unequal ones (a thumbnail of most boards) the reverse, and
// its stroker drops a segment of no length at any pen wider than a pixel. So
// the dot came and went with the size of the board a page was drawn on.
// Painted as the pencil paints its dot, it is the same mark at every scale.
bool StraightLine::paintDot(QPainter *painter, const QColor &colour) const
{
    if (FPenWidth <= 0)
        return false; // a cosmetic pen always paints its pixel
    const QPointF ends[2] = {getPoint(0), getPoint(1)};
    const QTransform device = painter->deviceTransform();
    const QPointF span = device.map(ends[1]) - device.map(ends[0]);
    if (!(std::hypot(span.x(), span.y()) < 1.0))
        return false;
    if (StrokeRaster::drawRoundPolyline(painter, ends, 2, FPenWidth, colour))
        return true;
    // The disc the round caps make, where the fast rasteriser does not
    // serve (a printer, a picture, no antialiasing).
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawEllipse((ends[0] + ends[1]) / 2, FPenWidth / 2.0, FPenWidth / 2.0);
    painter->restore();
    return true;
}

void StraightLine::toSlowDraw(QPainter *, int)
{
}

void StraightLine::toMove(float dx, float dy)
{
    TrackLine::toMove(dx, dy);
    setArrow();
}

void StraightLine::toExtend(float sx, float sy, QPointF centre)
{
    TrackLine::toExtend(sx, sy, centre);
    setArrow();
}

void StraightLine::toRotate(float angle, QPointF centre)
{
    TrackLine::toRotate(angle, centre);
    setArrow();
}

QRectF StraightLine::segmentRect() const
{
    if (getCount() < 2)
        return getCount() == 1 ? QRectF(getPoint(0), QSizeF(0, 0)) : QRectF();
    return TCustomMath::getTwoPointMakeRectF(getPoint(0), getPoint(1));
}

QRectF StraightLine::getRectF(int flag)
{
    QRectF r = segmentRect();
    if (flag == 0)
        return r;
    r = grownByPen(r, FPenWidth);
    if ((FStartArrow != 0 || FEndArrow != 0) && FArrowCap) {
        const QRectF cap = FArrowCap->getRectF();
        if (!(qAbs(cap.width()) < 1e-6 && qAbs(cap.height()) < 1e-6))
            return TCustomMath::getCombinationRectF(cap, r);
    }
    return r;
}

RDefineRectStruct StraightLine::getMoreMsgRect()
{
    return RDefineRectStruct(getRectF(0), 0.0f, 1.0f, 1.0f);
}

bool StraightLine::getEmpty()
{
    return getCount() < 2;
}

bool StraightLine::DeleteArea(QRectF, QPointF)
{
    return false;
}

bool StraightLine::toEraserPath(QPainterPath *eraser, QList<BaseFigure *>*, bool flag)
{
    if (flag || !eraser || getCount() < 2)
        return false;
    if (eraser->contains(getPoint(0)) && eraser->contains(getPoint(1))) {
        setCount(0);
        return true;
    }
    return false;
}

void StraightLine::SaveToStream(QDataStream *stream)
{
    *stream << qint16(7) << qint16(0);
    TrackLine::SaveToStream(stream);
    *stream << FPenColor << qint32(FPenWidth) << qint32(FStartArrow) << qint32(FEndArrow) << FUnit
            << qint32(FDigit) << FShowUnitAndDigit << qint32(FLineDash);
}

bool StraightLine::LoadFromStream(QDataStream *stream, float version)
{
    if (!TrackLine::LoadFromStream(stream, version))
        return false;
    qint32 width = 0, start = 0, end = 0, digit = 0, dash = 0;
    DocIn(stream) >> FPenColor >> DocStream::penWidth(width) >> start >> end >> DocStream::unitText(FUnit)
                  >> DocStream::digits(digit) >> FShowUnitAndDigit >> dash;
    if (!DocStream::ok(stream))
        return false;
    FPenWidth = width;
    FStartArrow = start;
    FEndArrow = end;
    FDigit = digit;
    FLineDash = dash;
    setArrow();
    return true;
}

void StraightLine::toDraw_MouseDown(QPainter *, QPointF p)
{
    setCount(0);
    AddPoint(p);
    AddPoint(p + QPointF(0.1, 0.1));
}

void StraightLine::toDraw_MouseMove(QPainter *, QPointF p, QBrush *)
{
    SetPoint(1, p);
    setArrow();
    QRectF r = segmentRect();
    if (FArrowCap)
        r = TCustomMath::getCombinationRectF(r, FArrowCap->getRectF());
    FDrawRegion = grownByPen(r, FPenWidth);
}

void StraightLine::toDraw_MouseUp(QPainter *, QPointF)
{
}
