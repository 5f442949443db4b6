/*
 * Turns the analysis of a selection into one flag per object command. The constructor clears all
 * flags and then resolves them once, so a later change in the analysis shows only after another
 * call of resolveParamEnabled. Submenus and their entries have separate flags, and an entry can be
 * used only when both are true.
 */
#include "engine/menus/CRightMenuVars.h"

#include "engine/TGolbalManager.h"
#include "engine/selection/CGraphicRunType.h"

CRightMenuVars::CRightMenuVars(CGraphicRunType *a, TGolbalManager *m)
    : analysis(a), manager(m)
{
    toInitEnabled_Value(false);
    resolveParamEnabled();
}

void CRightMenuVars::toInitEnabled_Value(bool v)
{
    // This list has to name every flag of the class: one left out would keep its old value on a
    // reset.
    for (bool *flag : {&copyEnabled, &cutEnabled, &pasteEnabled, &cloneEnabled, &limitCloneEnabled,
                       &deleteEnabled, &selectAllEnabled, &levelMenuEnabled, &bringToFrontEnabled,
                       &sendToBackEnabled, &upOneLevelEnabled, &downOneLevelEnabled,
                       &alignMenuEnabled, &alignUpEnabled, &alignDownEnabled, &alignLeftEnabled,
                       &alignRightEnabled, &alignCenterEnabled, &turnMenuEnabled, &hTurnEnabled,
                       &vTurnEnabled, &lockMenuEnabled, &lockEnabled, &unLockEnabled,
                       &combinationMenuEnabled, &combinationEnabled, &unCombinationEnabled,
                       &centerPointMenuEnabled, &showCenterPointEnabled, &hideCenterPointEnabled,
                       &makeBackgroundEnabled, &hinkURLEnabled, &cancelHinkURLEnabled,
                       &objectAttributeEnabled})
        *flag = v;
}

void CRightMenuVars::resolveParamEnabled()
{
    // Returns without clearing anything, so the flags are false here only because the constructor
    // reset them first.
    if (!analysis)
        return;
    const CGraphicRunType &a = *analysis;
    const int count = a.selectedCount;
    // An animation alone blocks the level, turn, combination and centre point menus, but not
    // aligning, backgrounds or links, which test `player`.
    const bool media = a.haveAnimation || a.haveFlash || a.haveAudioVideo;
    const bool player = a.haveFlash || a.haveAudioVideo;
    const bool windowMode = manager && manager->getIsWindowMode();

    copyEnabled = cutEnabled = cloneEnabled = deleteEnabled = lockMenuEnabled = count > 0;
    pasteEnabled = limitCloneEnabled = true;
    selectAllEnabled = a.foregroundCount > 0;
    levelMenuEnabled = turnMenuEnabled = combinationMenuEnabled = centerPointMenuEnabled
        = count > 0 && !media;
    // True even with nothing selected, since levelMenuEnabled already shuts the whole submenu
    // then.
    bringToFrontEnabled = sendToBackEnabled = upOneLevelEnabled = downOneLevelEnabled = true;
    alignUpEnabled = alignDownEnabled = alignLeftEnabled = alignRightEnabled = alignCenterEnabled = true;
    hTurnEnabled = vTurnEnabled = true;
    alignMenuEnabled = count >= 2 && !player;
    lockEnabled = a.haveUnlocked;
    unLockEnabled = a.haveLocked;
    // Two objects with an animation among them give true here but false for
    // combinationMenuEnabled, so check both.
    combinationEnabled = count > 1;
    unCombinationEnabled = a.haveCombination;
    showCenterPointEnabled = a.haveCenterHidden;
    hideCenterPointEnabled = a.haveCenterShown;
    makeBackgroundEnabled = count > 0 && !player;
    hinkURLEnabled = count > 0 && !windowMode && !player;
    cancelHinkURLEnabled = hinkURLEnabled && a.haveLink;
    objectAttributeEnabled = count == 1;
}
