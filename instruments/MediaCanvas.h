#pragma once

#include <QWidget>
#include <functional>

// Where the media objects put their live widgets (animation labels, players):
// the main canvas, which the engine hands in. The widgets are children of the
// canvas but belong to their page objects; whichever goes first, the other
// notices (the objects hold them through QPointer).
class FigureContainer;
template <typename T> class QList;

class MediaCanvas
{
public:
    static std::function<QWidget *()> mainCanvas;
    static QWidget *get() { return mainCanvas ? mainCanvas() : nullptr; }

    // Marks a media widget with the page object it belongs to.
    static void adopt(QWidget *widget, FigureContainer *owner);
    // Hides every media object whose widget lies on the canvas: the owners
    // are found through their widgets, which live exactly as long as they do,
    // so no page that may already be gone is consulted.
    static void hideAllOn(QWidget *canvas);
    // Shows or hides the media objects of one figure list.
    static void setListVisible(QList<FigureContainer *> *list, bool visible);
};
