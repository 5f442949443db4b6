/*
 * Replaces a freehand pencil stroke with a regular figure when its corners fit a known pattern.
 * The constructor copies the pencil's style and points, setCornerPoints files direction changes in
 * five lists by angle, setFiStyle picks a kind from the list sizes, and the matching Create method
 * builds the figure. getAutoAmendObject runs these steps in that order, each relying on fields the
 * one before has filled. The corner lists are only appended to, so one object serves one run.
 */
#include "document/PencilAutoAmend.h"

#include "document/ElasticLine.h"
#include "document/FigureContainer.h"
#include "document/GeometryPlaneSolid.h"
#include "document/Pencil.h"
#include "document/StraightLine.h"
#include "document/TCustomMath.h"

#include <QPolygonF>
#include <QtMath>

namespace {
const double kPi = 3.141592653589793;
}

PencilAutoAmend::PencilAutoAmend(FigureContainer *container)
    : FContainer(container)
{
    if (!container)
        return;
    const QList<BaseFigure *> figures = container->getABFList();
    // Only the first figure is examined. If it is not a Pencil, FPoints stays empty, the kind
    // stays 0 and the container is handed back unchanged.
    Pencil *pencil = figures.isEmpty() ? nullptr : dynamic_cast<Pencil *>(figures.first());
    if (!pencil)
        return;
    FWidth = pencil->getPenWidth();
    FColor = pencil->getPenColor();
    FStartArrow = pencil->getStartArrow();
    FEndArrow = pencil->getEndArrow();
    FAntiColor = pencil->getAntiColor();
    FPageColor = pencil->getPageBackColor();
    for (int i = 0; i < pencil->getCount(); ++i)
        FPoints.append(pencil->getPoint(i));
}

PencilAutoAmend::~PencilAutoAmend() = default;

QList<int> PencilAutoAmend::getCornerCounts() const
{
    return {int(FCorner45.size()), int(FCorner22.size()), int(FCorner18.size()), int(FCorner11.size()),
            int(FCorner120.size())};
}

// Gap between the stroke's raw ends, relying on setCornerPoints to append that value last. With
// fewer than three points the list is empty and the result is 0.
float PencilAutoAmend::closingDistance() const
{
    return FStepDistances.isEmpty() ? 0.0f : FStepDistances.last();
}

void PencilAutoAmend::setCornerPoints()
{
    const int n = FPoints.size();
    if (n < 3)
        return;
    const QPointF first = FPoints.first();
    FCorner45.append(first);
    FCorner22.append(first);
    FCorner18.append(first);
    FCorner11.append(first);
    FCorner120.append(first);

    QPointF anchor = first;
    bool haveDirection = false;
    float previous = 0.0f;
    for (int i = 1; i < n; ++i) {
        const QPointF b = FPoints.at(i);
        const float d = TCustomMath::getDistance(anchor, b);
        // A near point is skipped without moving the anchor, so short steps still add up. From an
        // anchor at x = 0, points at 5 and 10 are dropped and 15 becomes the next anchor.
        if (d <= 13.0f)
            continue;
        const float dir = float(std::atan2(b.y() - anchor.y(), b.x() - anchor.x()));
        if (haveDirection) {
            // Not wrapped: a turn across the +-pi boundary counts as nearly a full turn.
            const double t = qAbs(double(dir - previous));
            // A turn enters every list whose limit it passes. One of 0.5 radians is below pi/4
            // (0.785) but above pi/8 (0.393), so it goes in the 22, 18 and 11 lists only.
            if (t >= kPi / 4)
                FCorner45.append(b);
            if (t > kPi / 8)
                FCorner22.append(b);
            if (t > kPi / 10)
                FCorner18.append(b);
            if (t > kPi / 16)
                FCorner11.append(b);
            if (t > 2 * kPi / 3)
                FCorner120.append(b);
        }
        haveDirection = true;
        FStepDistances.append(d);
        anchor = b;
        previous = dir;
    }
    // A stroke that ends away from its start gets the start again as a closing entry, in three
    // lists only. A long straight stroke thus ends with sizes 2, 2, 2, 1, 1 for 45, 22, 18, 11 and
    // 120.
    if (TCustomMath::getDistance(anchor, first) > 13.0f) {
        FCorner45.append(first);
        FCorner22.append(first);
        FCorner18.append(first);
        FStepDistances.append(0.0f);
    }
    FStepDistances.append(TCustomMath::getDistance(first, FPoints.last()));
}

