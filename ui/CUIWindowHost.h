#pragma once

#include "ui/RUIMSG.h"

#include <functional>

class TPageAttr;
class QWidget;

// Windows that the UI manager opens on demand and that belong to other parts
// of the program: the settings, properties and hyperlink dialogs, the desktop
// annotation windows, the playback window and the dual-pen board. Each
// operation is one step of the manager's message handling; the defaults do
// nothing, so a message for a window that is not part of the build is ignored.
class CUIWindowHost
{
public:
    // Builds the host the UI manager uses; set at start-up by the part of the
    // program that provides the windows. Unset: the do-nothing host.
    static std::function<CUIWindowHost *()> factory;

    virtual ~CUIWindowHost() {}

    // Runs the settings dialog for (code, a, b); returns 1 when accepted and
    // tells whether the user changed the language. The dialog is gone on return.
    virtual int runSettings(int code, int a, int b, bool *languageChanged)
    {
        *languageChanged = false;
        return 0;
    }
    // Whether the selection of `page` offers anything to edit.
    virtual bool figureAttriHasContent(TPageAttr *page) { return false; }
    // Runs the properties dialog; 1 when accepted (the dialog applied it).
    virtual int runFigureAttri(TPageAttr *page) { return 0; }
    // Runs the hyperlink dialog and, when accepted, applies the link; 1 then.
    virtual int runLinkSet(TPageAttr *page) { return 0; }

    // Desktop annotation (window mode), by platform variant.
    virtual void openWindowMode() {}
    virtual void closeWindowMode(bool restoreMainWindow) {}
    // Around a screen capture: show (true) or hide the annotation windows.
    virtual void setAnnotationVisible(bool visible) {}
    // Click-through mask of the Linux annotation window (targets 10 and 11).
    virtual void setAnnotationMask(int target, int code) {}
    // Mouse controls of the macOS/Windows annotation window (16, 17).
    virtual void setAnnotationMouseCtlVisible(bool visible) {}
    // true while the Linux annotation window's mask is applied, true without one.
    virtual bool isAnnotationMaskApplied() { return true; }
    virtual void activateAnnotation() {}
    // Broadcast 71: forget (a == 1) or delete the Linux annotation windows.
    virtual void forgetAnnotation(int a) {}
    virtual void reloadAnnotationLanguage() {}
    // Record target 8: hands the record to the open annotation window.
    virtual void annotationRecord(RUIMSG &msg) {}

    virtual bool isPlayBackOpen() { return false; }
    virtual void openPlayBack() {}
    virtual void closePlayBack() {}
    virtual void placePlayBackCtl() {}

    virtual bool isDualPenOpen() { return false; }
    virtual void openDualPen() {}
    virtual void closeDualPen() {}
    virtual int dualPenMessage(int code, int a, int b) { return 0; }

    // The library panels reload their texts (symbol library first, then,
    // after the main window resets the folders, the picture, multimedia and
    // template libraries).
    virtual void reloadSymbolLanguage() {}
    virtual void reloadLibraryLanguage() {}
};
