#pragma once

class TkbNowSystemConfig;

// What the libraries need of the board: the live tool state, whether the
// mouse is over the main canvas, the canvas cursors and placing the picked
// item at a screen point. The program's own board is the default; tests put
// a recording one in its place.
class CLibraryBoard
{
public:
    virtual ~CLibraryBoard() {}

    virtual TkbNowSystemConfig *config() = 0;
    virtual bool isInPaintbox() = 0;
    virtual void toSetMouseCurosr() = 0;
    // Places the configured item (resource file or symbol) at the global
    // screen point on the main canvas.
    virtual void paintResource(int x, int y) = 0;

    // The board in use; never null.
    static CLibraryBoard *current();
    // Null restores the program's own board. Not owned.
    static void setCurrent(CLibraryBoard *board);
};
