#include "dualpen/CStuEraserModule.h"

#include "dualpen/StudentPanels.h"
#include "services/TkbNowSystemConfig.h"

#include <QToolButton>

namespace {
const int kTypes[CStuEraserModule::buttonCount] = {4, 5, 6, 7, 8, 10};
const char *const kIcons[CStuEraserModule::buttonCount] = {"RectEraser01", "RectEraser02", "RectEraser03",
                                                           "ObjectEraser", "RoundSelEraser", "EraserAll"};
const QPoint kAt[CStuEraserModule::buttonCount] = {{6, 3}, {31, 3}, {58, 3}, {6, 26}, {31, 26}, {58, 26}};
constexpr int EraserKind = 73;
constexpr int MiddleSquare = 1;
} // namespace

int CStuEraserModule::eraserType(int button)
{
    return kTypes[button];
}

CStuEraserModule::CStuEraserModule(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CStuEraserModule"));
    setWindowTitle(QStringLiteral("Form"));
    resize(91, 52);
    for (int i = 0; i < buttonCount; ++i) {
        QToolButton *b = StudentPanels::swatchButton(this, QStringLiteral("ColorBtn%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                                     kAt[i].x(), kAt[i].y(), 20);
        b->setStyleSheet(QString());
        b->setIcon(QIcon(QStringLiteral(":/PenToolBar/Eraser/%1.png").arg(QLatin1String(kIcons[i]))));
        m_buttons[i] = b;
    }
    QMetaObject::connectSlotsByName(this);
}

CStuEraserModule::~CStuEraserModule() = default;

void CStuEraserModule::toSetStuNowSystemConfig(TkbNowSystemConfig *config)
{
    m_config = config;
    if (!config)
        return;
    for (int i = 0; i < buttonCount; ++i) {
        if (config->eraserKind == kTypes[i]) {
            m_buttons[i]->setChecked(true);
            return;
        }
    }
    config->eraserKind = kTypes[MiddleSquare];
    m_buttons[MiddleSquare]->setChecked(true);
}

void CStuEraserModule::choose(int button)
{
    if (!m_config)
        return;
    m_config->LoadKindActionIndex(EraserKind);
    m_config->eraserKind = kTypes[button];
}
