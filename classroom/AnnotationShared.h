#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QPaintbox;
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

// Gives the floating main tool bar back to the desktop, hides the window
// and leaves window mode; the host then destroys it.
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

// What both annotation windows hold: the page and canvas they register,
// the control panel, and the Save/Clear/Close answers. A close by the window
// system leaves window mode as Close does, so the manager never keeps a
// canvas that is about to go.
class AnnotationWindow : public QWidget
{
    Q_OBJECT
public:
    QPaintbox *getPaintBox() const { return m_canvas; }
    TPageAttr *page() const { return m_page; }
    QWidget *controls() const { return m_panel; }

public slots:
    virtual void on_btn_Save_clicked() = 0;
    virtual void on_btn_Clear_clicked() = 0;
    virtual void on_btn_Close_clicked() = 0;

protected:
    AnnotationWindow(TGolbalManager *manager, QWidget *parent) : QWidget(parent), m_manager(manager) {}
    void closeEvent(QCloseEvent *event) override;

    TGolbalManager *m_manager;
    QPaintbox *m_canvas = nullptr;
    TPageAttr *m_page = nullptr;
    QWidget *m_panel = nullptr;
    bool m_closing = false;
};
