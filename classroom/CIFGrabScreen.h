#pragma once

#include "classroom/CGrabScreen.h"

class CGrabScreenimpl;

// What the capture commands hold for one capture: makes the capture dialog
// (which takes its still of the desktop at once) and runs one operation.
class CIFGrabScreen : public CGrabScreen
{
public:
    CIFGrabScreen();
    ~CIFGrabScreen() override;

    QImage grabScreen() override;
    QImage grabRect() override;
    QImage grabPolygon() override;

    CGrabScreenimpl *dialog() const { return m_impl; }

private:
    QImage run(int mode);

    CGrabScreenimpl *m_impl;
};
