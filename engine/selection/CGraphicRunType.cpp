/*
 * Turns a list of selected objects into a set of yes-or-no answers that callers read straight from
 * the public fields. The constructor takes the counts and then runs resolveParamHave, which clears
 * the flags, walks the selection once and only ever switches flags on. Instruments are sorted by
 * noteInstrument, while other objects are opened and judged figure by figure, with shapeFlag
 * choosing the flag for a geometric shape. The answers are a snapshot: after the selection
 * changes, resolveParamHave must run again.
 */
#include "engine/selection/CGraphicRunType.h"

#include "document/BaseFigure.h"
#include "document/FigureContainer.h"
#include "document/GeometryPlaneSolid.h"
#include "instruments/PieBar.h"

CGraphicRunType::CGraphicRunType(QList<FigureContainer *> *all, QList<FigureContainer *> *selected)
    : allFigures(all), selFigures(selected)
{
    if (all) {
        for (FigureContainer *c : *all) {
            if (!c->getBackground())
                ++foregroundCount;
        }
    }
    // This is the length of the list, so it also counts entries whose getSelected is false, which
    // resolveParamHave skips. A null list counts as 0.
    selectedCount = selected ? int(selected->size()) : 0;
    resolveParamHave();
}

CGraphicRunType::~CGraphicRunType() = default;

// Hands out pointers into this object, so the list must not outlive it. A new flag has to be added
// here as well, or setParamHave will not clear it and an old true will survive the next
// resolveParamHave.
QList<bool *> CGraphicRunType::flags()
{
    return {&oneSelected, &havePencil, &havePen, &haveRowPen, &haveBrushPen, &haveRowBrush,
            &haveStraightLine, &haveShape, &haveShape31, &haveShape37, &haveShape36,
            &haveShape41, &haveShape35, &haveShape40, &haveShape33, &haveShape34, &haveShape46,
            &haveShape47, &haveShape48, &haveShape50, &haveShape51, &haveShape52, &haveShape53,
            &haveShape54, &haveShape55, &haveShape42, &haveShape45, &haveShape44, &haveShape43,
            &haveShape32, &haveShape39, &haveElasticLine, &haveTables, &havePhotograph,
            &haveOrnamentationLine, &haveOrnamentationRectangle, &havePieBar, &havePie,
            &haveBar, &haveSymbol, &haveAnimation, &haveFlash, &haveAudioVideo, &haveFillFigure,
            &haveDimensionLabel, &haveAngleLabel, &haveDividers, &haveRuler, &haveProtractor,
            &haveRightTriangle45, &haveRightTriangle30, &haveLocked, &haveUnlocked,
            &haveCombination, &haveCenterShown, &haveCenterHidden, &haveLink};
}

void CGraphicRunType::setParamHave(bool value)
{
    for (bool *f : flags())
        *f = value;
}

// Maps a shape style to its flag, with 31 and 49 sharing one and 36 and 38 another. A style not
// listed gives null, which the caller must test; such a shape also leaves haveShape false, because
// that answer is built from these flags.
bool *CGraphicRunType::shapeFlag(int style)
{
    switch (style) {
    case 31: case 49: return &haveShape31;
    case 37: return &haveShape37;
    case 36: case 38: return &haveShape36;
    case 41: return &haveShape41;
    case 35: return &haveShape35;
    case 40: return &haveShape40;
    case 33: return &haveShape33;
    case 34: return &haveShape34;
    case 46: return &haveShape46;
    case 47: return &haveShape47;
    case 48: return &haveShape48;
    case 50: return &haveShape50;
    case 51: return &haveShape51;
    case 52: return &haveShape52;
    case 53: return &haveShape53;
    case 54: return &haveShape54;
    case 55: return &haveShape55;
    case 42: return &haveShape42;
    case 45: return &haveShape45;
    case 44: return &haveShape44;
    case 43: return &haveShape43;
    case 32: return &haveShape32;
    case 39: return &haveShape39;
    default: return nullptr;
    }
}

