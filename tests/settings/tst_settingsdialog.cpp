#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "services/TkbSystemConfig.h"
#include "settings/CSysSetting.h"
#include "tests/common/FormLanguageCheck.h"
#include "tests/common/TestAppDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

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
        CSysSetting::warn = [this](QWidget *, const QString &, const QString &text) { texts << text; };
    }
};

} // namespace

class TestSettingsDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void penDefaultsRoundTrip_data();
    void penDefaultsRoundTrip();
    void otherSettingsRoundTrip();
    void unknownColourKeptAndEmptyBackgroundDefault();
    void unwritableFileIsReported_data();
    void unwritableFileIsReported();
    void exportImportAndRestore();
    void onlyCode13RunsTheDialog();
    void liveSettingsFollowAfterOk();
    void textsInEveryLanguage();

private:
    std::unique_ptr<TestAppDir> app;
    QTemporaryDir xdg;
};

void TestSettingsDialog::init()
{
    app = std::make_unique<TestAppDir>();
    QVERIFY(app->isValid());
    // Start at login writes into the user's autostart folder; keep it private.
    qputenv("XDG_CONFIG_HOME", xdg.path().toUtf8());
    gLanguage = new CMultiLanguage;
    gLanguage->setLangID(1033);
}

void TestSettingsDialog::cleanup()
{
    delete gLanguage;
    gLanguage = nullptr;
    app.reset();
}

void TestSettingsDialog::penDefaultsRoundTrip_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("lastUsed");
    QTest::newRow("pencil, last used") << 1 << "Pencil" << true;
    QTest::newRow("writing brush, set values") << 2 << "BrushPen" << false;
    QTest::newRow("pen, set values") << 3 << "Pen" << false;
    QTest::newRow("straight line keeps its arrows and unit") << 5 << "StraightLine" << true;
    QTest::newRow("table keeps its rows and columns") << 9 << "Table" << false;
}

void TestSettingsDialog::penDefaultsRoundTrip()
{
    QFETCH(int, row);
    QFETCH(QString, key);
    QFETCH(bool, lastUsed);
    Warnings warnings;
    const QString before = TkbSystemConfig::defaultToolString(key);
    CSysSetting dialog;
    child<QComboBox>(&dialog, QStringLiteral("MTComboBox_%1").arg(row))->setCurrentText(QStringLiteral("crimson"));
    child<QSpinBox>(&dialog, QStringLiteral("MTWidthSpinBox_%1").arg(row))->setValue(7);
    child<QSpinBox>(&dialog, QStringLiteral("MTAlphaSpinBox_%1").arg(row))->setValue(30);
    child<QRadioButton>(&dialog, lastUsed ? QStringLiteral("rbLastUseValue") : QStringLiteral("rbAlwaysValue"))
        ->setChecked(true);
    dialog.on_btnOK_clicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(warnings.texts.isEmpty());

    QSettings ini(TkbSystemConfig::settingsFilePath(), QSettings::IniFormat);
    const QString group = lastUsed ? QStringLiteral("LastSet/") : QStringLiteral("UserSet/");
    QCOMPARE(ini.value(QStringLiteral("DistributeSet/UsePenSetStyle")).toBool(), lastUsed);
    const QString stored = ini.value(group + key).toStringList().join(QLatin1Char(','));
    QStringList expected = before.split(QLatin1Char(','));
    expected[0] = QStringLiteral("crimson");
    expected[1] = QStringLiteral("7");
    expected[2] = QStringLiteral("30");
    // Fields the page does not edit (arrows, dash style) stay as they were.
    QCOMPARE(stored, expected.join(QLatin1Char(',')));

    // A second dialog shows what the first stored.
    CSysSetting again;
    QCOMPARE(child<QComboBox>(&again, QStringLiteral("MTComboBox_%1").arg(row))->currentText(), QStringLiteral("crimson"));
    QCOMPARE(child<QSpinBox>(&again, QStringLiteral("MTWidthSpinBox_%1").arg(row))->value(), 7);
    QCOMPARE(child<QSpinBox>(&again, QStringLiteral("MTAlphaSpinBox_%1").arg(row))->value(), 30);
}

void TestSettingsDialog::otherSettingsRoundTrip()
{
    Warnings warnings;
    {
        CSysSetting dialog;
        child<QComboBox>(&dialog, QStringLiteral("OTComboBox_1"))->setCurrentText(QStringLiteral("lightyellow"));
        child<QLineEdit>(&dialog, QStringLiteral("OTLineEdit"))->setText(QStringLiteral("/no/such/picture.png"));
        child<QRadioButton>(&dialog, QStringLiteral("OTRadioButton_3"))->setChecked(true);
        child<QCheckBox>(&dialog, QStringLiteral("OTCheckBox_1"))->setChecked(false);
        child<QCheckBox>(&dialog, QStringLiteral("OTCheckBox_2"))->setChecked(false);
        child<QCheckBox>(&dialog, QStringLiteral("OTCheckBox_3"))->setChecked(true);
        child<QCheckBox>(&dialog, QStringLiteral("OTCheckBox_4"))->setChecked(false);
        dialog.on_btnOK_clicked();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.languageChanged);
    }
    QCOMPARE(gLanguage->getLangID(), 1028);
    TkbSystemConfig read;
    QCOMPARE(read.BKColor, QStringLiteral("lightyellow"));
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
    child<QCheckBox>(&again, QStringLiteral("OTCheckBox_3"))->setChecked(false);
    again.on_btnOK_clicked();
    QVERIFY(!again.languageChanged);
    QVERIFY(warnings.texts.isEmpty());
}

