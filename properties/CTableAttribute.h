#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

class QLinearGradient;

class CFillAttributeClass;
class QComboBox;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class Tables;
namespace lumenta { class QtGradientEditor; }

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
    // One page per fill list entry; entries 1 to 9 carry a "..." button
    // that opens the dialog of that kind of fill.
    QStackedWidget *stackedWidget = nullptr;
    QToolButton *TBtnColorFill = nullptr;
    QToolButton *TBtnHatchFill[6] = {};
    QToolButton *TBtnPictureFill = nullptr;
    QToolButton *TBtnGradientFill = nullptr;

    // A new linear gradient carrying the working fill's stops (black to
    // white when it has none). The caller owns it.
    QLinearGradient *tableGradient() const;
    // Takes the stops and direction of a confirmed gradient editor.
    void setTableGrdient(lumenta::QtGradientEditor *editor);

private slots:
    void on_pbtTableBoardColor_clicked();
    void on_TBtnTableFont_clicked();
    void on_TBtnColorFill_clicked();
    void on_TBtnHatchHFill_clicked() { pickHatchColours(1); }
    void on_TBtnHatchVFill_clicked() { pickHatchColours(2); }
    void on_TBtnHatchHVFill_clicked() { pickHatchColours(3); }
    void on_TBtnHatchDLFill_clicked() { pickHatchColours(4); }
    void on_TBtnHatchRLFill_clicked() { pickHatchColours(5); }
    void on_TBtnHatchDRLFill_clicked() { pickHatchColours(6); }
    void on_TBtnPictureFill_clicked();
    void on_TBtnGradientFill_clicked();
    void on_comboxBackFill_currentIndexChanged(int index);

private:
    void setItemString(Tables *table);
    void setTableFill(Tables *table);
    void showFillEntry(int index);
    void pickHatchColours(int kind);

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
