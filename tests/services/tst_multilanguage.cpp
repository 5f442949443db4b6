/*
 * Checks how CMultiLanguage picks, stores and switches the interface language and how it puts
 * texts and fonts on a form, together with the naming rules of PreferredLanguage. A test first
 * makes a TestAppDir, then prepares its files, and only then builds the service, because
 * construction already settles the language id, the interface font and the temporary folder. Tests
 * of exact texts swap in small fixture files through useFixtureTexts, while
 * shippedFontsAreInstalled works on the folder as TestAppDir delivers it. The form tests build
 * widgets with design texts and odd font sizes, call LoadLanguage or SetFont, and compare what
 * changed with what had to stay.
 */
#include "services/CMultiLanguage.h"
#include "services/platform/PreferredLanguage.h"
#include "tests/common/FormLanguageCheck.h"
#include "tests/common/TestAppDir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// A push button of our own: it keeps the text it was designed with.
class OwnButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

// A file that cannot be opened and an empty file both give an empty array, so a caller that needs
// the content has to treat empty as failure, as useFixtureTexts does.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening a QFile for writing does not create folders, so the parent path is made first. A short
// write counts as failure, and the file is closed when f goes out of scope.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// An application folder holding the small fixture texts in place of the
// shipped ones.
bool useFixtureTexts(const TestAppDir &dir)
{
    // The whole folder goes, not just the two files replaced below. That leaves 2052 without a
    // language file, which formCheckReportsMissingTexts depends on.
    QDir(dir.filePath("Language")).removeRecursively();
    for (const char *id : {"1033", "1028"}) {
        const QByteArray text =
            readAll(TestAppDir::sourcePath(QStringLiteral("tests/services/data/fixture-%1.ini").arg(id)));
        // An empty read means the fixture was not found, and stopping here keeps a test from
        // running against blank texts.
        if (text.isEmpty()
            || !writeFile(dir.filePath(QStringLiteral("Language/%1/language.ini").arg(id)), text))
            return false;
    }
    // A stored id of 1033 makes the service start in English, whatever language the machine
    // running the tests prefers.
    return writeFile(dir.filePath("LangCogfig.ini"), "[Language]\nLangID=1033\n");
}

// Reads the id straight from the file, past the service, to prove that a choice was really stored.
// A missing key gives -1 and a value that is no number gives 0, and neither is a language id.
int langIdInFile(const TestAppDir &dir)
{
    QSettings s(dir.filePath("LangCogfig.ini"), QSettings::IniFormat);
    return s.value("Language/LangID", -1).toInt();
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once per row, and cleanup is called after each of those runs.
class TestMultiLanguage : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void preferredLanguageName_data();
    void preferredLanguageName();
    void firstStartTakesPreferredLanguage_data();
    void firstStartTakesPreferredLanguage();
    void storedChoice_data();
    void storedChoice();
    void unknownIdGivenToSetLangIDBecomesEnglish();

    void formTextsByObjectName();
    void toolButtonTextNeedsStatusTip_data();
    void toolButtonTextNeedsStatusTip();
    void whatsThisMarksSelfManagedWidgets_data();
    void whatsThisMarksSelfManagedWidgets();
    void fontWeightKeepsEmphasis_data();
    void fontWeightKeepsEmphasis();
    void tabsAtTheBottomKeepTheirTitles();
    void switchingLanguageRetextsAndChangesFont();
    void setFontTouchesOnlyFonts();
    void textsWithCommasStayWhole();

    void missingLanguageFileGivesMarksAndSerif();
    void applicationAndTemporaryFolders();
    void shippedFontsAreInstalled_data();
    void shippedFontsAreInstalled();
    void formCheckReportsMissingTexts();
};

// The fake preferred language is shared by the whole process. Dropping it here works even when a
// failed QCOMPARE has left the test early, so the next row does not inherit it.
void TestMultiLanguage::cleanup()
{
    PreferredLanguage::clearFake();
}

