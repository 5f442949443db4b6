#include "toolbars/ToolBarsInstall.h"

#include "shell/CWinUIStyleManage.h"
#include "toolbars/CToolBarFrm.h"

void installToolBarFrame()
{
    CWinUIStyleManage::toolFrameFactory = [] { return new CToolBarFrm(nullptr); };
}
