#pragma once

#include <QList>

class TAcionCategory;
class QPaintbox;
class TPageAttrList;
class TPageAttr;
class FigureContainer;
class CBasicWork;
class CUnDoReDo;
class CUIManageBase;
class TkbNowSystemConfig;

// Common base of the eleven menu-command objects: the wiring every command
// needs, shared operations, and the change bracket that frames commands.
class CMenuBasicCallBack
{
public:
    CMenuBasicCallBack() = default;
    CMenuBasicCallBack(const CMenuBasicCallBack &) = delete;
    CMenuBasicCallBack &operator=(const CMenuBasicCallBack &) = delete;
    virtual ~CMenuBasicCallBack() = default;
    virtual void setPageList(TPageAttrList *pages) { m_pageList = pages; }

    void setPaintBox(QPaintbox *paintbox);
    void setPosPaintBox(QPaintbox *paintbox);
    void setWinModePaintBox(QPaintbox *paintbox);
    void setTeaPaintBox(QPaintbox *paintbox);
    void setStuPaintBox(QPaintbox *paintbox);
    void setPlayBackPaintBox(QPaintbox *paintbox) { m_playBackPaintBox = paintbox; }
    void setPlayAnmtPaintBox(QPaintbox *paintbox) { m_playAnmtPaintBox = paintbox; }
    void setActionCategory(TAcionCategory *a) { m_mainActions = a; }
    void setPosActionCategory(TAcionCategory *a) { m_posActions = a; }
    void setTeaActionCategory(TAcionCategory *a) { m_teaActions = a; }
    void setStuActionCategory(TAcionCategory *a) { m_stuActions = a; }
    void setNowPageAttri(TPageAttr *page);
    void setStuNowPageAttri(TPageAttr *page) { m_stuPage = page; }
    void setFigureList(QList<FigureContainer *> *all, QList<FigureContainer *> *selected);
    void setStuFigureList(QList<FigureContainer *> *all, QList<FigureContainer *> *selected);
    void setUnDoReDo(CUnDoReDo *undo);
    void setStuUnDoReDo(CUnDoReDo *undo) { m_stuUnDoReDo = undo; }
    void setUIManage(CUIManageBase *ui);
    void setNowSystemConfig(TkbNowSystemConfig *config);
    void setStuNowSystemConfig(TkbNowSystemConfig *config) { m_stuConfig = config; }

    TPageAttr *getNowPageAttri() const { return m_nowPage; }
    TPageAttr *getStuNowPageAttri() const { return m_stuPage; }
    QList<CBasicWork *> *getPlayBackList() const { return m_playWorkList; }
    QList<FigureContainer *> *getAllFiguresList() const;
    QList<FigureContainer *> *getSelFiguresList() const;

    void LoadSystemConfig(int kind);
    void SetMouseCurosr();
    void SetMouseTrack(bool on);
    void toEndTextEdit();
    void toEndElasticLineDraw();
    void toCleanSelect();
    // As toCleanSelect without painting the page thumbnail again: for when
    // nothing was selected, so nothing on it changes.
    void clearSelection();
    void CleanSelObjsAndRepaint();
    void RePaint1();
    // RePaint1 within `area` only (page coordinates).
    void RePaintPageArea(const QRectF &area);
    void toCloseLinkFrm();
    void toEndAnmtViewPlay();
    bool getCanAddPlayWorkList() const;

    void toDoChangeStart(bool endText, bool endElastic, bool clearSel, bool closeLink);
    void toDoChangeEnd(bool cursor, bool buttons, bool editState, bool tracking);

    // Shared steps of the object-changing commands (CMenuBasicCallBack_Work.cpp).
    // A snapshot of the list when it is the board page's or the window-mode
    // page's list; figures of a label layer never enter the page's undo.
    void toAddUnDoSnapshot(QList<FigureContainer *> *list);
    // Appends the record to the page's operation log when the command works
    // on the page's own list; otherwise the record is freed.
    void toAddPlayWork(CBasicWork *work);
    // The main window's edit menus and the floating bar follow the selection
    // and the undo history again.
    void sendEditState();

protected:
    bool isWindowMode() const;
    void sendUI(int target, int code, int a = 0, int b = 0);
    // A page a command has just put into the document: both canvases show it
    // again and its undo history starts from the objects it holds now.
    void toShowNewPage(TPageAttr *page);

    TAcionCategory *m_mainActions = nullptr;
    TAcionCategory *m_posActions = nullptr;
    TAcionCategory *m_winActions = nullptr;
    TAcionCategory *m_teaActions = nullptr;
    TAcionCategory *m_stuActions = nullptr;
    QPaintbox *m_paintBox = nullptr;
    QPaintbox *m_posPaintBox = nullptr;
    QPaintbox *m_winPaintBox = nullptr;
    QPaintbox *m_teaPaintBox = nullptr;
    QPaintbox *m_stuPaintBox = nullptr;
    QPaintbox *m_playBackPaintBox = nullptr;
    QPaintbox *m_playAnmtPaintBox = nullptr;
    TPageAttrList *m_pageList = nullptr;
    TPageAttr *m_nowPage = nullptr;
    TPageAttr *m_stuPage = nullptr;
    QList<FigureContainer *> *m_allFigures = nullptr;
    QList<FigureContainer *> *m_selFigures = nullptr;
    QList<FigureContainer *> *m_stuAllFigures = nullptr;
    QList<FigureContainer *> *m_stuSelFigures = nullptr;
    QList<CBasicWork *> *m_playWorkList = nullptr;
    CUnDoReDo *m_unDoReDo = nullptr;
    CUnDoReDo *m_stuUnDoReDo = nullptr;
    CUIManageBase *m_uiManage = nullptr;
    TkbNowSystemConfig *m_config = nullptr;
    TkbNowSystemConfig *m_stuConfig = nullptr;
};
