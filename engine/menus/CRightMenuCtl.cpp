#include "engine/menus/CRightMenuCtl.h"

#include "engine/TGolbalManager.h"
#include "engine/menus/CRightMenuVars.h"
#include "engine/menus/MenuText.h"
#include "engine/menus/ModalRun.h"
#include "engine/selection/CGraphicRunType.h"

#include <QCursor>
#include <QMenu>

CRightMenuCtl::CRightMenuCtl(TGolbalManager *m)
    : manager(m)
{
    toCreateMenuItem();
    toCreateRightMenuVars();
    toSetMenuItemEnabled();
}

CRightMenuCtl::~CRightMenuCtl()
{
    delete menu;
    delete vars;
}

void CRightMenuCtl::showMenu()
{
    ModalRun::execMenu(menu, QCursor::pos());
}

QString CRightMenuCtl::getLanStr(const QString &key, const QString &defaultText) const
{
    return menuText(QStringLiteral("PaintBoxRightMenu"), key, defaultText);
}

CGraphicRunType *CRightMenuCtl::getGraphicRunType()
{
    allList = manager ? manager->getAllFiguresList() : nullptr;
    selList = manager ? manager->getSelFiguresList() : nullptr;
    return new CGraphicRunType(allList, selList);
}

void CRightMenuCtl::toCreateRightMenuVars()
{
    CGraphicRunType *analysis = getGraphicRunType();
    delete vars;
    vars = new CRightMenuVars(analysis, manager);
    vars->pasteEnabled = manager && manager->getCopyFigureListCount() > 0;
    vars->analysis = nullptr;
    delete analysis;
}

QAction *CRightMenuCtl::addItem(QMenu *to, const char *key, void (CRightMenuCtl::*slot)())
{
    const QString k = QLatin1String(key);
    QAction *a = to->addAction(getLanStr(k, k + QStringLiteral("???")));
    a->setObjectName(k);
    connect(a, &QAction::triggered, this, slot);
    return a;
}

QMenu *CRightMenuCtl::addSubMenu(const char *key)
{
    const QString k = QLatin1String(key);
    QMenu *sub = menu->addMenu(getLanStr(k, k + QStringLiteral("???")));
    sub->setObjectName(k);
    sub->menuAction()->setObjectName(k);
    return sub;
}

void CRightMenuCtl::toCreateMenuItem()
{
    menu = new QMenu(nullptr);
    actCopy = addItem(menu, "action_Copy", &CRightMenuCtl::toCopy);
    actCut = addItem(menu, "action_Cut", &CRightMenuCtl::toCut);
    actPaste = addItem(menu, "action_Paste", &CRightMenuCtl::toPaste);
    actClone = addItem(menu, "action_Clone", &CRightMenuCtl::toClone);
    actDel = addItem(menu, "action_DelObj", &CRightMenuCtl::toDelObj);
    actSelAll = addItem(menu, "action_SelAll", &CRightMenuCtl::toSelAll);
    menu->addSeparator();
    levelMenu = addSubMenu("LevelMenu");
    actFront = addItem(levelMenu, "action_BringToFront", &CRightMenuCtl::toLevelFront);
    actBack = addItem(levelMenu, "action_SendToBack", &CRightMenuCtl::toLevelBack);
    actUpOne = addItem(levelMenu, "action_UpOneLevel", &CRightMenuCtl::toLevelUpOne);
    actDownOne = addItem(levelMenu, "action_DownOneLevel", &CRightMenuCtl::toLevelDownOne);
    alignMenu = addSubMenu("AlignMenu");
    actAlignUp = addItem(alignMenu, "action_AlignUp", &CRightMenuCtl::toAlignUp);
    actAlignDown = addItem(alignMenu, "action_AlignDown", &CRightMenuCtl::toAlignDown);
    actAlignLeft = addItem(alignMenu, "action_AlignLeft", &CRightMenuCtl::toAlignLeft);
    actAlignRight = addItem(alignMenu, "action_AlignRight", &CRightMenuCtl::toAlignRight);
    actAlignCenter = addItem(alignMenu, "action_AlignCenter", &CRightMenuCtl::toAlignCenter);
    turnMenu = addSubMenu("TurnMenu");
    actHTurn = addItem(turnMenu, "action_HTurn", &CRightMenuCtl::toHTurn);
    actVTurn = addItem(turnMenu, "action_VTurn", &CRightMenuCtl::toVTurn);
    lockMenu = addSubMenu("LockMenu");
    actLock = addItem(lockMenu, "action_Lock", &CRightMenuCtl::toLock);
    actUnLock = addItem(lockMenu, "action_UnLock", &CRightMenuCtl::toUnLock);
    combinationMenu = addSubMenu("CombinationMenu");
    actCombination = addItem(combinationMenu, "action_Combination", &CRightMenuCtl::toCombination);
    actUnCombination = addItem(combinationMenu, "action_UnCombination", &CRightMenuCtl::toUnCombination);
    centerMenu = addSubMenu("ShowCenterPointMenu");
    actShowCenter = addItem(centerMenu, "action_ShowCenterPoint", &CRightMenuCtl::toShowCenterPoint);
    actHideCenter = addItem(centerMenu, "action_HideCenterPoint", &CRightMenuCtl::toHideCenterPoint);
    menu->addSeparator();
    actBackground = addItem(menu, "action_MakeBackground", &CRightMenuCtl::toMakeBackground);
    actHinkURL = addItem(menu, "action_HinkURL", &CRightMenuCtl::toHinkURL);
    actCancelHinkURL = addItem(menu, "action_CancelHinkURL", &CRightMenuCtl::toCancelHinkURL);
    menu->addSeparator();
    actAttribute = addItem(menu, "action_ObjectAttribute", &CRightMenuCtl::toObjectAttribute);
}

