#include "properties/CFillModuleFrame.h"

#include "properties/FillCommon.h"

#include <QButtonGroup>
#include <QToolButton>

#include <limits>

CFillModuleFrame::CFillModuleFrame(QWidget *parent, const QString &objectName) : QWidget(parent)
{
    setObjectName(objectName);
    setCursor(Qt::ArrowCursor);
    for (int i = 0; i < slotCount; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("ColorBtn%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        b->setCursor(Qt::PointingHandCursor);
        b->setMouseTracking(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoFillBackground(false);
        b->setIconSize(QSize(16, 16));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setAutoRaise(true);
        b->setStyleSheet(FillCommon::quickButtonStyle());
        b->resize(22, 22);
        connect(b, &QToolButton::clicked, this, [this, i] { onQuickClicked(i); });
        buttons[i] = b;
    }
    more = new QToolButton(this);
    more->setObjectName(QStringLiteral("ColorBtnMore"));
    more->setCursor(Qt::PointingHandCursor);
    more->setFocusPolicy(Qt::NoFocus);
    more->setAutoRaise(true);
    more->setStyleSheet(FillCommon::moreButtonStyle());
    connect(more, &QToolButton::clicked, this, [this] { toShowCustomColorForm(); });
    // Building the module is no click: the first click never opens an editor.
    lastClickTime = std::numeric_limits<qint64>::min() / 2;
}

void CFillModuleFrame::setExclusiveButton(QButtonGroup *group)
{
    exclusiveGroup = group;
    if (!group)
        return;
    for (QToolButton *b : findChildren<QToolButton *>())
        group->addButton(b);
}

void CFillModuleFrame::setSelBtnOrd(int n)
{
    selBtnOrd = (n >= 0 && n < slotCount) ? n : 0;
    buttons[selBtnOrd]->setChecked(true);
}

void CFillModuleFrame::setSlotIcon(int i)
{
    buttons[i]->setIcon(QIcon(slotPixmaps[i]));
}

void CFillModuleFrame::toSetCtrlAttri()
{
    setSlotIcon(selectedSlot());
}

void CFillModuleFrame::toSortCtrl(int o, int x, int y)
{
    orientation = o;
    toSetCtrlAttri();
    const bool row = o == 0;
    setGeometry(x, y, row ? moduleLength : moduleThickness, row ? moduleThickness : moduleLength);
    for (int i = 0; i < slotCount; ++i) {
        const int along = 2 + 23 * (i % 3);
        const int across = 2 + 23 * (i / 3);
        buttons[i]->setGeometry(row ? along : across, row ? across : along, 22, 22);
    }
    if (row) {
        more->setGeometry(71, 2, 16, 44);
        more->setIcon(QIcon(QStringLiteral(":/PenToolBar/Other/V02.png")));
        more->setIconSize(QSize(16, 44));
    } else {
        more->setGeometry(2, 71, 44, 16);
        more->setIcon(QIcon(QStringLiteral(":/PenToolBar/Other/H02.png")));
        more->setIconSize(QSize(44, 16));
    }
}

bool CFillModuleFrame::toClickCallBack(int n)
{
    const qint64 now = FillCommon::clickNow();
    const bool second = n == selBtnOrd && FillCommon::isSecondClick(now, lastClickTime);
    selBtnOrd = n;
    lastClickTime = now;
    if (second)
        toShowCustomColorForm();
    return second;
}
