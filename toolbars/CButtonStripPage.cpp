#include "toolbars/CButtonStripPage.h"

#include "toolbars/ToolBarCommon.h"

#include <QToolButton>

CButtonStripPage::CButtonStripPage(QWidget *parent, const QString &name, int length_, int thickness_,
                                   int first_, int step_, int inset_)
    : QWidget(parent), length(length_), thickness(thickness_), first(first_), step(step_), inset(inset_)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Form"));
    setCursor(Qt::ArrowCursor);
}

QToolButton *CButtonStripPage::addButton(const QString &name, const QString &icon, const QSize &iconSize,
                                         bool checkable)
{
    QToolButton *b = ToolBarCommon::makeButton(this, name, checkable);
    b->setCursor(Qt::ArrowCursor);
    b->setIcon(QIcon(icon));
    b->setIconSize(iconSize);
    b->resize(25, 25);
    buttons << b;
    return b;
}

void CButtonStripPage::toSortCtrl(int orient)
{
    orientation = orient;
    const bool row = orient == 0;
    setGeometry(row ? QRect(0, 0, length, thickness) : QRect(0, 0, thickness, length));
    for (int i = 0; i < buttons.size(); ++i) {
        const int along = first + step * i;
        buttons.at(i)->setGeometry(row ? QRect(along, inset, 25, 25) : QRect(inset, along, 25, 25));
    }
}
