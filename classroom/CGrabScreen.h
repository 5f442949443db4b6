#pragma once

#include <QImage>

// A picture of the desktop three ways: the whole screen, a rectangle the user
// drags, or a free shape the user draws. A null image means the user
// cancelled; outside a free shape the pixels are transparent.
class CGrabScreen
{
public:
    virtual ~CGrabScreen() = default;
    virtual QImage grabScreen() = 0;
    virtual QImage grabRect() = 0;
    virtual QImage grabPolygon() = 0;
};
