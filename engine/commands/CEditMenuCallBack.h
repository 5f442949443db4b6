#pragma once

#include "engine/commands/CMenuBasicCallBack.h"

#include <QList>
#include <QPointF>

// Commands that change the set of objects on the current page as a whole.
// Undo and redo are here; the figure clipboard is kept for cut, copy and
// paste.
class CEditMenuCallBack : public CMenuBasicCallBack
{
public:
    CEditMenuCallBack();
    ~CEditMenuCallBack() override;
    void setPageList(TPageAttrList *pages) override { CMenuBasicCallBack::setPageList(pages); }

    void toUnDo();
    void toReDo();
    void toLimitClone() { toEndTextEdit(); }
    void toDeletePage();
    int getCopyFigureListCount() const { return int(m_clipboard->size()); }

    // Object commands (CEditMenuCallBack_Objects.cpp).
    void toCut();
    void toCopy();
    void toPaste(QPointF at);
    void toClone();
    void toDelete();
    void toSelAll();
    void toClearPage();
    const QList<FigureContainer *> *getCopyFigureList() const { return m_clipboard; }

private:
    void toRemoveSelected(QList<FigureContainer *> *all, QList<FigureContainer *> *copies);
    void restore(bool forward);

    QList<FigureContainer *> *m_clipboard;
};
