#include "classroom/DesktopGrab.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace {
DesktopGrab::Source &source()
{
    static DesktopGrab::Source s;
    return s;
}
} // namespace

QRect DesktopGrab::desktopRect()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

QImage DesktopGrab::grab(const QRect &area)
{
    const QRect want = area.isEmpty() ? desktopRect() : area;
    if (source())
        return source()(want);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || want.isEmpty())
        return QImage();
    // Window 0 is the root window: the whole desktop as the user sees it.
    QImage shot = screen->grabWindow(0, want.x(), want.y(), want.width(), want.height()).toImage();
    if (shot.size() == want.size())
        return shot;
    // Off the desktop's edge or on a platform without grabs: keep the asked
    // size so callers can rely on it.
    QImage sized(want.size(), QImage::Format_RGB32);
    sized.fill(Qt::black);
    if (!shot.isNull()) {
        QPainter p(&sized);
        p.drawImage(0, 0, shot);
    }
    return sized;
}

void DesktopGrab::setSource(Source s)
{
    source() = std::move(s);
}

DesktopGrab::Source DesktopGrab::fromPicture(const QImage &desktop)
{
    return [desktop](const QRect &area) {
        QImage out(area.size(), QImage::Format_RGB32);
        out.fill(Qt::black);
        QPainter p(&out);
        p.drawImage(QPoint(0, 0), desktop, area);
        return out;
    };
}
