#pragma once

#include "engine/commands/CMenuBasicCallBack.h"

class CPlayMenuCallBack : public CMenuBasicCallBack
{
public:
    void setPageList(TPageAttrList *pages) override { CMenuBasicCallBack::setPageList(pages); }
};
