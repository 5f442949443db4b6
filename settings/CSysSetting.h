#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class TkbSystemConfig;

// The settings dialog. It works on its own copy of the settings file and
// stores nothing until OK; OK writes the file (through the safe save path)
// and the UI manager then makes the running program take the new values.
class CSysSetting : public QDialog
{
    Q_OBJECT
public:
    explicit CSysSetting(QWidget *parent = nullptr);
    ~CSysSetting() override;

    // Code 13 runs the dialog modally and returns its result; any other code
    // does nothing and returns 0.
    int ReceiveMessage(int code, int a, int b);

    // Loads every page from currentFilePath.
    void readAllSetting();

    bool languageChanged = false;

    // Shows a warning; tests replace it so no nested event loop runs.
    static std::function<void(QWidget *parent, const QString &title, const QString &text)> warn;
    // Asks for a settings file to export to (save) or import from; empty
    // when cancelled. Tests replace it.
    static std::function<QString(QWidget *parent, bool save)> chooseProfile;

    // Colour, width and transparency of one drawing tool on the first page.
    struct PenRow
    {
        QComboBox *color = nullptr;
        QSpinBox *width = nullptr;
        QSpinBox *alpha = nullptr;
    };

public slots:
    void on_lblMappingTools_clicked();
    void on_lblOtherSetting_clicked();
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void on_btnExportProfiles_clicked();
    void on_btnImportProfiles_clicked();
    void on_btnResumptionGameSet_clicked();
    void on_OTToolButton_clicked();

private:
    void buildPages();
    void setAllWidgetTittle();
    void readMappingTool();
    void writeMappingTool();
    void readOtherSetting();
    void setOther();
    void multiLanguage();
    // Writes the dialog's record to `path`; warns and returns false when the
    // file could not be written.
    bool writeAllTo(const QString &path);
    QString text(const QString &key) const;

    QString settingFilePath;
    QString currentFilePath;
    TkbSystemConfig *systemConfig = nullptr;

    QStackedWidget *stackedWidget = nullptr;
    QToolButton *lblMappingTools = nullptr;
    QToolButton *lblOtherSetting = nullptr;
    QRadioButton *rbLastUseValue = nullptr;
    QRadioButton *rbAlwaysValue = nullptr;
    static constexpr int kToolRowCount = 9;
    PenRow penRows[kToolRowCount];

    QComboBox *OTComboBox_1 = nullptr;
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
