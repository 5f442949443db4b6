/*
 * Installs a factory that builds a new, parentless CToolBarFrm per call.
 */
#include "toolbars/ToolBarsInstall.h"

#include "toolbars/CToolBarFrm.h"

void installToolBarFrame()
{
    CToolFrameLink::factory = [] { return new CToolBarFrm(nullptr); };
}
