#include "shell/MenuEnableRules.h"

#include "engine/selection/CGraphicRunType.h"

MenuEnableRules MenuEnableRules::compute(const CGraphicRunType &a, int clipboardCount)
{
    MenuEnableRules r;
    const int count = a.selectedCount;
    const bool anyMedia = a.haveAnimation || a.haveFlash || a.haveAudioVideo;
    r.copyCutCloneDelete = count >= 1;
    r.paste = clipboardCount > 0;
    r.selectAll = a.foregroundCount > 0;
    r.levelTurnGroupCentre = count >= 1 && !anyMedia;
    r.alignMenu = count >= 2 && !a.haveFlash && !a.haveAudioVideo;
    r.combination = count >= 2;
    r.unCombination = a.haveCombination;
    r.showCenterPoint = a.haveCenterHidden;
    r.hideCenterPoint = a.haveCenterShown;
    r.lockMenu = count >= 1;
    r.lock = a.haveUnlocked;
    r.unLock = a.haveLocked;
    r.makeBackground = count >= 1 && !a.haveFlash && !a.haveAudioVideo;
    r.objectAttribute = count == 1;
    return r;
}
