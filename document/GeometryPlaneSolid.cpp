/*
 * Draws and edits plane shapes, numbered 31 to 45, each defined by four frame corners kept in
 * TrackLine. A draw first turns the corners back into an upright, unmirrored local frame, then
 * builds the outline there and lets the painter's transform put it in place. The outline methods
 * read that local frame, so getDrawPointsAndScanf has to run before them. Editing changes the
 * corners, with the stored angle kept in step, and the fills are owned by the figure and copied
 * with it.
 */
#include "document/GeometryPlaneSolid.h"

#include "document/CFillAttributeClass.h"
#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/TCustomMath.h"
#include "document/VisibleClip.h"

#include <QPainter>
#include <QtMath>

namespace {
const double kPi = 3.141592653589793;

// Smallest size of a stored fill record: fixed fields with no picture and no stops.
const qint64 kMinFillRecordBytes = 77;
const qint32 kMaxSides = 1000;

// The caller owns the result. Both constructors put one in FFillList, so a new shape starts with
// exactly one fill.
CFillAttributeClass *newEmptyFill()
{
    CFillAttributeClass *f = new CFillAttributeClass(false);
    f->setFillStyle(0);
    return f;
}

// The limit is pi rounded to float, which is slightly above kPi. A half turn held as a float
// therefore stays positive instead of flipping to the negative side, while 4.0 becomes -2.283.
float wrapAngle(float a)
{
    a = TCustomMath::boundedAngle(a);
    while (a > float(kPi))
        a = float(a - 2 * kPi);
    while (a < float(-kPi))
        a = float(a + 2 * kPi);
    return a;
}
} // namespace

GeometryPlaneSolid::GeometryPlaneSolid()
{
    FFillList.append(newEmptyFill());
}

GeometryPlaneSolid::GeometryPlaneSolid(QColor colour, int width, int style, bool regular, int sides, QString unit,
                                       int decimals, bool showReadout)
    : FPenColor(colour), FPenWidth(width), FShapeStyle(style), FIsRightShow(regular), FSideCount(sides),
      FUnit(unit), FDigit(decimals), FShowUnitAndDigit(showReadout)
{
    FFillList.append(newEmptyFill());
}

GeometryPlaneSolid::~GeometryPlaneSolid()
{
    qDeleteAll(FFillList);
}

// The transparency has no field of its own: it lives in the alpha of FPenColor, so replacing that
// colour replaces the transparency too.
int GeometryPlaneSolid::getPenAlpha() const
{
    return FigureAlpha::percentFromAlpha(FPenColor.alpha());
}

void GeometryPlaneSolid::setPenAlpha(int percent)
{
    FPenColor.setAlpha(FigureAlpha::alphaFromPercent(percent));
}

// Clamps instead of failing: with two points, index 3 gives the second one, and with none the
// result is (0, 0). This lets the frame code run on an incomplete corner list.
QPointF GeometryPlaneSolid::getIndexPoint(int i) const
{
    const int n = getCount();
    if (n <= 0)
        return QPointF();
    return getPoint(qBound(0, i, n - 1));
}

// Stores a clone, so the caller keeps ownership of its argument. Only the first entry is replaced,
// and later ones stay as they are.
void GeometryPlaneSolid::set2DFillAttri(CFillAttributeClass *fill)
{
    if (!fill)
        return;
    if (FFillList.isEmpty()) {
        FFillList.append(fill->Clone());
        return;
    }
    delete FFillList.first();
    FFillList[0] = fill->Clone();
}

// Corner 0 becomes the local origin, 1 lies down the left side, 2 is opposite and 3 lies along the
// top. A frame dragged from (100, 100) to (60, 150) has corner 2 at (-40, 50); it is stored as
// (40, 50) with FXScale -1, and toDraw applies that sign to mirror it back. The outline code can
// then count on a width and height that are not negative.
void GeometryPlaneSolid::getDrawPointsAndScanf()
{
    const QPointF p0 = getIndexPoint(0);
    QPointF l1 = TCustomMath::getPointRotate(getIndexPoint(1) - p0, QPointF(0, 0), -FAngle);
    QPointF l2 = TCustomMath::getPointRotate(getIndexPoint(2) - p0, QPointF(0, 0), -FAngle);
    QPointF l3 = TCustomMath::getPointRotate(getIndexPoint(3) - p0, QPointF(0, 0), -FAngle);
    FXScale = 1.0f;
    FYScale = 1.0f;
    // Only corners 2 and 3 need their x reversed, because corner 1 sits at x 0 once the angle is
    // undone. The y test below leaves out corner 3 for the same reason.
    if (l3.x() < 0) {
        FXScale = -1.0f;
        l3.setX(-l3.x());
        l2.setX(-l2.x());
    }
    if (l2.y() < 0) {
        FYScale = -1.0f;
        l1.setY(-l1.y());
        l2.setY(-l2.y());
    }
    FLocal[0] = QPointF(0, 0);
    FLocal[1] = l1;
    FLocal[2] = l2;
    FLocal[3] = l3;
}

