#include "shell/CGolbalManagerLink.h"

// The shell's tests hand their windows a fake manager link; the real adapter
// over the global manager belongs to the engine and is never built here.
CShellManagerLink *createGolbalManagerLink(TGolbalManager *)
{
    return nullptr;
}
