#pragma once

class CMainWindowLink;

// Builds the program's main window (owned by the caller through its widget).
CMainWindowLink *createMainWindow();
