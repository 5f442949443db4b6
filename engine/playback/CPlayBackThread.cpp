/*
 * Rebuilds a page in a worker thread by applying the records of an operation log one after
 * another. Each record is applied with ThreadMutex held; the mutex is then released for the delay,
 * so that the window can paint the result. applyRecord() returns a code that tells run() whether
 * to wait, to reveal a stroke point by point, or to go straight on. Pausing and ending are flags
 * checked between steps and between stroke points. The page outlives run() and is deleted only
 * with the thread object, after the window has let go of it.
 */
#include "engine/playback/CPlayBackThread.h"

#include "document/BaseFigure.h"
#include "document/CBasicWork.h"
#include "document/CWorkEraser.h"
#include "document/CWorkObject.h"
#include "document/CWorkPage.h"
#include "document/FigureContainer.h"
#include "document/TPageAttr.h"
#include "document/TrackLine.h"
#include "engine/playback/CPlayBackFrm.h"
#include "services/TkbNowSystemConfig.h"

QMutex CPlayBackThread::ThreadMutex;
QWaitCondition CPlayBackThread::ThreadWaitCon;

namespace {
// Delay of a step in step units: most records take two, the ones that change
// the whole page take twenty.
constexpr int ShortStep = 2;
// Units are multiplied by m_speed: at its initial value of 20 a long step lasts 400 ms and a short
// one 40 ms.
constexpr int LongStep = 20;
// Zero is a marker, not a delay: it sends run() through toSlowDraw().
constexpr int StrokeStep = 0;
// Negative, so that run() neither waits, repaints nor notifies the window.
constexpr int NotReplayed = -1;
}

CPlayBackThread::CPlayBackThread(CPlayBackFrm *frm, TkbNowSystemConfig *config,
                                 QList<CBasicWork *> *list)
    : QThread(nullptr)
    , m_frm(frm)
    , m_config(config)
    , m_list(list)
{
    if (m_frm) {
        m_frm->setPlayBackThread(this);
        // Queued, so the request is handled in the window's own thread and the emit returns at
        // once.
        connect(this, &CPlayBackThread::paintRequested, m_frm, &CPlayBackFrm::toPaintRequest,
                Qt::QueuedConnection);
    }
    // No thread of an earlier page may stay blocked in its pause.
    ThreadWaitCon.wakeAll();
}

CPlayBackThread::~CPlayBackThread()
{
    if (isRunning()) {
        // The end flag has to be set before the wake-up: a paused thread tests it on waking and
        // then leaves its wait. Only after that can wait() return.
        toSetMustEnd(true);
        toPause(false);
        wait();
    }
    {
        // Painting holds the same mutex, so the page is not withdrawn in the middle of a paint.
        // The comparisons keep a page or thread that a successor has already registered.
        QMutexLocker lock(&ThreadMutex);
        if (m_frm) {
            if (m_frm->getPageAttri() == m_page)
                m_frm->setPageAttri(nullptr);
            if (m_frm->getPlayBackThread() == this)
                m_frm->setPlayBackThread(nullptr);
        }
    }
    delete m_page;
}

// Only sets the flag and wakes nobody. To end a paused thread, call toPause(false) afterwards, as
// the destructor does.
void CPlayBackThread::toSetMustEnd(bool end)
{
    m_mustEnd = end;
}

void CPlayBackThread::toPause(bool paused)
{
    // Although the flag is atomic, it is changed under the mutex so that the wake-up cannot fall
    // between the waiter's test and its wait.
    QMutexLocker lock(&ThreadMutex);
    m_paused = paused;
    if (!paused)
        ThreadWaitCon.wakeAll();
}

void CPlayBackThread::toSleep(int ms)
{
    // A zero delay returns before the sleeper is called, so a replacement sleeper sees only
    // positive values.
    if (ms <= 0)
        return;
    if (m_sleeper)
        m_sleeper(ms);
    else
        QThread::msleep(ms);
}

void CPlayBackThread::waitWhilePaused()
{
    // Called with ThreadMutex held; the wait releases it so painting goes on.
    while (m_paused && !m_mustEnd)
        ThreadWaitCon.wait(&ThreadMutex);
}

// Call this without holding ThreadMutex, which it locks itself. A mode outside 0 to 2 sends no
// paint request but still sleeps and honours a pause.
void CPlayBackThread::toSleepAndRepaint(int ms, int mode, int index)
{
    if (mode >= 0 && mode <= 2)
        emit paintRequested(mode, index);
    toSleep(ms);
    QMutexLocker lock(&ThreadMutex);
    waitWhilePaused();
}

// Reveals the object just appended, one point per step. The point count is taken under the mutex,
// which is then released for the delays. If the first figure is not a TrackLine, the count stays 0
// and nothing is stepped through.
void CPlayBackThread::toSlowDraw()
{
    int n = 0;
    {
        QMutexLocker lock(&ThreadMutex);
        QList<FigureContainer *> *list = m_page->getFCList();
        if (list->isEmpty())
            return;
        const QList<BaseFigure *> figures = list->last()->getABFList();
        if (!figures.isEmpty())
            if (auto *stroke = dynamic_cast<TrackLine *>(figures.first()))
                n = stroke->getCount();
    }
    for (int k = 0; k < n; ++k) {
        // At speed 20 each point takes 40 ms, so a stroke of 50 points takes about two seconds.
        toSleepAndRepaint(2 * m_speed, 2, k);
        if (m_mustEnd)
            break;
    }
}

