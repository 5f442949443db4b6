/*
 * Drives the settings dialog CSysSetting through its real widgets, found by object name, and
 * judges it by what reaches the INI settings file, a second dialog or live windows. A typical test
 * seeds the file first, because the dialog shows what is stored when it is built, then edits,
 * presses OK and reads the file back. Message boxes, choosers and editors are replaced through
 * static function hooks on CSysSetting, so no test waits for a user. Those hooks are shared by the
 * whole run and mostly outlive the test that set them, so a test that depends on one sets it
 * itself.
 */
#include "classroom/CEditCutomProcess.h"
#include "classroom/CProcessBtn.h"
#include "document/RenderQueue.h"
#include "engine/CEngineWindowHost.h"
#include "engine/menus/ModalRun.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "services/TkbSystemConfig.h"
#include "settings/CDefineTool.h"
#include "settings/CSysSetting.h"
#include "settings/CustomInterface.h"
#include "settings/SettingsInstall.h"
#include "shell/MainToolForm.h"
#include "shell/MainWindow.h"
#include "tests/common/FormLanguageCheck.h"
#include "tests/common/HeldRenderQueue.h"
#include "tests/common/ModalScript.h"
#include "tests/common/TestAppDir.h"
#include "tests/shell/ShellFakes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Both the object name and the widget type have to match; the search covers all descendants, so
// hidden pages are reached too. A miss logs the name and returns null, and callers use the result
// at once, so a widget renamed in the dialog has to be renamed here as well.
template <class T>
T *child(QWidget *dialog, const QString &name)
{
    T *w = dialog->findChild<T *>(name);
    if (!w)
        qWarning("no widget %s", qPrintable(name));
    return w;
}

// Collects the warnings the dialog shows instead of running message boxes.
struct Warnings
{
    QStringList texts;
    Warnings()
    {
        // The hook captures this object's address, so the object must stay where it is and outlive
        // the dialog that may warn. Tests declare it ahead of the dialog for that reason, and the
        // next Warnings simply replaces the hook.
        CSysSetting::warn = [this](QWidget *, const QString &, const QString &text) { texts << text; };
    }
};

// Asked afresh at each use instead of being kept, since init() sets up a new application folder
// before every test and every data row.
QString settingsFile()
{
    return TkbSystemConfig::settingsFilePath();
}

// The QSettings object is local, so its destructor has written the file by the time the caller
// builds a dialog. A string with commas is quoted by QSettings on writing and therefore comes back
// as one string, not as a list.
void writeIni(const QString &key, const QVariant &value)
{
    QSettings ini(settingsFile(), QSettings::IniFormat);
    ini.setValue(key, value);
}

// Group and prefix are separate arguments because they can differ in case, as in
// UsualBtn/usualBtn_Item0. An empty id list leaves the group without keys.
void writeIds(const QString &group, const QString &prefix, const QList<int> &ids)
{
    QSettings ini(settingsFile(), QSettings::IniFormat);
    // Without this, a list shorter than the one already stored would keep the old entries beyond
    // its end, and the reader would take them as part of the bar.
    ini.remove(group);
    for (int i = 0; i < ids.size(); ++i)
        ini.setValue(QStringLiteral("%1/%2_Item%3").arg(group, prefix).arg(i), ids.at(i));
}

// Expects the numbering to run from 0 without gaps, since the number of keys sets how many indexes
// are read. With only Item0 and Item2 present it would read Item0 and Item1 and return a 0 for the
// missing one, so a gap shows up as a failed comparison.
QList<int> readIds(const QString &group, const QString &prefix)
{
    QSettings ini(settingsFile(), QSettings::IniFormat);
    ini.beginGroup(group);
    QList<int> ids;
    // Counting up by number keeps the bar's order beyond ten entries; going through the key names
    // in text order would put Item10 ahead of Item2.
    for (int i = 0; i < ini.childKeys().size(); ++i)
        ids << ini.value(QStringLiteral("%1_Item%2").arg(prefix).arg(i)).toInt();
    return ids;
}

// Returns a tool's stored defaults from the group that is in force: LastSet when the flag
// UsePenSetStyle is true or absent, UserSet when it is false. A test that seeds UserSet therefore
// has to write the flag as well.
QString storedTool(const QString &key)
{
    QSettings ini(settingsFile(), QSettings::IniFormat);
    const QString group = ini.value(QStringLiteral("DistributeSet/UsePenSetStyle"), true).toBool()
        ? QStringLiteral("LastSet/") : QStringLiteral("UserSet/");
    const QVariant v = ini.value(group + key);
    // QSettings splits an unquoted value at its commas, so crimson,7,30 may arrive as a list of
    // three strings. Joining it again gives the same text whichever way the value was written.
    return v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString();
}

// The dialog keeps a button's id in the item's type(), so the bars can be compared by id,
// independent of the captions, which change with the language.
QList<int> listIds(QListWidget *list)
{
    QList<int> ids;
    for (int i = 0; i < list->count(); ++i)
        ids << list->item(i)->type();
    return ids;
}

// The grid's ids row by row, left before right; 0 marks an empty cell.
QList<int> gridIds(QTableWidget *grid)
{
    QList<int> ids;
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            ids << (grid->item(r, c) ? grid->item(r, c)->type() : 0);
    return ids;
}

// If the id is not in the grid, the current cell stays as it was and a following button press acts
// on the old selection. Tests therefore pass ids they have just seen in the grid.
void selectGridId(QTableWidget *grid, int id)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->item(r, c) && grid->item(r, c)->type() == id)
                grid->setCurrentCell(r, c);
}

// What a click on an entry of a list tells the dialog.
void pick(QListWidget *list, int row)
{
    // Changing the current row by code does not emit itemClicked, which Qt sends for a mouse
    // click, so both are needed to put the dialog in the state a user's click would. The row must
    // exist.
    list->setCurrentRow(row);
    emit list->itemClicked(list->item(row));
}

// The table counterpart: a table reports a click by model index, here that of the first column in
// the row.
void pick(QTableWidget *table, int row)
{
    table->setCurrentCell(row, 0);
    emit table->clicked(table->model()->index(row, 0));
}

// A failed QVERIFY2 leaves only this helper; the test is marked as failed, but its next lines
// still run. QAbstractButton::click() does nothing on a disabled button, so a press without effect
// can also mean that the dialog had disabled it.
void click(QWidget *dialog, const char *name)
{
    auto *b = dialog->findChild<QAbstractButton *>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

} // namespace

// Qt Test runs the private slots in the order they are declared here, with init() and cleanup()
// around each test and each of its data rows. A slot ending in _data is not a test itself but
// supplies the rows for the slot of the same name, so the two must be renamed together.
class TestSettingsDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void toolDefaultsRoundTrip_data();
    void toolDefaultsRoundTrip();
    void outOfRangeValuesAreClamped();
    void rowBrushColours();
    void textToolRoundTrip_data();
    void textToolRoundTrip();
    void otherSettingsRoundTrip();
    void unknownColourKeptAndEmptyBackgroundDefault();
    void unwritableFileIsReported_data();
    void unwritableFileIsReported();
    void exportImportAndRestore();
    void onlyCode13RunsTheDialog();
    void liveSettingsFollowAfterOk();

    void catalogueIds();
    void buttonListsRoundTrip();
    void factoryBarsSurviveOk();
    void twoColumnRead_data();
    void twoColumnRead();
    void gridEditing();
    void okRebuildsTheLiveBars();

    void programAddRefusals_data();
    void programAddRefusals();
    void programsRoundTripAndEdit();
    void programEditorOnARow();
    void programPicturesComeAside();
    void customToolsPanelList();
    void lockedOnCustomPrograms();
    void entryPoints();

    void textsInEveryLanguage();

private:
    // Held by pointer so that init() can make a new folder for each test and cleanup() can drop it
    // at a fixed moment, after the language object has gone.
    std::unique_ptr<TestAppDir> app;
    // Lives as long as the test object, unlike app, so the environment variable that init() points
    // at it stays valid between tests.
    QTemporaryDir xdg;
    // The dialog's own entry editor, before any test puts a stand-in.
    const std::function<bool(QWidget *, QString *, QString *)> realEditor = CSysSetting::editProgram;
};

// Gives each test a fresh application folder and a language object set to a fixed id, so that
// texts and settings do not depend on which test ran before.
void TestSettingsDialog::init()
{
    app = std::make_unique<TestAppDir>();
    QVERIFY(app->isValid());
    // Start at login writes into the user's autostart folder; keep it private.
    qputenv("XDG_CONFIG_HOME", xdg.path().toUtf8());
    gLanguage = new CMultiLanguage;
    gLanguage->setLangID(1033);
    // An invalid colour is what Qt's colour dialog returns on cancel, so a test that does not care
    // about colours never opens one. This is the one CSysSetting hook that init() resets; the
    // others keep what an earlier test left in them.
    CSysSetting::chooseColor = [](QWidget *, const QColor &) { return QColor(); };
}

void TestSettingsDialog::cleanup()
{
    delete gLanguage;
    gLanguage = nullptr;
    // Some tests put a lambda here that counts in a local variable by reference. Qt Test calls
    // cleanup() even when a check ended the test early, so the reference cannot be used after the
    // variable is gone.
    CEngineWindowHost::customProgramsChanged_ = nullptr;
    app.reset();
}

