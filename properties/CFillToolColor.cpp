#include "properties/CFillToolColor.h"

#include "document/CFillAttributeClass.h"
#include "properties/CPaletteGrid.h"
#include "properties/FillCommon.h"

#include <QGridLayout>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

QColor CFillToolColor::swatchColor(int i)
{
    return CPaletteGrid::swatchColor(i);
}

CFillToolColor::CFillToolColor(QWidget *parent) : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("CFillToolColor"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    setStyleSheet(QStringLiteral("background-color: rgb(227, 242, 254);"));
    resize(216, 165);
    const CPaletteGrid::Buttons made = CPaletteGrid::build(
        this, QRect(3, 2, 211, 141), QRect(3, 141, 211, 22), [this](QToolButton *b) { toSetColor(b); },
        [this] { onCustomClicked(); });
    swatches = made.swatches;
    custom = made.custom;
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
