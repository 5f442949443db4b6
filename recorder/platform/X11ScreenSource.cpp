#include "recorder/platform/X11ScreenSource.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {
// A busy X server can turn a connection away for a moment (EAGAIN on
// connect, seen under Xvfb): retry briefly before recording without a cursor.
Display *openDisplay()
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (Display *dpy = XOpenDisplay(nullptr))
            return dpy;
        QThread::msleep(20);
    }
    return nullptr;
}
} // namespace

X11ScreenSource::X11ScreenSource()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    Display *dpy = openDisplay();
    if (!dpy)
        return;
    m_display = dpy;
    int eventBase = 0, errorBase = 0;
    m_hasXFixes = XFixesQueryExtension(dpy, &eventBase, &errorBase);
}

X11ScreenSource::~X11ScreenSource()
{
    if (m_display)
        XCloseDisplay(static_cast<Display *>(m_display));
}

QImage X11ScreenSource::grabRect(const QRect &rect)
{
    QScreen *screen = QGuiApplication::screenAt(rect.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QImage();
    // The root window is grabbed in the coordinates of the screen it belongs to.
    const QRect geo = screen->geometry();
    const QPixmap pix = screen->grabWindow(0, rect.x() - geo.x(), rect.y() - geo.y(),
                                           rect.width(), rect.height());
    QImage img = pix.toImage();
    img.setDevicePixelRatio(1.0);
    if (img.format() != QImage::Format_RGB32)
        img = img.convertToFormat(QImage::Format_RGB32);
    return img;
}

QImage X11ScreenSource::cursorImage()
{
    if (!m_display || !m_hasXFixes)
        return QImage();
    XFixesCursorImage *cur = XFixesGetCursorImage(static_cast<Display *>(m_display));
    if (!cur)
        return QImage();
    QImage img;
    if (cur->width > 0 && cur->height > 0 && cur->width <= 512 && cur->height <= 512) {
        img = QImage(cur->width, cur->height, QImage::Format_ARGB32);
        // XFixes hands each pixel out in an unsigned long, 64 bits wide on
        // this machine; the ARGB word is in its low 32 bits.
        const unsigned long *src = cur->pixels;
        for (int y = 0; y < cur->height; ++y) {
            quint32 *line = reinterpret_cast<quint32 *>(img.scanLine(y));
            for (int x = 0; x < cur->width; ++x)
                line[x] = static_cast<quint32>(src[y * cur->width + x] & 0xffffffffUL);
        }
    }
    XFree(cur);
    return img;
}

QPoint X11ScreenSource::cursorPos()
{
    return QCursor::pos();
}

QSize X11ScreenSource::desktopSize()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualSize() : QSize();
}
