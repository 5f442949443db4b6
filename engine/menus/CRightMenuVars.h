#pragma once

class CGraphicRunType;
class TGolbalManager;

// Which object commands apply to a selection. The object context menu, the
// main window's object menus and the floating tool bar's clipboard buttons
// all read this one record, so they always agree. Users set `pasteEnabled`
// from the figure clipboard themselves.
class CRightMenuVars
{
public:
    // Either pointer may be null: no analysis leaves every flag false, no
    // manager counts as window mode off.
    CRightMenuVars(CGraphicRunType *analysis, TGolbalManager *manager);

    void resolveParamEnabled();
    void toInitEnabled_Value(bool value);

    CGraphicRunType *analysis = nullptr;
    TGolbalManager *manager = nullptr;

    bool copyEnabled = false;
    bool cutEnabled = false;
    bool pasteEnabled = false;
    bool cloneEnabled = false;
    bool limitCloneEnabled = false;
    bool deleteEnabled = false;
    bool selectAllEnabled = false;
    bool levelMenuEnabled = false;
    bool bringToFrontEnabled = false;
    bool sendToBackEnabled = false;
    bool upOneLevelEnabled = false;
    bool downOneLevelEnabled = false;
    bool alignMenuEnabled = false;
    bool alignUpEnabled = false;
    bool alignDownEnabled = false;
    bool alignLeftEnabled = false;
    bool alignRightEnabled = false;
    bool alignCenterEnabled = false;
    bool turnMenuEnabled = false;
    bool hTurnEnabled = false;
    bool vTurnEnabled = false;
    bool lockMenuEnabled = false;
    bool lockEnabled = false;
    bool unLockEnabled = false;
    bool combinationMenuEnabled = false;
    bool combinationEnabled = false;
    bool unCombinationEnabled = false;
    bool centerPointMenuEnabled = false;
    bool showCenterPointEnabled = false;
    bool hideCenterPointEnabled = false;
    bool makeBackgroundEnabled = false;
    bool hinkURLEnabled = false;
    bool cancelHinkURLEnabled = false;
    bool objectAttributeEnabled = false;
};
