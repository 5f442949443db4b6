#pragma once

#include <functional>

class QPaintbox;
class QWidget;
class TGolbalManager;

// The canvases are the engine's widgets; the main window only places,
// binds and repaints them. The engine side fills these in; without them the
// main window hosts plain white widgets in the canvases' places.
struct CanvasHooks
{
    // A canvas of the given style (0 main board, 1 label layer) on parent.
    static std::function<QPaintbox *(QWidget *parent, int style)> create;
    static std::function<QWidget *(QPaintbox *canvas)> widget;
    // Rebuilds the whole canvas from its page and repaints it.
    static std::function<void(QPaintbox *canvas)> repaintAll;
    static std::function<void(QPaintbox *canvas, TGolbalManager *manager)> bind;
};
