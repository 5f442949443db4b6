#include "document/RenderQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMutexLocker>
#include <QRunnable>
#include <QThread>

#include <algorithm>

namespace {

// At the end of the program no job may still be running: a job draws with
// the application's fonts, which go with the application. Queued work is
// dropped and what runs is waited for when the application object goes;
// a program that never destroys it drains the queue itself (`drain`).
void drainQueue()
{
    RenderQueue::instance().drain();
}

} // namespace

RenderQueue &RenderQueue::instance()
{
    // Never destroyed: a job still running at exit must find it.
    static RenderQueue *queue = [] {
        auto *made = new RenderQueue;
        qAddPostRoutine(drainQueue);
        return made;
    }();
    return *queue;
}

RenderQueue::RenderQueue()
{
    // Two workers at most: the board's own thread keeps a core, and the
    // memory a job needs while it works stays small beside the budget.
    m_pool.setMaxThreadCount(qBound(1, QThread::idealThreadCount() - 1, 2));
    m_pool.setExpiryTimeout(5000);
    // The ends of jobs are told on the queue's thread: the application's,
    // even when the first to ask for the queue is an export's own thread,
    // which may be gone before the work it queued ends.
    if (const QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
    connect(this, &RenderQueue::made, this, [this](const QByteArray &key) { emit ready(key); },
            Qt::QueuedConnection);
    connect(this, &RenderQueue::asideEnded, this, &RenderQueue::tellAsideEnded, Qt::QueuedConnection);
}

qint64 RenderQueue::bytesOf(const QImage &image)
{
    return image.isNull() ? 0 : image.sizeInBytes();
}

QImage RenderQueue::find(const QByteArray &key)
{
    QMutexLocker locker(&m_lock);
    const auto it = m_cache.find(key);
    if (it == m_cache.end())
        return QImage();
    m_uses.splice(m_uses.begin(), m_uses, it->use);
    return it->image;
}

bool RenderQueue::contains(const QByteArray &key)
{
    QMutexLocker locker(&m_lock);
    return m_cache.contains(key);
}

void RenderQueue::request(const QByteArray &key, Job job, quintptr group, qint64 cost)
{
    const bool light = cost > 0 && cost <= kLightJob;
    bool startRunner = false;
    {
        QMutexLocker locker(&m_lock);
        if (m_cache.contains(key) || m_pending.contains(key))
            return;
        const quint64 ticket = m_nextTicket++;
        m_pending.insert(key, ticket);
        m_groups[group].insert(key);
        ++m_inFlight;
        if (light) {
            m_light.push_back(LightJob{key, ticket, group, std::move(job), cost});
            m_lightBacklog += cost;
            startRunner = m_lightRunners == 0 || (m_lightRunners == 1 && m_lightBacklog > kLightBacklog);
            if (startRunner)
                ++m_lightRunners;
        } else {
            m_waiting.push_back([this, key, ticket, group, job = std::move(job)] { run(key, ticket, group, job); });
        }
    }
    if (light) {
        if (startRunner)
            startLightRunner();
        return;
    }
    m_pool.start([this] { runNext(); });
}

void RenderQueue::ended()
{
    QMutexLocker locker(&m_lock);
    if (--m_inFlight == 0)
        m_idle.notify_all();
}

void RenderQueue::runNext()
{
    // However the work ends, the queue hears of it, and only once the work
    // and its copies are gone: a drain at the end of the program leaves
    // nothing of a job behind (its copies hold fonts and pictures too).
    struct Ended
    {
        RenderQueue *queue;
        ~Ended() { queue->ended(); }
    } end{this};
    std::function<void()> work;
    {
        QMutexLocker locker(&m_lock);
        // One start of the pool for each piece of work queued: there is one.
        std::deque<std::function<void()>> &from = m_aside.empty() ? m_waiting : m_aside;
        if (from.empty())
            return;
        work = std::move(from.front());
        from.pop_front();
    }
    work();
}

void RenderQueue::startLightRunner()
{
    m_pool.start([this] { runLight(); });
}

void RenderQueue::runLight()
{
    for (;;) {
        {
            LightJob next;
            {
                QMutexLocker locker(&m_lock);
                // A second runner stops once the backlog is small again.
                if (m_light.empty() || (m_lightRunners > 1 && m_lightBacklog <= kLightBacklog)) {
                    --m_lightRunners;
                    return;
                }
                // Work run aside or a costly picture waits for a worker while
                // every worker is busy: it goes first, as it would have in the
                // pool's own order, and this runner queues behind it.
                if ((!m_aside.empty() || !m_waiting.empty())
                    && m_pool.activeThreadCount() >= m_pool.maxThreadCount())
                    break;
                next = std::move(m_light.front());
                m_light.pop_front();
                m_lightBacklog -= next.cost;
            }
            run(next.key, next.ticket, next.group, next.job);
        }
        // Counted as ended once its copies are gone, as in runNext.
        ended();
    }
    startLightRunner();
}

void RenderQueue::run(const QByteArray &key, quint64 ticket, quintptr group, const Job &job)
{
    {
        // Work for a page the teacher has left is dropped unstarted.
        QMutexLocker locker(&m_lock);
        if (m_pending.value(key) != ticket)
            return;
    }
    const QImage image = job();
    bool kept = false;
    {
        QMutexLocker locker(&m_lock);
        if (m_pending.value(key) == ticket) {
            m_pending.remove(key);
            auto g = m_groups.find(group);
            if (g != m_groups.end()) {
                g->remove(key);
                if (g->isEmpty())
                    m_groups.erase(g);
            }
            keep(key, image);
            kept = true;
        }
    }
    // Told on the queue's thread, where `ready` is emitted.
    if (kept)
        emit made(key, QPrivateSignal());
}

void RenderQueue::dropGroup(quintptr group)
{
    QMutexLocker locker(&m_lock);
    const QSet<QByteArray> keys = m_groups.take(group);
    for (const QByteArray &key : keys)
        m_pending.remove(key);
    forgetDroppedLight();
}

void RenderQueue::dropAll()
{
    QMutexLocker locker(&m_lock);
    m_pending.clear();
    m_groups.clear();
    forgetDroppedLight();
}

void RenderQueue::forgetDroppedLight()
{
    // Light jobs wait here rather than in the pool: those dropped go now,
    // and no longer count towards the backlog or the work to wait for.
    const auto dropped = [this](const LightJob &j) { return m_pending.value(j.key) != j.ticket; };
    for (const LightJob &j : m_light) {
        if (dropped(j)) {
            m_lightBacklog -= j.cost;
            --m_inFlight;
        }
    }
    m_light.erase(std::remove_if(m_light.begin(), m_light.end(), dropped), m_light.end());
    if (m_inFlight == 0)
        m_idle.notify_all();
}

void RenderQueue::drain()
{
    dropAll();
    waitForIdle();
}

QImage RenderQueue::makeNow(const QByteArray &key, const Job &job)
{
    {
        const QImage ready = find(key);
        if (!ready.isNull())
            return ready;
    }
    const QImage image = job();
    QMutexLocker locker(&m_lock);
    if (!m_cache.contains(key))
        keep(key, image);
    return image;
}

void RenderQueue::runAside(std::function<void()> work, QObject *context, std::function<void()> done)
{
    {
        QMutexLocker locker(&m_lock);
        ++m_inFlight;
        const quint64 ticket = m_nextTicket++;
        m_asideDone.insert(ticket, Told{context, std::move(done)});
        m_aside.push_back([this, ticket, work = std::move(work)] {
            // However the work ends, whoever waits for it hears of it.
            struct Ended
            {
                RenderQueue *queue;
                quint64 ticket;
                ~Ended()
                {
                    {
                        // What the work wrote is handed over through the
                        // lock, which the queue's thread takes before
                        // telling.
                        QMutexLocker locker(&queue->m_lock);
                    }
                    emit queue->asideEnded(ticket, QPrivateSignal());
                }
            } ended{this, ticket};
            work();
        });
    }
    // Ahead of the pictures queued for a page: the teacher waits for this.
    m_pool.start([this] { runNext(); }, 1);
}

void RenderQueue::tellAsideEnded(quint64 ticket)
{
    Told told;
    {
        QMutexLocker locker(&m_lock);
        told = m_asideDone.take(ticket);
    }
    if (told.context && told.done)
        QMetaObject::invokeMethod(told.context, told.done, Qt::QueuedConnection);
}

bool RenderQueue::onBoardThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void RenderQueue::runAsideAndWait(const std::function<void()> &work)
{
    if (!onBoardThread()) {
        work();
        return;
    }
    QEventLoop wait;
    bool ended = false;
    runAside(work, &wait, [&ended] { ended = true; });
    // Peers' messages wait too: a command from the service link must not
    // turn the page under the work.
    // Not exec(): once the program is asked to end, exec() returns at once
    // without handling anything, and the work's end would never arrive.
    ++m_waitingAside;
    while (!ended)
        wait.processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
                           | QEventLoop::WaitForMoreEvents);
    if (--m_waitingAside == 0)
        emit asideWaitEnded();
}

