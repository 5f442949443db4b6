#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

class CustomInterface;
class CMainToolLink;
class CMainWindowLink;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;
class TkbSystemConfig;

// The settings dialog. It works on its own copy of the settings file and
// stores nothing until OK; OK writes the file (through the safe save path)
// and then asks the live windows to follow: the main window rebuilds its tool
// bars, the floating main tool bar its columns, and the UI manager reloads
// the live tool state.
class CSysSetting : public QDialog
{
    Q_OBJECT
public:
    explicit CSysSetting(QWidget *parent = nullptr);
    ~CSysSetting() override;

    // Code 13 runs the dialog modally and returns its result; any other code
    // does nothing and returns 0.
    int ReceiveMessage(int code, int a, int b);

    // The live windows that OK rebuilds; each may stay unset.
    void setMainFrm(CMainWindowLink *w) { mainFrm = w; }
    void setMainTool(CMainToolLink *t) { mainTool = t; }

    // Opens the dialog on its custom-programs page with every other page,
    // import, export and restore locked (the custom-programs bar's way in).
    void setCustomProcessEndable();

    // Loads every page from currentFilePath.
    void readAllSetting();

    bool languageChanged = false;

    // Seams for the modal boxes and choosers, replaced by tests so no
    // nested event loop runs.
    static std::function<void(QWidget *parent, const QString &title, const QString &text)> warn;
    // Asks for a settings file to export to (save) or import from; empty
    // when cancelled.
    static std::function<QString(QWidget *parent, bool save)> chooseProfile;
    // A colour; invalid when cancelled.
    static std::function<QColor(QWidget *parent, const QColor &initial)> chooseColor;
    // A font; `ok` false when cancelled.
    static std::function<QFont(QWidget *parent, const QFont &initial, bool *ok)> chooseFont;
    // A program to add; empty when cancelled.
    static std::function<QString(QWidget *parent)> chooseProgram;
    // Edits a program's path and icon path; false when cancelled.
    static std::function<bool(QWidget *parent, QString *path, QString *icon)> editProgram;
    // Asks whether to delete; true to delete.
    static std::function<bool(QWidget *parent, const QString &text)> confirmDelete;

    // Colour, width and transparency of one drawing tool on the first page.
    struct PenRow
    {
        QComboBox *color = nullptr;
        QSpinBox *width = nullptr;
        QSpinBox *alpha = nullptr;
    };

    // The row-brush colours shown in the list, top to bottom.
    QList<QColor> rowBrushColors() const;
    // The icon paths kept beside the program table, one per row.
    QStringList programIcons() const { return iconList; }

public slots:
    void on_lblMappingTools_clicked();
    void on_lblCustomInterface_clicked();
    void on_lblCustomProcedures_clicked();
    void on_lblOtherSetting_clicked();
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void on_btnExportProfiles_clicked();
    void on_btnImportProfiles_clicked();
    void on_btnResumptionGameSet_clicked();
    void on_OTToolButton_clicked();

    // Drawing-tool page.
    void on_rbAlwaysValue_clicked();
    void on_rbLastUseValue_clicked();
    void on_MTAddButton_clicked();
    void on_MTEditButton_clicked();
    void on_MTDeleteButton_clicked();
    void on_MTToolButton_clicked();
    void on_MTColorButton_clicked();

    // Custom-interface page.
    void on_CIComoboBox_currentIndexChanged(int index);
    void on_pushButton_3_clicked();
    void on_CIPushButton_1_clicked();
    void on_CIPushButton_2_clicked();
    void on_CIPushButton_3_clicked();
    void on_CIPushButton_4_clicked();
    void on_CIPushButton_5_clicked();
    void on_CIRadioButton_1_clicked();
    void on_CIRadioButton_2_clicked();
    void setCIUNCheckBtn();
    void setCICheckBtn();
    void on_tableWidget_itemSelectionChanged();

    // Custom-programs page.
    void on_CPRadioButton_1_clicked();
    void on_CPRadioButton_2_clicked();
    void on_CPAddButton_clicked();
    void on_pbtEdit_clicked();
    void on_CPDeleteButton_clicked();
    void on_CPListWidget_1_itemClicked();
    void on_CPListWidget_2_itemSelectionChanged();
    void on_CPPushButton_1_clicked();
    void on_CPPushButton_2_clicked();
    void on_CPPushButton_3_clicked();
    void on_CPPushButton_4_clicked();

private:
    QWidget *buildToolsPage();
    QWidget *buildInterfacePage();
    QWidget *buildProgramsPage();
    QWidget *buildOtherPage();
    void showPage(QToolButton *selector, int index);

    void readMappingTool();
    void writeMappingTool();
    void setRowBrushTable(const QList<QColor> &colors);
    void appendRowBrushColor(const QColor &color);
    void setTextColor(const QColor &color);
    void readOtherSetting();
    void setOther();
    void multiLanguage();

