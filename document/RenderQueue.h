#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThreadPool>

#include <condition_variable>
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
    // True on the thread that runs the program's event loop and draws the
    // board; false on the queue's workers, and with no application at all
    // (a reader or a tool run alone), where nothing waits for a frame.
    static bool onBoardThread();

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
    // Whether the board's thread is inside runAsideAndWait: what would end
    // the program or drop the lesson (closing the main window) waits for
    // asideWaitEnded, since the work's caller still holds the lesson.
    bool waitingAside() const { return m_waitingAside > 0; }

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
    // The board's thread came out of its last runAsideAndWait.
    void asideWaitEnded();

    // From a worker to the queue's own thread. The key or ticket travels as
    // a signal's argument, copied by Qt; what the work made is read there
    // under m_lock, which the worker gave up after making it. Nothing the
    // worker built is read on the other side without that lock, so the
    // hand-over is one ThreadSanitizer sees (Qt's event queue it does not).
    void made(const QByteArray &key, QPrivateSignal);
    void asideEnded(quint64 ticket, QPrivateSignal);

private:
    RenderQueue();
    void keep(const QByteArray &key, const QImage &image);
    void evictOverBudget();
    void runNext();
    void run(const QByteArray &key, quint64 ticket, quintptr group, const Job &job);
    // Takes light jobs one after another until none waits, or until other
    // work waits for a worker (it then queues itself again behind it).
    void runLight();
    void startLightRunner();
    // A job has ended and its copies are gone.
    void ended();
    // Called with m_lock held.
    void forgetDroppedLight();
    void tellAsideEnded(quint64 ticket);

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
    int m_waitingAside = 0; // runAsideAndWait calls the board's thread is in
    // Work waiting for a worker, handed over under m_lock rather than inside
    // the pool's own queue: what the board's thread wrote for a job (its
    // copies) is then seen whole by the worker through the one lock, and by
    // ThreadSanitizer too, which cannot see inside Qt's pool. Work run aside
    // goes first.
    std::deque<std::function<void()>> m_aside;
    std::deque<std::function<void()>> m_waiting;
    struct Told
    {
        QPointer<QObject> context;
        std::function<void()> done;
    };
    QHash<quint64, Told> m_asideDone; // ticket -> whom to tell, on the queue's thread
    int m_inFlight = 0; // jobs queued or running, their copies not yet let go
    struct LightJob
    {
        QByteArray key;
        quint64 ticket = 0;
        quintptr group = 0;
        Job job;
        qint64 cost = 0;
    };
    std::deque<LightJob> m_light;
    qint64 m_lightBacklog = 0; // what the light jobs waiting may take together
    int m_lightRunners = 0; // runners of light jobs started and not yet ended
    // Waits on m_lock itself (not through QWaitCondition, whose release and
    // retaking of the lock happen inside Qt, out of the sanitizer's sight).
    std::condition_variable_any m_idle;
    qint64 m_used = 0;
    qint64 m_budget = DefaultBudgetBytes;
    QThreadPool m_pool;
};
