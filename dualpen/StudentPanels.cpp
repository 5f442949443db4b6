#include "dualpen/StudentPanels.h"

#include "services/CMultiLanguage.h"
#include "toolbars/ToolBarCommon.h"

#include <QToolButton>
#include <QWidget>

namespace StudentPanels
{

QToolButton *swatchButton(QWidget *parent, const QString &name, int x, int y, int iconSize)
{
    QToolButton *b = ToolBarCommon::makeButton(parent, name, true);
    b->setGeometry(x, y, 22, 22);
    b->setMouseTracking(true);
    b->setAutoFillBackground(false);
    b->setIconSize(QSize(iconSize, iconSize));
    // Scoped to the button, so that its hint keeps the usual look.
    b->setStyleSheet(QStringLiteral("QToolButton { %1 }").arg(ToolBarCommon::swatchStyle()));
    return b;
}

void showPalette(QWidget *palette)
{
    palette->setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    palette->show();
    palette->raise();
}

void loadHints(QWidget *root)
{
    if (!gLanguage)
        return;
    QList<QToolButton *> buttons = root->findChildren<QToolButton *>();
    for (QToolButton *b : buttons) {
        const QWidget *panel = b->parentWidget();
        while (panel && panel != root && panel->objectName() != QLatin1String(panel->metaObject()->className()))
            panel = panel->parentWidget();
        if (!panel || b->objectName().isEmpty())
            continue;
        const QString hint = gLanguage->getLangStr(panel->objectName(), b->objectName() + QStringLiteral("_hint"),
                                                   QString());
        if (!hint.isEmpty())
            b->setToolTip(hint);
    }
}

void centreOnPage(QWidget *panel, int pageWidth, int y)
{
    panel->move(pageWidth / 2 - panel->width() / 2, y);
}

} // namespace StudentPanels
