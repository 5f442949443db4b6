#include "WiredBoard.h"
#include "tests/common/HostileTexts.h"

#include "document/CWorkObject.h"
#include "document/CWorkPage.h"
#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "document/Photograph.h"
#include "document/PictureReader.h"
#include "document/RenderQueue.h"
#include "document/StoredPicture.h"
#include "document/StraightLine.h"
#include "document/StringText.h"
#include "document/Symbol.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/TGolbalManager.h"
#include "engine/playback/CPlayBackCtrl.h"
#include "engine/playback/CPlayBackFrm.h"
#include "engine/playback/CPlayBackMenu.h"
#include "engine/playback/CPlayBackThread.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/TestTiming.h"

#include <QAction>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFrame>
#include <QMenu>
#include <QMutex>
#include <QPainter>
#include <QPicture>
#include <QSemaphore>
#include <QTest>


namespace {
FigureContainer *pencilStroke(int points)
{
    auto *p = new Pencil(2, Qt::black, 0, 0);
    for (int i = 0; i < points; ++i)
        p->AddPoint(QPointF(10 + 3 * i, 20 + 2 * i));
    return new FigureContainer(p);
}

FigureContainer *straightLine()
{
    auto *l = new StraightLine();
    l->AddPoint(QPointF(10, 10));
    l->AddPoint(QPointF(200, 10));
    return new FigureContainer(l);
}

// A text as the editor leaves it: styled paragraphs in a frame of 260 x 90,
// placed in a grid over the page.
FigureContainer *richText(int i)
{
    QString html;
    for (int k = 0; k < 6; ++k)
        html += QStringLiteral("<p><b>Reading %1.%2</b> <i>the river bends</i> "
                               "<span style=\"color:#c03020\">and the valley opens</span> "
                               "towards the sea, where the town stands.</p>")
                    .arg(i)
                    .arg(k);
    auto *recording = new QPicture;
    {
        QPainter p(recording);
        p.drawRect(0, 0, 259, 89);
    }
    auto *fc = new FigureContainer(
        new StringText(html, recording, 10 + (i % 3) * 260, 10 + (i / 3 % 6) * 95, QSize(260, 90)));
    fc->setRect();
    return fc;
}

// A photograph of one colour, kept as the bytes of a PNG as a lesson keeps
// it: its pixels are made by the render queue where it is shown.
FigureContainer *photograph(const QColor &colour, const QRect &at)
{
    QImage image(at.size(), QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    auto *fc = new FigureContainer(
        new Photograph(StoredPicture::fromBytes(png, PictureReader::Kind::Png), float(at.x()), float(at.y())));
    fc->setRect();
    return fc;
}

// A letter carrying 31 marks at 400 pixels: too costly for a frame, so it
// is drawn from a picture made off the board's thread.
FigureContainer *costlySymbol()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(400);
    return HostileTexts::contained(new Symbol(QStringLiteral("O") + HostileTexts::repeatedPoint(0x0301, 31),
                                              Qt::darkBlue, Qt::cyan, font, 150, 50));
}

// Pixels of two pictures of one size that differ by more than antialiasing does.
int differing(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            if (qAbs(qRed(p[col]) - qRed(q[col])) > 24 || qAbs(qGreen(p[col]) - qGreen(q[col])) > 24
                || qAbs(qBlue(p[col]) - qBlue(q[col])) > 24)
                ++n;
        }
    }
    return n;
}

// Watches the playback window's paints on the board's thread: what each
// cost that thread, and what it drew. Each paint lets the playback thread
// take its next step.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(CPlayBackFrm *frm) : m_frm(frm) { frm->installEventFilter(this); }
    QSemaphore painted;
    qint64 worstMs = 0;
    int paints = 0;
    int mostDrawn = 0;
    int mostNew = 0;
    int cheap = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_frm || event->type() != QEvent::Paint || m_frm->getPaintMode() == 0)
            return false;
        const qint64 start = threadCpuMs();
        static_cast<QObject *>(m_frm)->event(event);
        worstMs = qMax(worstMs, threadCpuMs() - start);
        const CPlayBackFrm::PaintWork work = m_frm->lastPaintWork();
        ++paints;
        mostDrawn = qMax(mostDrawn, work.drawn);
        mostNew = qMax(mostNew, work.fromPicture + work.cheap);
        cheap += work.cheap;
        painted.release();
        return true;
    }

