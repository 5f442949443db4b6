/*
 * Applies the format commands to the selected objects of the current figure list, whose order is
 * the stacking order: index 0 lies lowest and the last entry on top. A command fetches the full
 * list and the selection, gives up when a list it needs is null, changes the objects in place and
 * as a rule ends in finishChange, which repaints and records one undo step. Many commands also log
 * a play-work entry that names objects by index, so the moment at which indexes are taken matters
 * wherever entries are reordered or removed.
 */
#include "engine/commands/CFormatMenuCallBack.h"

#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/PageEdit.h"
#include "document/TCustomMath.h"

#include <algorithm>

// The numbers are positions at the moment of the call, so after a reorder the same objects give
// other numbers. An empty result stands for a missing list as well as for an empty selection.
QVector<int> CFormatMenuCallBack::selectedIndexes() const
{
    QVector<int> indexes;
    QList<FigureContainer *> *all = getAllFiguresList();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!all || !selected)
        return indexes;
    for (FigureContainer *c : *selected)
        indexes.append(int(all->indexOf(c)));
    return indexes;
}

// Meant to be called once, after the last change of a command: the snapshot is taken of the list
// as it then stands, and a call per object would split one command into several undo steps.
void CFormatMenuCallBack::finishChange(QList<FigureContainer *> *all)
{
    RePaint1();
    toAddUnDoSnapshot(all);
    // Undo and redo follow the new step.
    sendEditState();
}

// Measures the edge of every selected object first, then moves each by its distance to the
// outermost edge. Aligning left with edges at 10, 25 and 40 gives the reference 10 and moves of 0,
// -15 and -30. With fewer than two objects there is nothing to align to.
void CFormatMenuCallBack::toAlign(int kind)
{
    QList<FigureContainer *> *all = getAllFiguresList();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!all || !selected || selected->size() < 2)
        return;
    // Up and left look for the smallest coordinate, down and right for the largest; up and down
    // work on y, the other two on x.
    const bool smallest = kind == 1 || kind == 3;
    const bool vertical = kind == 1 || kind == 2;
    QVector<float> edges;
    for (FigureContainer *c : *selected) {
        // The start value lies near the limit of float, so the first real coordinate replaces it.
        float edge = smallest ? 3.4e38f : -3.4e38f;
        for (int i = 0; i < 4; ++i) {
            const QPointF p = c->getCirclePoint(i);
            const float v = float(vertical ? p.y() : p.x());
            edge = smallest ? std::min(edge, v) : std::max(edge, v);
        }
        edges.append(edge);
    }
    float reference = smallest ? 3.4e38f : -3.4e38f;
    for (float e : edges)
        reference = smallest ? std::min(reference, e) : std::max(reference, e);
    for (int i = 0; i < selected->size(); ++i) {
        // Entry i of edges belongs to entry i of the selection, so the selection must keep its
        // order between the two loops.
        const float d = reference - edges.at(i);
        if (vertical)
            selected->at(i)->toMove(0.0f, d);
        else
            selected->at(i)->toMove(d, 0.0f);
    }
    const QVector<int> indexes = selectedIndexes();
    finishChange(all);
    toAddPlayWork(new CWorkAlign(int(indexes.size()), const_cast<int *>(indexes.data()), kind));
}

void CFormatMenuCallBack::toAlignCenter()
{
    QList<FigureContainer *> *all = getAllFiguresList();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!all || !selected || selected->isEmpty())
        return;
    QList<QRectF> rects;
    for (FigureContainer *c : *selected)
        rects.append(c->getOnDrawSizeRect());
    // The common centre is fixed before anything moves. A box at x 100 with width 200 has its
    // centre at 200, so an object centred at 150 moves by 50. Both axes are shifted, which puts
    // the centres on top of each other.
    const QRectF box = TCustomMath::getCombinationRectFArr(rects);
    const QPointF centre(box.x() + box.width() * 0.5, box.y() + box.height() * 0.5);
    for (FigureContainer *c : *selected) {
        const QPointF own = c->getCenterPoint();
        c->toMove(float(centre.x() - own.x()), float(centre.y() - own.y()));
    }
    const QVector<int> indexes = selectedIndexes();
    finishChange(all);
    // Kind 0 marks the centring, next to 1 to 4 for the edges.
    toAddPlayWork(new CWorkAlign(int(indexes.size()), const_cast<int *>(indexes.data()), 0));
}

