#pragma once

#include <QImage>
#include <QRect>

#include <functional>

// Pictures of the live desktop for the screen tools. On X11 the toolkit reads
// the root window; tests and headless runs put their own picture in place of
// the desktop with setSource.
namespace DesktopGrab {

// The desktop's extent in global coordinates (all screens).
QRect desktopRect();
// The desktop's pixels inside `area` (global coordinates; an empty area
// means the whole desktop), without the pointer. Parts outside the desktop
// are black.
QImage grab(const QRect &area = QRect());

// Replaces the desktop with a picture of one's own: the source gets the
// requested area and returns its pixels. An empty function restores the
// real desktop.
using Source = std::function<QImage(const QRect &area)>;
void setSource(Source source);
// A source that serves `desktop` as the whole desktop.
Source fromPicture(const QImage &desktop);

} // namespace DesktopGrab