// Expects the caller to hold ThreadMutex. The work id alone selects the cast, so it must match the
// record's class.
int CPlayBackThread::applyRecord(CBasicWork *record)
{
    QList<FigureContainer *> *list = m_page->getFCList();
    switch (record->getWorkId()) {
    case CBasicWork::WorkCreate: {
        FigureContainer *source = static_cast<CWorkCreate *>(record)->getFigure();
        if (!source)
            return NotReplayed;
        // The page gets its own copy, so later records work on that and not on the figure held by
        // the log.
        FigureContainer *clone = source->Clone();
        if (!clone)
            return NotReplayed;
        list->append(clone);
        return clone->isFreehandPen() ? StrokeStep : ShortStep;
    }
    case CBasicWork::WorkMove:
        static_cast<CWorkMove *>(record)->toMove(list);
        return ShortStep;
    case CBasicWork::WorkExtend:
        static_cast<CWorkExtend *>(record)->toExtend(list);
        return ShortStep;
    case CBasicWork::WorkRotate:
        static_cast<CWorkRotate *>(record)->toRotate(list);
        return ShortStep;
    case CBasicWork::WorkDelete:
        static_cast<CWorkDelete *>(record)->toDelete(list);
        return ShortStep;
    case CBasicWork::WorkSetFigureBackGround:
        static_cast<CWorkSetFigureBackGround *>(record)->toCWorkSetFigureBackGround(list);
        return ShortStep;
    case CBasicWork::WorkSetFigureLock:
        static_cast<CWorkSetFigureLock *>(record)->toSetFigureLock(list);
        return ShortStep;
    case CBasicWork::WorkSetFigureUnLock:
        static_cast<CWorkSetFigureUnLock *>(record)->toSetFigureUnLock(list);
        return ShortStep;
    case CBasicWork::WorkCombination:
        static_cast<CWorkCombination *>(record)->toCombination(list);
        return ShortStep;
    case CBasicWork::WorkUnCombination:
        static_cast<CWorkUnCombination *>(record)->toUnCombination(list);
        return ShortStep;
    case CBasicWork::WorkMoveLevel:
        static_cast<CWorkMoveLevel *>(record)->toMoveLevel(list);
        return ShortStep;
    case CBasicWork::WorkReplace:
        static_cast<CWorkReplace *>(record)->toReplace(list);
        return LongStep;
    case CBasicWork::WorkTurnHV:
        static_cast<CWorkTurnHV *>(record)->toTurnHV(list);
        return ShortStep;
    case CBasicWork::WorkEraser:
        static_cast<CWorkEraser *>(record)->toEraser(list);
        return ShortStep;
    case CBasicWork::WorkAlign:
        static_cast<CWorkAlign *>(record)->toAlignFigure(list);
        return ShortStep;
    // The page records take the page itself instead of its object list. Filling and zooming get
    // the long step, dragging and restoring the short one.
    case CBasicWork::WorkPageFill:
        static_cast<CWorkPageFill *>(record)->toPageFill(m_page);
        return LongStep;
    case CBasicWork::WorkPageDrag:
        static_cast<CWorkPageDrag *>(record)->toDragPage(m_page);
        return ShortStep;
    case CBasicWork::WorkPageZoomInOut:
        static_cast<CWorkPageZoomInOut *>(record)->toZoomPage(m_page);
        return LongStep;
    case CBasicWork::WorkPageRestore:
        static_cast<CWorkPageRestore *>(record)->toRestorePage(m_page);
        return ShortStep;
    default:
        return NotReplayed;
    }
}

void CPlayBackThread::run()
{
    {
        QMutexLocker lock(&ThreadMutex);
        m_page = m_config ? new TPageAttr(m_config->getPageAttriBackColor(),
                                          m_config->getPageAttriBackPicPath())
                          : new TPageAttr(QColor(Qt::white));
        if (m_frm)
            m_frm->setPageAttri(m_page);
    }
    // Shows the empty page before the first record and stops here if a pause is already set.
    toSleepAndRepaint(0, 1, 0);

    for (int i = 0;; ++i) {
        int units = NotReplayed;
        bool last = false;
        {
            // Held from reading the record until the window is notified, so that a paint cannot
            // meet a half-applied record. A null entry is passed over without a delay.
            QMutexLocker lock(&ThreadMutex);
            waitWhilePaused();
            // The log is read again before every record: it may only grow.
            if (!m_list || i >= m_list->size())
                return;
            if (CBasicWork *record = m_list->at(i)) {
                units = applyRecord(record);
                // A new object at the end leaves the objects before it as
                // the window last drew them.
                if (m_frm && units != NotReplayed)
                    m_frm->notePageChanged(record->getWorkId() == CBasicWork::WorkCreate);
            }
            // Worked out while the list is still guarded: with five records, i = 4 gives true.
            last = i + 1 >= m_list->size();
        }
        if (units == StrokeStep) {
            toSlowDraw();
            // The points were requested in mode 2; this asks for the finished page in mode 1, even
            // if the stroke was cut short.
            toSleepAndRepaint(0, 1, 0);
        } else if (units > 0) {
            toSleepAndRepaint(units * m_speed, 1, 0);
        }
        // An end request takes effect between records, so the page left behind holds only fully
        // applied ones.
        if (last || m_mustEnd)
            return;
    }
}
