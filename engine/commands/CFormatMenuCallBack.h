#pragma once

#include "engine/commands/CMenuBasicCallBack.h"

#include <QVector>

// How the selected objects stand on the page: alignment, stacking order,
// mirroring, lock, grouping, centre mark, background and hyperlinks.
class CFormatMenuCallBack : public CMenuBasicCallBack
{
public:
    void setPageList(TPageAttrList *pages) override { CMenuBasicCallBack::setPageList(pages); }

    void toAlignUp() { toAlign(1); }
    void toAlignDown() { toAlign(2); }
    void toAlignLeft() { toAlign(3); }
    void toAlignRight() { toAlign(4); }
    void toAlign(int kind);
    void toAlignCenter();
    void toSendToFront();
    void toSendToBack();
    void toUpOneLevel();
    void toDownOneLevel();
    void toHTurn() { FigureFilp(true); }
    void toVTurn() { FigureFilp(false); }
    void FigureFilp(bool leftRight);
    static void ObjectFilp(bool leftRight, FigureContainer *object);
    void toLock() { toSetLock(true); }
    void toUnLock() { toSetLock(false); }
    void toSetLock(bool lock);
    void toCombination();
    void toUnCombination();
    void toShowCenterPoint() { toSetShowCenterPoint(true); }
    void toHideCenterPoint() { toSetShowCenterPoint(false); }
    void toSetShowCenterPoint(bool show);
    void SetObjToBackGround_CallBack();
    void toSetHinkURL() { sendUI(18, 0); }
    void toCancelHinkURL();
    void toAutoLayout() {}
    void toSpecifyLayout() {}

    // The index of the first entry that is not a background object, 0 when
    // every entry is one.
    static int toFindInsertBackGroundIndex(const QList<FigureContainer *> *list);

private:
    // For each selected object, in selection order, its index in the figure
    // list (-1 when it is not there).
    QVector<int> selectedIndexes() const;
    void finishChange(QList<FigureContainer *> *all);
    void moveEntry(QList<FigureContainer *> *all, int from, int to);
};
