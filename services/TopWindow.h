#pragma once

#include <Qt>

class QWidget;

// Window flags of the small tool windows that float over the board (the
// floating tool bar, the attribute frame).
namespace TopWindow {

// Gives `w` the window flags `flags`. Setting flags hides the native window
// and shows it again at once; a window manager that handles the hiding only
// after the new showing (openbox does, without a compositor) forgets the
// stay-on-top state the window was shown with, and the board covers it at
// the next click. So flags already in force change nothing, and a window
// that must change them is shown next in a new native window, which the
// late hiding of the old one cannot reach. Like QWidget::setWindowFlags,
// this leaves a visible window hidden until the caller shows it.
void setFlags(QWidget *w, Qt::WindowFlags flags);

// Whether `flags`, set on `w`, would leave its window as it is.
bool inForce(const QWidget *w, Qt::WindowFlags flags);

} // namespace TopWindow
