/*
 * Writes a screen layout to a temporary file, flushed so that Qt can read it by name.
 */
#include "tests/common/BoardScreen.h"

BoardScreen::BoardScreen()
{
    m_config.open();
    m_config.write(R"({"screens":[{"name":"board","x":0,"y":0,"width":1920,)"
                   R"("height":1080,"logicalDpiX":96,"logicalDpiY":96,"dpr":1}]})");
    m_config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + m_config.fileName().toLocal8Bit());
}
