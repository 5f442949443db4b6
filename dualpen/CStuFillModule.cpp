#include "dualpen/CStuFillModule.h"

#include "document/CFillAttributeClass.h"
#include "dualpen/StudentPanels.h"
#include "properties/CFillToolColor.h"
#include "services/TkbNowSystemConfig.h"
#include "toolbars/CModuleBasic.h"
#include "toolbars/ToolBarCommon.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {
constexpr int ColourFill = 1;
constexpr int GradientFill = 4;

struct Gradient
{
    int style;
    QList<QColor> colours;
    QList<float> positions;
};

const QList<Gradient> &gradients()
{
    static const QList<Gradient> g = {
        {1, {Qt::black, Qt::white}, {0.0f, 1.0f}},
        {2, {Qt::black, Qt::white}, {0.0f, 1.0f}},
        {4, {Qt::black, Qt::white}, {0.0f, 1.0f}},
        {3, {Qt::red, Qt::yellow}, {0.0f, 1.0f}},
        {4, {Qt::black, Qt::red, Qt::yellow}, {0.0f, 0.5f, 1.0f}},
        {1, {Qt::red, Qt::yellow, Qt::red}, {0.0f, 0.5f, 1.0f}},
    };
    return g;
}

QPoint buttonPos(int i)
{
    static const int xs[3] = {10, 32, 55};
    static const int ys[4] = {4, 26, 53, 75};
    return QPoint(xs[i % 3], ys[i / 3]);
}
} // namespace

CStuFillModule::CStuFillModule(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CStuFillModule"));
    setWindowTitle(QStringLiteral("Form"));
    resize(86, 99);
    for (int i = 0; i < presetCount; ++i)
        m_buttons[i] = StudentPanels::swatchButton(this, QStringLiteral("btnFill%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                                   buttonPos(i).x(), buttonPos(i).y(), 16);
    for (int i = 0; i < presetCount; ++i)
        m_presets.append(new CFillAttributeClass(false));
    for (int i = 0; i < presetCount; ++i)
        m_pixmaps.append(new QPixmap(m_buttons[0]->size()));
    toInitColorIcon();
    toInitGradientIcon();
    m_buttons[0]->setChecked(true);
    m_lastClick = CModuleBasic::clickNow();
    QMetaObject::connectSlotsByName(this);
}

CStuFillModule::~CStuFillModule()
{
    qDeleteAll(m_presets);
    qDeleteAll(m_pixmaps);
}

void CStuFillModule::toInitColorIcon()
{
    // Qt's gray, not white: a white fill would not show on the white page.
    static const QColor colours[colourCount] = {Qt::black, Qt::red, Qt::blue, Qt::green, Qt::yellow, Qt::gray};
    for (int i = 0; i < colourCount; ++i) {
        m_presets[i]->setColorFillColor(colours[i]);
        ToolBarCommon::paintSwatch(m_pixmaps[i], m_buttons[i], m_presets[i]->getColorFillColor());
    }
}

void CStuFillModule::toInitGradientIcon()
{
    for (int i = colourCount; i < presetCount; ++i) {
        Gradient g = gradients().at(i - colourCount);
        CFillAttributeClass *p = m_presets[i];
        p->setFillStyle(GradientFill);
        p->setGradientFillAttri(g.style, &g.colours, &g.positions, int(g.colours.size()));
        QPixmap *pix = m_pixmaps[i];
        pix->fill(Qt::transparent);
        {
            QPainter painter(pix);
            QPainterPath path;
            path.addRect(0, 0, pix->width(), pix->height());
            p->toFill(&painter, path);
        }
        m_buttons[i]->setIcon(QIcon(*pix));
    }
}

void CStuFillModule::colourClicked(int i)
{
    if (!m_config)
        return;
    m_config->toolFillAttri.setFillStyle(m_presets[i]->getFillStyle());
    toColorClickCallBack(m_presets[i]->getColorFillColor(), i);
}

void CStuFillModule::toColorClickCallBack(const QColor &colour, int slot)
{
    const qint64 now = CModuleBasic::clickNow();
    if (slot == m_selected && CModuleBasic::isSecondClick(now, m_lastClick)) {
        toShowCustomColorForm(false);
        m_lastClick = now;
        return;
    }
    if (m_config)
        m_config->toolFillAttri.setColorFillColor(colour);
    m_selected = slot;
    m_lastClick = now;
}

void CStuFillModule::gradientClicked(int i)
{
    if (!m_config)
        return;
    CFillAttributeClass *p = m_presets[i];
    m_config->toolFillAttri.setFillStyle(p->getFillStyle());
    m_config->toolFillAttri.setGradientFillAttri(p->getGradientFillStyle(), p->getGradientFillColoList(),
                                                 p->getGradientFillPosList(), p->getGradientFillCount());
}

void CStuFillModule::toShowCustomColorForm(bool)
{
    if (!m_palette)
        return;
    const int s = m_selected >= 0 && m_selected < colourCount ? m_selected : 0;
    m_palette->toSetStuFillAttri(m_presets[s]);
    m_palette->setColorSelBtn(m_buttons[s]);
    m_palette->setIColor(&m_scratch);
    m_palette->setICONImage(m_pixmaps[s]);
    m_palette->toSetStuFrmPos();
    StudentPanels::showPalette(m_palette);
}
