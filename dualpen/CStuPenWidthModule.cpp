#include "dualpen/CStuPenWidthModule.h"

#include "services/TkbNowSystemConfig.h"

#include <QSpinBox>
#include <QToolButton>

namespace {
QToolButton *stepButton(QWidget *parent, const char *name, int x, const char *icon, const char *text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, 4, 24, 24);
    b->setIcon(QIcon(QLatin1String(icon)));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setAutoFillBackground(true);
    b->setText(QLatin1String(text));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

CStuPenWidthModule::CStuPenWidthModule(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CStuPenWidthModule"));
    setWindowTitle(QStringLiteral("Form"));
    resize(97, 30);
    m_down = stepButton(this, "btnDown", 8, ":/Other/DownNum.png", "-");
    m_spin = new QSpinBox(this);
    m_spin->setObjectName(QStringLiteral("spinBox"));
    m_spin->setGeometry(31, 6, 50, 21);
    m_spin->setRange(1, 10);
    m_spin->setSingleStep(1);
    m_up = stepButton(this, "btnUp", 64, ":/Other/UpNum.png", "+");
    QMetaObject::connectSlotsByName(this);
}

CStuPenWidthModule::~CStuPenWidthModule() = default;

void CStuPenWidthModule::toSetCtrlAttri()
{
    if (m_config)
        m_spin->setValue(m_config->penWidth);
}

void CStuPenWidthModule::on_spinBox_valueChanged(int value)
{
    if (m_config)
        m_config->toSetPenWidth(value);
}

void CStuPenWidthModule::on_btnDown_clicked()
{
    if (m_spin->value() > m_spin->minimum())
        m_spin->setValue(m_spin->value() - 1);
}

void CStuPenWidthModule::on_btnUp_clicked()
{
    if (m_spin->value() < m_spin->maximum())
        m_spin->setValue(m_spin->value() + 1);
}
