/*
 * Drives TkbSystemConfig through INI files and compares its public fields with expected text.
 * Cases prepare a file through QSettings or as raw bytes, let the object read or write it, then
 * check the fields or reopen the file with QSettings. valueOf turns fields of different types into
 * strings, so the defaults table, the round trip and the factory comparison can share one lookup
 * by name. The class holds no data members, so no case passes state to another through it.
 */
#include "services/TkbSystemConfig.h"
#include "tests/common/TestAppDir.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The saved settings file: defaults, the group choice, and that writing
// leaves the rest of the file alone.
class TestTkbSystemConfig : public QObject
{
    Q_OBJECT
private slots:
    // QtTest pairs this slot with the one below by its _data suffix: it fills the table first,
    // then the test body runs once per row.
    void missingFileGivesDefaults_data();
    void missingFileGivesDefaults();
    void toolStringsComeFromTheChosenGroupOnly();
    void writeThenReadKeepsEveryValueAndTheOtherGroup();
    void otherGroupsSurviveEveryWrite();
    void legacyFactoryTextsReadAsSoundValues();
    void unquotedCommaValueReadsAsText();
    void constructorReadsTheApplicationFolderFile();
    void shippedFactoryCopyHoldsTheDefaults();
    void attributeToStringJoinsWithCommas();

private:
    static QString valueOf(const TkbSystemConfig &c, const QString &name);
};

// Looks a field up by its own name. Two lookups of an unlisted name both give "<unknown>" and
// compare equal, so a new field needs an entry here as well as in the name lists of the cases.
QString TestTkbSystemConfig::valueOf(const TkbSystemConfig &c, const QString &name)
{
    // Built afresh on every call, so it shows the fields as they are now. Flags become "true" or
    // "false" and LanguageID becomes decimal text, for example 2052 gives "2052".
    const QMap<QString, QString> m = {
        {"Pencil", c.Pencil}, {"BrushPen", c.BrushPen}, {"Pen", c.Pen},
        {"RowPen", c.RowPen}, {"RowBrush", c.RowBrush}, {"Shap", c.Shap},
        {"StraightLine", c.StraightLine}, {"Function", c.Function},
        {"ElasticLine", c.ElasticLine}, {"Table", c.Table}, {"StringText", c.StringText},
        {"CharLineFrame", c.CharLineFrame}, {"DimensionLabel", c.DimensionLabel},
        {"AngleLabel", c.AngleLabel}, {"Dividers", c.Dividers}, {"Ruler", c.Ruler},
        {"Protractor", c.Protractor}, {"RightTriangle30", c.RightTriangle30},
        {"RightTriangle45", c.RightTriangle45},
        {"UsePenSetStyle", c.UsePenSetStyle ? "true" : "false"},
        {"mainToolColumnFlag", c.mainToolColumnFlag ? "true" : "false"},
        {"userCustomerFlag", c.userCustomerFlag ? "true" : "false"},
        {"BKBmpFilePath", c.BKBmpFilePath}, {"BKColor", c.BKColor},
        {"LanguageID", QString::number(c.LanguageID)},
        {"AutoShowKeyBord", c.AutoShowKeyBord ? "true" : "false"},
        {"MainToolAlpha", c.MainToolAlpha ? "true" : "false"},
        {"AutoRun", c.AutoRun ? "true" : "false"},
        {"CheckUpDate", c.CheckUpDate ? "true" : "false"},
    };
    return m.value(name, "<unknown>");
}

