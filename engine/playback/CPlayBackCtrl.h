#pragma once

#include <QObject>

class CPlayBackFrm;
class CPlayBackThread;
class TGolbalManager;
class TkbNowSystemConfig;
class TPageAttr;
class TPageAttrList;

// Runs a lesson playback page by page: one playback thread per page, the
// page commands, and what happens when a page has been played (continuous,
// single or loop play).
class CPlayBackCtrl : public QObject
{
    Q_OBJECT
public:
    CPlayBackCtrl();
    ~CPlayBackCtrl() override;

    void toSetNowSystemConfig(TkbNowSystemConfig *config) { m_config = config; }
    void toSetGolbalManager(TGolbalManager *manager) { m_manager = manager; }
    void toSetPlayBackFrm(CPlayBackFrm *frm);
    void toSetPagesList(TPageAttrList *pages);

    void toCreateThread();
    void toStart();
    void toPause();
    void toPlay();
    void toStop();
    void toSetSpeed();

    void toFirstPage();
    void toPrePage();
    void toNextPage();
    void toLastPage();
    void toChangeToNextPage();
    void toLoopPlayOnePlayFinish();

    bool toGetCanFirst() const;
    bool toGetCanPre() const;
    bool toGetCanNext() const;
    bool toGetCanLast() const;
    void toSetPlayBackFrmPreNextEnabled();
    void toSaveLabelFigure();

    bool getbExit() const { return m_exit; }
    void toSetbExit(bool on) { m_exit = on; }
    bool getbChange() const { return m_change; }
    void setbChange(bool on) { m_change = on; }
    CPlayBackThread *getPlayBackThread() const { return m_thread; }
    int getNowPageIndex() const { return m_index; }
    TPageAttr *getPlayedPage() const { return m_playedPage; }

    // Step unit in ms for a speed code, or 0 for a code that is none.
    static int stepUnitForSpeed(int code);

signals:
    // A page's replay has been prepared.
    void pageStarted(int index);

private:
    bool continuous() const;
    bool loop() const;
    int pageCount() const;
    // Stops and deletes the current thread.
    void endThread();
    // In continuous play: moves to `index` and plays it at once.
    void changeTo(int index);
    void enableButtons();
    void pageCommand(int index, void (TGolbalManager::*boardCommand)());

    CPlayBackFrm *m_frm = nullptr;
    CPlayBackThread *m_thread = nullptr;
    TPageAttrList *m_pages = nullptr;
    int m_index = 0;
    TPageAttr *m_playedPage = nullptr;
    TGolbalManager *m_manager = nullptr;
    TkbNowSystemConfig *m_config = nullptr;
    bool m_exit = false;
    bool m_change = false;
};
