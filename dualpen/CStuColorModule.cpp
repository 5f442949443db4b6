#include "dualpen/CStuColorModule.h"

#include "dualpen/StudentPanels.h"
#include "services/TkbNowSystemConfig.h"
#include "toolbars/CCustomColor.h"
#include "toolbars/CModuleBasic.h"
#include "toolbars/ToolBarCommon.h"

#include <QToolButton>

CStuColorModule::CStuColorModule(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CStuColorModule"));
    setWindowTitle(QStringLiteral("Form"));
    resize(84, 53);
    static const QPoint at[slotCount] = {{7, 3}, {29, 3}, {52, 3}, {7, 25}, {29, 25}, {52, 25}};
    for (int i = 0; i < slotCount; ++i)
        m_buttons[i] = StudentPanels::swatchButton(this, QStringLiteral("ColorBtn%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                                   at[i].x(), at[i].y(), 16);
    InitICON();
    m_lastClick = CModuleBasic::clickNow();
    QMetaObject::connectSlotsByName(this);
}

CStuColorModule::~CStuColorModule() = default;

void CStuColorModule::InitICON()
{
    static const QColor colours[slotCount] = {Qt::black, Qt::red, Qt::blue, Qt::green, Qt::yellow, Qt::white};
    for (int i = 0; i < slotCount; ++i) {
        m_pixmaps[i] = QPixmap(m_buttons[i]->size());
        m_colors[i] = colours[i];
        ToolBarCommon::paintSwatch(&m_pixmaps[i], m_buttons[i], m_colors[i]);
    }
}

void CStuColorModule::setSelBtnOrd(int slot)
{
    m_selected = slot >= 1 && slot < slotCount ? slot : 0;
    m_buttons[m_selected]->setChecked(true);
}

void CStuColorModule::toSetCtrlAttri()
{
    if (!m_config)
        return;
    const int s = validSlot();
    ToolBarCommon::paintSwatch(&m_pixmaps[s], m_buttons[s], m_config->penColor);
}

void CStuColorModule::toClickCallBack(const QColor &colour, int slot)
{
    // The board hands the configuration over while it is built; a click
    // before that has nothing to set.
    if (!m_config)
        return;
    const qint64 now = CModuleBasic::clickNow();
    if (slot == m_selected && CModuleBasic::isSecondClick(now, m_lastClick)) {
        toShowCustomColorForm(false);
        m_lastClick = now;
        return;
    }
    m_config->toSetPenColor(colour);
    m_selected = slot;
    m_lastClick = now;
}

void CStuColorModule::toShowCustomColorForm(bool)
{
    if (!m_palette)
        return;
    const int s = validSlot();
    m_palette->setColorSelBtn(m_buttons[s]);
    m_palette->setIColor(&m_colors[s]);
    m_palette->setICONImage(&m_pixmaps[s]);
    m_palette->toSetStuFrmPos();
    StudentPanels::showPalette(m_palette);
}
