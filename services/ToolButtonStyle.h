#pragma once

#include <QString>

// The look of the tool windows' buttons: flat, a grey frame on hover, a grey
// gradient when checked.
inline QString toolButtonStyle()
{
    return QStringLiteral(
        "QToolButton:hover{border: 1px solid rgb(204, 204, 204);}\n"
        "QToolButton{border: none;}\n"
        "QToolButton:checked{border: 1px solid rgb(204, 204, 204);"
        "background-color: qlineargradient(spread:pad, x1:1, y1:0.017, x2:0.995, y2:1, "
        "stop:0 rgba(249, 249, 249, 255), stop:0.616915 rgba(142, 142, 142, 255), "
        "stop:1 rgba(231, 231, 233, 255));}");
}