void GeometryPlaneSolid::P_FillPath(QPainter *painter, QPainterPath path, CFillAttributeClass *fill)
{
    if (painter && fill)
        fill->toFill(painter, path);
}

// The fill goes first so that the inner half of the pen line is not covered by it.
void GeometryPlaneSolid::fillAndStroke(QPainter *painter, const QPainterPath &path)
{
    P_FillPath(painter, path, getFillAttri());
    painter->drawPath(path);
}

QPainterPath GeometryPlaneSolid::polygonPath(const QList<QPointF> &v) const
{
    QPainterPath path;
    if (v.isEmpty())
        return path;
    path.moveTo(v.first());
    for (int i = 1; i < v.size(); ++i)
        path.lineTo(v.at(i));
    // Returns to the start with a plain line, so the two ends meet as caps and not as a join. The
    // round cap and round join set in toDraw make that corner look like the others.
    path.lineTo(v.first());
    return path;
}

// Needs only the two opposite corners: (0, 0) and (40, 50) give centre (20, 25) and radii 20 and
// 25.
QRectF GeometryPlaneSolid::ellipseRect() const
{
    const QPointF z((FLocal[0].x() + FLocal[2].x()) / 2, (FLocal[0].y() + FLocal[2].y()) / 2);
    const float rx = float(qAbs(FLocal[2].x() - FLocal[0].x()) / 2);
    const float ry = float(qAbs(FLocal[2].y() - FLocal[0].y()) / 2);
    return QRectF(z.x() - rx, z.y() - ry, 2.0 * rx, 2.0 * ry);
}

