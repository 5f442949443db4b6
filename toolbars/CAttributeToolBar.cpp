#include "toolbars/CAttributeToolBar.h"

#include "services/TkbNowSystemConfig.h"
#include "toolbars/CAlphaModule.h"
#include "toolbars/CColorModule.h"
#include "toolbars/CLineTypeModule.h"
#include "toolbars/CPenwidth.h"
#include "toolbars/CRowBrushColorModule.h"
#include "toolbars/CShapeStyleModule.h"
#include "toolbars/CTableRowColumnModule.h"
#include "toolbars/PencilAmend.h"

#include <QLabel>

CAttributeToolBar::CAttributeToolBar(QWidget *parent, const QString &name, int longSide, int shortSide)
    : QWidget(parent), longLen(longSide), shortLen(shortSide)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Form"));
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("label0%1").arg(i + 1));
        l->setStyleSheet(QStringLiteral("background-color: rgb(160, 160, 160);"));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setLineWidth(1);
        // Beyond the bar until the layout places it.
        l->setGeometry(1000 + 10 * i, 0, 8, 41);
        labels[i] = l;
    }
}

template <class M>
M *CAttributeToolBar::add(M *module, int inset)
{
    entries.append({module, module, [module](TkbNowSystemConfig *c) { module->setNowSystemConfig(c); },
                    [module](int o, int x, int y) { module->toSortCtrl(o, x, y); }, inset});
    return module;
}

CColorModule *CAttributeToolBar::addColor(int selected)
{
    color = add(new CColorModule(this));
    color->setSelBtnOrd(selected);
    return color;
}

void CAttributeToolBar::addPenModules(int selectedColour, bool quickTwoFourSix, bool quickZeroFiveEight)
{
    addColor(selectedColour);
    addWidth(quickTwoFourSix);
    addAlpha(quickZeroFiveEight);
}

CRowBrushColorModule *CAttributeToolBar::addRowBrushColor()
{
    rowBrushColor = add(new CRowBrushColorModule(this));
    rowBrushColor->setSelBtnOrd(0);
    return rowBrushColor;
}

CPenwidth *CAttributeToolBar::addWidth(bool quick)
{
    width = add(new CPenwidth(this));
    if (quick) {
        width->toInitPenWidth(2, 4, 6);
        width->setSelBtnOrd(0);
    }
    return width;
}

CAlphaModule *CAttributeToolBar::addAlpha(bool quick)
{
    alpha = add(new CAlphaModule(this));
    if (quick) {
        alpha->toInitAlpha(0, 5, 8);
        alpha->setSelBtnOrd(0);
    }
    return alpha;
}

CLineTypeModule *CAttributeToolBar::addLineType(int kind)
{
    lineType = add(new CLineTypeModule(this));
    lineType->toSetModule(kind);
    return lineType;
}

PencilAmend *CAttributeToolBar::addAmend()
{
    return amend = add(new PencilAmend(this), 10);
}

CShapeStyleModule *CAttributeToolBar::addShape()
{
    shape = add(new CShapeStyleModule(this));
    shape->setSelBtnOrd(0);
    shape->toInitShapeStyle(37, 33, 31);
    return shape;
}

CTableRowColumnModule *CAttributeToolBar::addTable()
{
    return table = add(new CTableRowColumnModule(this));
}

void CAttributeToolBar::keepPanel(int label)
{
    panelLabel = label;
    QLabel *panel = labels[label - 1];
    panel->setGeometry(0, 0, 488, 41);
    panel->lower();
}

QList<QWidget *> CAttributeToolBar::modules() const
{
    QList<QWidget *> list;
    for (const Entry &e : entries)
        list << e.widget;
    return list;
}

void CAttributeToolBar::setNowSystemConfig(TkbNowSystemConfig *c)
{
    config = c;
    for (const Entry &e : entries)
        e.setConfig(c);
}

void CAttributeToolBar::setUIParameter(CUIParameter *p)
{
    for (const Entry &e : entries)
        e.basic->setUIParameter(p);
}

