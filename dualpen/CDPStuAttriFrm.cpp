#include "dualpen/CDPStuAttriFrm.h"

#include "document/CCommonUse.h"
#include "dualpen/CStuColorModule.h"
#include "dualpen/CStuEraserModule.h"
#include "dualpen/CStuFillModule.h"
#include "dualpen/CStuPenWidthModule.h"
#include "dualpen/StudentPanels.h"
#include "engine/Globals.h"
#include "services/TkbNowSystemConfig.h"
#include "ui/CUIManageBase.h"
#include "toolbars/ToolBarCommon.h"

#include <QStackedWidget>
#include <QToolButton>

namespace {
constexpr int DualPenTarget = 19;
constexpr int ShowShapePicker = 87;
constexpr int ShowLinePicker = 88;

void askDualPen(int code)
{
    if (gUIManage)
        gUIManage->ReceiveMessage(DualPenTarget, code, 0, 0);
}

QToolButton *pageButton(QWidget *page, const char *name, int x, int y, const char *icon)
{
    QToolButton *b = ToolBarCommon::makeButton(page, QLatin1String(name), true);
    b->setAutoExclusive(false);
    b->setGeometry(x, y, 25, 25);
    b->setIconSize(QSize(24, 24));
    b->setIcon(QIcon(QLatin1String(icon)));
    b->setCursor(Qt::ArrowCursor);
    return b;
}
} // namespace

CLineStyleCapDash::CLineStyleCapDash(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CLineStyleCapDash"));
    setWindowTitle(QStringLiteral("Form"));
    resize(70, 25);
    m_button = ToolBarCommon::makeButton(this, QStringLiteral("btnLineStyle"), false);
    m_button->setGeometry(3, 2, 66, 22);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setText(QStringLiteral("..."));
    QMetaObject::connectSlotsByName(this);
}

CLineStyleCapDash::~CLineStyleCapDash() = default;

void CLineStyleCapDash::toSetStuNowSystemConfig(TkbNowSystemConfig *config)
{
    m_config = config;
    toSetLineStyleCap();
}

void CLineStyleCapDash::toSetLineStyleCap()
{
    if (m_config)
        CCommonUse::createBtnIcon(m_button, m_config->lineStartArrow, m_config->lineEndArrow, m_config->lineDashStyle);
}

void CLineStyleCapDash::on_btnLineStyle_clicked()
{
    askDualPen(ShowLinePicker);
}

CDPStuAttriFrm::Page CDPStuAttriFrm::pageFor(int kind)
{
    switch (kind) {
    case 1: return Pencil;
    case 2: return Pen;
    case 3: return BrushPen;
    case 4: return RowPen;
    case 5: return RowBrushPen;
    case 7: return Line;
    case 10: return Shape;
    case 17: return Fill;
    case 73: return Eraser;
    default: return None;
    }
}