bool RenderQueue::waitForIdle(int msecs)
{
    // Counted by the queue itself rather than asked of the pool: the pool's
    // own wait also ends its threads, which cannot be done while the
    // program's statics go.
    QDeadlineTimer deadline(msecs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(msecs));
    QMutexLocker locker(&m_lock);
    while (m_inFlight > 0) {
        if (deadline.isForever()) {
            m_idle.wait(m_lock);
        } else if (m_idle.wait_until(m_lock, deadline.deadline<std::chrono::steady_clock>())
                   == std::cv_status::timeout) {
            return m_inFlight == 0;
        }
    }
    return true;
}

void RenderQueue::keep(const QByteArray &key, const QImage &image)
{
    // A job that made nothing (a picture that would not decode) is kept
    // too, as a null image, so that it is not asked for again and again.
    auto it = m_cache.find(key);
    if (it != m_cache.end()) {
        m_used -= bytesOf(it->image);
        m_uses.erase(it->use);
        m_cache.erase(it);
    }
    m_uses.push_front(key);
    m_cache.insert(key, Entry{image, m_uses.begin()});
    m_used += bytesOf(image);
    evictOverBudget();
}

void RenderQueue::evictOverBudget()
{
    // The picture just kept stays even when it alone is over the budget:
    // it is what the board is about to draw.
    while (m_used > m_budget && m_uses.size() > 1) {
        const QByteArray oldest = m_uses.back();
        m_uses.pop_back();
        const auto it = m_cache.find(oldest);
        m_used -= bytesOf(it->image);
        m_cache.erase(it);
    }
}

qint64 RenderQueue::budgetBytes() const
{
    QMutexLocker locker(&m_lock);
    return m_budget;
}

void RenderQueue::setBudgetBytes(qint64 bytes)
{
    QMutexLocker locker(&m_lock);
    m_budget = qMax<qint64>(0, bytes);
    evictOverBudget();
}

qint64 RenderQueue::usedBytes() const
{
    QMutexLocker locker(&m_lock);
    return m_used;
}

int RenderQueue::pendingJobs() const
{
    QMutexLocker locker(&m_lock);
    return m_pending.size();
}

void RenderQueue::clear()
{
    QMutexLocker locker(&m_lock);
    m_cache.clear();
    m_uses.clear();
    m_used = 0;
}

int RenderQueue::workers() const
{
    return m_pool.maxThreadCount();
}
