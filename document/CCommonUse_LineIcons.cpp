/*
 * Replays a mouse press, move and release on a temporary StraightLine, paints it into a
 * transparent pixmap and makes that the button's icon.
 */
#include "document/CCommonUse.h"

#include "document/StraightLine.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

void CCommonUse::createBtnIcon(QToolButton *button, int startArrow, int endArrow, int lineStyle)
{
    if (!button)
        return;
    const QSize size = button->size();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    const int w = pixmap.width();
    const int h = pixmap.height();

    StraightLine *line = new StraightLine(Qt::black, 2, startArrow, endArrow, QStringLiteral("cm"), 1, false,
                                          lineStyle);
    // The sample covers the middle half of the width at mid-height: 40 pixels wide gives 10 to 30.
    line->toDraw_MouseDown(nullptr, QPointF(w / 4, h / 2));
    line->toDraw_MouseMove(nullptr, QPointF(3 * w / 4, h / 2), nullptr);
    line->toDraw_MouseUp(nullptr, QPointF(3 * w / 4, h / 2));
    {
        // Confined to this block so that painting has ended before the pixmap is copied into the
        // icon.
        QPainter painter(&pixmap);
        line->toDraw(&painter, nullptr);
    }
    delete line;
    button->setIcon(QIcon(pixmap));
    button->setIconSize(pixmap.size());
}
