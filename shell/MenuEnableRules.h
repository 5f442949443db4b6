#pragma once

class CGraphicRunType;

// Which object entries of the main window's menus apply, read from the
// selection analysis and the figure clipboard, so the menus agree with the
// other places that enable object commands.
struct MenuEnableRules
{
    bool copyCutCloneDelete = false; // at least one selected
    bool paste = false;              // the figure clipboard is not empty
    bool selectAll = false;          // the page holds a non-background object
    bool levelTurnGroupCentre = false; // submenus: selection without media
    bool alignMenu = false;          // two or more, no Flash or video
    bool combination = false;        // two or more selected
    bool unCombination = false;      // some selected object is a group
    bool showCenterPoint = false;    // some selected object hides its centre
    bool hideCenterPoint = false;    // some selected object shows its centre
    bool lockMenu = false;           // at least one selected
    bool lock = false;               // some selected object is unlocked
    bool unLock = false;             // some selected object is locked
    bool makeBackground = false;     // selection without Flash or video
    bool objectAttribute = false;    // exactly one selected

    static MenuEnableRules compute(const CGraphicRunType &analysis, int clipboardCount);
};
