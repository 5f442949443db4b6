#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QWaitCondition>

#include <deque>
#include <functional>
#include <list>

// The one place where what a lesson holds is made ready to show off the
// board's thread: decoded pictures, texts and other costly objects drawn
// into pictures at the size they are shown. Its pictures share one memory
// budget for the whole program, so a lesson holds no more decoded pixels
// than that however many pictures it has.
//
// A painter on the board's thread asks `find` for what it needs; when the
// picture is not ready it calls `request` with a job that makes it and
// draws a cheap form meanwhile. The job runs on a worker; when it is done
// `ready` is emitted on the board's thread and the canvases repaint.
//
// A job must not touch live objects: it works on copies (stored bytes, the
// text, a transform), so an object changed while its picture is made is
// never drawn torn. The key names what the picture is made from (content
// and the size shown), so a changed object asks for a new key and an old
// picture is never taken for it.
class RenderQueue : public QObject
{
    Q_OBJECT
public:
    using Job = std::function<QImage()>;

    // Decoded pixels held at most. About a dozen full-screen pictures at
    // 1920 x 1080, or two camera photographs at full size.
    static constexpr qint64 DefaultBudgetBytes = 256LL * 1024 * 1024;

    static RenderQueue &instance();

    // The picture made for `key`, or a null image when it is not ready.
    QImage find(const QByteArray &key);
    bool contains(const QByteArray &key);

    // Queues `job` for `key` unless its picture is ready or already on its
    // way. `group` names what the work is for (a page): `dropGroup` takes
    // back the work of a page the teacher has left. `cost`, when the caller
    // knows it, is what the job may take at most, in nanoseconds.
    //
    // Jobs of at most kLightJob (a small text, a few table cells) run one
    // after another on one worker: Qt sets up fonts and glyph caches for
    // each thread that draws text, which costs a worker new to a page's
    // faces more than many such jobs do. A page whose light jobs come to a
    // quarter of a second fills in from one worker; past that a second one
    // takes them too, while more than kLightBacklog of them wait.
    void request(const QByteArray &key, Job job, quintptr group = 0, qint64 cost = 0);
    static constexpr qint64 kLightJob = 8'000'000;
    static constexpr qint64 kLightBacklog = 250'000'000;
    void dropGroup(quintptr group);
    // Takes back every job not yet started.
    void dropAll();
    // Takes back every job not yet started and waits for those running: for
    // the end of the program, before the fonts the jobs draw with go.
    void drain();

    // Runs `job` on the calling thread and keeps what it made; for work that
    // must be whole now and is already off the board's thread (an export).
    QImage makeNow(const QByteArray &key, const Job &job);

    // Runs `work` on one of the queue's workers, ahead of the pictures
    // queued for showing, and calls `done` on the thread of `context` when
    // it has ended (however it ended); `context` must live until then. For
    // work the board waits for whole without stopping (a picture file
    // coming in); it keeps nothing in the cache, but counts as a job for
    // waitForIdle and drain.
    void runAside(std::function<void()> work, QObject *context, std::function<void()> done);
    // Runs `work` as runAside does and returns when it has ended. Called on
    // the board's thread, the board goes on painting meanwhile, in an event
    // loop of its own that holds back what the teacher does and what peers
    // send, so that nothing changes under the work; on any other thread
    // `work` simply runs there.
    void runAsideAndWait(const std::function<void()> &work);

    // Waits until no job is queued or running; false when `msecs` passed
    // first. For exports, tests and benchmarks.
    bool waitForIdle(int msecs = -1);

    // Workers the queue runs jobs on at most.
    int workers() const;

    qint64 budgetBytes() const;
    void setBudgetBytes(qint64 bytes);
    qint64 usedBytes() const;
    int pendingJobs() const;
    // Forgets every picture (the budget stays).
    void clear();

    // Bytes an image holds, as the budget counts them.
    static qint64 bytesOf(const QImage &image);

signals:
    void ready(const QByteArray &key);

private:
    RenderQueue();
    void keep(const QByteArray &key, const QImage &image);
    void evictOverBudget();
    void run(const QByteArray &key, quint64 ticket, quintptr group, const Job &job);
    // Takes light jobs one after another until none waits, or until other
    // work waits for a worker (it then queues itself again behind it).
    void runLight();
    void startLightRunner();
    // Called with m_lock held.
    void forgetDroppedLight();

    struct Entry
    {
        QImage image;
        std::list<QByteArray>::iterator use;
    };

    mutable QMutex m_lock;
    QHash<QByteArray, Entry> m_cache;
    std::list<QByteArray> m_uses; // most recently used first
    QHash<QByteArray, quint64> m_pending; // key -> ticket
    QHash<quintptr, QSet<QByteArray>> m_groups;
    quint64 m_nextTicket = 1;
    int m_inFlight = 0; // jobs queued or running and not yet ended
    struct LightJob
    {
        QByteArray key;
        quint64 ticket;
        quintptr group;
        Job job;
        qint64 cost;
    };
    std::deque<LightJob> m_light;
    qint64 m_lightBacklog = 0; // what the light jobs waiting may take together
    int m_lightRunners = 0; // runners of light jobs started and not yet ended
    int m_waitingInPool = 0; // other work handed to the pool and not yet begun
    QWaitCondition m_idle;
    qint64 m_used = 0;
    qint64 m_budget = DefaultBudgetBytes;
    QThreadPool m_pool;
};
