#pragma once

#include <QObject>
#include <QString>

class QAction;
class QActionGroup;
class QMenu;
class TGolbalManager;

// The pop-up menu of lesson playback: page commands, play and stop, the
// speeds, the play mode and the corner of the control bar. Built anew each
// time, so its marks always follow the configuration.
class CPlayBackMenu : public QObject
{
    Q_OBJECT
public:
    explicit CPlayBackMenu(TGolbalManager *manager);
    ~CPlayBackMenu() override;

    void showMenu();
    QMenu *getMenu() const { return m_menu; }

    void toSetFirstPage_Enabled(bool on);
    void toSetPrePage_Enabled(bool on);
    void toSetNextPage_Enabled(bool on);
    void toSetLastPage_Enabled(bool on);
    void toSetPlay_Enabled(bool on);
    void toSetStop_Enabled(bool on);
    void toSetSpeed1_Enabled(bool on);
    void toSetSpeed2_Enabled(bool on);
    void toSetSpeed3_Enabled(bool on);
    void toSetContinuousPlay_Enabled(bool on);
    void toSetSinglePlay_Enabled(bool on);
    void toSetLoopPlay_Enabled(bool on);
    void toSetLeftTop_Enabled(bool on);
    void toSetLeftBottom_Enabled(bool on);
    void toSetRightTop_Enabled(bool on);
    void action_RightBottom_Enabled(bool on);
    void action_SpeedMenu_Enabled(bool on);
    void action_PositionMenu_Enabled(bool on);
    void toSetMenuItemEnabled() {}

    static QString getLanStr(const QString &key, const QString &fallback);

private:
    void toCreateMenuItem();
    QAction *item(const char *key);
    void enable(const char *key, bool on);

    TGolbalManager *m_manager = nullptr;
    QActionGroup *m_speedGroup = nullptr;
    QActionGroup *m_modeGroup = nullptr;
    QActionGroup *m_cornerGroup = nullptr;
    QMenu *m_menu = nullptr;
};