// Sets at most one flag for an instrument, that of the first test that holds, so the order of the
// tests decides if more than one would match.
void CGraphicRunType::noteInstrument(FigureContainer *c)
{
    if (c->isDimensionLabel())
        haveDimensionLabel = true;
    else if (c->isAngleLabel())
        haveAngleLabel = true;
    else if (c->isDividor())
        haveDividers = true;
    else if (c->isRuler())
        haveRuler = true;
    else if (c->isProtractor())
        haveProtractor = true;
    else if (c->isRightTriangle30())
        haveRightTriangle30 = true;
    else if (c->isRightTriangle45())
        haveRightTriangle45 = true;
}

void CGraphicRunType::resolveParamHave()
{
    // Clearing comes first because the loop below never sets a flag to false, and because
    // oneSelected is itself among the cleared flags. It also leaves every answer false when there
    // is no selection list.
    setParamHave(false);
    oneSelected = selFigures && selFigures->size() == 1;
    if (!selFigures)
        return;

    for (FigureContainer *c : *selFigures) {
        if (!c->getSelected())
            continue;
        if (!haveCombination && c->getFigureCount() >= 2)
            haveCombination = true;
        if (c->isAudioVideo())
            haveAudioVideo = true;
        if (c->getLocked())
            haveLocked = true;
        else
            haveUnlocked = true;
        if (c->getShowCenterPoint())
            haveCenterShown = true;
        else
            haveCenterHidden = true;
        if (c->isAnimation())
            haveAnimation = true;
        if (c->isFlash())
            haveFlash = true;
        if (c->getLinkStyle() > 0)
            haveLink = true;

        // Instruments are noted before the group test below, so one that follows a group in the
        // selection is still reported. With a pencil, a group, a pen and a ruler selected in that
        // order, havePencil and haveRuler become true but havePen stays false.
        if (c->isLabelTool()) {
            noteInstrument(c);
            continue;
        }
        // Once a group has been met its figures, and those of every later
        // object, are left out: the editors that the kinds enable cannot
        // reach inside a group.
        if (haveCombination)
            continue;
        for (BaseFigure *f : c->getABFList()) {
            switch (f->getFigureType()) {
            case FigureType::Pencil: havePencil = true; break;
            case FigureType::Pen: havePen = true; break;
            case FigureType::RowPen: haveRowPen = true; break;
            case FigureType::BrushPen: haveBrushPen = true; break;
            case FigureType::RowBrush: haveRowBrush = true; break;
            case FigureType::StraightLine: haveStraightLine = true; break;
            case FigureType::ElasticLine: haveElasticLine = true; break;
            case FigureType::Tables: haveTables = true; break;
            case FigureType::Photograph: havePhotograph = true; break;
            case FigureType::OrnamentationLine: haveOrnamentationLine = true; break;
            case FigureType::OrnamentationRectangle: haveOrnamentationRectangle = true; break;
            case FigureType::Symbol: haveSymbol = true; break;
            case FigureType::FillFigure: haveFillFigure = true; break;
            case FigureType::PieBar:
            case FigureType::PieBarAlt:
                havePieBar = true;
                // Both chart figure types set havePieBar; the chart type then splits them, 0
                // counting as a pie and any other value as a bar.
                if (static_cast<PieBar *>(f)->getFiChartType() == 0)
                    havePie = true;
                else
                    haveBar = true;
                break;
            case FigureType::GeometryPlaneSolid:
                if (bool *flag = shapeFlag(static_cast<GeometryPlaneSolid *>(f)->getShapeStyle()))
                    *flag = true;
                break;
            default:
                break;
            }
        }
    }

    // Derived last, once the loop has settled the single shape flags. A new shape flag must be
    // joined in here too.
    haveShape = haveShape31 || haveShape37 || haveShape36 || haveShape41 || haveShape35
        || haveShape40 || haveShape33 || haveShape34 || haveShape46 || haveShape47
        || haveShape48 || haveShape50 || haveShape51 || haveShape52 || haveShape53
        || haveShape54 || haveShape55 || haveShape42 || haveShape45 || haveShape44
        || haveShape43 || haveShape32 || haveShape39;
}
