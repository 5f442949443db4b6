/*
 * Checks that the shipped data has a readable language file for three language ids, and that a
 * TestAppDir supplies a folder apart from that data, announced through LUMENTA_APPDIR while the
 * object lives. The last case pins down a property of QSettings that joined INI files depend on.
 */
#include "tests/common/TestAppDir.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The build's shipped data and the private application folder every other
// test relies on.
class TestAppFolder : public QObject
{
    Q_OBJECT
private slots:
    void languageFilesAreShipped_data();
    void languageFilesAreShipped();
    void privateFolderIsACopyAndRestoresEnvironment();
    void joinedFragmentsMergeRepeatedGroups();
};

void TestAppFolder::languageFilesAreShipped_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("English") << "1033";
    QTest::newRow("Simplified Chinese") << "2052";
    QTest::newRow("Traditional Chinese") << "1028";
}

void TestAppFolder::languageFilesAreShipped()
{
    QFETCH(QString, id);
    const QString file = TestAppDir::shippedDataPath() + "/Language/" + id + "/language.ini";
    // QSettings reads a missing file as empty, so existence is tested first and a failure names
    // the path.
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QSettings ini(file, QSettings::IniFormat);
    QCOMPARE(ini.value("Lumenta/AppName").toString(), QStringLiteral("Lumenta"));
}

void TestAppFolder::privateFolderIsACopyAndRestoresEnvironment()
{
    // Starting from an unset variable gives the check after the inner block its meaning: leaving
    // the block destroys dir, which must put the unset state back.
    qunsetenv("LUMENTA_APPDIR");
    {
        TestAppDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(qEnvironmentVariable("LUMENTA_APPDIR"), dir.path());
        QVERIFY(QFile::exists(dir.filePath("Language/1033/language.ini")));
        QVERIFY(dir.path() != TestAppDir::shippedDataPath());
    }
    QVERIFY(qEnvironmentVariable("LUMENTA_APPDIR").isEmpty());
}

// Language texts are kept as one fragment per subsystem and joined at build
// time, so the same group may appear in several fragments.
void TestAppFolder::joinedFragmentsMergeRepeatedGroups()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("joined.ini");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // MessageBox comes back after Other. A and B must both be readable from it, so the second
    // header extends the group and does not replace it.
    f.write("[MessageBox]\nA=one\n\n[Other]\nX=1\n\n[MessageBox]\nB=two\n");
    f.close();
    QSettings ini(path, QSettings::IniFormat);
    QCOMPARE(ini.value("MessageBox/A").toString(), QStringLiteral("one"));
    QCOMPARE(ini.value("MessageBox/B").toString(), QStringLiteral("two"));
    QCOMPARE(ini.value("Other/X").toInt(), 1);
}

QTEST_GUILESS_MAIN(TestAppFolder)
#include "tst_appfolder.moc"
