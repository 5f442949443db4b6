#pragma once

#include <QtGlobal>
#include <ctime>

// Verdicts that do not depend on how loaded the machine is.

// Code built with ThreadSanitizer runs several times slower, every memory
// access checked: bounds on processor time stretch by this much there. Such
// a build looks for races, not for speed; the usual build keeps the bounds.
#if defined(__SANITIZE_THREAD__)
constexpr qint64 kSanitizedSlowdown = 8;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr qint64 kSanitizedSlowdown = 8;
#else
constexpr qint64 kSanitizedSlowdown = 1;
#endif
#else
constexpr qint64 kSanitizedSlowdown = 1;
#endif

// How long a test waits for a window to be shown, exposed, moved or raised:
// on a loaded machine the X server and the program take their time, and a
// wait ends as soon as its condition holds.
constexpr int kWindowWaitMs = 30000;

// Processor time this process has used so far, all its threads together, in
// milliseconds. A test that bounds how long some work takes (a freeze)
// bounds this, not the wall clock: other programs' load does not add to it.
inline qint64 processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Processor time since it was made or restarted, in milliseconds; used where
// a QElapsedTimer would bound a freeze by the wall clock.
class CpuTimer
{
public:
    CpuTimer() : m_start(processCpuMs()) {}
    void restart() { m_start = processCpuMs(); }
    qint64 elapsed() const { return processCpuMs() - m_start; }

private:
    qint64 m_start;
};

// Processor time the calling thread alone has used, in milliseconds: what
// the board's own thread spent, while workers beside it make pictures.
inline qint64 threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

class ThreadCpuTimer
{
public:
    ThreadCpuTimer() : m_start(threadCpuMs()) {}
    void restart() { m_start = threadCpuMs(); }
    qint64 elapsed() const { return threadCpuMs() - m_start; }

private:
    qint64 m_start;
};
