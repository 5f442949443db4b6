#pragma once

#include "engine/commands/CMenuBasicCallBack.h"

// Animation-play entries of the old menus; they have no effect.
class CPlayMenuCallBack : public CMenuBasicCallBack
{
public:
    void setPageList(TPageAttrList *pages) override { CMenuBasicCallBack::setPageList(pages); }

    void PlayAnmt_CallBack() {}
    void PlayCurrentAnmt_CallBack() {}
    void AnmtPlaySetting_CallBack() {}
};
