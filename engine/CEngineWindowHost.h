#pragma once

#include "ui/CUIWindowHost.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CPlayBackFrm;

// The on-demand windows the engine itself provides to the UI manager. Other
// windows keep the host's do-nothing defaults until their part of the
// program joins.
class CEngineWindowHost : public CUIWindowHost
{
public:
    // Runs the hyperlink dialog on the page's selected objects; 1 when it was
    // accepted and the link written.
    int runLinkSet(TPageAttr *page) override;
    // The properties dialog belongs to a window subsystem above the engine,
    // which installs these two at start-up.
    bool figureAttriHasContent(TPageAttr *page) override;
    int runFigureAttri(TPageAttr *page) override;
    static std::function<bool(TPageAttr *)> figureAttriHasContent_;
    static std::function<int(TPageAttr *)> runFigureAttri_;
    // The settings dialog, installed the same way.
    int runSettings(int code, int a, int b, bool *languageChanged) override;
    static std::function<int(int, int, int, bool *)> runSettings_;
    // The custom-programs bar's settings button: runs the settings dialog
    // locked on its custom-programs page, without live windows; 1 when it
    // was accepted (the bar then rebuilds its buttons). 0 while no settings
    // dialog is installed.
    static int runCustomProgramSettings();
    static std::function<int()> runCustomProgramSettings_;
    // Set by the custom-programs bar: called after the settings dialog's OK
    // so the bar rebuilds its buttons from the settings file.
    static std::function<void()> customProgramsChanged_;

    // Lesson playback: the full-screen playback window and its controller.
    bool isPlayBackOpen() override { return m_playBack != nullptr; }
    void openPlayBack() override;
    void closePlayBack() override;
    void placePlayBackCtl() override;
    CPlayBackFrm *playBackFrm() const { return m_playBack; }

    // The dual-pen board belongs to a window subsystem above the engine,
    // which installs how it is built and how it takes target-19 messages.
    bool isDualPenOpen() override { return m_dualPen != nullptr; }
    void openDualPen() override;
    void closeDualPen() override;
    int dualPenMessage(int code, int a, int b) override;
    QWidget *dualPenFrm() const { return m_dualPen; }
    static std::function<QWidget *()> createDualPen_;
    static std::function<void(QWidget *, int, int, int)> dualPenMessage_;

    // Desktop annotation belongs to the classroom subsystem above the
    // engine, which installs how its window is built and where its canvas
    // is (the floating main tool bar goes into it).
    void openWindowMode() override;
    void closeWindowMode(bool restoreMainWindow) override;
    QWidget *windowModeFrm() const { return m_windowMode; }
    static std::function<QWidget *()> createWindowMode_;
    static std::function<QWidget *(QWidget *)> windowModeCanvas_;
    // Record messages of the annotation window (code 77: is the pointer over
    // it); only a window that answers them is asked, the others leave the
    // record as it was.
    void annotationRecord(RUIMSG &msg) override;
    static std::function<void(QWidget *, RUIMSG &)> windowModeRecord_;
    // The see-through variant's click-through mask: `set` for the select
    // tool, cleared for drawing; `moveBar` when the main tool bar follows.
    void setAnnotationMask(int target, int code) override;
    static std::function<void(QWidget *, bool set, bool moveBar)> windowModeMask_;

    // Makes the UI manager build this host.
    static void install();

private:
    CPlayBackFrm *m_playBack = nullptr;
    QPointer<QWidget> m_dualPen;
    QPointer<QWidget> m_windowMode;
};
