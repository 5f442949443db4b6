/*
 * Reads and changes the attributes of the selected objects on behalf of attribute editors. A
 * getter reports the first answer found in selection order, or a default when nothing answers,
 * while a setter writes to everything selected that has the attribute and then may record an undo
 * step. Most of them go through firstAnswer and setEverywhere, which send instruments to
 * InstrumentAttributes and open other objects to reach their figures; the small functions ahead of
 * the class do the casts for each figure type. Arrows, row brush colours, charts and tables are
 * looked up through figures(), which leaves instruments out. Pictures are resized as whole
 * objects, and links belong to the object and not to its figures.
 */
#include "engine/selection/CSetFigureAttri.h"
#include "instruments/PieBar.h"
#include "instruments/Tables.h"

#include "document/BrushPen.h"
#include "document/ElasticLine.h"
#include "document/FigureContainer.h"
#include "document/GeometryPlaneSolid.h"
#include "document/OrnamentationFigure.h"
#include "document/Pen.h"
#include "document/Pencil.h"
#include "document/Photograph.h"
#include "document/RowBrush.h"
#include "document/RowPen.h"
#include "document/StraightLine.h"
#include "document/Symbol.h"
#include "document/PageEdit.h"
#include "engine/CUnDoReDo.h"
#include "instruments/InstrumentAttributes.h"

#include <functional>
#include <optional>

