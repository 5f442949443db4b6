#include "services/CMultiLanguage.h"
#include "shell/UpdateDialog.h"
#include "tests/common/TestAppDir.h"
#include "LocalHttpServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QtTest>

namespace {

QByteArray description(const QString &version, const QString &date, const QString &self,
                       const QString &package, const QByteArray &sha = QByteArray())
{
    QString xml = QStringLiteral("<?xml version=\"1.0\"?><UpdateConfig><Info><Version>%1</Version>"
                                 "<Date>%2</Date><Config>%3</Config><Package>%4</Package>")
                      .arg(version, date, self, package);
    if (!sha.isEmpty())
        xml += QStringLiteral("<Sha256>%1</Sha256>").arg(QString::fromLatin1(sha));
    xml += QStringLiteral("</Info></UpdateConfig>");
    return xml.toUtf8();
}

void writeLocal(const QByteArray &xml)
{
    QDir().mkpath(UpdateDialog::updateFolder());
    QFile f(UpdateDialog::updateFolder() + "/Update_mac.xml");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(xml);
}

QString lang(const char *key)
{
    return gLanguage->getLangStr("UpdateHint", key, "???");
}

} // namespace

class TestUpdate : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void decision_data();
    void decision();
    void packageName_data();
    void packageName();
    void addresses_data();
    void addresses();
    void description_missingItemsReadEmpty();

    void check_offeredThenDownloadedAndVerified();
    void check_tamperedPackageRefused();
    void check_errorStatusIsAFailure();
    void check_upToDateAndUnreadable();
    void check_noLocalDescriptionNoNetwork();

private:
    TestAppDir *appDir = nullptr;
};

void TestUpdate::init()
{
    appDir = new TestAppDir;
    QVERIFY(appDir->isValid());
    gLanguage = new CMultiLanguage;
    gLanguage->setLangID(1033);
}

void TestUpdate::cleanup()
{
    delete gLanguage;
    gLanguage = nullptr;
    delete appDir;
}

void TestUpdate::decision_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("published");
    QTest::addColumn<bool>("offered");
    QTest::newRow("a day later") << "2012-03-01" << "2012-03-02" << true;
    QTest::newRow("same day") << "2012-03-01" << "2012-03-01" << false;
    QTest::newRow("older published") << "2012-03-02" << "2012-03-01" << false;
    QTest::newRow("local empty") << "" << "2012-03-01" << true;
    QTest::newRow("local malformed") << "2012/03/01" << "2012-03-01" << true;
    QTest::newRow("published malformed") << "2012-03-01" << "01-03-2012" << false;
    QTest::newRow("both malformed") << "x" << "y" << false;
    QTest::newRow("no such day") << "2012-03-01" << "2012-02-30" << false;
}

void TestUpdate::decision()
{
    QFETCH(QString, local);
    QFETCH(QString, published);
    QFETCH(bool, offered);
    QCOMPARE(UpdateDialog::isNewer(local, published), offered);
}

void TestUpdate::packageName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");
    QTest::newRow("zip") << "setup.zip" << "setup.pkg";
    QTest::newRow("pkg") << "setup.pkg" << "setup.pkg";
    QTest::newRow("upper case") << "SETUP.ZIP" << "SETUP.ZIP";
    QTest::newRow("every occurrence") << "a.zip.zip" << "a.pkg.pkg";
    QTest::newRow("inside") << "my.zipper.deb" << "my.pkgper.deb";
}

void TestUpdate::packageName()
{
    QFETCH(QString, name);
    QFETCH(QString, kept);
    QCOMPARE(UpdateDialog::packageNameFor(name), kept);
}

void TestUpdate::addresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("digest");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://example.org/Update.xml" << false << true;
    QTest::newRow("http without digest") << "http://example.org/a.zip" << false << false;
    QTest::newRow("http with digest") << "http://example.org/a.zip" << true << true;
    QTest::newRow("local server") << "http://127.0.0.1:8080/Update.xml" << false << true;
    QTest::newRow("file") << "file:///etc/passwd" << true << false;
    QTest::newRow("ftp") << "ftp://example.org/a.zip" << true << false;
    QTest::newRow("empty") << "" << true << false;
}

void TestUpdate::addresses()
{
    QFETCH(QString, url);
    QFETCH(bool, digest);
    QFETCH(bool, allowed);
    QCOMPARE(DownLoad::isAllowedAddress(QUrl(url), digest), allowed);
}

void TestUpdate::description_missingItemsReadEmpty()
{
    const QString path = appDir->filePath("d.xml");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<r><UpdateConfig><!-- first child is a comment --><A><v>1</v></A></UpdateConfig></r>");
    f.close();
    QStringList items;
    QVERIFY(UpdateDialog::readDescription(path, &items));
    QCOMPARE(items, QStringList({"", "", "", "", ""}));

    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<UpdateConfig><A><v>2.0</v><d>2020-01-01</d></A></UpdateConfig>");
    f.close();
    QVERIFY(UpdateDialog::readDescription(path, &items));
    QCOMPARE(items, QStringList({"2.0", "2020-01-01", "", "", ""}));

    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<UpdateConfig><A>");
    f.close();
    QVERIFY(!UpdateDialog::readDescription(path, &items));
}

