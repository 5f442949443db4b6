/*
 * Builds the shared look of tool buttons and colour swatches and runs modal windows for the tool
 * bars. Dialogs and menus go through replaceable function variables that start out as the exec
 * functions here, so runPaletteColorDialog follows whatever runColorDialog holds at that moment.
 * It holds a PopupKeepAlive around that call, because the palette can close while the dialog's
 * event loop runs.
 */
#include "toolbars/ToolBarCommon.h"

#include "engine/Globals.h"
#include "services/ToolButtonStyle.h"

#include <QColorDialog>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QToolButton>

namespace ToolBarCommon
{

QString buttonStyle()
{
    return toolButtonStyle();
}

QString swatchStyle()
{
    return QStringLiteral(
        "background-color: qradialgradient(spread:pad, cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, "
        "stop:0 rgba(255, 235, 235, 206), stop:0.35 rgba(255, 188, 188, 80), "
        "stop:0.4 rgba(255, 162, 162, 80), stop:0.425 rgba(255, 132, 132, 156), "
        "stop:0.44 rgba(252, 128, 128, 80), stop:1 rgba(255, 255, 255, 0));\n\n");
}

QPixmap swatchPixmap(const QSize &size, const QColor &colour)
{
    // A null pixmap cannot be painted on, so an invalid or empty size such as 0x10 becomes 22x22.
    QPixmap pixmap(size.isValid() && !size.isEmpty() ? size : QSize(22, 22));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(QPoint(0, 0), pixmap.size()), QBrush(colour, Qt::SolidPattern));
    return pixmap;
}

void paintSwatch(QPixmap *pixmap, QToolButton *button, const QColor &colour)
{
    if (!pixmap)
        return;
    // A pixmap that already has a size keeps it, even if the button has since been resized.
    if (pixmap->isNull())
        *pixmap = swatchPixmap(button ? button->size() : QSize(22, 22), colour);
    else
        *pixmap = swatchPixmap(pixmap->size(), colour);
    if (button)
        button->setIcon(QIcon(*pixmap));
}

QToolButton *makeButton(QWidget *parent, const QString &name, bool checkable)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setCheckable(checkable);
    button->setAutoExclusive(checkable);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setStyleSheet(buttonStyle());
    return button;
}

TGolbalManager *manager()
{
    return gServiceManager;
}

int execDialog(QDialog *dialog)
{
    return dialog->exec();
}

QColor execColorDialog(QColorDialog *dialog)
{
    if (dialog->exec() != QDialog::Accepted)
        return QColor();
    return dialog->selectedColor();
}

// Reads the delete-on-close flag before clearing it, so the destructor can restore it; popup must
// not be null.
PopupKeepAlive::PopupKeepAlive(QWidget *popup)
    : m_popup(popup), m_deleteOnClose(popup->testAttribute(Qt::WA_DeleteOnClose))
{
    popup->setAttribute(Qt::WA_DeleteOnClose, false);
}

PopupKeepAlive::~PopupKeepAlive()
{
    if (!m_popup)
        return;
    m_popup->setAttribute(Qt::WA_DeleteOnClose, m_deleteOnClose);
    // With the flag off, a close in the meantime deleted nothing, so that is made up for here; a
    // visible popup waits for its next close.
    if (m_deleteOnClose && !m_popup->isVisible())
        m_popup->deleteLater();
}

// Takes ownership of dialog. The palette may be destroyed while the dialog runs, so apply is
// skipped unless it is still alive.
void runPaletteColorDialog(QWidget *palette, QColorDialog *dialog,
                           const std::function<void(const QColor &)> &apply)
{
    PopupKeepAlive keep(palette);
    dialog->setModal(true);
    const QColor colour = runColorDialog(dialog);
    delete dialog;
    if (keep.alive() && colour.isValid())
        apply(colour);
}

QAction *execMenu(QMenu *menu, const QPoint &at)
{
    return menu->exec(at);
}

static QRect screenRect()
{
    // Spans the whole virtual desktop, not one monitor; 1920x1080 is assumed when there is no
    // screen.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->virtualGeometry();
    return QRect(0, 0, 1920, 1080);
}

std::function<int(QDialog *)> runDialog = execDialog;
std::function<QColor(QColorDialog *)> runColorDialog = execColorDialog;
std::function<QAction *(QMenu *, const QPoint &)> runMenu = execMenu;
std::function<int()> desktopWidth = [] { return screenRect().width(); };
std::function<int()> desktopHeight = [] { return screenRect().height(); };

} // namespace ToolBarCommon
