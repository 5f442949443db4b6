/*
 * Keeps one or more figures together as one object on a page, with a turned frame, handles and
 * link data, and passes moves, turns and scaling on to them. FMySizeRect1 is the frame before
 * turning, and FfAngle turns it about its top-left corner; setRect places the marks from these
 * two. Moving, turning and scaling update figures, frame and marks together, then refresh
 * FMySizeRect2, the upright bounds used for repainting. These edits call PageEdit::aboutToChange
 * before they alter anything.
 */
#include "document/FigureContainer.h"

#include "document/CAnmtAttri.h"
#include "document/FigureKindOps.h"
#include "document/PageEdit.h"
#include "document/TCustomMath.h"

#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;

// Rotation about c entirely in double precision (the scale step's handles).
QPointF rotateDouble(QPointF p, QPointF c, double angle)
{
    const double s = std::sin(angle);
    const double k = std::cos(angle);
    const double dx = p.x() - c.x();
    const double dy = p.y() - c.y();
    return QPointF(dx * k - dy * s + c.x(), dy * k + dx * s + c.y());
}

// Brings an angle into -pi..pi. The sum is kept in single precision; the
// comparison is against the exact pi, so a float pi is wrapped to near -pi.
float wrapAngle(float a)
{
    // Bounding comes first because the loops cannot bring down a huge value: floats near 1e9 are
    // 64 apart, so taking off 2 pi rounds back to the same number and the loop would never end.
    a = TCustomMath::boundedAngle(a);
    while (a > kPi)
        a = static_cast<float>(a - 2 * kPi);
    while (a < -kPi)
        a = static_cast<float>(a + 2 * kPi);
    return a;
}

// Guards the collapse recursion of the scale step: a frame turned by a quarter
// turn can keep asking for the same nudge forever.
thread_local int g_extendDepth = 0;
constexpr int kMaxExtendDepth = 4;
// A frame side shorter than this (a thousandth of a pixel) is flat.
constexpr float kFlatFrame = 1e-3f;
} // namespace

FigureContainer::FigureContainer()
{
    initVars();
}

// Takes ownership of the figure, which the destructor deletes. The frame stays at zero until
// setRect is called.
FigureContainer::FigureContainer(BaseFigure *figure)
{
    initVars();
    if (figure)
        FABFList.append(figure);
}

void FigureContainer::initVars()
{
    for (QPointF &p : FCirclePoint)
        p = QPointF(0, 0);
    FMySizeRect1 = QRectF(0, 0, 0, 0);
    FMySizeRect2 = QRectF(0, 0, 0, 0);
    FRoatePoint = FExtendPoint = FCenterPoint = QPointF(0, 0);
    FbBackground = FbLocked = FbSelected = FbShowCenterPoint = false;
    FiLinkStyle = 0;
    FiLinkPageNum = 0;
    FLinkTexts = unsetLinkTexts(false);
    FfAngle = 0.0f;
    FfScale = 0.0f;
    FAnmtAttriManage = new CAnmtAttriManage();
}

FigureContainer::~FigureContainer()
{
    qDeleteAll(FABFList);
    FABFList.clear();
    delete FAnmtAttriManage;
}

// The container owns the figure from here on. The frame is not refitted, so setRect is needed once
// the list is complete.
void FigureContainer::addFigure(BaseFigure *figure)
{
    if (!figure)
        return;
    PageEdit::aboutToChange(this);
    FABFList.append(figure);
}

bool FigureContainer::onlyFigureIs(int figureType) const
{
    return FABFList.size() == 1 && FABFList.first()->getFigureType() == figureType;
}

// Corners run top-left, bottom-left, bottom-right, top-right, as seen before turning. A path is
// used because a turned frame is no upright rectangle.
QPainterPath FigureContainer::framePath() const
{
    QPainterPath path;
    path.moveTo(FCirclePoint[0]);
    path.lineTo(FCirclePoint[1]);
    path.lineTo(FCirclePoint[2]);
    path.lineTo(FCirclePoint[3]);
    path.closeSubpath();
    return path;
}

bool FigureContainer::polygonContains(QPointF p) const
{
    const QPainterPath path = framePath();
    return path.contains(p);
}

QPointF FigureContainer::getCirclePoint(int i) const
{
    if (i < 0 || i > 3)
        return QPointF();
    return FCirclePoint[i];
}

