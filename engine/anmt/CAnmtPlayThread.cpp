/*
 * Renders a page's reveal animations into images on a worker thread and shows them on the canvas.
 * The constructor clones the objects and records and makes a player for each record with a known
 * effect. run schedules the players one after another, then renders and emits a frame per round
 * until the time is up or m_mustEnd is set. All players draw into the one m_frame, in list order,
 * so each sees what earlier ones left there.
 */
#include "engine/anmt/CAnmtPlayThread.h"

#include "document/CAnmtAttri.h"
#include "document/FigureContainer.h"
#include "document/TPageAttr.h"
#include "engine/QPaintbox.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {
qint64 monotonicMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

// The painter ends on return, which matters because toDrawAnmt then opens its own on the same
// image.
void drawWhole(FigureContainer *object, QImage *image)
{
    QPainter painter(image);
    painter.setRenderHint(QPainter::Antialiasing);
    object->toDraw(&painter, false, nullptr);
}
}

// The pointers are borrowed; CAnmtPlayThread owns what they point to and deletes the players
// first.
CAnmtBasicClass::CAnmtBasicClass(const RAnmtPlayRecord &r)
    : m_record(r.record)
    , m_object(r.object)
    , m_canvas(r.canvas)
    , m_image(r.image)
{
}

void CAnmtBasicClass::toCalPlayTimes(qint64 startMs)
{
    m_start = startMs;
    m_end = startMs + (m_record ? m_record->getAllPlayTime() : 0);
}

// With start 1000 and a play time of 2000, 1500 gives 0.25, 5000 gives 1 and 400 gives -0.3. A
// play time of zero is answered separately to avoid dividing by it.
double CAnmtBasicClass::getkTime(qint64 nowMs) const
{
    const int total = m_record ? m_record->getAllPlayTime() : 0;
    if (total <= 0)
        return nowMs >= m_start ? 1.0 : -1.0;
    return qMin(1.0, double(nowMs - m_start) / double(total));
}

int CAnmtBasicClass::option() const
{
    return m_record ? m_record->getPlayEffectAttri() : 0;
}

QRectF CAnmtBasicClass::objectRect() const
{
    return m_object ? m_object->getOnDrawSizeRect() : QRectF();
}

void CAnmtBasicClass::toDrawAnmt(qint64 nowMs)
{
    if (!m_object || !m_image)
        return;
    if (isPlayEnd(nowMs)) {
        drawWhole(m_object, m_image);
        return;
    }
    // Of the frame and its copy, just one gets the object. Copying rectangles across then either
    // uncovers the object or cuts a hole back to what lay beneath.
    QImage scratch = m_image->copy();
    if (revealsBeneath())
        drawWhole(m_object, m_image);
    else
        drawWhole(m_object, &scratch);
    QPainter painter(m_image);
    // Source mode replaces pixels. The scratch is already blended with the frame, so blending
    // again would thicken soft edges.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Before the start a negative k gives growing reveals a size of zero or less, so they are
    // skipped.
    for (const QRect &r : revealRects(getkTime(nowMs)))
        if (r.width() > 0 && r.height() > 0)
            painter.drawImage(r.topLeft(), scratch, r);
}

// Six strips grow together, side by side for option 1 and stacked otherwise. The strip size stays
// fractional so rounding does not add up: a width of 100 starts strips at 0, 17, 33, 50, 67 and
// 83.
QList<QRect> CAnmtBlinds::revealRects(double k) const
{
    const QRectF R = objectRect();
    QList<QRect> rects;
    if (option() == 1) {
        const double strip = qRound(R.width()) / 6.0;
        const int s = qRound(strip * k);
        for (int i = 0; i < 6; ++i)
            rects << QRect(qRound(R.x() + i * strip), qRound(R.y()), s, qRound(R.height()));
    } else {
        const double strip = qRound(R.height()) / 6.0;
        const int s = qRound(strip * k);
        for (int i = 0; i < 6; ++i)
            rects << QRect(qRound(R.x()), qRound(R.y() + i * strip), qRound(R.width()), s);
    }
    return rects;
}

// Options 1 to 4 grow from the bottom, top, left and right edge. For a top of 100, height 200 and
// k 0.25, option 1 gives a 50 high band starting at 250. Other options show nothing until the play
// time has ended.
QList<QRect> CAnmtEraser::revealRects(double k) const
{
    const QRectF R = objectRect();
    const int hh = qRound(k * R.height());
    const int ww = qRound(k * R.width());
    switch (option()) {
    case 1:
        return {QRect(qRound(R.x()), qRound(R.y() + R.height() - hh), qRound(R.width()), hh)};
    case 2:
        return {QRect(qRound(R.x()), qRound(R.y()), qRound(R.width()), hh)};
    case 3:
        return {QRect(qRound(R.x()), qRound(R.y()), ww, qRound(R.height()))};
    case 4:
        return {QRect(qRound(R.x() + R.width() - ww), qRound(R.y()), ww, qRound(R.height()))};
    default:
        return {};
    }
}

bool CAnmtRectangular::revealsBeneath() const
{
    return option() == 1;
}