// widthSpin is the number in the name of the tool's width box; the box with the next number holds
// the third stored field. For the pen, 5 means MTSpinBox_5 gets 7 and MTSpinBox_6 gets 30, giving
// crimson,7,30. The lastUsed column alternates so that both storage groups are exercised.
void TestSettingsDialog::toolDefaultsRoundTrip_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("color");
    QTest::addColumn<int>("widthSpin");
    QTest::addColumn<bool>("lastUsed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("pencil") << "Pencil" << "MTComboBox_1" << 1 << true << "crimson,7,30,0,0,0";
    QTest::newRow("writing brush") << "BrushPen" << "MTComboBox_2" << 3 << false << "crimson,7,30";
    QTest::newRow("pen") << "Pen" << "MTComboBox_3" << 5 << false << "crimson,7,30";
    QTest::newRow("straight line, fixed tail") << "StraightLine" << "MTComboBox_5" << 11 << true
                                               << "crimson,7,30,0,0,0,3,mm,0";
    QTest::newRow("function, fixed expression") << "Function" << "MTComboBox_8" << 15 << false
                                                 << "crimson,7,30,sin(x),-6.28,6.28";
    QTest::newRow("elastic line") << "ElasticLine" << "MTComboBox_9" << 17 << true << "crimson,7,30,0,cm,0";
    // The tail 5,6 comes from MTSpinBox_21 and MTSpinBox_22, which the test sets to different
    // values so that exchanged rows and columns would be noticed.
    QTest::newRow("table, rows and columns") << "Table" << "MTComboBox_10" << 19 << false << "crimson,7,30,5,6";
    QTest::newRow("length label, unit and decimals") << "DimensionLabel" << "MTComboBox_12" << 23 << true
                                                      << "crimson,7,30,cm,2";
    QTest::newRow("angle label, decimals") << "AngleLabel" << "MTComboBox_14" << 26 << false << "crimson,7,30,mm,2";
    QTest::newRow("compasses, unit, decimals, arc") << "Dividers" << "MTComboBox_15" << 29 << true
                                                     << "crimson,7,30,cm,2,1";
}

void TestSettingsDialog::toolDefaultsRoundTrip()
{
    QFETCH(QString, key);
    QFETCH(QString, color);
    QFETCH(int, widthSpin);
    QFETCH(bool, lastUsed);
    QFETCH(QString, stored);
    Warnings warnings;
    // Sets the colour and the two numbers of the tool under test, but the extra options of all
    // tools that have them. Rows thus need no options of their own: a tool picks up the values
    // that belong to it, and the expected string shows which ones.
    auto edit = [&](CSysSetting &d) {
        child<QComboBox>(&d, color)->setCurrentText(QStringLiteral("crimson"));
        child<QSpinBox>(&d, QStringLiteral("MTSpinBox_%1").arg(widthSpin))->setValue(7);
        child<QSpinBox>(&d, QStringLiteral("MTSpinBox_%1").arg(widthSpin + 1))->setValue(30);
        // Index 11 is the last character of the name: MTSpinBox_ takes the positions 0 to 10 with
        // its first digit, so a final 1 gives 5 and a final 2 gives 6.
        for (const char *n : {"MTSpinBox_21", "MTSpinBox_22"})
            child<QSpinBox>(&d, QString::fromLatin1(n))->setValue(n[11] == '1' ? 5 : 6);
        for (const char *n : {"MTSpinBox_25", "MTSpinBox_28", "MTSpinBox_31"})
            child<QSpinBox>(&d, QString::fromLatin1(n))->setValue(2);
        for (const char *n : {"MTComboBox_13", "MTComboBox_16", "MTComboBox_17"})
            child<QComboBox>(&d, QString::fromLatin1(n))->setCurrentIndex(1);
    };
    {
        CSysSetting dialog;
        edit(dialog);
        // storedTool() follows the flag that OK stores from this choice, so the same comparison
        // serves both radio buttons.
        child<QRadioButton>(&dialog, lastUsed ? QStringLiteral("rbLastUseValue") : QStringLiteral("rbAlwaysValue"))
            ->setChecked(true);
        // The slot is called directly because the dialog is not run modally here; result() then
        // tells whether it accepted or stayed open.
        dialog.on_btnOK_clicked();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QVERIFY(warnings.texts.isEmpty());
    QCOMPARE(storedTool(key), stored);
    // Instruments without a page are stored as fixed strings.
    QCOMPARE(storedTool(QStringLiteral("Ruler")), QStringLiteral("#00FF00,60,mm,0"));
    QCOMPARE(storedTool(QStringLiteral("Protractor")), QStringLiteral("#00FF00,60,0"));

    // A second dialog shows what the first stored, and stores it unchanged.
    CSysSetting again;
    QCOMPARE(child<QComboBox>(&again, color)->currentText(), QStringLiteral("crimson"));
    QCOMPARE(child<QSpinBox>(&again, QStringLiteral("MTSpinBox_%1").arg(widthSpin))->value(), 7);
    // Saving without an edit must give the identical string, which shows that reading and writing
    // undo each other and that repeated use of the dialog does not drift.
    again.on_btnOK_clicked();
    QCOMPARE(storedTool(key), stored);
}

// Stored values beyond a box's range are cut to its limit on loading, and OK then writes the cut
// value: red,12,150 becomes red,10,100. The fourth field of Shap is not subject to that limit and
// keeps its 9, while the fields missing from the short Table string are written as 0.
void TestSettingsDialog::outOfRangeValuesAreClamped()
{
    // Without this the dialog and storedTool() would use LastSet, since an absent flag counts as
    // true, and the UserSet strings below would have no effect.
    writeIni(QStringLiteral("DistributeSet/UsePenSetStyle"), false);
    writeIni(QStringLiteral("UserSet/Pen"), QStringLiteral("red,12,150"));
    writeIni(QStringLiteral("UserSet/Shap"), QStringLiteral("red,2,0,9"));
    // A short string neither crashes nor invents fields beyond its end.
    writeIni(QStringLiteral("UserSet/Table"), QStringLiteral("red"));
    CSysSetting dialog;
    QCOMPARE(child<QSpinBox>(&dialog, QStringLiteral("MTSpinBox_5"))->value(), 10);
    dialog.on_btnOK_clicked();
    QCOMPARE(storedTool(QStringLiteral("Pen")), QStringLiteral("red,10,100"));
    QCOMPARE(storedTool(QStringLiteral("Shap")), QStringLiteral("red,2,0,9"));
    QCOMPARE(storedTool(QStringLiteral("Table")), QStringLiteral("red,0,0,0,0"));
}

// Follows the brush's colour table through its limits of two to six rows. In the stored string the
// third field is the number of colours and the colours come after it, so 3,20,3,red,#00FF00,blue
// holds three of them.
void TestSettingsDialog::rowBrushColours()
{
    Warnings warnings;
    writeIni(QStringLiteral("DistributeSet/UsePenSetStyle"), false);
    writeIni(QStringLiteral("UserSet/RowBrush"), QStringLiteral("3,20,3,red,#00FF00,blue"));
    int dialogs = 0;
    // Counting the calls makes it possible to tell a refusal made before the chooser opens from
    // one made after the user has already picked a colour.
    CSysSetting::chooseColor = [&dialogs](QWidget *, const QColor &) {
        ++dialogs;
        return QColor(QStringLiteral("orange"));
    };
    {
        CSysSetting dialog;
        QCOMPARE(dialog.rowBrushColors(),
                 QList<QColor>({QColor("red"), QColor("#00ff00"), QColor("blue")}));
        auto *table = child<QTableWidget>(&dialog, QStringLiteral("MTTableWidget"));
        // The first colour cannot be deleted.
        table->setCurrentCell(0, 0);
        click(&dialog, "MTDeleteButton");
        QCOMPARE(warnings.texts.size(), 1);
        QCOMPARE(table->rowCount(), 3);
        table->setCurrentCell(1, 0);
        click(&dialog, "MTDeleteButton");
        QCOMPARE(dialog.rowBrushColors(), QList<QColor>({QColor("red"), QColor("blue")}));
        // Two colours are the least.
        click(&dialog, "MTDeleteButton");
        QCOMPARE(warnings.texts.size(), 2);
        QCOMPARE(table->rowCount(), 2);
        // Two rows are left at this point, so four additions reach the limit of six with one
        // chooser call for each.
        for (int i = 0; i < 4; ++i)
            click(&dialog, "MTAddButton");
        QCOMPARE(table->rowCount(), 6);
        QCOMPARE(dialogs, 4);
        // A seventh is refused before any colour is asked for.
        click(&dialog, "MTAddButton");
        QCOMPARE(dialogs, 4);
        QCOMPARE(warnings.texts.size(), 3);
        table->setCurrentCell(1, 0);
        // A different colour from the orange used for adding, so the stored string shows that the
        // edit changed row 1 and left the appended rows alone.
        CSysSetting::chooseColor = [](QWidget *, const QColor &) { return QColor(QStringLiteral("purple")); };
        click(&dialog, "MTEditButton");
        dialog.on_btnOK_clicked();
    }
    // The count has become 6, and the colours are written as lower-case hex names whatever form
    // they were read in. Blue, which moved up to row 1 after the deletion, is the one replaced by
    // purple.
    QCOMPARE(storedTool(QStringLiteral("RowBrush")),
             QStringLiteral("3,20,6,#ff0000,#800080,#ffa500,#ffa500,#ffa500,#ffa500"));
    for (int id : FormLanguageCheck::languageIds()) {
        gLanguage->setLangID(id);
        for (const char *key : {"rowBrushTittle", "maxRowBrushCount", "miniRowBrushCount"})
            QVERIFY(!gLanguage->getLangStr("MessageBox", key, "???").contains("???"));
        QVERIFY(!gLanguage->getLangStr("frmMainHint", "Select_hint4", "???").contains("???"));
    }

    // No colours at all: the count ends with its separator.
    gLanguage->setLangID(1033);
    // With a count of 0 the string still ends in a comma, and OK has to write it back in that
    // form, so an empty table survives a round trip.
    writeIni(QStringLiteral("UserSet/RowBrush"), QStringLiteral("2,0,0,"));
    {
        CSysSetting dialog;
        QVERIFY(dialog.rowBrushColors().isEmpty());
        dialog.on_btnOK_clicked();
    }
    QCOMPARE(storedTool(QStringLiteral("RowBrush")), QStringLiteral("2,0,0,"));
    // A count larger than the colours that follow reads what is there.
    writeIni(QStringLiteral("UserSet/RowBrush"), QStringLiteral("2,0,5,red"));
    CSysSetting dialog;
    // The string claims five colours but only red follows. The dialog takes the one that exists
    // and does not fill up the other four.
    QCOMPARE(dialog.rowBrushColors().size(), 1);
}

// The stored string has nine fields, the eighth being the alignment counted from 0, whereas the
// radio buttons count from 1: a stored 1 checks MTRadioButton_2. A checkedAlign of 0 matches none
// of the three. Colours come back as lower-case hex names, so black is expected as #000000.
void TestSettingsDialog::textToolRoundTrip_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("checkedAlign");
    QTest::addColumn<QString>("written");
    QTest::newRow("centre, bold, numbering") << "Serif,24,#ff0000,1,0,0,0,1,1" << 2
                                             << "Serif,24,#ff0000,1,0,0,0,1,1";
    QTest::newRow("right, italic and strikeout") << "Serif,12,#0000FF,0,1,0,1,2,0" << 3
                                                 << "Serif,12,#0000ff,0,1,0,1,2,0";
    // An alignment the page does not know selects nothing; nine fields are
    // still stored, so the text tool keeps reading its numbering flag.
    QTest::newRow("unknown alignment") << "Serif,10,black,0,0,1,0,7,1" << 0 << "Serif,10,#000000,0,0,1,0,0,1";
}