// Marks are laid out upright, then turned about the top-left corner. A frame at (100, 50) sized
// 200 by 100 with angle 0 puts the rotate handle at (200, 25), the scale handle at (320, 170) and
// the centre at (200, 100). A centre moved by hand is lost here.
void FigureContainer::setRect()
{
    if (FABFList.isEmpty())
        return;
    RDefineRectStruct frame = FABFList.first()->getMoreMsgRect();
    for (int i = 1; i < FABFList.size(); ++i)
        frame.toCombination(FABFList.at(i)->getMoreMsgRect());

    FfAngle = frame.angle;
    FMySizeRect1 = QRectF(frame.rect.x(), frame.rect.y(), frame.rect.width() * frame.xscale,
                          frame.rect.height() * frame.yscale);
    const float x = static_cast<float>(FMySizeRect1.x());
    const float y = static_cast<float>(FMySizeRect1.y());
    const float r = static_cast<float>(x + FMySizeRect1.width());
    const float b = static_cast<float>(y + FMySizeRect1.height());
    const QPointF pivot(x, y);
    FRoatePoint = TCustomMath::getPointRotate(QPointF((x + r) / 2, y - 25), pivot, FfAngle);
    FExtendPoint = TCustomMath::getPointRotate(QPointF(r + 20, b + 20), pivot, FfAngle);
    FCenterPoint = TCustomMath::getPointRotate(QPointF((x + r) / 2, (y + b) / 2), pivot, FfAngle);
    SetCirclePoint(pivot);
    // A flat frame gives infinity here and a single point gives 0/0, so code that reads FfScale
    // has to test it first, as toExtend does.
    FfScale = static_cast<float>(std::fabs(FMySizeRect1.width()) / std::fabs(FMySizeRect1.height()));
    setMySizeRect2();
}

void FigureContainer::SetCirclePoint(QPointF pivot)
{
    float l = static_cast<float>(FMySizeRect1.x());
    float rt = static_cast<float>(FMySizeRect1.x() + FMySizeRect1.width());
    float t = static_cast<float>(FMySizeRect1.y());
    float bt = static_cast<float>(FMySizeRect1.y() + FMySizeRect1.height());
    // A chart draws its own frame; every other object gets a margin so the
    // marks do not sit on its ink.
    if (!onlyFigureIs(FigureType::PieBar)) {
        // Dragging the scale handle past the opposite side leaves a negative size, so the margin
        // goes outward by sign: left 100 and right 60 become 104 and 56.
        if (rt >= l) {
            rt += 4;
            l -= 4;
        } else {
            rt -= 4;
            l += 4;
        }
        if (bt >= t) {
            bt += 4;
            t -= 4;
        } else {
            bt -= 4;
            t += 4;
        }
    }
    FCirclePoint[0] = TCustomMath::getPointRotate(QPointF(l, t), pivot, FfAngle);
    FCirclePoint[1] = TCustomMath::getPointRotate(QPointF(l, bt), pivot, FfAngle);
    FCirclePoint[2] = TCustomMath::getPointRotate(QPointF(rt, bt), pivot, FfAngle);
    FCirclePoint[3] = TCustomMath::getPointRotate(QPointF(rt, t), pivot, FfAngle);
}

void FigureContainer::setMySizeRect2()
{
    if (FABFList.isEmpty())
        return;
    QRectF r = FABFList.first()->getRectF(1);
    for (int i = 1; i < FABFList.size(); ++i)
        r = TCustomMath::getCombinationRectF(r, FABFList.at(i)->getRectF(1));
    FMySizeRect2 = r;
}

QPointF FigureContainer::getCenterPoint()
{
    return FCenterPoint;
}

// Moves just the pivot: the next toRotate turns the figures about the new place, until setRect
// puts it back in the middle.
void FigureContainer::toMoveCenterPoint(float dx, float dy)
{
    PageEdit::aboutToChange(this);
    FCenterPoint += QPointF(dx, dy);
}

void FigureContainer::toRotate(float angle)
{
    if (!std::isfinite(angle))
        return;
    PageEdit::aboutToChange(this);
    const QPointF c = FCenterPoint;
    for (BaseFigure *f : std::as_const(FABFList))
        f->toRotate(angle, c);
    // FfAngle is kept within half a turn either way: 3.0 turned by 0.5 gives 3.5, which wraps to
    // about -2.78. The figures took the raw angle, which is the same turn.
    const float delta = wrapAngle(angle);
    FfAngle = wrapAngle(FfAngle + delta);
    const QPointF tl = TCustomMath::getPointRotate(FMySizeRect1.topLeft(), c, delta);
    FMySizeRect1 = QRectF(tl.x(), tl.y(), static_cast<float>(FMySizeRect1.width()),
                          static_cast<float>(FMySizeRect1.height()));
    FRoatePoint = TCustomMath::getPointRotate(FRoatePoint, c, delta);
    FExtendPoint = TCustomMath::getPointRotate(FExtendPoint, c, delta);
    SetCirclePoint(tl);
    setMySizeRect2();
}