void TestMultiLanguage::preferredLanguageName_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("name");
    QTest::newRow("China") << "zh-CN" << "zh-Hans";
    // The underscore counts like a hyphen and the part after the dot is ignored, so this gives the
    // same name as zh-CN.
    QTest::newRow("China, POSIX form") << "zh_CN.UTF-8" << "zh-Hans";
    QTest::newRow("Singapore") << "zh-SG" << "zh-Hans";
    // A script in the tag wins over the region: HK alone gives zh-Hant below, but with Hans
    // written out the result is zh-Hans. The zh-Hant-CN row checks the opposite pair.
    QTest::newRow("script Hans") << "zh-Hans-HK" << "zh-Hans";
    QTest::newRow("plain zh") << "zh" << "zh-Hans";
    QTest::newRow("Taiwan") << "zh-TW" << "zh-Hant";
    QTest::newRow("Hong Kong") << "zh_HK" << "zh-Hant";
    QTest::newRow("Macao") << "zh-MO" << "zh-Hant";
    QTest::newRow("script Hant") << "zh-Hant-CN" << "zh-Hant";
    QTest::newRow("British English") << "en-GB" << "en-GB";
    QTest::newRow("German, POSIX form") << "de_DE" << "de-DE";
    QTest::newRow("Japanese") << "ja" << "ja";
}

void TestMultiLanguage::preferredLanguageName()
{
    QFETCH(QString, tag);
    QFETCH(QString, name);
    QCOMPARE(PreferredLanguage::nameForLocale(tag), name);
    // The first locale in the list decides, so the French entry behind it must not change the
    // result.
    QCOMPARE(PreferredLanguage::nameForLocales({tag, QStringLiteral("fr-FR")}), name);
}

void TestMultiLanguage::firstStartTakesPreferredLanguage_data()
{
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<int>("id");
    QTest::newRow("Simplified") << "zh-Hans" << 2052;
    QTest::newRow("Traditional") << "zh-Hant" << 1028;
    QTest::newRow("British English") << "en-GB" << 1033;
    // Only the exact names count, as the system reports them.
    QTest::newRow("regional Simplified") << "zh-Hans-CN" << 1033;
    QTest::newRow("nothing") << "" << 1033;
}

// With no stored file the constructor has to fall back on the preferred language. The file must be
// removed and the fake set before the service is built, since the choice is made during
// construction and written out at once.
void TestMultiLanguage::firstStartTakesPreferredLanguage()
{
    QFETCH(QString, preferred);
    QFETCH(int, id);
    TestAppDir dir;
    QVERIFY(dir.isValid());
    QFile::remove(dir.filePath("LangCogfig.ini"));
    PreferredLanguage::setFake(preferred);

    CMultiLanguage lang;
    QCOMPARE(lang.getLangID(), id);
    QCOMPARE(langIdInFile(dir), id);
}

void TestMultiLanguage::storedChoice_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("rewritten");
    // The blanks around the equals sign matter here: the file is compared byte for byte
    // afterwards, so a harmless rewrite as LangID=1028 would already fail.
    QTest::newRow("Traditional kept") << QByteArray("[Language]\nLangID = 1028\n") << 1028 << false;
    QTest::newRow("Simplified kept") << QByteArray("[Language]\nLangID=2052\n") << 2052 << false;
    // 2053 is a number but no language of the program, so it turns into 1033 and the correction is
    // saved.
    QTest::newRow("unknown id") << QByteArray("[Language]\nLangID=2053\n") << 1033 << true;
    QTest::newRow("not a number") << QByteArray("[Language]\nLangID=abc\n") << 1033 << true;
    // A file without the key gives English and is left as it is. The faked zh-Hans would lead to
    // 2052, so getting 1033 also shows that an existing file keeps the preferred language out of
    // play.
    QTest::newRow("key missing") << QByteArray("[Other]\nX=1\n") << 1033 << false;
}

void TestMultiLanguage::storedChoice()
{
    QFETCH(QByteArray, content);
    QFETCH(int, id);
    QFETCH(bool, rewritten);
    TestAppDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath("LangCogfig.ini"), content));
    // A stored choice wins over the preferred language.
    PreferredLanguage::setFake(QStringLiteral("zh-Hans"));

    {
        // The inner scope ends the service before the file is examined, so anything written while
        // it is destroyed is covered by the comparison too.
        CMultiLanguage lang;
        QCOMPARE(lang.getLangID(), id);
    }
    if (rewritten)
        QCOMPARE(langIdInFile(dir), id);
    else
        QCOMPARE(readAll(dir.filePath("LangCogfig.ini")), content);
}

void TestMultiLanguage::unknownIdGivenToSetLangIDBecomesEnglish()
{
    TestAppDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(useFixtureTexts(dir));
    CMultiLanguage lang;
    // Moving to 1028 first makes the later fall back to 1033 a real change. Otherwise a setLangID
    // that ignored 0 would pass unnoticed.
    lang.setLangID(1028);
    QCOMPARE(langIdInFile(dir), 1028);
    lang.setLangID(0);
    QCOMPARE(lang.getLangID(), 1033);
    QCOMPARE(langIdInFile(dir), 1033);
    QCOMPARE(lang.getLangStr("Form", "lbl", "???"), QStringLiteral("Label Text"));
}

