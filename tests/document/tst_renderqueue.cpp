#include "document/RenderQueue.h"

#include <QAtomicInt>
#include <QMutex>
#include <QSet>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>

// The queue that makes pictures off the board's thread: what it keeps, what
// it gives back, and that a left page's work is not done.
class TestRenderQueue : public QObject
{
    Q_OBJECT

private:
    static QImage filled(int side, QRgb colour)
    {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        return image;
    }

    // Jobs of no known cost (a picture's decoding) and light ones (a small
    // text) go different ways through the queue.
    static void costs()
    {
        QTest::addColumn<qint64>("cost");
        QTest::newRow("unknown cost") << qint64(0);
        QTest::newRow("light") << qint64(1'000'000);
        QTest::newRow("costly") << RenderQueue::kLightJob + 1;
    }

private slots:
    void initTestCase()
    {
        // The first to ask for the queue is a thread that is gone before the
        // queue is used (an export's, say): the words that a picture is
        // ready or that work aside has ended still come, on the program's
        // thread (the cases below wait for them).
        std::unique_ptr<QThread> first(QThread::create([] { RenderQueue::instance(); }));
        first->start();
        QVERIFY(first->wait(30000));
        first.reset();
        QCOMPARE(RenderQueue::instance().thread(), QCoreApplication::instance()->thread());
    }

    void init()
    {
        RenderQueue::instance().waitForIdle();
        RenderQueue::instance().clear();
        RenderQueue::instance().setBudgetBytes(RenderQueue::DefaultBudgetBytes);
    }

