#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

// What the recorder needs of the desktop: pixels of a rectangle, the current
// cursor picture and the mouse position. On X11 the pixels come from Qt's
// screen grab and the cursor from XFixes; headless tests use a synthetic
// desktop, chosen by LUMENTA_RECORDER_FAKE_SCREEN ("1" or "<w>x<h>").
class ScreenSource
{
public:
    virtual ~ScreenSource() = default;

    // Desktop pixels inside rect (global coordinates) as Format_RGB32. The
    // result may be smaller than rect where rect leaves the desktop.
    virtual QImage grabRect(const QRect &rect) = 0;
    // The cursor picture as Format_ARGB32 words 0xAARRGGBB exactly as the
    // platform delivers them (XFixes: premultiplied); null when there is none.
    virtual QImage cursorImage() = 0;
    virtual QPoint cursorPos() = 0;
    virtual QSize desktopSize() = 0;

    // The source of this process; the fake when the environment asks for it.
    static ScreenSource *instance();
    // Tests put their own source in place (not owned); null restores.
    static void setInstance(ScreenSource *source);
};

// A synthetic desktop: a gradient with a bar that moves on every grab, and a
// small arrow cursor that walks across it.
class FakeScreenSource : public ScreenSource
{
public:
    explicit FakeScreenSource(QSize desktop = QSize(1280, 800));

    QImage grabRect(const QRect &rect) override;
    QImage cursorImage() override;
    QPoint cursorPos() override;
    QSize desktopSize() override { return m_desktop; }

    void setCursor(const QImage &cursor) { m_cursor = cursor; }
    void setCursorPos(QPoint pos) { m_pos = pos; m_fixedPos = true; }

private:
    QSize m_desktop;
    QImage m_cursor;
    QPoint m_pos;
    bool m_fixedPos = false;
    int m_tick = 0;
};
