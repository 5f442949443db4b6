#include "shell/CGolbalManagerLink.h"

#include "shell/CShellManagerLink.h"

CShellManagerLink *createGolbalManagerLink(TGolbalManager *)
{
    // Replaced by the adapter over TGolbalManager once the engine's manager
    // is part of the build.
    return nullptr;
}
