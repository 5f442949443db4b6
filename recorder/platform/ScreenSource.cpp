/*
 * Chooses the screen source the process uses and draws a synthetic desktop for runs without a real
 * one. The synthetic picture depends on a grab counter and not on the clock: each grab that yields
 * pixels advances the counter, which moves the bar and, unless a position was set, the cursor. A
 * caller that only asks for the cursor therefore sees it stand still.
 */
#include "recorder/platform/ScreenSource.h"
#include "recorder/platform/X11ScreenSource.h"

#include <QPainter>
#include <QRegularExpression>

namespace {
ScreenSource *g_override = nullptr;
}

ScreenSource *ScreenSource::instance()
{
    if (g_override)
        return g_override;
    // Chosen on the first call that finds no override and then kept, so later changes to the
    // environment have no effect.
    static ScreenSource *own = nullptr;
    if (!own) {
        const QString fake = qEnvironmentVariable("LUMENTA_RECORDER_FAKE_SCREEN");
        if (!fake.isEmpty()) {
            QSize size(1280, 800);
            const QRegularExpression re(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"));
            const auto m = re.match(fake);
            // "640x480" sets that size; other non-empty values, such as "1", keep 1280x800.
            if (m.hasMatch())
                size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
            own = new FakeScreenSource(size);
        } else {
            own = new X11ScreenSource;
        }
    }
    return own;
}

void ScreenSource::setInstance(ScreenSource *source)
{
    g_override = source;
}

FakeScreenSource::FakeScreenSource(QSize desktop)
    : m_desktop(desktop)
{
    // A plain arrow: white body, black outline, opaque, as cursors are drawn.
    QImage arrow(12, 19, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; zero makes everything outside the arrow transparent.
    arrow.fill(0);
    QPainter p(&arrow);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPoint pts[] = {QPoint(0, 0), QPoint(0, 16), QPoint(4, 12), QPoint(7, 18),
                          QPoint(9, 17), QPoint(6, 11), QPoint(11, 11)};
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPolygon(pts, 7);
    p.end();
    m_cursor = arrow;
}

QImage FakeScreenSource::grabRect(const QRect &rect)
{
    const QRect inside = rect.intersected(QRect(QPoint(0, 0), m_desktop));
    QImage img(inside.size(), QImage::Format_RGB32);
    // A rectangle wholly off the desktop gives a null image and leaves the counter alone.
    if (img.isNull())
        return img;
    // On a desktop 1280 wide the bar moves 16 pixels a grab and is back at 0 after 80 grabs.
    const int bar = (m_tick * 16) % qMax(1, m_desktop.width());
    ++m_tick;
    for (int y = 0; y < img.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        const int gy = inside.y() + y;
        for (int x = 0; x < img.width(); ++x) {
            const int gx = inside.x() + x;
            if (gx >= bar && gx < bar + 40)
                line[x] = qRgb(220, 40, 40);
            else
                line[x] = qRgb((gx * 255) / qMax(1, m_desktop.width()),
                               (gy * 255) / qMax(1, m_desktop.height()), 128);
        }
    }
    return img;
}

QImage FakeScreenSource::cursorImage()
{
    return m_cursor;
}

QPoint FakeScreenSource::cursorPos()
{
    if (m_fixedPos)
        return m_pos;
    // After 10 grabs step is 70, which puts the cursor at (70, 23).
    const int step = m_tick * 7;
    return QPoint(step % qMax(1, m_desktop.width()), (step / 3) % qMax(1, m_desktop.height()));
}
