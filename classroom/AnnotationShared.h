#pragma once

#include <QImage>

#include <functional>

class QPaintbox;
class QWidget;
class TGolbalManager;
class TPageAttr;

// What both desktop-annotation windows do alike: the page and canvas they
// register with the manager, the undo store they borrow from the board, the
// Save/Clear/Close panel and the still of the desktop.
namespace AnnotationShared {

// Replaces the real desktop still (tests).
extern std::function<QImage()> takeStill;

// A still of the desktop with the board's tool windows out of the way.
QImage desktopStill(TGolbalManager *manager);

// A new page in the colours the configuration gives new pages.
TPageAttr *newPage(TGolbalManager *manager);

// Gives the canvas the page, seeds the shared undo store with it and
// registers both with the manager.
void bind(TGolbalManager *manager, QPaintbox *canvas, TPageAttr *page);

// The window is going: the manager forgets its canvas and page, and the undo
// store belongs to the board's page again (an undo on the board would
// otherwise put the annotation's strokes onto the lesson).
void release(TGolbalManager *manager);
// release, then frees the canvas and the page and clears both pointers.
void discard(TGolbalManager *manager, QPaintbox *&canvas, TPageAttr *&page);

// Hides the window and leaves window mode; the host then destroys it.
void leave(TGolbalManager *manager, QWidget *window);

// Ends an open text edit and an elastic line.
void endEdits(QPaintbox *canvas);

// Drops the annotations (background kept) and starts the undo store over.
void clearInk(TGolbalManager *manager, QPaintbox *canvas, TPageAttr *page);

// The 80 x 30 panel with Save, Clear and Close (object names btn_Save,
// btn_Clear, btn_Close), texts from the "CWindowMode" section.
QWidget *makePanel(QWidget *parent, const std::function<void()> &save, const std::function<void()> &clear,
                   const std::function<void()> &close);

} // namespace AnnotationShared
