/*
 * Works out which object commands apply by building a CRightMenuVars from the selection analysis
 * and copying its flags. Paste is the exception and depends on the clipboard count alone.
 */
#include "shell/MenuEnableRules.h"

#include "engine/menus/CRightMenuVars.h"
#include "engine/selection/CGraphicRunType.h"

MenuEnableRules MenuEnableRules::compute(const CGraphicRunType &a, int clipboardCount)
{
    // The object context menu's own rules, so both places agree.
    CRightMenuVars v(const_cast<CGraphicRunType *>(&a), nullptr);
    // A flag not copied below keeps its default of false, so a new rule needs a line here too.
    MenuEnableRules r;
    r.copyCutCloneDelete = v.copyEnabled;
    r.paste = clipboardCount > 0;
    r.selectAll = v.selectAllEnabled;
    r.levelTurnGroupCentre = v.levelMenuEnabled;
    r.alignMenu = v.alignMenuEnabled;
    r.combination = v.combinationEnabled;
    r.unCombination = v.unCombinationEnabled;
    r.showCenterPoint = v.showCenterPointEnabled;
    r.hideCenterPoint = v.hideCenterPointEnabled;
    r.lockMenu = v.lockMenuEnabled;
    r.lock = v.lockEnabled;
    r.unLock = v.unLockEnabled;
    r.makeBackground = v.makeBackgroundEnabled;
    r.objectAttribute = v.objectAttributeEnabled;
    return r;
}