void CRightMenuCtl::toSetMenuItemEnabled()
{
    const CRightMenuVars &v = *vars;
    actCopy->setEnabled(v.copyEnabled);
    actCut->setEnabled(v.cutEnabled);
    actPaste->setEnabled(v.pasteEnabled);
    actClone->setEnabled(v.cloneEnabled);
    actDel->setEnabled(v.deleteEnabled);
    actSelAll->setEnabled(v.selectAllEnabled);
    levelMenu->setEnabled(v.levelMenuEnabled);
    actFront->setEnabled(v.bringToFrontEnabled);
    actBack->setEnabled(v.sendToBackEnabled);
    actUpOne->setEnabled(v.upOneLevelEnabled);
    actDownOne->setEnabled(v.downOneLevelEnabled);
    alignMenu->setEnabled(v.alignMenuEnabled);
    actAlignUp->setEnabled(v.alignUpEnabled);
    actAlignDown->setEnabled(v.alignDownEnabled);
    actAlignLeft->setEnabled(v.alignLeftEnabled);
    actAlignRight->setEnabled(v.alignRightEnabled);
    turnMenu->setEnabled(v.turnMenuEnabled);
    actHTurn->setEnabled(v.hTurnEnabled);
    actVTurn->setEnabled(v.vTurnEnabled);
    lockMenu->setEnabled(v.lockMenuEnabled);
    actLock->setEnabled(v.lockEnabled);
    actUnLock->setEnabled(v.unLockEnabled);
    combinationMenu->setEnabled(v.combinationMenuEnabled);
    actCombination->setEnabled(v.combinationEnabled);
    actUnCombination->setEnabled(v.unCombinationEnabled);
    centerMenu->setEnabled(v.centerPointMenuEnabled);
    actShowCenter->setEnabled(v.showCenterPointEnabled);
    actHideCenter->setEnabled(v.hideCenterPointEnabled);
    actBackground->setEnabled(v.makeBackgroundEnabled);
    actHinkURL->setEnabled(v.hinkURLEnabled);
    actCancelHinkURL->setEnabled(v.cancelHinkURLEnabled);
    actAttribute->setEnabled(v.objectAttributeEnabled);
}

void CRightMenuCtl::toCopy() { if (manager) manager->Copy_CallBack(); }
void CRightMenuCtl::toCut() { if (manager) manager->Cut_CallBack(); }
void CRightMenuCtl::toPaste() { if (manager) manager->Paste_CallBack(); }
void CRightMenuCtl::toClone() { if (manager) manager->Clone_CallBack(); }
void CRightMenuCtl::toDelObj() { if (manager) manager->DelObj_CallBack(); }
void CRightMenuCtl::toSelAll() { if (manager) manager->SelAll_CallBack(); }
void CRightMenuCtl::toLevelFront() { if (manager) manager->SendToFront_CallBack(); }
void CRightMenuCtl::toLevelBack() { if (manager) manager->SendToBack_CallBack(); }
void CRightMenuCtl::toLevelUpOne() { if (manager) manager->UpOneLevel_CallBack(); }
void CRightMenuCtl::toLevelDownOne() { if (manager) manager->DownOneLevel_CallBack(); }
void CRightMenuCtl::toAlignUp() { if (manager) manager->AlignUp_CallBack(); }
void CRightMenuCtl::toAlignDown() { if (manager) manager->AlignDown_CallBack(); }
void CRightMenuCtl::toAlignLeft() { if (manager) manager->AlignLeft_CallBack(); }
void CRightMenuCtl::toAlignRight() { if (manager) manager->AlignRight_CallBack(); }
void CRightMenuCtl::toAlignCenter() { if (manager) manager->AlignCenter_CallBack(); }
void CRightMenuCtl::toHTurn() { if (manager) manager->HTurn_CallBack(); }
void CRightMenuCtl::toVTurn() { if (manager) manager->VTurn_CallBack(); }
void CRightMenuCtl::toLock() { if (manager) manager->Lock_CallBack(); }
void CRightMenuCtl::toUnLock() { if (manager) manager->UnLock_CallBack(); }
void CRightMenuCtl::toCombination() { if (manager) manager->Combination_CallBack(); }
void CRightMenuCtl::toUnCombination() { if (manager) manager->UnCombination_CallBack(); }
void CRightMenuCtl::toShowCenterPoint() { if (manager) manager->ShowCenterPoint_CallBack(); }
void CRightMenuCtl::toHideCenterPoint() { if (manager) manager->HideCenterPoint_CallBack(); }
void CRightMenuCtl::toMakeBackground() { if (manager) manager->SetObjToBackGround_CallBack(); }
void CRightMenuCtl::toHinkURL() { if (manager) manager->SetHinkURL_CallBack(); }
void CRightMenuCtl::toCancelHinkURL() { if (manager) manager->CancelHinkURL_CallBack(); }
void CRightMenuCtl::toObjectAttribute() { if (manager) manager->ObjectAttribute_CallBack(); }