private:
    CPlayBackFrm *m_frm;
};

// Plays to the end, each step waiting for the window to have painted it,
// for at most `mostMs`; whether the playback thread ended. The thread stays
// the caller's: the window's page is the thread's until it goes.
bool playPaced(CPlayBackThread &thread, PaintWatch &watch, int mostMs)
{
    thread.setSleeper([&watch](int) { watch.painted.tryAcquire(1, 10000); });
    thread.start();
    QElapsedTimer wall;
    wall.start();
    while (!thread.isFinished() && wall.elapsed() < mostMs)
        QTest::qWait(5);
    return thread.wait(10000);
}

// What a playback thread asked for, in order: "paint <mode>[:<point>]" and
// "wait <ms>". Nothing is really waited for.
struct Trace
{
    QStringList steps;
    QMutex mutex;
    void add(const QString &s)
    {
        QMutexLocker lock(&mutex);
        steps << s;
    }
    void attach(CPlayBackThread &thread)
    {
        thread.setSleeper([this](int ms) { add(QStringLiteral("wait %1").arg(ms)); });
        QObject::connect(&thread, &CPlayBackThread::paintRequested, &thread,
                         [this](int mode, int point) {
                             add(mode == 2 ? QStringLiteral("paint 2:%1").arg(point)
                                           : QStringLiteral("paint %1").arg(mode));
                         },
                         Qt::DirectConnection);
    }
};
} // namespace