void TestSettingsDialog::textToolRoundTrip()
{
    QFETCH(QString, stored);
    QFETCH(int, checkedAlign);
    QFETCH(QString, written);
    writeIni(QStringLiteral("DistributeSet/UsePenSetStyle"), false);
    writeIni(QStringLiteral("UserSet/StringText"), stored);
    CSysSetting dialog;
    // Compares all three buttons, not just the expected one, so that an unknown alignment is seen
    // to leave every button unchecked.
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(child<QRadioButton>(&dialog, QStringLiteral("MTRadioButton_%1").arg(i))->isChecked(),
                 i == checkedAlign);
    // Cancelling the font chooser changes nothing.
    CSysSetting::chooseFont = [](QWidget *, const QFont &f, bool *ok) { *ok = false; return f; };
    click(&dialog, "MTToolButton");
    dialog.on_btnOK_clicked();
    // Taken from the widget after OK, because the font box may show another family than the stored
    // Serif on a machine without it. The remaining eight fields are compared exactly.
    const QString family = child<QFontComboBox>(&dialog, QStringLiteral("MTFontComboBox"))->currentFont().family();
    QStringList expected = written.split(QLatin1Char(','));
    // The family shown may be a substitute where the font is not installed.
    expected[0] = family;
    QCOMPARE(storedTool(QStringLiteral("StringText")), expected.join(QLatin1Char(',')));

    // A chosen font brings its size along.
    CSysSetting next;
    // Changes the size and leaves the family as it was, so the check does not depend on which
    // fonts are installed.
    CSysSetting::chooseFont = [](QWidget *, const QFont &f, bool *ok) {
        *ok = true;
        QFont big(f);
        big.setPointSize(31);
        return big;
    };
    click(&next, "MTToolButton");
    QCOMPARE(child<QLabel>(&next, QStringLiteral("MTLabel"))->text(), QStringLiteral("31"));
}

// Stores one change of each kind from the page of general options and reads them through a fresh
// TkbSystemConfig, which loads the settings file when it is constructed. The second dialog then
// shows that saving the same language again does not count as a change.
void TestSettingsDialog::otherSettingsRoundTrip()
{
    Warnings warnings;
    {
        CSysSetting dialog;
        child<QComboBox>(&dialog, QStringLiteral("OTComboBox_1"))->setCurrentText(QStringLiteral("lightyellow"));
        child<QComboBox>(&dialog, QStringLiteral("OTComboBox_2"))->setCurrentText(QStringLiteral("navy"));
        child<QComboBox>(&dialog, QStringLiteral("OTComboBox_3"))->setCurrentText(QStringLiteral("gold"));
        // The file does not exist; the dialog is expected to store the path as typed and not to
        // refuse it, as the empty warning list at the end confirms.
        child<QLineEdit>(&dialog, QStringLiteral("OTLineEdit"))->setText(QStringLiteral("/no/such/picture.png"));
        child<QRadioButton>(&dialog, QStringLiteral("OTRadioButton_3"))->setChecked(true);
        child<QCheckBox>(&dialog, QStringLiteral("OTCheckBox_1"))->setChecked(false);
        child<QCheckBox>(&dialog, QStringLiteral("OTCheckBox_2"))->setChecked(false);
        child<QCheckBox>(&dialog, QStringLiteral("OTCheckBox_3"))->setChecked(true);
        child<QCheckBox>(&dialog, QStringLiteral("OTCheckBox_4"))->setChecked(false);
        dialog.on_btnOK_clicked();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Tells the dialog's caller that the language was switched; the running language object
        // has already taken over the new id by then.
        QVERIFY(dialog.languageChanged);
    }
    QCOMPARE(gLanguage->getLangID(), 1028);
    TkbSystemConfig read;
    QCOMPARE(read.BKColor, QStringLiteral("lightyellow"));
    // One stored value built from two combo boxes, the second box's colour following the first's
    // after a comma.
    QCOMPARE(read.CharLineFrame, QStringLiteral("navy,gold"));
    QCOMPARE(read.BKBmpFilePath, QStringLiteral("/no/such/picture.png"));
    QCOMPARE(read.LanguageID, 1028);
    QCOMPARE(read.AutoShowKeyBord, false);
    QCOMPARE(read.MainToolAlpha, false);
    QCOMPARE(read.AutoRun, true);
    QCOMPARE(read.CheckUpDate, false);

    // Choosing the language in use again changes nothing; turning start at
    // login off removes the entry.
    CSysSetting again;
    QVERIFY(child<QRadioButton>(&again, QStringLiteral("OTRadioButton_3"))->isChecked());
    QVERIFY(child<QCheckBox>(&again, QStringLiteral("OTCheckBox_3"))->isChecked());
    QCOMPARE(child<QComboBox>(&again, QStringLiteral("OTComboBox_2"))->currentText(), QStringLiteral("navy"));
    child<QCheckBox>(&again, QStringLiteral("OTCheckBox_3"))->setChecked(false);
    again.on_btnOK_clicked();
    QVERIFY(!again.languageChanged);
    QVERIFY(warnings.texts.isEmpty());
}

// Values that the combo boxes do not offer, such as #123456 or the unit inch, must not be replaced
// by the first list entry merely because the user opened the dialog and pressed OK.
void TestSettingsDialog::unknownColourKeptAndEmptyBackgroundDefault()
{
    Warnings warnings;
    writeIni(QStringLiteral("DistributeSet/UsePenSetStyle"), true);
    writeIni(QStringLiteral("LastSet/Pencil"), QStringLiteral("#123456,03,10,0,0,0"));
    writeIni(QStringLiteral("LastSet/Dividers"), QStringLiteral("red,2,0,inch,1,0"));
    writeIni(QStringLiteral("DistributeSet/BKColor"), QString());
    TkbSystemConfig read;
    QCOMPARE(read.BKColor, QStringLiteral("#ffffff"));

    CSysSetting dialog;
    QCOMPARE(child<QComboBox>(&dialog, QStringLiteral("MTComboBox_1"))->currentText(), QStringLiteral("#123456"));
    dialog.on_btnOK_clicked();
    TkbSystemConfig after;
    // Only the colour is compared: the stored 03 goes through a spin box, which holds a number and
    // need not write it back with the same digits.
    QCOMPARE(after.Pencil.section(QLatin1Char(','), 0, 0), QStringLiteral("#123456"));
    // A unit the list does not offer is kept too.
    QCOMPARE(after.Dividers, QStringLiteral("red,2,0,inch,1,0"));
    QCOMPARE(after.BKColor, QStringLiteral("#ffffff"));
}

void TestSettingsDialog::unwritableFileIsReported_data()
{
    QTest::addColumn<bool>("viaExport");
    QTest::newRow("OK") << false;
    QTest::newRow("export") << true;
}