void TestSettingsDialog::unknownColourKeptAndEmptyBackgroundDefault()
{
    Warnings warnings;
    {
        QSettings ini(TkbSystemConfig::settingsFilePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("DistributeSet/UsePenSetStyle"), true);
        ini.setValue(QStringLiteral("LastSet/Pencil"), QStringLiteral("#123456,03,10,0,0,0"));
        ini.setValue(QStringLiteral("DistributeSet/BKColor"), QString());
    }
    TkbSystemConfig read;
    QCOMPARE(read.BKColor, QStringLiteral("#ffffff"));

    CSysSetting dialog;
    QCOMPARE(child<QComboBox>(&dialog, QStringLiteral("MTComboBox_1"))->currentText(), QStringLiteral("#123456"));
    dialog.on_btnOK_clicked();
    TkbSystemConfig after;
    QCOMPARE(after.Pencil.section(QLatin1Char(','), 0, 0), QStringLiteral("#123456"));
    QCOMPARE(after.BKColor, QStringLiteral("#ffffff"));
}

void TestSettingsDialog::unwritableFileIsReported_data()
{
    QTest::addColumn<bool>("viaExport");
    QTest::newRow("OK") << false;
    QTest::newRow("export") << true;
}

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
        const QString settings = TkbSystemConfig::settingsFilePath();
        QFile::remove(settings);
        QVERIFY(QDir().mkpath(settings + QStringLiteral("/inside")));
        CSysSetting dialog;
        dialog.on_btnOK_clicked();
        QCOMPARE(warnings.texts.size(), 1);
        QVERIFY(dialog.result() != QDialog::Accepted);
        QVERIFY(dialog.isVisible() == false);
    }
    // The warning reads naturally in every language.
    for (int id : FormLanguageCheck::languageIds()) {
        gLanguage->setLangID(id);
        const QString t = gLanguage->getLangStr(QStringLiteral("frmSystemSetup"), QStringLiteral("WriteFailText"),
                                                QStringLiteral("???"));
        QVERIFY2(!t.contains(QStringLiteral("???")), qPrintable(QString::number(id)));
    }
}

void TestSettingsDialog::exportImportAndRestore()
{
    Warnings warnings;
    const QString exported = app->filePath(QStringLiteral("mine.cof"));
    const QString settingsBefore = [] {
        QFile f(TkbSystemConfig::settingsFilePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    {
        CSysSetting dialog;
        child<QSpinBox>(&dialog, QStringLiteral("MTWidthSpinBox_3"))->setValue(9);
        CSysSetting::chooseProfile = [exported](QWidget *, bool) { return exported; };
        dialog.on_btnExportProfiles_clicked();
        // Cancelling the chooser writes nothing.
        CSysSetting::chooseProfile = [](QWidget *, bool) { return QString(); };
        dialog.on_btnExportProfiles_clicked();
        dialog.on_btnCancel_clicked();
    }
    QVERIFY(warnings.texts.isEmpty());
    const QString settingsAfter = [] {
        QFile f(TkbSystemConfig::settingsFilePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    QCOMPARE(settingsAfter, settingsBefore);
    TkbSystemConfig fromExport;
    fromExport.ReadFromIniFile(exported);
    QCOMPARE(fromExport.Pen.section(QLatin1Char(','), 1, 1), QStringLiteral("9"));

    CSysSetting dialog;
    auto *width = child<QSpinBox>(&dialog, QStringLiteral("MTWidthSpinBox_3"));
    QVERIFY(width->value() != 9);
    CSysSetting::chooseProfile = [exported](QWidget *, bool) { return exported; };
    dialog.on_btnImportProfiles_clicked();
    QCOMPARE(width->value(), 9);
    dialog.on_btnResumptionGameSet_clicked();
    TkbSystemConfig factory;
    factory.ReadFromIniFile(CMultiLanguage::applicationFolder() + QStringLiteral("/InitSystemSetting.cof"));
    QCOMPARE(width->value(), factory.Pen.section(QLatin1Char(','), 1, 1).toInt());
    // After import and restore, OK writes the settings file, not the others.
    dialog.on_btnOK_clicked();
    TkbSystemConfig saved;
    QCOMPARE(saved.Pen.section(QLatin1Char(','), 1, 1).toInt(), width->value());
    fromExport.ReadFromIniFile(exported);
    QCOMPARE(fromExport.Pen.section(QLatin1Char(','), 1, 1), QStringLiteral("9"));
}

void TestSettingsDialog::onlyCode13RunsTheDialog()
{
    CSysSetting dialog;
    QCOMPARE(dialog.ReceiveMessage(12, 0, 0), 0);
    QVERIFY(!dialog.isVisible());
}

void TestSettingsDialog::liveSettingsFollowAfterOk()
{
    Warnings warnings;
    TkbNowSystemConfig live;
    live.LoadKindActionIndex(1);
    CSysSetting dialog;
    child<QComboBox>(&dialog, QStringLiteral("MTComboBox_1"))->setCurrentText(QStringLiteral("blue"));
    child<QSpinBox>(&dialog, QStringLiteral("MTWidthSpinBox_1"))->setValue(6);
    child<QComboBox>(&dialog, QStringLiteral("OTComboBox_1"))->setCurrentText(QStringLiteral("lightgreen"));
    dialog.on_btnOK_clicked();
    // What the UI manager does once the dialog was accepted.
    live.setNowSystemConfig();
    QCOMPARE(live.penColor, QColor(QStringLiteral("blue")));
    QCOMPARE(live.penWidth, 6);
    QCOMPARE(live.getPageAttriBackColor(), QColor(QStringLiteral("lightgreen")));
}

void TestSettingsDialog::textsInEveryLanguage()
{
    const QStringList bad = FormLanguageCheck::checkBuilt(gLanguage, [] { return new CSysSetting; });
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