namespace {

// Names the strokes whose stored width differs from the one shown. Both widthAsShown and
// setPenWidth rely on this one test; if they disagreed about a type, its width would change each
// time it was read and written back.
bool isFreehand(int type)
{
    return type == FigureType::Pencil || type == FigureType::Pen || type == FigureType::BrushPen
        || type == FigureType::RowPen || type == FigureType::RowBrush;
}

// The figure type decides the cast, so a case must name the class that really carries that type.
// RowBrush is absent because it holds a list of colours, not one; getRowBrushPenColor and
// setRowBrushPenColor deal with it.
std::optional<QColor> colourOf(BaseFigure *f)
{
    switch (f->getFigureType()) {
    case FigureType::Pencil: return static_cast<Pencil *>(f)->getPenColor();
    case FigureType::Pen: return static_cast<Pen *>(f)->getPenColor();
    case FigureType::RowPen: return static_cast<RowPen *>(f)->getPenColor();
    case FigureType::BrushPen: return static_cast<BrushPen *>(f)->getPenColor();
    case FigureType::ElasticLine: return static_cast<ElasticLine *>(f)->getPenColor();
    case FigureType::GeometryPlaneSolid: return static_cast<GeometryPlaneSolid *>(f)->getPenColor();
    case FigureType::StraightLine: return static_cast<StraightLine *>(f)->getPenColor();
    case FigureType::OrnamentationLine:
    case FigureType::OrnamentationRectangle:
        return static_cast<OrnamentationFigure *>(f)->getPenColor();
    case FigureType::Symbol: return static_cast<Symbol *>(f)->getPenColor();
    default: return std::nullopt;
    }
}

// Covers the same figure types as colourOf, so a colour that can be read can also be written.
// Other types are left untouched without any error, which lets setPenColor run over a mixed
// selection.
void setColourOf(BaseFigure *f, const QColor &c)
{
    switch (f->getFigureType()) {
    case FigureType::Pencil: static_cast<Pencil *>(f)->setPenColor(c); break;
    case FigureType::Pen: static_cast<Pen *>(f)->setPenColor(c); break;
    case FigureType::RowPen: static_cast<RowPen *>(f)->setPenColor(c); break;
    case FigureType::BrushPen: static_cast<BrushPen *>(f)->setPenColor(c); break;
    case FigureType::ElasticLine: static_cast<ElasticLine *>(f)->setPenColor(c); break;
    case FigureType::GeometryPlaneSolid: static_cast<GeometryPlaneSolid *>(f)->setPenColor(c); break;
    case FigureType::StraightLine: static_cast<StraightLine *>(f)->setPenColor(c); break;
    case FigureType::OrnamentationLine:
    case FigureType::OrnamentationRectangle:
        static_cast<OrnamentationFigure *>(f)->setPenColor(c);
        break;
    case FigureType::Symbol: static_cast<Symbol *>(f)->setPenColor(c); break;
    default: break;
    }
}

// Transparency is reported by fewer kinds than take it: the decorative
// figures and symbols are changed but never asked.
std::optional<int> alphaOf(BaseFigure *f)
{
    switch (f->getFigureType()) {
    case FigureType::Pencil: return static_cast<Pencil *>(f)->getPenAlpha();
    case FigureType::Pen: return static_cast<Pen *>(f)->getPenAlpha();
    case FigureType::RowPen: return static_cast<RowPen *>(f)->getPenAlpha();
    case FigureType::RowBrush: return static_cast<RowBrush *>(f)->getPenAlpha();
    case FigureType::ElasticLine: return static_cast<ElasticLine *>(f)->getPenAlpha();
    case FigureType::GeometryPlaneSolid: return static_cast<GeometryPlaneSolid *>(f)->getPenAlpha();
    case FigureType::StraightLine: return static_cast<StraightLine *>(f)->getPenAlpha();
    default: return std::nullopt;
    }
}

// Takes the types that alphaOf reports and also the decorative figures and symbols. With only a
// symbol selected, setPenAlpha therefore changes it while getPenAlpha still returns its default of
// 0.
void setAlphaOf(BaseFigure *f, int percent)
{
    switch (f->getFigureType()) {
    case FigureType::Pencil: static_cast<Pencil *>(f)->setPenAlpha(percent); break;
    case FigureType::Pen: static_cast<Pen *>(f)->setPenAlpha(percent); break;
    case FigureType::RowPen: static_cast<RowPen *>(f)->setPenAlpha(percent); break;
    case FigureType::RowBrush: static_cast<RowBrush *>(f)->setPenAlpha(percent); break;
    case FigureType::ElasticLine: static_cast<ElasticLine *>(f)->setPenAlpha(percent); break;
    case FigureType::GeometryPlaneSolid: static_cast<GeometryPlaneSolid *>(f)->setPenAlpha(percent); break;
    case FigureType::StraightLine: static_cast<StraightLine *>(f)->setPenAlpha(percent); break;
    case FigureType::OrnamentationLine:
    case FigureType::OrnamentationRectangle:
        static_cast<OrnamentationFigure *>(f)->setPenAlpha(percent);
        break;
    case FigureType::Symbol: static_cast<Symbol *>(f)->setPenAlpha(percent); break;
    default: break;
    }
}

// Gives the width exactly as the figure keeps it. Freehand strokes keep a different number from
// the one shown, so code that answers a user should go through widthAsShown.
std::optional<int> storedWidthOf(BaseFigure *f)
{
    switch (f->getFigureType()) {
    case FigureType::Pencil: return static_cast<Pencil *>(f)->getPenWidth();
    case FigureType::Pen: return static_cast<Pen *>(f)->getPenWidth();
    case FigureType::RowPen: return static_cast<RowPen *>(f)->getPenWidth();
    case FigureType::BrushPen: return static_cast<BrushPen *>(f)->getPenWidth();
    case FigureType::RowBrush: return static_cast<RowBrush *>(f)->getPenWidth();
    case FigureType::ElasticLine: return static_cast<ElasticLine *>(f)->getPenWidth();
    case FigureType::GeometryPlaneSolid: return static_cast<GeometryPlaneSolid *>(f)->getPenWidth();
    case FigureType::StraightLine: return static_cast<StraightLine *>(f)->getPenWidth();
    default: return std::nullopt;
    }
}

void setStoredWidthOf(BaseFigure *f, int w)
{
    switch (f->getFigureType()) {
    case FigureType::Pencil: static_cast<Pencil *>(f)->setPenWidth(w); break;
    case FigureType::Pen: static_cast<Pen *>(f)->setPenWidth(w); break;
    case FigureType::RowPen: static_cast<RowPen *>(f)->setPenWidth(w); break;
    case FigureType::BrushPen: static_cast<BrushPen *>(f)->setPenWidth(w); break;
    case FigureType::RowBrush: static_cast<RowBrush *>(f)->setPenWidth(w); break;
    case FigureType::ElasticLine: static_cast<ElasticLine *>(f)->setPenWidth(w); break;
    case FigureType::GeometryPlaneSolid: static_cast<GeometryPlaneSolid *>(f)->setPenWidth(w); break;
    case FigureType::StraightLine: static_cast<StraightLine *>(f)->setPenWidth(w); break;
    default: break;
    }
}

// The first answer in selection order: an instrument answers for itself
// (or is passed over), any other object through its figures.
template <class T>
std::optional<T> firstAnswer(QList<FigureContainer *> *selected,
                             const std::function<std::optional<T>(FigureContainer *)> &instrument,
                             const std::function<std::optional<T>(BaseFigure *)> &figure)
{
    if (!selected)
        return std::nullopt;
    for (FigureContainer *c : *selected) {
        if (c->isLabelTool()) {
            // An empty result means the attribute does not apply here, and the search moves on. A
            // found value ends it even if it is 0 or false, because the test is whether there is a
            // value and not what the value is.
            if (auto v = instrument(c))
                return v;
            continue;
        }
        for (BaseFigure *f : c->getABFList()) {
            if (auto v = figure(f))
                return v;
        }
    }
    return std::nullopt;
}

// Visits the whole selection without stopping, unlike firstAnswer. Each object takes exactly one
// route: an instrument is handed over whole and its figures are not visited, while any other
// object has each of its figures handed over. The callbacks must ignore figure types they do not
// know.
void setEverywhere(QList<FigureContainer *> *selected,
                   const std::function<void(FigureContainer *)> &instrument,
                   const std::function<void(BaseFigure *)> &figure)
{
    if (!selected)
        return;
    for (FigureContainer *c : *selected) {
        if (c->isLabelTool()) {
            instrument(c);
            continue;
        }
        for (BaseFigure *f : c->getABFList())
            figure(f);
    }
}

// Only geometric shapes and straight lines carry a digit count, a unit and a readout switch. This
// function and the two after it share that pair of types, and the matching setters test for the
// same two.
std::optional<int> digitOf(BaseFigure *f)
{
    if (f->getFigureType() == FigureType::GeometryPlaneSolid)
        return static_cast<GeometryPlaneSolid *>(f)->getDigit();
    if (f->getFigureType() == FigureType::StraightLine)
        return static_cast<StraightLine *>(f)->getDigit();
    return std::nullopt;
}

std::optional<QString> unitOf(BaseFigure *f)
{
    if (f->getFigureType() == FigureType::GeometryPlaneSolid)
        return static_cast<GeometryPlaneSolid *>(f)->getUnit();
    if (f->getFigureType() == FigureType::StraightLine)
        return static_cast<StraightLine *>(f)->getUnit();
    return std::nullopt;
}

std::optional<bool> showReadoutOf(BaseFigure *f)
{
    if (f->getFigureType() == FigureType::GeometryPlaneSolid)
        return static_cast<GeometryPlaneSolid *>(f)->getShowUnitAndDigit();
    if (f->getFigureType() == FigureType::StraightLine)
        return static_cast<StraightLine *>(f)->getShowUnitAndDigit();
    return std::nullopt;
}

// Converts a stored width to the one the user picked. A freehand width of 10 gives 5, and 3 gives
// 1 because the division drops the half. Anything below 2 gives 1, since setPenWidth stores a
// picked 1 as 1 and halving that would give 0.
std::optional<int> widthAsShown(BaseFigure *f)
{
    auto w = storedWidthOf(f);
    if (!w)
        return std::nullopt;
    // Freehand strokes store twice the width the user picks.
    if (isFreehand(f->getFigureType()))
        return *w < 2 ? 1 : *w / 2;
    return w;
}

} // namespace