CDPStuAttriFrm::CDPStuAttriFrm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CDPStuAttriFrm"));
    setWindowTitle(QStringLiteral("Form"));
    resize(90, 110);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pageAttri"));
    m_pages->setGeometry(0, 0, 90, 110);
    static const char *const names[] = {"page_Pencil",      "page_None",   "page_Pen",   "page_BrushPen",
                                        "page_RowBrushPen", "page_RowPen", "page_Shape", "page_Line",
                                        "page_Fill",        "page_Eraser"};
    for (const char *name : names) {
        auto *page = new QWidget;
        page->setObjectName(QLatin1String(name));
        m_pages->addWidget(page);
    }
    auto page = [this](Page p) { return m_pages->widget(p); };

    const int w = width();
    static const Page panelPages[PanelCount] = {Pencil, RowPen, BrushPen, Pen, RowBrushPen, Line, Shape};
    for (int i = 0; i < PanelCount; ++i) {
        m_colour[i] = new CStuColorModule(page(panelPages[i]));
        StudentPanels::centreOnPage(m_colour[i], w, 0);
    }
    // The swatch that shows each tool's first colour; the row brush has a
    // colour list of its own and marks none.
    m_colour[PencilPanel]->setSelBtnOrd(0);
    m_colour[RowPenPanel]->setSelBtnOrd(0);
    m_colour[BrushPenPanel]->setSelBtnOrd(1);
    m_colour[PenPanel]->setSelBtnOrd(2);
    m_colour[LinePanel]->setSelBtnOrd(0);
    m_colour[ShapePanel]->setSelBtnOrd(3);
    for (int i = 0; i < PanelCount; ++i) {
        m_width[i] = new CStuPenWidthModule(page(panelPages[i]));
        StudentPanels::centreOnPage(m_width[i], w, m_colour[i]->y() + m_colour[i]->height());
    }
    m_eraser = new CStuEraserModule(page(Eraser));
    StudentPanels::centreOnPage(m_eraser, w, 0);
    m_lineStyle = new CLineStyleCapDash(page(Line));
    StudentPanels::centreOnPage(m_lineStyle, w, m_width[LinePanel]->y() + m_width[LinePanel]->height());
    m_fill = new CStuFillModule(page(Fill));
    StudentPanels::centreOnPage(m_fill, w, 0);

    m_pencilAmend = pageButton(page(Pencil), "BTN_PencilAmend", 61, 83, ":/PenToolBar/Other/PencilAmend.png");
    m_shapeStyle = pageButton(page(Shape), "BTN_ShapeStyle", 6, 84, ":/PenToolBar/Shape/Shape02.png");
    m_shapeSolid = pageButton(page(Shape), "BTN_ShapeStyleSolid", 57, 83, ":/PenToolBar/Shape/ShapeMore11.png");
    m_shapeSolid->hide();
    m_pages->setCurrentIndex(Shape);
    QMetaObject::connectSlotsByName(this);
}

CDPStuAttriFrm::~CDPStuAttriFrm()
{
    for (int i = 0; i < PanelCount; ++i) {
        delete m_colour[i];
        delete m_width[i];
    }
    delete m_eraser;
    delete m_lineStyle;
    delete m_fill;
}

void CDPStuAttriFrm::toSetStuNowSystemConfig(TkbNowSystemConfig *config)
{
    m_config = config;
    for (CStuColorModule *c : m_colour)
        c->toSetStuNowSystemConfig(config);
    for (CStuPenWidthModule *p : m_width)
        p->toSetStuNowSystemConfig(config);
    m_eraser->toSetStuNowSystemConfig(config);
    m_lineStyle->toSetStuNowSystemConfig(config);
    m_fill->toSetStuNowSystemConfig(config);
}

void CDPStuAttriFrm::toSetCustomColorFrm(CCustomColor *palette)
{
    for (CStuColorModule *c : m_colour)
        c->toSetCustomFrm(palette);
}

void CDPStuAttriFrm::toSetFillCustomColorFrm(CFillToolColor *palette)
{
    m_fill->toSetFillCustomColorFrm(palette);
}

QToolButton *CDPStuAttriFrm::getLineStyleCapBtn() const
{
    return m_lineStyle->getLineStyleCapBtn();
}

void CDPStuAttriFrm::toShowPage(int kind)
{
    const Page page = pageFor(kind);
    Panel panel = PanelCount;
    switch (page) {
    case Pencil: panel = PencilPanel; break;
    case Pen: panel = PenPanel; break;
    case BrushPen: panel = BrushPenPanel; break;
    case RowPen: panel = RowPenPanel; break;
    case RowBrushPen: panel = RowBrushPanel; break;
    case Line: panel = LinePanel; break;
    case Shape: panel = ShapePanel; break;
    default: break;
    }
    if (panel != PanelCount) {
        // The row brush's colours are a list of its own: its swatches stay.
        if (panel != RowBrushPanel)
            m_colour[panel]->toSetCtrlAttri();
        m_width[panel]->toSetCtrlAttri();
    }
    m_pages->setCurrentIndex(page);
}

void CDPStuAttriFrm::on_BTN_PencilAmend_clicked()
{
    if (m_config)
        m_config->penCilAmend = m_pencilAmend->isChecked();
}

void CDPStuAttriFrm::on_BTN_ShapeStyle_clicked()
{
    askDualPen(ShowShapePicker);
}
