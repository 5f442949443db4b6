/*
 * Offers three quick buttons for the pen width and a pop-up with widths 1 to 10. Both ways pass
 * the width to toSetPenWidth of the configuration; the pop-up also updates the icon and the stored
 * value of the button it was opened for. initPenWidth goes the other way and rebuilds the buttons
 * from the configured width.
 */
#include "toolbars/CPenwidth.h"

#include "engine/TGolbalManager.h"
#include "services/TkbNowSystemConfig.h"
#include "toolbars/ToolBarCommon.h"

#include <QToolButton>

CPenwidth::CPenwidth(QWidget *parent)
    : CQuickTripleModule(parent, QStringLiteral("CPenwidth"), QStringLiteral("PenWidthBtn"))
{
    toInitPenWidth(1, 2, 3);
}

QString CPenwidth::iconPath(int width)
{
    return QStringLiteral(":/PenToolBar/PenWidth/PenWidth%1.png").arg(width);
}

void CPenwidth::toInitPenWidth(int first, int second, int third)
{
    values[0] = first;
    values[1] = second;
    values[2] = third;
    for (int i = 0; i < 3; ++i)
        buttons[i]->setIcon(QIcon(iconPath(values[i])));
}

void CPenwidth::initPenWidth()
{
    if (!config)
        return;
    // The configured width gets a button of its own and the other two get fixed widths: 2 gives 2,
    // 3, 5 with the first selected, 3 gives 1, 3, 5 with the second, and 8 gives 1, 3, 8 with the
    // third.
    const int w = config->penWidth;
    if (w <= 2) {
        toInitPenWidth(w, 3, 5);
        setSelBtnOrd(0);
    } else if (w == 3) {
        toInitPenWidth(1, 3, 5);
        setSelBtnOrd(1);
    } else {
        toInitPenWidth(1, 3, w);
        setSelBtnOrd(2);
    }
}

void CPenwidth::toSortCtrl(int orient, int x, int y)
{
    placeButtons(orient, x, y);
    initPenWidth();
}

void CPenwidth::beforeClick()
{
    if (TGolbalManager *m = ToolBarCommon::manager())
        m->toEndElasticLineDraw();
}

void CPenwidth::writeValue(int order)
{
    if (config)
        config->toSetPenWidth(values[order]);
}

void CPenwidth::toSetPenWidth(int width, int order)
{
    values[order] = width;
    quickClicked(order);
}

void CPenwidth::toShowMorePenWidthForm()
{
    beforeClick();
    const int order = popupOrder();
    auto *p = new CCustomPenWidth(nullptr);
    p->setNowSystemConfig(config);
    p->setPenWidthSelBtn(buttons[order]);
    // The pop-up writes into this module's values, so the module has to outlive it.
    p->setSelPenWidth(&values[order]);
    showPopup(p);
}

static QList<CValueListPopup::Item> widthItems()
{
    static const char *names[10] = {"PenWidth01", "PenWidth02", "PenWidth03", "PenWidth04",
                                    "PenWidth05", "PenWidth06", "PenWidth07", "PenWidth08",
                                    "PenWidth09", "PenWidth10"};
    static const int tops[10] = {2, 26, 49, 73, 97, 121, 145, 169, 193, 217};
    QList<CValueListPopup::Item> items;
    // Width w uses entry w - 1 of both tables, so width 10 is PenWidth10 at 217.
    for (int w = 1; w <= 10; ++w)
        items.append({names[w - 1], 1, tops[w - 1], 20, CPenwidth::iconPath(w), w});
    return items;
}

CCustomPenWidth::CCustomPenWidth(QWidget *parent)
    : CValueListPopup(QStringLiteral("CCustomPenWidth"), QSize(66, 238), widthItems())
{
    Q_UNUSED(parent);
}

void CCustomPenWidth::pick(int width)
{
    if (config)
        config->toSetPenWidth(width);
    if (selBtn)
        selBtn->setIcon(QIcon(CPenwidth::iconPath(width)));
    if (selValue)
        *selValue = width;
    close();
}