class TestPlayBack : public QObject
{
    Q_OBJECT
private slots:
    void speedTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("unit");
        QTest::newRow("slow") << 0 << 20;
        QTest::newRow("normal") << 1 << 10;
        QTest::newRow("fast") << 2 << 5;
    }

    void speedTable()
    {
        QFETCH(int, code);
        QFETCH(int, unit);
        QCOMPARE(CPlayBackCtrl::stepUnitForSpeed(code), unit);

        // Ordinary step, the three long steps and a stroke point, against the
        // delays the thread asks for at this speed.
        QList<CBasicWork *> log;
        log << new CWorkCreate(straightLine());
        log << new CWorkReplace(0, straightLine());
        log << new CWorkPageFill(nullptr);
        log << new CWorkPageZoomInOut(1, QPointF(50, 50));
        log << new CWorkCreate(pencilStroke(3));
        CPlayBackThread thread(nullptr, nullptr, &log);
        thread.toSetSpeed(unit);
        Trace trace;
        trace.attach(thread);
        thread.start();
        QVERIFY(thread.wait(5000));
        const QString point = QStringLiteral("wait %1").arg(2 * unit);
        const QString longStep = QStringLiteral("wait %1").arg(20 * unit);
        QCOMPARE(trace.steps,
                 (QStringList{"paint 1",                            // the blank page
                              "paint 1", point,                     // line: ordinary step 2 x unit
                              "paint 1", longStep,                  // replace
                              "paint 1", longStep,                  // page fill
                              "paint 1", longStep,                  // zoom
                              "paint 2:0", point, "paint 2:1", point, "paint 2:2", point,
                              "paint 1"}));                         // stroke, then no final delay
        QCOMPARE(thread.getPageAttri()->getFCList()->size(), 2);
        qDeleteAll(log);
    }

    void outOfRangeAndUnknownRecordsAreSkipped()
    {
        QList<CBasicWork *> log;
        log << new CWorkCreate(straightLine());
        log << new CWorkDelete(); // names no object
        log << new CWorkMove();
        auto *bad = new CWorkReplace(7, straightLine()); // no object 7
        log << bad << new CWorkCreate(nullptr);
        CPlayBackThread thread(nullptr, nullptr, &log);
        Trace trace;
        trace.attach(thread);
        thread.start();
        QVERIFY(thread.wait(5000));
        QCOMPARE(thread.getPageAttri()->getFCList()->size(), 1);
        // The empty create record is skipped: no repaint, no delay.
        QCOMPARE(trace.steps.last(), QStringLiteral("wait 400"));
        qDeleteAll(log);
    }

    void emptyLogShowsTheBlankPageAndEnds()
    {
        QList<CBasicWork *> log;
        CPlayBackThread thread(nullptr, nullptr, &log);
        Trace trace;
        trace.attach(thread);
        thread.start();
        QVERIFY(thread.wait(5000));
        QCOMPARE(trace.steps, QStringList{"paint 1"});
    }

    void pauseHoldsAndStopEndsAfterTheStep()
    {
        QList<CBasicWork *> log;
        log << new CWorkCreate(pencilStroke(200));
        CPlayBackThread thread(nullptr, nullptr, &log);
        QAtomicInt points = 0;
        thread.setSleeper([&points](int) { points.fetchAndAddRelaxed(1); QThread::msleep(1); });
        thread.start();
        QTRY_VERIFY(points.loadRelaxed() > 5);
        thread.toPause(true);
        QTest::qWait(50);
        const int held = points.loadRelaxed();
        QTest::qWait(100);
        QVERIFY(points.loadRelaxed() <= held + 1);
        QVERIFY(thread.isRunning());
        thread.toSetMustEnd(true);
        thread.toPause(false);
        QVERIFY(thread.wait(2000));
        QVERIFY(points.loadRelaxed() < 200);
        qDeleteAll(log);
    }

    // Pages played for each mode, from a given start page of five.
    void pagesVisited_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("single") << 0 << false << 2 << QList<int>{2};
        QTest::newRow("continuous") << 1 << false << 2 << QList<int>{2, 3, 4};
        QTest::newRow("continuous on the last page") << 1 << false << 4 << QList<int>{4};
        QTest::newRow("loop") << 0 << true << 3 << QList<int>{3, 4, 0, 1, 2, 3};
    }

    void pagesVisited()
    {
        QFETCH(int, style);
        QFETCH(bool, loop);
        QFETCH(int, start);
        QFETCH(QList<int>, pages);
        WiredBoard w(WiredBoard::NoLanguage);
        TPageAttrList *list = w.manager->getPagesList();
        while (list->getCount() < 5)
            list->AddPage(new TPageAttr(QColor(Qt::white)));
        for (int i = 0; i < 5; ++i)
            list->getPageAttr(i)->getPlayWorkList()->append(new CWorkCreate(straightLine()));
        list->setCurrent(start);
        TkbNowSystemConfig *config = w.manager->getNowSystemConfig();
        config->playBackStyle = style;
        config->playBackLoop = loop;
        config->playBackSpeed = 2;

        CPlayBackCtrl *ctrl = w.manager->toCreatePlayBackCtrlManage();
        ctrl->toSetNowSystemConfig(config);
        ctrl->toSetGolbalManager(w.manager);
        ctrl->toSetPagesList(list);
        QList<int> visited;
        // The UI manager turns the end notice (0, 83) into this call.
        w.ui.onMessage = [&w](int target, int code) {
            if (target == 0 && code == 83)
                w.manager->toOnePlayBackEnd_Doing();
        };
        connect(ctrl, &CPlayBackCtrl::pageStarted, this, [&visited](int index) { visited << index; });
        ctrl->toCreateThread();
        ctrl->toStart();
        QTRY_VERIFY_WITH_TIMEOUT(visited.size() >= pages.size() || !w.manager->getPlayBackCtrlManage(), 30000);
        if (loop) {
            QVERIFY(w.manager->getPlayBackCtrlManage());
            ctrl->toStop();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!w.manager->getPlayBackCtrlManage(), 30000);
        QCOMPARE(visited.mid(0, pages.size()), pages);
        if (!loop)
            QCOMPARE(visited.size(), pages.size());
        QVERIFY(w.ui.has(0, 86));
    }

    void pageCommandsInContinuousPlay()
    {
        WiredBoard w(WiredBoard::NoLanguage);
        TPageAttrList *list = w.manager->getPagesList();
        while (list->getCount() < 3)
            list->AddPage(new TPageAttr(QColor(Qt::white)));
        list->setCurrent(0);
        w.manager->getNowSystemConfig()->playBackStyle = 1;
        CPlayBackCtrl ctrl;
        ctrl.toSetNowSystemConfig(w.manager->getNowSystemConfig());
        ctrl.toSetPagesList(list);
        ctrl.toCreateThread();
        QVERIFY(!ctrl.toGetCanFirst());
        QVERIFY(!ctrl.toGetCanPre());
        QVERIFY(ctrl.toGetCanNext());
        ctrl.toLastPage();
        QCOMPARE(ctrl.getNowPageIndex(), 2);
        QVERIFY(ctrl.getbChange());
        QVERIFY(!ctrl.toGetCanNext());
        QVERIFY(!ctrl.toGetCanLast());
        QVERIFY(ctrl.toGetCanPre());
        // Single play offers every page command.
        w.manager->getNowSystemConfig()->playBackStyle = 0;
        QVERIFY(ctrl.toGetCanNext());
        ctrl.toStop();
    }

    void menuFollowsTheConfiguration()
    {
        WiredBoard w(WiredBoard::NoLanguage);
        TkbNowSystemConfig *config = w.manager->getNowSystemConfig();
        config->playBackSpeed = 1;
        config->playBackPosition = 2;
        CPlayBackMenu menu(w.manager);
        QMenu *m = menu.getMenu();
        QVERIFY(m->findChild<QAction *>("action_Speed2")->isChecked());
        QVERIFY(m->findChild<QAction *>("action_RightBottom")->isChecked());
        QVERIFY(m->findChild<QAction *>("action_SinglePlay")->isChecked());
        // Without a language file the key shows, marked.
        QCOMPARE(m->findChild<QAction *>("action_LoopPlay")->text(), QStringLiteral("action_LoopPlay???"));
        m->findChild<QAction *>("action_Speed3")->trigger();
        QCOMPARE(config->playBackSpeed, 2);
        m->findChild<QAction *>("action_ContinuousPlay")->trigger();
        QCOMPARE(config->playBackStyle, 1);
        m->findChild<QAction *>("action_LoopPlay")->trigger();
        QVERIFY(config->playBackLoop);
        m->findChild<QAction *>("action_LeftTop")->trigger();
        QCOMPARE(config->playBackPosition, 0);
        QVERIFY(w.ui.has(0, 84));
        // No playback open: Play opens it.
        m->findChild<QAction *>("action_Play")->trigger();
        QVERIFY(w.ui.has(0, 82));
    }

    void controlBarCorners_data()
    {
        QTest::addColumn<int>("corner");
        QTest::addColumn<QPoint>("expected"); // in terms of W - w, H - h
        QTest::newRow("left top") << 0 << QPoint(50, 50);
        QTest::newRow("left bottom") << 1 << QPoint(50, -50);
        QTest::newRow("right bottom") << 2 << QPoint(0, -50);
        QTest::newRow("right top") << 3 << QPoint(0, 50);
    }

    void controlBarCorners()
    {
        QFETCH(int, corner);
        QFETCH(QPoint, expected);
        WiredBoard w(WiredBoard::NoLanguage);
        w.manager->getNowSystemConfig()->playBackPosition = corner;
        CPlayBackFrm frm;
        frm.toSetGolbalManager(w.manager);
        QWidget *bar = frm.getControlBar();
        const int W = frm.getLabelPaintBox()->width();
        const int H = frm.getLabelPaintBox()->height();
        const int x = expected.x() == 0 ? W - bar->width() : expected.x();
        const int y = expected.y() < 0 ? H - bar->height() + expected.y() : expected.y();
        QCOMPARE(bar->pos(), QPoint(x, y));
        QCOMPARE(bar->parentWidget(), frm.getLabelPaintBox());
        w.manager->setPlayBackPaintBox(nullptr);
    }

    // Replaying a page of 200 texts: each step draws on the board's thread
    // only what the step added (a text's picture, made off that thread, or
    // its cheap form until it is ready) over the page kept from the step
    // before; steps that move texts draw the others from their pictures.
    void eachStepsWorkOnTheBoardIsBounded()
    {
        RenderQueue::instance().clear();
        QList<CBasicWork *> log;
        const int texts = 200;
        for (int i = 0; i < texts; ++i)
            log << new CWorkCreate(richText(i));
        int first = 0;
        for (int i = 0; i < 3; ++i)
            log << new CWorkMove(1, 5, 5, &first);
        CPlayBackFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        PaintWatch watch(&frm);
        CPlayBackThread thread(&frm, nullptr, &log);
        QVERIFY(playPaced(thread, watch, 300000));
        QVERIFY(watch.paints >= texts);
        // No text is laid out or drawn on the board's thread.
        QCOMPARE(watch.mostDrawn, 0);
        // Moves draw every text again, from pictures; nothing more.
        QVERIFY(watch.mostNew <= texts);
        // Drawing 200 costly texts anew at every step took seconds; a step
        // now copies the page kept and draws pictures (under 70 ms measured
        // on a loaded machine, the moves included). Generous room.
        QVERIFY2(watch.worstMs < 400, qPrintable(QStringLiteral("%1 ms").arg(watch.worstMs)));

        // A paint that a picture made brings lets the thread go on without
        // waiting for its own step's paint: the last step's paint may still
        // be due, and ask for the moved text's picture.
        QCoreApplication::processEvents();
        QTRY_VERIFY(frm.getPaintMode() == 0);
        // Once the pictures are made, the page shows every text whole.
        QVERIFY(RenderQueue::instance().waitForIdle(60000));
        QCoreApplication::processEvents();
        frm.toPaintRequest(1, 0);
        QTRY_VERIFY(frm.getPaintMode() == 0);
        QCOMPARE(frm.lastPaintWork().cheap, 0);
        QCOMPARE(frm.lastPaintWork().kept + frm.lastPaintWork().fromPicture, texts);
        qDeleteAll(log);
    }

    // An object whose picture is still being made shows a cheap form of
    // itself; the page kept for the steps after it never holds that form,
    // so once the picture is made the page shows the object whole.
    void cheapFormsGiveWayToPictures_data()
    {
        QTest::addColumn<int>("object");
        QTest::newRow("photograph") << 0;
        QTest::newRow("costly symbol") << 1;
    }

    void cheapFormsGiveWayToPictures()
    {
        QFETCH(int, object);
        RenderQueue::instance().clear();
        QList<CBasicWork *> log;
        log << new CWorkCreate(object == 0 ? photograph(QColor(200, 30, 40), QRect(120, 90, 300, 200))
                                           : costlySymbol());
        // A step after it, drawn over the page kept.
        log << new CWorkCreate(straightLine());
        CPlayBackFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        PaintWatch watch(&frm);
        CPlayBackThread thread(&frm, nullptr, &log);
        QVERIFY(playPaced(thread, watch, 60000));
        // The object was shown in its cheap form first.
        QVERIFY(watch.cheap > 0);
        QVERIFY(RenderQueue::instance().waitForIdle(60000));

        // What the page is, drawn whole, and its background alone.
        TPageAttr *page = frm.getPageAttri();
        QVERIFY(page);
        QImage background(frm.size(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&background);
            page->toDrawBK(&p, QRectF(0, 0, frm.width(), frm.height()));
        }
        QImage whole = background;
        {
            QPainter p(&whole);
            p.setRenderHint(QPainter::Antialiasing);
            for (FigureContainer *fc : *page->getFCList())
                fc->toDraw(&p, false, nullptr);
        }
        const int ink = differing(whole, background);
        QVERIFY2(ink > 1000, qPrintable(QString::number(ink)));
        const auto shown = [&frm] {
            QImage image(frm.size(), QImage::Format_ARGB32_Premultiplied);
            frm.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            return image;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(differing(shown(), whole) <= ink / 100,
                                  qPrintable(QStringLiteral("%1 of %2 pixels differ")
                                                 .arg(differing(shown(), whole))
                                                 .arg(ink)),
                                  10000);
        qDeleteAll(log);
    }
};

QTEST_MAIN(TestPlayBack)
#include "tst_playback.moc"
