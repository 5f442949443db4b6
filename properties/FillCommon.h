#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class CFillAttributeClass;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;
class TkbNowSystemConfig;

// What the fill bar, its modules and the fill dialogs share: the fill a
// target names, the way a page-background choice reaches the page, the
// second-click clock and the seams through which modal windows run (tests
// answer them without a nested event loop).
namespace FillCommon
{
// Fill targets: the page background and the fill tool.
constexpr int PageTarget = 16;
constexpr int ToolTarget = 17;

// The fill that a target changes, or null for any other target.
CFillAttributeClass *targetFill(TkbNowSystemConfig *config, int target);
// Makes fill a gradient fill of the given style with these stops, in order.
void setGradientStops(CFillAttributeClass *fill, int style, const QList<QPair<qreal, QColor>> &stops);
// After a fill has been changed: a page-background fill goes to the
// current page at once (one page-fill step each time).
void commitFill(int target, CFillAttributeClass *fill);

// Milliseconds of a monotonic clock. Tests replace clickClock.
extern std::function<qint64()> clickClock;
qint64 clickNow();
// A click on the selected slot 0 to 499 ms after the previous quick click;
// a clock that went backwards is never a second click.
inline bool isSecondClick(qint64 now, qint64 lastClick)
{
    const qint64 elapsed = now - lastClick;
    return elapsed >= 0 && elapsed <= 499;
}

// Runs a modal dialog and returns its result. Tests replace runDialog.
extern std::function<int(QDialog *)> runDialog;
// The standard colour dialog; an invalid colour means cancelled.
extern std::function<QColor(const QColor &initial, QWidget *parent)> runColorDialog;
// Asks for a picture file; "" when cancelled.
extern std::function<QString()> runOpenPicture;
// The available area of the screen at a point. Tests replace it.
extern std::function<QRect(const QPoint &)> availableArea;

// The top-left corner that keeps a window of size w x h whose wanted corner
// is wanted inside area.
QPoint keepInside(QPoint wanted, int w, int h, const QRect &area);

// A text of the current language; fallback when no language is loaded.
QString text(const QString &section, const QString &key);

// A right-aligned label named name at geometry; its text comes from the
// language file by that name.
QLabel *rightLabel(QWidget *parent, const char *name, const QRect &geometry);

// The cancel and OK buttons of a dialog, side by side in a row at geometry.
void okCancelRow(QDialog *dialog, const QRect &geometry, QPushButton **cancel, QPushButton **ok);

// The look of the quick buttons and of the More buttons.
QString quickButtonStyle();
QString moreButtonStyle();
} // namespace FillCommon