// Keeps the pointers and copies no list, so the lists must outlive this object. Each call walks
// the selection as it stands at that moment, and any of the three pointers may be null.
CSetFigureAttri::CSetFigureAttri(QList<FigureContainer *> *objects,
                                 QList<FigureContainer *> *selected, CUnDoReDo *undo)
    : m_objects(objects), m_selected(selected), m_undo(undo)
{
}

CSetFigureAttri::~CSetFigureAttri() = default;

// The setters call this after their change, so the undo store is given the list with the new
// values in it. It receives all the objects, not just the selected ones. To make one step out of
// several changes, pass false to every setter but the last. The setters do not check whether
// anything was altered, so a call that matched no figure still adds a step when asked to.
void CSetFigureAttri::AddToUnDoReDo(bool add)
{
    if (add && m_undo && m_objects)
        m_undo->toAddOneUnDoReDo(m_objects);
}

// Flattens the selection into one list, object by object and in order, with instruments left out.
// The list is a new one but its pointers lead to the live figures, so callers change the page
// through them and must not delete them.
QList<BaseFigure *> CSetFigureAttri::figures() const
{
    QList<BaseFigure *> out;
    if (!m_selected)
        return out;
    for (FigureContainer *c : *m_selected) {
        if (c->isLabelTool())
            continue;
        out += c->getABFList();
    }
    return out;
}

