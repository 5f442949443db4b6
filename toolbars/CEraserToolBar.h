#pragma once

#include "toolbars/CButtonStripPage.h"

// The ten eraser kinds (1 to 10).
class CEraserToolBar : public CButtonStripPage
{
    Q_OBJECT
public:
    explicit CEraserToolBar(QWidget *parent = nullptr);
    // Presses the button of the configuration's eraser kind.
    void toSetBtnDown();
    void choose(int kind);
};

// The seven instruments (ids 60 to 66).
class CLabelToolToolBar : public CButtonStripPage
{
    Q_OBJECT
public:
    explicit CLabelToolToolBar(QWidget *parent = nullptr);
    void toSetBtnDown();
    void choose(int instrument);
    // The instrument id of button i (0-based); the set squares stand 66, 65.
    static int instrumentOf(int i);
};

// Screen captures and where they go.
class CScreenCapture : public CButtonStripPage
{
    Q_OBJECT
public:
    explicit CScreenCapture(QWidget *parent = nullptr);

private slots:
    void on_tblSettingsCapture_clicked();
    void insertCurrentPage();
    void insertNextPage();
};

// Launchers of the classroom tools.
class CSpecialTool : public CButtonStripPage
{
    Q_OBJECT
public:
    explicit CSpecialTool(QWidget *parent = nullptr);
};
