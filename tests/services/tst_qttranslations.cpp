/*
 * Tests the words that Qt supplies itself, by reading what a user would see: button captions,
 * dialog labels, painted menu entries and key names. Each test starts with a fresh application
 * folder and a new global language service set to English (1033). It then switches with setLangID
 * to 2052 or 1028, or restarts the service from a stored setting. The helpers read the texts out
 * of the child widgets of Qt's dialogs, so they work on dialogs that Qt draws itself.
 */
#include "services/CMultiLanguage.h"
#include "tests/common/TestAppDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStyleOptionMenuItem>
#include <QtTest>

namespace {

// A menu that tells the text it paints for an entry, key name included.
class PaintedMenu : public QMenu
{
public:
    // initStyleOption is protected, which is why a subclass is needed. It joins the entry's label
    // and its shortcut with a tab, as in "Previous Page\tUp", and the key name is worded at that
    // moment.
    QString paintedText(QAction *action) const
    {
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        return option.text;
    }
};

// A button's text without its mnemonic ("&Open", "打开(&O)": "Open", "打开"):
// Qt words the same button with or without one, depending on the dialog's state.
QString plain(QString text)
{
    // The bracketed form is matched from its opening bracket, so brackets and letter go along with
    // the ampersand. A lone ampersand goes by itself and leaves its letter in the word.
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)|&"));
    return text.remove(mnemonic);
}

// Finds the button by its role, because its wording is the very thing under test and changes
// between opening and saving. A dialog with no button box or no accepting button gives an empty
// string, which fails the caller's comparison instead of crashing.
QString acceptText(QFileDialog &dialog)
{
    auto *box = dialog.findChild<QDialogButtonBox *>();
    if (!box)
        return QString();
    const QList<QAbstractButton *> buttons = box->buttons();
    for (QAbstractButton *b : buttons)
        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole)
            return plain(b->text());
    return QString();
}

// Collects labels at any depth below the dialog and keeps their mnemonics, unlike acceptText.
// Expected values therefore have to carry them too, as "&Font" does.
QStringList labelTexts(const QWidget &dialog)
{
    QStringList texts;
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    for (QLabel *l : labels)
        texts << l->text();
    return texts;
}

} // namespace

// Qt's own dialogs, standard buttons and key names follow the program's
// language, at start and at every change.
class TestQtTranslations : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void qtWordsFollowTheLanguage_data();
    void qtWordsFollowTheLanguage();
    void openDialogFollowsALanguageChange();
    void menuKeyNamesFollowALanguageChange();
    void ourTextsWinOverQtWords();
    void noCatalogueOutlivesTheLanguageService();

private:
    // Owned by the test: made in init before the language service and deleted in cleanup after it,
    // because the service's settings file lies in this folder.
    TestAppDir *m_app = nullptr;
};

void TestQtTranslations::init()
{
    m_app = new TestAppDir;
    QVERIFY(m_app->isValid());
    gLanguage = new CMultiLanguage;
    // Sets a known starting language, whatever the service chose by itself.
    gLanguage->setLangID(1033);
}

void TestQtTranslations::cleanup()
{
    // The pointer may be null here, since noCatalogueOutlivesTheLanguageService deletes the
    // service itself; deleting null does nothing.
    delete gLanguage;
    gLanguage = nullptr;
    delete m_app;
    m_app = nullptr;
}

void TestQtTranslations::qtWordsFollowTheLanguage_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("cancel");
    // This column and the font column hold raw label text with the mnemonic, while open and save
    // are compared after plain has removed it.
    QTest::addColumn<QString>("basicColours");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("up");
    QTest::addColumn<QString>("down");
    QTest::newRow("English") << 1033 << "Open" << "Save" << "Cancel" << "&Basic colors" << "&Font" << "Up"
                             << "Down";
    QTest::newRow("Simplified") << 2052 << QString::fromUtf8("打开") << QString::fromUtf8("保存")
                                << QString::fromUtf8("取消") << QString::fromUtf8("基本颜色(&B)")
                                << QString::fromUtf8("字体(&F)") << QString::fromUtf8("上方向")
                                << QString::fromUtf8("下方向");
    QTest::newRow("Traditional") << 1028 << QString::fromUtf8("開啟") << QString::fromUtf8("儲存")
                                 << QString::fromUtf8("取消") << QString::fromUtf8("基本顏色(&B)")
                                 << QString::fromUtf8("字型(&F)") << QString::fromUtf8("上鍵")
                                 << QString::fromUtf8("下鍵");
}

