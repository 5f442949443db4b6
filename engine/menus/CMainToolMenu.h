#pragma once

#include <QMenu>

class TGolbalManager;

// The file menu of the floating main tool bar: new, open, close, protect,
// save, save as, save as template and quit. While the desktop is annotated
// (window mode) only quit is offered.
class CMainToolMenu : public QMenu
{
    Q_OBJECT
public:
    CMainToolMenu(QWidget *parent, TGolbalManager *manager);

    void createAction();

private slots:
    void newSlot();
    void openSlot();
    void closeSlot();
    void protectedSlot();
    void saveSlot();
    void saveAsSlot();
    void saveAsTemplateSlot();
    void quitSlot();

private:
    TGolbalManager *manager = nullptr;
    QAction *actNew = nullptr;
    QAction *actOpen = nullptr;
    QAction *actClose = nullptr;
    QAction *actProtected = nullptr;
    QAction *actSave = nullptr;
    QAction *actSaveAs = nullptr;
    QAction *actSaveAsTemplate = nullptr;
    QAction *actQuit = nullptr;
};