void TestTkbSystemConfig::missingFileGivesDefaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // The comparison is on exact text, so the blanks after the later commas belong to the default.
    QTest::newRow("Pencil") << "Pencil" << "#000000,01,00, 0, 0, 0";
    QTest::newRow("BrushPen") << "BrushPen" << "#FF0000,04,00";
    QTest::newRow("Pen") << "Pen" << "#0000FF,02,00";
    QTest::newRow("RowPen") << "RowPen" << "#000000,02,00";
    QTest::newRow("RowBrush") << "RowBrush" << "2,0,2,#FF0080,#FFFF00";
    QTest::newRow("Shap") << "Shap" << "#008000,03,00,7";
    QTest::newRow("StraightLine") << "StraightLine" << "#000000,02,00,0,0,0,3,mm,0";
    QTest::newRow("CharLineFrame") << "CharLineFrame" << "#000000,#000000";
    QTest::newRow("Function") << "Function" << "#FF0000,02,00,sin(x),-6.28,6.28";
    QTest::newRow("ElasticLine") << "ElasticLine" << "#008000,02,00,0,cm,0";
    QTest::newRow("Table") << "Table" << "#008000,02,00,4,4";
    QTest::newRow("StringText") << "StringText" << "MS Sans Serif,18,#000000,1,0,0,0,0,0";
    QTest::newRow("DimensionLabel") << "DimensionLabel" << "#0000FF,2,60,mm,1";
    QTest::newRow("AngleLabel") << "AngleLabel" << "#0000FF,2,60,mm,1";
    QTest::newRow("Dividers") << "Dividers" << "#0000FF,2,60,mm,1,0";
    QTest::newRow("Ruler") << "Ruler" << "#00FF00,60,mm,0";
    QTest::newRow("Protractor") << "Protractor" << "#00FF00,60,0";
    QTest::newRow("RightTriangle30") << "RightTriangle30" << "#00FF00,60,mm,0";
    QTest::newRow("RightTriangle45") << "RightTriangle45" << "#00FF00,60,mm,0";
    QTest::newRow("UsePenSetStyle") << "UsePenSetStyle" << "true";
    QTest::newRow("mainToolColumnFlag") << "mainToolColumnFlag" << "true";
    QTest::newRow("userCustomerFlag") << "userCustomerFlag" << "true";
    // An empty path is the expected value here; it still differs from the "<unknown>" of a missing
    // map entry.
    QTest::newRow("BKBmpFilePath") << "BKBmpFilePath" << "";
    QTest::newRow("BKColor") << "BKColor" << "#ffffff";
    QTest::newRow("LanguageID") << "LanguageID" << "1";
    QTest::newRow("AutoShowKeyBord") << "AutoShowKeyBord" << "true";
    QTest::newRow("MainToolAlpha") << "MainToolAlpha" << "true";
    QTest::newRow("AutoRun") << "AutoRun" << "false";
    QTest::newRow("CheckUpDate") << "CheckUpDate" << "true";
}

void TestTkbSystemConfig::missingFileGivesDefaults()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    TkbSystemConfig c;
    // Start from values that are not the defaults, so the case fails if reading an absent file
    // merely leaves the fields untouched.
    c.Pencil = "garbage";
    c.AutoRun = true;
    c.ReadFromIniFile(tmp.filePath("absent.cof"));
    QCOMPARE(valueOf(c, name), expected);
    // Reading must not create the file as a side effect.
    QVERIFY(!QFile::exists(tmp.filePath("absent.cof")));
}

// With UsePenSetStyle false the tool strings come from UserSet. Pencil is stored only in LastSet,
// so it must fall back to the built-in default and not borrow the other group's value.
void TestTkbSystemConfig::toolStringsComeFromTheChosenGroupOnly()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("s.cof");
    {
        // The inner scope matters: the QSettings destructor writes pending values to disk, so the
        // file is complete before the config object reads it.
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue("DistributeSet/UsePenSetStyle", false);
        ini.setValue("LastSet/Pencil", "#123456,05,10,1,2,3");
        ini.setValue("UserSet/Pen", "#654321,03,20");
    }
    TkbSystemConfig c;
    c.ReadFromIniFile(path);
    QCOMPARE(c.UsePenSetStyle, false);
    QCOMPARE(c.Pencil, QString("#000000,01,00, 0, 0, 0"));
    QCOMPARE(c.Pen, QString("#654321,03,20"));
}

