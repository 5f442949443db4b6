#pragma once

#include "libraries/ResourceGrid.h"

#include <QList>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QWidget>

// Lists the files of a folder as the grids show them: files only, no hidden
// ones, by name ignoring case.
QStringList libraryFolderFiles(const QString &folder);

// What the symbol, picture and template grids do alike with their cells.
namespace GridCells {

// Marks `cell` as the one selected cell and repaints the grid at once, so the
// frame moves in one paint.
template <class Cell>
void selectOnly(QList<Cell *> *cells, Cell *cell)
{
    if (cells) {
        for (Cell *c : *cells)
            c->setSelect(false);
    }
    cell->setSelect(true);
    if (cell->parentWidget())
        cell->parentWidget()->repaint();
    else
        cell->repaint();
}

// Deletes every cell and shrinks the content to nothing.
template <class Cell>
void clear(QList<Cell *> *cells, QScrollArea *area)
{
    if (!cells || cells->isEmpty())
        return;
    qDeleteAll(*cells);
    cells->clear();
    if (area && area->widget())
        area->widget()->setGeometry(0, 0, 0, 0);
}

// Makes one hidden cell per file, in order, on the area's content widget.
template <class Cell, class Manager>
void fill(QList<Cell *> *cells, QScrollArea *area, Manager *manager, const QStringList &files)
{
    for (const QString &file : files) {
        auto *cell = new Cell(area->widget(), manager);
        cell->hide();
        cell->setList(cells);
        cell->setFilePath(file);
        cells->append(cell);
    }
}

// Shows the files of `folder` as cells, or none for "" (no folder chosen,
// or the one on show is gone).
template <class Cell, class Manager>
void showFolder(QList<Cell *> *cells, QScrollArea *area, Manager *manager, const QString &folder)
{
    clear(cells, area);
    if (!folder.isEmpty())
        fill(cells, area, manager, libraryFolderFiles(folder));
}

// Places the thumbnail cells in rows of 140-wide cells and shows them.
template <class Cell>
void layOut(QList<Cell *> *cells, QScrollArea *area, int cellHeight, bool oneColumnStep140)
{
    if (!cells || cells->isEmpty() || !area || !area->widget())
        return;
    QWidget *holder = area->parentWidget() ? area->parentWidget() : area;
    const int W = holder->width() - area->verticalScrollBar()->width();
    const ResourceGrid::Layout grid =
        ResourceGrid::layout(int(cells->size()), W, holder->width(), cellHeight, oneColumnStep140);
    area->widget()->resize(grid.content);
    for (int i = 0; i < cells->size(); ++i) {
        cells->at(i)->setGeometry(grid.cells.at(i));
        cells->at(i)->show();
    }
    area->verticalScrollBar()->updateGeometry();
}

// Takes the first cell of the file out of the grid; it goes once the event
// that asked for it (its own menu) is over.
template <class Cell>
void drop(QList<Cell *> *cells, const QString &path)
{
    if (!cells)
        return;
    for (int i = 0; i < cells->size(); ++i) {
        if (cells->at(i)->filePath() == path) {
            Cell *cell = cells->takeAt(i);
            cell->hide();
            cell->deleteLater();
            return;
        }
    }
}

}
