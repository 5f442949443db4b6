/*
 * Supplies a replaceable millisecond clock for timing clicks and works out where a button's pop-up
 * opens, using the layout's orientation and frame.
 */
#include "toolbars/CModuleBasic.h"

#include "ui/CUIParameter.h"
#include "toolbars/ToolBarCommon.h"

#include <QElapsedTimer>

static qint64 monotonicNow()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

std::function<qint64()> CModuleBasic::clickClock = monotonicNow;

qint64 CModuleBasic::clickNow()
{
    return clickClock ? clickClock() : monotonicNow();
}

CModuleBasic::CModuleBasic() = default;
CModuleBasic::~CModuleBasic() = default;

QPoint CModuleBasic::getShowMoreAttriFrmPos(QPoint anchor, int popupWidth, int popupHeight,
                                            int buttonWidth, int buttonHeight) const
{
    // A horizontal bar opens its pop-ups below the button, as they are.
    if (!uiParam || uiParam->orientation == 0)
        return anchor;
    int x = anchor.x() + buttonWidth;
    if (x + popupWidth > ToolBarCommon::desktopWidth())
        x = anchor.x() - popupWidth;
    // Subtracting the height turns the bottom-left anchor into the button's top. QRect::bottom()
    // is top + height - 1, hence the + 1: in a frame from 0 to 599, a pop-up 222 high starts no
    // lower than 378.
    int y = anchor.y() - buttonHeight;
    const int bottom = uiParam->frameRect.bottom();
    if (y + popupHeight > bottom + 1)
        y = bottom + 1 - popupHeight;
    return QPoint(x, y);
}
