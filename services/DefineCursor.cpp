/*
 * Turns a tool mode and a type into a cursor. GetMyDefineCursor chooses by mode: drawing and
 * selection have functions of their own, the eraser goes through kEraserImages, and the other
 * modes name a picture number directly. Picture numbers pass through getCursorImage, which finds
 * the resource path and has getCursorFromResource load it. A number outside the table or a picture
 * that fails to load ends as the arrow.
 */
#include "services/DefineCursor.h"

#include "services/ResourcePicture.h"

#include <QPixmap>
#include <QWidget>

namespace {

// The position is the cursor number used throughout the functions below, so new pictures go at the
// end; one inserted earlier would shift the numbers after it.
const char *const kPictures[] = {
    nullptr,                              // 0 arrow
    ":/MouseCursor/Pen.png",              // 1
    ":/MouseCursor/Move.png",             // 2
    ":/MouseCursor/Extend.png",           // 3
    ":/MouseCursor/Roate.png",            // 4
    nullptr,                              // 5 pointing hand
    ":/MouseCursor/DragDown.png",         // 6
    ":/MouseCursor/DragUp.png",           // 7
    ":/MouseCursor/EraserAll.png",        // 8
    ":/MouseCursor/ObjectEraser.png",     // 9
    ":/MouseCursor/RectSelEraser.png",    // 10
    ":/MouseCursor/RoundSelEraser.png",   // 11
    ":/MouseCursor/RectEraser01.png",     // 12
    ":/MouseCursor/RectEraser02.png",     // 13
    ":/MouseCursor/RectEraser03.png",     // 14
    ":/MouseCursor/RoundEraser01.png",    // 15
    ":/MouseCursor/RoundEraser02.png",    // 16
    ":/MouseCursor/RoundEraser03.png",    // 17
    ":/MouseCursor/Mark.png",             // 18
    ":/MouseCursor/Source.png",           // 19
    ":/MouseCursor/Fill.png",             // 20
    ":/MouseCursor/ZoomIn.png",           // 21
    ":/MouseCursor/ZoomOut.png",          // 22
    ":/MouseCursor/ZoomNo.png",           // 23
};
constexpr int kPictureCount = int(sizeof(kPictures) / sizeof(kPictures[0]));

// Eraser kinds 1 to 10 in order.
const int kEraserImages[] = {15, 16, 17, 12, 13, 14, 9, 11, 10, 8};

// Types 11, 13, 14, 19 and 60 to 66 show Mark, 18 shows Source, and the rest show Pen.
QCursor drawingCursor(int type)
{
    switch (type) {
    case 11: case 13: case 14: case 19:
        return DefineCursor::getCursorImage(18);
    case 18:
        return DefineCursor::getCursorImage(19);
    default:
        if (type >= 60 && type <= 66)
            return DefineCursor::getCursorImage(18);
        return DefineCursor::getCursorImage(1);
    }
}

// Unlike drawing, an unlisted type gives the arrow here, not a picture.
QCursor selectionCursor(int type)
{
    switch (type) {
    case 1: case 9:
        return DefineCursor::getCursorImage(2);
    case 2:
        return DefineCursor::getCursorImage(3);
    case 3:
        return DefineCursor::getCursorImage(4);
    case 4: case 6: case 7: case 8: case 16: case 22: case 23:
        return QCursor(Qt::PointingHandCursor);
    case 10:
        return QCursor(Qt::SplitVCursor);
    case 11:
        return QCursor(Qt::SplitHCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

} // namespace

QCursor DefineCursor::getCursorFromResource(const QString &path)
{
    // Only the program's own cursors.
    const QPixmap pixmap = ResourcePicture::pixmap(path);
    if (pixmap.isNull())
        return QCursor(Qt::ArrowCursor);
    // Integer halves: a picture 33 pixels wide has its hot spot at 16.
    return QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2);
}

QCursor DefineCursor::getCursorImage(int index)
{
    // Must come before the table lookup, where the null entry 5 would give the arrow.
    if (index == 5)
        return QCursor(Qt::PointingHandCursor);
    if (index < 0 || index >= kPictureCount || !kPictures[index])
        return QCursor(Qt::ArrowCursor);
    return getCursorFromResource(QString::fromLatin1(kPictures[index]));
}

QCursor DefineCursor::GetMyDefineCursor(int type, int mode)
{
    switch (mode) {
    case 1:
        return drawingCursor(type);
    case 2:
        return selectionCursor(type);
    case 3:
        // Types count from 1 and the array from 0: type 4 reads entry 3, which is picture 12,
        // RectEraser01. The range check keeps the index inside the ten entries.
        if (type >= 1 && type <= 10)
            return getCursorImage(kEraserImages[type - 1]);
        return QCursor(Qt::ArrowCursor);
    case 4:
        return getCursorImage(18);
    case 5:
        return getCursorImage(20);
    case 6:
        return getCursorImage(type == 0 ? 6 : 7);
    case 7:
        // Type 0 shows ZoomIn and any other type ZoomNo; mode 8 does the same with ZoomOut.
        return getCursorImage(type == 0 ? 21 : 23);
    case 8:
        return getCursorImage(type == 0 ? 22 : 23);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

void DefineCursor::SetControlCursor(QWidget *widget, int type, int mode)
{
    if (widget)
        widget->setCursor(GetMyDefineCursor(type, mode));
}
