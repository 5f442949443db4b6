#include "dualpen/CDPStuMainToolFrm.h"

#include "dualpen/CDPStuAttriFrm.h"
#include "dualpen/CDPStuSecToolFrm.h"
#include "engine/QPaintbox.h"
#include "properties/CFillToolColor.h"
#include "services/TkbNowSystemConfig.h"
#include "toolbars/CCustomColor.h"
#include "toolbars/ToolBarCommon.h"

#include <QMouseEvent>
#include <QRegion>
#include <QToolButton>

namespace {
constexpr int CollapsedHeight = 30;
constexpr int Corner = 6;

struct Placed
{
    CDPStuMainToolFrm::Tool tool;
    QPoint at;
    const char *icon;
    bool visible;
};

// The tools in the bar's button order. Buttons placed below the bar's
// height are never seen; their handlers stay.
const Placed kTools[CDPStuMainToolFrm::toolCount] = {
    {{"TBtnFunction", 11, 11, true}, {10, 370}, ":/MainTool/22.png", false},
    {{"TBtnPie", 13, -1, false}, {10, 404}, ":/MainTool/25.png", false},
    {{"TBtnEraser", 73, 73, true}, {44, 122}, ":/MainTool/10.png", true},
    {{"TBtnShape", 10, 10, true}, {44, 162}, ":/MainTool/12.png", true},
    {{"TBtnText", 16, -1, true}, {44, 438}, ":/MainTool/16.png", false},
    {{"TBtnBrushPen", 3, 3, true}, {10, 76}, ":/MainTool/6.png", true},
    {{"TBtnRowPen", 4, 4, true}, {10, 122}, ":/MainTool/9.png", true},
    {{"TBtnBar", 14, -1, false}, {44, 404}, ":/MainTool/26.png", false},
    {{"TBtnElasticLine", 12, 12, true}, {44, 370}, ":/MainTool/13.png", false},
    {{"TBtnReDo", 0, -1, false}, {44, 515}, ":/MainTool/4.png", false},
    {{"TBtnSelect", 71, 0, true}, {10, 30}, ":/MainTool/1.png", true},
    {{"TBtnPen", 2, 2, true}, {44, 199}, ":/MainTool/7.png", true},
    {{"TBtnTable", 15, 15, true}, {10, 438}, ":/MainTool/14.png", false},
    {{"TBtnLabelTool", 19, 19, true}, {44, 472}, ":/MainTool/21.png", false},
    {{"TBtnRowBrushPen", 5, 5, true}, {45, 76}, ":/MainTool/8.png", true},
    {{"TBtnLine", 7, 7, true}, {10, 162}, ":/MainTool/11.png", true},
    {{"TBtnFill", 74, 17, true}, {10, 199}, ":/MainTool/15.png", true},
    {{"TBtnPencil", 1, 1, true}, {45, 30}, ":/MainTool/5.png", true},
    {{"TBtnHandWrite", 0, -1, false}, {9, 471}, ":/MainTool/27.png", false},
    {{"TBtnUndo", 0, -1, false}, {10, 515}, ":/MainTool/3.png", false},
};
} // namespace

const CDPStuMainToolFrm::Tool &CDPStuMainToolFrm::tool(int i)
{
    return kTools[i].tool;
}

CDPStuMainToolFrm::CDPStuMainToolFrm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CDPStuMainToolFrm"));
    setWindowTitle(QStringLiteral("Form"));
    resize(88, 350);
    setCursor(Qt::ArrowCursor);
    setAutoFillBackground(true);
    for (int i = 0; i < toolCount; ++i) {
        const Placed &p = kTools[i];
        // Undo and redo are plain buttons; like the handwriting slot they
        // do nothing.
        const bool checkable = qstrcmp(p.tool.name, "TBtnUndo") != 0 && qstrcmp(p.tool.name, "TBtnReDo") != 0;
        QToolButton *b = ToolBarCommon::makeButton(this, QLatin1String(p.tool.name), checkable);
        b->setGeometry(QRect(p.at, QSize(33, 33)));
        b->setIconSize(QSize(32, 32));
        b->setIcon(QIcon(QLatin1String(p.icon)));
        b->setCursor(Qt::ArrowCursor);
        b->setVisible(p.visible);
        if (p.tool.kind != 0)
            connect(b, &QToolButton::clicked, this, [this, i] { toolClicked(i); });
    }
    button("TBtnSelect")->setMouseTracking(false);
    button("TBtnPencil")->setChecked(true);

    m_min = ToolBarCommon::makeButton(this, QStringLiteral("btnMin"), true);
    m_min->setAutoExclusive(false);
    m_min->setGeometry(61, 3, 22, 22);
    m_min->setIconSize(QSize(20, 20));
    m_min->setIcon(QIcon(QStringLiteral(":/Other/1.bmp")));
    m_min->setCursor(Qt::ArrowCursor);

    toSetFrmShape();
    m_attri = new CDPStuAttriFrm(this);
    m_attri->move(width() / 2 - m_attri->width() / 2, height() - m_attri->height());
    m_savedHeight = height();
    // The student's writing brush is not offered.
    button("TBtnBrushPen")->setEnabled(false);
    QMetaObject::connectSlotsByName(this);
}

