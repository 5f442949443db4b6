// Drawing, copying, grouping, erasing and content questions of a container.
#include "document/FigureContainer.h"

#include "document/CAnmtAttri.h"
#include "document/CCommonUse.h"
#include "document/PageEdit.h"
#include "document/Pencil.h"
#include "document/StrokeRaster.h"
#include "document/TCustomMath.h"
#include "services/OSInfo.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <vector>

// A group's plain pencil strokes are painted together, as a page paints its
// own, where each stroke by itself paid for sharing its rows out over the
// cores: a group of 2,000 strokes crossing the board took seconds. The
// pixels are the same; every other figure paints itself in between, in order.
static void drawGroup(QPainter *painter, const QList<BaseFigure *> &figures, QBrush *brush)
{
    // The two lists run in step: run[i] is the outline of owners[i]. Both grow and are cleared
    // together, so an index into one holds for the other.
    std::vector<StrokeRaster::Polyline> run;
    std::vector<BaseFigure *> owners;
    const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
    // Paints the strokes gathered so far and empties both lists. drawPolylines answers how many it
    // took from the start of what it was given; the stroke it stopped at then paints itself. With
    // 5 strokes and an answer of 3, owners[3] draws itself, done becomes 4 and the next pass
    // offers the last one. Even an answer of 0 moves on by one stroke, so the loop ends.
    auto flush = [&] {
        int done = 0;
        while (done < int(run.size())) {
            // As each pencil would: antialiased (see plainPolyline).
            painter->setRenderHint(QPainter::Antialiasing, true);
            done += StrokeRaster::drawPolylines(painter, run.data() + done, int(run.size()) - done);
            // Put back before the owner draws itself, so that its toDraw gets the painter as the
            // caller set it up.
            painter->setRenderHint(QPainter::Antialiasing, antialiased);
            if (done < int(run.size()))
                owners[size_t(done++)]->toDraw(painter, brush);
        }
        run.clear();
        owners.clear();
    };
    for (BaseFigure *f : figures) {
        StrokeRaster::Polyline line;
        // The cast is tried only on figures whose type id says pencil, and a failed cast sends the
        // figure down the ordinary path below.
        const auto *pencil = f->getFigureType() == FigureType::Pencil ? dynamic_cast<const Pencil *>(f) : nullptr;
        if (pencil && pencil->plainPolyline(painter, &line)) {
            run.push_back(line);
            owners.push_back(f);
            continue;
        }
        // Strokes waiting in the run lie beneath this figure, so they must reach the painter
        // first. For stroke, stroke, picture, stroke the order is two strokes together, the
        // picture, then the last stroke.
        flush();
        f->toDraw(painter, brush);
    }
    // Strokes after the last figure of another kind are still waiting here.
    flush();
}