void FigureContainer::toMove(float dx, float dy)
{
    if (FbLocked)
        return;
    // A move by nothing (a page restored that was never moved) is no change.
    if (dx != 0 || dy != 0)
        PageEdit::aboutToChange(this);
    for (BaseFigure *f : std::as_const(FABFList))
        f->toMove(dx, dy);
    // A shift leaves size and angle alone, so the marks are moved rather than worked out again,
    // which also keeps a pivot that was moved by hand.
    const QPointF d(dx, dy);
    for (QPointF &p : FCirclePoint)
        p += d;
    FRoatePoint += d;
    FExtendPoint += d;
    FCenterPoint += d;
    FMySizeRect1 = QRectF(FMySizeRect1.x() + dx, FMySizeRect1.y() + dy,
                          static_cast<float>(FMySizeRect1.width()),
                          static_cast<float>(FMySizeRect1.height()));
    setMySizeRect2();
}

void FigureContainer::toExtend(float dx, float dy)
{
    PageEdit::aboutToChange(this);
    // A group keeps the proportion of its last framing. A stored ratio that
    // is none (a group framed flat and since stretched, or whatever a file
    // from elsewhere held) is taken afresh from the frame as it is.
    if (FABFList.size() >= 2 && !(std::isfinite(FfScale) && FfScale > 0)) {
        const double w = std::fabs(FMySizeRect1.width());
        const double h = std::fabs(FMySizeRect1.height());
        if (w >= kFlatFrame && h >= kFlatFrame)
            FfScale = static_cast<float>(w / h);
    }
    toExtend_Step(dx, dy);
    toExtend_RightShowOrCombiantion();
}

void FigureContainer::toExtend_Step(float dx, float dy)
{
    PageEdit::aboutToChange(this);
    const float s = static_cast<float>(std::sin(static_cast<double>(FfAngle)));
    const float k = static_cast<float>(std::cos(static_cast<double>(FfAngle)));
    // Turns the drag back into the frame's own axes. With the frame at a quarter turn, a drag of
    // (0, 10) gives ex = 10 and ey = 0: pulling down widens it.
    float ex = k * dx + s * dy;
    float ey = k * dy - s * dx;

    // A frame with no width (a vertical line) or no height (a horizontal
    // line, a shape dragged flat) has nothing to scale by along that side: it
    // keeps that side as it is and scales along the other. Dividing by the
    // empty side would throw every figure to infinity.
    const bool flatWidth = std::fabs(static_cast<float>(FMySizeRect1.width())) < kFlatFrame;
    const bool flatHeight = std::fabs(static_cast<float>(FMySizeRect1.height())) < kFlatFrame;
    if (flatWidth)
        ex = 0;
    if (flatHeight)
        ey = 0;
    if (flatWidth && flatHeight)
        return;

    // A frame that would collapse to zero first takes a one-pixel nudge.
    if (!flatWidth && g_extendDepth < kMaxExtendDepth
        && std::fabs(static_cast<float>(FMySizeRect1.width()) + ex) < 1e-6f) {
        ++g_extendDepth;
        toExtend(dx - 1, dy);
        --g_extendDepth;
    }
    if (!flatHeight && g_extendDepth < kMaxExtendDepth
        && std::fabs(static_cast<float>(FMySizeRect1.height()) + ey) < 1e-6f) {
        ++g_extendDepth;
        toExtend(dx, dy - 1);
        --g_extendDepth;
    }

    // The nudge may itself have left a side flat.
    const float w = static_cast<float>(FMySizeRect1.width());
    const float h = static_cast<float>(FMySizeRect1.height());
    if (std::fabs(w) < kFlatFrame)
        ex = 0;
    if (std::fabs(h) < kFlatFrame)
        ey = 0;
    const float mx = std::fabs(w) < kFlatFrame ? 1.0f : (w + ex) / w;
    const float my = std::fabs(h) < kFlatFrame ? 1.0f : (h + ey) / h;
    if (!std::isfinite(mx) || !std::isfinite(my))
        return;
    // A factor near zero would flatten the figures for good, as no later factor could restore
    // their size.
    if (std::fabs(mx) < 1e-6f || std::fabs(my) < 1e-6f)
        return;

    const QPointF p = FMySizeRect1.topLeft();
    for (BaseFigure *f : std::as_const(FABFList)) {
        // Each figure is turned upright about the fixed corner, scaled along the frame's sides and
        // turned back; scaling it while turned would skew it. FfAngle must not change in between.
        f->toRotate(-FfAngle, p);
        f->toExtend(mx, my, p);
        f->toRotate(FfAngle, p);
    }
    FMySizeRect1.setWidth(FMySizeRect1.width() + ex);
    FMySizeRect1.setHeight(FMySizeRect1.height() + ey);

    const double x = p.x();
    const double y = p.y();
    const double width = FMySizeRect1.width();
    const double height = FMySizeRect1.height();
    FRoatePoint = rotateDouble(QPointF((2 * x + width) / 2, y - 25), p, FfAngle);
    FExtendPoint = rotateDouble(QPointF(x + width + 20, y + height + 20), p, FfAngle);

    // The pivot goes through the same turn, scale and turn back, so one moved by hand keeps its
    // relative place in the frame.
    QPointF c = TCustomMath::getPointRotate(FCenterPoint, p, -FfAngle);
    c = TCustomMath::getPointExtend(c, p, mx, my);
    FCenterPoint = TCustomMath::getPointRotate(c, p, FfAngle);

    SetCirclePoint(p);
    setMySizeRect2();
}

