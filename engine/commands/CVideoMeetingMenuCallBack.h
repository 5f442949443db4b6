#pragma once

#include "engine/commands/CMenuBasicCallBack.h"

// Meeting entries of the old menus; they have no effect.
class CVideoMeetingMenuCallBack : public CMenuBasicCallBack
{
public:
    void setPageList(TPageAttrList *pages) override { CMenuBasicCallBack::setPageList(pages); }

    void CreateMeeting_CallBack() {}
    void ParticipateMeeting_CallBack() {}
    void ExitMeeting_CallBack() {}
};
