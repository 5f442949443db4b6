#pragma once

#include "classroom/AnnotationShared.h"

// Annotation over the desktop where windows cannot be see-through (no
// compositing window manager): a still of the desktop becomes the
// background of a page on an opaque full-screen canvas. Save hands a copy
// of that page to the lesson; Clear takes a fresh still.
class CWindowModeTwo : public AnnotationWindow
{
    Q_OBJECT
public:
    explicit CWindowModeTwo(TGolbalManager *manager, QWidget *parent = nullptr);
    ~CWindowModeTwo() override;

public slots:
    void on_btn_Save_clicked() override;
    void on_btn_Clear_clicked() override;
    void on_btn_Close_clicked() override;

private:
    void snapshotPage();
    void toDestroyVarCtl();
};
