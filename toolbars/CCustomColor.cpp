#include "toolbars/CCustomColor.h"

#include "engine/TGolbalManager.h"
#include "services/TkbNowSystemConfig.h"
#include "properties/CPaletteGrid.h"
#include "toolbars/ToolBarCommon.h"

#include <QColorDialog>
#include <QToolButton>

CCustomColor::CCustomColor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CCustomColor"));
    setWindowTitle(QStringLiteral("Form"));
    resize(216, 165);
    setStyleSheet(QStringLiteral("background-color: rgb(227, 242, 254);"));
    CPaletteGrid::build(this, QRect(3, 2, 211, 141), QRect(3, 141, 211, 22), [this](QToolButton *b) { toSetColor(b); },
                        [this] { on_toolButton_Custom_clicked(); });
    setAttribute(Qt::WA_DeleteOnClose, true);
}

CCustomColor::~CCustomColor() = default;

void CCustomColor::toSetIsStuCall(bool student)
{
    stuCall = student;
    setAttribute(Qt::WA_DeleteOnClose, !student);
}

void CCustomColor::toSetCustomColorParent(QWidget *parent, QWidget *ref)
{
    stuParent = parent;
    reference = ref;
}

void CCustomColor::toSetStuFrmPos()
{
    if (!stuParent || !reference)
        return;
    const QRect r = reference->geometry();
    int left = r.x() - width();
    if (left < 0)
        left = r.x() + r.width();
    setGeometry(left, r.y() + r.height() - height(), width(), height());
}

void CCustomColor::apply(const QColor &colour)
{
    if (config)
        config->toSetPenColor(colour);
    if (iColor)
        *iColor = colour;
    ToolBarCommon::paintSwatch(iconImage, selBtn, colour);
}

void CCustomColor::toSetColor(QToolButton *button)
{
    const QColor colour = CPaletteGrid::colorOf(button);
    apply(colour);
    if (boardPen) {
        if (TGolbalManager *m = ToolBarCommon::manager())
            m->setBoardPenColor(colour);
        boardPen = false;
    }
    close();
}

void CCustomColor::on_toolButton_Custom_clicked()
{
    // A pop-up palette closes when the user clicks into the colour dialog;
    // it must not be deleted before the chosen colour has been applied.
    auto *dialog = new QColorDialog;
    dialog->setWindowFlags(Qt::WindowStaysOnTopHint);
    ToolBarCommon::runPaletteColorDialog(this, dialog, [this](const QColor &c) { apply(c); });
}
