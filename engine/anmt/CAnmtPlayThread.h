#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QThread>

#include <atomic>
#include <functional>

class CAnmtAttri;
class FigureContainer;
class QPaintbox;

// What a reveal player works with: the canvas, the animation record, the
// object and the frame image it draws into.
struct RAnmtPlayRecord
{
    QPaintbox *canvas = nullptr;
    CAnmtAttri *record = nullptr;
    FigureContainer *object = nullptr;
    QImage *image = nullptr;
};

// Reveals one object over its play time. Times are milliseconds on the
// animation's monotonic clock.
class CAnmtBasicClass
{
public:
    explicit CAnmtBasicClass(const RAnmtPlayRecord &r);
    virtual ~CAnmtBasicClass() = default;

    CAnmtAttri *getAnmtAttri() const { return m_record; }
    FigureContainer *getObject() const { return m_object; }
    void toCalPlayTimes(qint64 startMs);
    qint64 getStart() const { return m_start; }
    qint64 getEnd() const { return m_end; }
    bool isPlayEnd(qint64 nowMs) const { return m_start >= 0 && m_end < nowMs; }
    // Progress: 0 at the start, 1 at the end and after, negative before.
    double getkTime(qint64 nowMs) const;
    // Draws the object's state at `nowMs` into the frame image.
    void toDrawAnmt(qint64 nowMs);

    // The rectangles of the object revealed at progress k; for a closing
    // rectangle, the hole through which what lies beneath still shows.
    virtual QList<QRect> revealRects(double k) const = 0;
    // Whether the rectangles show what lies beneath instead of the object.
    virtual bool revealsBeneath() const { return false; }

protected:
    int option() const;
    QRectF objectRect() const;

private:
    CAnmtAttri *m_record = nullptr;
    FigureContainer *m_object = nullptr;
    QPaintbox *m_canvas = nullptr;
    QImage *m_image = nullptr;
    qint64 m_start = -1;
    qint64 m_end = -1;
};

class CAnmtBlinds : public CAnmtBasicClass
{
public:
    using CAnmtBasicClass::CAnmtBasicClass;
    QList<QRect> revealRects(double k) const override;
};

class CAnmtEraser : public CAnmtBasicClass
{
public:
    using CAnmtBasicClass::CAnmtBasicClass;
    QList<QRect> revealRects(double k) const override;
};

class CAnmtRectangular : public CAnmtBasicClass
{
public:
    using CAnmtBasicClass::CAnmtBasicClass;
    QList<QRect> revealRects(double k) const override;
    bool revealsBeneath() const override;
};

// Plays the reveal animations of the canvas's current page, one frame every
// 60 ms. It works on copies of the page's objects and background taken when
// it is created, so the page may change under it without harm.
class CAnmtPlayThread : public QThread
{
    Q_OBJECT
public:
    using Clock = std::function<qint64()>;

    explicit CAnmtPlayThread(QPaintbox *canvas);
    ~CAnmtPlayThread() override;

    static CAnmtBasicClass *toCreateOneAnmtPlayObj(const RAnmtPlayRecord &r);
    void toSetMustEnd(bool end) { m_mustEnd = end; }
    void toSleep(int ms) { QThread::msleep(ms); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    int getAllPlayTime() const { return m_allPlayTime; }
    const QList<CAnmtBasicClass *> &players() const { return m_players; }
    // Schedules the players from `startMs` on.
    void toSchedule(qint64 startMs);
    // Draws the frame for the moment `nowMs` into the frame image.
    const QImage &renderFrame(qint64 nowMs);

    static constexpr int FrameStepMs = 60;

signals:
    void frameReady(const QImage &frame);
    void playEnded();

protected:
    void run() override;

private:
    QPointer<QPaintbox> m_canvas;
    QImage m_frame;
    QImage m_background;
    // Shown by the canvas; touched only on the GUI thread.
    QImage m_shown;
    QList<FigureContainer *> m_objects;
    QList<CAnmtAttri *> m_records;
    QList<FigureContainer *> m_still;
    QList<CAnmtBasicClass *> m_players;
    int m_allPlayTime = 0;
    std::atomic<bool> m_mustEnd{false};
    Clock m_clock;
    qint64 m_startMs = 0;
    qint64 m_endMs = 0;
};
