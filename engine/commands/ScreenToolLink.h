#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

// The classroom screen tools live in a window subsystem above the engine;
// it installs here how the Tool menu's commands build its windows and grab
// the screen. Until it is installed the commands do nothing.
struct ScreenToolLink
{
    enum Tool { SpotLight, Curtain, Highlight, Blank, Random, Magnifier, Arrow };
    // Builds the tool's parentless window, not yet shown; `style` is the
    // curtain's (0 left and right, 1 up and down, 2 four sides).
    static std::function<QWidget *(Tool tool, int style)> create;
    // Things to do once the window is on screen (the spotlight paints
    // itself once and takes the focus).
    static std::function<void(Tool tool, QWidget *window)> shown;
    // A picture of the desktop: 0 the whole screen, 1 a rectangle the user
    // drags, 2 a free shape the user draws. A null image: cancelled.
    static std::function<QImage(int how)> grab;
};
