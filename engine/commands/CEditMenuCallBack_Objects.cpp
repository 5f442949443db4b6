/*
 * Carries out the object commands of the edit menu on the list of figures getAllFiguresList
 * returns, keeping it in step with the separate list of selected figures. Copy and cut fill the
 * clipboard with clones, and paste adds fresh clones of those, so the clipboard never shares a
 * figure with the page. Cut, paste, clone and delete change the list first, then repaint, and take
 * the undo snapshot from the changed list before telling the UI. Both lists hold the same
 * pointers, so whatever deletes a figure must also drop it from the selection.
 */
#include "engine/commands/CEditMenuCallBack.h"

#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/QPaintbox.h"
#include "services/TkbNowSystemConfig.h"
#include "ui/CUIManageBase.h"
#include "ui/RUIMSG.h"

namespace {

constexpr int SelectMode = 2;

void freeEntries(QList<FigureContainer *> *list)
{
    // qDeleteAll frees the figures but leaves their pointers in the list, so the list has to be
    // cleared as well.
    qDeleteAll(*list);
    list->clear();
}

} // namespace

void CEditMenuCallBack::toCopy()
{
    if (!m_config || m_config->nowMode != SelectMode)
        return;
    toEndTextEdit();
    // The old contents go before the selection is looked at, so copying with nothing selected
    // leaves the clipboard empty. Outside select mode the clipboard is kept.
    freeEntries(m_clipboard);
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!selected)
        return;
    for (FigureContainer *c : *selected)
        m_clipboard->append(c->Clone());
}

// From the top down, so the indices recorded are those each object had when
// it was taken out. A cut keeps copies of what it removes.
void CEditMenuCallBack::toRemoveSelected(QList<FigureContainer *> *all,
                                         QList<FigureContainer *> *copies)
{
    // With figures 1 and 3 selected out of 0 to 3, this records 3 and then 1. Going upwards would
    // record 1 and then 2, because the later figure would have moved down.
    for (int i = int(all->size()) - 1; i >= 0; --i) {
        FigureContainer *c = all->at(i);
        if (!c->getSelected())
            continue;
        all->removeAt(i);
        if (copies)
            copies->append(c->Clone());
        // The selection list may still point at this figure, so callers clear that list before
        // anything reads it. The clone above has to be made before this.
        delete c;
        toAddPlayWork(new CWorkDelete(i));
    }
}

void CEditMenuCallBack::toCut()
{
    if (!m_config || m_config->nowMode != SelectMode)
        return;
    toEndTextEdit();
    freeEntries(m_clipboard);
    QList<FigureContainer *> *all = getAllFiguresList();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!all || !selected)
        return;
    toRemoveSelected(all, m_clipboard);
    selected->clear();
    // The clipboard was emptied above, so if it is still empty nothing was removed, and there is
    // no change to paint or record.
    if (m_clipboard->isEmpty())
        return;
    RePaint1();
    toAddUnDoSnapshot(all);
    sendUI(4, 12);
    toDoChangeEnd(false, false, true, false);
}

void CEditMenuCallBack::toPaste(QPointF at)
{
    if (!m_config || m_config->nowMode != SelectMode)
        return;
    toEndTextEdit();
    QList<FigureContainer *> *all = getAllFiguresList();
    if (all && !m_clipboard->isEmpty()) {
        // Pasted objects keep to the board's size, also in window mode.
        const float w = m_paintBox ? m_paintBox->width() : 0;
        const float h = m_paintBox ? m_paintBox->height() : 0;
        const QRectF first = m_clipboard->first()->getOnDrawSizeRect();
        const float offX = float(at.x() - first.left());
        const float offY = float(at.y() - first.top());
        // Cut stores its figures from the top down, so walking backwards appends them in their old
        // stacking order.
        for (int i = int(m_clipboard->size()) - 1; i >= 0; --i) {
            FigureContainer *entry = m_clipboard->at(i);
            FigureContainer *copy = entry->Clone();
            entry->setSelected(false);
            copy->setSelected(false);
            const QRectF r = copy->getOnDrawSizeRect();
            float dx = offX;
            float dy = offY;
            // The common shift is limited for each figure on its own. With a width of 800, a right
            // edge at 700 and a shift of 150, the figure would end at 850, so it moves only 100.
            if (r.right() + dx > w)
                dx = float(w - r.right());
            if (r.bottom() + dy > h)
                dy = float(h - r.bottom());
            copy->toMove(dx, dy);
            all->append(copy);
            toAddPlayWork(new CWorkCreate(copy));
        }
        RePaint1();
        toAddUnDoSnapshot(all);
        sendUI(4, 12);
        toDoChangeEnd(false, false, true, false);
    }
    m_config->pastePos = QPointF(0, 0);
}

