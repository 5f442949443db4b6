#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

class CFillAttributeClass;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTableWidget;
class Tables;

// The table page of the properties dialog: the cell texts in an editable
// grid, the border colour, width and transparency, the cell font and the
// fill. Every edit stays on the page until the dialog is confirmed.
class CTableAttribute : public QWidget
{
    Q_OBJECT
public:
    CTableAttribute(QWidget *parent, Tables *table);
    ~CTableAttribute() override;

    CFillAttributeClass *getTableFill() const { return tableFill; }
    QFont getTableFont() const { return tableFont; }
    int getPenWidth() const;
    int getPenAlpha() const;
    QColor getPenColor() const;
    QString getItemStr(int row, int column) const;

    QTableWidget *CTableData = nullptr;
    QPushButton *pbtTableBoardColor = nullptr;
    QSpinBox *spnTableWidth = nullptr;
    QSpinBox *spnTableAlpha = nullptr;
    QPushButton *TBtnTableFont = nullptr;
    QComboBox *comboxBackFill = nullptr;
    QPushButton *TBtnColorFill = nullptr;

private slots:
    void on_pbtTableBoardColor_clicked();
    void on_TBtnTableFont_clicked();
    void on_TBtnColorFill_clicked();
    void on_comboxBackFill_currentIndexChanged(int index);

private:
    void setItemString(Tables *table);
    void setTableFill(Tables *table);

    CFillAttributeClass *tableFill = nullptr;
    QFont tableFont;
    QColor hatchForeColor;
    QColor hatchBackColor;
};

class CPieBarModule;
class PieBar;

// What the properties dialog writes back on OK. A chart's rows are matched
// to its items by where they came from: items the teacher deleted go, items
// beyond the panel's rows stay, new rows are appended.
void applyChartPage(PieBar *chart, const CPieBarModule *panel);
void applyTablePage(Tables *table, const CTableAttribute *page);
