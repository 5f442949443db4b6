#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include <unistd.h>

// The thread pool that drawing shares its work over: threads kept between
// calls of runInShares. Starting a thread for every
// share of every draw cost a long stroke a tenth of its processor time, in
// the starting and in the fresh scratch memory each new thread fills. One
// caller at a time uses them; a second caller meanwhile (a thumbnail drawn
// on a thread of its own, or a share that itself shares out its work)
// starts threads of its own, as before. Threads left without work for a
// while end, so a board showing a page between draws holds no stacks or
// scratch memory for them.
class DrawingThreadPool
{
public:
    static DrawingThreadPool &shared()
    {
        // Never destroyed: its threads wait until the process ends, and a
        // child forked from the process owns none of them (see run).
        static DrawingThreadPool *pool = new DrawingThreadPool;
        return *pool;
    }

    // Runs share(context, 1) to share(context, shares - 1) on kept
    // threads and share(context, 0) on the calling thread, and returns when
    // all have run; false, running none, when the threads are in use or
    // cannot be started.
    bool run(int shares, void (*share)(void *, int), void *context)
    {
        // A share that shares out work of its own is served by threads of
        // its own: the kept ones are busy with the call it belongs to.
        // A forked child holds a copy of the pool, without its threads.
        if (inShare() || getpid() != m_owner)
            return false;
        std::unique_lock<std::mutex> use(m_use, std::try_to_lock);
        if (!use.owns_lock())
            return false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            while (m_threads < shares - 1) {
                try {
                    const int index = m_threads;
                    const unsigned before = m_generation;
                    std::thread([this, index, before] { serve(index, before); }).detach();
                } catch (const std::system_error &) {
                    return false;
                }
                ++m_threads;
            }
            m_share = share;
            m_context = context;
            m_wanted = shares - 1;
            m_running = shares - 1;
            ++m_generation;
        }
        m_wake.notify_all();
        inShare() = true;
        share(context, 0);
        inShare() = false;
        std::unique_lock<std::mutex> lock(m_lock);
        m_done.wait(lock, [this] { return m_running == 0; });
        return true;
    }

    // How long a kept thread waits for work before it ends.
    void setIdleEnd(std::chrono::milliseconds idle)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_idle = idle;
        m_wake.notify_all();
    }

    int threadsKept()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_threads;
    }

private:
    DrawingThreadPool() = default;
    ~DrawingThreadPool() = delete;

    static bool &inShare()
    {
        thread_local bool in = false;
        return in;
    }

    // Kept thread `index` runs share index + 1 of each call that wants it,
    // from the one after call `seen`, until it has been the last thread and
    // idle for m_idle.
    void serve(int index, unsigned seen)
    {
        inShare() = true;
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            auto until = std::chrono::steady_clock::now() + m_idle;
            while (m_generation == seen) {
                if (index == m_threads - 1 && std::chrono::steady_clock::now() >= until) {
                    // run() starts a thread for this index afresh when a
                    // call wants it; the one below may end next.
                    --m_threads;
                    m_wake.notify_all();
                    return;
                }
                if (index == m_threads - 1)
                    m_wake.wait_until(lock, until);
                else
                    m_wake.wait(lock);
            }
            seen = m_generation;
            if (index >= m_wanted)
                continue;
            void (*share)(void *, int) = m_share;
            void *context = m_context;
            lock.unlock();
            share(context, index + 1);
            lock.lock();
            if (--m_running == 0)
                m_done.notify_all();
        }
    }

    std::mutex m_use;
    std::mutex m_lock;
    std::condition_variable m_wake, m_done;
    // Threads serving, as indices 0 to m_threads - 1: the last one ends
    // first, so the indices stay whole for the next call to fill up.
    int m_threads = 0;
    std::chrono::milliseconds m_idle{2000};
    void (*m_share)(void *, int) = nullptr;
    void *m_context = nullptr;
    int m_wanted = 0;
    int m_running = 0;
    unsigned m_generation = 0;
    const pid_t m_owner = getpid();
};

// Runs work(0) to work(shares - 1), each share on a thread of its own and
// share 0 on the calling thread, and returns when every share has run. Where
// the system has no thread to give, the shares left run on the calling
// thread, one after the other: the work is the same, only slower.
template <class Work>
void runInShares(int shares, Work &&work)
{
    if (shares <= 1) {
        work(0);
        return;
    }
    using Held = std::remove_reference_t<Work>;
    auto call = [](void *context, int index) { (*static_cast<Held *>(context))(index); };
    if (DrawingThreadPool::shared().run(shares, call, const_cast<void *>(static_cast<const void *>(&work))))
        return;
    std::vector<std::thread> helpers;
    int share = 1;
    for (; share < shares; ++share) {
        try {
            helpers.emplace_back(work, share);
        } catch (const std::system_error &) {
            break;
        }
    }
    work(0);
    for (; share < shares; ++share)
        work(share);
    for (std::thread &helper : helpers)
        helper.join();
}
