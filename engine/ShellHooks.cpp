/*
 * Supplies the shell with plain functions that create, upcast, repaint and bind a QPaintbox, so it
 * can use a canvas without its class definition. The repaint and bind hooks ignore a null canvas.
 */
#include "engine/ShellHooks.h"

#include "engine/QPaintbox.h"
#include "engine/TGolbalManager.h"
#include "shell/CanvasHooks.h"

void installCanvasHooks()
{
    CanvasHooks::create = [](QWidget *parent, int style) { return new QPaintbox(parent, style); };
    CanvasHooks::widget = [](QPaintbox *canvas) -> QWidget * { return canvas; };
    CanvasHooks::repaintAll = [](QPaintbox *canvas) {
        if (canvas)
            canvas->PaintRegion1(0, 0, canvas->width(), canvas->height());
    };
    CanvasHooks::bind = [](QPaintbox *canvas, TGolbalManager *manager) {
        if (canvas)
            canvas->setServicManager(manager);
    };
}
