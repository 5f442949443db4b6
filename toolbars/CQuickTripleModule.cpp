/*
 * Wires three checkable quick buttons and a More button to hooks that subclasses fill in, and
 * builds the column pop-up whose entries report a value. A quick click goes through quickClicked,
 * which either hands the order to writeValue or calls openPopup; More calls openPopup directly.
 * The subclass creates the pop-up, and showPopup records it, places it by the More button and
 * shows it. In the pop-up, a click on an entry ends in the subclass's pick.
 */
#include "toolbars/CQuickTripleModule.h"

#include "toolbars/ToolBarCommon.h"

#include <QToolButton>

CQuickTripleModule::CQuickTripleModule(QWidget *parent, const QString &name, const QString &prefix)
    : QWidget(parent)
{
    setObjectName(name);
    resize(76, 48);
    for (int i = 0; i < 3; ++i) {
        QToolButton *b = ToolBarCommon::makeButton(this, prefix + QStringLiteral("0%1").arg(i + 1), true);
        b->setIconSize(QSize(20, 20));
        b->setText(QStringLiteral("..."));
        buttons[i] = b;
        connect(b, &QToolButton::clicked, this, [this, i] { quickClicked(i); });
    }
    btnMore = ToolBarCommon::makeButton(this, prefix + QStringLiteral("More"), false);
    btnMore->setText(QStringLiteral("..."));
    btnMore->setToolButtonStyle(Qt::ToolButtonFollowStyle);
    btnMore->setIcon(QIcon(QStringLiteral(":/PenToolBar/Other/H01.png")));
    btnMore->setIconSize(QSize(68, 20));
    connect(btnMore, &QToolButton::clicked, this, [this] { openPopup(); });
    lastClick = clickNow();
}

void CQuickTripleModule::setSelBtnOrd(int order)
{
    if (order < 0 || order > 2)
        order = 0;
    selected = order;
    // setChecked does not emit clicked, so selecting a button from code moves the mark without
    // writing a value or opening the pop-up.
    buttons[order]->setChecked(true);
}

void CQuickTripleModule::placeButtons(int orient, int x, int y)
{
    orientation = orient;
    const bool horizontal = orient == 0;
    setGeometry(horizontal ? QRect(x, y, 76, 48) : QRect(x, y, 48, 76));
    for (int i = 0; i < 3; ++i) {
        // The offsets come to 2, 25 and 48, so the last 22 px button ends at 70, inside the 76 px
        // long side.
        const int along = 2 + 23 * i;
        buttons[i]->setGeometry(horizontal ? QRect(along, 2, 22, 22) : QRect(2, along, 22, 22));
    }
    if (horizontal) {
        btnMore->setGeometry(1, 28, 75, 20);
        btnMore->setIcon(QIcon(QStringLiteral(":/PenToolBar/Other/H01.png")));
        btnMore->setIconSize(QSize(66, 16));
    } else {
        btnMore->setGeometry(24, 1, 24, 75);
        btnMore->setIcon(QIcon(QStringLiteral(":/PenToolBar/Other/V01.png")));
        btnMore->setIconSize(QSize(16, 66));
    }
}

void CQuickTripleModule::quickClicked(int order)
{
    beforeClick();
    const qint64 now = clickNow();
    // Both tests must hold: pressing button 2 right after button 0 is quick but still a selection,
    // so its value is written.
    if (isSecondClick(now, lastClick) && order == selected) {
        lastClick = now;
        openPopup();
    } else {
        // selected still holds the previous button here, so an override has to use the order it is
        // given.
        writeValue(order);
        selected = order;
        lastClick = now;
    }
    afterClick();
}

QPoint CQuickTripleModule::popupPos(const QSize &size) const
{
    QPoint anchor = btnMore->mapToGlobal(QPoint(0, 0));
    anchor.ry() += btnMore->height();
    return getShowMoreAttriFrmPos(anchor, size.width(), size.height(), btnMore->width(),
                                  btnMore->height());
}

void CQuickTripleModule::showPopup(QWidget *p)
{
    popup = p;
    p->move(popupPos(p->size()));
    p->show();
}

CValueListPopup::CValueListPopup(const QString &name, const QSize &size, const QList<Item> &items)
    : QWidget(nullptr)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Form"));
    resize(size);
    for (const Item &item : items) {
        QToolButton *b = ToolBarCommon::makeButton(this, QString::fromLatin1(item.name), false);
        b->setCursor(Qt::ArrowCursor);
        b->setGeometry(item.left, item.top, 66, item.height);
        if (!item.icon.isEmpty()) {
            b->setIcon(QIcon(item.icon));
            b->setIconSize(QSize(20, 20));
        }
        // The value is copied for the lambda because the item list may be gone by the time the
        // button is clicked.
        const int v = item.value;
        connect(b, &QToolButton::clicked, this, [this, v] { pick(v); });
    }
    setWindowFlags(Qt::Popup);
    // Closing deletes the object, so a pop-up has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose, true);
}

QToolButton *CValueListPopup::button(const QString &name) const
{
    return findChild<QToolButton *>(name);
}
