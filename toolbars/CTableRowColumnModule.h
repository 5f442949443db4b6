/*
 * Declares the two-box editor for the next table's size, with cached counts that can be read
 * without the configuration.
 */
#pragma once

#include "toolbars/CModuleBasic.h"

#include <QWidget>

class QLabel;
class QSpinBox;
class TkbNowSystemConfig;

// Rows and columns (1 to 20) of the next table.
class CTableRowColumnModule : public QWidget, public CModuleBasic
{
    Q_OBJECT
public:
    explicit CTableRowColumnModule(QWidget *parent = nullptr);

    // The boxes keep their numbers here; setUIRowColValue or toSortCtrl loads those of the new
    // configuration.
    void setNowSystemConfig(TkbNowSystemConfig *c) { config = c; }
    void toSortCtrl(int orientation, int x, int y);
    void changeLanguage();
    void setUIRowColValue();
    int getRowCount() const { return rowCount; }
    int getColumnCount() const { return columnCount; }
    QSpinBox *rowBox() const { return rowSpin; }
    QSpinBox *columnBox() const { return columnSpin; }

private slots:
    void on_RowSpinBox_valueChanged(int v);
    void on_ColumnSpinBox_valueChanged(int v);

private:
    QLabel *labRow = nullptr;
    QLabel *labColumn = nullptr;
    QSpinBox *rowSpin = nullptr;
    QSpinBox *columnSpin = nullptr;
    int orientation = 0;
    // Both counts start at the value the constructor gives the boxes.
    int rowCount = 4;
    int columnCount = 4;
    // While this is null, changes in the boxes reach just the cached counts.
    TkbNowSystemConfig *config = nullptr;
};
