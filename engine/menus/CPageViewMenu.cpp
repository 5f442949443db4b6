#include "engine/menus/CPageViewMenu.h"

#include "engine/TGolbalManager.h"
#include "engine/menus/MenuText.h"

CPageViewMenu::CPageViewMenu(TGolbalManager *m)
    : QMenu(nullptr), manager(m)
{
}

void CPageViewMenu::createAction()
{
    const QString section = QStringLiteral("pageViewMenu");
    auto add = [&](const char *key, void (CPageViewMenu::*slot)()) {
        QAction *a = addAction(menuText(section, QLatin1String(key)));
        a->setObjectName(QLatin1String(key));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    actCopy = add("action_Copy", &CPageViewMenu::copySlot);
    actCut = add("action_Cut", &CPageViewMenu::cutSlot);
    actPaste = add("action_Paste", &CPageViewMenu::pasteSlot);
    actDel = add("action_DelObj", &CPageViewMenu::delSlot);
    actClear = add("action_CleAll", &CPageViewMenu::clearSlot);
    addSeparator();
    actCancel = add("action_CancelBack", &CPageViewMenu::cancelSlot);
    actSave = add("action_Save", &CPageViewMenu::saveSlot);
    actSaveAs = add("action_SaveAs", &CPageViewMenu::saveAsSlot);
}

void CPageViewMenu::copySlot() { if (manager) manager->copy_PageCallBack(); }
void CPageViewMenu::cutSlot() { if (manager) manager->cut_PageCallBack(); }
void CPageViewMenu::pasteSlot() { if (manager) manager->paste_PageCallBack(); }
void CPageViewMenu::delSlot() { if (manager) manager->DeletePage_CallBack(); }
void CPageViewMenu::clearSlot() { if (manager) manager->ClearPage_CallBack(); }
void CPageViewMenu::cancelSlot() { if (manager) manager->CancelBackground_CallBack(); }
void CPageViewMenu::saveSlot() { if (manager) manager->SaveNowPage_CallBack(); }
void CPageViewMenu::saveAsSlot() { if (manager) manager->SaveNowPageAsTemplates_CallBack(); }
