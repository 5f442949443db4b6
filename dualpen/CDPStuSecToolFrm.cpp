#include "dualpen/CDPStuSecToolFrm.h"

#include "document/CCommonUse.h"
#include "services/TkbNowSystemConfig.h"
#include "toolbars/ToolBarCommon.h"

#include <QStackedWidget>
#include <QToolButton>

namespace {
constexpr int ShapeKind = 10;
constexpr int PickerWidth = 75;

const CDPStuSecToolFrm::LineStyle kLines[CDPStuSecToolFrm::lineStyleCount] = {
    {0, 0, 1}, {0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {4, 1, 0}, {5, 1, 0}, {1, 1, 0}, {6, 1, 0}};

struct ShapeButton
{
    const char *name;
    int code;
};
// Left column then right column, top to bottom; the right column from the
// cuboid down holds solid figures, which the student does not get.
const ShapeButton kShapes[CDPStuSecToolFrm::shapeCount] = {
    {"btnEllipse", 31},        {"btnSemiCircle", 32},      {"btnIsoscelesTriangle", 33}, {"btnRightTriangle", 34},
    {"btnParallelogram", 35},  {"btnRhombus", 36},         {"btnRectangle", 37},         {"btnTrapezoid", 38},
    {"btnRightTrapezoid", 39}, {"btnPentagon", 40},        {"btnHexagon", 41},           {"btnPentacle", 42},
    {"btnSector", 44},         {"btnArc", 43},             {"btnCuboid", 46},            {"btnTetrahedron", 47},
    {"btnCylinder", 48},       {"btnEllipsoid", 49},       {"btnTrigonalPrism", 50},     {"btnOctahedron", 51},
    {"btnFrustumOfPrism", 52}, {"btnCone", 53},            {"btnFrustumOfCone", 54},     {"btnDihedral", 55}};
const int kRows[12] = {12, 40, 68, 96, 124, 152, 178, 206, 234, 262, 290, 318};
constexpr int FirstSolid = 14;
} // namespace

CDPStuSecToolFrm::LineStyle CDPStuSecToolFrm::lineStyle(int button)
{
    return kLines[button];
}

int CDPStuSecToolFrm::shapeCode(int button)
{
    return kShapes[button].code;
}

QString CDPStuSecToolFrm::shapeIcon(int code)
{
    static const char *const names[] = {"Shape07", "Shape10", "Shape01", "Shape09", "Shape05", "Shape03", "Shape02",
                                        "Shape06", "Shape14", "Shape08", "Shape04", "Shape13", "Shape11", "Shape12"};
    const char *name = code >= 31 && code <= 44 ? names[code - 31] : "Shape01";
    return QStringLiteral(":/PenToolBar/Shape/%1.png").arg(QLatin1String(name));
}

QRect CDPStuSecToolFrm::placement(const QSize &size, const QRect &bar, const QRect &canvas, const QPoint &buttonPos,
                                  int side)
{
    const int w = size.width();
    const int h = size.height();
    int x = side == 0 ? bar.left() + 3 - w : bar.right() + 1;
    if (x < 0)
        x = bar.right() + 1;
    if (x + w > canvas.width() - w)
        x = bar.left() + 3 - w;
    int y = buttonPos.y();
    if (y + h > bar.bottom() + 1)
        y = bar.bottom() + 1 - h;
    if (y + h > canvas.height())
        y = canvas.height() - h;
    y = qMax(y, 0);
    return QRect(x, y, w, h);
}

CDPStuSecToolFrm::CDPStuSecToolFrm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CDPStuSecToolFrm"));
    setWindowTitle(QStringLiteral("Form"));
    // No window type: it stays a child of the canvas it is moved onto.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint);
    resize(PickerWidth, 363);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pageAllStyles"));
    m_pages->setGeometry(1, 3, 70, 350);
    m_pages->setAutoFillBackground(true);

    auto *shapes = new QWidget;
    shapes->setObjectName(QStringLiteral("page_ShapeStyle"));
    for (int i = 0; i < shapeCount; ++i) {
        QToolButton *b = ToolBarCommon::makeButton(shapes, QLatin1String(kShapes[i].name), true);
        b->setGeometry(i < 12 ? 10 : 40, kRows[i % 12], 22, 22);
        b->setIconSize(QSize(20, 20));
        b->setIcon(QIcon(i >= FirstSolid ? QStringLiteral(":/PenToolBar/Shape/ShapeMore11.png")
                                         : shapeIcon(kShapes[i].code)));
        b->setCursor(Qt::ArrowCursor);
        if (i >= FirstSolid)
            b->hide();
        connect(b, &QToolButton::clicked, this, [this, i] { pickShape(i); });
        m_shapeButtons[i] = b;
    }
    m_shapeButtons[6]->setChecked(true); // the rectangle, the configuration's first shape
    m_pages->addWidget(shapes);

    auto *lines = new QWidget;
    lines->setObjectName(QStringLiteral("page_LineStyle"));
    for (int i = 0; i < lineStyleCount; ++i) {
        QToolButton *b = ToolBarCommon::makeButton(lines, QStringLiteral("btnLineStyle%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                                   false);
        b->setGeometry(2, 19 + 22 * i, 66, 22);
        b->setCursor(Qt::ArrowCursor);
        connect(b, &QToolButton::clicked, this, [this, i] { pickLine(i); });
        m_lineButtons[i] = b;
    }
    m_pages->addWidget(lines);
    m_pages->setCurrentIndex(LinePage);
    toInitLineStyleICON();
}

CDPStuSecToolFrm::~CDPStuSecToolFrm() = default;

void CDPStuSecToolFrm::toInitLineStyleICON()
{
    for (int i = 0; i < lineStyleCount; ++i)
        CCommonUse::createBtnIcon(m_lineButtons[i], kLines[i].start, kLines[i].end, kLines[i].style);
}

void CDPStuSecToolFrm::toShow(int kind, QRect barRect, QRect canvasRect, QPoint buttonPos, int side)
{
    QSize size(PickerWidth, 225);
    if (kind == ShapeKind) {
        m_pages->setCurrentIndex(ShapePage);
        size = QSize(PickerWidth, 352);
    } else {
        m_pages->setCurrentIndex(LinePage);
    }
    setGeometry(placement(size, barRect, canvasRect, buttonPos, side));
    show();
    raise();
}

void CDPStuSecToolFrm::toSetShapeStyleSelBtnICON(int code)
{
    if (m_shapeBtn)
        m_shapeBtn->setIcon(QIcon(shapeIcon(code)));
}

void CDPStuSecToolFrm::toSetLineStyleSelBtnICON()
{
    if (m_lineBtn && m_config)
        CCommonUse::createBtnIcon(m_lineBtn, m_config->lineStartArrow, m_config->lineEndArrow, m_config->lineDashStyle);
}

void CDPStuSecToolFrm::toSetLineType(int start, int end, int style)
{
    m_config->lineStartArrow = start;
    m_config->lineEndArrow = end;
    m_config->lineDashStyle = style;
}

void CDPStuSecToolFrm::pickLine(int i)
{
    // Written straight into the fields: the current kind stays, and the
    // straight line's stored attributes come back when it is chosen again.
    toSetLineType(kLines[i].start, kLines[i].end, kLines[i].style);
    toSetLineStyleSelBtnICON();
    toHide();
}

void CDPStuSecToolFrm::pickShape(int i)
{
    m_config->LoadKindActionIndex(ShapeKind);
    m_config->shapeStyle = kShapes[i].code;
    toSetShapeStyleSelBtnICON(kShapes[i].code);
    toHide();
}