void CFormatMenuCallBack::moveEntry(QList<FigureContainer *> *all, int from, int to)
{
    // Every object between the two places changes its place.
    PageEdit::aboutToChange(all->at(qMin(from, to)));
    // The lowest affected object had to be named before this move, because afterwards another one
    // may stand at that index. Each move is logged on its own, with the positions valid at that
    // moment, so the entries only make sense in the order they were added.
    all->move(from, to);
    toAddPlayWork(new CWorkMoveLevel(from, to));
}

void CFormatMenuCallBack::toDownOneLevel()
{
    QList<FigureContainer *> *all = getAllFiguresList();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!all || !selected)
        return;
    // Walking upwards moves each selected object one place at most: it lands at i - 1, which the
    // loop has passed. With B and C selected, A B C becomes B A C and then B C A. A downward walk
    // would carry one object all the way to the bottom. Index 0 has no place below it.
    for (int i = 1; i < all->size(); ++i) {
        if (all->at(i)->getSelected())
            moveEntry(all, i, i - 1);
    }
    if (!selected->isEmpty())
        finishChange(all);
}

void CFormatMenuCallBack::toUpOneLevel()
{
    QList<FigureContainer *> *all = getAllFiguresList();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!all || !selected)
        return;
    for (int i = int(all->size()) - 2; i >= 0; --i) {
        if (all->at(i)->getSelected())
            moveEntry(all, i, i + 1);
    }
    if (!selected->isEmpty())
        finishChange(all);
}

void CFormatMenuCallBack::toSendToBack()
{
    QList<FigureContainer *> *all = getAllFiguresList();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!all || !selected)
        return;
    // A move to 0 shifts only the entries below i, so those still to be visited keep their
    // indexes.
    for (int i = 1; i < all->size(); ++i) {
        if (all->at(i)->getSelected())
            moveEntry(all, i, 0);
    }
    if (!selected->isEmpty())
        finishChange(all);
}

void CFormatMenuCallBack::toSendToFront()
{
    QList<FigureContainer *> *all = getAllFiguresList();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!all || !selected)
        return;
    const int last = int(all->size()) - 1;
    // A move to the end shifts only the entries above i, which the downward walk has already
    // passed.
    for (int i = last - 1; i >= 0; --i) {
        if (all->at(i)->getSelected())
            moveEntry(all, i, last);
    }
    if (!selected->isEmpty())
        finishChange(all);
}

void CFormatMenuCallBack::ObjectFilp(bool leftRight, FigureContainer *object)
{
    CWorkTurnHV().ObjectFilp(leftRight, object);
}

void CFormatMenuCallBack::FigureFilp(bool leftRight)
{
    QList<FigureContainer *> *all = getAllFiguresList();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!all || !selected || selected->isEmpty())
        return;
    const QVector<int> indexes = selectedIndexes();
    for (FigureContainer *c : *selected)
        ObjectFilp(leftRight, c);
    finishChange(all);
    toAddPlayWork(new CWorkTurnHV(int(indexes.size()), const_cast<int *>(indexes.data()), leftRight));
}

void CFormatMenuCallBack::toSetLock(bool lock)
{
    QList<FigureContainer *> *all = getAllFiguresList();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!all || !selected)
        return;
    for (FigureContainer *c : *selected)
        c->setLocked(lock);
    const QVector<int> indexes = selectedIndexes();
    int *data = const_cast<int *>(indexes.data());
    if (lock)
        toAddPlayWork(new CWorkSetFigureLock(int(indexes.size()), data));
    else
        toAddPlayWork(new CWorkSetFigureUnLock(int(indexes.size()), data));
    if (!selected->isEmpty())
        finishChange(all);
}