PieBar *CSetFigureAttri::getPieBar()
{
    for (BaseFigure *f : figures()) {
        if (f->getFigureType() == FigureType::PieBar)
            return static_cast<PieBar *>(f);
    }
    return nullptr;
}

Tables *CSetFigureAttri::getTables()
{
    for (BaseFigure *f : figures()) {
        if (f->getFigureType() == FigureType::Tables)
            return static_cast<Tables *>(f);
    }
    return nullptr;
}

// Takes the first entry whatever it is, instruments included, since links are kept on the object
// itself.
FigureContainer *CSetFigureAttri::firstSelected() const
{
    return (m_selected && !m_selected->isEmpty()) ? m_selected->first() : nullptr;
}

// Falls back to opaque black when the selection is missing or empty, or holds nothing with a
// single colour.
QColor CSetFigureAttri::getPenColor()
{
    return firstAnswer<QColor>(m_selected, InstrumentAttributes::penColor, colourOf)
        .value_or(QColor(0, 0, 0, 255));
}

void CSetFigureAttri::setPenColor(QColor colour, bool addUndo)
{
    setEverywhere(
        m_selected, [&](FigureContainer *c) { InstrumentAttributes::setPenColor(c, colour); },
        [&](BaseFigure *f) { setColourOf(f, colour); });
    AddToUnDoReDo(addUndo);
}

// The default of 0 looks the same as a stored 0, so the result alone does not tell whether
// anything in the selection has a transparency.
int CSetFigureAttri::getPenAlpha()
{
    return firstAnswer<int>(m_selected, InstrumentAttributes::penAlpha, alphaOf).value_or(0);
}

void CSetFigureAttri::setPenAlpha(int percent, bool addUndo)
{
    setEverywhere(
        m_selected, [&](FigureContainer *c) { InstrumentAttributes::setPenAlpha(c, percent); },
        [&](BaseFigure *f) { setAlphaOf(f, percent); });
    AddToUnDoReDo(addUndo);
}

int CSetFigureAttri::getPenWidth()
{
    return firstAnswer<int>(m_selected, InstrumentAttributes::penWidth, widthAsShown).value_or(0);
}

