#include "document/CComparisonPassWord.h"
#include "document/CInputPassWord.h"
#include "engine/preview/CPageName.h"
#include "services/CFileExistMsg.h"
#include "services/CMultiLanguage.h"
#include "shell/CFrmAbout.h"
#include "tests/common/TestAppDir.h"
#include "toolbars/CLineTypeModule.h"
#include "toolbars/CShapeStyleModule.h"
#include "tests/common/TestTiming.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

// Every dialog of the program that has an OK button makes it the default:
// Enter confirms the dialog, wherever the focus stands. The tool-bar library
// sits above all others, so every dialog can be built from here.
class TestDialogDefaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void okIsTheDefault_data();
    void okIsTheDefault();

private:
    TestAppDir *appDir = nullptr;
};

using Factory = std::function<QDialog *()>;
Q_DECLARE_METATYPE(Factory)

void TestDialogDefaults::initTestCase()
{
    appDir = new TestAppDir;
    QVERIFY(appDir->isValid());
    gLanguage = new CMultiLanguage;
    gLanguage->setLangID(1033);
}

void TestDialogDefaults::cleanupTestCase()
{
    delete gLanguage;
    gLanguage = nullptr;
    delete appDir;
}

void TestDialogDefaults::okIsTheDefault_data()
{
    QTest::addColumn<Factory>("make");
    QTest::addColumn<QString>("okName");
    QTest::newRow("Set Password") << Factory([] { return new CInputPassWord; }) << "accept";
    QTest::newRow("Enter Password") << Factory([] { return new CComparisonPassWord; }) << "accept";
    QTest::newRow("About") << Factory([] { return new CFrmAbout; }) << "btnOK";
    QTest::newRow("file exists") << Factory([] { return new CFileExistMsg; }) << "btnOK";
    QTest::newRow("page name") << Factory([] { return new CEditPageName(nullptr); }) << "";
    QTest::newRow("line type") << Factory([] { return new CCustomType; }) << "ok";
    QTest::newRow("own polygon") << Factory([] { return new CDefineShapeStyle; }) << "btnOK";
}

void TestDialogDefaults::okIsTheDefault()
{
    QFETCH(Factory, make);
    QFETCH(QString, okName);
    std::unique_ptr<QDialog> dialog(make());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), kWindowWaitMs));
    QPushButton *ok = nullptr;
    if (okName.isEmpty()) {
        auto *box = dialog->findChild<QDialogButtonBox *>();
        QVERIFY(box);
        ok = box->button(QDialogButtonBox::Ok);
    } else {
        ok = dialog->findChild<QPushButton *>(okName);
    }
    QVERIFY(ok);
    QVERIFY(ok->isDefault());
    // No other button of the dialog claims Enter.
    for (QPushButton *other : dialog->findChildren<QPushButton *>())
        QVERIFY2(other == ok || !other->isDefault(), qPrintable(other->objectName()));
    // Return where the focus stands confirms and closes the dialog.
    dialog->activateWindow();
    QWidget *focus = dialog->focusWidget() ? dialog->focusWidget() : dialog.get();
    QTest::keyClick(focus, Qt::Key_Return);
    QTRY_VERIFY(!dialog->isVisible());
}

QTEST_MAIN(TestDialogDefaults)
#include "tst_dialogdefaults.moc"