// Paints the figures from the front of the list to its end, so later ones lie on top, then the
// selection frame and last the link icon. A background object stops after its figures and shows
// neither frame nor icon, even when selected.
void FigureContainer::toDraw(QPainter *painter, bool withSelection, QBrush *brush)
{
    if (FABFList.size() > 1 && painter && StrokeRaster::paintsInBulk(painter)) {
        drawGroup(painter, FABFList, brush);
    } else {
        for (BaseFigure *f : std::as_const(FABFList))
            f->toDraw(painter, brush);
    }
    if (FbBackground)
        return;
    // withSelection lets a caller paint a selected object without its frame, leaving FbSelected
    // alone. The link icon does not depend on either.
    if (FbSelected && withSelection) {
        QPen pen(QBrush(Qt::black), 1.1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter->save();
        painter->setPen(pen);
        painter->drawLine(FCirclePoint[0], FCirclePoint[1]);
        painter->drawLine(FCirclePoint[1], FCirclePoint[2]);
        painter->drawLine(FCirclePoint[2], FCirclePoint[3]);
        painter->drawLine(FCirclePoint[3], FCirclePoint[0]);
        // The handles are circles 20 across, so half of that is taken off the point to centre them
        // on it.
        painter->drawEllipse(QRectF(FRoatePoint.x() - 10, FRoatePoint.y() - 10, 20, 20));
        painter->drawEllipse(QRectF(FExtendPoint.x() - 10, FExtendPoint.y() - 10, 20, 20));
        if (FbShowCenterPoint) {
            QPainterPath dot;
            dot.addEllipse(QRectF(FCenterPoint.x() - 5, FCenterPoint.y() - 5, 10, 10));
            painter->fillPath(dot, QBrush(Qt::blue));
        }
        const QImage pop(QStringLiteral(":/Other/Popicon.png"));
        if (!pop.isNull()) {
            // Centres the picture on corner 3: one 40 wide on a corner at x = 100 starts at 80.
            const int x = static_cast<int>(FCirclePoint[3].x() - pop.width() / 2);
            const int y = static_cast<int>(FCirclePoint[3].y() - pop.height() / 2);
            painter->drawImage(QPoint(x, y), pop);
        }
        painter->restore();
    }
    toDrawLinkIcon(painter);
}

void FigureContainer::toDrawLinkIcon(QPainter *painter)
{
    if (FiLinkStyle == 0)
        return;
    const QString name = getLinkIconStr(getLinkFileWebPath());
    if (name.isEmpty())
        return;
    const QImage icon(QStringLiteral(":/Other/") + name);
    if (icon.isNull())
        return;
    // FMySizeRect1 is kept unrotated, so its centre has to be turned by FfAngle to find where it
    // lies on the object as painted.
    const QPointF mid = TCustomMath::getPointRotate(
        QPointF(FMySizeRect1.x() + FMySizeRect1.width() / 2,
                FMySizeRect1.y() + FMySizeRect1.height() / 2),
        FMySizeRect1.topLeft(), FfAngle);
    painter->save();
    painter->translate(mid);
    // FfAngle is in radians and QPainter::rotate takes degrees: 1.5708 becomes about 90.
    painter->rotate(FfAngle * 180.0 / 3.141592653589793);
    // With the origin now at the frame's centre, the icon sits inside the lower left corner. A
    // frame of 200 by 100 and an icon 32 square give x = -100 and y = 50 - 32 = 18. A frame
    // without width moves the icon wholly to its left (x = -32), and one without height hangs it
    // below (y = 0).
    double x = -FMySizeRect1.width() / 2;
    if (FMySizeRect1.width() <= 0)
        x -= icon.width();
    double y = FMySizeRect1.height() / 2;
    if (FMySizeRect1.height() > 0)
        y -= icon.height();
    painter->drawImage(QPoint(qRound(x), qRound(y)), icon);
    painter->restore();
}

// An empty answer means no icon, and toDrawLinkIcon then paints nothing. Message and page links
// are settled by FiLinkStyle alone, before the path is looked at.
QString FigureContainer::getLinkIconStr(QString path)
{
    if (FiLinkStyle == 3)
        return QStringLiteral("LinkInfo.png");
    if (FiLinkStyle == 2)
        return QStringLiteral("LinkBoard.png");
    // These codes come from CCommonUse and sort the path; they are not the kinds held in
    // FiLinkStyle, though the numbers overlap.
    switch (CCommonUse::getLinkStyle(path)) {
    case 0:
        return QString();
    case 1:
        return QStringLiteral("LinkShell.png");
    case 2:
        return QStringLiteral("LinkFlash.png");
    case 3:
        return QStringLiteral("LinkVideo.png");
    case 4:
        return QStringLiteral("Web.png");
    default:
        return QStringLiteral("LinkWeb.png");
    }
}

// The figures are cloned one by one, so the two containers never share a figure and each can be
// deleted by itself. Frame, corners and handles are taken as they stand instead of being worked
// out again by setRect. The caller owns the result.
FigureContainer *FigureContainer::Clone()
{
    auto *c = new FigureContainer();
    for (BaseFigure *f : std::as_const(FABFList))
        c->FABFList.append(f->Clone());
    for (int i = 0; i < 4; ++i)
        c->FCirclePoint[i] = FCirclePoint[i];
    c->FMySizeRect2 = FMySizeRect2;
    c->FfScale = FfScale;
    c->FMySizeRect1 = FMySizeRect1;
    c->FbBackground = FbBackground;
    c->FbLocked = FbLocked;
    c->FbSelected = FbSelected;
    c->FfAngle = FfAngle;
    c->FRoatePoint = FRoatePoint;
    c->FExtendPoint = FExtendPoint;
    c->FCenterPoint = FCenterPoint;
    c->FbShowCenterPoint = FbShowCenterPoint;
    c->FiLinkStyle = FiLinkStyle;
    c->FiLinkPageNum = FiLinkPageNum;
    // Shares the texts instead of copying the strings; setting a text on either container later
    // detaches it from the other.
    c->FLinkTexts = FLinkTexts;
    return c;
}

// Takes over the unrotated frame, angle, handles, centre point and flags only. The figures, corner
// points, painted bounds, aspect ratio and hyperlink stay this object's own, so it does not stand
// in for Clone.
void FigureContainer::Copy(FigureContainer *other)
{
    if (!other)
        return;
    // Announced before the first write, while the object still has its old state.
    PageEdit::aboutToChange(this);
    FMySizeRect1 = other->FMySizeRect1;
    FbBackground = other->FbBackground;
    FbLocked = other->FbLocked;
    FbSelected = other->FbSelected;
    FfAngle = other->FfAngle;
    FRoatePoint = other->FRoatePoint;
    FExtendPoint = other->FExtendPoint;
    FCenterPoint = other->FCenterPoint;
    FbShowCenterPoint = other->FbShowCenterPoint;
}

void FigureContainer::toCombination(FigureContainer *other)
{
    if (FbLocked || FbBackground || !other || other == this)
        return;
    PageEdit::aboutToChange(this);
    const QList<BaseFigure *> theirs = other->FABFList;
    // The clones go in front, in their own order: [A, B] joined by [X, Y] becomes [X, Y, A, B], so
    // the other object's figures are painted beneath. The other container keeps its figures and
    // remains the caller's to delete.
    for (int k = 0; k < theirs.size(); ++k)
        FABFList.insert(k, theirs.at(k)->Clone());
    setRect();
}

// Answers new containers of one cloned figure each, last figure first: [A, B, C] gives C, B, A.
// This container is left whole, and the caller owns the results. A locked group can be split and
// its parts are locked too; a background one gives an empty list.
QList<FigureContainer *> FigureContainer::toUnCombination()
{
    QList<FigureContainer *> result;
    if (FbBackground)
        return result;
    for (int i = static_cast<int>(FABFList.size()) - 1; i >= 0; --i) {
        BaseFigure *copy = FABFList.at(i)->Clone();
        if (!copy)
            continue;
        if (copy->getEmpty()) {
            delete copy;
            continue;
        }
        // The new container owns the copy from here on, so only the container is deleted below.
        auto *c = new FigureContainer(copy);
        c->setRect();
        c->FbLocked = FbLocked;
        if (c->IsEmpty())
            delete c;
        else
            result.append(c);
    }
    return result;
}

bool FigureContainer::isCanCombination()
{
    return !FbLocked && !FbBackground && !isLabelTool();
}

// Answers whether at least one figure was erased. That may leave the list without figures, which a
// caller can learn from IsEmpty.
bool FigureContainer::EraserPath(QPainterPath *eraser, bool flag)
{
    if (FbLocked || FbBackground || !eraser)
        return false;
    QList<BaseFigure *> result;
    bool changed = false;
    for (int i = static_cast<int>(FABFList.size()) - 1; i >= 0; --i) {
        BaseFigure *f = FABFList.at(i);
        QList<BaseFigure *> pieces;
        if (f->toEraserPath(eraser, &pieces, flag)) {
            // A figure erased gives pieces and is left as it was until it
            // goes: an eraser passing by changes, and copies, nothing.
            if (!changed)
                PageEdit::aboutToChange(this);
            for (int k = static_cast<int>(pieces.size()) - 1; k >= 0; --k)
                result.append(pieces.at(k));
            // The pieces replace the figure, and the cleared slot keeps the old list from holding
            // a dead pointer until result takes its place.
            delete f;
            FABFList[i] = nullptr;
            changed = true;
        } else {
            // A figure that says it is untouched keeps no pieces.
            qDeleteAll(pieces);
            result.append(f);
        }
    }
    // Here result holds only pointers still owned by FABFList, so dropping it frees nothing.
    if (!changed)
        return false;
    FABFList = result;
    return true;
}

// Not a plain question: empty figures are deleted on the way, so a figure pointer obtained earlier
// may be dead afterwards. Going backwards keeps takeAt from shifting entries not yet looked at.
bool FigureContainer::IsEmpty()
{
    for (int i = static_cast<int>(FABFList.size()) - 1; i >= 0; --i) {
        if (FABFList.at(i)->getEmpty())
            delete FABFList.takeAt(i);
    }
    return FABFList.isEmpty();
}

// Null for a group as well as for an empty container. The figure stays owned by the container.
BaseFigure *FigureContainer::getBaseFigure(bool respectLock)
{
    if (FABFList.size() != 1)
        return nullptr;
    if (respectLock && (FbLocked || FbBackground))
        return nullptr;
    return FABFList.first();
}

bool FigureContainer::isBasicFigure()
{
    return !isLabelTool();
}

bool FigureContainer::isLine() { return onlyFigureIs(FigureType::StraightLine); }
bool FigureContainer::isElastic() { return onlyFigureIs(FigureType::ElasticLine); }
bool FigureContainer::isGeometry() { return onlyFigureIs(FigureType::GeometryPlaneSolid); }
bool FigureContainer::isRightGemetry() { return onlyFigureIs(FigureType::GeometryPlaneSolid); }
bool FigureContainer::isPieBar() { return onlyFigureIs(FigureType::PieBar); }
bool FigureContainer::isTables() { return onlyFigureIs(FigureType::Tables); }
bool FigureContainer::isPhotoGraph() { return onlyFigureIs(FigureType::Photograph); }
bool FigureContainer::isTextString() { return onlyFigureIs(FigureType::StringText); }
bool FigureContainer::isFillFigure() { return onlyFigureIs(FigureType::FillFigure); }

// Only the first figure counts, so a group that begins with a pencil stroke answers true whatever
// follows it.
bool FigureContainer::isFreehandPen()
{
    if (FABFList.isEmpty())
        return false;
    switch (FABFList.first()->getFigureType()) {
    case FigureType::Pencil:
    case FigureType::Pen:
    case FigureType::RowBrush:
    case FigureType::RowPen:
        return true;
    default:
        return false;
    }
}

bool FigureContainer::isInFillArea(float, float) { return false; }
bool FigureContainer::isFunction() { return false; }
bool FigureContainer::DeleteRect(QRectF) { return false; }
bool FigureContainer::DeleteAreaRect(QRectF) { return !FbBackground; }
bool FigureContainer::DeletePath(QList<QPointF>) { return !FbLocked && !FbBackground; }

void FigureContainer::setAntiColor(bool on)
{
    PageEdit::aboutToChange(this);
    for (BaseFigure *f : std::as_const(FABFList))
        f->setAntiColor(on);
}

void FigureContainer::setPageBackColor(QColor colour)
{
    PageEdit::aboutToChange(this);
    for (BaseFigure *f : std::as_const(FABFList))
        f->setPageBackColor(colour);
}

void FigureContainer::toSetWindowMode(bool on)
{
    // Only the Linux desktop annotation paints without antialiasing.
    if (on && !OSInfo::isLinux())
        on = false;
    // How a figure is smoothed is no part of its record, so the undo store
    // need not hear of it: every new stroke passes through here.
    for (BaseFigure *f : std::as_const(FABFList))
        f->toSetWindowMode(on);
}

// The three live drawing steps and getDrawRegion deal with the first figure only; further figures
// of a group take no part, and an empty container ignores the calls.
void FigureContainer::toDraw_MouseDown(QPainter *painter, QPointF p)
{
    if (!FABFList.isEmpty())
        FABFList.first()->toDraw_MouseDown(painter, p);
}

void FigureContainer::toDraw_MouseMove(QPainter *painter, QPointF p, QBrush *brush)
{
    if (!FABFList.isEmpty())
        FABFList.first()->toDraw_MouseMove(painter, p, brush);
}

void FigureContainer::toDraw_MouseUp(QPainter *painter, QPointF p)
{
    if (!FABFList.isEmpty())
        FABFList.first()->toDraw_MouseUp(painter, p);
}

QRectF FigureContainer::getDrawRegion()
{
    if (FABFList.isEmpty())
        return QRectF();
    return FABFList.first()->getDrawRegion();
}
