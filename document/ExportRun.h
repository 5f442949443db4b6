#pragma once

#include <QObject>

#include <atomic>
#include <functional>

class QThread;

// An export draws every page of a lesson in full, which takes seconds for a
// large one: it is drawn on a thread of its own, so that the board goes on
// answering meanwhile. The lesson's objects keep inside them what their last
// paint worked out (laid-out text, bands, decoded fills), so while an export
// runs nothing on the board's thread may paint or change them: canvases and
// page pictures show what they last drew from `started` on and paint again
// at `ended`, and the commands that would change the lesson are not taken.
class ExportRun : public QObject
{
    Q_OBJECT
public:
    // Lives on the board's thread: the first call must be made there.
    static ExportRun &instance();

    // Whether an export is under way, from `started` to `ended`.
    static bool running();
    // Whether the export under way was asked to stop: its writer gives up
    // before the next page, and the file it was writing is not made.
    static bool stopAsked();

    // Emits `started`, then runs `work` on a thread of its own; `workDone`
    // follows on this thread when it has returned. False, running nothing,
    // while another export runs.
    bool start(std::function<bool()> work);
    // Whether the work has returned.
    bool workFinished() const;
    void askToStop();
    // Waits for the work to return (asking it to stop first when it has
    // not), ends the run (`ended`) and answers what the work answered.
    // `stopped` tells whether it was asked to stop.
    bool finish(bool *stopped = nullptr);

    // For the work, on its thread: `progress` is emitted on the board's.
    void reportProgress(int done, int total);

signals:
    void started();
    void progress(int done, int total);
    void workDone();
    void ended();

private:
    ExportRun() = default;

    QThread *m_thread = nullptr;
    std::atomic<bool> m_result{false};
    static std::atomic<bool> s_running;
    static std::atomic<bool> s_stop;
};
