#include "document/ExportRun.h"

#include <QThread>

std::atomic<bool> ExportRun::s_running{false};
std::atomic<bool> ExportRun::s_stop{false};

ExportRun &ExportRun::instance()
{
    static ExportRun run;
    return run;
}

bool ExportRun::running()
{
    return s_running.load();
}

bool ExportRun::stopAsked()
{
    return s_stop.load();
}

bool ExportRun::start(std::function<bool()> work)
{
    if (m_thread || !work)
        return false;
    s_stop = false;
    s_running = true;
    // Canvases take what they show now, before anything is drawn aside.
    emit started();
    m_result = false;
    m_thread = QThread::create([this, work = std::move(work)] { m_result = work(); });
    // Queued: the thread's end is told on the board's thread.
    connect(m_thread, &QThread::finished, this, &ExportRun::workDone, Qt::QueuedConnection);
    m_thread->start();
    return true;
}

bool ExportRun::workFinished() const
{
    return !m_thread || m_thread->isFinished();
}

void ExportRun::askToStop()
{
    if (m_thread)
        s_stop = true;
}

bool ExportRun::finish(bool *stopped)
{
    if (stopped)
        *stopped = false;
    if (!m_thread)
        return false;
    if (!m_thread->isFinished())
        s_stop = true;
    m_thread->wait();
    const bool result = m_result;
    if (stopped)
        *stopped = s_stop;
    // Its end was already told, or is no longer waited for.
    m_thread->disconnect(this);
    delete m_thread;
    m_thread = nullptr;
    s_stop = false;
    s_running = false;
    emit ended();
    return result;
}

void ExportRun::reportProgress(int done, int total)
{
    // Emitted from the work's thread, so queued to whoever listens on the board's.
    emit progress(done, total);
}