void TestTkbSystemConfig::writeThenReadKeepsEveryValueAndTheOtherGroup()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("s.cof");
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue("LastSet/Pencil", "#111111,02,00,0,0,0");
        ini.setValue("LastSet/Ruler", "#222222,10,cm,2");
    }
    TkbSystemConfig w;
    // Reading an absent file first puts every field at its default, so the result does not depend
    // on what the constructor picked up from the application folder.
    w.ReadFromIniFile(tmp.filePath("none.cof"));
    // False directs the tool strings to UserSet, leaving the seeded LastSet as the group that must
    // not change. This and the other flags are set opposite to their defaults, so a value that was
    // never saved shows up as a difference after reading.
    w.UsePenSetStyle = false;
    w.mainToolColumnFlag = false;
    w.userCustomerFlag = false;
    w.BKBmpFilePath = "/tmp/back ground.png";
    w.BKColor = "#102030";
    w.LanguageID = 2052;
    w.AutoShowKeyBord = false;
    w.MainToolAlpha = false;
    w.AutoRun = true;
    w.CheckUpDate = false;
    w.Pencil = "#abcdef,03,40,1,2,3";
    w.StringText = "DejaVu Sans,12,#ff0000,0,1,0,1,2,1";
    w.Function = "#ff0000,2,0,cos(x),-1.5,2.25";
    QVERIFY(w.WriteToIniFile(path));

    TkbSystemConfig r;
    r.ReadFromIniFile(path);
    const QStringList names = {"Pencil", "BrushPen", "Pen", "RowPen", "RowBrush", "Shap",
        "StraightLine", "Function", "ElasticLine", "Table", "StringText", "CharLineFrame",
        "DimensionLabel", "AngleLabel", "Dividers", "Ruler", "Protractor", "RightTriangle30",
        "RightTriangle45", "UsePenSetStyle", "mainToolColumnFlag", "userCustomerFlag",
        "BKBmpFilePath", "BKColor", "LanguageID", "AutoShowKeyBord", "MainToolAlpha",
        "AutoRun", "CheckUpDate"};
    // Guards the list against lost entries: 19 tool strings plus 10 general settings.
    QCOMPARE(names.size(), 29);
    for (const QString &n : names)
        QVERIFY2(valueOf(r, n) == valueOf(w, n), qPrintable(n));

    QSettings ini(path, QSettings::IniFormat);
    QCOMPARE(ini.value("LastSet/Pencil").toString(), QString("#111111,02,00,0,0,0"));
    QCOMPARE(ini.value("LastSet/Ruler").toString(), QString("#222222,10,cm,2"));
    // Pen was never seeded in LastSet, so its absence shows that writing adds no keys to the group
    // not in use.
    QVERIFY(!ini.contains("LastSet/Pen"));
    QCOMPARE(ini.value("UserSet/Pencil").toString(), QString("#abcdef,03,40,1,2,3"));
}

// Writes twice, once per tool group, over a file holding sections that belong to other features.
// Round 0 stores Pen as "#0000ff,2,0" in LastSet, round 1 stores "#0000ff,3,0" in UserSet.
void TestTkbSystemConfig::otherGroupsSurviveEveryWrite()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("s.cof");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[DrawBtn]\nDrawBtn_Item0=1\nDrawBtn_Item1=7\n\n"
            "[mainToolColumnFlag]\nsingleFlag=true\ndoubleFlag=false\n\n"
            "[frmCustomProcedure_Linux]\ncustomprocedure0=\"/usr/bin/gedit,/tmp/icon.png\"\n\n"
            "[spotlight]\nradius=120\n");
    f.close();

    TkbSystemConfig c;
    c.ReadFromIniFile(path);
    for (int round = 0; round < 2; ++round) {
        c.UsePenSetStyle = round == 0;
        c.Pen = QString("#0000ff,%1,0").arg(round + 2);
        QVERIFY(c.WriteToIniFile(path));
    }

    QSettings ini(path, QSettings::IniFormat);
    QCOMPARE(ini.value("DrawBtn/DrawBtn_Item0").toInt(), 1);
    QCOMPARE(ini.value("DrawBtn/DrawBtn_Item1").toInt(), 7);
    // This section shares its name with a config field, yet its keys must keep their seeded
    // values.
    QCOMPARE(ini.value("mainToolColumnFlag/singleFlag").toBool(), true);
    QCOMPARE(ini.value("mainToolColumnFlag/doubleFlag").toBool(), false);
    // The quotes in the seeded text keep the comma inside one string; it must still read back as
    // one after both writes.
    QCOMPARE(ini.value("frmCustomProcedure_Linux/customprocedure0").toString(),
             QString("/usr/bin/gedit,/tmp/icon.png"));
    QCOMPARE(ini.value("spotlight/radius").toInt(), 120);
    // The value from round 0 must outlive the write of round 1, which targets the other group.
    QCOMPARE(ini.value("LastSet/Pen").toString(), QString("#0000ff,2,0"));
    QCOMPARE(ini.value("UserSet/Pen").toString(), QString("#0000ff,3,0"));
}