void TestQtTranslations::qtWordsFollowTheLanguage()
{
    QFETCH(int, lang);
    QFETCH(QString, open);
    QFETCH(QString, save);
    QFETCH(QString, cancel);
    QFETCH(QString, basicColours);
    QFETCH(QString, font);
    QFETCH(QString, up);
    QFETCH(QString, down);

    // A start in the stored language, as the program starts.
    delete gLanguage;
    // The temporary QSettings writes its file when it is destroyed at the end of this statement,
    // so the value is on disk before the next line makes a service that reads it.
    QSettings(m_app->filePath("LangCogfig.ini"), QSettings::IniFormat).setValue("Language/LangID", lang);
    gLanguage = new CMultiLanguage;
    QCOMPARE(gLanguage->getLangID(), lang);

    QFileDialog openDialog(nullptr, QString(), QString(), QString());
    QCOMPARE(acceptText(openDialog), open);
    // The box is known to exist: without one, acceptText would have returned an empty string and
    // the comparison above would have ended the test.
    QPushButton *reject = openDialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel);
    QVERIFY(reject);
    QCOMPARE(reject->text(), cancel);

    QFileDialog saveDialog(nullptr, QStringLiteral("Save..."), QString(), QString());
    // The accept mode decides the button's word, not the caption given to the constructor.
    saveDialog.setAcceptMode(QFileDialog::AcceptSave);
    QCOMPARE(acceptText(saveDialog), save);

    QColorDialog colours;
    // A native dialog would have no QLabel children to read.
    colours.setOption(QColorDialog::DontUseNativeDialog);
    QVERIFY2(labelTexts(colours).contains(basicColours), qPrintable(labelTexts(colours).join('|')));

    QFontDialog fonts;
    fonts.setOption(QFontDialog::DontUseNativeDialog);
    QVERIFY2(labelTexts(fonts).contains(font), qPrintable(labelTexts(fonts).join('|')));

    // NativeText is the translated form of a key name; PortableText would stay the same in every
    // language.
    QCOMPARE(QKeySequence(Qt::Key_Up).toString(QKeySequence::NativeText), up);
    QCOMPARE(QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText), down);
}

void TestQtTranslations::openDialogFollowsALanguageChange()
{
    QFileDialog dialog(nullptr, QString(), QString(), QString());
    // The same dialog stays open through all the changes. Its text is read straight after each
    // setLangID with no event processing here in between, so a change that was merely queued would
    // fail.
    dialog.show();
    QCOMPARE(acceptText(dialog), QStringLiteral("Open"));
    gLanguage->setLangID(2052);
    QCOMPARE(acceptText(dialog), QString::fromUtf8("打开"));
    gLanguage->setLangID(1028);
    QCOMPARE(acceptText(dialog), QString::fromUtf8("開啟"));
    // Going back to English shows that the Chinese words leave again, not just that new ones
    // arrive.
    gLanguage->setLangID(1033);
    QCOMPARE(acceptText(dialog), QStringLiteral("Open"));
}

void TestQtTranslations::menuKeyNamesFollowALanguageChange()
{
    PaintedMenu menu;
    QAction *previous = menu.addAction(QStringLiteral("Previous Page"));
    previous->setShortcut(QKeySequence(Qt::Key_Up));
    QAction *quit = menu.addAction(QStringLiteral("Quit"));
    quit->setShortcut(QKeySequence(QStringLiteral("Esc")));
    menu.show();
    QCOMPARE(menu.paintedText(previous), QStringLiteral("Previous Page\tUp"));

    gLanguage->setLangID(2052);
    // The label is ours and is set by hand, as a form would do it. The shortcut is not set again,
    // so the new key name after the tab can come from Qt alone.
    previous->setText(QString::fromUtf8("上一页"));
    QCOMPARE(menu.paintedText(previous), QString::fromUtf8("上一页\t上方向"));
    // Qt's Simplified Chinese keeps the Esc key's name as it is printed on it.
    QCOMPARE(menu.paintedText(quit), QStringLiteral("Quit\tEsc"));

    gLanguage->setLangID(1028);
    previous->setText(QString::fromUtf8("上一頁"));
    QCOMPARE(menu.paintedText(previous), QString::fromUtf8("上一頁\t上鍵"));

    gLanguage->setLangID(1033);
    previous->setText(QStringLiteral("Previous Page"));
    QCOMPARE(menu.paintedText(previous), QStringLiteral("Previous Page\tUp"));
}

void TestQtTranslations::ourTextsWinOverQtWords()
{
    // A form's standard button carries the text of our language file; the
    // change of language must not leave Qt's word on it afterwards.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box.show();
    gLanguage->setLangID(2052);
    box.button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("好的"));
    // Delivers what the language change may still have queued. A late change event reaching the
    // box would put Qt's word back on the OK button, so the text is compared after this.
    QCoreApplication::processEvents();
    QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QString::fromUtf8("好的"));
    // Buttons our forms do not re-text show Qt's word in the new language.
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("取消"));
}

void TestQtTranslations::noCatalogueOutlivesTheLanguageService()
{
    gLanguage->setLangID(2052);
    // Proves that the Chinese words were in use; without this the last comparison could pass
    // although nothing had been removed.
    QCOMPARE(QKeySequence(Qt::Key_Up).toString(QKeySequence::NativeText), QString::fromUtf8("上方向"));
    delete gLanguage;
    // Cleared so that cleanup does not delete the service a second time.
    gLanguage = nullptr;
    QCOMPARE(QKeySequence(Qt::Key_Up).toString(QKeySequence::NativeText), QStringLiteral("Up"));
}

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
