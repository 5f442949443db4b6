#pragma once

#include "document/RenderQueue.h"

#include <QObject>
#include <QThread>

#include <atomic>

// Keeps every worker of the render queue busy until released: work queued
// meanwhile waits behind it, so a test can tell work that goes through the
// queue from work done on the board's thread or anywhere else. The queue
// has two workers at most; two holders fill them, and with one worker the
// second waits in the queue ahead of what the test queues after.
class HeldRenderQueue
{
public:
    HeldRenderQueue()
    {
        for (int i = 0; i < 2; ++i)
            RenderQueue::instance().runAside(
                [this] {
                    while (!m_released.load())
                        QThread::msleep(2);
                },
                &m_context, [] {});
    }
    ~HeldRenderQueue()
    {
        // The queue hears of the holders' end through m_context.
        release();
        RenderQueue::instance().waitForIdle();
    }
    HeldRenderQueue(const HeldRenderQueue &) = delete;
    HeldRenderQueue &operator=(const HeldRenderQueue &) = delete;

    void release() { m_released = true; }

private:
    std::atomic<bool> m_released{false};
    QObject m_context;
};