void CSetFigureAttri::setPenWidth(int width, bool addUndo)
{
    setEverywhere(
        m_selected, [&](FigureContainer *c) { InstrumentAttributes::setPenWidth(c, width); },
        [&](BaseFigure *f) {
            // The reverse of widthAsShown: a picked 5 is stored as 10 and reads back as 5, and a
            // picked 2 is stored as 4. A picked 1 is stored as 1 and not 2, and still reads back
            // as 1. Other figures, and the instruments above, are given the width as it is.
            if (isFreehand(f->getFigureType()))
                setStoredWidthOf(f, width == 1 ? 1 : width * 2);
            else
                setStoredWidthOf(f, width);
        });
    AddToUnDoReDo(addUndo);
}

// Only pencil figures have arrow ends here. The first one answers for the selection, and 0 is
// returned when there is none.
int CSetFigureAttri::getStartArrow()
{
    for (BaseFigure *f : figures()) {
        if (f->getFigureType() == FigureType::Pencil)
            return static_cast<Pencil *>(f)->getStartArrow();
    }
    return 0;
}

int CSetFigureAttri::getEndArrow()
{
    for (BaseFigure *f : figures()) {
        if (f->getFigureType() == FigureType::Pencil)
            return static_cast<Pencil *>(f)->getEndArrow();
    }
    return 0;
}

// Changes every selected pencil, not just the one getStartArrow reported, so a mixed selection
// ends up with one style.
void CSetFigureAttri::setStartArrow(int style, bool addUndo)
{
    for (BaseFigure *f : figures()) {
        if (f->getFigureType() == FigureType::Pencil)
            static_cast<Pencil *>(f)->setStartArrow(style);
    }
    AddToUnDoReDo(addUndo);
}

void CSetFigureAttri::setEndArrow(int style, bool addUndo)
{
    for (BaseFigure *f : figures()) {
        if (f->getFigureType() == FigureType::Pencil)
            static_cast<Pencil *>(f)->setEndArrow(style);
    }
    AddToUnDoReDo(addUndo);
}

// Instruments and figures are asked in one pass, so whichever comes first in the selection wins.
// With a ruler ahead of a line, the line is asked only if the ruler gives no answer.
int CSetFigureAttri::getDigit()
{
    return firstAnswer<int>(m_selected, InstrumentAttributes::digits, digitOf).value_or(0);
}

void CSetFigureAttri::setDigit(int digits, bool addUndo)
{
    setEverywhere(
        m_selected, [&](FigureContainer *c) { InstrumentAttributes::setDigits(c, digits); },
        [&](BaseFigure *f) {
            if (f->getFigureType() == FigureType::GeometryPlaneSolid)
                static_cast<GeometryPlaneSolid *>(f)->setDigit(digits);
            else if (f->getFigureType() == FigureType::StraightLine)
                static_cast<StraightLine *>(f)->setDigit(digits);
        });
    AddToUnDoReDo(addUndo);
}

QString CSetFigureAttri::getUnit()
{
    return firstAnswer<QString>(m_selected, InstrumentAttributes::unit, unitOf).value_or(QString());
}

void CSetFigureAttri::setUnit(QString unit, bool addUndo)
{
    setEverywhere(
        m_selected, [&](FigureContainer *c) { InstrumentAttributes::setUnit(c, unit); },
        [&](BaseFigure *f) {
            if (f->getFigureType() == FigureType::GeometryPlaneSolid)
                static_cast<GeometryPlaneSolid *>(f)->setUnit(unit);
            else if (f->getFigureType() == FigureType::StraightLine)
                static_cast<StraightLine *>(f)->setUnit(unit);
        });
    AddToUnDoReDo(addUndo);
}

bool CSetFigureAttri::getIsShowUnitDigit()
{
    // Instruments always show their readout: none of them answers.
    return firstAnswer<bool>(
               m_selected, [](FigureContainer *) { return std::optional<bool>(); }, showReadoutOf)
        .value_or(false);
}

