/*
 * Switches tools in a fixed order: the change bracket opens, the configuration loads the tool's
 * kind, sendUI reports the bar, and the bracket closes.
 */
#include "engine/commands/CDrawMenuCallBack.h"

#include "engine/QPaintbox.h"

void CDrawMenuCallBack::chooseTool(int kind, int bar)
{
    toDoChangeStart(true, true, true, true);
    LoadSystemConfig(kind);
    sendUI(3, 8, bar);
    toDoChangeEnd(true, true, false, false);
}

void CDrawMenuCallBack::Pencil_CallBack(bool showBar)
{
    toDoChangeStart(true, true, true, true);
    LoadSystemConfig(1);
    if (showBar)
        sendUI(3, 8, 1);
    else
        sendUI(3, 9, 1);
    toDoChangeEnd(true, true, false, false);
}

void CDrawMenuCallBack::Select_CallBack()
{
    toDoChangeStart(true, true, false, true);
    LoadSystemConfig(71);
    sendUI(3, 9, 1);
    // Either canvas may be null, so each is checked separately.
    if (m_paintBox)
        m_paintBox->toSetCanShowPopupMenu(true);
    if (isWindowMode() && m_winPaintBox)
        m_winPaintBox->toSetCanShowPopupMenu(true);
    toDoChangeEnd(true, true, false, false);
}
