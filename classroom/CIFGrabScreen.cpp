#include "classroom/CIFGrabScreen.h"

#include "classroom/CGrabScreenimpl.h"
#include "engine/menus/ModalRun.h"

CIFGrabScreen::CIFGrabScreen() : m_impl(new CGrabScreenimpl(nullptr)) {}

CIFGrabScreen::~CIFGrabScreen()
{
    delete m_impl;
}

QImage CIFGrabScreen::grabScreen()
{
    return m_impl->grabScreen();
}

QImage CIFGrabScreen::run(int mode)
{
    m_impl->setMode(mode);
    if (ModalRun::execDialog(m_impl) != QDialog::Accepted)
        return QImage();
    return mode == 0 ? m_impl->grabRect() : m_impl->grabPolygon();
}

QImage CIFGrabScreen::grabRect()
{
    return run(0);
}

QImage CIFGrabScreen::grabPolygon()
{
    return run(1);
}
