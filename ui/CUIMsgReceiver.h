#pragma once

#include "ui/RUIMSG.h"

#include <QMap>

#include <functional>

class QWidget;
class TGolbalManager;
class TkbNowSystemConfig;
struct CUIParameter;

// A window that takes the UI messages of one target code. The UI manager
// routes to these, so a window of any subsystem joins the routing by
// implementing this and being handed to the manager.
class CUIMsgReceiver
{
public:
    virtual ~CUIMsgReceiver() {}
    virtual int ReceiveMessage(int code, int a, int b) = 0;
    virtual void ReceiveMessage(RUIMSG &msg) = 0;
};

class CToolFrameLink;

// The floating main tool bar as the shell's other windows use it.
class CMainToolLink : public CUIMsgReceiver
{
public:
    virtual QWidget *toolWidget() = 0;
    virtual void toPencilClick() = 0;
    virtual void setBtnDown() = 0;
    virtual void toSetBoardWindowICO(bool board) = 0;
    virtual void toSetSecAttri(int kind, bool remember) = 0;
    virtual void toSetParent(QWidget *parent, int top, bool keep) = 0;
    virtual void SetGolbalManager(TGolbalManager *manager) = 0;
    virtual void setNowSystemConfig(TkbNowSystemConfig *config) = 0;
    virtual void setUIParam(CUIParameter *param) = 0;
    virtual void setMainForm(QWidget *mainWindow) = 0;
    virtual void setToolBarFrm(CToolFrameLink *frame) = 0;
    // Re-texts the bar from the language file.
    virtual void reloadLanguage() = 0;
    // Lays the buttons out again in two columns or in one, from the settings
    // file (after the settings dialog changed them).
    virtual void sortDoubleMainTool() = 0;
    virtual void sortSingleMainTool() = 0;

    // Icon resource of the bar's button of a settings id; "" for none. The
    // settings dialog shows a command with the same picture as the bar.
    static QString iconForId(int id);
};

struct CToolFramePage;


// The secondary tool frame as the UI manager uses it.
class CToolFrameLink : public CUIMsgReceiver
{
public:
    // Builds the frame the UI manager shows; set by the part of the program
    // that provides it, at start-up. Unset: the manager runs without one.
    static std::function<CToolFrameLink *()> factory;
    // The pages other parts of the program provide, by tool kind
    // (ui/CToolFramePage.h).
    static QMap<int, CToolFramePage> &providedPages();

    virtual QWidget *frameWidget() = 0;
    virtual void LoadLanguage() = 0;
    virtual void setNowSystemConfig(TkbNowSystemConfig *config) = 0;
    virtual void setUIParameter(CUIParameter *param) = 0;
    // Shows the page of tool kind `kind` where the layout record says.
    virtual void setShow(int kind, int flag) {}
};

class TPageAttr;
class TPageAttrList;

// The page-thumbnail panel as the shell uses it. Record messages reach it as
// a copy: nothing it writes goes back to the sender.
class CPreviewLink : public CUIMsgReceiver
{
public:
    virtual void SetGolbalManager(TGolbalManager *manager) = 0;
    virtual void SetNowPageAttri(TPageAttr *page) = 0;
    virtual void SetPageList(TPageAttrList *pages) = 0;
    virtual void toViewPage() = 0;
    virtual void SetParent(QWidget *panel) = 0;
    virtual void toAutoSort() = 0;
    virtual void setLayOutStyle(int style) = 0;
    virtual int getPanelWidth() = 0;
};
