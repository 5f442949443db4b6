#pragma once

#include <QList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>

class CBasicWork;
class CPlayBackFrm;
class TkbNowSystemConfig;
class TPageAttr;

// Replays one page's operation log onto a fresh page, step by step, asking
// the playback window to repaint after every step.
class CPlayBackThread : public QThread
{
    Q_OBJECT
public:
    // Waits the given milliseconds; tests replace it to see the delays.
    using Sleeper = std::function<void(int ms)>;

    CPlayBackThread(CPlayBackFrm *frm, TkbNowSystemConfig *config, QList<CBasicWork *> *list);
    ~CPlayBackThread() override;

    void toSetMustEnd(bool end);
    bool getMustEnd() const { return m_mustEnd; }
    void toSetSpeed(int unit) { m_speed = unit; }
    int getSpeed() const { return m_speed; }
    void toPause(bool paused);
    bool isPaused() const { return m_paused; }
    void toSleepAndRepaint(int ms, int mode, int index);
    void toSlowDraw();
    void toSleep(int ms);
    void setSleeper(Sleeper sleeper) { m_sleeper = std::move(sleeper); }

    // The page being rebuilt; draw it only while holding ThreadMutex.
    TPageAttr *getPageAttri() const { return m_page; }

    // Shared by every playback thread and the window that paints their page.
    static QMutex ThreadMutex;
    static QWaitCondition ThreadWaitCon;

signals:
    // Delivered queued to the window: paint mode 0, 1 or 2 and stroke point.
    void paintRequested(int mode, int point);

protected:
    void run() override;

private:
    // Applies record i; returns the step's delay in units, or -1 when the
    // record class is not replayed, or 0 for a stroke drawn point by point.
    int applyRecord(CBasicWork *record);
    void waitWhilePaused();

    CPlayBackFrm *m_frm = nullptr;
    TkbNowSystemConfig *m_config = nullptr;
    QList<CBasicWork *> *m_list = nullptr;
    TPageAttr *m_page = nullptr;
    std::atomic<int> m_speed{20};
    std::atomic<bool> m_mustEnd{false};
    std::atomic<bool> m_paused{false};
    Sleeper m_sleeper;
};
