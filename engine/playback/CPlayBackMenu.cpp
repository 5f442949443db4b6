/*
 * Builds the playback pop-up menu once, in the constructor, and wires each entry to the playback
 * controller or the manager. One key string serves three purposes: it looks up the translated
 * text, becomes the action's object name, and later finds that action again when a setter enables
 * or disables it. Page and play commands go to the controller if there is one at the moment of the
 * click, otherwise to the manager. Check marks for speed, mode, loop and corner are read from the
 * configuration while the menu is built, and clicks on mode and loop write back to it directly.
 */
#include "engine/playback/CPlayBackMenu.h"

#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "engine/playback/CPlayBackCtrl.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QMenu>

CPlayBackMenu::CPlayBackMenu(TGolbalManager *manager)
    : QObject(nullptr)
    , m_manager(manager)
{
    m_speedGroup = new QActionGroup(this);
    m_modeGroup = new QActionGroup(this);
    m_cornerGroup = new QActionGroup(this);
    // Must come last: the items are put into the three groups while they are created, and it is
    // the groups that make their marks exclusive.
    toCreateMenuItem();
}

CPlayBackMenu::~CPlayBackMenu()
{
    // The menu has no parent, so it is freed here. Its actions and submenus are its children and
    // go with it.
    delete m_menu;
}

QString CPlayBackMenu::getLanStr(const QString &key, const QString &fallback)
{
    if (!gLanguage)
        return fallback;
    return gLanguage->getLangStr(QStringLiteral("PlayBackCtlMenu"), key, fallback);
}

void CPlayBackMenu::showMenu()
{
    // exec runs its own event loop, so this call returns only after the menu has closed.
    m_menu->exec(QCursor::pos());
}

QAction *CPlayBackMenu::item(const char *key)
{
    // The search is recursive and by type. That matters for a submenu, where the QMenu and its
    // menu action share one name and only the action matches.
    return m_menu->findChild<QAction *>(QLatin1String(key));
}

void CPlayBackMenu::enable(const char *key, bool on)
{
    // A key without an action is ignored.
    if (QAction *a = item(key))
        a->setEnabled(on);
}

void CPlayBackMenu::toCreateMenuItem()
{
    m_menu = new QMenu;
    m_menu->setObjectName(QStringLiteral("PlayBackCtlMenu"));
    // Without a manager or configuration the menu is still built, but nothing is checked.
    TkbNowSystemConfig *config = m_manager ? m_manager->getNowSystemConfig() : nullptr;
    TGolbalManager *m = m_manager;
    // Asked anew on every click, so a menu built before a controller exists still reaches the one
    // present when the user chooses a command.
    const auto ctrl = [m]() { return m ? m->getPlayBackCtrlManage() : nullptr; };

    const auto add = [this](QMenu *into, const char *key) {
        const QString name = QLatin1String(key);
        auto *a = new QAction(getLanStr(name, name + QStringLiteral("???")), m_menu);
        a->setObjectName(name);
        into->addAction(a);
        return a;
    };
    const auto submenu = [this](const char *key) {
        const QString name = QLatin1String(key);
        QMenu *sub = m_menu->addMenu(getLanStr(name, name + QStringLiteral("???")));
        sub->setObjectName(name);
        // Naming the menu action as well lets enable() grey out the submenu's entry in the main
        // menu.
        sub->menuAction()->setObjectName(name);
        return sub;
    };

    connect(add(m_menu, "action_FirstPage"), &QAction::triggered, this, [m, ctrl]() {
        if (CPlayBackCtrl *c = ctrl())
            c->toFirstPage();
        else if (m)
            m->FirstPage_CallBack();
    });
    connect(add(m_menu, "action_PrePage"), &QAction::triggered, this, [m, ctrl]() {
        if (CPlayBackCtrl *c = ctrl())
            c->toPrePage();
        else if (m)
            m->PrePage_CallBack();
    });
    connect(add(m_menu, "action_NextPage"), &QAction::triggered, this, [m, ctrl]() {
        if (CPlayBackCtrl *c = ctrl())
            c->toNextPage();
        else if (m)
            m->NextPage_CallBack();
    });
    connect(add(m_menu, "action_LastPage"), &QAction::triggered, this, [m, ctrl]() {
        if (CPlayBackCtrl *c = ctrl())
            c->toLastPage();
        else if (m)
            m->LastPage_CallBack();
    });
    connect(add(m_menu, "action_Play"), &QAction::triggered, this, [m, ctrl]() {
        if (CPlayBackCtrl *c = ctrl())
            c->toPlay();
        else if (m)
            m->toStartPlayBack();
    });
    // Unlike the commands above, this one has no manager fallback and does nothing without a
    // controller.
    connect(add(m_menu, "action_Stop"), &QAction::triggered, this, [ctrl]() {
        if (CPlayBackCtrl *c = ctrl())
            c->toStop();
    });

    QMenu *speed = submenu("SpeedMenu");
    const char *const speeds[] = {"action_Speed1", "action_Speed2", "action_Speed3"};
    // The index is also the stored speed code, so "action_Speed2" is checked when playBackSpeed is
    // 1.
    for (int code = 0; code < 3; ++code) {
        QAction *a = add(speed, speeds[code]);
        a->setCheckable(true);
        a->setActionGroup(m_speedGroup);
        a->setChecked(config && config->playBackSpeed == code);
        connect(a, &QAction::triggered, this, [m, code]() {
            if (m)
                m->toSetPlayBackSpeed(code);
        });
    }

    QAction *continuous = add(m_menu, "action_ContinuousPlay");
    QAction *single = add(m_menu, "action_SinglePlay");
    for (QAction *a : {continuous, single}) {
        a->setCheckable(true);
        a->setActionGroup(m_modeGroup);
        const bool on = a == continuous;
        // Any non-zero style counts as continuous: a value of 2 gives true == true for the
        // continuous entry and true == false for the single one. Clicks store only 1 or 0.
        a->setChecked(config && (config->playBackStyle != 0) == on);
        connect(a, &QAction::triggered, this, [m, config, on]() {
            if (config)
                config->playBackStyle = on ? 1 : 0;
            // Called after the new style is stored, so the button update can already see it.
            if (m)
                m->toSetPlayBackFrmCtlBtnEnabled();
        });
    }
    QAction *loop = add(m_menu, "action_LoopPlay");
    loop->setCheckable(true);
    loop->setChecked(config && config->playBackLoop);
    // Loop play belongs to no group and can be switched off again by a second click. The stored
    // flag is flipped rather than copied from the check mark, which started out equal to it.
    connect(loop, &QAction::triggered, this, [config]() {
        if (config)
            config->playBackLoop = !config->playBackLoop;
    });

    QMenu *position = submenu("PositionMenu");
    // The codes run round the screen, not down the menu: 0 left top, 1 left bottom, 2 right
    // bottom, 3 right top. Keep each key paired with its code when reordering entries.
    const struct {
        const char *key;
        int corner;
    } corners[] = {{"action_LeftTop", 0}, {"action_LeftBottom", 1}, {"action_RightTop", 3},
                   {"action_RightBottom", 2}};
    for (const auto &c : corners) {
        QAction *a = add(position, c.key);
        a->setCheckable(true);
        a->setActionGroup(m_cornerGroup);
        a->setChecked(config && config->playBackPosition == c.corner);
        const int corner = c.corner;
        connect(a, &QAction::triggered, this, [m, corner]() {
            if (m)
                m->toSetPosition(corner);
        });
    }
}