    // Tool-bar groups of the settings file.
    void clearInterfaceViews();
    void showProfile(const QString &path);
    void readButtonList(int bar);
    void writeButtonList(int bar);
    void readMainTool();
    void writeMainTool();
    void readCustomProcedures();
    void readCPTableWidget();
    void writeCPTableWidget();
    void readCustomProcessTool();
    void writeCustomProcessTool();
    void appendProgramRow(const QString &path, const QString &icon);
    void showProgramIcon(int row, const QString &path, const QString &icon);
    QList<QTableWidgetItem *> takeGridItems();
    void layOutGrid(const QList<QTableWidgetItem *> &items, bool twoColumns);
    bool gridFull() const;
    void setTableCurrentAfterRemove(QTableWidget *table, int row, int column);
    void moveListRow(QListWidget *list, int delta);
    void moveGridItem(int delta);

    // Writes every page to `path`; warns and returns false when the file
    // could not be written.
    bool writeAllTo(const QString &path);
    QString text(const QString &key) const;
    QString hint(const QString &section, const QString &key) const;

    QString settingFilePath;
    QString currentFilePath;
    TkbSystemConfig *systemConfig = nullptr;
    CMainWindowLink *mainFrm = nullptr;
    CMainToolLink *mainTool = nullptr;

    QStackedWidget *stackedWidget = nullptr;
    QToolButton *lblMappingTools = nullptr;
    QToolButton *lblCustomInterface = nullptr;
    QToolButton *lblCustomProcedures = nullptr;
    QToolButton *lblOtherSetting = nullptr;
    QPushButton *btnImportProfiles = nullptr;
    QPushButton *btnExportProfiles = nullptr;
    QPushButton *btnResumptionGameSet = nullptr;

    // Drawing-tool page.
    QRadioButton *rbLastUseValue = nullptr;
    QRadioButton *rbAlwaysValue = nullptr;
    QListWidget *toolList = nullptr;
    QStackedWidget *MTStackedWidget = nullptr;
    static constexpr int kToolPageCount = 14;
    PenRow penRows[kToolPageCount];
    QTableWidget *MTTableWidget = nullptr;
    QSpinBox *MTSpinBox_21 = nullptr;
    QSpinBox *MTSpinBox_22 = nullptr;
    QSpinBox *MTSpinBox_25 = nullptr;
    QSpinBox *MTSpinBox_28 = nullptr;
    QSpinBox *MTSpinBox_31 = nullptr;
    QComboBox *MTComboBox_13 = nullptr;
    QComboBox *MTComboBox_16 = nullptr;
    QComboBox *MTComboBox_17 = nullptr;
    QFontComboBox *MTFontComboBox = nullptr;
    QLineEdit *edtFontName = nullptr;
    QLabel *MTLabel = nullptr;
    QPushButton *MTColorButton = nullptr;
    QColor textColor;
    QCheckBox *MTCheckBox[5] = {};
    QRadioButton *MTRadioButton[3] = {};
    QString shapeField;

    // Custom-interface page.
    QComboBox *CIComoboBox = nullptr;
    QStackedWidget *CIStackedWidget_1 = nullptr;
    QStackedWidget *CIStackedWidget_2 = nullptr;
    QListWidget *leftLists[3] = {};
    QListWidget *rightLists[3] = {};
    QTableWidget *tableWidget_2 = nullptr;
    CustomInterface *customInterface = nullptr;
    QPushButton *ciButtons[6] = {};
    QRadioButton *CIRadioButton_1 = nullptr;
    QRadioButton *CIRadioButton_2 = nullptr;

    // Custom-programs page.
    QRadioButton *CPRadioButton_1 = nullptr;
    QRadioButton *CPRadioButton_2 = nullptr;
    QStackedWidget *CPStackedWidget = nullptr;
    QTableWidget *CPTableWidget = nullptr;
    QStringList iconList;
    QListWidget *CPListWidget_1 = nullptr;
    QListWidget *CPListWidget_2 = nullptr;
    QPushButton *cpButtons[4] = {};

    // Other-settings page.
    QComboBox *OTComboBox_1 = nullptr;
    QComboBox *OTComboBox_2 = nullptr;
    QComboBox *OTComboBox_3 = nullptr;
    QLineEdit *OTLineEdit = nullptr;
    QRadioButton *OTRadioButton_1 = nullptr;
    QRadioButton *OTRadioButton_2 = nullptr;
    QRadioButton *OTRadioButton_3 = nullptr;
    QCheckBox *OTCheckBox_1 = nullptr;
    QCheckBox *OTCheckBox_2 = nullptr;
    QCheckBox *OTCheckBox_3 = nullptr;
    QCheckBox *OTCheckBox_4 = nullptr;
};

// Fills a colour list with every named colour, each with its swatch.
void fillColorList(QComboBox *combo);
// Selects `value` in a colour list; a value that is no entry of the list gets
// an entry of its own, so it is shown and written back unchanged.
void selectColor(QComboBox *combo, const QString &value);
// True when a program or icon path can be stored: the settings file joins
// the two with "," and has no escaping.
bool storablePath(const QString &path);
