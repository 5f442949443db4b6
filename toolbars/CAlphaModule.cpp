#include "toolbars/CAlphaModule.h"

#include "engine/TGolbalManager.h"
#include "services/TkbNowSystemConfig.h"
#include "toolbars/ToolBarCommon.h"

#include <QToolButton>

CAlphaModule::CAlphaModule(QWidget *parent)
    : CQuickTripleModule(parent, QStringLiteral("CAlphaModule"), QStringLiteral("AlphaBtn"))
{
    toInitAlpha(0, 5, 8);
}

QString CAlphaModule::iconPath(int step)
{
    return QStringLiteral(":/PenToolBar/PenAlpha/Alpha%1.png").arg(10 * step);
}

void CAlphaModule::toInitAlpha(int first, int second, int third)
{
    values[0] = first;
    values[1] = second;
    values[2] = third;
    for (int i = 0; i < 3; ++i)
        buttons[i]->setIcon(QIcon(iconPath(values[i])));
}

void CAlphaModule::initPenAlpha()
{
    if (!config)
        return;
    const int t = config->penAlpha;
    const int q = t / 10;
    if (t <= 49) {
        toInitAlpha(q, 5, 8);
        setSelBtnOrd(0);
    } else if (t <= 59) {
        toInitAlpha(5, 5, 8);
        setSelBtnOrd(1);
    } else {
        toInitAlpha(0, 5, q);
        setSelBtnOrd(2);
    }
}

void CAlphaModule::toSortCtrl(int orient, int x, int y)
{
    placeButtons(orient, x, y);
    initPenAlpha();
}

void CAlphaModule::beforeClick()
{
    if (TGolbalManager *m = ToolBarCommon::manager())
        m->toEndElasticLineDraw();
}

void CAlphaModule::writeValue(int order)
{
    if (config)
        config->toSetPenAlpha(10 * values[order]);
}

void CAlphaModule::toSetPenAlpha(int step, int order)
{
    values[order] = step;
    quickClicked(order);
}

void CAlphaModule::toShowMorePenAlphaForm()
{
    beforeClick();
    const int order = popupOrder();
    auto *p = new CCustomPenAlpha(nullptr);
    p->setNowSystemConfig(config);
    p->setPenAlphaSelBtn(buttons[order]);
    p->setSelPenAlpha(&values[order]);
    showPopup(p);
}

static QList<CValueListPopup::Item> alphaItems()
{
    static const char *names[11] = {"PenAlpha0",  "PenAlpha01", "PenAlpha02", "PenAlpha03",
                                    "PenAlpha04", "PenAlpha05", "PenAlpha06", "PenAlpha07",
                                    "PenAlpha08", "PenAlpha09", "PenAlpha10"};
    static const int tops[11] = {0, 22, 46, 69, 93, 117, 141, 165, 189, 213, 237};
    QList<CValueListPopup::Item> items;
    for (int s = 0; s <= 10; ++s)
        items.append({names[s], 0, tops[s], 20, CAlphaModule::iconPath(s), s});
    return items;
}

CCustomPenAlpha::CCustomPenAlpha(QWidget *parent)
    : CValueListPopup(QStringLiteral("CCustomPenAlpha"), QSize(66, 257), alphaItems())
{
    Q_UNUSED(parent);
}

void CCustomPenAlpha::pick(int step)
{
    if (config)
        config->toSetPenAlpha(10 * step);
    if (selBtn)
        selBtn->setIcon(QIcon(CAlphaModule::iconPath(step)));
    if (selValue)
        *selValue = step;
    close();
}
