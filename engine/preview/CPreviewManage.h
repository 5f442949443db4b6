#pragma once

#include "ui/CUIMsgReceiver.h"

#include <QList>
#include <QPointer>

class QPaintbox;
class QWidget;
class TGolbalManager;
class TPageAttr;
class TPageAttrList;
class CPreviewUI;
class CPreviewPaintBox;

// The page thumbnail panel: one cell per page in page order, laid out in rows
// on a host widget, the current page marked. It is the receiver of the UI
// messages of target 4, and page turning goes through it: whoever asks for
// the first, previous, next, last or n-th page asks the panel, which makes
// that page current in the document and the manager.
class CPreviewManage : public CPreviewLink
{
public:
    CPreviewManage(QWidget *host, QPaintbox *canvas);
    ~CPreviewManage() override;

    CPreviewManage(const CPreviewManage &) = delete;
    CPreviewManage &operator=(const CPreviewManage &) = delete;

    void SetGolbalManager(TGolbalManager *manager) override;
    TGolbalManager *getGolbalManager() const { return manager; }
    void SetNowPageAttri(TPageAttr *page) override { nowPage = page; }
    void SetPageList(TPageAttrList *pages) override { pageList = pages; }
    int getPanelWidth() override { return cellWidth; }
    int getPanelHeight() const { return cellHeight; }
    int getLayOutStyle() const { return layoutStyle; }
    void setLayOutStyle(int style) override { layoutStyle = style; }
    void SetParent(QWidget *host) override;
    QWidget *getHost() const { return host; }
    void toAutoSort() override;
    void toViewPage() override;

    int ReceiveMessage(int code, int a, int b) override;
    void ReceiveMessage(RUIMSG &msg) override;

    void PreViewPaintBoxClick(int n);
    int getNowPageOrd() const;
    void sendPageChangeUIMsg();

    void toFirstPage();
    void toLastPage();
    void toNextPage();
    void toPrePage();
    void toChangeIndexPage(int n);
    void toViewAllPages();
    void toViewLastObj();
    void ClearAllViewPage();
    bool getHaveNextPage() const;
    bool getHavePrePage() const;

    int getCellCount() const { return cells.size(); }
    CPreviewUI *getCell(int i) const { return cells.value(i); }
    CPreviewUI *getNowCell() const { return nowCell; }

private:
    void toAddCell(int how, TPageAttr *page);
    void toInsertCell(int at, TPageAttr *page);
    void toRemoveCell(int at, TPageAttr *page);
    void toMoveCell(int from, int to);
    void toExchangeCell(int a, int b);
    void toRenumber(int from);
    void toMakeCurrent(CPreviewUI *cell);
    CPreviewUI *newCell(int order);

    TPageAttr *nowPage = nullptr;
    TPageAttrList *pageList = nullptr;
    QList<CPreviewUI *> cells;
    CPreviewUI *nowCell = nullptr;
    CPreviewPaintBox *nowBox = nullptr;
    QPointer<QWidget> host;
    QPaintbox *mainCanvas = nullptr;
    int cellWidth = 120;
    int cellHeight = 100;
    TGolbalManager *manager = nullptr;
    int layoutStyle = 0;
};