void FigureContainer::toExtend_RightShowOrCombiantion()
{
    const bool group = FABFList.size() >= 2;
    const bool shape = onlyFigureIs(FigureType::GeometryPlaneSolid)
        && FigureKindOps::planeShapeRightShow(FABFList.first());
    if (!group && !shape)
        return;

    QPointF tl, bl, br, tr;
    if (group) {
        tl = FMySizeRect1.topLeft();
        const double x = FMySizeRect1.x();
        const double y = FMySizeRect1.y();
        const double w = FMySizeRect1.width();
        const double h = FMySizeRect1.height();
        bl = TCustomMath::getPointRotate(QPointF(x, y + h), tl, FfAngle);
        br = TCustomMath::getPointRotate(QPointF(x + w, y + h), tl, FfAngle);
        tr = TCustomMath::getPointRotate(QPointF(x + w, y), tl, FfAngle);
    } else {
        BaseFigure *f = FABFList.first();
        tl = FigureKindOps::planeShapeIndexPoint(f, 0);
        bl = FigureKindOps::planeShapeIndexPoint(f, 1);
        br = FigureKindOps::planeShapeIndexPoint(f, 2);
        tr = FigureKindOps::planeShapeIndexPoint(f, 3);
    }

    const float dw = TCustomMath::getDistance(tl, tr);
    const float dh = TCustomMath::getDistance(tl, bl);
    if (!(dw > 1e-6f && dh > 1e-6f))
        return;
    const float sum = dw + dh;

    // Shares of width and height, adding up to one but for rounding; shapes without a case of
    // their own get equal sides. With style 39 a sum of 300 is split into 200 and 100.
    float ws = 0.5f;
    float hs = 0.5f;
    if (group) {
        // The stored ratio is whatever the file held: +infinity for a group
        // framed flat, 0/0 for one framed to a point, anything at all from
        // another build. Only a true proportion steers the drag; otherwise
        // the group keeps the proportion it has.
        if (!(std::isfinite(FfScale) && FfScale > 0))
            return;
        ws = FfScale / (FfScale + 1);
        hs = 1 / (FfScale + 1);
    } else {
        switch (FigureKindOps::planeShapeStyle(FABFList.first())) {
        case 33: case 41: ws = 0.5358984f; hs = 0.4641016f; break;
        case 35: ws = 0.58578646f; hs = 0.41421357f; break;
        case 39: ws = 0.6666667f; hs = 0.33333334f; break;
        case 40: case 42: ws = 0.51254284f; hs = 0.4874572f; break;
        case 48: ws = 0.42857143f; hs = 0.5714286f; break;
        case 50: ws = 0.31f; hs = 0.69f; break;
        default: break;
        }
    }
    if (!std::isfinite(ws) || !std::isfinite(hs))
        return;

    // Keeps width plus height as dragged and shares the sum out by the proportion. A group framed
    // at 200 by 100 and dragged to 260 by 100 has a sum of 360, so it becomes 240 by 120. The unit
    // vectors along the top and left sides make this hold for turned and flipped frames too.
    const QPointF target = tl + (tr - tl) / dw * (ws * sum) + (bl - tl) / dh * (hs * sum);
    const QPointF diff = target - br;
    // Calls the step directly, since toExtend would come straight back to this correction.
    toExtend_Step(static_cast<float>(diff.x()), static_cast<float>(diff.y()));
}

