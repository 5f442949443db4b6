#pragma once

#include "engine/tools/TPieBarAction.h"
#include "instruments/PieBar.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QWidget>
#include <functional>

class CPieBarEditDataModule;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;

// The panel in which a teacher enters a chart's items (at most 13 rows of
// name, transparency and value, changed only through the item dialog) and
// the look of a pie or bar chart. It never writes into a chart: its hosts
// read the getters and getPieBarData() once their dialog is accepted.
class CPieBarModule : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RowCount = 13;

    // Runs an item dialog modally; true when it was accepted. Tests install
    // their own runner so that no nested event loop runs inside a click.
    using ItemDialogRunner = std::function<bool(CPieBarEditDataModule *dialog)>;
    static void setItemDialogRunner(ItemDialogRunner runner);
    // Shows the message of the "MessageBox" section's key (information box
    // when info is set, else a warning); tests replace it to see the key.
    using MessageRunner = std::function<void(QWidget *panel, const QString &key, bool info)>;
    static void setMessageRunner(MessageRunner runner);

    CPieBarModule(QWidget *parent, PieBar *chart);
    ~CPieBarModule() override;

    void pieBarHadSet(int page);

    QString getF_PieName() const;
    QColor getF_PieColor() const;
    int getF_PieAlpah() const;
    bool getF_Show3D() const;
    QString getF_BarName() const;
    QString getF_BarXName() const;
    QString getF_BarYName() const;
    QColor getF_BarColor() const;
    int getF_BarAlpha() const;
    bool getF_BarShow3D() const;
    QList<TableData> getPieBarData() const;
    // For each filled row, the index of the chart item it was loaded from,
    // or -1 for a row the teacher added. Items missing from this list are
    // the ones the teacher deleted; items past the table's 13 rows are kept.
    QList<int> getSourceItemIndexes() const { return m_sourceIndexes; }
    int getLoadedItemCount() const { return m_loadedItems; }

    void setPieBarItem(PieBar *chart);
    void setPieAttri(PieBar *chart);
    void setBarAttri(PieBar *chart);
    void setF_Pie(const QString &title, QColor back, int transparency, bool show3D);
    void setF_Bar(const QString &title, const QString &xTitle, const QString &yTitle,
                  int transparency, QColor back, bool show3D);
    // Fills the first empty row; false when every row is filled.
    bool setTableData(const QString &name, int value, int transparency);
    // The default colour of the next new item.
    QColor initPieBarItemColor() const;
    // Rows 0 .. n-1 are filled; n is the first empty row.
    int filledRows() const;
    QList<QColor> itemColorList() const { return itemColors; }

    QTableWidget *tableData = nullptr;
    QStackedWidget *stkWdgPieBar = nullptr;
    QLineEdit *edtPieTitle = nullptr, *edtBarTitle = nullptr, *edtBarAxesX = nullptr,
              *edtBarAxesY = nullptr;
    QPushButton *btnPieBackColorPaintbox = nullptr, *btnBarBackColorPaintbox = nullptr;
    QSpinBox *spinPieAlpha = nullptr, *spinBarAlpha = nullptr;
    QCheckBox *chkPieShow3D = nullptr, *chkBarShow3D = nullptr;
    QPushButton *btnAdd = nullptr, *btnDel = nullptr, *btnEdit = nullptr;

private slots:
    void on_btnAdd_clicked();
    void on_btnEdit_clicked();
    void on_btnDel_clicked();
    void on_tableData_itemDoubleClicked(QTableWidgetItem *item);
    void on_btnPieBackColorPaintbox_clicked();
    void on_btnBarBackColorPaintbox_clicked();

private:
    void buildForm();
    void initTable();
    bool hasName(int row) const;
    void editRow(int row);
    void message(const QString &key, bool info);

    QList<QColor> itemColors;
    QList<int> m_sourceIndexes;
    int m_loadedItems = 0;
};

// The new-chart dialog: one data panel without a chart, Cancel and Accept.
class CPieBar : public QDialog
{
    Q_OBJECT
public:
    explicit CPieBar(QWidget *parent = nullptr);
    ~CPieBar() override;

    // The answers of an accepted dialog, for the chart tool of kind 13 or 14.
    NewChartAnswers answers(int kind) const;

    CPieBarModule *pieBarModule = nullptr;
    QPushButton *btnAccept = nullptr;
    QPushButton *btnCancel = nullptr;
    QWidget *buttonGroup = nullptr;

private slots:
    void on_btnAccept_clicked();
    void on_btnCancel_clicked();
};
