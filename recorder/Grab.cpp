/*
 * Captures a rectangle of the desktop through ScreenSource, pastes the mouse cursor into it and
 * queues the result for a consumer. setRect() has to come before screen(), which appends one heap
 * image; headFrame() and takeFrame() work at the other end under the same lock. Whoever takes a
 * frame must delete it, and the destructor deletes those left over.
 */
#include "recorder/Grab.h"
#include "recorder/platform/ScreenSource.h"

#include <QMutexLocker>
#include <QPainter>

Grab::Grab()
    : m_frames(new QQueue<QImage *>)
{
}

Grab::~Grab()
{
    QMutexLocker lock(&m_mutex);
    qDeleteAll(*m_frames);
    delete m_frames;
}

void Grab::setRect(int x, int y, int w, int h)
{
    m_x = x;
    m_y = y;
    m_w = w;
    m_h = h;
}

void Grab::screen()
{
    // The grab runs before the lock is taken, so a slow capture does not hold up the consumer.
    QImage *frame = new QImage(getCursorImage(m_x, m_y, m_w, m_h));
    QMutexLocker lock(&m_mutex);
    m_frames->enqueue(frame);
}

QImage *Grab::headFrame()
{
    QMutexLocker lock(&m_mutex);
    return m_frames->isEmpty() ? nullptr : m_frames->head();
}

QImage *Grab::takeFrame()
{
    QMutexLocker lock(&m_mutex);
    return m_frames->isEmpty() ? nullptr : m_frames->dequeue();
}

int Grab::queuedFrames()
{
    QMutexLocker lock(&m_mutex);
    return m_frames->size();
}

QPixmap Grab::qt_mac_grabScreenRect_10_6(const QRect &rect)
{
    return QPixmap::fromImage(ScreenSource::instance()->grabRect(rect));
}

QPixmap Grab::grabWindow(WId window, int x, int y, int w, int h)
{
    Q_UNUSED(window);
    return qt_mac_grabScreenRect_10_6(QRect(x, y, w, h));
}

QPixmap Grab::getCursorPixmap(int x, int y, int w, int h)
{
    return QPixmap::fromImage(getCursorImage(x, y, w, h));
}

QImage Grab::getCursorImage(int x, int y, int w, int h)
{
    ScreenSource *src = ScreenSource::instance();
    const QImage cursor = src->cursorImage();
    // The writers read every frame as exactly w x h, so a rectangle that
    // leaves the desktop is filled out here.
    QImage frame = fitFrame(src->grabRect(QRect(x, y, w, h)), w, h);
    pasteCursor(frame, cursor, src->cursorPos(), QPoint(x, y));
    return frame;
}

void Grab::pasteCursor(QImage &frame, const QImage &cursor, QPoint mouse, QPoint origin)
{
    if (cursor.isNull() || frame.isNull())
        return;
    const QImage cur = cursor.format() == QImage::Format_ARGB32
                           ? cursor
                           : cursor.convertToFormat(QImage::Format_ARGB32);
    const int w = frame.width();
    const int h = frame.height();
    for (int cx = 0; cx < cur.width(); ++cx) {
        for (int cy = 0; cy < cur.height(); ++cy) {
            // The position is relative to the frame. With the mouse at (100, 50) and the origin at
            // (90, 40), cursor pixel (0, 0) lands on (6, 7).
            const int dx = mouse.x() + cx - origin.x() - 4;
            const int dy = mouse.y() + cy - origin.y() - 3;
            if (dx < 0 || dx >= w || dy < 0 || dy >= h)
                continue;
            const quint32 v = reinterpret_cast<const quint32 *>(cur.constScanLine(cy))[cx];
            if (v == 0)
                continue;
            // Pixels replace the screen, they are not blended. Black counts only when fully
            // opaque: 0x80000000 leaves the frame's pixel as it was.
            const bool coloured = (v & 0x00ffffffu) != 0;
            const bool opaqueBlack = v == 0xff000000u;
            if (coloured || opaqueBlack)
                reinterpret_cast<quint32 *>(frame.scanLine(dy))[dx] = v;
        }
    }
}

QImage Grab::fitFrame(const QImage &image, int w, int h)
{
    QImage src = image;
    // The row copy below and pasteCursor() both rely on 4 bytes a pixel.
    if (!src.isNull() && src.format() != QImage::Format_RGB32
        && src.format() != QImage::Format_ARGB32
        && src.format() != QImage::Format_ARGB32_Premultiplied)
        src = src.convertToFormat(QImage::Format_RGB32);
    if (!src.isNull() && src.width() == w && src.height() == h)
        return src;
    // A zero or negative side gives a null image, which is returned as it is and which
    // pasteCursor() skips.
    QImage out(qMax(w, 0), qMax(h, 0), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    out.fill(qRgb(0, 0, 0));
    if (!src.isNull()) {
        // Copies from the top-left corner. A 700 x 600 source for an 800 x 600 frame gives cw =
        // 700, and the right 100 columns stay black.
        const int cw = qMin(w, src.width());
        const int ch = qMin(h, src.height());
        for (int y = 0; y < ch; ++y)
            memcpy(out.scanLine(y), src.constScanLine(y), size_t(cw) * 4);
    }
    return out;
}
