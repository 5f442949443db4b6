/*
 * Sends modal menus and dialogs to a replaceable runner, or to Qt's own exec when none is set.
 */
#include "engine/menus/ModalRun.h"

#include <QDialog>
#include <QMenu>

namespace {
ModalRun::MenuRunner &menuRunner()
{
    // Being local, the static is built on first use, so a runner can be set even during another
    // file's static initialisation.
    static ModalRun::MenuRunner r;
    return r;
}
ModalRun::DialogRunner &dialogRunner()
{
    static ModalRun::DialogRunner r;
    return r;
}
} // namespace

void ModalRun::setMenuRunner(MenuRunner runner)
{
    menuRunner() = std::move(runner);
}

void ModalRun::setDialogRunner(DialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

QAction *ModalRun::execMenu(QMenu *menu, const QPoint &at)
{
    if (menuRunner())
        return menuRunner()(menu, at);
    return menu->exec(at);
}

int ModalRun::execDialog(QDialog *dialog)
{
    if (dialogRunner())
        return dialogRunner()(dialog);
    return dialog->exec();
}
