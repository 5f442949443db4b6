#pragma once

#include <QPoint>

#include <functional>

struct CUIParameter;

// The second base of every attribute module: the shared layout record, the
// placement of the modules' pop-ups and the second-click rule.
class CModuleBasic
{
public:
    CModuleBasic();
    ~CModuleBasic();

    void setUIParameter(CUIParameter *p) { uiParam = p; }
    CUIParameter *getUIParameter() const { return uiParam; }

    // Top-left corner (global) of a pop-up of popupWidth x popupHeight for a
    // button of buttonWidth x buttonHeight whose bottom-left corner is anchor.
    QPoint getShowMoreAttriFrmPos(QPoint anchor, int popupWidth, int popupHeight,
                                  int buttonWidth, int buttonHeight) const;

    // Milliseconds of a monotonic clock, so that midnight or a clock change
    // cannot turn a click into a second click. Tests replace clickClock.
    static std::function<qint64()> clickClock;
    static qint64 clickNow();
    // A click on the same quick button 0 to 499 ms after the last one.
    static bool isSecondClick(qint64 now, qint64 lastClick)
    {
        const qint64 elapsed = now - lastClick;
        return elapsed >= 0 && elapsed <= 499;
    }

protected:
    CUIParameter *uiParam = nullptr;
};
