#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class TPageAttr;
class QWidget;

// One UI message from the engine to the windows, built on the sender's stack.
// A query sender clears `flag` before sending; the receiver answers in `flag`
// (and, for code 43, in `text`). One record may be sent several times with a
// new target and code each time.
struct RUIMSG
{
    RUIMSG() = default;
    RUIMSG(int target_, int code_, int param1_ = 0, int param2_ = 0,
           TPageAttr *param3_ = nullptr)
        : target(target_), code(code_), param1(param1_), param2(param2_), param3(param3_)
    {
    }

    int target = 0;
    int code = 0;
    int param1 = 0;
    int param2 = 0;
    // Page-thumbnail messages carry the page they are about.
    TPageAttr *param3 = nullptr;
    // Page-thumbnail message 13: the part of the page that changed, in the
    // page's coordinates.
    QRectF area;
    bool flag = false;
    QColor color;
    QString text;
    QWidget *widget = nullptr;
};
