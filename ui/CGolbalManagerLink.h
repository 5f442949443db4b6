#pragma once

class CShellManagerLink;
class TGolbalManager;

// The shell's view of the real global manager, made by the engine; the
// caller owns the result.
CShellManagerLink *createGolbalManagerLink(TGolbalManager *manager);
