#pragma once

#include "classroom/AnnotationShared.h"

struct RUIMSG;

// Annotation over the live desktop where a compositing window manager lets
// windows be see-through. Instead of a mouse catcher the window switches a
// mask: masked, it consists only of the ink and the control panel and every
// other click reaches the programs below; unmasked, the whole desktop is
// the drawing surface.
class CWindowMode : public AnnotationWindow
{
    Q_OBJECT
public:
    explicit CWindowMode(TGolbalManager *manager, QWidget *parent = nullptr);
    ~CWindowMode() override;

    void toInit();
    void toSetWindowCtlAndPos(bool inPlace);
    // `moveBar`: the floating main tool bar follows (top-level while masked,
    // inside the canvas while drawing).
    void toSetMask(bool moveBar);
    void toClearMask(bool moveBar);
    bool getIsClearMask() const { return m_masked; }
    bool isMouseInForm() const;
    // Code 77 asks whether the pointer counts as over this window.
    void ReceiveMessage(RUIMSG &msg);
    void toSetShowMainFrm(bool show) { m_showMain = show; }
    void toDestroyVarCtl();

public slots:
    void on_btn_Save_clicked() override;
    void on_btn_Clear_clicked() override;
    void on_btn_Close_clicked() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeBarInCanvas();
    void releaseBar();

    bool m_showMain = false;
    bool m_barPlaced = false;
    bool m_masked = false;
};