void CEditMenuCallBack::toClone()
{
    toEndTextEdit();
    QList<FigureContainer *> *all = getAllFiguresList();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!all || !selected || selected->isEmpty())
        return;
    QPaintbox *canvas = (isWindowMode() && m_winPaintBox) ? m_winPaintBox : m_paintBox;
    const float w = canvas ? canvas->width() : 0;
    const float h = canvas ? canvas->height() : 0;
    // The clones are appended from this index on, which is how the new selection is collected
    // below.
    const int before = int(all->size());
    for (FigureContainer *c : *selected) {
        FigureContainer *copy = c->Clone();
        c->setSelected(false);
        copy->setSelected(true);
        const QRectF r = copy->getOnDrawSizeRect();
        // The shift is dropped separately for each direction: at width 800, a right edge at 795
        // gives 805, so that clone stays put sideways but may still move down.
        copy->toMove(r.right() + 10 > w ? 0 : 10, r.bottom() + 10 > h ? 0 : 10);
        all->append(copy);
        toAddPlayWork(new CWorkCreate(copy));
    }
    RePaint1();
    selected->clear();
    for (int i = before; i < all->size(); ++i)
        selected->append(all->at(i));
    toAddUnDoSnapshot(all);
    sendUI(4, 12);
    toDoChangeEnd(false, false, true, false);
}

void CEditMenuCallBack::toDelete()
{
    QList<FigureContainer *> *all = getAllFiguresList();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (!all || !selected)
        return;
    toRemoveSelected(all, nullptr);
    if (selected->isEmpty())
        return;
    selected->clear();
    RePaint1();
    toAddUnDoSnapshot(all);
    sendUI(4, 12);
    toDoChangeEnd(false, false, true, false);
}

void CEditMenuCallBack::toSelAll()
{
    if (m_config && m_config->nowMode != SelectMode) {
        LoadSystemConfig(71);
        SetMouseCurosr();
        for (QPaintbox *p : {m_paintBox, m_posPaintBox}) {
            if (p) {
                p->toSetMouseTracking(true);
                p->setContextMenuPolicy(Qt::DefaultContextMenu);
            }
        }
        if (isWindowMode() && m_winPaintBox) {
            m_winPaintBox->toSetMouseTracking(true);
            m_winPaintBox->setContextMenuPolicy(Qt::DefaultContextMenu);
        }
        sendUI(7, 15);
    }
    toEndTextEdit();
    toDoChangeStart(true, true, false, true);
    QList<FigureContainer *> *all = getAllFiguresList();
    QList<FigureContainer *> *selected = getSelFiguresList();
    if (all && selected) {
        selected->clear();
        for (FigureContainer *c : *all) {
            // Background figures stay out of the selection, so a page holding nothing else gets no
            // repaint or snapshot.
            if (c->getBackground())
                continue;
            c->setSelected(true);
            selected->append(c);
        }
        if (!selected->isEmpty()) {
            RePaint1();
            toAddUnDoSnapshot(all);
            sendUI(4, 12);
        }
    }
    toDoChangeEnd(false, false, true, false);
}

void CEditMenuCallBack::toClearPage()
{
    toDoChangeStart(true, true, true, true);
    if (!m_nowPage)
        return;
    m_nowPage->CleanPage(false);
    for (QPaintbox *p : {m_paintBox, m_posPaintBox}) {
        if (p)
            p->PaintRegion1(0, 0, p->width(), p->height());
    }
    if (m_uiManage) {
        // Without a page list, or with a negative current index, the message carries index 0.
        const int index = m_pageList ? qMax(0, m_pageList->getCurrent()) : 0;
        RUIMSG thumb(4, 30, index, 0, m_nowPage);
        m_uiManage->ReceiveMessage(thumb);
    }
    sendUI(4, 12);
    toDoChangeEnd(false, false, true, false);
}
