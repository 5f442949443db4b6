#pragma once

#include <QCursor>
#include <QString>

class QWidget;

// The canvas cursor for a (type, mode) pair: mode is the tool mode of the
// live tool state; type is what the tool passes (its kind, the eraser kind,
// or the hit-test code under the pointer for the selection tool). Picture
// cursors come from ":/MouseCursor/" with the hot spot in the centre.
// Pairs the table does not name give the arrow, so the canvas always has a
// defined cursor.
class DefineCursor
{
public:
    DefineCursor() = default;
    ~DefineCursor() = default;

    static QCursor GetMyDefineCursor(int type, int mode);
    // 0 arrow, 1 Pen ... 23 ZoomNo; anything else the arrow.
    static QCursor getCursorImage(int index);
    static void SetControlCursor(QWidget *widget, int type, int mode);
    // A picture cursor from a resource path, hot spot in the centre; the
    // arrow when the picture cannot be read.
    static QCursor getCursorFromResource(const QString &path);
};
