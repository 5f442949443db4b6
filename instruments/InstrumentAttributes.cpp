/*
 * Finds out the class of a container with dynamic_cast and passes the call on to that class's own
 * getter or setter. Colour and alpha are looked for in two base classes, frames first and
 * measuring labels second, while unit, digits and styles need casts to more specific classes. No
 * state is kept between calls, so a getter and its setter have to test the same classes, or a
 * value could be shown that cannot be changed. A null container ends in the "no such attribute"
 * answer, because dynamic_cast of null gives null.
 */
#include "instruments/InstrumentAttributes.h"

#include "instruments/CFrameInstrument.h"
#include "instruments/CMeasureLabel.h"
#include "instruments/DimensionLabel.h"
#include "instruments/Dividers.h"
#include "instruments/Protractor.h"
#include "instruments/RightTriangle.h"

namespace InstrumentAttributes {

namespace {
// dynamic_cast needs the complete FigureContainer type, which the instrument headers bring in;
// this module's own header only declares it forward.
CFrameInstrument *frame(FigureContainer *c) { return dynamic_cast<CFrameInstrument *>(c); }
CMeasureLabel *label(FigureContainer *c) { return dynamic_cast<CMeasureLabel *>(c); }
} // namespace

std::optional<QColor> penColor(FigureContainer *c)
{
    if (auto *f = frame(c))
        return f->getPenColor();
    if (auto *l = label(c))
        return l->getPenColor();
    return std::nullopt;
}

bool setPenColor(FigureContainer *c, const QColor &colour)
{
    if (auto *f = frame(c))
        f->setPenColor(colour);
    else if (auto *l = label(c))
        l->setPenColor(colour);
    else
        return false;
    // True means that the class carries the attribute, not that the value changed or was checked:
    // it is handed on as given.
    return true;
}

std::optional<int> penAlpha(FigureContainer *c)
{
    if (auto *f = frame(c))
        return f->getPenAlpha();
    if (auto *l = label(c))
        return l->getPenAlpha();
    return std::nullopt;
}

bool setPenAlpha(FigureContainer *c, int percent)
{
    if (auto *f = frame(c))
        f->setPenAlpha(percent);
    else if (auto *l = label(c))
        l->setPenAlpha(percent);
    else
        return false;
    return true;
}

std::optional<int> penWidth(FigureContainer *c)
{
    if (auto *l = label(c))
        return l->getPenWidth();
    return std::nullopt;
}

bool setPenWidth(FigureContainer *c, int width)
{
    auto *l = label(c);
    if (!l)
        return false;
    l->setPenWidth(width);
    return true;
}

// Being a CMeasureLabel is not enough here: the classes with a unit are asked one by one, so a
// further one needs a branch both here and in setUnit.
std::optional<QString> unit(FigureContainer *c)
{
    if (auto *t = dynamic_cast<CRightTriangle *>(c))
        return t->getUnit();
    if (auto *d = dynamic_cast<DimensionLabel *>(c))
        return d->getUnit();
    if (auto *d = dynamic_cast<Dividers *>(c))
        return d->getUnit();
    return std::nullopt;
}

bool setUnit(FigureContainer *c, const QString &unit)
{
    if (auto *t = dynamic_cast<CRightTriangle *>(c))
        t->setUnit(unit);
    else if (auto *d = dynamic_cast<DimensionLabel *>(c))
        d->setUnit(unit);
    else if (auto *d = dynamic_cast<Dividers *>(c))
        d->setUnit(unit);
    else
        return false;
    return true;
}

// Dividers needs no branch of its own, as it derives from CMeasureLabel.
std::optional<int> digits(FigureContainer *c)
{
    if (auto *t = dynamic_cast<CRightTriangle *>(c))
        return t->getDigit();
    if (auto *l = label(c))
        return l->getDigit();
    return std::nullopt;
}

bool setDigits(FigureContainer *c, int digits)
{
    if (auto *t = dynamic_cast<CRightTriangle *>(c))
        t->setDigit(digits);
    else if (auto *l = label(c))
        l->setDigit(digits);
    else
        return false;
    return true;
}

std::optional<int> dividersStyle(FigureContainer *c)
{
    if (auto *d = dynamic_cast<Dividers *>(c))
        return d->getStyle();
    return std::nullopt;
}

bool setDividersStyle(FigureContainer *c, int style)
{
    auto *d = dynamic_cast<Dividers *>(c);
    if (!d)
        return false;
    // For the compasses this only stores the number, so repainting is left to the caller.
    d->setStyle(style);
    return true;
}

std::optional<int> protractorStyle(FigureContainer *c)
{
    if (auto *p = dynamic_cast<Protractor *>(c))
        return p->getStyle();
    return std::nullopt;
}

bool setProtractorStyle(FigureContainer *c, int style)
{
    auto *p = dynamic_cast<Protractor *>(c);
    if (!p)
        return false;
    p->setStyle(style);
    return true;
}

} // namespace InstrumentAttributes
