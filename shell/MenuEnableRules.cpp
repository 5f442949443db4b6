#include "shell/MenuEnableRules.h"

#include "document/FigureContainer.h"

MenuEnableRules MenuEnableRules::compute(const QList<FigureContainer *> *page,
                                         const QList<FigureContainer *> *selection,
                                         int clipboardCount)
{
    MenuEnableRules r;
    int notBackground = 0;
    if (page) {
        for (FigureContainer *c : *page) {
            if (!c->getBackground())
                ++notBackground;
        }
    }
    const int count = selection ? int(selection->size()) : 0;
    bool anyGif = false, anyFlash = false, anyVideo = false;
    bool anyLocked = false, anyUnlocked = false, anyGroup = false;
    bool anyShowsCentre = false, anyHidesCentre = false;
    if (selection) {
        for (FigureContainer *c : *selection) {
            // Only entries that report themselves selected count.
            if (!c->getSelected())
                continue;
            anyGif = anyGif || c->isAnimation();
            anyFlash = anyFlash || c->isFlash();
            anyVideo = anyVideo || c->isAudioVideo();
            if (c->getLocked())
                anyLocked = true;
            else
                anyUnlocked = true;
            anyGroup = anyGroup || c->getFigureCount() >= 2;
            if (c->getShowCenterPoint())
                anyShowsCentre = true;
            else
                anyHidesCentre = true;
        }
    }
    const bool anyMedia = anyGif || anyFlash || anyVideo;
    r.copyCutCloneDelete = count >= 1;
    r.paste = clipboardCount > 0;
    r.selectAll = notBackground > 0;
    r.levelTurnGroupCentre = count >= 1 && !anyMedia;
    r.alignMenu = count >= 2 && !anyFlash && !anyVideo;
    r.combination = count >= 2;
    r.unCombination = anyGroup;
    r.showCenterPoint = anyHidesCentre;
    r.hideCenterPoint = anyShowsCentre;
    r.lockMenu = count >= 1;
    r.lock = anyUnlocked;
    r.unLock = anyLocked;
    r.makeBackground = count >= 1 && !anyFlash && !anyVideo;
    r.objectAttribute = count == 1;
    return r;
}
