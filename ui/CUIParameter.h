#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Where and how the secondary tool frame appears. One record, made by the UI
// manager and shared by pointer with the main window, the floating main tool
// bar, the secondary tool frame and its attribute bars.
struct CUIParameter
{
    // Tool kind whose page the secondary tool frame showed last.
    int nowToolKind = 0;
    // 0: the frame lies horizontally; 1: vertically beside a vertical bar.
    int orientation = 0;
    // true: beside the floating main tool bar; false: over the canvas area.
    bool followMainTool = false;
    // In parentWidget's coordinates (screen coordinates when it is null).
    QPoint anchorPos = QPoint(0, 0);
    // The frame stays open when other windows ask it to hide.
    bool locked = false;
    QWidget *parentWidget = nullptr;
    QRect frameRect;
    // The floating main tool bar's geometry when the frame was anchored to it.
    int mainToolX = 0;
    int mainToolY = 0;
    int mainToolWidth = 0;
    int mainToolHeight = 0;
};