void CSetFigureAttri::setIsShowUnitDigit(bool show, bool addUndo)
{
    // Instruments get an empty action because getIsShowUnitDigit never asks them either; only
    // shapes and straight lines can have the readout switched.
    setEverywhere(
        m_selected, [](FigureContainer *) {},
        [&](BaseFigure *f) {
            if (f->getFigureType() == FigureType::GeometryPlaneSolid)
                static_cast<GeometryPlaneSolid *>(f)->setShowUnitAndDigit(show);
            else if (f->getFigureType() == FigureType::StraightLine)
                static_cast<StraightLine *>(f)->setShowUnitAndDigit(show);
        });
    AddToUnDoReDo(addUndo);
}

// The opposite case to the readout switch: figures give no answer, so only an instrument can
// supply the value, and a selection of plain figures returns 0.
int CSetFigureAttri::getDivedersStyle()
{
    return firstAnswer<int>(
               m_selected, InstrumentAttributes::dividersStyle,
               [](BaseFigure *) { return std::optional<int>(); })
        .value_or(0);
}

void CSetFigureAttri::setDividersStyle(int style, bool addUndo)
{
    setEverywhere(
        m_selected, [&](FigureContainer *c) { InstrumentAttributes::setDividersStyle(c, style); },
        [](BaseFigure *) {});
    AddToUnDoReDo(addUndo);
}

int CSetFigureAttri::getProtractorStyle()
{
    return firstAnswer<int>(
               m_selected, InstrumentAttributes::protractorStyle,
               [](BaseFigure *) { return std::optional<int>(); })
        .value_or(0);
}

// Figures are passed over, so drawings selected together with an instrument stay as they are.
void CSetFigureAttri::setProtractorStyle(int style, bool addUndo)
{
    setEverywhere(
        m_selected, [&](FigureContainer *c) { InstrumentAttributes::setProtractorStyle(c, style); },
        [](BaseFigure *) {});
    AddToUnDoReDo(addUndo);
}

// Returns the whole colour list of the first row brush, or an empty list when none is selected.
// getPenColor does not cover this type.
QList<QColor> CSetFigureAttri::getRowBrushPenColor()
{
    for (BaseFigure *f : figures()) {
        if (f->getFigureType() == FigureType::RowBrush)
            return static_cast<RowBrush *>(f)->getPenColor();
    }
    return {};
}

// Each selected row brush is given the same full list, replacing what it had and not merging with
// it.
void CSetFigureAttri::setRowBrushPenColor(QList<QColor> colours, bool addUndo)
{
    for (BaseFigure *f : figures()) {
        if (f->getFigureType() == FigureType::RowBrush)
            static_cast<RowBrush *>(f)->setPenColor(colours);
    }
    AddToUnDoReDo(addUndo);
}

// Stops at the first picture in selection order. An animation is measured by its object's
// rectangle, a photograph by the figure's own width or height, so a photograph is found even
// inside an object that holds other figures. With a pencil and then a 320 by 200 photograph
// selected, the width is 320. Without a picture the result is 0.
float CSetFigureAttri::pictureSize(bool width) const
{
    if (!m_selected)
        return 0.0f;
    for (FigureContainer *c : *m_selected) {
        if (c->isLabelTool())
            continue;
        if (c->isAnimation()) {
            const QRectF r = c->getMySizeRect1();
            return float(width ? r.width() : r.height());
        }
        for (BaseFigure *f : c->getABFList()) {
            if (f->getFigureType() == FigureType::Photograph) {
                auto *p = static_cast<Photograph *>(f);
                return width ? p->getWidth() : p->getHeight();
            }
        }
    }
    return 0.0f;
}

float CSetFigureAttri::getPicWidth() { return pictureSize(true); }
float CSetFigureAttri::getPicHeight() { return pictureSize(false); }