// Maps a shape number to its outline in the local frame. Number 43 is an open arc handled by
// arcGeometry, so here it gives an empty path, as do numbers outside the range.
QPainterPath GeometryPlaneSolid::outlinePath(int style) const
{
    const QPointF &L0 = FLocal[0];
    const QPointF &L1 = FLocal[1];
    const QPointF &L2 = FLocal[2];
    const QPointF &L3 = FLocal[3];
    auto mid = [](QPointF a, QPointF b) { return (a + b) / 2.0; };
    // In a 100 by 100 frame these place the pentagon's corners at (50, 0), (0, 38.2), (19.1, 100),
    // (80.9, 100) and (100, 38.2). k2 is half of k, which keeps the base centred under the top
    // corner.
    const double k = 0.381966;
    const double k2 = 0.190983;
    const QPointF V1 = mid(L0, L3);
    const QPointF V2 = L0 + k * (L1 - L0);
    const QPointF V3 = L1 + k2 * (L2 - L1);
    const QPointF V4 = L2 - k2 * (L2 - L1);
    const QPointF V5 = L3 + k * (L2 - L3);

    switch (style) {
    case 31: {
        QPainterPath path;
        path.addEllipse(ellipseRect());
        return path;
    }
    case 32: {
        QPainterPath path;
        path.addEllipse(ellipseRect());
        // The radius runs to the middle of the right side, which is where the ellipse touches the
        // frame.
        path.moveTo(ellipseRect().center());
        path.lineTo(mid(L2, L3));
        return path;
    }
    // Two sides are equal in any frame, but all three only when the height is about 0.866 of the
    // width.
    case 33: return polygonPath({mid(L0, L3), L1, L2});
    case 34: return polygonPath({L0, L1, L2});
    // Top left and bottom right are both moved in by a quarter, so in a frame 100 wide each
    // horizontal edge is 75 long.
    case 35: return polygonPath({L0 + 0.25 * (L3 - L0), L1, L2 - 0.25 * (L2 - L1), L3});
    case 36: return polygonPath({mid(L0, L1), mid(L1, L2), mid(L2, L3), mid(L3, L0)});
    case 37: return polygonPath({L0, L1, L2, L3});
    case 38: return polygonPath({L0 + 0.25 * (L3 - L0), L1, L2, L3 - 0.25 * (L3 - L0)});
    case 39: return polygonPath({L0, L1, L2, mid(L0, L3)});
    case 40: return polygonPath({V1, V2, V3, V4, V5});
    case 41:
        return polygonPath({L0 + 0.25 * (L3 - L0), mid(L0, L1), L1 + 0.25 * (L2 - L1), L2 - 0.25 * (L2 - L1),
                            mid(L2, L3), L3 - 0.25 * (L3 - L0)});
    // Tips alternate with notches. Each notch lies on a line joining two tips that are not
    // neighbours, at k of its length: from (50, 0) towards (19.1, 100) that is (38.2, 38.2), level
    // with the side tips.
    case 42:
        return polygonPath({V1, V1 + k * (V3 - V1), V2, V2 + k * (V4 - V2), V3, V3 + k * (V5 - V3), V4,
                            V5 + k * (V3 - V5), V5, V1 + k * (V4 - V1)});
    case 44: {
        const QPointF z = mid(L1, L2);
        const float W = float(L3.x() - L0.x());
        const float H = float(L1.y() - L0.y());
        QPainterPath path(z);
        // A frame taller than half its width gets a circular sector of radius H, opened until the
        // arc just reaches both sides. For 100 by 100, asin(50 / 100) is 30 degrees, so the arc
        // spans 60 degrees from 60 to 120. The condition also keeps the asin argument below 1.
        if (2 * H > W) {
            const float half = float((L2.x() - L1.x()) / 2);
            const float hs = H;
            const float theta = float(std::asin(half / hs));
            const float phi = 2 * theta;
            const float start = float((kPi - phi) / 2);
            // Qt's arc angles run counter-clockwise on screen while a positive rotation here runs
            // clockwise, hence the minus sign. The line has to end where arcTo begins, or arcTo
            // would add a joining edge.
            path.lineTo(TCustomMath::getPointRotate(QPointF(z.x() + hs, z.y()), z, -start));
            path.arcTo(QRectF(z.x() - hs, z.y() - hs, 2.0 * hs, 2.0 * hs), start * 180.0 / kPi, phi * 180.0 / kPi);
        } else {
            // A wide frame gets the upper half of an ellipse with radii W / 2 and H. At W equal to
            // 2 * H both branches give the same half circle, so resizing across the limit shows no
            // jump.
            const float f = W / 2;
            path.lineTo(QPointF(z.x() + f, z.y()));
            path.arcTo(QRectF(z.x() - f, z.y() - H, 2.0 * f, 2.0 * H), 0.0, 180.0);
        }
        path.lineTo(z);
        return path;
    }
    case 45: {
        QPainterPath path;
        const int n = FSideCount;
        const float step = float(2 * kPi / n);
        const float rx = float((L3.x() - L0.x()) / 2);
        const float ry = float((L1.y() - L0.y()) / 2);
        const QPointF z = mid(L0, L2);
        QPointF first;
        // Corners lie on the ellipse inscribed in the frame, and the last falls at a full turn, on
        // its right-hand point. With four sides the order is bottom, left, top, right. A count of
        // 0 skips the loop.
        for (int i = 1; i <= n; ++i) {
            const float a = float(i * step);
            const QPointF v(z.x() + float(std::cos(a)) * rx, z.y() + float(std::sin(a)) * ry);
            if (i == 1) {
                first = v;
                path.moveTo(v);
            } else {
                path.lineTo(v);
            }
        }
        path.lineTo(first);
        return path;
    }
    default:
        return QPainterPath();
    }
}

