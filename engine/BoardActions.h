#pragma once

class QWidget;
class TGolbalManager;

// Binds the main window's drawing and undo actions to the manager's
// commands, each only where the window has no slot of its own for it, so the
// board is usable with the mouse before every menu slot exists.
void wireBoardActions(QWidget *mainWindow, TGolbalManager *manager);
