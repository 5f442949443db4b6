/*
 * Centres a dialog on the primary screen and gives its standard buttons fixed object names.
 */
#include "engine/menus/DialogSetup.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

void toCentreAndNameButtons(QDialog *dialog, QDialogButtonBox *buttons)
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->geometry();
        // Uses the dialog's present size, so size it first: 400x300 on a 1920x1080 desktop goes to
        // (760, 390).
        dialog->move(desk.width() / 2 - dialog->width() / 2, desk.height() / 2 - dialog->height() / 2);
    }
    if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
        ok->setObjectName(QStringLiteral("btnOK"));
    if (QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel))
        cancel->setObjectName(QStringLiteral("btnCancel"));
}
