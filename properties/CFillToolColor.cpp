#include "properties/CFillToolColor.h"

#include "document/CFillAttributeClass.h"
#include "properties/FillCommon.h"

#include <QGridLayout>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

namespace
{
const QRgb kSwatches[CFillToolColor::swatchCount] = {
    0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333,
    0x800000, 0xff6600, 0x808000, 0x008000, 0x008080, 0x0000ff, 0x666699, 0x808080,
    0xff0000, 0xff9900, 0x99cc00, 0x339966, 0x33cccc, 0x3366ff, 0x800080, 0x999999,
    0xff00ff, 0xffcc00, 0xffff00, 0x00ff00, 0x00ffff, 0x00ccff, 0x993366, 0xc0c0c0,
    0xff99cc, 0xffcc99, 0xffff99, 0xccffcc, 0xccffff, 0x99ccff, 0xcc99ff, 0xffffff};
}

QColor CFillToolColor::swatchColor(int i)
{
    return QColor(kSwatches[qBound(0, i, swatchCount - 1)]);
}

CFillToolColor::CFillToolColor(QWidget *parent) : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("CFillToolColor"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    setStyleSheet(QStringLiteral("background-color: rgb(227, 242, 254);"));
    resize(216, 165);
    const QString section = objectName();
    auto *grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("layoutWidget"));
    grid->setGeometry(3, 2, 211, 141);
    auto *layout = new QGridLayout(grid);
    layout->setSpacing(3);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < swatchCount; ++i) {
        auto *b = new QToolButton(grid);
        const QString name = QStringLiteral("toolButton_%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        b->setObjectName(name);
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::TabFocus);
        b->setAutoFillBackground(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        const QColor c = swatchColor(i);
        b->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);").arg(c.red()).arg(c.green()).arg(c.blue()));
        b->setToolTip(FillCommon::text(section, name + QStringLiteral("_hint")));
        b->setProperty("swatchColor", c);
        // Black picks on press, the others on release over the button.
        if (i == 0)
            connect(b, &QToolButton::pressed, this, [this, b] { toSetColor(b); });
        else
            connect(b, &QToolButton::clicked, this, [this, b] { toSetColor(b); });
        layout->addWidget(b, i / 8, i % 8);
        swatches << b;
    }
    custom = new QToolButton(this);
    custom->setObjectName(QStringLiteral("toolButton_Custom"));
    custom->setGeometry(3, 141, 211, 22);
    custom->setAutoRaise(true);
    custom->setStyleSheet(QStringLiteral("background-color: rgb(220, 220, 220);"));
    custom->setText(FillCommon::text(section, QStringLiteral("toolButton_Custom")));
    connect(custom, &QToolButton::clicked, this, &CFillToolColor::onCustomClicked);
}

QToolButton *CFillToolColor::swatch(int i) const
{
    return (i >= 0 && i < swatches.size()) ? swatches.at(i) : nullptr;
}

void CFillToolColor::toSetCustomColorParent(QWidget *a, QWidget *r)
{
    anchor = a;
    reference = r;
}

void CFillToolColor::toSetIsStuCall(bool student)
{
    studentMode = student;
    setAttribute(Qt::WA_DeleteOnClose, !student);
}

void CFillToolColor::toSetStuFrmPos()
{
    if (!anchor || !reference)
        return;
    int x = reference->x() - width();
    if (x < 0)
        x = reference->x() + reference->width();
    const int y = reference->y() + reference->height() - height();
    setGeometry(x, y, width(), height());
}

void CFillToolColor::pick(const QColor &colour)
{
    if (callerColor)
        *callerColor = colour;
    if (callerPixmap) {
        callerPixmap->fill(colour);
        if (callerButton)
            callerButton->setIcon(QIcon(*callerPixmap));
    }
    if (CFillAttributeClass *fill = FillCommon::targetFill(nowSystemConfig, nowFillStyle)) {
        fill->setFillStyle(1);
        fill->setColorFillColor(colour);
        FillCommon::commitFill(nowFillStyle, fill);
    }
    if (studentMode && stuFill)
        stuFill->setColorFillColor(colour);
}

void CFillToolColor::toSetColor(QToolButton *button)
{
    if (!button)
        return;
    pick(button->property("swatchColor").value<QColor>());
    close();
}

void CFillToolColor::onCustomClicked()
{
    // A click into the modal dialog closes this pop-up; keep it alive until
    // the answer has been applied.
    QPointer<CFillToolColor> self(this);
    const bool deleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_DeleteOnClose, false);
    const QColor colour = FillCommon::runColorDialog(callerColor ? *callerColor : QColor(Qt::white), this);
    if (!self)
        return;
    if (colour.isValid())
        pick(colour);
    setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    if (deleteOnClose && !isVisible())
        deleteLater();
}
