#pragma once

#include <QList>
#include <QString>

// The saved settings of the board: the ten "DistributeSet" values and the 19
// tool attribute strings of the group chosen by UsePenSetStyle ("LastSet/"
// when true, "UserSet/" when false). Members are named after their keys.
// The settings file holds further groups (tool bar layouts, custom programs)
// that belong to other windows; this class never touches them.
class TkbSystemConfig
{
public:
    // Reads "SystemSetting.cof" in the application folder.
    TkbSystemConfig();
    ~TkbSystemConfig();

    // Every key missing from the file (or a missing file) takes its built-in
    // default.
    void ReadFromIniFile(const QString &path);
    // Writes this class's keys and leaves every other key of the file in
    // place. False when the file could not be written.
    bool WriteToIniFile(const QString &path);
    QString AttributeToString(const QList<QString> &items);

    // The application folder + "/SystemSetting.cof".
    static QString settingsFilePath();
    // The built-in default of one tool attribute string key ("Pencil", ...).
    static QString defaultToolString(const QString &key);

    QString Pencil;
    QString BrushPen;
    QString Pen;
    QString RowPen;
    QString RowBrush;
    QString Shap;
    QString StraightLine;
    QString Function;
    QString ElasticLine;
    QString Table;
    QString StringText;
    QString CharLineFrame;
    QString DimensionLabel;
    QString AngleLabel;
    QString Dividers;
    QString Ruler;
    QString Protractor;
    QString RightTriangle30;
    QString RightTriangle45;

    bool UsePenSetStyle = true;
    bool mainToolColumnFlag = true;
    bool userCustomerFlag = true;

    QString BKBmpFilePath;
    QString BKColor;

    int LanguageID = 1;

    bool AutoShowKeyBord = true;
    bool MainToolAlpha = true;
    bool AutoRun = false;
    bool CheckUpDate = true;
};