// Gives the arc in the units drawArc takes: whole coordinates and sixteenths of a degree. The
// outputs are written only when the result is true.
bool GeometryPlaneSolid::arcGeometry(QRect *rect, int *startAngle, int *spanAngle) const
{
    const QPointF &L0 = FLocal[0];
    const QPointF &L1 = FLocal[1];
    const QPointF &L2 = FLocal[2];
    const QPointF &L3 = FLocal[3];
    const float W = float(L3.x() - L0.x());
    const float H = float(L1.y() - L0.y());
    const float half = W / 2;
    // A flat frame gets part of a circle through both bottom corners that touches the top edge.
    // For W 200 and H 50, theta is 26.57 degrees, phi is 53.13 and R is 100 / 0.8 = 125; the arc
    // then spans 106.26 degrees, which is 1700 sixteenths.
    if (W > 2 * H) {
        // A vanishing height would bring sin(phi) to 0 and the radius to infinity, so no arc is
        // reported.
        if (half < 1e-6f || H < 1e-6f)
            return false;
        const float theta = float(std::atan(H / half));
        const float phi = 2 * theta;
        const float R = float(half / std::sin(phi));
        *rect = QRect(int((L0.x() + L3.x()) / 2 - R), int(L0.y()), int(2 * R), int(2 * R));
        *startAngle = int(((kPi - 2 * phi) / 2) * 16 * 180 / kPi);
        *spanAngle = int(2 * phi * 16 * 180 / kPi);
        return true;
    }
    *rect = QRect(int((L1.x() + L2.x()) / 2 - half), int((L1.y() + L2.y()) / 2 - H), int(2 * half), int(2 * H));
    *startAngle = 0;
    *spanAngle = 2880;
    return true;
}

void GeometryPlaneSolid::P_DrawEllipse(QPainter *painter)
{
    QPainterPath path;
    path.addEllipse(ellipseRect());
    P_FillPath(painter, path, getFillAttri());
    painter->drawEllipse(ellipseRect());
}

void GeometryPlaneSolid::P_DrawRadiusCircle(QPainter *painter)
{
    fillAndStroke(painter, outlinePath(32));
    // The centre dot keeps the stored colour even under the anti-colour rule.
    const QPointF z = ellipseRect().center();
    // The dot's radius is the pen width, making it twice as wide as the lines around it.
    QPainterPath dot;
    dot.addEllipse(QRectF(z.x() - FPenWidth, z.y() - FPenWidth, 2.0 * FPenWidth, 2.0 * FPenWidth));
    painter->fillPath(dot, QBrush(FPenColor));
}

void GeometryPlaneSolid::P_DrawRegularTriangle(QPainter *painter) { fillAndStroke(painter, outlinePath(33)); }
void GeometryPlaneSolid::P_RightAngledTriangle(QPainter *painter) { fillAndStroke(painter, outlinePath(34)); }
void GeometryPlaneSolid::P_DrawParallelogram(QPainter *painter) { fillAndStroke(painter, outlinePath(35)); }
void GeometryPlaneSolid::P_DrawDiamond(QPainter *painter) { fillAndStroke(painter, outlinePath(36)); }
void GeometryPlaneSolid::P_DrawRectangle(QPainter *painter) { fillAndStroke(painter, outlinePath(37)); }
void GeometryPlaneSolid::P_DrawTrapezoid(QPainter *painter) { fillAndStroke(painter, outlinePath(38)); }
void GeometryPlaneSolid::P_DrawRightAngledTrapezoid(QPainter *painter) { fillAndStroke(painter, outlinePath(39)); }
void GeometryPlaneSolid::P_DrawPentagon(QPainter *painter) { fillAndStroke(painter, outlinePath(40)); }
void GeometryPlaneSolid::P_DrawHexagon(QPainter *painter) { fillAndStroke(painter, outlinePath(41)); }
void GeometryPlaneSolid::P_DrawFivePointedStar01(QPainter *painter) { fillAndStroke(painter, outlinePath(42)); }
void GeometryPlaneSolid::P_DrawFan(QPainter *painter) { fillAndStroke(painter, outlinePath(44)); }
void GeometryPlaneSolid::P_DrawDrawCustomPolygon(QPainter *painter) { fillAndStroke(painter, outlinePath(45)); }

void GeometryPlaneSolid::P_DrawArc(QPainter *painter)
{
    QRect rect;
    int start = 0;
    int span = 0;
    // The arc is open and encloses nothing, so unlike the other shapes it is not filled.
    if (arcGeometry(&rect, &start, &span))
        painter->drawArc(rect, start, span);
}