int FigureContainer::getDragType(float x, float y)
{
    // The first match wins, so the order of the tests settles overlaps, with a plain move last.
    // The rotate and scale handles normally lie outside the frame, which is why they come before
    // the polygon test that rejects outside points. A background object takes no drag, and a
    // locked one answers just for its two icons.
    if (FbBackground)
        return DragNone;
    const QPointF p(x, y);
    const QPointF c3 = FCirclePoint[3];
    const bool onPop = QRectF(c3.x() - 10, c3.y() - 10, 20, 20).contains(p);
    auto onLink = [&]() {
        return FiLinkStyle >= 1 && TCustomMath::getDistance(p, FCirclePoint[1]) < 30.0f
            && polygonContains(p);
    };
    if (FbLocked) {
        if (onPop)
            return DragPopIcon;
        if (onLink())
            return DragLinkIcon;
        return DragNone;
    }
    // A vertex of a lone line comes before the icons, so a vertex handle lying under an icon can
    // still be grabbed.
    if (onlyFigureIs(FigureType::ElasticLine)) {
        const int code = FigureKindOps::elasticDragType(FABFList.first(), x, y);
        if (code != 0)
            return code;
    }
    if (onPop)
        return DragPopIcon;
    if (onLink())
        return DragLinkIcon;
    if (FbShowCenterPoint && TCustomMath::getDistance(p, FCenterPoint) < 5.0f)
        return DragCenterPoint;
    auto inHandle = [&](QPointF h) {
        QPainterPath circle;
        circle.addEllipse(QRectF(h.x() - 10, h.y() - 10, 20, 20));
        return circle.contains(p);
    };
    if (inHandle(FRoatePoint))
        return DragRotate;
    if (inHandle(FExtendPoint))
        return DragScale;
    if (!polygonContains(p))
        return DragNone;
    if (FABFList.size() == 1) {
        const int item = FABFList.first()->getItemDragType(x, y);
        if (item != 0)
            return item;
    }
    return DragMove;
}

void FigureContainer::setSelected(bool on)
{
    // The selection is part of what an object's record carries, and what
    // is done to objects already on a page is done to the selected ones.
    if (on != FbSelected)
        PageEdit::aboutToChange(this);
    FbSelected = on;
    // The line keeps a selected flag of its own, which its drawing reads to show the vertex
    // handles, so the two are kept in step.
    if (onlyFigureIs(FigureType::ElasticLine))
        FigureKindOps::elasticSetSelected(FABFList.first(), on);
}

void FigureContainer::toSelect(float x, float y)
{
    if (FbBackground)
        return;
    setSelected(polygonContains(QPointF(x, y)));
}

void FigureContainer::toSurround(QRectF r)
{
    if (FbBackground) {
        setSelected(false);
        return;
    }
    // Two corners are enough, so a band over the lower half of an upright frame selects it. A
    // background object is deselected here, while toSelect and toContain leave it as it is.
    int inside = 0;
    for (const QPointF &c : FCirclePoint) {
        if (r.contains(c))
            ++inside;
    }
    setSelected(inside >= 2);
}

void FigureContainer::toContain(QRectF r, QPointF p)
{
    if (FbBackground)
        return;
    const QPainterPath path = framePath();
    setSelected(path.contains(r) || path.contains(p));
}

// Area to repaint for this object. The marks count just while it is selected, so the area to wipe
// after deselecting has to be taken before FbSelected goes false.
QRectF FigureContainer::getOnDrawSizeRect()
{
    QRectF r = FMySizeRect2;
    if (FbSelected) {
        r = TCustomMath::getCombinationRectF(
            r, TCustomMath::getThreePointMakeRectF(FExtendPoint, FRoatePoint, FCirclePoint[1]));
        r = TCustomMath::getCombinationRectF(
            r, TCustomMath::getThreePointMakeRectF(FCirclePoint[0], FCirclePoint[2], FCirclePoint[3]));
        r = TCustomMath::getCombinationRectF(
            r, QRectF(FExtendPoint.x() - 15, FExtendPoint.y() - 15, 30, 30));
        r = TCustomMath::getCombinationRectF(
            r, QRectF(FRoatePoint.x() - 15, FRoatePoint.y() - 15, 30, 30));
        if (FbShowCenterPoint)
            r = TCustomMath::getCombinationRectF(
                r, QRectF(FCenterPoint.x() - 10, FCenterPoint.y() - 10, 20, 20));
    }
    return QRectF(r.x() - 11, r.y() - 11, r.width() + 22, r.height() + 22);
}