void PencilAutoAmend::setFiStyle()
{
    FShapeKind = 0;
    if (FPoints.size() < 3)
        return;
    const int c45 = FCorner45.size();
    const int c22 = FCorner22.size();
    const int c18 = FCorner18.size();
    const int c11 = FCorner11.size();
    const int c120 = FCorner120.size();

    // The first matching case wins, so their order counts. Sizes of 4 in the first four lists fail
    // here, fail the next case because c11 is under 12, and give kind 4 in the third.
    if (c45 == 2 && c22 <= 3 && c18 <= 4)
        FShapeKind = isRoundArc() ? 6 : 1;
    else if (c45 >= 2 && c45 <= 6 && c22 >= 2 && c22 <= 9 && c11 >= 12 && c11 <= 22 && c45 + c22 + c18 <= 19)
        FShapeKind = 2;
    else if (c45 >= 3 && c45 <= 5 && c22 >= 4 && c22 <= 7 && c18 >= 4 && c18 <= 9)
        FShapeKind = (c45 == 5 && (c22 == 6 || c22 == 7)) ? 3 : 4;
    else if (c45 >= 6 && c45 <= 8 && c22 >= 6 && c22 <= 12 && c18 >= 6 && c18 <= 13)
        FShapeKind = (c11 <= 7 && c120 == 2) ? 3 : 5;
    else if (c45 <= 19 && c22 <= 19 && c18 <= 19 && c11 <= 19 && c120 <= 19 && c45 >= 3)
        FShapeKind = 5;
}

// Measures each inner point against the chord between the stroke's ends and keeps the farthest as
// FArcApex for Create_Arc. Neighbours on opposite sides of the chord end the walk, since an arc
// bulges one way.
bool PencilAutoAmend::isRoundArc()
{
    const int n = FPoints.size();
    FArcHeight = 0.0f;
    if (n == 0)
        return false;
    const QPointF s = FPoints.first();
    const QPointF e = FPoints.last();
    FArcApex = s;
    float previousSide = 0.0f;
    for (int i = 1; i <= n - 2; ++i) {
        const QPointF p = FPoints.at(i);
        const float h = TCustomMath::getDistancePointToLine(p, s, e);
        if (h > FArcHeight) {
            FArcHeight = h;
            FArcApex = p;
        }
        const float v = TCustomMath::getPointInLineValue(p, s, e);
        if (i > 1 && v * previousSide < 0.0f)
            return false;
        previousSide = v;
    }
    return n >= 4 && FArcHeight >= 20.0f;
}

// On success the container given to the constructor is deleted and the caller gets a new one, so
// older pointers to it are dead. On failure the same container comes back.
FigureContainer *PencilAutoAmend::getAutoAmendObject(bool &recognised)
{
    setCornerPoints();
    setFiStyle();
    FigureContainer *result = nullptr;
    switch (FShapeKind) {
    case 1: result = Create_Line(); break;
    case 2: result = Create_Elliptic(); break;
    case 3: result = Create_Rectangular(); break;
    case 4: result = Create_Triangle(); break;
    case 5: result = Create_PolygonOrLines(); break;
    case 6: result = Create_Arc(); break;
    default: break;
    }
    if (!result) {
        recognised = false;
        return FContainer;
    }
    delete FContainer;
    FContainer = nullptr;
    recognised = true;
    return result;
}

FigureContainer *PencilAutoAmend::Create_Line()
{
    StraightLine *line = new StraightLine(FColor, FWidth, FStartArrow, FEndArrow, QStringLiteral("cm"), 1, false, 0);
    line->setPageBackColor(FPageColor);
    line->setAntiColor(FAntiColor);
    line->AddPoint(FPoints.first());
    line->AddPoint(FPoints.last());
    return new FigureContainer(line);
}

// Uses the box around all raw points, so a tilted stroke still gives an upright figure. A box at
// (10, 20) of 100 by 50 adds (10, 20), (10, 70), (110, 70), (110, 20).
FigureContainer *PencilAutoAmend::wrapPlaneShape(int style)
{
    QPolygonF poly;
    for (const QPointF &p : FPoints)
        poly << p;
    const QRectF r = poly.boundingRect();
    GeometryPlaneSolid *shape = new GeometryPlaneSolid(FColor, FWidth, style, false, 7, QStringLiteral("cm"), 3, false);
    shape->setPageBackColor(FPageColor);
    shape->setAntiColor(FAntiColor);
    shape->AddPoint(QPointF(r.x(), r.y()));
    shape->AddPoint(QPointF(r.x(), r.y() + r.height()));
    shape->AddPoint(QPointF(r.x() + r.width(), r.y() + r.height()));
    shape->AddPoint(QPointF(r.x() + r.width(), r.y()));
    return new FigureContainer(shape);
}

