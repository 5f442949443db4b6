/*
 * Keeps a list of thumbnail cells parallel to the document's pages, so a cell's index, its stored
 * order and its page number are meant to agree. Messages arrive by code in the two ReceiveMessage
 * overloads: some turn the page, others add, insert, remove or reorder cells, or ask for pictures
 * to be drawn again. Page turns end in PreViewPaintBoxClick, which moves the mark and tells the
 * page list and the manager. The edits change the list first, then renumber where positions
 * shifted and lay the cells out again. nowCell and nowBox are set together and point into a cell
 * of the list, so they must be cleared before that cell is used after deletion.
 */
#include "engine/preview/CPreviewManage.h"

#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/TGolbalManager.h"
#include "engine/preview/CPreviewPaintBox.h"
#include "engine/preview/CPreviewUI.h"

#include <QWidget>

CPreviewManage::CPreviewManage(QWidget *h, QPaintbox *canvas)
    : host(h), mainCanvas(canvas)
{
}

CPreviewManage::~CPreviewManage()
{
    qDeleteAll(cells);
    cells.clear();
}

void CPreviewManage::SetGolbalManager(TGolbalManager *m)
{
    manager = m;
    // Under style 0 the paint boxes scale their pictures from the main canvas size.
    layoutStyle = 0;
}

void CPreviewManage::SetParent(QWidget *h)
{
    host = h;
    for (CPreviewUI *cell : cells) {
        cell->setParent(h);
        // Qt hides a widget when its parent changes, so each cell has to be shown again.
        cell->show();
    }
}

void CPreviewManage::toAutoSort()
{
    if (cells.isEmpty() || !host)
        return;
    const int w = cells.first()->width();
    const int h = cells.first()->height();
    // At least one column, even on a host narrower than a cell. With cells 120 by 100 on a host
    // 400 wide, 400 / 130 gives 3 columns at x 10, 140 and 270; the fourth cell goes to x 10, y
    // 120, and the host becomes 270 high.
    const int columns = qMax(1, host->width() / (w + 10));
    int x = 10;
    int y = 10;
    for (int i = 0; i < cells.size(); ++i) {
        if (i > 0 && i % columns == 0) {
            x = 10;
            y += h + 10;
        }
        cells[i]->move(x, y);
        x += w + 10;
    }
    host->resize(host->width(), y + h + 50);
}

void CPreviewManage::toViewPage()
{
    if (nowBox)
        nowBox->toViewAll();
}

int CPreviewManage::getNowPageOrd() const
{
    // With no current cell the answer is -1, so toAddCell's "after the current one" then becomes
    // index 0.
    return nowCell ? nowCell->getOrd() : -1;
}

bool CPreviewManage::getHaveNextPage() const
{
    return nowCell && getNowPageOrd() < cells.size() - 1;
}

bool CPreviewManage::getHavePrePage() const
{
    return nowCell && getNowPageOrd() > 0;
}

void CPreviewManage::sendPageChangeUIMsg()
{
    if (manager)
        manager->sendChangPageUIMsg();
}

// Moves only the mark: the page list and the manager are not told, unlike in PreViewPaintBoxClick.
void CPreviewManage::toMakeCurrent(CPreviewUI *cell)
{
    if (nowCell && nowCell != cell) {
        nowCell->SetSelected(false);
        nowCell->getPreviewPaintbox()->toViewAll();
    }
    nowCell = cell;
    nowBox = cell ? cell->getPreviewPaintbox() : nullptr;
    if (cell)
        cell->SetSelected(true);
}

void CPreviewManage::PreViewPaintBoxClick(int n)
{
    // Clicking the current page does nothing, so its selection survives. An empty page list also
    // ends here, since toLastPage then passes -1.
    if (n < 0 || n > cells.size() - 1 || n == getNowPageOrd())
        return;
    if (!pageList || n > pageList->getCount() - 1)
        return;
    // The selection is dropped while the manager still has the old page.
    if (manager)
        manager->toCleanSelect();
    if (nowCell) {
        nowCell->SetSelected(false);
        nowCell->getPreviewPaintbox()->toViewAll();
    }
    nowCell = cells[n];
    nowPage = pageList->getPageAttr(n);
    pageList->setCurrent(n);
    if (manager)
        manager->SetNowPageAttri(nowPage);
    nowCell->SetSelected(true);
    nowBox = nowCell->getPreviewPaintbox();
    nowBox->toViewAll();
}

void CPreviewManage::toFirstPage()
{
    PreViewPaintBoxClick(0);
}

void CPreviewManage::toLastPage()
{
    if (pageList)
        PreViewPaintBoxClick(pageList->getCount() - 1);
}

void CPreviewManage::toNextPage()
{
    if (getHaveNextPage())
        PreViewPaintBoxClick(getNowPageOrd() + 1);
}

void CPreviewManage::toPrePage()
{
    if (getHavePrePage())
        PreViewPaintBoxClick(getNowPageOrd() - 1);
}

void CPreviewManage::toChangeIndexPage(int n)
{
    if (pageList && n >= 0 && n <= pageList->getCount() - 1)
        PreViewPaintBoxClick(n);
}

void CPreviewManage::toViewAllPages()
{
    for (CPreviewUI *cell : cells)
        cell->getPreviewPaintbox()->toViewAll();
}