void TestUpdate::check_offeredThenDownloadedAndVerified()
{
    LocalHttpServer server;
    const QByteArray package = QByteArray(100000, 'p');
    const QByteArray sha = QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex();
    const QByteArray published =
        description("2.0", "2012-03-02", server.url("/Update.xml"), server.url("/setup.zip"), sha);
    server.answers["/Update.xml"] = {200, published};
    server.answers["/setup.zip"] = {200, package};
    writeLocal(description("1.0", "2012-03-01", server.url("/Update.xml"), QString()));

    UpdateDialog dialog;
    QCOMPARE(dialog.versionText(), lang("version") + "1.0");
    QTRY_COMPARE(dialog.hintText(), lang("hint2"));
    QCOMPARE(dialog.buttonText(), lang("update"));

    QTest::mouseClick(dialog.findChild<QPushButton *>("UpdateBtn"), Qt::LeftButton);
    QVERIFY(!dialog.buttonEnabled());
    QTRY_COMPARE(dialog.buttonText(), lang("exit"));
    const QString saved = UpdateDialog::updateFolder() + "/setup.pkg";
    QCOMPARE(dialog.packagePath(), saved);
    QVERIFY(dialog.hintText().contains(QDir::toNativeSeparators(saved)));
    QFile got(saved);
    QVERIFY(got.open(QIODevice::ReadOnly));
    QCOMPARE(got.readAll(), package);
    QVERIFY(!QFile::exists(UpdateDialog::updateFolder() + "/setup.zip"));
    // The published description is the local one now.
    QFile local(UpdateDialog::updateFolder() + "/Update_mac.xml");
    QVERIFY(local.open(QIODevice::ReadOnly));
    QCOMPARE(local.readAll(), published);
    // Nothing else was left behind (no temporary files).
    QCOMPARE(QDir(UpdateDialog::updateFolder()).entryList(QDir::Files, QDir::Name),
             QStringList({"Update.xml", "Update_mac.xml", "setup.pkg"}));
}

void TestUpdate::check_tamperedPackageRefused()
{
    LocalHttpServer server;
    const QByteArray sha = QCryptographicHash::hash("the real one", QCryptographicHash::Sha256).toHex();
    server.answers["/Update.xml"] = {200, description("2.0", "2013-01-01", server.url("/Update.xml"),
                                                      server.url("/setup.zip"), sha)};
    server.answers["/setup.zip"] = {200, "a changed one"};
    const QByteArray before = description("1.0", "2012-03-01", server.url("/Update.xml"), QString());
    writeLocal(before);

    UpdateDialog dialog;
    QTRY_COMPARE(dialog.buttonText(), lang("update"));
    QTest::mouseClick(dialog.findChild<QPushButton *>("UpdateBtn"), Qt::LeftButton);
    QTRY_VERIFY(dialog.buttonEnabled());
    QVERIFY(dialog.hintText().startsWith(lang("mismatch")));
    QCOMPARE(dialog.buttonText(), lang("update"));
    QVERIFY(!QFile::exists(UpdateDialog::updateFolder() + "/setup.pkg"));
    QFile local(UpdateDialog::updateFolder() + "/Update_mac.xml");
    QVERIFY(local.open(QIODevice::ReadOnly));
    QCOMPARE(local.readAll(), before);
    QCOMPARE(QDir(UpdateDialog::updateFolder()).entryList(QDir::Files, QDir::Name),
             QStringList({"Update.xml", "Update_mac.xml"}));
}

void TestUpdate::check_errorStatusIsAFailure()
{
    LocalHttpServer server;
    // Plain http to another machine would need a digest; a local server
    // serving the package without one is allowed.
    server.answers["/Update.xml"] = {200, description("2.0", "2013-01-01", server.url("/Update.xml"),
                                                      server.url("/gone.zip"))};
    server.answers["/gone.zip"] = {500, "server error page"};
    writeLocal(description("1.0", "2012-03-01", server.url("/Update.xml"), QString()));
    UpdateDialog dialog;
    QTRY_COMPARE(dialog.buttonText(), lang("update"));
    QTest::mouseClick(dialog.findChild<QPushButton *>("UpdateBtn"), Qt::LeftButton);
    QTRY_VERIFY(dialog.buttonEnabled());
    QVERIFY(dialog.hintText().startsWith(lang("failed")));
    QCOMPARE(dialog.buttonText(), lang("update"));
    QVERIFY(!QFile::exists(UpdateDialog::updateFolder() + "/gone.pkg"));
    QVERIFY(server.requested.contains("/gone.zip"));
}

void TestUpdate::check_upToDateAndUnreadable()
{
    {
        LocalHttpServer server;
        server.answers["/Update.xml"] = {200, description("9.9", "2012-03-01", QString(), QString())};
        writeLocal(description("1.0", "2012-03-01", server.url("/Update.xml"), QString()));
        UpdateDialog dialog;
        QTRY_COMPARE(dialog.hintText(), lang("hint1"));
        QCOMPARE(dialog.buttonText(), lang("exit"));
    }
    {
        // An error page for the description: still "not found", and the
        // last good published copy is not replaced by the error page.
        LocalHttpServer server;
        writeLocal(description("1.0", "2012-03-01", server.url("/Update.xml"), QString()));
        UpdateDialog dialog;
        QTRY_VERIFY(server.requested.contains("/Update.xml"));
        QTest::qWait(200);
        QCOMPARE(dialog.hintText(), lang("nofind"));
        QCOMPARE(dialog.buttonText(), lang("exit"));
    }
}

void TestUpdate::check_noLocalDescriptionNoNetwork()
{
    LocalHttpServer server;
    UpdateDialog dialog;
    QCOMPARE(dialog.hintText(), lang("nofind"));
    QCOMPARE(dialog.versionText(), lang("nofind"));
    QCOMPARE(dialog.buttonText(), lang("exit"));
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>("UpdateBtn"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