CDPStuMainToolFrm::~CDPStuMainToolFrm()
{
    delete m_attri;
}

QToolButton *CDPStuMainToolFrm::button(const char *name) const
{
    return findChild<QToolButton *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

void CDPStuMainToolFrm::toSetStuNowSystemConfig(TkbNowSystemConfig *config)
{
    m_config = config;
    m_attri->toSetStuNowSystemConfig(config);
}

void CDPStuMainToolFrm::toSetStuSectoolFrm(CDPStuSecToolFrm *frame)
{
    m_sec = frame;
    if (!frame)
        return;
    frame->setShapeStyleSelBtn(m_attri->getShapeSelBtn());
    frame->setLineStyleCapBtn(m_attri->getLineStyleCapBtn());
}

void CDPStuMainToolFrm::toSetCustomColorFrm(CCustomColor *palette)
{
    m_palette = palette;
    m_attri->toSetCustomColorFrm(palette);
}

void CDPStuMainToolFrm::toSetCustomFillColorFrm(CFillToolColor *palette)
{
    m_fillPalette = palette;
    m_attri->toSetFillCustomColorFrm(palette);
}

void CDPStuMainToolFrm::toHideFrms()
{
    if (m_sec)
        m_sec->toHide();
    if (m_palette)
        m_palette->hide();
    if (m_fillPalette)
        m_fillPalette->hide();
}

void CDPStuMainToolFrm::toolClicked(int i)
{
    const Tool &t = kTools[i].tool;
    if (m_config)
        m_config->LoadKindActionIndex(t.kind);
    if (t.page >= 0)
        m_attri->toShowPage(t.page);
    toHideFrms();
    if (t.check)
        button(t.name)->setChecked(true);
}

void CDPStuMainToolFrm::showPicker(int kind, const QToolButton *anchor, int side)
{
    if (!m_sec || !m_canvas)
        return;
    m_sec->toShow(kind, geometry(), m_canvas->geometry(), pos() + anchor->pos(), side);
}

void CDPStuMainToolFrm::toShowLine_LineStyleFrm()
{
    const QToolButton *line = button("TBtnLine");
    showPicker(7, line, line->x() > width() / 2 ? 1 : 0);
}

void CDPStuMainToolFrm::toShowShapeStyleFrm()
{
    showPicker(10, button("TBtnShape"), 0);
}

void CDPStuMainToolFrm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        m_dragging = false;
        return;
    }
    m_dragging = true;
    if (m_sec)
        m_sec->toHide();
    m_pressPoint = event->position().toPoint();
}

void CDPStuMainToolFrm::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(pos() + event->position().toPoint() - m_pressPoint);
}

void CDPStuMainToolFrm::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void CDPStuMainToolFrm::on_btnMin_clicked()
{
    if (m_min->isChecked()) {
        m_savedHeight = height();
        setGeometry(x(), y(), width(), CollapsedHeight);
    } else {
        setGeometry(x(), y(), width(), m_savedHeight);
    }
    toSetFrmShape();
}

void CDPStuMainToolFrm::toSetFrmShape()
{
    const int w = width();
    const int h = height();
    const QPoint squares[4] = {{0, 0}, {0, h - Corner}, {w - Corner, h - Corner}, {w - Corner, 0}};
    const QPoint ellipses[4] = {{0, 0}, {0, h - 2 * Corner}, {w - 2 * Corner, h - 2 * Corner}, {w - 2 * Corner, 0}};
    QRegion corners;
    for (int i = 0; i < 4; ++i)
        corners += QRegion(QRect(squares[i], QSize(Corner, Corner)))
                       .subtracted(QRegion(QRect(ellipses[i], QSize(2 * Corner, 2 * Corner)), QRegion::Ellipse));
    setMask(QRegion(0, 0, w, h).subtracted(corners));
}