// Sets one side of a picture to an absolute size while its centre and angle stay put. The other
// side is given a change of 0, so the proportions are not kept.
void CSetFigureAttri::resizePicture(FigureContainer *c, float size, bool width)
{
    const QRectF r = c->getMySizeRect1();
    const float current = float(width ? r.width() : r.height());
    // A negative extent is kept negative, so the resize does not turn the picture over. From -200
    // with a requested 150 the target is -150, and the change passed on is +50. From 200 the
    // target is 150 and the change is -50.
    const float target = current < 0 ? -size : size;
    // Centre and angle have to be read before the first rotation, as they are what the last steps
    // restore.
    const QPointF centre = c->getCenterPoint();
    const float angle = c->getAngle();
    // Resize upright so the change runs along the picture's own axis, then
    // stand it back and put its centre where it was.
    c->toRotate(-angle);
    if (width)
        c->toExtend(target - current, 0);
    else
        c->toExtend(0, target - current);
    c->toRotate(angle);
    // Measured only after the picture is back at its angle, so the move covers whatever shift the
    // rotations and the resize caused together. If the centre was (100, 50) and is now (110, 55),
    // the move is (-10, -5).
    const QPointF moved = c->getCenterPoint();
    c->toMove(float(centre.x() - moved.x()), float(centre.y() - moved.y()));
}

// Resizes every selected animation and photograph to the same width, each worked out from its own
// current size, and passes over everything else. The undo step is added once after the loop, so
// several pictures are undone together.
void CSetFigureAttri::setPicWidth(float width, bool addUndo)
{
    if (m_selected) {
        for (FigureContainer *c : *m_selected) {
            if (!c->isLabelTool() && (c->isAnimation() || c->isPhotoGraph()))
                resizePicture(c, width, true);
        }
    }
    AddToUnDoReDo(addUndo);
}

void CSetFigureAttri::setPicHeight(float height, bool addUndo)
{
    if (m_selected) {
        for (FigureContainer *c : *m_selected) {
            if (!c->isLabelTool() && (c->isAnimation() || c->isPhotoGraph()))
                resizePicture(c, height, false);
        }
    }
    AddToUnDoReDo(addUndo);
}

// This and the other link getters speak for the first selected object only, even when later ones
// carry different links. With nothing selected they give 0 or an empty string.
int CSetFigureAttri::getLinkStyle()
{
    FigureContainer *c = firstSelected();
    return c ? c->getLinkStyle() : 0;
}

QString CSetFigureAttri::getLinkFileWebPath()
{
    FigureContainer *c = firstSelected();
    return c ? c->getLinkFileWebPath() : QString();
}

int CSetFigureAttri::getLinkPageNum()
{
    FigureContainer *c = firstSelected();
    return c ? c->getLinkPageNum() : 0;
}

QString CSetFigureAttri::getLinkMsgInfo()
{
    FigureContainer *c = firstSelected();
    return c ? c->getLinkMsgInfo() : QString();
}

QString CSetFigureAttri::getLinkSoundPath()
{
    FigureContainer *c = firstSelected();
    return c ? c->getLinkSoundPath() : QString();
}

// Writes the same four values to every selected object, instruments included, because the link
// sits on the object and no figures are opened. An empty selection returns before the undo call,
// so no step is added for it.
void CSetFigureAttri::setLinkAttri(int kind, QString path, int page, QString message, bool addUndo)
{
    if (!m_selected || m_selected->isEmpty())
        return;
    for (FigureContainer *c : *m_selected)
        c->setLinkAttri(kind, path, page, message);
    AddToUnDoReDo(addUndo);
}

// Has no undo switch and adds no step of its own. The announcement must come before the write,
// separately for each object; made afterwards, it would come when a shared object already held the
// new path.
void CSetFigureAttri::setLinkSoundPath(QString path)
{
    if (!m_selected)
        return;
    for (FigureContainer *c : *m_selected) {
        // The undo store may share the object with the page as it was found.
        PageEdit::aboutToChange(c);
        c->setLinkSoundPath(path);
    }
}