// OK and export both have to report a failed write with exactly one warning. For OK the dialog
// must also stay unaccepted, so the user can still correct the cause or export the settings
// elsewhere.
void TestSettingsDialog::unwritableFileIsReported()
{
    QFETCH(bool, viaExport);
    Warnings warnings;
    // A path below a plain file can never be written, whoever runs the test.
    const QString blocker = app->filePath(QStringLiteral("blocker"));
    {
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString target = blocker + QStringLiteral("/settings.cof");
    if (viaExport) {
        CSysSetting::chooseProfile = [target](QWidget *, bool) { return target; };
        CSysSetting dialog;
        dialog.on_btnExportProfiles_clicked();
        QCOMPARE(warnings.texts.size(), 1);
        QVERIFY(warnings.texts.first().contains(QDir::toNativeSeparators(target)));
    } else {
        // The settings file itself cannot be replaced: it is a folder.
        QFile::remove(settingsFile());
        // The inner folder keeps the outer one from being empty, so it cannot be replaced by
        // renaming a finished file over it.
        QVERIFY(QDir().mkpath(settingsFile() + QStringLiteral("/inside")));
        CSysSetting dialog;
        dialog.on_btnOK_clicked();
        QCOMPARE(warnings.texts.size(), 1);
        QVERIFY(dialog.result() != QDialog::Accepted);
    }
}

// Checks that export, import and restore act on the right file and on the widgets only: exporting
// leaves the settings file as it was, importing and restoring change what the dialog shows, and OK
// alone stores it. The width 9 and the emptied bar serve as marks that can be recognised after
// each step.
void TestSettingsDialog::exportImportAndRestore()
{
    Warnings warnings;
    const QString exported = app->filePath(QStringLiteral("mine.cof"));
    // Read as raw text so that any change would be noticed, including one to a key this test does
    // not know. A file that does not exist yet counts as empty text, before as well as after.
    const QString settingsBefore = [] {
        QFile f(settingsFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    {
        CSysSetting dialog;
        child<QSpinBox>(&dialog, QStringLiteral("MTSpinBox_5"))->setValue(9);
        // The common tool bar loses every button in the export.
        click(&dialog, "lblCustomInterface");
        // Index 2 brings up the page of the common tool bar, whose placed buttons are in
        // CIListWidget_7 and whose free ones are in CIListWidget_3.
        child<QComboBox>(&dialog, QStringLiteral("CIComoboBox"))->setCurrentIndex(2);
        child<QListWidget>(&dialog, QStringLiteral("CIListWidget_7"))->setCurrentRow(0);
        click(&dialog, "CIPushButton_3");
        CSysSetting::chooseProfile = [exported](QWidget *, bool) { return exported; };
        dialog.on_btnExportProfiles_clicked();
        // Cancelling the chooser writes nothing.
        CSysSetting::chooseProfile = [](QWidget *, bool) { return QString(); };
        dialog.on_btnExportProfiles_clicked();
        dialog.on_btnCancel_clicked();
    }
    QVERIFY(warnings.texts.isEmpty());
    const QString settingsAfter = [] {
        QFile f(settingsFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    QCOMPARE(settingsAfter, settingsBefore);
    TkbSystemConfig fromExport;
    fromExport.ReadFromIniFile(exported);
    QCOMPARE(fromExport.Pen.section(QLatin1Char(','), 1, 1), QStringLiteral("9"));

    CSysSetting dialog;
    auto *width = child<QSpinBox>(&dialog, QStringLiteral("MTSpinBox_5"));
    auto *placedCommon = child<QListWidget>(&dialog, QStringLiteral("CIListWidget_7"));
    auto *freeCommon = child<QListWidget>(&dialog, QStringLiteral("CIListWidget_3"));
    // The starting value has to differ from the exported 9, otherwise the check after the import
    // would pass without anything having been imported.
    QVERIFY(width->value() != 9);
    QCOMPARE(placedCommon->count(), 15);
    CSysSetting::chooseProfile = [exported](QWidget *, bool) { return exported; };
    dialog.on_btnImportProfiles_clicked();
    QCOMPARE(width->value(), 9);
    QCOMPARE(placedCommon->count(), 0);
    QCOMPARE(freeCommon->count(), 15);
    dialog.on_btnResumptionGameSet_clicked();
    TkbSystemConfig factory;
    // The factory file is read the same way as an export, so the expected width is taken from it
    // and the test need not change when the defaults do.
    factory.ReadFromIniFile(CMultiLanguage::applicationFolder() + QStringLiteral("/InitSystemSetting.cof"));
    QCOMPARE(width->value(), factory.Pen.section(QLatin1Char(','), 1, 1).toInt());
    // Every list holds each button once after import and restore.
    QCOMPARE(placedCommon->count() + freeCommon->count(), 15);
    // After import and restore, OK writes the settings file, not the others.
    dialog.on_btnOK_clicked();
    TkbSystemConfig saved;
    QCOMPARE(saved.Pen.section(QLatin1Char(','), 1, 1).toInt(), width->value());
    // Read again after OK, to show that the dialog did not keep the imported file as its target
    // for saving.
    fromExport.ReadFromIniFile(exported);
    QCOMPARE(fromExport.Pen.section(QLatin1Char(','), 1, 1), QStringLiteral("9"));
}

// A code other than 13 has to return 0 at once. Were the dialog run here, the call would wait for
// a user who is not there.
void TestSettingsDialog::onlyCode13RunsTheDialog()
{
    CSysSetting dialog;
    QCOMPARE(dialog.ReceiveMessage(12, 0, 0), 0);
    QVERIFY(!dialog.isVisible());
}

// A live configuration object made before the dialog does not follow the file by itself; it takes
// over the new values when setNowSystemConfig() is called. Action 1 is the pencil's, so the
// pencil's colour and width are the ones that arrive in penColor and penWidth.
void TestSettingsDialog::liveSettingsFollowAfterOk()
{
    Warnings warnings;
    TkbNowSystemConfig live;
    live.LoadKindActionIndex(1);
    CSysSetting dialog;
    child<QComboBox>(&dialog, QStringLiteral("MTComboBox_1"))->setCurrentText(QStringLiteral("blue"));
    child<QSpinBox>(&dialog, QStringLiteral("MTSpinBox_1"))->setValue(6);
    child<QComboBox>(&dialog, QStringLiteral("OTComboBox_1"))->setCurrentText(QStringLiteral("lightgreen"));
    dialog.on_btnOK_clicked();
    // What the UI manager does once the dialog was accepted.
    live.setNowSystemConfig();
    QCOMPARE(live.penColor, QColor(QStringLiteral("blue")));
    QCOMPARE(live.penWidth, 6);
    QCOMPARE(live.getPageAttriBackColor(), QColor(QStringLiteral("lightgreen")));
}

// Keeps the catalogue of buttons consistent with its users. An id begins with the digit of its
// place, so 410 belongs to place 4 and 111 to place 1; the other parts of the program look up
// icons and actions by these numbers, which makes a changed id a change to stored settings too.
void TestSettingsDialog::catalogueIds()
{
    QSet<int> seen;
    int total = 0;
    for (int place = 1; place <= 5; ++place) {
        for (int id : CDefineTool::ids(place)) {
            QVERIFY2(QString::number(id).startsWith(QString::number(place)), qPrintable(QString::number(id)));
            QVERIFY(!CDefineTool::iconPath(id).isEmpty());
            // A path alone proves little: a misspelt or undecodable picture gives a null pixmap,
            // which would appear as a button without an icon.
            QVERIFY2(!QIcon(CDefineTool::iconPath(id)).pixmap(16, 16).isNull(), qPrintable(QString::number(id)));
            seen.insert(id);
            ++total;
        }
    }
    // The set drops repeated ids, so equal sizes mean that no id is offered twice, in one place or
    // in two.
    QCOMPARE(seen.size(), total);
    QCOMPARE(total, 10 + 15 + 20 + 12 + 49);
    QCOMPARE(CDefineTool::ids(4).mid(4, 7), QList<int>({44, 45, 46, 47, 48, 49, 410}));
    // The catalogue's order is the display order and not sorted by number: 111 comes before 110.
    // Sorting the list would rearrange the free buttons in the dialog.
    QCOMPARE(CDefineTool::ids(1).mid(10), QList<int>({111, 110}));
    // Every id the floating bar is offered names one of its buttons.
    for (int id : CDefineTool::ids(4))
        QVERIFY2(!MainToolForm::nameForId(id).isEmpty(), qPrintable(QString::number(id)));
    // Covers the three tool bars of the main window; place 4 is the floating bar checked just
    // above, and place 5 holds the tools of the custom panel, which have no tool bar action.
    for (int bar = 1; bar <= 3; ++bar)
        for (int id : CDefineTool::ids(bar))
            QVERIFY2(!MainWindow::toolBarActionName(bar, id).isEmpty(), qPrintable(QString::number(id)));
    // Fresh items on every call, captions in the language of the moment.
    const QList<QTableWidgetItem *> a = CDefineTool::setMainToolBtn();
    gLanguage->setLangID(2052);
    const QList<QTableWidgetItem *> b = CDefineTool::setMainToolBtn();
    QCOMPARE(a.size(), b.size());
    QVERIFY(a.first() != b.first());
    QCOMPARE(a.first()->type(), b.first()->type());
    QVERIFY(a.first()->text() != b.first()->text());
    // The items were not put into a table, so no widget owns them and the test deletes them. The
    // loops below do the same with each item.
    qDeleteAll(a);
    qDeleteAll(b);
    for (int id : FormLanguageCheck::languageIds()) {
        gLanguage->setLangID(id);
        for (auto *item : CDefineTool::setAllBtnList() + CDefineTool::setUsualBtn() + CDefineTool::setDrawBtn()
                              + CDefineTool::setAssistantBtn()) {
            QVERIFY2(!item->text().contains("???"), qPrintable(QString::number(item->type())));
            delete item;
        }
        for (auto *item : CDefineTool::setMainToolBtn()) {
            QVERIFY2(!item->text().contains("???"), qPrintable(QString::number(item->type())));
            delete item;
        }
    }
}

// Loads a damaged list, edits it with the page's buttons and checks both the stored ids and a main
// window built from them. The unusable ids in the seed disappear on loading, so the file is clean
// of them after the next OK.
void TestSettingsDialog::buttonListsRoundTrip()
{
    // 24 repeated, 30 of another bar and 999 unknown place nothing.
    writeIds("DrawBtn", "DrawBtn", {29, 24, 24, 30, 999, 210});
    writeIds("AssistantBtn", "assistantBtn", {19});
    {
        CSysSetting dialog;
        auto *placed = child<QListWidget>(&dialog, QStringLiteral("CIListWidget_6"));
        auto *free = child<QListWidget>(&dialog, QStringLiteral("CIListWidget_2"));
        QCOMPARE(listIds(placed), QList<int>({29, 24, 210}));
        // The drawing bar has 20 buttons on offer; with 29, 24 and 210 placed, 17 remain free.
        QCOMPARE(free->count(), 17);
        QCOMPARE(free->item(0)->type(), 20);
        click(&dialog, "lblCustomInterface");
        child<QComboBox>(&dialog, QStringLiteral("CIComoboBox"))->setCurrentIndex(1);
        placed->setCurrentRow(2);
        // Moves the selected button up one place: 210 goes from the third to the second position,
        // ahead of 24.
        click(&dialog, "CIPushButton_4");
        QCOMPARE(listIds(placed), QList<int>({29, 210, 24}));
        pick(free, 0);
        click(&dialog, "pushButton_3");
        placed->setCurrentRow(0);
        click(&dialog, "CIPushButton_1");
        // Starting from 29, 210, 24, the first free button 20 was appended and then the button in
        // row 0, 29, was taken off. A removed button joins the end of the free list instead of
        // returning to its catalogue position.
        QCOMPARE(listIds(placed), QList<int>({210, 24, 20}));
        QCOMPARE(free->item(free->count() - 1)->type(), 29);
        // The assistant bar is emptied.
        child<QComboBox>(&dialog, QStringLiteral("CIComoboBox"))->setCurrentIndex(0);
        child<QListWidget>(&dialog, QStringLiteral("CIListWidget_5"))->setCurrentRow(0);
        click(&dialog, "CIPushButton_3");
        dialog.on_btnOK_clicked();
    }
    QCOMPARE(readIds("DrawBtn", "DrawBtn"), QList<int>({210, 24, 20}));
    // An emptied bar stays empty rather than falling back to the factory bar.
    QCOMPARE(readIds("AssistantBtn", "assistantBtn"), QList<int>({0}));
    CallLog log;
    // Log, link and window are declared in this order so that they are destroyed in reverse: the
    // window goes first, while the link it refers to still exists.
    FakeLink link{&log};
    MainWindow w;
    w.setManagerLink(&link);
    QVERIFY(w.toolBarActionNames(1).isEmpty());
    // The actions follow the stored order, one for one: 210 is action_Line, 24 is action_Pencil
    // and 20 is action_Select.
    QCOMPARE(w.toolBarActionNames(2), QStringList({"action_Line", "action_Pencil", "action_Select"}));
}

void TestSettingsDialog::factoryBarsSurviveOk()
{
    // A new user's bars come from the factory copy; OK without a change must
    // keep every command that has no menu entry of its own on its bar.
    QVERIFY(!QFile::exists(settingsFile()));
    QSettings factory(CMultiLanguage::applicationFolder() + QStringLiteral("/InitSystemSetting.cof"),
                      QSettings::IniFormat);
    // Works like readIds() but on one shared QSettings object, so the group has to be closed
    // again; otherwise the next call would look for its group inside the previous one.
    auto factoryIds = [&factory](const QString &group, const QString &prefix) {
        QList<int> ids;
        factory.beginGroup(group);
        for (int i = 0; i < factory.childKeys().size(); ++i)
            ids << factory.value(QStringLiteral("%1_Item%2").arg(prefix).arg(i)).toInt();
        factory.endGroup();
        return ids;
    };
    {
        CSysSetting dialog;
        dialog.on_btnOK_clicked();
    }
    QCOMPARE(readIds("DrawBtn", "DrawBtn"), factoryIds("DrawBtn", "DrawBtn"));
    QCOMPARE(readIds("UsualBtn", "usualBtn"), factoryIds("UsualBtn", "usualBtn"));
    QCOMPARE(readIds("AssistantBtn", "assistantBtn"), factoryIds("AssistantBtn", "assistantBtn"));
    const QList<int> floating = readIds("mainToolBtn", "mainToolBtn");
    for (int id : {45, 412, 41})
        QVERIFY2(floating.contains(id), qPrintable(QString::number(id)));
}

// The file keeps the two columns as separate lists, while the grid shows them row by row. Thus
// left 40, 42, 44 with right 41, 43 reads as 40 41, 42 43, 44 and an empty cell. When an id is
// unknown or one column is too short, the buttons close up, and the columns are split anew on
// saving.
void TestSettingsDialog::twoColumnRead_data()
{
    QTest::addColumn<QList<int>>("left");
    QTest::addColumn<QList<int>>("right");
    QTest::addColumn<QList<int>>("grid");
    QTest::addColumn<QList<int>>("storedLeft");
    QTest::addColumn<QList<int>>("storedRight");
    QTest::newRow("five buttons") << QList<int>{40, 42, 44} << QList<int>{41, 43}
                                  << QList<int>{40, 41, 42, 43, 44, 0} << QList<int>{40, 42, 44}
                                  << QList<int>{41, 43};
    QTest::newRow("more right than left") << QList<int>{40} << QList<int>{41, 42, 43}
                                          << QList<int>{40, 41, 42, 43} << QList<int>{40, 42}
                                          << QList<int>{41, 43};
    // Dropping 999 leaves 40, 44 on the left against 41, 43, 46 on the right. The third row would
    // have only a right button, so 46 moves into the left cell, and OK stores it in the left list.
    QTest::newRow("unknown left id closes up") << QList<int>{40, 999, 44} << QList<int>{41, 43, 46}
                                               << QList<int>{40, 41, 44, 43, 46, 0} << QList<int>{40, 44, 46}
                                               << QList<int>{41, 43};
}

void TestSettingsDialog::twoColumnRead()
{
    QFETCH(QList<int>, left);
    QFETCH(QList<int>, right);
    QFETCH(QList<int>, grid);
    QFETCH(QList<int>, storedLeft);
    QFETCH(QList<int>, storedRight);
    writeIni(QStringLiteral("mainToolColumnFlag/singleFlag"), false);
    writeIni(QStringLiteral("mainToolColumnFlag/doubleFlag"), true);
    writeIds("leftMainToolBtn", "leftMainToolBtn", left);
    writeIds("rightMainToolBtn", "rightMainToolBtn", right);
    CSysSetting dialog;
    QVERIFY(child<QRadioButton>(&dialog, QStringLiteral("CIRadioButton_1"))->isChecked());
    QCOMPARE(gridIds(child<QTableWidget>(&dialog, QStringLiteral("customInterface"))), grid);
    // The floating bar has 49 buttons on offer, and those not in the grid must be in the free
    // table. The grid has at most one empty cell, which is not counted: six cells with one 0 are
    // five buttons, leaving 44 rows.
    QCOMPARE(child<QTableWidget>(&dialog, QStringLiteral("tableWidget_2"))->rowCount(),
             49 - int(grid.count(0) == 0 ? grid.size() : grid.size() - 1));
    dialog.on_btnOK_clicked();
    QCOMPARE(readIds("leftMainToolBtn", "leftMainToolBtn"), storedLeft);
    QCOMPARE(readIds("rightMainToolBtn", "rightMainToolBtn"), storedRight);
    QSettings ini(settingsFile(), QSettings::IniFormat);
    QVERIFY(!ini.value("mainToolColumnFlag/singleFlag").toBool());
    // In the two-column mode the one-column list is not written, so the two layouts cannot both be
    // present with different contents.
    QVERIFY(ini.childGroups().contains("mainToolBtn") == false);
}

// Walks one grid through its editing commands, each step starting from the result of the one
// before, so the steps cannot be reordered. Throughout, an empty cell may stand only at the very
// end, because the two stored lists have no way to express a gap.
void TestSettingsDialog::gridEditing()
{
    Warnings warnings;
    writeIni(QStringLiteral("mainToolColumnFlag/singleFlag"), false);
    writeIni(QStringLiteral("mainToolColumnFlag/doubleFlag"), true);
    writeIds("leftMainToolBtn", "leftMainToolBtn", {40, 42, 44});
    writeIds("rightMainToolBtn", "rightMainToolBtn", {41, 43});
    writeIds("mainToolBtn", "mainToolBtn", {});
    CSysSetting dialog;
    auto *grid = child<CustomInterface>(&dialog, QStringLiteral("customInterface"));
    auto *free = child<QTableWidget>(&dialog, QStringLiteral("tableWidget_2"));
    click(&dialog, "lblCustomInterface");
    child<QComboBox>(&dialog, QStringLiteral("CIComoboBox"))->setCurrentIndex(3);
    // isHidden() asks whether the button itself was hidden. isVisible() would be false in any
    // case, since the dialog is not shown.
    QVERIFY(!child<QRadioButton>(&dialog, QStringLiteral("CIRadioButton_1"))->isHidden());

    // Moving 43 down: the cell below is empty, so it goes to the end and the
    // grid closes up instead of leaving a gap the file could not hold.
    selectGridId(grid, 43);
    click(&dialog, "CIPushButton_5");
    QCOMPARE(gridIds(grid), QList<int>({40, 41, 42, 44, 43, 0}));
    // Moving 40 down swaps it with the button below in its column.
    selectGridId(grid, 40);
    click(&dialog, "CIPushButton_5");
    // The swap stays within the column: 40 at the top left changes places with 42 below it, and 41
    // beside it does not move.
    QCOMPARE(gridIds(grid), QList<int>({42, 41, 40, 44, 43, 0}));
    // One column keeps the order; two columns again.
    click(&dialog, "CIRadioButton_2");
    QCOMPARE(gridIds(grid), QList<int>({42, 41, 40, 44, 43}));
    click(&dialog, "CIRadioButton_1");
    QCOMPARE(gridIds(grid), QList<int>({42, 41, 40, 44, 43, 0}));
    // Removing one re-flows the rest.
    selectGridId(grid, 41);
    click(&dialog, "CIPushButton_1");
    // With 41 gone the buttons behind it move forward by one cell, so those on the left and right
    // change sides. Four buttons fill two rows exactly and leave no empty cell.
    QCOMPARE(gridIds(grid), QList<int>({42, 40, 44, 43}));
    QCOMPARE(free->item(free->rowCount() - 1, 0)->type(), 41);
    // A drag swaps two buttons and never adds one.
    grid->cellPress(0, 0);
    grid->switchItem(grid->visualItemRect(grid->item(1, 1)).center());
    QCOMPARE(gridIds(grid), QList<int>({43, 40, 44, 42}));
    // Add all stops at thirty; one more is refused with a warning.
    pick(free, 0);
    click(&dialog, "CIPushButton_2");
    // The grid held four buttons, so 26 were added before the limit of thirty stopped the rest.
    QCOMPARE(gridIds(grid).size(), 30);
    QVERIFY(!gridIds(grid).contains(0));
    pick(free, 0);
    click(&dialog, "pushButton_3");
    QCOMPARE(warnings.texts.size(), 1);
    QCOMPARE(gridIds(grid).size(), 30);
    dialog.on_btnOK_clicked();
    // The total over both columns is compared, which shows that the refused thirty-first button
    // did not reach the file either.
    QCOMPARE(readIds("leftMainToolBtn", "leftMainToolBtn").size() + readIds("rightMainToolBtn", "rightMainToolBtn").size(),
             30);
}

// Checks that OK reaches windows already open. They are built from the old settings first, then
// handed to the dialog, which after saving makes them build their bars again; the custom-programs
// bar is told through the hook that is counted here.
void TestSettingsDialog::okRebuildsTheLiveBars()
{
    writeIni(QStringLiteral("mainToolColumnFlag/singleFlag"), true);
    writeIni(QStringLiteral("mainToolColumnFlag/doubleFlag"), false);
    writeIds("mainToolBtn", "mainToolBtn", {44, 49, 40});
    writeIds("UsualBtn", "usualBtn", {30});
    CallLog log;
    FakeLink link{&log};
    MainWindow w;
    w.setManagerLink(&link);
    MainToolForm bar;
    QCOMPARE(bar.singleList().size(), 3);
    QCOMPARE(w.toolBarActionNames(3), QStringList({"action_New"}));
    int rebuilt = 0;
    CEngineWindowHost::customProgramsChanged_ = [&rebuilt] { ++rebuilt; };

    CSysSetting dialog;
    dialog.setMainFrm(&w);
    dialog.setMainTool(&bar);
    click(&dialog, "lblCustomInterface");
    child<QComboBox>(&dialog, QStringLiteral("CIComoboBox"))->setCurrentIndex(2);
    auto *freeCommon = child<QListWidget>(&dialog, QStringLiteral("CIListWidget_3"));
    pick(freeCommon, 0);
    click(&dialog, "pushButton_3");
    child<QComboBox>(&dialog, QStringLiteral("CIComoboBox"))->setCurrentIndex(3);
    click(&dialog, "CIRadioButton_1");
    dialog.on_btnOK_clicked();

    QCOMPARE(w.toolBarActionNames(3), QStringList({"action_New", "action_Open"}));
    // The floating bar now stands in two columns: no one-column list, and
    // the three buttons in rows of two.
    QVERIFY(bar.singleList().isEmpty());
    QToolButton *pencil = bar.button(QStringLiteral("TBtnPencil"));
    QToolButton *eraser = bar.button(QStringLiteral("TBtnEraser"));
    QToolButton *select = bar.button(QStringLiteral("TBtnSelect"));
    // The stored order 44, 49, 40 puts pencil and eraser side by side in the first row and select
    // below them, so positions are compared relative to one another and not in pixels.
    QCOMPARE(pencil->y(), eraser->y());
    QVERIFY(pencil->x() < eraser->x());
    QVERIFY(select->y() > pencil->y());
    // isVisibleTo() judges the button as if the bar were shown, which it is not in this test. The
    // pen is not among the three placed buttons and must therefore be hidden.
    QVERIFY(!bar.button(QStringLiteral("TBtnPen"))->isVisibleTo(&bar));
    QCOMPARE(rebuilt, 1);
}

// An empty warningKey means the program is accepted. The number of rows at the start is others
// plus one if existing is set, and the limit is twenty.
void TestSettingsDialog::programAddRefusals_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<int>("others");
    QTest::addColumn<QString>("warningKey");
    QTest::newRow("program") << "prog" << "" << 0 << "";
    QTest::newRow("bundle folder") << "Tool.app" << "" << 0 << "";
    QTest::newRow("comma in the path") << "pro,g" << "" << 0 << "commaInPath";
    QTest::newRow("same program again") << "prog" << "prog" << 0 << "fileexist";
    QTest::newRow("same program, other capitals") << "PROG" << "prog" << 0 << "fileexist";
    QTest::newRow("twenty-first program") << "prog" << "" << 20 << "filemore";
    // Nineteen others and the existing one make twenty, so both refusals apply. The expected text
    // is that for a duplicate, which fixes the order: the duplicate check comes before the check
    // for a full table.
    QTest::newRow("duplicate on a full table") << "prog" << "prog" << 19 << "fileexist";
    QTest::newRow("plain document") << "notes.txt" << "" << 0 << "fileExec";
}

void TestSettingsDialog::programAddRefusals()
{
    QFETCH(QString, chosen);
    QFETCH(QString, existing);
    QFETCH(int, others);
    QFETCH(QString, warningKey);
    Warnings warnings;
    for (const char *name : {"prog", "pro,g", "notes.txt"}) {
        QFile f(app->filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // The missing execute permission is what sets notes.txt apart from the two programs; the
        // contents of the three files are the same.
        if (QByteArray(name) != "notes.txt")
            f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    QVERIFY(QDir().mkpath(app->filePath(QStringLiteral("Tool.app"))));
    {
        QSettings ini(settingsFile(), QSettings::IniFormat);
        // One counter for both kinds of entry keeps the numbering free of gaps: the existing
        // program takes customprocedure0 and the others follow it.
        int k = 0;
        if (!existing.isEmpty())
            ini.setValue(QStringLiteral("frmCustomProcedure_Linux/customprocedure%1").arg(k++),
                         app->filePath(existing) + QLatin1Char(',') + app->filePath(existing));
        for (int i = 0; i < others; ++i)
            ini.setValue(QStringLiteral("frmCustomProcedure_Linux/customprocedure%1").arg(k++),
                         QStringLiteral("/opt/other%1,/opt/other%1").arg(i));
    }
    // An entry is stored as program path, comma, icon path in one value. A comma inside the chosen
    // path would make that value ambiguous, which is why such a program is refused.
    const QString path = app->filePath(chosen);
    CSysSetting::chooseProgram = [path](QWidget *) { return path; };
    CSysSetting dialog;
    auto *table = child<QTableWidget>(&dialog, QStringLiteral("CPTableWidget"));
    const int before = table->rowCount();
    QCOMPARE(before, others + (existing.isEmpty() ? 0 : 1));
    click(&dialog, "CPAddButton");
    if (warningKey.isEmpty()) {
        QVERIFY(warnings.texts.isEmpty());
        QCOMPARE(table->rowCount(), before + 1);
        // Without a picture of its own the program's path is its icon path.
        QCOMPARE(dialog.programIcons().last(), path);
        QCOMPARE(table->item(before, 0)->text(), chosen);
    } else {
        QCOMPARE(table->rowCount(), before);
        QCOMPARE(warnings.texts.size(), 1);
        const QString section = warningKey == QLatin1String("commaInPath") ? "frmSystemSetup" : "frmMainHint";
        // Only the beginning is compared, so the dialog may add details after the translated text.
        // The comma warning is kept in another section of the language file than the rest.
        QVERIFY(warnings.texts.first().startsWith(gLanguage->getLangStr(section, warningKey, "???")));
    }
}

// Twelve programs are used because the order of two-digit numbers is what a reader by name would
// get wrong. The test then edits and deletes rows, and expects the file to be renumbered from 0
// with the icons still beside their programs.
void TestSettingsDialog::programsRoundTripAndEdit()
{
    Warnings warnings;
    QSettings::Status status;
    {
        QSettings ini(settingsFile(), QSettings::IniFormat);
        for (int i = 0; i < 12; ++i)
            ini.setValue(QStringLiteral("frmCustomProcedure_Linux/customprocedure%1").arg(i),
                         QStringLiteral("/opt/p%1,/opt/i%1.png").arg(i));
        ini.setValue(QStringLiteral("frmCustomProcedure_Win/customprocedure0"), QStringLiteral("C:/x.exe,C:/x.exe"));
        // Forces the write now, so that status() reports on it; the scope then closes the file
        // before the dialog opens it.
        ini.sync();
        status = ini.status();
    }
    QCOMPARE(status, QSettings::NoError);
    {
        CSysSetting dialog;
        auto *table = child<QTableWidget>(&dialog, QStringLiteral("CPTableWidget"));
        QCOMPARE(table->rowCount(), 12);
        QCOMPARE(table->item(11, 1)->text(), QStringLiteral("/opt/p11"));
        QCOMPARE(table->item(11, 0)->text(), QStringLiteral("p11"));
        // Edit and delete need a row.
        int edits = 0;
        CSysSetting::editProgram = [&edits](QWidget *, QString *path, QString *icon) {
            ++edits;
            *path = QStringLiteral("/opt/new");
            *icon = QStringLiteral("/opt/new,icon.png");
            return true;
        };
        table->setCurrentCell(-1, -1);
        click(&dialog, "pbtEdit");
        QCOMPARE(edits, 0);
        QCOMPARE(warnings.texts.size(), 1);
        // An icon path with a comma is refused.
        table->selectRow(2);
        click(&dialog, "pbtEdit");
        QCOMPARE(warnings.texts.size(), 2);
        QCOMPARE(table->item(2, 1)->text(), QStringLiteral("/opt/p2"));
        // Leaves the icon argument as it came in. The row must then keep its own icon, which shows
        // that the dialog passes the present values to the editor and not empty ones.
        CSysSetting::editProgram = [](QWidget *, QString *path, QString *) {
            *path = QStringLiteral("/opt/new");
            return true;
        };
        click(&dialog, "pbtEdit");
        QCOMPARE(table->item(2, 1)->text(), QStringLiteral("/opt/new"));
        QCOMPARE(dialog.programIcons().at(2), QStringLiteral("/opt/i2.png"));
        // Declining the confirmation keeps the row.
        CSysSetting::confirmDelete = [](QWidget *, const QString &) { return false; };
        table->selectRow(0);
        click(&dialog, "CPDeleteButton");
        QCOMPARE(table->rowCount(), 12);
        CSysSetting::confirmDelete = [](QWidget *, const QString &) { return true; };
        click(&dialog, "CPDeleteButton");
        QCOMPARE(table->rowCount(), 11);
        QCOMPARE(dialog.programIcons().size(), 11);
        dialog.on_btnOK_clicked();
    }
    QSettings ini(settingsFile(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("frmCustomProcedure_Linux"));
    // Eleven keys after twelve were stored: the former customprocedure11 has been removed and not
    // left behind as a second copy of the last program.
    QCOMPARE(ini.childKeys().size(), 11);
    QCOMPARE(ini.value("customprocedure0").toString(), QStringLiteral("/opt/p1,/opt/i1.png"));
    // The edited program was in row 2 and is now number 1, because the deleted row 0 came before
    // it.
    QCOMPARE(ini.value("customprocedure1").toString(), QStringLiteral("/opt/new,/opt/i2.png"));
    QCOMPARE(ini.value("customprocedure10").toString(), QStringLiteral("/opt/p11,/opt/i11.png"));
    ini.endGroup();
    // Another system's programs are left alone.
    QCOMPARE(ini.value("frmCustomProcedure_Win/customprocedure0").toString(), QStringLiteral("C:/x.exe,C:/x.exe"));
}

// Edit on a row opens the entry editor with the row's picture in its
// preview; accepting it changes the program and keeps the picture.
void TestSettingsDialog::programEditorOnARow()
{
    Warnings warnings;
    QImage red(24, 24, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString icon = app->filePath(QStringLiteral("icon.png"));
    QVERIFY(red.save(icon, "PNG"));
    writeIni(QStringLiteral("frmCustomProcedure_Linux/customprocedure0"), QStringLiteral("/opt/first,") + icon);
    CSysSetting::editProgram = realEditor;
    CSysSetting dialog;
    auto *table = child<QTableWidget>(&dialog, QStringLiteral("CPTableWidget"));
    QCOMPARE(table->rowCount(), 1);
    table->selectRow(0);
    QString shownPath;
    QColor shownPicture;
    ModalScript script;
    // Runs while the modal editor is open. The values are copied out and compared afterwards,
    // because a failed check in here would leave only this function, before the accept button is
    // pressed.
    script.on<CEditCutomProcess>([&](CEditCutomProcess *editor) {
        shownPath = editor->getOrder();
        // The picture is read aside; the preview shows a placeholder until
        // it comes.
        QTest::qWaitFor([&] { return editor->preview().toImage().pixelColor(30, 30) == QColor(Qt::red); },
                        10000);
        shownPicture = editor->preview().toImage().pixelColor(30, 30);
        editor->setString(QStringLiteral("/opt/edited"));
        editor->findChild<QPushButton *>(QStringLiteral("pbtAccept"))->click();
    });
    // Has to come before the click: pbtEdit returns only when the editor has closed, so nothing
    // after it could operate the editor.
    script.start();
    click(&dialog, "pbtEdit");
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QCOMPARE(shownPath, QStringLiteral("/opt/first"));
    QCOMPARE(shownPicture, QColor(Qt::red));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("/opt/edited"));
    QCOMPARE(dialog.programIcons().at(0), icon);
    QVERIFY(warnings.texts.isEmpty());
}

// A row's picture may be a large photograph: the row shows its program's
// icon at once and the picture when the render queue has made it at the
// table's icon size, the board's thread ticking meanwhile. A picture still
// on its way for a row that was removed, or given no picture since, is not
// shown on whatever row is there now.
void TestSettingsDialog::programPicturesComeAside()
{
    Warnings warnings;
    const QColor colour(40, 150, 90);
    const QString photo = app->filePath(QStringLiteral("photo.png"));
    {
        QImage image(4000, 3000, QImage::Format_RGB888);
        const uchar base[3] = {uchar(colour.red()), uchar(colour.green()), uchar(colour.blue())};
        for (int y = 0; y < image.height(); ++y) {
            uchar *row = image.scanLine(y);
            // Alters the lowest three bits of each colour byte, so that the picture does not
            // compress to almost nothing and takes noticeable time to decode. No channel moves by
            // more than 7, which is why isPhoto() allows a difference of 8.
            for (int x = 0; x < image.width() * 3; ++x)
                row[x] = uchar(base[x % 3] ^ (((x * 7) ^ (y * 13)) & 7));
        }
        QVERIFY(image.save(photo, "PNG", 90));
    }
    auto centre = [](QTableWidget *table, int row) {
        const QImage shown = table->item(row, 0)->icon().pixmap(16, 16).toImage();
        // An icon without a picture gives an invalid colour, which isPhoto() turns down, so a
        // missing icon cannot pass for the photograph.
        return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    auto isPhoto = [&colour](const QColor &c) {
        return c.isValid() && qAbs(c.red() - colour.red()) <= 8 && qAbs(c.green() - colour.green()) <= 8
            && qAbs(c.blue() - colour.blue()) <= 8;
    };
    // Builds the icon an entry has without a picture of its own, as the image to expect while the
    // photograph is pending or when it must not appear.
    auto programIcon = [](const QString &path) {
        return CProcessBtn::entryIcon(path, QString()).pixmap(16, 16).toImage();
    };
    auto rowIcon = [](QTableWidget *table, int row) { return table->item(row, 0)->icon().pixmap(16, 16).toImage(); };
    const auto confirm = CSysSetting::confirmDelete;
    const auto edit = CSysSetting::editProgram;
    CSysSetting::confirmDelete = [](QWidget *, const QString &) { return true; };
    // Accepts with the path unchanged and the icon cleared, which is the case of a row that is
    // given no picture while the old one is still being made.
    CSysSetting::editProgram = [](QWidget *, QString *, QString *icon) {
        icon->clear();
        return true;
    };

    writeIni(QStringLiteral("frmCustomProcedure_Linux/customprocedure0"), QStringLiteral("/opt/first,") + photo);
    {
        // Held while the dialog is built, which may take longer than the
        // picture: the ticks counted are those while the picture is made.
        HeldRenderQueue held;
        CSysSetting dialog;
        auto *table = child<QTableWidget>(&dialog, QStringLiteral("CPTableWidget"));
        QCOMPARE(table->rowCount(), 1);
        // Checked before the queue is released, so the row is certain to be still waiting for its
        // picture.
        QCOMPARE(rowIcon(table, 0), programIcon(QStringLiteral("/opt/first")));
        int ticks = 0;
        QTimer tick;
        tick.setInterval(10);
        connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start();
        held.release();
        QTRY_VERIFY_WITH_TIMEOUT(isPhoto(centre(table, 0)), 60000);
        tick.stop();
        // At one tick every 10 ms, three ticks mean that the event loop kept running while the
        // picture was made. Decoding it on this thread would have held the timer back until the
        // end.
        QVERIFY2(ticks >= 3, qPrintable(QStringLiteral("the board's loop ticked %1 times").arg(ticks)));
        const QList<QSize> sizes = table->item(0, 0)->icon().availableSizes();
        // One size of at most 64 pixels shows that the icon holds the reduced picture and not the
        // photograph of 4000 by 3000.
        QCOMPARE(sizes.size(), 1);
        QVERIFY2(sizes.first().width() <= 64, qPrintable(QStringLiteral("%1 wide").arg(sizes.first().width())));
    }

    // Each time another copy, so that the picture is made again rather than
    // taken from the render queue's store; the last row shares the first
    // row's picture, and shows that it came.
    for (const char *change : {"removed", "edited"}) {
        const QString changed = QString::fromLatin1(change);
        const QString copy = app->filePath(changed + QStringLiteral(".png"));
        QVERIFY(QFile::copy(photo, copy));
        writeIni(QStringLiteral("frmCustomProcedure_Linux/customprocedure0"), QStringLiteral("/opt/first,") + copy);
        // The entry ends with the comma: a program without a picture. After row 0 is deleted it
        // moves up to that place, where a picture arriving late would be noticed.
        writeIni(QStringLiteral("frmCustomProcedure_Linux/customprocedure1"), QStringLiteral("/opt/second,"));
        writeIni(QStringLiteral("frmCustomProcedure_Linux/customprocedure2"), QStringLiteral("/opt/third,") + copy);
        // The picture waits behind held work until the row has changed.
        HeldRenderQueue held;
        CSysSetting dialog;
        auto *table = child<QTableWidget>(&dialog, QStringLiteral("CPTableWidget"));
        QCOMPARE(table->rowCount(), 3);
        table->selectRow(0);
        click(&dialog, changed == QLatin1String("removed") ? "CPDeleteButton" : "pbtEdit");
        held.release();
        QVERIFY(RenderQueue::instance().waitForIdle(60000));
        // Idle means that the queue has finished its work; a round of events on this thread is
        // still needed for the results to reach the table.
        QCoreApplication::processEvents();
        const int last = table->rowCount() - 1;
        // The last row asked for the same file, so seeing the photograph there proves that it was
        // made and delivered. Its absence from row 0 is then a real refusal and not just a picture
        // that is still on its way.
        QVERIFY2(isPhoto(centre(table, last)), qPrintable(changed));
        const QString program = changed == QLatin1String("removed") ? QStringLiteral("/opt/second")
                                                                    : QStringLiteral("/opt/first");
        QVERIFY2(rowIcon(table, 0) == programIcon(program), qPrintable(changed));
    }
    CSysSetting::confirmDelete = confirm;
    CSysSetting::editProgram = edit;
    QVERIFY(warnings.texts.isEmpty());
}

// Fills the custom panel to its limit of eight out of ten tools on offer. The unknown id 999 is
// dropped on loading, so two are placed and eight are free, and six additions reach the limit.
void TestSettingsDialog::customToolsPanelList()
{
    Warnings warnings;
    writeIds("customProcessBtn", "customProcessBtn", {526, 513, 999});
    {
        CSysSetting dialog;
        auto *free = child<QListWidget>(&dialog, QStringLiteral("CPListWidget_1"));
        auto *placed = child<QListWidget>(&dialog, QStringLiteral("CPListWidget_2"));
        QCOMPARE(listIds(placed), QList<int>({526, 513}));
        QCOMPARE(free->count(), 8);
        click(&dialog, "lblCustomProcedures");
        click(&dialog, "CPRadioButton_2");
        for (int i = 0; i < 6; ++i) {
            // Picked anew in every pass, because the tool just placed has left the free list and
            // another one now stands in row 0.
            pick(free, 0);
            click(&dialog, "CPPushButton_1");
        }
        QCOMPARE(placed->count(), 8);
        // The place button stays enabled at eight; pressing it then warns.
        pick(free, 0);
        click(&dialog, "CPPushButton_1");
        QCOMPARE(placed->count(), 8);
        QCOMPARE(warnings.texts.size(), 1);
        // The button is switched off by the refused press, not on reaching eight, so the user gets
        // to read the warning once.
        QVERIFY(!child<QPushButton>(&dialog, QStringLiteral("CPPushButton_1"))->isEnabled());
        placed->setCurrentRow(1);
        click(&dialog, "CPPushButton_3");
        // CPPushButton_3 moves the selected tool up, so 513 passes 526; the stored list below
        // begins with that new order.
        QCOMPARE(placed->item(0)->type(), 513);
        placed->setCurrentRow(7);
        click(&dialog, "CPPushButton_2");
        dialog.on_btnOK_clicked();
    }
    const QList<int> stored = readIds("customProcessBtn", "customProcessBtn");
    QCOMPARE(stored.size(), 7);
    QVERIFY(!stored.contains(999));
    QCOMPARE(stored.mid(0, 2), QList<int>({513, 526}));
    TkbSystemConfig read;
    // False because CPRadioButton_2, the panel's tools, was chosen above. The locked dialog in the
    // next test selects the other button and stores true.
    QVERIFY(!read.userCustomerFlag);
}

// In this mode the dialog is confined to the custom programs: the other pages, the profile buttons
// and the choice between programs and panel are disabled, and the programs page is already in
// front. OK has to work nevertheless, here also without a main window or floating bar set.
void TestSettingsDialog::lockedOnCustomPrograms()
{
    CSysSetting dialog;
    dialog.setCustomProcessEndable();
    for (const char *name : {"lblMappingTools", "lblCustomInterface", "lblOtherSetting", "btnExportProfiles",
                             "btnImportProfiles", "btnResumptionGameSet", "CPRadioButton_1", "CPRadioButton_2"})
        QVERIFY2(!child<QWidget>(&dialog, QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(child<QToolButton>(&dialog, QStringLiteral("lblCustomProcedures"))->isChecked());
    QVERIFY(child<QRadioButton>(&dialog, QStringLiteral("CPRadioButton_1"))->isChecked());
    QCOMPARE(child<QStackedWidget>(&dialog, QStringLiteral("stackedWidget"))->currentIndex(), 2);
    QCOMPARE(child<QStackedWidget>(&dialog, QStringLiteral("CPStackedWidget"))->currentIndex(), 0);
    // Without live windows OK still stores everything.
    dialog.on_btnOK_clicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(TkbSystemConfig().userCustomerFlag);
}

// Goes through the function hooks that the rest of the program calls, installed by
// installSettingsDialog(), instead of creating the dialog directly. The order of the two entries
// in seen shows which way in led to the locked form and which to the open one.
void TestSettingsDialog::entryPoints()
{
    installSettingsDialog();
    QStringList seen;
    // Takes the place of running the dialog modally: it notes whether the first page is enabled,
    // presses the real OK button and returns the result. Any other kind of dialog is answered with
    // 0.
    ModalRun::setDialogRunner([&seen](QDialog *d) {
        auto *dialog = qobject_cast<CSysSetting *>(d);
        if (!dialog)
            return 0;
        seen << (dialog->findChild<QWidget *>(QStringLiteral("lblMappingTools"))->isEnabled() ? "open" : "locked");
        dialog->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        return dialog->result();
    });
    int rebuilt = 0;
    CEngineWindowHost::customProgramsChanged_ = [&rebuilt] { ++rebuilt; };
    // The custom-programs bar's way in runs the locked dialog.
    QCOMPARE(CEngineWindowHost::runCustomProgramSettings(), 1);
    QCOMPARE(rebuilt, 1);
    // The menu's way in: code 13 runs it, any other code does nothing.
    CEngineWindowHost host;
    // Starts as true so that the following check proves runSettings() writes the flag even when
    // the code is not its own.
    bool languageChanged = true;
    QCOMPARE(host.runSettings(12, 0, 0, &languageChanged), 0);
    QVERIFY(!languageChanged);
    QCOMPARE(host.runSettings(13, 0, 0, &languageChanged), 1);
    QCOMPARE(seen, QStringList({"locked", "open"}));
    // The runner refers to the local list seen and has to be removed before that goes out of
    // scope. The hooks installed above are static too and would otherwise stay in force after this
    // test.
    ModalRun::setDialogRunner(nullptr);
    CEngineWindowHost::runSettings_ = nullptr;
    CEngineWindowHost::runCustomProgramSettings_ = nullptr;
}

// Hands over a function that makes the dialog instead of a finished one, so checkBuilt() decides
// when it is built. The findings are joined into one message, so a single run names them all.
void TestSettingsDialog::textsInEveryLanguage()
{
    const QStringList bad = FormLanguageCheck::checkBuilt(gLanguage, [] { return new CSysSetting; });
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
}

// Supplies main() with the application object that widgets need. The moc file has to be included
// below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
