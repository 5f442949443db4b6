#include "engine/BoardActions.h"

#include "engine/TGolbalManager.h"

#include <QAction>
#include <QMetaObject>
#include <QWidget>
#include <functional>

namespace {

bool hasOwnSlot(QWidget *window, const QString &actionName)
{
    const QByteArray slot = "on_" + actionName.toLatin1() + "_triggered()";
    return window->metaObject()->indexOfSlot(slot.constData()) >= 0;
}

void bind(QWidget *window, const QString &name, std::function<void()> command)
{
    auto *action = window->findChild<QAction *>(name);
    if (!action || hasOwnSlot(window, name))
        return;
    QObject::connect(action, &QAction::triggered, window, [command] { command(); });
}

// A menu entry runs the same command as its tool-bar twin.
void relay(QWidget *window, const QString &name)
{
    const QString menuName = name + QStringLiteral("Menu");
    auto *menuAction = window->findChild<QAction *>(menuName);
    auto *action = window->findChild<QAction *>(name);
    if (!menuAction || !action || hasOwnSlot(window, menuName))
        return;
    QObject::connect(menuAction, &QAction::triggered, action,
                     [action] { action->activate(QAction::Trigger); });
}

} // namespace

void wireBoardActions(QWidget *window, TGolbalManager *m)
{
    if (!window || !m)
        return;
    const QList<std::pair<QString, std::function<void()>>> commands{
        {QStringLiteral("action_UnDo"), [m] { m->UnDo_CallBack(); }},
        {QStringLiteral("action_ReDo"), [m] { m->ReDo_CallBack(); }},
        {QStringLiteral("action_Select"), [m] { m->Select_CallBack(); }},
        {QStringLiteral("action_Pencil"), [m] { m->Pencil_CallBack(true); }},
        {QStringLiteral("action_Pen"), [m] { m->Pen_CallBack(); }},
        {QStringLiteral("action_BrushPen"), [m] { m->BrushPen_CallBack(); }},
        {QStringLiteral("action_RowPen"), [m] { m->RowPen_CallBack(); }},
        {QStringLiteral("action_RowBrushPen"), [m] { m->RowBrush_CallBack(); }},
        {QStringLiteral("action_NewMenu"), [m] { m->NewFile_CallBack(); }},
        {QStringLiteral("action_OpenMenu"), [m] { m->Open_CallBack(); }},
        {QStringLiteral("action_Quit"), [m] { m->Quit_CallBack(); }},
    };
    for (const auto &[name, command] : commands)
        bind(window, name, command);
    for (const QString &name :
         {QStringLiteral("action_UnDo"), QStringLiteral("action_ReDo"), QStringLiteral("action_Select"),
          QStringLiteral("action_Pencil"), QStringLiteral("action_Pen"),
          QStringLiteral("action_BrushPen"), QStringLiteral("action_RowPen"),
          QStringLiteral("action_RowBrushPen")})
        relay(window, name);
}