FigureContainer *PencilAutoAmend::Create_Elliptic()
{
    return wrapPlaneShape(31);
}

FigureContainer *PencilAutoAmend::Create_Rectangular()
{
    return wrapPlaneShape(37);
}

FigureContainer *PencilAutoAmend::Create_Triangle()
{
    ElasticLine *line = new ElasticLine(FColor, FWidth, 0);
    line->setPageBackColor(FPageColor);
    line->setAntiColor(FAntiColor);
    const int c45 = FCorner45.size();
    line->AddPoint(FCorner45.at(0));
    line->AddPoint(FCorner45.at(1));
    // With four entries this is entry 2, with five entry 3. The last one is passed over because a
    // closing entry only repeats the start.
    line->AddPoint(FCorner45.at(c45 - 2));
    line->setIsClose(true);
    return new FigureContainer(line);
}

FigureContainer *PencilAutoAmend::Create_PolygonOrLines()
{
    ElasticLine *line = new ElasticLine(FColor, FWidth, 0);
    line->setPageBackColor(FPageColor);
    line->setAntiColor(FAntiColor);
    for (int i = 0; i <= FCorner45.size() - 2; ++i)
        line->AddPoint(FCorner45.at(i));
    // With ends 80 apart the real last point is added and the line stays open; with ends 30 apart
    // it is closed instead.
    if (closingDistance() > 50.0f) {
        line->AddPoint(FPoints.last());
        line->setIsClose(false);
    } else {
        line->setIsClose(true);
    }
    return new FigureContainer(line);
}

FigureContainer *PencilAutoAmend::Create_Arc()
{
    const QPointF s = FPoints.first();
    const QPointF e = FPoints.last();
    const QPointF apex = FArcApex;
    // The chord ends are passed in order of x, so the sign tells the apex's side whichever way the
    // stroke was drawn.
    const float side = s.x() > e.x() ? TCustomMath::getPointInLineValue(apex, e, s)
                                     : TCustomMath::getPointInLineValue(apex, s, e);
    const QPointF m = (s + e) / 2.0;
    const float theta = float(std::atan2(e.y() - m.y(), e.x() - m.x()));
    // Turning by -theta about the chord's middle lays the chord level, so the arc's box can be
    // built from plain x and y values and turned back afterwards.
    const QPointF a1 = TCustomMath::getPointRotate(apex, m, -theta);
    const QPointF s1 = TCustomMath::getPointRotate(s, m, -theta);
    const QPointF e1 = TCustomMath::getPointRotate(e, m, -theta);
    const QPointF u = s1.x() <= e1.x() ? s1 : e1;
    const QPointF v = s1.x() <= e1.x() ? e1 : s1;

    QPointF k1, k2, k3, k4;
    if (side > 0) {
        // With u (0, 50), v (100, 50) and apex height 20, this gives (0, 50), (0, 20), (100, 20),
        // (100, 50); the other branch starts on the apex side.
        k1 = u;
        k2 = QPointF(u.x(), a1.y());
        k3 = QPointF(v.x(), a1.y());
        k4 = v;
    } else {
        k1 = QPointF(u.x(), a1.y());
        k2 = u;
        k3 = v;
        k4 = QPointF(v.x(), a1.y());
    }
    const float thetaFlip = float(double(theta) - kPi);
    float shapeAngle;
    if (side > 0)
        shapeAngle = s1.y() > a1.y() ? theta : thetaFlip;
    else
        shapeAngle = a1.y() > s1.y() ? theta : thetaFlip;

    const QPointF q1 = TCustomMath::getPointRotate(k1, m, theta);
    const QPointF q2 = TCustomMath::getPointRotate(k2, m, theta);
    const QPointF q3 = TCustomMath::getPointRotate(k3, m, theta);
    const QPointF q4 = TCustomMath::getPointRotate(k4, m, theta);

    GeometryPlaneSolid *shape = new GeometryPlaneSolid(FColor, FWidth, 43, false, 7, QStringLiteral("cm"), 3, false);
    shape->setPageBackColor(FPageColor);
    shape->setAntiColor(FAntiColor);
    shape->AddPoint(q1);
    shape->AddPoint(q2);
    shape->AddPoint(q3);
    shape->AddPoint(q4);
    shape->setAngle(shapeAngle);

    FigureContainer *container = new FigureContainer(shape);
    container->setRect();
    if (side > 0) {
        const float ex = float(2.0 * (q2.x() - q1.x()));
        const float ey = float(2.0 * (q2.y() - q1.y()));
        container->toExtend(-ex, -ey);
        container->toMove(0.5f * ex, 0.5f * ey);
    }
    container->setRect();
    return container;
}
