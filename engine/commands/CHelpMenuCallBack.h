#pragma once

#include "engine/commands/CMenuBasicCallBack.h"

class CHelpMenuCallBack : public CMenuBasicCallBack
{
public:
    void setPageList(TPageAttrList *pages) override { CMenuBasicCallBack::setPageList(pages); }
};
