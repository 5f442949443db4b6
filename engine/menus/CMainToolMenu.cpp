#include "engine/menus/CMainToolMenu.h"

#include "engine/TGolbalManager.h"
#include "engine/menus/MenuText.h"

CMainToolMenu::CMainToolMenu(QWidget *parent, TGolbalManager *m)
    : QMenu(parent), manager(m)
{
}

void CMainToolMenu::createAction()
{
    const QString section = QStringLiteral("mainToolMenu");
    auto add = [&](const char *key, void (CMainToolMenu::*slot)()) {
        QAction *a = addAction(menuText(section, QLatin1String(key)));
        a->setObjectName(QLatin1String(key));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    actNew = add("new_Action", &CMainToolMenu::newSlot);
    actOpen = add("open_Action", &CMainToolMenu::openSlot);
    actClose = add("close_Action", &CMainToolMenu::closeSlot);
    addSeparator();
    actProtected = add("protected_Action", &CMainToolMenu::protectedSlot);
    actSave = add("save_Action", &CMainToolMenu::saveSlot);
    actSaveAs = add("saveAs_Action", &CMainToolMenu::saveAsSlot);
    actSaveAsTemplate = add("saveAsTemplate_Action", &CMainToolMenu::saveAsTemplateSlot);
    addSeparator();
    actQuit = add("quit_Action", &CMainToolMenu::quitSlot);

    const bool files = !(manager && manager->getIsWindowMode());
    for (QAction *a : {actNew, actOpen, actClose, actProtected, actSave, actSaveAs, actSaveAsTemplate})
        a->setEnabled(files);
}

void CMainToolMenu::newSlot() { if (manager) manager->NewFile_CallBack(); }
void CMainToolMenu::openSlot() { if (manager) manager->Open_CallBack(); }
void CMainToolMenu::closeSlot() { if (manager) manager->CloseFile_CallBack(); }
void CMainToolMenu::protectedSlot() { if (manager) manager->FileProtect_CallBack(); }
void CMainToolMenu::saveSlot() { if (manager) manager->Save_CallBack(); }
void CMainToolMenu::saveAsSlot() { if (manager) manager->SaveAs_CallBack(); }
void CMainToolMenu::saveAsTemplateSlot() { if (manager) manager->SaveAsTemplates_CallBack(); }
void CMainToolMenu::quitSlot() { if (manager) manager->Quit_CallBack(); }
