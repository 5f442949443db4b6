#pragma once

#include <QPoint>

#include <functional>

class QAction;
class QDialog;
class QMenu;

// Pop-up menus and small dialogs that the engine runs modally from inside a
// click go through here, so tests can answer them without a nested event
// loop. With no runner set, the menu or dialog simply runs.
namespace ModalRun {

using MenuRunner = std::function<QAction *(QMenu *menu, const QPoint &at)>;
using DialogRunner = std::function<int(QDialog *dialog)>;

// Replaces the runner; an empty function restores the real one.
void setMenuRunner(MenuRunner runner);
void setDialogRunner(DialogRunner runner);

// Runs the menu at `at` and returns the chosen action (its triggered signal
// has fired by then), or null when it was dismissed.
QAction *execMenu(QMenu *menu, const QPoint &at);
int execDialog(QDialog *dialog);

} // namespace ModalRun
