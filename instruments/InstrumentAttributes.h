#pragma once

#include <QColor>
#include <QString>

#include <optional>

class FigureContainer;

// The attributes the attribute setter reads and writes on a selected
// instrument or label, without knowing the instrument classes. A getter
// answers nothing and a setter false for a container that does not carry the
// attribute: the ruler keeps the unit and digits it was made with, the
// instruments placed whole have no line width, and only the compasses and
// the protractor have a style.
namespace InstrumentAttributes {

std::optional<QColor> penColor(FigureContainer *c);
bool setPenColor(FigureContainer *c, const QColor &colour);
std::optional<int> penAlpha(FigureContainer *c);
bool setPenAlpha(FigureContainer *c, int percent);
std::optional<int> penWidth(FigureContainer *c);
bool setPenWidth(FigureContainer *c, int width);
std::optional<QString> unit(FigureContainer *c);
bool setUnit(FigureContainer *c, const QString &unit);
std::optional<int> digits(FigureContainer *c);
bool setDigits(FigureContainer *c, int digits);
std::optional<int> dividersStyle(FigureContainer *c);
bool setDividersStyle(FigureContainer *c, int style);
std::optional<int> protractorStyle(FigureContainer *c);
bool setProtractorStyle(FigureContainer *c, int style);

} // namespace InstrumentAttributes
