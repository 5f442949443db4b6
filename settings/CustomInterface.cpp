#include "settings/CustomInterface.h"

#include <QDropEvent>

CustomInterface::CustomInterface(QWidget *parent)
    : QTableWidget(parent)
{
    connect(this, &QTableWidget::cellPressed, this, &CustomInterface::cellPress);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropOverwriteMode(false);
    setDefaultDropAction(Qt::MoveAction);
}

void CustomInterface::cellPress(int row, int column)
{
    pressRow = row;
    pressColumn = column;
}

void CustomInterface::switchItem(const QPoint &pos)
{
    const QModelIndex target = indexAt(pos);
    if (!target.isValid() || pressRow < 0 || pressColumn < 0)
        return;
    if (target.row() == pressRow && target.column() == pressColumn)
        return;
    if (!item(pressRow, pressColumn) || !item(target.row(), target.column()))
        return;
    QTableWidgetItem *from = takeItem(pressRow, pressColumn);
    QTableWidgetItem *to = takeItem(target.row(), target.column());
    setItem(pressRow, pressColumn, to);
    setItem(target.row(), target.column(), from);
    setCurrentCell(target.row(), target.column());
}

void CustomInterface::dropEvent(QDropEvent *event)
{
    switchItem(event->position().toPoint());
    // The table's own handling would copy or move cells; the swap is all.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}
