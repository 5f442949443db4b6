#pragma once

#include "ui/CUIMsgReceiver.h"

class QPaintbox;
class TGolbalManager;
class TkbNowSystemConfig;
class CMainToolLink;
struct CUIParameter;

// The main window as the UI manager drives it.
class CMainWindowLink : public CUIMsgReceiver
{
public:
    virtual QWidget *windowWidget() = 0;
    virtual QPaintbox *getMainCanvas() = 0;
    virtual QPaintbox *getAnnotationCanvas() = 0;
    // The page-thumbnail panel, null until the engine provides one.
    virtual CPreviewLink *getPreview() = 0;
    virtual void setMainToolForm(CMainToolLink *tool) = 0;
    virtual void setUIParam(CUIParameter *param) = 0;
    virtual void SetGolbalManager(TGolbalManager *manager) = 0;
    virtual void setNowSystemConfig(TkbNowSystemConfig *config) = 0;
    virtual void toInitReSourceLibPath() = 0;
    virtual void toResetReSourceLibPath() = 0;
    virtual void toSetSecAttri() = 0;
    virtual void toSetPageCtlPos() = 0;
    // Re-texts the window from the language file, then the fixed menu texts.
    virtual void reloadLanguage() = 0;
    // Rebuild one tool bar from the settings file.
    virtual void ArrangeToolBar_Draw() = 0;
    virtual void ArrangeToolBar_Common() = 0;
    virtual void ArrangeToolBar_Assistant() = 0;
};
