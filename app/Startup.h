#pragma once

#include <QString>

class TGolbalManager;

// Start-up in two steps: the early globals and the announcement to the board
// service, then (after a short wait for a document handed over at launch) the
// manager, the splash, the user-interface manager and its windows.
void CreateGobalVal1();
void CreateGobalVal2(const QString &path);
// Builds the windows (gUIManage) on `manager`, as start-up does.
void CreateShell(TGolbalManager *manager);
