/*
 * Holds the tools that need more than a kind and a bar. They keep the same bracket, but store a
 * shape or eraser type, send a second UI message or end the change with other flags. The
 * right-click call stands apart, as it uses no bracket.
 */
#include "engine/commands/CDrawMenuCallBack.h"

#include "services/SendRightMouse.h"
#include "services/TkbNowSystemConfig.h"

CDrawMenuCallBack::CDrawMenuCallBack()
    : m_rightMouse(new SendRightMouse(nullptr))
{
}

CDrawMenuCallBack::~CDrawMenuCallBack()
{
    delete m_rightMouse;
}

void CDrawMenuCallBack::chooseShape(int shape)
{
    toDoChangeStart(true, true, true, true);
    LoadSystemConfig(10);
    // The shape id goes in after the kind, so the bar sees the new shape.
    if (shape != 0 && m_config)
        m_config->shapeStyle = shape;
    sendUI(3, 8, 10, shape == 45 ? 1 : 0);
    toDoChangeEnd(true, true, false, false);
}

void CDrawMenuCallBack::chooseEraser(int type)
{
    toDoChangeStart(true, true, true, true);
    LoadSystemConfig(73);
    // Stored before sendUI, so whatever reads the configuration on that message finds the new
    // type. Without a configuration the message is still sent.
    if (m_config)
        m_config->eraserKind = type;
    sendUI(3, 60);
    toDoChangeEnd(true, true, false, false);
}

void CDrawMenuCallBack::LinesCurve_CallBack()
{
    toDoChangeStart(true, true, true, true);
    LoadSystemConfig(12);
    sendUI(3, 8, 12);
    // The elastic line follows the pointer between clicks.
    toDoChangeEnd(true, true, false, true);
}

void CDrawMenuCallBack::Pie_CallBack()
{
    toDoChangeStart(true, true, true, true);
    LoadSystemConfig(13);
    sendUI(3, 8, 13);
    sendUI(3, 9, 1);
    toDoChangeEnd(true, true, false, false);
}

void CDrawMenuCallBack::Bar_CallBack()
{
    toDoChangeStart(true, true, true, true);
    LoadSystemConfig(14);
    sendUI(3, 8, 14);
    sendUI(3, 9, 1);
    toDoChangeEnd(true, true, false, false);
}

void CDrawMenuCallBack::Text_CallBack()
{
    toDoChangeStart(true, true, true, true);
    LoadSystemConfig(16);
    sendUI(3, 8, 16);
    sendUI(3, 9, 1);
    toDoChangeEnd(true, true, false, false);
}

void CDrawMenuCallBack::OneRightClick_CallBack()
{
    // Loads the same kind as Select_CallBack but sends no UI message. setRun is called only while
    // isRun is false, so repeated clicks do not start it twice.
    LoadSystemConfig(71);
    if (!SendRightMouse::isRun())
        SendRightMouse::setRun();
}
