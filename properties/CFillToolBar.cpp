#include "properties/CFillToolBar.h"

#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "services/TkbNowSystemConfig.h"
#include "services/ToolButtonStyle.h"

#include <QColorDialog>
#include <QPainter>
#include <QToolButton>

static QColor execColorDialog(QColorDialog *dialog)
{
    return dialog->exec() == QDialog::Accepted ? dialog->selectedColor() : QColor();
}

std::function<QColor(QColorDialog *)> CFillToolBar::runColorDialog = execColorDialog;

static const QRgb kFillColors[CFillToolBar::swatchCount] = {0xffffff, 0x000000, 0xff0000, 0xffff00,
                                                            0x00ff00, 0x00ffff, 0x0000ff, 0xc0c0c0};

static QIcon swatchIcon(const QColor &colour)
{
    QPixmap pixmap(22, 22);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(0, 0, 21, 21);
    return QIcon(pixmap);
}

CFillToolBar::CFillToolBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CFillToolBar"));
    for (int i = 0; i < swatchCount; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("FillColorBtn%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(toolButtonStyle());
        b->setIcon(swatchIcon(QColor(kFillColors[i])));
        b->setIconSize(QSize(22, 22));
        const QColor colour(kFillColors[i]);
        connect(b, &QToolButton::clicked, this, [this, colour] { toSetFillColor(colour); });
        swatches << b;
    }
    more = new QToolButton(this);
    more->setObjectName(QStringLiteral("FillColorBtnMore"));
    more->setAutoRaise(true);
    more->setFocusPolicy(Qt::NoFocus);
    more->setCursor(Qt::PointingHandCursor);
    more->setStyleSheet(toolButtonStyle());
    more->setIcon(QIcon(QStringLiteral(":/PenToolBar/Other/Palette.png")));
    more->setIconSize(QSize(28, 28));
    connect(more, &QToolButton::clicked, this, &CFillToolBar::onMore);
}

QToolButton *CFillToolBar::swatch(int i) const
{
    return i >= 0 && i < swatches.size() ? swatches.at(i) : nullptr;
}

void CFillToolBar::toSortCtrl(int orient)
{
    orientation = orient;
    const bool row = orient == 0;
    setGeometry(row ? QRect(0, 0, 360, 48) : QRect(0, 0, 48, 360));
    for (int i = 0; i < swatches.size(); ++i) {
        const int along = 6 + 34 * i;
        swatches.at(i)->setGeometry(row ? QRect(along, 9, 30, 30) : QRect(9, along, 30, 30));
    }
    const int along = 6 + 34 * swatchCount + 8;
    more->setGeometry(row ? QRect(along, 7, 34, 34) : QRect(7, along, 34, 34));
}

void CFillToolBar::toSetFillColor(const QColor &colour)
{
    if (!config)
        return;
    CFillAttributeClass &fill = fillStyle == 16 ? config->pageFillAttri : config->toolFillAttri;
    fill.setFillStyle(1);
    fill.setColorFillColor(colour);
    if (fillStyle == 16 && gServiceManager)
        gServiceManager->toSetPageFill(&fill);
}

void CFillToolBar::onMore()
{
    auto *dialog = new QColorDialog;
    dialog->setWindowFlags(Qt::WindowStaysOnTopHint);
    dialog->setModal(true);
    const QColor colour = runColorDialog(dialog);
    delete dialog;
    if (colour.isValid())
        toSetFillColor(colour);
}
