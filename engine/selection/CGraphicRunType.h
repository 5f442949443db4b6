#pragma once

#include <QList>

class FigureContainer;

// What a selection holds, worked out once when built: the counts and the
// kinds of figure, instrument and media object selected, and whether any
// selected object is locked, grouped, shows its centre mark or carries a
// link. Whoever enables commands or attribute editors reads these answers,
// so menus, tool-bar buttons and dialogs agree. It changes and owns nothing.
class CGraphicRunType
{
public:
    CGraphicRunType(QList<FigureContainer *> *all, QList<FigureContainer *> *selected);
    ~CGraphicRunType();

    // Clears every flag and computes them again; the counts stay.
    void resolveParamHave();
    // Sets every flag to the value; the counts stay.
    void setParamHave(bool value);

    QList<FigureContainer *> *allFigures = nullptr;
    QList<FigureContainer *> *selFigures = nullptr;
    int foregroundCount = 0;
    int selectedCount = 0;

    bool oneSelected = false;
    bool havePencil = false;
    bool havePen = false;
    bool haveRowPen = false;
    bool haveBrushPen = false;
    bool haveRowBrush = false;
    bool haveStraightLine = false;
    bool haveShape = false;
    bool haveShape31 = false; // ellipse, ellipsoid
    bool haveShape37 = false;
    bool haveShape36 = false; // trapezoids
    bool haveShape41 = false;
    bool haveShape35 = false;
    bool haveShape40 = false;
    bool haveShape33 = false;
    bool haveShape34 = false;
    bool haveShape46 = false;
    bool haveShape47 = false;
    bool haveShape48 = false;
    bool haveShape50 = false;
    bool haveShape51 = false;
    bool haveShape52 = false;
    bool haveShape53 = false;
    bool haveShape54 = false;
    bool haveShape55 = false;
    bool haveShape42 = false;
    bool haveShape45 = false;
    bool haveShape44 = false;
    bool haveShape43 = false;
    bool haveShape32 = false;
    bool haveShape39 = false;
    bool haveElasticLine = false;
    bool haveTables = false;
    bool havePhotograph = false;
    bool haveOrnamentationLine = false;
    bool haveOrnamentationRectangle = false;
    bool havePieBar = false;
    bool havePie = false;
    bool haveBar = false;
    bool haveSymbol = false;
    bool haveAnimation = false;
    bool haveFlash = false;
    bool haveAudioVideo = false;
    bool haveFillFigure = false;
    bool haveDimensionLabel = false;
    bool haveAngleLabel = false;
    bool haveDividers = false;
    bool haveRuler = false;
    bool haveProtractor = false;
    bool haveRightTriangle45 = false;
    bool haveRightTriangle30 = false;
    bool haveLocked = false;
    bool haveUnlocked = false;
    bool haveCombination = false;
    bool haveCenterShown = false;
    bool haveCenterHidden = false;
    bool haveLink = false;

private:
    // Every flag in declaration order, so clearing and setting them all
    // cannot miss one.
    QList<bool *> flags();
    bool *shapeFlag(int style);
    void noteInstrument(FigureContainer *c);
};