BaseFigure *GeometryPlaneSolid::Clone()
{
    GeometryPlaneSolid *g = new GeometryPlaneSolid(FPenColor, FPenWidth, FShapeStyle, FIsRightShow, FSideCount,
                                                   FUnit, FDigit, FShowUnitAndDigit);
    g->FAngle = FAngle;
    for (int i = 0; i < 4; ++i)
        g->FLocal[i] = FLocal[i];
    g->FXScale = FXScale;
    g->FYScale = FYScale;
    // The constructor has already added an empty fill; left in place, it would stand ahead of the
    // copied ones.
    qDeleteAll(g->FFillList);
    g->FFillList.clear();
    for (CFillAttributeClass *f : FFillList)
        g->FFillList.append(f->Clone());
    g->Copy(this);
    return g;
}

void GeometryPlaneSolid::toDraw(QPainter *painter, QBrush *)
{
    // Only a damaged record gives fewer than the four frame corners.
    if (!painter || getCount() < 4)
        return;
    // The corners may have changed since the last draw, so the local frame and the mirror signs
    // are worked out again before anything uses them.
    getDrawPointsAndScanf();
    if (!getWindowMode())
        painter->setRenderHint(QPainter::Antialiasing, true);
    const QColor colour = onPageColor(FPenColor);
    painter->setPen(QPen(QBrush(colour), FPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    const QPointF p0 = getPoint(0);
    // Points are mirrored first, then turned, then shifted to corner 0, the reverse of what
    // getDrawPointsAndScanf did.
    QTransform t;
    t.translate(p0.x(), p0.y());
    t.rotate(FAngle * 180.0 / kPi);
    t.scale(FXScale, FYScale);
    const QTransform saved = painter->transform();
    painter->setTransform(t, true);
    // True means the shape has already been painted. The painter's transform has to be put back on
    // this exit as well as on the normal one.
    if (drawCut(painter)) {
        painter->setTransform(saved);
        return;
    }
    switch (FShapeStyle) {
    case 31: P_DrawEllipse(painter); break;
    case 32: P_DrawRadiusCircle(painter); break;
    case 33: P_DrawRegularTriangle(painter); break;
    case 34: P_RightAngledTriangle(painter); break;
    case 35: P_DrawParallelogram(painter); break;
    case 36: P_DrawDiamond(painter); break;
    case 37: P_DrawRectangle(painter); break;
    case 38: P_DrawTrapezoid(painter); break;
    case 39: P_DrawRightAngledTrapezoid(painter); break;
    case 40: P_DrawPentagon(painter); break;
    case 41: P_DrawHexagon(painter); break;
    case 42: P_DrawFivePointedStar01(painter); break;
    case 43: P_DrawArc(painter); break;
    case 44: P_DrawFan(painter); break;
    case 45: P_DrawDrawCustomPolygon(painter); break;
    default: break;
    }
    painter->setTransform(saved);
}

// A shape reaching far off the board (dragged or scaled out, or a stored
// corner far away) is cut to what the painter can still change before it is
// filled and stroked: the painting library's stroker and rasteriser work on
// the whole outline, shown or not, and took the better part of a second or
// more a draw. Its curves are flattened on the device, finely enough to draw
// as the whole; its fill keeps spanning the whole shape. A shape within a few
// views' reach of the board is drawn whole, as always.
bool GeometryPlaneSolid::drawCut(QPainter *painter)
{
    // Each false from this method comes before any painting, so toDraw can still draw the whole
    // shape. The painter must already carry the local frame's transform.
    if (FShapeStyle < 31 || FShapeStyle > 45)
        return false;
    const QRectF visible = VisibleClip::area(painter, FPenWidth);
    if (!visible.isValid())
        return false;
    QPainterPath outline;
    if (FShapeStyle == 31) {
        outline.addEllipse(ellipseRect());
    } else if (FShapeStyle == 43) {
        QRect rect;
        int start = 0;
        int span = 0;
        if (!arcGeometry(&rect, &start, &span))
            return false;
        // Moves to the arc's start first, since arcTo alone would draw a line to it from the
        // origin. The angles go from sixteenths back to degrees.
        outline.arcMoveTo(QRectF(rect), start / 16.0);
        outline.arcTo(QRectF(rect), start / 16.0, span / 16.0);
    } else {
        outline = outlinePath(FShapeStyle);
    }
    // For a visible area of 1000 by 800 the shape may reach 8000 beyond each side before it is
    // cut.
    const qreal room = 4 * qMax(visible.width(), visible.height()) + 4000;
    if (visible.adjusted(-room, -room, room, room).contains(outline.controlPointRect()))
        return false;
    bool invertible = false;
    const QTransform toDevice = painter->deviceTransform();
    const QTransform fromDevice = toDevice.inverted(&invertible);
    // A transform that flattens everything has no way back from device to local coordinates, so
    // the cut is given up.
    if (!invertible)
        return false;
    QPainterPath fill;
    fill.setFillRule(outline.fillRule());
    QPainterPath stroke;
    for (const QPolygonF &onDevice : outline.toSubpathPolygons(toDevice)) {
        const QPolygonF part = fromDevice.map(onDevice);
        if (FShapeStyle != 43) {
            const QPolygonF inside = VisibleClip::polygon(part, visible);
            // Fewer than three points enclose no area.
            if (inside.size() >= 3) {
                fill.addPolygon(inside);
                fill.closeSubpath();
            }
        }
        // The line is cut separately from the fill, because a cut polygon gains edges along the
        // border of the visible area and those must not be stroked.
        stroke.addPath(VisibleClip::polyline(part.constData(), int(part.size()), visible));
    }
    if (FShapeStyle != 43 && getFillAttri())
        getFillAttri()->toFill(painter, fill, outline.boundingRect());
    painter->drawPath(stroke);
    if (FShapeStyle == 32) {
        // The centre dot keeps the stored colour even under the anti-colour rule.
        const QPointF z = ellipseRect().center();
        QPainterPath dot;
        dot.addEllipse(QRectF(z.x() - FPenWidth, z.y() - FPenWidth, 2.0 * FPenWidth, 2.0 * FPenWidth));
        painter->fillPath(dot, QBrush(FPenColor));
    }
    return true;
}

void GeometryPlaneSolid::toSlowDraw(QPainter *, int)
{
}

void GeometryPlaneSolid::toMove(float dx, float dy)
{
    TrackLine::toMove(dx, dy);
}

void GeometryPlaneSolid::toExtend(float sx, float sy, QPointF centre)
{
    TrackLine::toExtend(sx, sy, centre);
}

void GeometryPlaneSolid::toRotate(float angle, QPointF centre)
{
    TrackLine::toRotate(angle, centre);
    // The angle has to follow the corners. getDrawPointsAndScanf undoes the turn by FAngle, and
    // with a stale value the local frame would come out tilted.
    FAngle = wrapAngle(FAngle + angle);
}

// Flag 0 gives the box of the corners alone; other values add room for the pen.
QRectF GeometryPlaneSolid::getRectF(int flag)
{
    QRectF r = pointsBox(qMin(4, getCount()));
    if (flag != 0)
        r = grownByPen(r, FPenWidth);
    return r;
}

// Size and mirror signs come from corner 2 with the stored angle undone, while the reported angle
// is measured along the edge from corner 0 to corner 3. Corner 0 at (100, 100) and corner 2 at
// (60, 150) with no turn give 40 by 50 and signs -1 and 1.
RDefineRectStruct GeometryPlaneSolid::getMoreMsgRect()
{
    const QPointF p0 = getIndexPoint(0);
    const float angle = TCustomMath::getArcTan(p0, getIndexPoint(3));
    const QPointF p2 = TCustomMath::getPointRotate(getIndexPoint(2), p0, -FAngle);
    const float xs = p0.x() > p2.x() ? -1.0f : 1.0f;
    const float ys = p2.y() < p0.y() ? -1.0f : 1.0f;
    const QPointF corner = TCustomMath::frameRecordCorner(p0, getIndexPoint(2), angle, FAngle);
    return RDefineRectStruct(QRectF(corner.x(), corner.y(), qAbs(p2.x() - p0.x()), qAbs(p2.y() - p0.y())), angle,
                             xs, ys);
}

bool GeometryPlaneSolid::getEmpty()
{
    return false;
}

bool GeometryPlaneSolid::DeleteArea(QRectF, QPointF)
{
    return false;
}

// The shape is never cut into pieces: the answer depends on the four corners alone, and an
// incomplete frame is reported as not erased.
bool GeometryPlaneSolid::toEraserPath(QPainterPath *eraser, QList<BaseFigure *>*, bool flag)
{
    if (flag || !eraser || getCount() < 4)
        return false;
    return pointsInside(*eraser, 4);
}

// The local corners and mirror signs are left out because each draw derives them again. The fill
// count precedes the fills so that the reader knows how many follow.
void GeometryPlaneSolid::SaveToStream(QDataStream *stream)
{
    *stream << qint16(10) << qint16(0);
    TrackLine::SaveToStream(stream);
    *stream << FPenColor << qint32(FPenWidth) << qint32(FShapeStyle) << FIsRightShow << qint32(FSideCount) << FUnit
            << qint32(FDigit) << FShowUnitAndDigit << FAngle << qint32(FFillList.size());
    for (CFillAttributeClass *f : std::as_const(FFillList))
        f->SaveToStream(stream);
}

// Begins at the point list, after the two leading numbers SaveToStream writes. The fill count is
// checked against the smallest record size before any fill is created, and the existing fills are
// freed only once the fixed fields have passed.
bool GeometryPlaneSolid::LoadFromStream(QDataStream *stream, float version)
{
    if (!TrackLine::LoadFromStream(stream, version))
        return false;
    qint32 width = 0, style = 0, sides = 0, digit = 0, fills = 0;
    DocIn(stream) >> FPenColor >> DocStream::penWidth(width) >> style >> FIsRightShow >> sides
                  >> DocStream::unitText(FUnit) >> DocStream::digits(digit) >> FShowUnitAndDigit >> FAngle >> fills;
    if (!DocStream::ok(stream) || !DocStream::countFits(stream, fills, kMinFillRecordBytes))
        return false;
    // The custom polygon is drawn one edge at a time; the shape dialog offers
    // a handful of edges, and no outline needs more than kMaxSides.
    if (!DocStream::require(stream, sides >= 0 && sides <= kMaxSides))
        return false;
    FPenWidth = width;
    FShapeStyle = style;
    FSideCount = sides;
    FDigit = digit;
    qDeleteAll(FFillList);
    FFillList.clear();
    for (qint32 i = 0; i < fills; ++i) {
        CFillAttributeClass *f = new CFillAttributeClass(false);
        if (!f->LoadFromStream(stream, version) || !DocStream::ok(stream)) {
            // Not yet in the list, so the destructor would not reach it.
            delete f;
            return false;
        }
        FFillList.append(f);
    }
    return true;
}

void GeometryPlaneSolid::toDraw_MouseDown(QPainter *, QPointF p)
{
    FAngle = 0.0f;
    setCount(0);
    AddPoint(p);
    // The four points are added at different places because a point equal to the one before it can
    // be skipped. SetPoint then moves them to the corners of a 0.1 square.
    AddPoint(p + QPointF(0.1, 0.1));
    AddPoint(p + QPointF(0.2, 0.2));
    AddPoint(p + QPointF(0.3, 0.3));
    SetPoint(1, QPointF(p.x(), p.y() + 0.1));
    SetPoint(2, QPointF(p.x() + 0.1, p.y() + 0.1));
    SetPoint(3, QPointF(p.x() + 0.1, p.y()));
    const qreal w = FPenWidth;
    // Covers the 0.1 x 0.1 starting frame grown by the pen on every side.
    FPrevRect = QRectF(p.x() - w, p.y() - w, 3 * w + 0.1, 3 * w + 0.1);
}

void GeometryPlaneSolid::toDraw_MouseMove(QPainter *, QPointF q, QBrush *)
{
    if (getCount() < 4)
        return;
    const QPointF p0 = getPoint(0);
    const QPointF d = q - p0;
    // Corners are rebuilt from the fixed first one on each move, in the order
    // getDrawPointsAndScanf expects. Dragging from (10, 10) to (50, 30) gives (10, 30), (50, 30)
    // and (50, 10).
    SetPoint(1, QPointF(p0.x(), p0.y() + d.y()));
    SetPoint(2, QPointF(p0.x() + d.x(), p0.y() + d.y()));
    SetPoint(3, QPointF(p0.x() + d.x(), p0.y()));
    FCurRect = grownByPen(getRectF(0), FPenWidth);
    // The region takes in the previous box as well as the new one, so the old outline is repainted
    // too. FPrevRect may be updated only after this.
    FDrawRegion = repaintSpan(FPrevRect, FCurRect);
    FPrevRect = FCurRect;
}

void GeometryPlaneSolid::toDraw_MouseUp(QPainter *, QPointF)
{
}