// These setters change only whether an entry can be chosen; its check mark stays as it was.
void CPlayBackMenu::toSetFirstPage_Enabled(bool on) { enable("action_FirstPage", on); }
void CPlayBackMenu::toSetPrePage_Enabled(bool on) { enable("action_PrePage", on); }
void CPlayBackMenu::toSetNextPage_Enabled(bool on) { enable("action_NextPage", on); }
void CPlayBackMenu::toSetLastPage_Enabled(bool on) { enable("action_LastPage", on); }
void CPlayBackMenu::toSetPlay_Enabled(bool on) { enable("action_Play", on); }
void CPlayBackMenu::toSetStop_Enabled(bool on) { enable("action_Stop", on); }
void CPlayBackMenu::toSetSpeed1_Enabled(bool on) { enable("action_Speed1", on); }
void CPlayBackMenu::toSetSpeed2_Enabled(bool on) { enable("action_Speed2", on); }
void CPlayBackMenu::toSetSpeed3_Enabled(bool on) { enable("action_Speed3", on); }
void CPlayBackMenu::toSetContinuousPlay_Enabled(bool on) { enable("action_ContinuousPlay", on); }
void CPlayBackMenu::toSetSinglePlay_Enabled(bool on) { enable("action_SinglePlay", on); }
void CPlayBackMenu::toSetLoopPlay_Enabled(bool on) { enable("action_LoopPlay", on); }
void CPlayBackMenu::toSetLeftTop_Enabled(bool on) { enable("action_LeftTop", on); }
void CPlayBackMenu::toSetLeftBottom_Enabled(bool on) { enable("action_LeftBottom", on); }
void CPlayBackMenu::toSetRightTop_Enabled(bool on) { enable("action_RightTop", on); }
void CPlayBackMenu::action_RightBottom_Enabled(bool on) { enable("action_RightBottom", on); }
// Disabling a submenu's own entry closes off the whole submenu, while the items inside keep their
// own enabled state.
void CPlayBackMenu::action_SpeedMenu_Enabled(bool on) { enable("SpeedMenu", on); }
void CPlayBackMenu::action_PositionMenu_Enabled(bool on) { enable("PositionMenu", on); }
