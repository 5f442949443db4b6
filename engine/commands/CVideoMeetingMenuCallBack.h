#pragma once

#include "engine/commands/CMenuBasicCallBack.h"

class CVideoMeetingMenuCallBack : public CMenuBasicCallBack
{
public:
    void setPageList(TPageAttrList *pages) override { CMenuBasicCallBack::setPageList(pages); }
};
