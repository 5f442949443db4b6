#pragma once

#include "ui/RUIMSG.h"

class TGolbalManager;
class QPaintbox;
class TPageAttr;
class TPageAttrList;

// The engine's only way to the windows: it asks for the two canvases, names
// the document and the current page, and reports every change a window must
// show as an integer UI message or a message record routed by target code.
class CUIManageBase
{
public:
    virtual ~CUIManageBase() {}
    virtual void setSManager(TGolbalManager *manager) = 0;
    // 0: the main canvas; any other value: the label-layer canvas over it.
    virtual QPaintbox *getPaintbox(int which) = 0;
    virtual void setNowPageAttri(TPageAttr *page) = 0;
    virtual void setPagesList(TPageAttrList *pages) = 0;
    virtual void ReceiveMessage(int target, int code, int a, int b) = 0;
    virtual void ReceiveMessage(RUIMSG &msg) = 0;
};