// Puts one widget of each supported sort on a form, with design texts that differ from the
// fixture, and loads the form once. Texts are found by object name within the section "Form", so
// the names below have to match the keys of the fixture.
void TestMultiLanguage::formTextsByObjectName()
{
    TestAppDir dir;
    QVERIFY(useFixtureTexts(dir));
    CMultiLanguage lang;

    QWidget form;
    form.setObjectName("Form");
    auto *lbl = new QLabel("design", &form);
    lbl->setObjectName("lbl");
    auto *unnamed = new QLabel("unnamed design", &form);
    // Size 31 is far from the 12 of the fixture, so the check at the end can tell an untouched
    // font from a replaced one.
    unnamed->setFont(QFont("Serif", 31));
    auto *blankName = new QLabel("blank design", &form);
    // A name made of blanks counts as no name, so this label has to keep its design text instead
    // of getting the mark for a missing one.
    blankName->setObjectName("  ");
    auto *missing = new QLabel("design", &form);
    missing->setObjectName("lblMissing");
    auto *cbo = new QComboBox(&form);
    cbo->setObjectName("cbo");
    cbo->addItems({"a", "b", "c"});
    // Replacing item texts must not move the selection, so an index other than the default 0 is
    // chosen.
    cbo->setCurrentIndex(2);
    auto *tabs = new QTabWidget(&form);
    tabs->setObjectName("tabs");
    tabs->addTab(new QWidget, "t0");
    tabs->addTab(new QWidget, "t1");
    auto *btn = new QPushButton("design", &form);
    btn->setObjectName("btn");
    // The subclass is skipped for texts although it is a QPushButton by inheritance, yet it still
    // takes the interface font: 30 points before, 12 after.
    auto *custom = new OwnButton("own design", &form);
    custom->setObjectName("custom");
    custom->setFont(QFont("Serif", 30));
    auto *chk = new QCheckBox("design", &form);
    chk->setObjectName("chk");
    auto *rad = new QRadioButton("design", &form);
    rad->setObjectName("rad");
    auto *grp = new QGroupBox("design", &form);
    grp->setObjectName("grp");
    // This action is in no menu, so it can only be reached as a child of the form, while mnuAct
    // below also hangs in a menu.
    auto *act = new QAction("design", &form);
    act->setObjectName("act");
    auto *mnu = new QMenu("design", &form);
    mnu->setObjectName("mnu");
    auto *mnuAct = new QAction("design", &form);
    mnuAct->setObjectName("mnuAct");
    mnu->addAction(mnuAct);
    QAction *separator = mnu->addSeparator();

    lang.LoadLanguage(&form, "Form");

    QCOMPARE(form.windowTitle(), QStringLiteral("Form Title"));
    QCOMPARE(lbl->text(), QStringLiteral("Label Text"));
    QCOMPARE(unnamed->text(), QStringLiteral("unnamed design"));
    QCOMPARE(blankName->text(), QStringLiteral("blank design"));
    QCOMPARE(missing->text(), QStringLiteral("???"));
    QCOMPARE(cbo->itemText(0), QStringLiteral("Zero"));
    QCOMPARE(cbo->itemText(1), QStringLiteral("One"));
    QCOMPARE(cbo->itemText(2), QStringLiteral("Two"));
    QCOMPARE(cbo->currentIndex(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("First Tab"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Second Tab"));
    QCOMPARE(btn->text(), QStringLiteral("Push"));
    QCOMPARE(custom->text(), QStringLiteral("own design"));
    QCOMPARE(custom->font().family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(custom->font().pointSize(), 12);
    QCOMPARE(chk->text(), QStringLiteral("Check"));
    QCOMPARE(rad->text(), QStringLiteral("Radio"));
    QCOMPARE(grp->title(), QStringLiteral("Group"));
    QCOMPARE(act->text(), QStringLiteral("Action Text"));
    // A QAction without a tooltip of its own reports its text, so the hint has to show the new
    // text either way and no design text may linger.
    QCOMPARE(act->toolTip(), QStringLiteral("Action Text"));
    QCOMPARE(mnu->title(), QStringLiteral("Menu Title"));
    QCOMPARE(mnuAct->text(), QStringLiteral("Menu Action"));
    QCOMPARE(mnuAct->toolTip(), QStringLiteral("Menu Action"));
    // A separator's text would be drawn by some styles: it stays empty.
    QVERIFY(separator->text().isEmpty());
    // Named widgets take the interface font of the language file.
    QCOMPARE(lbl->font().family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(lbl->font().pointSize(), 12);
    QCOMPARE(unnamed->font().pointSize(), 31);
}

void TestMultiLanguage::toolButtonTextNeedsStatusTip_data()
{
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<QString>("text");
    QTest::newRow("no status tip") << "" << "design";
    QTest::newRow("blank status tip") << "   " << "design";
    QTest::newRow("status tip") << "pen" << "Pen";
}

// The text from the language file goes into the tooltip in all three rows. The visible text is
// replaced only when the status tip holds more than blanks, so a button that shows just an icon
// does not suddenly gain a caption.
void TestMultiLanguage::toolButtonTextNeedsStatusTip()
{
    QFETCH(QString, statusTip);
    QFETCH(QString, text);
    TestAppDir dir;
    QVERIFY(useFixtureTexts(dir));
    CMultiLanguage lang;
    QWidget form;
    form.setObjectName("Form");
    auto *pen = new QToolButton(&form);
    pen->setObjectName("btnPen");
    pen->setText("design");
    pen->setStatusTip(statusTip);
    lang.LoadLanguage(&form, "Form");
    QCOMPARE(pen->toolTip(), QStringLiteral("Pen hint"));
    QCOMPARE(pen->text(), text);
}

// A What's This text of 0 or -1 tells the service to leave the widget alone, text and font alike.
// Blanks count as empty, so such a label is translated as usual.
void TestMultiLanguage::whatsThisMarksSelfManagedWidgets_data()
{
    QTest::addColumn<QString>("whatsThis");
    QTest::addColumn<bool>("managedByForm");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks only") << "   " << false;
    QTest::newRow("marked 0") << "0" << true;
    QTest::newRow("marked -1") << "-1" << true;
}

void TestMultiLanguage::whatsThisMarksSelfManagedWidgets()
{
    QFETCH(QString, whatsThis);
    QFETCH(bool, managedByForm);
    TestAppDir dir;
    QVERIFY(useFixtureTexts(dir));
    CMultiLanguage lang;
    QWidget form;
    form.setObjectName("Form");
    auto *label = new QLabel("own text", &form);
    label->setObjectName("marked");
    label->setWhatsThis(whatsThis);
    label->setFont(QFont("Serif", 31));
    lang.LoadLanguage(&form, "Form");
    if (managedByForm) {
        QCOMPARE(label->text(), QStringLiteral("own text"));
        QCOMPARE(label->font().pointSize(), 31);
    } else {
        QCOMPARE(label->text(), QStringLiteral("Marked"));
        QCOMPARE(label->font().pointSize(), 12);
    }
}

// Four weights are reduced to two: demi-bold and bold end as bold, light and normal as normal.
// Taking the new family and size must not cost a heading its emphasis.
void TestMultiLanguage::fontWeightKeepsEmphasis_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("bold stays bold") << int(QFont::Bold) << int(QFont::Bold);
    QTest::newRow("demi-bold becomes bold") << int(QFont::DemiBold) << int(QFont::Bold);
    QTest::newRow("normal stays normal") << int(QFont::Normal) << int(QFont::Normal);
    QTest::newRow("light becomes normal") << int(QFont::Light) << int(QFont::Normal);
}

void TestMultiLanguage::fontWeightKeepsEmphasis()
{
    QFETCH(int, before);
    QFETCH(int, after);
    TestAppDir dir;
    QVERIFY(useFixtureTexts(dir));
    CMultiLanguage lang;
    QWidget form;
    form.setObjectName("Form");
    auto *label = new QLabel(&form);
    label->setObjectName("lbl");
    QFont f = label->font();
    f.setWeight(QFont::Weight(before));
    label->setFont(f);
    lang.LoadLanguage(&form, "Form");
    QCOMPARE(int(label->font().weight()), after);
    QCOMPARE(label->font().italic(), false);

    // The font-only walk treats weights the same way.
    label->setFont(f);
    // The label was given f again just before this call. LoadLanguage had already changed the
    // weight, so without that reset the light row would start from normal and prove nothing.
    lang.SetFont(&form);
    QCOMPARE(int(label->font().weight()), after);
}

void TestMultiLanguage::tabsAtTheBottomKeepTheirTitles()
{
    TestAppDir dir;
    QVERIFY(useFixtureTexts(dir));
    CMultiLanguage lang;
    QWidget form;
    form.setObjectName("Form");
    auto *tabs = new QTabWidget(&form);
    tabs->setObjectName("tabs");
    // The tab position alone makes the difference: in formTextsByObjectName a widget with the same
    // name and the default position on top does get its titles from the file.
    tabs->setTabPosition(QTabWidget::South);
    tabs->addTab(new QWidget, "design 0");
    tabs->addTab(new QWidget, "design 1");
    lang.LoadLanguage(&form, "Form");
    QCOMPARE(tabs->tabText(0), QStringLiteral("design 0"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("design 1"));
}

void TestMultiLanguage::switchingLanguageRetextsAndChangesFont()
{
    TestAppDir dir;
    QVERIFY(useFixtureTexts(dir));
    CMultiLanguage lang;
    // The font is known as soon as the service exists, before any form is loaded.
    QCOMPARE(lang.fontName, QStringLiteral("DejaVu Sans"));
    QCOMPARE(lang.fontSize, 12);

    QWidget form;
    form.setObjectName("Form");
    auto *lbl = new QLabel(&form);
    lbl->setObjectName("lbl");
    lang.LoadLanguage(&form, "Form");
    QCOMPARE(lbl->text(), QStringLiteral("Label Text"));

    // Switching replaces the service's texts and the application font at once but does not touch
    // forms already filled. Their owner has to call LoadLanguage again, as done further down.
    lang.setLangID(1028);
    // Shown texts stay until the owner loads them again.
    QCOMPARE(lbl->text(), QStringLiteral("Label Text"));
    QCOMPARE(lang.fontName, QStringLiteral("Noto Sans CJK TC"));
    QCOMPARE(lang.fontSize, 14);
    QCOMPARE(QApplication::font().family(), QStringLiteral("Noto Sans CJK TC"));
    QCOMPARE(QApplication::font().pointSize(), 14);

    lang.LoadLanguage(&form, "Form");
    QCOMPARE(form.windowTitle(), QStringLiteral("表單標題"));
    QCOMPARE(lbl->text(), QStringLiteral("標籤文字"));
    QCOMPARE(lbl->font().family(), QStringLiteral("Noto Sans CJK TC"));
    QCOMPARE(lbl->font().pointSize(), 14);
}

// SetFont visits the form like LoadLanguage but leaves title and texts alone. The -1 mark protects
// a widget here as well, so its 31 points remain.
void TestMultiLanguage::setFontTouchesOnlyFonts()
{
    TestAppDir dir;
    QVERIFY(useFixtureTexts(dir));
    CMultiLanguage lang;
    QWidget form;
    form.setObjectName("Form");
    form.setWindowTitle("design title");
    auto *lbl = new QLabel("design", &form);
    lbl->setObjectName("lbl");
    auto *marked = new QLabel("design", &form);
    marked->setObjectName("marked");
    marked->setWhatsThis("-1");
    marked->setFont(QFont("Serif", 31));
    lang.SetFont(&form);
    QCOMPARE(form.windowTitle(), QStringLiteral("design title"));
    QCOMPARE(lbl->text(), QStringLiteral("design"));
    QCOMPARE(lbl->font().family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(marked->font().pointSize(), 31);
}

void TestMultiLanguage::textsWithCommasStayWhole()
{
    TestAppDir dir;
    QVERIFY(useFixtureTexts(dir));
    CMultiLanguage lang;
    // QSettings splits an INI value at unquoted commas into a list, and a list of several entries
    // turns into an empty string when read as text. getLangStr has to hand back one whole string
    // in both forms.
    QCOMPARE(lang.getLangStr("Commas", "plain", "???"), QStringLiteral("one, two, three"));
    QCOMPARE(lang.getLangStr("Commas", "quoted", "???"), QStringLiteral("one, two"));
    QCOMPARE(lang.getLangStr("Commas", "absent", "???"), QStringLiteral("???"));
    QCOMPARE(lang.getSettingsPath()->value("Commas/absent").toString(), QString());
}

void TestMultiLanguage::missingLanguageFileGivesMarksAndSerif()
{
    TestAppDir dir;
    QVERIFY(dir.isValid());
    // The folder must be gone before construction, because the font is read there. Without a file
    // the service settles on Serif at 10 points and each lookup returns its default.
    QVERIFY(QDir(dir.filePath("Language")).removeRecursively());
    CMultiLanguage lang;
    QCOMPARE(lang.getLangStr("MessageBox", "yesButton", "???"), QStringLiteral("???"));
    QCOMPARE(lang.fontName, QStringLiteral("Serif"));
    QCOMPARE(lang.fontSize, 10);
    QCOMPARE(QApplication::font().pointSize(), 10);
    QWidget form;
    form.setObjectName("Form");
    auto *lbl = new QLabel("design", &form);
    lbl->setObjectName("lbl");
    lang.LoadLanguage(&form, "Form");
    QCOMPARE(form.windowTitle(), QStringLiteral("???"));
    QCOMPARE(lbl->text(), QStringLiteral("???"));
}

void TestMultiLanguage::applicationAndTemporaryFolders()
{
    TestAppDir dir;
    QVERIFY(dir.isValid());
    const QString temp = dir.filePath("Temp");
    {
        CMultiLanguage lang;
        QCOMPARE(lang.appDirPath, QDir::cleanPath(dir.path()));
        QVERIFY(QFileInfo(temp).isDir());
        // A file inside a subfolder makes sure the removal is recursive, as a plain rmdir would
        // fail on a folder that is not empty.
        QVERIFY(writeFile(temp + "/sub/capture.png", "x"));
        lang.toDeleteTempDir();
        QVERIFY(!QFileInfo::exists(temp));
    }
    {
        // A second service has to create the folder anew after the first one deleted it. This time
        // nobody calls toDeleteTempDir, so its disappearance after the scope is the work of the
        // destructor.
        CMultiLanguage lang;
        QVERIFY(QFileInfo(temp).isDir());
        QVERIFY(writeFile(temp + "/recording.avi", "x"));
    }
    // The service takes its temporary folder with it.
    QVERIFY(!QFileInfo::exists(temp));
}

void TestMultiLanguage::shippedFontsAreInstalled_data()
{
    QTest::addColumn<int>("id");
    for (int id : FormLanguageCheck::languageIds())
        QTest::newRow(qPrintable(QString::number(id))) << id;
}

// Uses the language files that come with the folder, without fixtures. Serif is the fallback seen
// in missingLanguageFileGivesMarksAndSerif, so meeting it here means no font was read. The test
// also needs the named families to be installed on the machine that runs it.
void TestMultiLanguage::shippedFontsAreInstalled()
{
    QFETCH(int, id);
    TestAppDir dir;
    QVERIFY(dir.isValid());
    CMultiLanguage lang;
    lang.setLangID(id);
    QVERIFY2(lang.fontName != QLatin1String("Serif"), "the language file names no Linux font");
    QVERIFY2(QFontDatabase::hasFamily(lang.fontName), qPrintable(lang.fontName));
    QVERIFY(lang.fontSize >= 8 && lang.fontSize <= 16);
}

void TestMultiLanguage::formCheckReportsMissingTexts()
{
    TestAppDir dir;
    QVERIFY(useFixtureTexts(dir));
    CMultiLanguage lang;
    QWidget form;
    form.setObjectName("Form");
    auto *lbl = new QLabel(&form);
    lbl->setObjectName("lbl");
    auto *cbo = new QComboBox(&form);
    cbo->setObjectName("cbo");
    // The fourth item, index 3, has no text in the English fixture, which is what produces the
    // entry "1033: QComboBox cbo item 3".
    cbo->addItems({"a", "b", "c", "d"});

    // English has every text but a fourth combo item; Traditional Chinese
    // has only the title and the label; Simplified Chinese has no file.
    const QStringList missing = FormLanguageCheck::check(&lang, &form, "Form");
    QVERIFY(missing.contains("1033: QComboBox cbo item 3"));
    QVERIFY(!missing.contains("1033: QLabel lbl text"));
    QVERIFY(missing.contains("2052: QWidget Form window title"));
    QVERIFY(missing.contains("1028: QComboBox cbo item 0"));
    QVERIFY(!missing.contains("1028: QLabel lbl text"));
    // The check reports on several languages through the same service, so it must put back the one
    // that was active before.
    QCOMPARE(lang.getLangID(), 1033);
}

// Supplies main() with the application object that widgets and fonts need. The moc file is
// included below because the Q_OBJECT classes are defined in this source file and not in a header.
QTEST_MAIN(TestMultiLanguage)
#include "tst_multilanguage.moc"
