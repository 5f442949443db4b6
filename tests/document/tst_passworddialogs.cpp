/*
 * Runs the two password dialogs, one that sets a password with two entries and one that asks for
 * it, and checks their texts, field limits, keys and results. The slots share the global gLanguage
 * and the temporary application folder behind it, which initTestCase creates and cleanupTestCase
 * deletes. The tests drive the widgets by object name, then read result() and getPassWord(). A
 * slot that switches the language has to put 1033 back, because later slots build their dialogs
 * under that id.
 */
#include "document/CComparisonPassWord.h"
#include "document/CInputPassWord.h"
#include "services/CMultiLanguage.h"
#include "tests/common/FormLanguageCheck.h"
#include "tests/common/ModalScript.h"
#include "tests/common/TestAppDir.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

class TestPasswordDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void textsInEveryLanguage();
    void form();
    void matchingEntriesAccept_data();
    void matchingEntriesAccept();
    void differentEntriesWarn();
    void keys_data();
    void keys();
    // Keep this slot last: Qt Test runs slots in declaration order, and this one deletes the
    // folder that holds the language texts.
    void withoutLanguageFile();

private:
    TestAppDir *m_app = nullptr;
};

void TestPasswordDialogs::initTestCase()
{
    // The folder comes before the language object, whose texts are read from its Language
    // subfolder.
    m_app = new TestAppDir();
    QVERIFY(m_app->isValid());
    gLanguage = new CMultiLanguage();
    gLanguage->setLangID(1033);
}

void TestPasswordDialogs::cleanupTestCase()
{
    delete gLanguage;
    gLanguage = nullptr;
    delete m_app;
}

void TestPasswordDialogs::textsInEveryLanguage()
{
    QStringList bad = FormLanguageCheck::checkBuilt(gLanguage, [] { return new CInputPassWord(); });
    bad += FormLanguageCheck::checkBuilt(gLanguage, [] { return new CComparisonPassWord(); });
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
    for (int id : FormLanguageCheck::languageIds()) {
        gLanguage->setLangID(id);
        for (const char *key : {"passWordTittle", "passWordMessage", "pwerror"})
            QVERIFY(gLanguage->getLangStr("MessageBox", key, "???") != "???");
    }
    // Back to the shared id before building the dialog, which takes its title from the language
    // current at that moment.
    gLanguage->setLangID(1033);
    CInputPassWord dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Password"));
}

void TestPasswordDialogs::form()
{
    CInputPassWord input;
    QCOMPARE(input.objectName(), QStringLiteral("CInputPassWord"));
    QCOMPARE(input.size(), QSize(300, 140));
    QVERIFY(input.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    for (const char *name : {"ledInputPassWord", "ledSurePassWord"}) {
        auto *edit = input.findChild<QLineEdit *>(name);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QCOMPARE(edit->maxLength(), 8);
    }
    CComparisonPassWord ask;
    QCOMPARE(ask.objectName(), QStringLiteral("CComparisonPassWord"));
    QCOMPARE(ask.size(), QSize(319, 139));
    auto *edit = ask.findChild<QLineEdit *>("ledInputPassWord");
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    QVERIFY(!edit->dragEnabled());
    // A ninth character is refused.
    QTest::keyClicks(edit, "123456789");
    QCOMPARE(ask.getPassWord(), QStringLiteral("12345678"));
}

void TestPasswordDialogs::matchingEntriesAccept_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("text") << "s3cret";
    // Two empty entries match as well, so an empty password can be set.
    QTest::newRow("both empty") << "";
}

void TestPasswordDialogs::matchingEntriesAccept()
{
    QFETCH(QString, text);
    CInputPassWord dialog;
    dialog.findChild<QLineEdit *>("ledInputPassWord")->setText(text);
    dialog.findChild<QLineEdit *>("ledSurePassWord")->setText(text);
    dialog.show();
    dialog.findChild<QPushButton *>("accept")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.getPassWord(), text);
    // QCOMPARE treats a null and an empty QString as equal, so the "both empty" row needs this
    // separate check that an accepted password is not null.
    QVERIFY(!dialog.getPassWord().isNull());
}

void TestPasswordDialogs::differentEntriesWarn()
{
    CInputPassWord dialog;
    dialog.findChild<QLineEdit *>("ledInputPassWord")->setText("abc");
    dialog.findChild<QLineEdit *>("ledSurePassWord")->setText("abd");
    dialog.show();
    QString title, text;
    ModalScript script;
    // The handler is registered and started before the click because the warning opens during
    // click(), and the checks after it need the captured title and text. Pressing Yes closes the
    // box.
    script.on<QMessageBox>([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    script.start();
    dialog.findChild<QPushButton *>("accept")->click();
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QCOMPARE(title, gLanguage->getLangStr("MessageBox", "passWordTittle", "???"));
    QCOMPARE(text, gLanguage->getLangStr("MessageBox", "passWordMessage", "???"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.findChild<QLineEdit *>("ledSurePassWord")->text(), QStringLiteral("abd"));
    // A null password means nothing was accepted, unlike the empty but non-null one that two empty
    // entries give.
    QVERIFY(dialog.getPassWord().isNull());
    dialog.findChild<QPushButton *>("cancel")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestPasswordDialogs::keys_data()
{
    QTest::addColumn<bool>("setting");
    QTest::addColumn<int>("key");
    QTest::newRow("set, Return") << true << int(Qt::Key_Return);
    QTest::newRow("set, keypad Enter") << true << int(Qt::Key_Enter);
    QTest::newRow("ask, Return") << false << int(Qt::Key_Return);
    QTest::newRow("ask, keypad Enter") << false << int(Qt::Key_Enter);
}

void TestPasswordDialogs::keys()
{
    QFETCH(bool, setting);
    QFETCH(int, key);
    std::unique_ptr<QDialog> dialog;
    if (setting)
        dialog.reset(new CInputPassWord);
    else
        dialog.reset(new CComparisonPassWord);
    dialog->show();
    // OK is the default button, and Enter typed in the password field
    // presses it; Escape leaves the dialog open.
    QVERIFY(dialog->findChild<QPushButton *>("accept")->isDefault());
    QLineEdit *field = setting ? dialog->findChild<QLineEdit *>("ledInputPassWord")
                               : dialog->findChild<QLineEdit *>();
    QVERIFY(field);
    field->setText(QStringLiteral("secret"));
    // The second entry has to match, or Enter would bring up the warning instead of accepting.
    if (setting)
        dialog->findChild<QLineEdit *>("ledSurePassWord")->setText(QStringLiteral("secret"));
    // QDialog by default rejects on Escape, so the dialog still being visible shows that the key
    // is held back.
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    QTest::keyClick(field, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void TestPasswordDialogs::withoutLanguageFile()
{
    QVERIFY(QDir(m_app->filePath("Language")).removeRecursively());
    gLanguage->setLangID(1033);
    CComparisonPassWord ask;
    QCOMPARE(ask.windowTitle(), QStringLiteral("???"));
    QCOMPARE(ask.findChild<QLabel *>("labInput")->text(), QStringLiteral("???"));
    QCOMPARE(ask.findChild<QPushButton *>("accept")->text(), QStringLiteral("???"));
    CInputPassWord input;
    QCOMPARE(input.findChild<QLabel *>("lblSure")->text(), QStringLiteral("???"));
}

QTEST_MAIN(TestPasswordDialogs)
#include "tst_passworddialogs.moc"