void CPreviewManage::toViewLastObj()
{
    if (nowBox)
        nowBox->toViewLastObj();
}

void CPreviewManage::ClearAllViewPage()
{
    qDeleteAll(cells);
    cells.clear();
    // Both point into the cells just deleted.
    nowCell = nullptr;
    nowBox = nullptr;
}

int CPreviewManage::ReceiveMessage(int code, int a, int b)
{
    switch (code) {
    case 11:
        toViewLastObj();
        break;
    case 12:
        toViewPage();
        break;
    case 16:
        toPrePage();
        break;
    case 17:
        toNextPage();
        break;
    case 31:
        toFirstPage();
        break;
    case 32:
        toLastPage();
        break;
    case 64:
        toMoveCell(a, b);
        break;
    case 78:
        toChangeIndexPage(a);
        break;
    case 85:
        toViewAllPages();
        break;
    default:
        break;
    }
    return 0;
}

void CPreviewManage::ReceiveMessage(RUIMSG &msg)
{
    switch (msg.code) {
    case 10:
        toAddCell(msg.param1, msg.param3);
        break;
    case 22:
        toInsertCell(msg.param1, msg.param3);
        break;
    case 27:
        ClearAllViewPage();
        break;
    case 28:
        toRemoveCell(msg.param1, msg.param3);
        break;
    case 30:
        toViewPage();
        break;
    case 13:
        if (nowBox)
            nowBox->toViewArea(msg.area);
        break;
    case 35:
        toExchangeCell(msg.param1, msg.param2);
        break;
    // Inserts as code 22 does, then also makes the new page the manager's current one.
    case 58:
        toInsertCell(msg.param1, msg.param3);
        if (manager) {
            manager->SetNowPageAttri(msg.param3);
            manager->SetMenuCallBackConfig();
        }
        break;
    default:
        break;
    }
}

CPreviewUI *CPreviewManage::newCell(int order)
{
    auto *cell = new CPreviewUI(order, cellWidth, cellHeight, mainCanvas, this, host);
    return cell;
}

// Page turning reads the order stored in the cell, not its list index, so a shift in the list must
// be followed by this from the first index affected.
void CPreviewManage::toRenumber(int from)
{
    for (int i = qMax(0, from); i < cells.size(); ++i)
        cells[i]->SetOrd(i);
}

void CPreviewManage::toAddCell(int how, TPageAttr *page)
{
    // 0 appends and makes the cell current, 1 puts it after the current cell and makes it current,
    // 2 appends and leaves the current cell as it is.
    if (how == 0 || how == 1) {
        const int order = how == 0 ? cells.size() : getNowPageOrd() + 1;
        CPreviewUI *cell = newCell(order);
        cell->SetNowPageAttri(page);
        cells.insert(qBound(0, order, int(cells.size())), cell);
        toMakeCurrent(cell);
        if (how == 1)
            toRenumber(0);
        cell->show();
    } else if (how == 2) {
        CPreviewUI *cell = newCell(cells.size());
        cell->SetNowPageAttri(page);
        cells.append(cell);
        cell->SetSelected(false);
        cell->show();
        cell->getPreviewPaintbox()->toViewAll();
    }
    toAutoSort();
}

void CPreviewManage::toInsertCell(int at, TPageAttr *page)
{
    // An index past the end appends; a negative one inserts at the front.
    at = qBound(0, at, int(cells.size()));
    if (nowCell) {
        nowCell->SetSelected(false);
        nowCell->getPreviewPaintbox()->toViewAll();
    }
    CPreviewUI *cell = newCell(at);
    nowCell = cell;
    cell->SetNowPageAttri(page);
    nowBox = cell->getPreviewPaintbox();
    cells.insert(at, cell);
    toRenumber(at);
    nowBox->toViewAll();
    toAutoSort();
    cell->show();
}

void CPreviewManage::toRemoveCell(int at, TPageAttr *page)
{
    if (at < 0 || at >= cells.size())
        return;
    CPreviewUI *gone = cells.takeAt(at);
    // Cleared before the delete, because toMakeCurrent below would otherwise unmark a deleted
    // cell.
    if (gone == nowCell) {
        nowCell = nullptr;
        nowBox = nullptr;
    }
    delete gone;
    if (cells.isEmpty())
        return;
    // The cell that moved into the gap becomes current, or the new last one: removing index 4 of 5
    // leaves 4 cells and selects index 3.
    at = qMin(at, int(cells.size()) - 1);
    CPreviewUI *cell = cells[at];
    cell->SetNowPageAttri(page);
    toRenumber(at);
    toMakeCurrent(cell);
    nowBox->toViewAll();
    toAutoSort();
    cell->show();
}

void CPreviewManage::toMoveCell(int from, int to)
{
    if (from < 0 || from >= cells.size() || to < 0 || to >= cells.size())
        return;
    cells.move(from, to);
    toRenumber(0);
    toViewAllPages();
    toAutoSort();
}

void CPreviewManage::toExchangeCell(int a, int b)
{
    if (a < 0 || a >= cells.size() || b < 0 || b >= cells.size())
        return;
    cells.swapItemsAt(a, b);
    toRenumber(0);
    toAutoSort();
    // Pictures travel with their cells in the swap, so only the current one is asked to draw
    // again.
    toViewPage();
}