void FigureContainer::setLinkAttri(int kind, QString path, int page, QString message)
{
    PageEdit::aboutToChange(this);
    FiLinkStyle = kind;
    // The write detaches: FLinkTexts may point at the texts shared by unlinked objects, and
    // QSharedDataPointer copies them first. The sound path is carried over as it was.
    FLinkTexts->fileWebPath = path;
    FiLinkPageNum = page;
    FLinkTexts->message = message;
}

// Two ready-made sets, built on first use and shared, so an object without a link holds a pointer
// and no strings of its own. The static pointers keep a reference, so a write through a
// container's pointer detaches instead of altering them.
const QSharedDataPointer<FigureContainer::LinkTexts> &FigureContainer::unsetLinkTexts(bool beforeLinks)
{
    static const QSharedDataPointer<LinkTexts> made = [] {
        QSharedDataPointer<LinkTexts> texts(new LinkTexts);
        texts->fileWebPath = QStringLiteral(" ");
        texts->message = QStringLiteral(" ");
        return texts;
    }();
    static const QSharedDataPointer<LinkTexts> empty = [] {
        QSharedDataPointer<LinkTexts> texts(new LinkTexts);
        texts->fileWebPath = texts->message = texts->soundPath = QLatin1String("");
        return texts;
    }();
    return beforeLinks ? empty : made;
}

void FigureContainer::takeLinkTexts(const QString &path, const QString &message, const QString &sound)
{
    // QString compares null and empty as equal, so nullness is tested too; otherwise a null text
    // could come back as an empty one after sharing.
    const auto same = [](const QString &a, const QString &b) { return a == b && a.isNull() == b.isNull(); };
    for (bool beforeLinks : {false, true}) {
        const LinkTexts &unset = *unsetLinkTexts(beforeLinks);
        if (same(path, unset.fileWebPath) && same(message, unset.message) && same(sound, unset.soundPath)) {
            FLinkTexts = unsetLinkTexts(beforeLinks);
            return;
        }
    }
    FLinkTexts->fileWebPath = path;
    FLinkTexts->message = message;
    FLinkTexts->soundPath = sound;
}

// Changes the flag of the lines themselves, in groups as well; FbSelected stays as it is.
void FigureContainer::toSetElasticLineSel(bool on)
{
    PageEdit::aboutToChange(this);
    for (BaseFigure *f : std::as_const(FABFList)) {
        if (f->getFigureType() == FigureType::ElasticLine)
            FigureKindOps::elasticSetSelected(f, on);
    }
}

void FigureContainer::toMoveElasticLinePoint(float dx, float dy)
{
    if (!onlyFigureIs(FigureType::ElasticLine))
        return;
    PageEdit::aboutToChange(this);
    FigureKindOps::elasticMoveItemPoint(FABFList.first(), dx, dy);
    modifyLinesRect();
}

void FigureContainer::modifyLinesRect()
{
    if (FABFList.isEmpty())
        return;
    // Both are saved because setRect overwrites them, and a line reports no angle of its own. The
    // line is turned upright about the old corner, framed, and turned back, so the frame keeps its
    // slant instead of becoming an upright box.
    const QPointF p = FMySizeRect1.topLeft();
    const float angle = FfAngle;
    BaseFigure *f = FABFList.first();
    f->toRotate(-angle, p);
    setRect();
    FfAngle = angle;
    f->toRotate(angle, p);
    // setRect has just placed the marks for an upright frame, so they take the same turn about the
    // same point as the line.
    for (QPointF &c : FCirclePoint)
        c = TCustomMath::getPointRotate(c, p, angle);
    const QPointF tl = TCustomMath::getPointRotate(FMySizeRect1.topLeft(), p, angle);
    FMySizeRect1.setLeft(tl.x());
    FMySizeRect1.setTop(tl.y());
    FRoatePoint = TCustomMath::getPointRotate(FRoatePoint, p, angle);
    FExtendPoint = TCustomMath::getPointRotate(FExtendPoint, p, angle);
    FCenterPoint = TCustomMath::getPointRotate(FCenterPoint, p, angle);
}
