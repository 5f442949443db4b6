#pragma once

#include "engine/commands/CMenuBasicCallBack.h"

class CViewMenuCallBack : public CMenuBasicCallBack
{
public:
    void setPageList(TPageAttrList *pages) override { CMenuBasicCallBack::setPageList(pages); }
};