void CAttributeToolBar::toSortCtrl(int orient)
{
    orientation = orient;
    const bool horizontal = orient == 0;
    setGeometry(horizontal ? QRect(0, 0, longLen, shortLen) : QRect(0, 0, shortLen, longLen));
    int next = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const Entry &e = entries.at(i);
        if (horizontal)
            e.sort(orient, next, e.inset);
        else
            e.sort(orient, e.inset, next);
        const QRect r = e.widget->geometry();
        const int far = horizontal ? r.right() : r.bottom();
        const bool last = i == entries.size() - 1;
        if (i < 4 && i + 1 != panelLabel && (!last || separatorAfterLast)) {
            QLabel *sep = labels[i];
            sep->setGeometry(horizontal ? QRect(far + 2, 0, 2, shortLen) : QRect(0, far + 2, shortLen, 2));
        }
        next = far + 5;
    }
}

void CAttributeToolBar::toSetColor(const QColor &colour, int order)
{
    if (color)
        color->toSetColor(colour, order);
}

void CAttributeToolBar::toSetAlphaEnabled()
{
    if (alpha && config)
        alpha->setEnabled(!config->windowMode);
}

CPencilToolBar::CPencilToolBar(QWidget *parent)
    : CAttributeToolBar(parent, QStringLiteral("CPencilToolBar"), 360, 48)
{
    addPenModules(0, false, false);
    addLineType(1);
    addAmend();
}

CPenToolBarN::CPenToolBarN(QWidget *parent)
    : CAttributeToolBar(parent, QStringLiteral("CPenToolBarN"), 248, 48)
{
    addPenModules(2, true, true);
    setSeparatorAfterLast(true);
}

CBrushPenToolBar::CBrushPenToolBar(QWidget *parent)
    : CAttributeToolBar(parent, QStringLiteral("CBrushPenToolBar"), 248, 48)
{
    addPenModules(1, false, false);
    setSeparatorAfterLast(true);
}

CRowPenToolBar::CRowPenToolBar(QWidget *parent)
    : CAttributeToolBar(parent, QStringLiteral("CRowPenToolBar"), 248, 48)
{
    addPenModules(0, true, true);
    setSeparatorAfterLast(true);
}

CRowBrushPenToolBar::CRowBrushPenToolBar(QWidget *parent)
    : CAttributeToolBar(parent, QStringLiteral("CRowBrushPenToolBar"), 252, 48)
{
    addRowBrushColor();
    addWidth(true);
    addAlpha(true);
    setSeparatorAfterLast(true);
}

CLineToolBar::CLineToolBar(QWidget *parent)
    : CAttributeToolBar(parent, QStringLiteral("CLineToolBar"), 330, 48)
{
    addPenModules(0, false, true);
    addLineType(7);
    keepPanel(4);
}

CGeometryToolBar::CGeometryToolBar(QWidget *parent)
    : CAttributeToolBar(parent, QStringLiteral("CGeometryToolBar"), 330, 48)
{
    addPenModules(3, false, false);
    addShape();
}

void CGeometryToolBar::toSetMore2DShapeDefinStyler()
{
    if (shapeModule())
        shapeModule()->toSetMore2DShapeDefinStyler();
}

CFunctionToolBar::CFunctionToolBar(QWidget *parent)
    : CAttributeToolBar(parent, QStringLiteral("CFunctionToolBar"), 250, 48)
{
    addPenModules(0, false, false);
    setSeparatorAfterLast(true);
}

CElasticLineToolBar::CElasticLineToolBar(QWidget *parent)
    : CAttributeToolBar(parent, QStringLiteral("CElasticLineToolBar"), 250, 48)
{
    addPenModules(0, false, false);
    setSeparatorAfterLast(true);
}

CTableToolBar::CTableToolBar(QWidget *parent)
    : CAttributeToolBar(parent, QStringLiteral("CTableToolBar"), 380, 55)
{
    addPenModules(0, true, true);
    addTable();
}

void CTableToolBar::changeLanguage()
{
    if (tableModule())
        tableModule()->changeLanguage();
}