// Merges the selected objects that can be combined into the topmost of them, which stays in the
// list as the group. The walk runs from the top down, so removing entry i leaves the indexes still
// to come unchanged. With entries 1, 3 and 4 merged, the log holds 4, 3, 1 and the group ends at
// index 2.
void CFormatMenuCallBack::toCombination()
{
    QList<FigureContainer *> *all = getAllFiguresList();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!all || !selected || selected->size() < 2)
        return;
    const bool hadSelection = !selected->isEmpty();
    FigureContainer *group = nullptr;
    QVector<int> indexes;
    int merged = 0;
    for (int i = int(all->size()) - 1; i >= 0; --i) {
        FigureContainer *c = all->at(i);
        if (!c->getSelected() || !c->isCanCombination())
            continue;
        indexes.append(i);
        if (!group) {
            group = c;
            continue;
        }
        // The group has to take over the figures while c still exists; c is then taken out of both
        // lists before it is deleted, so that neither keeps a dangling pointer.
        group->toCombination(c);
        group->setSelected(false);
        all->removeAt(i);
        selected->removeOne(c);
        delete c;
        ++merged;
    }
    if (group)
        group->toSetElasticLineSel(false);
    // A lone combinable object has nothing to merge with, so no undo step or play-work entry is
    // made.
    if (merged == 0 || !hadSelection)
        return;
    // The flag on each object and the selection list are separate records of the same state and
    // are cleared together.
    for (FigureContainer *c : *selected)
        c->setSelected(false);
    selected->clear();
    finishChange(all);
    toAddPlayWork(new CWorkCombination(int(indexes.size()), indexes.data()));
}

void CFormatMenuCallBack::toUnCombination()
{
    QList<FigureContainer *> *all = getAllFiguresList();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!all || !selected)
        return;
    const bool hadSelection = !selected->isEmpty();
    QVector<int> indexes;
    bool split = false;
    // Pieces go to the end of the list, beyond the range of this downward walk, so they are not
    // split again. If G in A G B yields p1 and p2, the list grows to A G B p1 p2 and ends as A B
    // p1 p2.
    for (int i = int(all->size()) - 1; i >= 0; --i) {
        FigureContainer *c = all->at(i);
        if (!c->getSelected() || !c->isBasicFigure())
            continue;
        indexes.append(i);
        const QList<FigureContainer *> pieces = c->toUnCombination();
        if (pieces.isEmpty())
            continue;
        // The pieces come back last figure first; the page gets them in
        // figure order, the first figure lowest.
        for (int k = int(pieces.size()) - 1; k >= 0; --k) {
            pieces.at(k)->setSelected(false);
            all->append(pieces.at(k));
        }
        all->removeAt(i);
        selected->removeOne(c);
        delete c;
        split = true;
    }
    if (!split || !hadSelection)
        return;
    for (FigureContainer *c : *selected)
        c->setSelected(false);
    selected->clear();
    finishChange(all);
    toAddPlayWork(new CWorkUnCombination(int(indexes.size()), indexes.data()));
}

void CFormatMenuCallBack::toSetShowCenterPoint(bool show)
{
    QList<FigureContainer *> *all = getAllFiguresList();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!all || !selected || selected->isEmpty())
        return;
    // This changes a display flag and is recorded for undo, without a play-work entry.
    for (FigureContainer *c : *selected)
        c->setShowCenterPoint(show);
    finishChange(all);
}

// The result is where the background block at the bottom ends, and so where a new background
// object goes. An empty list also gives 0.
int CFormatMenuCallBack::toFindInsertBackGroundIndex(const QList<FigureContainer *> *list)
{
    for (int i = 0; i < list->size(); ++i) {
        if (!list->at(i)->getBackground())
            return i;
    }
    return 0;
}

void CFormatMenuCallBack::SetObjToBackGround_CallBack()
{
    QList<FigureContainer *> *all = getAllFiguresList();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!all || !selected)
        return;
    QVector<int> indexes;
    for (int i = 0; i < all->size(); ++i) {
        FigureContainer *c = all->at(i);
        if (!c->getSelected())
            continue;
        indexes.append(i);
        // The place is looked up before the flag is set, or the search would skip c itself. With b
        // already in the background and z selected, b y z gives place 1 and becomes b z y.
        const int at = toFindInsertBackGroundIndex(all);
        c->setBackground(true);
        all->move(i, at);
    }
    if (!selected->isEmpty()) {
        toAddPlayWork(new CWorkSetFigureBackGround(int(indexes.size()), indexes.data()));
        finishChange(all);
    }
    // The selection is dropped last, because the test above still needs it to decide whether a
    // step is recorded.
    toCleanSelect();
}

void CFormatMenuCallBack::toCancelHinkURL()
{
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!selected)
        return;
    // Clearing a link means writing zeros and empty strings over its attributes.
    for (FigureContainer *c : *selected)
        c->setLinkAttri(0, QString(), 0, QString());
    RePaint1();
}
