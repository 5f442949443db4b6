#pragma once

#include "recorder/platform/ScreenSource.h"

// The desktop of the X server the application runs on.
class X11ScreenSource : public ScreenSource
{
public:
    X11ScreenSource();
    ~X11ScreenSource() override;

    QImage grabRect(const QRect &rect) override;
    QImage cursorImage() override;
    QPoint cursorPos() override;
    QSize desktopSize() override;

private:
    void *m_display = nullptr; // Display*, our own connection for XFixes
    bool m_hasXFixes = false;
};
