#pragma once

#include <QString>

class QToolButton;
class QWidget;

// What the student's small panels share: their swatch buttons, and how a
// pop-up palette is shown inside the student canvas.
namespace StudentPanels
{
// A checkable, mutually exclusive, icon-only swatch button.
QToolButton *swatchButton(QWidget *parent, const QString &name, int x, int y, int iconSize);
// Shows a palette whose parent is the student canvas as a frameless child
// of that canvas, above what lies on it, without blocking.
void showPalette(QWidget *palette);
// Gives every named tool button under `root` its hint from the language
// file, looked up in the section of the nearest panel around it (a panel's
// object name is its class name).
void loadHints(QWidget *root);
// Places `panel` centred on its parent page at height y.
void centreOnPage(QWidget *panel, int pageWidth, int y);
} // namespace StudentPanels
