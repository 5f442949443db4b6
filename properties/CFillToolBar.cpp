#include "properties/CFillToolBar.h"

#include "properties/CFillGirdModule.h"
#include "properties/CFillToolColorModule.h"
#include "properties/CGradientModule.h"
#include "properties/CPictureFill.h"

#include <QLabel>

static QLabel *separatorLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("background-color: rgb(160, 160, 160);"));
    return label;
}

CFillToolBar::CFillToolBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CFillToolBar"));
    label01 = separatorLabel(this, "label01");
    label02 = separatorLabel(this, "label02");
    label03 = separatorLabel(this, "label03");
    colorModuleW = new CFillToolColorModule(this);
    colorModuleW->setSelBtnOrd(0);
    colorModuleW->setExclusiveButton(&buttonGroup);
    gradientModuleW = new CGradientModule(this);
    gradientModuleW->setExclusiveButton(&buttonGroup);
    girdModuleW = new CFillGirdModule(this);
    girdModuleW->setExclusiveButton(&buttonGroup);
    pictureModuleW = new CPictureFill(this);
    pictureModuleW->setExclusiveButton(&buttonGroup);
    buttonGroup.setExclusive(true);
    toSortCtrl(0);
}

QLabel *CFillToolBar::separator(int i) const
{
    switch (i) {
    case 0: return label01;
    case 1: return label02;
    case 2: return label03;
    default: return nullptr;
    }
}

void CFillToolBar::setUIParameter(CUIParameter *p)
{
    colorModuleW->setUIParameter(p);
    gradientModuleW->setUIParameter(p);
    girdModuleW->setUIParameter(p);
    pictureModuleW->setUIParameter(p);
}

void CFillToolBar::setNowSystemConfig(TkbNowSystemConfig *c)
{
    nowSystemConfig = c;
    colorModuleW->setNowSystemConfig(c);
    gradientModuleW->setNowSystemConfig(c);
    girdModuleW->setNowSystemConfig(c);
    pictureModuleW->setNowSystemConfig(c);
}

void CFillToolBar::setNowFillStyle(int style)
{
    nowFillStyle = style;
    colorModuleW->setNowFillStyle(style);
    gradientModuleW->setNowFillStyle(style);
    girdModuleW->setNowFillStyle(style);
    pictureModuleW->setNowFillStyle(style);
}

// The modules follow one another along the bar with a 2-pixel grey
// separator between them.
void CFillToolBar::toSortCtrl(int o)
{
    orientation = o;
    const bool row = o == 0;
    setGeometry(0, 0, row ? barLength : barThickness, row ? barThickness : barLength);
    colorModuleW->toSortCtrl(o, 0, 0);
    QWidget *previous = colorModuleW;
    QLabel *separators[] = {label01, label02, label03};
    QWidget *next[] = {gradientModuleW, girdModuleW, pictureModuleW};
    for (int i = 0; i < 3; ++i) {
        const QRect g = previous->geometry();
        const int end = row ? g.x() + g.width() - 1 : g.y() + g.height() - 1;
        separators[i]->setGeometry(row ? QRect(end + 2, 0, 2, barThickness) : QRect(0, end + 2, barThickness, 2));
        const int x = row ? end + 5 : 0;
        const int y = row ? 0 : end + 5;
        if (i == 0)
            gradientModuleW->toSortCtrl(o, x, y);
        else if (i == 1)
            girdModuleW->toSortCtrl(o, x, y);
        else
            pictureModuleW->toSortCtrl(o, x, y);
        previous = next[i];
    }
}
