/*
 * Stores two CFigureAttri functions in CEngineWindowHost's statics, for the host to call later.
 */
#include "properties/PropertiesInstall.h"

#include "engine/CEngineWindowHost.h"
#include "properties/CFigureAttri.h"

void installPropertiesDialog()
{
    CEngineWindowHost::figureAttriHasContent_ = CFigureAttri::hasContent;
    CEngineWindowHost::runFigureAttri_ = CFigureAttri::runOn;
}