// Two older forms are converted on reading. A decimal colour becomes hex text: 16777215 is
// 0xFFFFFF, so "#ffffff". A four-part RowBrush gains a "0" as its second part, giving five.
void TestTkbSystemConfig::legacyFactoryTextsReadAsSoundValues()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("s.cof");
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue("DistributeSet/BKColor", "16777215");
        ini.setValue("LastSet/RowBrush", "2,2,#FF0080,#FFFF00");
    }
    TkbSystemConfig c;
    c.ReadFromIniFile(path);
    QCOMPARE(c.BKColor, QString("#ffffff"));
    QCOMPARE(QColor(c.BKColor), QColor(Qt::white));
    QCOMPARE(c.RowBrush, QString("2,0,2,#FF0080,#FFFF00"));

    // Any other stored text is taken as it is.
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue("DistributeSet/BKColor", "#00ff00");
        ini.setValue("LastSet/RowBrush", "3,20,2,#FF0000,#00FF00");
    }
    // The same object reads again, so the new file content must also replace the values converted
    // above.
    c.ReadFromIniFile(path);
    QCOMPARE(c.BKColor, QString("#00ff00"));
    QCOMPARE(c.RowBrush, QString("3,20,2,#FF0000,#00FF00"));
}

// QSettings splits an unquoted value at its commas into a string list, and toString() on a list of
// several items is empty. The reader therefore has to join "#00FF00", "05" and "30" again. The
// file is written as raw bytes because QSettings itself would add quotes.
void TestTkbSystemConfig::unquotedCommaValueReadsAsText()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("s.cof");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[LastSet]\nPen=#00FF00,05,30\n");
    f.close();
    TkbSystemConfig c;
    c.ReadFromIniFile(path);
    QCOMPARE(c.Pen, QString("#00FF00,05,30"));
}

// The settings file must be in place before the object is built, since no explicit read follows.
// UsePenSetStyle is not stored, so its default of true selects LastSet for Table.
void TestTkbSystemConfig::constructorReadsTheApplicationFolderFile()
{
    TestAppDir app;
    QVERIFY(app.isValid());
    {
        QSettings ini(app.filePath("SystemSetting.cof"), QSettings::IniFormat);
        ini.setValue("DistributeSet/LanguageID", 1028);
        ini.setValue("LastSet/Table", "#000000,1,0,9,8");
    }
    QCOMPARE(TkbSystemConfig::settingsFilePath(), app.filePath("SystemSetting.cof"));
    TkbSystemConfig c;
    QCOMPARE(c.LanguageID, 1028);
    QCOMPARE(c.Table, QString("#000000,1,0,9,8"));
}

// Compares the shipped file with the built-in defaults, obtained by reading a path that does not
// exist. When a default among the listed names changes, both places must change together.
void TestTkbSystemConfig::shippedFactoryCopyHoldsTheDefaults()
{
    const QString path = TestAppDir::shippedDataPath() + "/InitSystemSetting.cof";
    QVERIFY2(QFile::exists(path), qPrintable(path));
    TkbSystemConfig shipped;
    shipped.ReadFromIniFile(path);
    TkbSystemConfig builtIn;
    builtIn.ReadFromIniFile(QTemporaryDir().filePath("absent.cof"));
    for (const char *n : {"Pencil", "RowBrush", "StraightLine", "StringText", "Ruler",
                          "BKColor", "LanguageID", "AutoRun", "UsePenSetStyle"})
        QVERIFY2(valueOf(shipped, n) == valueOf(builtIn, n), n);
    // Both tool groups are present, so switching groups also finds factory values.
    QSettings ini(path, QSettings::IniFormat);
    QVERIFY(ini.contains("UserSet/Pencil"));
    QVERIFY(ini.contains("LastSet/Pencil"));
}

// An empty part keeps its place: four parts always give three commas, hence the double comma
// before "x". An empty list gives an empty string.
void TestTkbSystemConfig::attributeToStringJoinsWithCommas()
{
    TkbSystemConfig c;
    QCOMPARE(c.AttributeToString({"#ff0000", "2", "", "x"}), QString("#ff0000,2,,x"));
    QCOMPARE(c.AttributeToString({}), QString());
}

// Runs under QCoreApplication, so no display is needed; code that requires a GUI application
// object cannot be tested here.
QTEST_GUILESS_MAIN(TestTkbSystemConfig)
#include "tst_systemconfig.moc"
