#pragma once

#include "shell/CUIWindowHost.h"

class CWinUIStyleManage;

// The on-demand windows the engine itself provides to the UI manager. Other
// windows keep the host's do-nothing defaults until their part of the
// program joins.
class CEngineWindowHost : public CUIWindowHost
{
public:
    // Runs the hyperlink dialog on the page's selected objects; 1 when it was
    // accepted and the link written.
    int runLinkSet(TPageAttr *page) override;

    // Makes the UI manager build this host.
    static void install();
};
