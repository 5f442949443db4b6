/*
 * Ties duplicate menu actions to their commands and enables or disables the figure menus.
 * bindMenuTwins pairs actions by object name, so that a twin triggers its command. For the enabled
 * state, currentFigureRules gathers the page's figures, the selection and the clipboard count, and
 * applyFigureMenuState copies the computed rules to the actions and menus.
 */
#include "shell/MainWindow.h"
#include "ui_MainWindow.h"

#include "document/TPageAttr.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "engine/TGolbalManager.h"
#include "engine/TPaintBoxAbstractAction.h"
#include "engine/selection/CGraphicRunType.h"
#include "shell/MenuEnableRules.h"

#include <QMenu>

// Call this once, since a second run would connect each pair again and trigger commands twice.
void MainWindow::bindMenuTwins()
{
    const QString prefix = QStringLiteral("action_");
    const QString suffix = QStringLiteral("Menu");
    const QList<QAction *> actions = findChildren<QAction *>();
    for (QAction *twin : actions) {
        const QString name = twin->objectName();
        if (!name.startsWith(prefix) || !name.endsWith(suffix))
            continue;
        // Cutting the suffix gives the command's name: action_CopyMenu leads to action_Copy.
        // Actions without a matching command are skipped.
        QString target = name.left(name.size() - suffix.size());
        // The one twin spelled differently from its command.
        if (name == QLatin1String("action_FormnulaEditorMenu"))
            target = QStringLiteral("action_FormulaEditor");
        QAction *command = findChild<QAction *>(target);
        if (!command || command == twin)
            continue;
        // trigger() has no effect on a disabled action, so a twin cannot run a command that is
        // switched off. As the command is the context object, the connection ends with it.
        connect(twin, &QAction::triggered, command, [command] { command->trigger(); });
    }
}

// Either list may stay null, and the clipboard count is 0 without a manager.
MenuEnableRules MainWindow::currentFigureRules()
{
    QList<FigureContainer *> *page = nullptr;
    QList<FigureContainer *> *selection = nullptr;
    int clipboard = 0;
    if (manager) {
        if (TPageAttr *now = manager->getNowPageAttri())
            page = now->getFCList();
        clipboard = manager->getCopyFigureListCount();
    }
    // The canvas's current tool has first say on the selection. If a category exists but has no
    // tool, the selection stays null and the manager is not asked.
    if (mainCanvas && mainCanvas->getAcionCategory()) {
        if (TPaintBoxAbstractAction *tool = mainCanvas->getAcionCategory()->getAction())
            selection = tool->getSelFiguresList();
    } else if (manager) {
        selection = manager->getSelFiguresList();
    }
    const CGraphicRunType analysis(page, selection);
    return MenuEnableRules::compute(analysis, clipboard);
}

void MainWindow::toSetFigureMenuItemsEnabled()
{
    applyFigureMenuState(currentFigureRules());
}

// Sets every item on each call, so nothing is left over from an earlier selection. Command and
// twin get the same value, as with action_Paste and action_PasteMenu.
void MainWindow::applyFigureMenuState(const MenuEnableRules &r)
{
    for (QAction *a : {ui->action_Copy, ui->action_CopyMenu, ui->action_Cut, ui->action_CutMenu,
                       ui->action_Clone, ui->action_DelObj})
        a->setEnabled(r.copyCutCloneDelete);
    ui->action_Paste->setEnabled(r.paste);
    ui->action_PasteMenu->setEnabled(r.paste);
    ui->action_LimitClone->setEnabled(true);
    ui->action_SelAll->setEnabled(r.selectAll);

    // Submenus removed at start-up are no longer there to set.
    for (QMenu *m : {ui->LevelMenu, ui->TurnMenu, ui->CombinationMenu, ui->ShowCenterPointMenu}) {
        if (m)
            m->setEnabled(r.levelTurnGroupCentre);
    }
    // These actions stay enabled whatever the rules say; the rules act on the menus LevelMenu,
    // TurnMenu and AlignMenu instead.
    for (QAction *a : {ui->action_BringToFront, ui->action_SendToBack, ui->action_UpOneLevel,
                       ui->action_DownOneLevel, ui->action_AlignUp, ui->action_AlignDown,
                       ui->action_AlignLeft, ui->action_AlignRight, ui->action_AlignCenter,
                       ui->action_HTurn, ui->action_VTurn})
        a->setEnabled(true);
    if (ui->AlignMenu)
        ui->AlignMenu->setEnabled(r.alignMenu);
    ui->action_Combination->setEnabled(r.combination);
    ui->action_UnCombination->setEnabled(r.unCombination);
    ui->action_ShowCenterPoint->setEnabled(r.showCenterPoint);
    ui->action_HideCenterPoint->setEnabled(r.hideCenterPoint);
    if (ui->LockMenu)
        ui->LockMenu->setEnabled(r.lockMenu);
    ui->action_Lock->setEnabled(r.lock);
    ui->action_UnLock->setEnabled(r.unLock);
    ui->action_MakeBackground->setEnabled(r.makeBackground);
    ui->action_ObjectAttribute->setEnabled(r.objectAttribute);
}