// Option 2 grows from the centre, option 1 shrinks towards it: at k 0.25 a 200 wide object gives
// 50 or 150. Before the start, k -0.5 makes the closing hole 300 wide, which keeps the object
// hidden.
QList<QRect> CAnmtRectangular::revealRects(double k) const
{
    const QRectF R = objectRect();
    const int cx = qRound(R.x() + R.width() / 2);
    const int cy = qRound(R.y() + R.height() / 2);
    int rw = 0;
    int rh = 0;
    if (option() == 2) {
        rw = qRound(R.width() * k);
        rh = qRound(R.height() * k);
    } else if (option() == 1) {
        rw = qRound(std::fabs(R.width() - R.width() * k));
        rh = qRound(std::fabs(R.height() - R.height() * k));
    } else {
        return {};
    }
    return {QRect(cx - rw / 2, cy - rh / 2, rw, rh)};
}

CAnmtPlayThread::CAnmtPlayThread(QPaintbox *canvas)
    : QThread(nullptr)
    , m_canvas(canvas)
    , m_clock(&monotonicMs)
{
    QSize size(1920, 1080);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        size = screen->geometry().size();
    m_frame = QImage(size, QImage::Format_ARGB32);
    m_background = QImage(size, QImage::Format_ARGB32);
    m_background.fill(Qt::white);

    TPageAttr *page = canvas ? canvas->getPageAttri() : nullptr;
    if (page) {
        QPainter painter(&m_background);
        page->toDrawBK(&painter, QRectF(0, 0, canvas->width(), canvas->height()));
    }
    // Copies of the objects and their records: the GUI thread keeps the page.
    const QList<FigureContainer *> source = page ? *page->getFCList() : QList<FigureContainer *>();
    for (FigureContainer *fc : source) {
        if (!fc)
            continue;
        FigureContainer *copy = fc->Clone();
        m_objects << copy;
        const QList<CAnmtAttri *> records =
            fc->getAnmtAttriManage() ? fc->getAnmtAttriManage()->getAnmtList() : QList<CAnmtAttri *>();
        // Objects without records are drawn whole in each frame, beneath the animated ones.
        if (records.isEmpty()) {
            m_still << copy;
            continue;
        }
        for (CAnmtAttri *record : records) {
            CAnmtAttri *own = record->Clone();
            m_records << own;
            m_allPlayTime += own->getAllPlayTime();
            if (CAnmtBasicClass *player =
                    toCreateOneAnmtPlayObj(RAnmtPlayRecord{canvas, own, copy, &m_frame}))
                m_players << player;
        }
    }

    // The signal comes from the worker, but this object lives in the thread that created it, so
    // the queued handler paints there. The canvas receives a pointer, so the image has to be a
    // member that outlives the handler.
    connect(this, &CAnmtPlayThread::frameReady, this, [this](const QImage &frame) {
        m_shown = frame;
        if (m_canvas)
            m_canvas->PaintRegion6(QRegion(0, 0, m_canvas->width(), m_canvas->height()), &m_shown);
    }, Qt::QueuedConnection);
    connect(this, &CAnmtPlayThread::playEnded, this, [this]() {
        if (m_canvas)
            m_canvas->PaintRegion1(0, 0, m_canvas->width(), m_canvas->height());
    }, Qt::QueuedConnection);
}

// The worker must have stopped before anything is freed, since renderFrame uses all these lists.
// The wait lasts about one frame step at most, plus the drawing.
CAnmtPlayThread::~CAnmtPlayThread()
{
    m_mustEnd = true;
    wait();
    // The canvas must not keep showing a frame that is about to go.
    if (m_canvas && m_canvas->getPaintMode() == 6)
        m_canvas->PaintRegion1(0, 0, m_canvas->width(), m_canvas->height());
    qDeleteAll(m_players);
    qDeleteAll(m_records);
    qDeleteAll(m_objects);
}

// The caller owns the result, which is null for a missing record or an effect other than 1, 2 or
// 5.
CAnmtBasicClass *CAnmtPlayThread::toCreateOneAnmtPlayObj(const RAnmtPlayRecord &r)
{
    if (!r.record)
        return nullptr;
    switch (r.record->getPlayEffect()) {
    case 1:
        return new CAnmtBlinds(r);
    case 2:
        return new CAnmtEraser(r);
    case 5:
        return new CAnmtRectangular(r);
    default:
        return nullptr;
    }
}

// Each player starts where the one before ends: from 1000, play times of 500 and 300 give 1000 to
// 1500 and 1500 to 1800.
void CAnmtPlayThread::toSchedule(qint64 startMs)
{
    m_startMs = startMs;
    m_endMs = startMs + m_allPlayTime;
    qint64 at = startMs;
    for (CAnmtBasicClass *player : std::as_const(m_players)) {
        player->toCalPlayTimes(at);
        at = player->getEnd();
    }
}

const QImage &CAnmtPlayThread::renderFrame(qint64 nowMs)
{
    m_frame = m_background.copy();
    for (FigureContainer *fc : std::as_const(m_still))
        drawWhole(fc, &m_frame);
    for (CAnmtBasicClass *player : std::as_const(m_players))
        player->toDrawAnmt(nowMs);
    return m_frame;
}

void CAnmtPlayThread::run()
{
    // Scheduling comes first because it sets m_endMs, which the loop tests. Each frame uses the
    // current time, so slow drawing lowers the frame rate and does not stretch the animation.
    toSchedule(m_clock());
    for (qint64 now = m_clock(); now < m_endMs && !m_mustEnd; now = m_clock()) {
        // A copy goes to the canvas, so the next frame never draws into the
        // one being shown.
        emit frameReady(renderFrame(now).copy());
        toSleep(FrameStepMs);
    }
    // Also sent when the loop was cut short, so the canvas is repainted either way.
    emit playEnded();
}