    void makesOffTheCallingThreadAndSaysWhenReady()
    {
        RenderQueue &q = RenderQueue::instance();
        QSignalSpy spy(&q, &RenderQueue::ready);
        QThread *caller = QThread::currentThread();
        std::atomic<QThread *> worker{nullptr};
        const QByteArray key("made-off-thread");
        QVERIFY(q.find(key).isNull());
        q.request(key, [&] {
            worker = QThread::currentThread();
            return filled(8, qRgb(1, 2, 3));
        });
        QVERIFY(q.waitForIdle(30000));
        QVERIFY(worker.load() != nullptr);
        QVERIFY(worker.load() != caller);
        QCOMPARE(q.find(key).pixel(0, 0), qRgb(1, 2, 3));
        // The word comes on the caller's thread, through its event loop.
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 30000);
        QCOMPARE(spy.at(0).at(0).toByteArray(), key);
    }

    void asksOnceForWhatIsReadyOrOnItsWay_data() { costs(); }
    void asksOnceForWhatIsReadyOrOnItsWay()
    {
        QFETCH(qint64, cost);
        RenderQueue &q = RenderQueue::instance();
        QAtomicInt runs;
        const auto job = [&] {
            runs.ref();
            QThread::msleep(20);
            return filled(4, qRgb(9, 9, 9));
        };
        const QByteArray key("asked-twice-" + QByteArray::number(cost));
        q.request(key, job, 0, cost);
        q.request(key, job, 0, cost); // on its way
        QVERIFY(q.waitForIdle(30000));
        q.request(key, job, 0, cost); // ready
        QVERIFY(q.waitForIdle(30000));
        QCOMPARE(runs.loadRelaxed(), 1);
    }

    void holdsNoMoreThanItsBudget()
    {
        RenderQueue &q = RenderQueue::instance();
        const qint64 one = RenderQueue::bytesOf(filled(64, 0));
        q.setBudgetBytes(3 * one);
        for (int i = 0; i < 10; ++i)
            q.request(QByteArray("budget-") + QByteArray::number(i), [] { return filled(64, qRgb(5, 5, 5)); });
        QVERIFY(q.waitForIdle(30000));
        QVERIFY2(q.usedBytes() <= 3 * one, qPrintable(QString::number(q.usedBytes())));
        int kept = 0;
        for (int i = 0; i < 10; ++i)
            kept += q.contains(QByteArray("budget-") + QByteArray::number(i)) ? 1 : 0;
        QCOMPARE(kept, 3);

        // What was used last stays; the least recently used goes first.
        q.clear();
        q.makeNow("a", [] { return filled(64, 0); });
        q.makeNow("b", [] { return filled(64, 0); });
        q.makeNow("c", [] { return filled(64, 0); });
        QVERIFY(!q.find("a").isNull());
        q.makeNow("d", [] { return filled(64, 0); });
        QVERIFY(q.contains("a"));
        QVERIFY(!q.contains("b"));

        // One picture larger than the whole budget is still what is drawn.
        q.setBudgetBytes(one / 2);
        QVERIFY(!q.makeNow("huge", [] { return filled(64, 0); }).isNull());
        QVERIFY(q.contains("huge"));
        QCOMPARE(q.usedBytes(), one);
    }

    void aLeftPagesWorkIsDropped_data() { costs(); }
    void aLeftPagesWorkIsDropped()
    {
        QFETCH(qint64, cost);
        RenderQueue &q = RenderQueue::instance();
        // Hold the workers so that the page's jobs are still queued.
        QAtomicInt release;
        QAtomicInt started;
        for (int i = 0; i < 4; ++i) {
            q.request(QByteArray("blocker-") + QByteArray::number(i), [&] {
                started.ref();
                while (!release.loadAcquire())
                    QThread::msleep(1);
                return filled(2, 0);
            });
        }
        QTRY_VERIFY_WITH_TIMEOUT(started.loadAcquire() > 0, 30000);
        QAtomicInt leftRuns;
        const quintptr page = 42;
        for (int i = 0; i < 5; ++i) {
            q.request(QByteArray("left-page-") + QByteArray::number(i), [&] {
                leftRuns.ref();
                return filled(2, 0);
            }, page, cost);
        }
        // The page still shown keeps its work.
        QAtomicInt shownRuns;
        q.request("shown-page", [&] {
            shownRuns.ref();
            return filled(2, 0);
        }, page + 1, cost);
        q.dropGroup(page);
        release.storeRelease(1);
        QVERIFY(q.waitForIdle(30000));
        QCOMPARE(leftRuns.loadRelaxed(), 0);
        QCOMPARE(shownRuns.loadRelaxed(), 1);
        QVERIFY(!q.contains("left-page-0"));
        QVERIFY(q.contains("shown-page"));
        // Asked again after the teacher returns, it is made.
        q.request("left-page-0", [] { return filled(2, 0); }, page, cost);
        QVERIFY(q.waitForIdle(30000));
        QVERIFY(q.contains("left-page-0"));
    }

    void lightJobsTakeOneWorkerUnlessMany_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::addColumn<qint64>("cost");
        QTest::addColumn<bool>("shared");
        // Well within what one worker is left with: its fonts serve them all.
        QTest::newRow("a few") << 40 << RenderQueue::kLightJob / 8 << false;
        // Together far beyond it: a second worker helps.
        QTest::newRow("many") << 80 << RenderQueue::kLightJob << true;
    }

    void lightJobsTakeOneWorkerUnlessMany()
    {
        QFETCH(int, jobs);
        QFETCH(qint64, cost);
        QFETCH(bool, shared);
        RenderQueue &q = RenderQueue::instance();
        // A machine of one or two cores gives the queue one worker.
        shared = shared && q.workers() > 1;
        QMutex lock;
        QSet<QThread *> threads;
        int running = 0;
        int most = 0;
        for (int i = 0; i < jobs; ++i) {
            q.request(QByteArray("light-") + QByteArray::number(i) + QByteArray::number(jobs), [&] {
                {
                    QMutexLocker locked(&lock);
                    threads.insert(QThread::currentThread());
                    most = std::max(most, ++running);
                }
                QThread::msleep(3);
                QMutexLocker locked(&lock);
                --running;
                return filled(2, 0);
            }, 0, cost);
        }
        QVERIFY(q.waitForIdle(30000));
        QVERIFY(!threads.contains(QThread::currentThread()));
        QCOMPARE(most > 1, shared);
        QCOMPARE(threads.size() > 1, shared);
    }

    void workRunAsideGoesAheadOfLightJobs()
    {
        RenderQueue &q = RenderQueue::instance();
        // Every worker but one held, that one busy with a row of light jobs.
        std::atomic<bool> release{false};
        QObject context;
        for (int i = 1; i < q.workers(); ++i) {
            q.runAside([&] {
                while (!release.load())
                    QThread::msleep(1);
            }, &context, [] {});
        }
        // Released however the test ends.
        const std::unique_ptr<std::atomic<bool>, void (*)(std::atomic<bool> *)> releasing(
            &release, [](std::atomic<bool> *r) {
                r->store(true);
                RenderQueue::instance().waitForIdle();
            });
        const int jobs = 60;
        std::atomic<int> done{0};
        for (int i = 0; i < jobs; ++i) {
            q.request(QByteArray("behind-") + QByteArray::number(i), [&] {
                QThread::msleep(3);
                ++done;
                return filled(2, 0);
            }, 0, RenderQueue::kLightJob / 8);
        }
        QTRY_VERIFY_WITH_TIMEOUT(done.load() > 0, 30000);
        // Work the teacher waits for takes the next free worker, not the
        // end of the row.
        std::atomic<int> doneBefore{-1};
        q.runAside([&] { doneBefore = done.load(); }, &context, [] {});
        QTRY_VERIFY_WITH_TIMEOUT(doneBefore.load() >= 0, 30000);
        QVERIFY2(doneBefore.load() < jobs, qPrintable(QString::number(doneBefore.load())));
        release = true;
        QVERIFY(q.waitForIdle(30000));
        QCOMPARE(done.load(), jobs);
        QCoreApplication::sendPostedEvents(&context);
    }

    void aPictureThatWouldNotDecodeIsNotAskedForAgain()
    {
        RenderQueue &q = RenderQueue::instance();
        QAtomicInt runs;
        for (int i = 0; i < 3; ++i) {
            q.request("undecodable", [&] {
                runs.ref();
                return QImage();
            });
            QVERIFY(q.waitForIdle(30000));
        }
        QCOMPARE(runs.loadRelaxed(), 1);
        QVERIFY(q.contains("undecodable"));
        QVERIFY(q.find("undecodable").isNull());
    }

    // What a job holds (its copies of fonts, texts, pictures) goes before
    // the queue counts it as ended: after a wait or a drain nothing of it is
    // left on a worker, for the statics of the end of the program or for a
    // test's next case. The letting go is made slow so that a queue that
    // ended the job first would be seen to return early.
    void aJobsCopiesAreGoneWhenItHasEnded_data()
    {
        QTest::addColumn<bool>("aside");
        QTest::newRow("picture") << false;
        QTest::newRow("aside") << true;
    }

    void aJobsCopiesAreGoneWhenItHasEnded()
    {
        QFETCH(bool, aside);
        RenderQueue &q = RenderQueue::instance();
        std::atomic<bool> gone{false};
        struct Copy
        {
            explicit Copy(std::atomic<bool> *g) : gone(g) {}
            std::atomic<bool> *gone;
            ~Copy()
            {
                QThread::msleep(200);
                gone->store(true);
            }
        };
        auto copy = std::make_shared<Copy>(&gone);
        QObject context;
        bool told = false;
        if (aside) {
            q.runAside([copy] { QThread::msleep(1); }, &context, [&told] { told = true; });
        } else {
            q.request(QByteArray("holds-a-copy-") + QByteArray::number(quintptr(&gone)),
                      [copy] { return filled(2, qRgb(1, 0, 0)); });
        }
        copy.reset();
        QVERIFY(q.waitForIdle(30000));
        QVERIFY(gone.load());
        if (aside)
            QTRY_VERIFY_WITH_TIMEOUT(told, 30000);
    }
};

QTEST_MAIN(TestRenderQueue)
#include "tst_renderqueue.moc"
