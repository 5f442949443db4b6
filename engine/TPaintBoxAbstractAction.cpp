/*
 * Gives the drawing tools their common ground: binding to a page, starting a new object, and
 * passing requests on to the canvas and the user interface. The style number of the bound canvas
 * steers most of it, choosing which figure list of the page a tool works on and whether undo steps
 * and window messages go out. A tool therefore needs its canvas before its page, because the list
 * is picked at the moment the page is set. Without a canvas, configuration or interface manager,
 * the calls meant for it are quietly dropped.
 */
#include "engine/TPaintBoxAbstractAction.h"

#include "document/FigureContainer.h"
#include "document/FillCost.h"
#include "document/TPageAttr.h"
#include "document/CFillAttributeClass.h"
#include "engine/CUnDoReDo.h"
#include "engine/QPaintbox.h"
#include "instruments/MediaPlay.h"
#include "services/TkbNowSystemConfig.h"
#include "ui/CUIManageBase.h"

#include <QPainter>

void TPaintBoxAbstractAction::toInit()
{
    m_paintbox = nullptr;
    m_pageAttri = nullptr;
    m_allFigures = nullptr;
    m_selFigures = nullptr;
    m_unDoReDo = nullptr;
    m_nowContainer = nullptr;
    m_showImage = nullptr;
    m_config = nullptr;
}

void TPaintBoxAbstractAction::toStartNewObject(BaseFigure *figure, QPointF press)
{
    m_nowContainer = new FigureContainer(figure);
    if (m_config)
        m_nowContainer->toSetWindowMode(m_config->windowMode);
    toSetReverseColor(m_nowContainer);
    // The object joins the list before it receives the press, so it already belongs to the page
    // while it is being drawn. Without a list, m_nowContainer is the only pointer kept to it.
    if (m_allFigures)
        m_allFigures->append(m_nowContainer);
    // The painter lives only inside this block, which ends painting on the pixmap before anything
    // else can open it. Without a back buffer the figure still gets its press point, just with no
    // painter.
    if (m_showImage) {
        QPainter painter(m_showImage);
        m_nowContainer->toDraw_MouseDown(&painter, press);
    } else {
        m_nowContainer->toDraw_MouseDown(nullptr, press);
    }
}

void TPaintBoxAbstractAction::setPageAttri(TPageAttr *page)
{
    m_pageAttri = page;
    // Both lists belong to the page, so they are dropped with it; otherwise the tool would go on
    // using the lists of the former page.
    if (!page) {
        m_allFigures = nullptr;
        m_playWorkList = nullptr;
        return;
    }
    // Styles 1, 3 and 4 work on label lists and have no operation log. Changing the canvas later
    // does not redo this choice; the page has to be set again.
    switch (getPaintBoxStyle()) {
    case 1:
        m_allFigures = page->getLabelFCList();
        m_playWorkList = nullptr;
        break;
    case 3:
        m_allFigures = page->getPlayBackLabelFCList();
        m_playWorkList = nullptr;
        break;
    case 4:
        m_allFigures = page->getPlayAnmtLabelFCList();
        m_playWorkList = nullptr;
        break;
    // Takes in styles 0 and 2, and also -1, the value for a tool with no canvas yet.
    default:
        m_allFigures = page->getFCList();
        m_playWorkList = page->getPlayWorkList();
        break;
    }
}

// The -1 matches no style tested here, so a tool without a canvas counts neither as the main one
// nor as one that may record.
int TPaintBoxAbstractAction::getPaintBoxStyle() const
{
    return m_paintbox ? m_paintbox->getStyle() : -1;
}

// The gate for undo steps and for the messages of toSetCtlsEnabled() and toHideSecFrm(). It looks
// at the style alone, so true does not promise that m_playWorkList is set.
bool TPaintBoxAbstractAction::getCanAddPlayWorkList() const
{
    const int style = getPaintBoxStyle();
    return style == 0 || style == 2;
}

void TPaintBoxAbstractAction::RePaintRegion0(int x, int y, int w, int h)
{
    if (m_paintbox)
        m_paintbox->PaintRegion0(x, y, w, h);
}

void TPaintBoxAbstractAction::RePaintRegion1(int x, int y, int w, int h)
{
    if (m_paintbox)
        m_paintbox->PaintRegion1(x, y, w, h);
}

void TPaintBoxAbstractAction::RePaintRegion2(int x, int y, int w, int h)
{
    if (m_paintbox)
        m_paintbox->PaintRegion2(x, y, w, h);
}

void TPaintBoxAbstractAction::RePaintRegion3(int x, int y, int w, int h)
{
    if (m_paintbox)
        m_paintbox->PaintRegion3(x, y, w, h);
}

void TPaintBoxAbstractAction::RePaintRegion4(int x, int y, int w, int h)
{
    if (m_paintbox)
        m_paintbox->PaintRegion4(x, y, w, h);
}

void TPaintBoxAbstractAction::RePaintRegion5(const QRegion &region)
{
    if (m_paintbox)
        m_paintbox->PaintRegion5(region);
}

int TPaintBoxAbstractAction::getPaintBoxWidth() const
{
    return m_paintbox ? m_paintbox->getPaintBoxWidth() : 0;
}

int TPaintBoxAbstractAction::getPaintBoxHeight() const
{
    return m_paintbox ? m_paintbox->getPaintBoxHeight() : 0;
}

