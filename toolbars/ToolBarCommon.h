#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <QString>

#include <functional>

class QAction;
class QColorDialog;
class QDialog;
class QMenu;
class QToolButton;
class TGolbalManager;

// What the attribute bars share: the button look, swatch pictures, the way to
// the global manager, and the seams through which modal windows run (tests
// answer them without a nested event loop).
namespace ToolBarCommon
{
// The look of every tool button on the bars: flat, a grey frame on hover, a
// grey gradient when checked.
QString buttonStyle();
// The faint reddish ring behind a colour swatch.
QString swatchStyle();

// A picture of the button's current size filled completely with colour.
QPixmap swatchPixmap(const QSize &size, const QColor &colour);
// Fills *pixmap (already sized) with colour and makes it button's icon.
void paintSwatch(QPixmap *pixmap, QToolButton *button, const QColor &colour);

QToolButton *makeButton(QWidget *parent, const QString &name, bool checkable);

// The board's global manager, or null before start-up (and in tests).
TGolbalManager *manager();

// Runs a modal dialog and returns its result. Tests replace runDialog.
extern std::function<int(QDialog *)> runDialog;
int execDialog(QDialog *dialog);
// Runs the standard colour dialog; an invalid colour means cancelled.
extern std::function<QColor(QColorDialog *)> runColorDialog;
QColor execColorDialog(QColorDialog *dialog);
// "More Colors..." of a palette: runs dialog (and deletes it), then hands a
// chosen colour to apply. A pop-up palette closes when the user clicks into
// the dialog; it stays alive until the colour has been applied.
void runPaletteColorDialog(QWidget *palette, QColorDialog *dialog,
                           const std::function<void(const QColor &)> &apply);
// Runs a pop-up menu at a global position; returns the chosen action or null.
extern std::function<QAction *(QMenu *, const QPoint &)> runMenu;
QAction *execMenu(QMenu *menu, const QPoint &at);

// Width of the desktop that pop-ups are kept inside. Tests replace it.
extern std::function<int()> desktopWidth;
extern std::function<int()> desktopHeight;
// Keeps a pop-up alive while it runs a modal dialog: a click into the dialog
// closes the pop-up, which must not be deleted before the dialog's answer has
// been applied. Deletes it (later) on leaving scope once it has closed.
class PopupKeepAlive
{
public:
    explicit PopupKeepAlive(QWidget *popup);
    ~PopupKeepAlive();
    PopupKeepAlive(const PopupKeepAlive &) = delete;
    PopupKeepAlive &operator=(const PopupKeepAlive &) = delete;
    bool alive() const { return !m_popup.isNull(); }

private:
    QPointer<QWidget> m_popup;
    bool m_deleteOnClose;
};
} // namespace ToolBarCommon