// May return null when no canvas is bound, so callers have to test the result.
QBrush *TPaintBoxAbstractAction::getDrawBrush() const
{
    return m_paintbox ? m_paintbox->getDrawBrush() : nullptr;
}

void TPaintBoxAbstractAction::toSetBrush()
{
    if (m_paintbox)
        m_paintbox->toSetDrawBrush();
}

void TPaintBoxAbstractAction::SetMyCursor(int type, int mode)
{
    if (m_paintbox)
        m_paintbox->SetMyCursor(type, mode);
}

void TPaintBoxAbstractAction::SetMouseTracking(bool on)
{
    if (m_paintbox)
        m_paintbox->toSetMouseTracking(on);
}

void TPaintBoxAbstractAction::toSetCanShowPopupMenu(bool on)
{
    if (m_paintbox)
        m_paintbox->toSetCanShowPopupMenu(on);
}

void TPaintBoxAbstractAction::toEditTextStringParent(FigureContainer *container)
{
    if (m_paintbox)
        m_paintbox->toEditTextString(container);
}

void TPaintBoxAbstractAction::toEndTextStringEdit()
{
    if (m_paintbox)
        m_paintbox->toEndTextEdit();
}

void TPaintBoxAbstractAction::sendUI(int target, int code, int a, int b)
{
    if (m_uiManage)
        m_uiManage->ReceiveMessage(target, code, a, b);
}

// Hands over the whole current figure list, not a single change, so call it once the list is in
// the state to be recorded.
void TPaintBoxAbstractAction::addOneUnDo()
{
    if (!getCanAddPlayWorkList() || !m_unDoReDo)
        return;
    m_unDoReDo->toAddOneUnDoReDo(m_allFigures);
}

// Stricter than the other gated messages: style 2 may add undo steps but sends nothing from here.
// Flag 0 sends code 11, any other value code 12.
void TPaintBoxAbstractAction::toPageView(int flag)
{
    if (!isMainPaintbox())
        return;
    sendUI(4, flag == 0 ? 11 : 12);
}

void TPaintBoxAbstractAction::toSetCtlsEnabled()
{
    if (getCanAddPlayWorkList())
        sendUI(7, 7);
}

void TPaintBoxAbstractAction::toHideSecFrm(int force)
{
    if (getCanAddPlayWorkList())
        sendUI(3, 9, force, 0);
}

// Not bound to the canvas style: the configuration is switched and both messages go out even when
// the cursor and tracking calls find no canvas.
void TPaintBoxAbstractAction::ChangeToSelMode()
{
    if (m_config)
        m_config->LoadKindActionIndex(71);
    SetMyCursor(0, 2);
    SetMouseTracking(true);
    toSetCanShowPopupMenu(true);
    sendUI(7, 15);
    sendUI(1, 15);
}

void TPaintBoxAbstractAction::CleanSelect()
{
    if (m_pageAttri)
        m_pageAttri->CleanSelect(getPaintBoxStyle());
    // Empties the list of pointers only; the figures themselves are not deleted and stay on the
    // page.
    if (m_selFigures)
        m_selFigures->clear();
}

void TPaintBoxAbstractAction::toDrawNotSelFigure(QPainter *painter)
{
    if (!m_allFigures)
        return;
    // A figure paints the drawing brush under its own colour only to restore
    // what lies beneath it; with the brush taken from this very buffer that
    // restores the pixels already there, so drawing without it gives the same
    // picture without copying the whole buffer for every object. The brush
    // is brought up to date once, for the overlay that follows.
    const FillCost::PaintBudget fills;
    for (FigureContainer *c : *m_allFigures) {
        // Selected figures are left out here, so whoever calls this has to draw them on top.
        if (c->getSelected())
            continue;
        c->toDraw(painter, false, nullptr);
    }
    toSetBrush();
}

void TPaintBoxAbstractAction::toSetReverseColor(FigureContainer *container)
{
    if (!container || !m_pageAttri || !m_pageAttri->getFillAttri())
        return;
    CFillAttributeClass *fill = m_pageAttri->getFillAttri();
    const int style = fill->getFillStyle();
    // Fill styles 1 and 3 switch the flag on, any other style switches it off again, so a
    // container can be passed in repeatedly as the page fill changes. With no page or fill, the
    // container keeps what it had.
    container->setAntiColor(style == 1 || style == 3);
    container->setPageBackColor(fill->getColorFillColor());
}

void TPaintBoxAbstractAction::toSetWidgetObjVisibled(bool visible)
{
    if (!m_allFigures)
        return;
    // Follows the list chosen in setPageAttri(), so on a label canvas only the players among the
    // labels are reached.
    for (FigureContainer *c : *m_allFigures) {
        if (c && (c->isAudioVideo() || c->isFlash()))
            static_cast<MediaPlay *>(c)->setVisible(visible, 0, 0);
    }
}

QColor TPaintBoxAbstractAction::getPenColor(QColor colour, bool windowMode, bool onLinux)
{
    // Both conditions must hold. A pen with alpha 128 becomes 255 in window mode on Linux and
    // stays 128 otherwise; the colour is a copy, so the caller's own value is unchanged.
    if (windowMode && onLinux)
        colour.setAlpha(255);
    return colour;
}
