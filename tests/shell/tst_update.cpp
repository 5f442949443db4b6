/*
 * Runs the update dialog and its downloader against small HTTP servers inside the test process,
 * and checks what is offered, which addresses and sizes are accepted, and which files are left in
 * the update folder. A typical dialog test sets the server's answers, writes a local description
 * that points at that server, and only then builds the UpdateDialog, because the search starts
 * from the constructor. A click on UpdateBtn starts the package download; the outcome is read from
 * the dialog's texts, the files on disk and the server's list of requested paths. The rules for
 * dates, names, addresses and sizes are also tested directly, without a network. For a full disk
 * the program starts itself again as a child process whose files may not grow past a limit.
 */
#include "services/CMultiLanguage.h"
#include "shell/UpdateDialog.h"
#include "tests/common/TestAppDir.h"
#include "LocalHttpServer.h"
#include "tests/common/TestTiming.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QNetworkProxy>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// As first argument this makes main() run runChild() instead of the tests; downloadInChild()
// passes it, followed by the folder and the byte count.
const char *const ChildFlag = "--download-child";

// The values go into the XML unescaped, so an address holding & or < would make the description
// malformed.
QByteArray description(const QString &version, const QString &date, const QString &self,
                       const QString &package, const QByteArray &sha = QByteArray(),
                       const QString &size = QString(), int padding = 0)
{
    // The four values are filled in by one arg() call, so a percent sign followed by a digit
    // inside an address is not taken for a placeholder.
    QString xml = QStringLiteral("<?xml version=\"1.0\"?><UpdateConfig><Info><Version>%1</Version>"
                                 "<Date>%2</Date><Config>%3</Config><Package>%4</Package>")
                      .arg(version, date, self, package);
    // The reader goes by the position of the items, so a size without a digest still needs an
    // empty Sha256 element before it. With size "50000" and no digest the text is
    // <Sha256></Sha256><Size>50000</Size>.
    if (!sha.isEmpty() || !size.isEmpty())
        xml += QStringLiteral("<Sha256>%1</Sha256>").arg(QString::fromLatin1(sha));
    if (!size.isEmpty())
        xml += QStringLiteral("<Size>%1</Size>").arg(size);
    xml += QStringLiteral("</Info></UpdateConfig>");
    // The padding is a comment after the root element, so it makes the file larger without
    // changing any item. It adds one byte for each x and 7 for the comment marks.
    if (padding > 0)
        xml += QStringLiteral("<!--%1-->").arg(QString(padding, QLatin1Char('x')));
    return xml.toUtf8();
}

// The update folder's files, by name.
QStringList updateFiles()
{
    // Hidden files are listed too, so that a leftover temporary file with a leading dot is
    // noticed. Sorting by name lets the tests compare with a fixed list.
    return QDir(UpdateDialog::updateFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A missing or unreadable file gives an empty array, the same as an empty file, so callers compare
// with contents that are not empty.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every plain-http request of this process goes to `server` while it lives,
// so that it can play the part of other machines.
class ProxyThrough
{
public:
    // The application proxy is shared by the whole process, so the previous one is kept and put
    // back by the destructor. The port is read once here: the server must already be listening.
    explicit ProxyThrough(const LocalHttpServer &server)
        : old(QNetworkProxy::applicationProxy())
    {
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server.serverPort()));
    }
    ~ProxyThrough() { QNetworkProxy::setApplicationProxy(old); }

private:
    // The proxy in force before this object, restored when it goes.
    QNetworkProxy old;
};

// Counts the times a widget is shown.
class ShowCounter : public QObject
{
public:
    int shown = 0;

protected:
    // Works only after installEventFilter() on the widget; shows that happened before that are not
    // counted.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        // False passes the event on, so the watched widget behaves as it would without the
        // counter.
        return false;
    }
};

// The child's work: fetch a package from a server of its own into `folder`.
// 0 when it arrived, 1 when it could not be written whole, 2 for any other
// failure.
int runChild(const QString &folder, qint64 bytes)
{
    // The server and the download share this process and its event loop, so nothing arrives until
    // loop.exec() runs.
    LocalHttpServer server;
    server.answers["/setup.zip"] = {200, QByteArray(int(bytes), 'p')};
    DownLoad down;
    // Stays 3 when neither signal comes before the timer ends the loop, which keeps a timeout
    // apart from a reported failure.
    int result = 3;
    QEventLoop loop;
    QObject::connect(&down, &DownLoad::finish, &loop, [&] { result = 0; loop.quit(); });
    QObject::connect(&down, &DownLoad::failed, &loop, [&](DownLoad::Failure reason) {
        result = reason == DownLoad::NotWritten ? 1 : 2;
        loop.quit();
    });
    // A false return means that the download did not start, so the reason is asked for directly
    // and the loop is not entered. The size limit is twice the body, 800000 for 400000 bytes, so
    // that it does not stop the download.
    if (!down.load(server.url("/setup.zip"), nullptr, 0, folder, QStringLiteral("setup.pkg"), bytes * 2))
        return down.failure() == DownLoad::NotWritten ? 1 : 2;
    // Shorter than the 90 s the parent waits, so that a stuck child still ends by itself with an
    // exit code.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

// Exit code of a download in a child whose files stop at `limit` bytes
// (no limit when negative), as on a disk that fills up; -1 when the child
// did not end normally.
int downloadInChild(const QString &folder, qint64 bytes, qint64 limit)
{
    QProcess child;
    // The child's error output goes to that of the test run, where its messages can be read.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The modifier runs in the child between fork and exec. Both the file size limit and the
    // ignored signal survive exec, so they hold for the program started there, while the test
    // process keeps its own settings.
    child.setChildProcessModifier([limit] {
        if (limit < 0)
            return;
        // Writing past the limit raises SIGXFSZ, which would end the child by default. With the
        // signal ignored the write fails with an error instead, and the downloader gets to handle
        // it as it would on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit covers files only, not sockets, so the server in the child can still send the
        // whole body.
        const rlimit fsize{rlim_t(limit), rlim_t(limit)};
        setrlimit(RLIMIT_FSIZE, &fsize);
    });
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(ChildFlag), folder, QString::number(bytes)});
    // A child still running after 90 s gives -1 too; the QProcess destructor then kills it.
    if (!child.waitForFinished(90000) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
}

// Call this before building the dialog. A failing QVERIFY returns only from this helper: the
// failure is recorded, but the calling test goes on.
void writeLocal(const QByteArray &xml)
{
    // The application folder is new for each test, so the update folder may not be there yet.
    QDir().mkpath(UpdateDialog::updateFolder());
    QFile f(UpdateDialog::updateFolder() + "/Update_mac.xml");
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file is flushed and closed when f goes out of scope, so the text is on disk once the
    // call returns.
    f.write(xml);
}

QString lang(const char *key)
{
    return gLanguage->getLangStr("UpdateHint", key, "???");
}

} // namespace

// Qt Test calls each _data() slot first and then runs the slot of the same name once for each row,
// with init() and cleanup() around every row. No row therefore sees the files or the language of
// another.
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
    void redirectRule_data();
    void redirectRule();
    void announcedSize_data();
    void announcedSize();
    void description_missingItemsReadEmpty();
    void description_oversizedLocalFileRefused();

    void check_offeredThenDownloadedAndVerified();
    void check_tamperedPackageRefused();
    void check_errorStatusIsAFailure();
    void check_upToDateAndUnreadable();
    void check_noLocalDescriptionNoNetwork();

    void redirects_everyHopChecked_data();
    void redirects_everyHopChecked();
    void redirects_httpsNeverFallsBackToHttp_data();
    void redirects_httpsNeverFallsBackToHttp();
    void limits_descriptionCapped_data();
    void limits_descriptionCapped();
    void limits_packageSize_data();
    void limits_packageSize();
    void limits_packageWithoutAnnouncedSize_data();
    void limits_packageWithoutAnnouncedSize();
    void fullDisk_leavesNoCutFile_data();
    void fullDisk_leavesNoCutFile();

    void progress_notShownAgainAfterSlowFailure_data();
    void progress_notShownAgainAfterSlowFailure();
    void progress_textsFromLanguageFiles_data();
    void progress_textsFromLanguageFiles();
    void layout_titleInsideFrameAndNoRepeatedLine_data();
    void layout_titleInsideFrameAndNoRepeatedLine();

private:
    // Owned: made in init() and deleted in cleanup().
    TestAppDir *appDir = nullptr;
};

// The folder and the language object must both exist before a test builds a dialog or calls lang()
// or writeLocal().
void TestUpdate::init()
{
    appDir = new TestAppDir;
    QVERIFY(appDir->isValid());
    gLanguage = new CMultiLanguage;
    // 1033 is English, as the language rows further down name it. Tests of other languages change
    // it afterwards, before they build their dialog.
    gLanguage->setLangID(1033);
}

// Takes things down in the reverse order of init(). Clearing gLanguage keeps it from pointing at a
// deleted object between tests.
void TestUpdate::cleanup()
{
    delete gLanguage;
    gLanguage = nullptr;
    delete appDir;
}

// Each row gives a local and a published date. An offer needs a valid published date that is later
// than the local one, or a local one that cannot be read.
void TestUpdate::decision_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("published");
    QTest::addColumn<bool>("offered");
    QTest::newRow("a day later") << "2012-03-01" << "2012-03-02" << true;
    QTest::newRow("same day") << "2012-03-01" << "2012-03-01" << false;
    QTest::newRow("older published") << "2012-03-02" << "2012-03-01" << false;
    // Without a readable local date the published one counts as newer, so a damaged local file
    // does not block updates.
    QTest::newRow("local empty") << "" << "2012-03-01" << true;
    QTest::newRow("local malformed") << "2012/03/01" << "2012-03-01" << true;
    // The published date must be written year-month-day; one that is not is never offered, however
    // late it may be meant.
    QTest::newRow("published malformed") << "2012-03-01" << "01-03-2012" << false;
    QTest::newRow("both malformed") << "x" << "y" << false;
    // The form is right, but 30 February is no date, so it is treated like a malformed one.
    QTest::newRow("no such day") << "2012-03-01" << "2012-02-30" << false;
}

// isNewer() gets the two dates only; version numbers play no part in the decision.
void TestUpdate::decision()
{
    QFETCH(QString, local);
    QFETCH(QString, published);
    QFETCH(bool, offered);
    QCOMPARE(UpdateDialog::isNewer(local, published), offered);
}

// The kept name is the published one with ".zip" replaced by ".pkg" as plain text. The match is
// case-sensitive and not tied to the end of the name.
void TestUpdate::packageName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");
    QTest::newRow("zip") << "setup.zip" << "setup.pkg";
    QTest::newRow("pkg") << "setup.pkg" << "setup.pkg";
    QTest::newRow("upper case") << "SETUP.ZIP" << "SETUP.ZIP";
    QTest::newRow("every occurrence") << "a.zip.zip" << "a.pkg.pkg";
    // The ".zip" in the middle of the name is replaced as well, which leaves "my." + "pkg" +
    // "per.deb".
    QTest::newRow("inside") << "my.zipper.deb" << "my.pkgper.deb";
}

void TestUpdate::packageName()
{
    QFETCH(QString, name);
    QFETCH(QString, kept);
    QCOMPARE(UpdateDialog::packageNameFor(name), kept);
}

// https is allowed as it is, and plain http only with a digest or to this machine. Other schemes
// are refused even with a digest.
void TestUpdate::addresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("digest");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://example.org/Update.xml" << false << true;
    QTest::newRow("http without digest") << "http://example.org/a.zip" << false << false;
    QTest::newRow("http with digest") << "http://example.org/a.zip" << true << true;
    QTest::newRow("local server") << "http://127.0.0.1:8080/Update.xml" << false << true;
    // The digest is set here and in the two rows below, so the refusal comes from the address
    // itself.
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

// The target must pass the address rule after being resolved against the address it came from, and
// a chain that is on https must stay on https.
void TestUpdate::redirectRule_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("digest");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https to https elsewhere") << "https://a.example/U.xml" << "https://b.example/U.xml" << false << true;
    QTest::newRow("https to http") << "https://a.example/U.xml" << "http://a.example/U.xml" << false << false;
    // The target alone would be allowed with a digest, as in addresses_data(); it is refused
    // because the step leaves https.
    QTest::newRow("https to http with digest") << "https://a.example/p.zip" << "http://b.example/p.zip" << true << false;
    // A local server is no exception once the chain has been on https.
    QTest::newRow("https to local http") << "https://a.example/U.xml" << "http://127.0.0.1/U.xml" << false << false;
    QTest::newRow("local http to local http") << "http://127.0.0.1:8/U.xml" << "http://localhost:9/U.xml" << false << true;
    QTest::newRow("local http to remote http") << "http://127.0.0.1:8/U.xml" << "http://b.example/U.xml" << false << false;
    QTest::newRow("local http to remote http with digest") << "http://127.0.0.1:8/p.zip" << "http://b.example/p.zip" << true << true;
    QTest::newRow("http to https") << "http://127.0.0.1:8/U.xml" << "https://b.example/U.xml" << false << true;
    QTest::newRow("relative on https") << "https://a.example/x/U.xml" << "/y/U.xml" << false << true;
    QTest::newRow("relative on local http") << "http://127.0.0.1:8/U.xml" << "moved.xml" << false << true;
    QTest::newRow("scheme-relative to remote") << "http://127.0.0.1:8/U.xml" << "//b.example/U.xml" << false << false;
    QTest::newRow("to a file") << "https://a.example/U.xml" << "file:///etc/passwd" << true << false;
    QTest::newRow("to ftp") << "http://127.0.0.1:8/p.zip" << "ftp://b.example/p.zip" << true << false;
}

void TestUpdate::redirectRule()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, digest);
    QFETCH(bool, allowed);
    QCOMPARE(DownLoad::isAllowedRedirect(QUrl(from), QUrl(to), digest), allowed);
}

// -1 means that no size was announced and -2 that the text is not a byte count. They must stay
// apart: a package without a size may be fetched, while one with an unusable size is refused, as
// limits_packageSize() checks.
void TestUpdate::announcedSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("size");
    QTest::newRow("none") << "" << qint64(-1);
    QTest::newRow("blank") << "  " << qint64(-1);
    QTest::newRow("bytes") << "123456" << qint64(123456);
    QTest::newRow("spaces around") << " 42 " << qint64(42);
    // Zero is a real count and must not be mixed up with no size at all.
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("negative") << "-5" << qint64(-2);
    QTest::newRow("unit") << "12MB" << qint64(-2);
    QTest::newRow("fraction") << "1.5" << qint64(-2);
    // The largest 64-bit signed number is 9223372036854775807, so these twenty digits overflow and
    // count as unusable.
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << qint64(-2);
}

void TestUpdate::announcedSize()
{
    QFETCH(QString, text);
    QFETCH(qint64, size);
    QCOMPARE(UpdateDialog::announcedSize(text), size);
}

// Well-formed XML gives success and a list of six items, with empty strings for whatever is
// missing; only XML that cannot be parsed makes the read fail.
void TestUpdate::description_missingItemsReadEmpty()
{
    const QString path = appDir->filePath("d.xml");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // UpdateConfig is not the root here and begins with a comment. The read still succeeds, with
    // nothing found.
    f.write("<r><UpdateConfig><!-- first child is a comment --><A><v>1</v></A></UpdateConfig></r>");
    f.close();
    QStringList items;
    QVERIFY(UpdateDialog::readDescription(path, &items));
    QCOMPARE(items, QStringList({"", "", "", "", "", ""}));

    QVERIFY(f.open(QIODevice::WriteOnly));
    // The elements are called A, v and d, yet their texts arrive as the first two items: order
    // counts, not names. Opening the file for writing has cut off the earlier text.
    f.write("<UpdateConfig><A><v>2.0</v><d>2020-01-01</d></A></UpdateConfig>");
    f.close();
    QVERIFY(UpdateDialog::readDescription(path, &items));
    QCOMPARE(items, QStringList({"2.0", "2020-01-01", "", "", "", ""}));

    QVERIFY(f.open(QIODevice::WriteOnly));
    // The elements are never closed, so this is malformed and must be told apart from a
    // description with missing items.
    f.write("<UpdateConfig><A>");
    f.close();
    QVERIFY(!UpdateDialog::readDescription(path, &items));
}

// The size limit holds for a file on disk as well as for one fetched from a server.
void TestUpdate::description_oversizedLocalFileRefused()
{
    const QString path = appDir->filePath("d.xml");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The elements and comment marks take 151 bytes here, so padding of the full limit puts the
    // file 151 bytes over it.
    f.write(description("1.0", "2012-03-01", "", "", "", "", int(UpdateDialog::DescriptionLimit)));
    f.close();
    QStringList items;
    QVERIFY(QFileInfo(path).size() > UpdateDialog::DescriptionLimit);
    QVERIFY(!UpdateDialog::readDescription(path, &items));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // With 300 bytes less padding the file is 149 bytes under the limit, and its items must be
    // readable.
    f.write(description("1.0", "2012-03-01", "", "", "", "", int(UpdateDialog::DescriptionLimit) - 300));
    f.close();
    QVERIFY(QFileInfo(path).size() <= UpdateDialog::DescriptionLimit);
    QVERIFY(UpdateDialog::readDescription(path, &items));
    QCOMPARE(items.value(UpdateDialog::Date), "2012-03-01");
}

// The whole successful path: offer, click, download, check of the digest, and the new description
// taking the place of the local one.
void TestUpdate::check_offeredThenDownloadedAndVerified()
{
    LocalHttpServer server;
    const QByteArray package = QByteArray(100000, 'p');
    const QByteArray sha = QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex();
    // The published date is one day after the local one, which is what makes the dialog offer it.
    const QByteArray published =
        description("2.0", "2012-03-02", server.url("/Update.xml"), server.url("/setup.zip"), sha);
    server.answers["/Update.xml"] = {200, published};
    server.answers["/setup.zip"] = {200, package};
    // The address in the local description's Config element tells the dialog where to look for the
    // published one.
    writeLocal(description("1.0", "2012-03-01", server.url("/Update.xml"), QString()));

    UpdateDialog dialog;
    // The version line is filled from the local description during construction, before any answer
    // can arrive.
    QCOMPARE(dialog.versionText(), lang("version") + "1.0");
    QTRY_COMPARE_WITH_TIMEOUT(dialog.hintText(), lang("hint2"), 30000);
    QCOMPARE(dialog.buttonText(), lang("update"));

    QTest::mouseClick(dialog.findChild<QPushButton *>("UpdateBtn"), Qt::LeftButton);
    // Answers are handled in the event loop, which has not run since the click, so the button must
    // still be disabled here.
    QVERIFY(!dialog.buttonEnabled());
    QTRY_COMPARE(dialog.buttonText(), lang("exit"));
    // The package is fetched as setup.zip but kept as setup.pkg, following packageNameFor().
    const QString saved = UpdateDialog::updateFolder() + "/setup.pkg";
    QCOMPARE(dialog.packagePath(), saved);
    QVERIFY(dialog.hintText().contains(QDir::toNativeSeparators(saved)));
    QFile got(saved);
    QVERIFY(got.open(QIODevice::ReadOnly));
    QCOMPARE(got.readAll(), package);
    QVERIFY(!QFile::exists(UpdateDialog::updateFolder() + "/setup.zip"));
    // The published description is the local one now.
    QFile local(UpdateDialog::updateFolder() + "/Update_mac.xml");
    // With the new date stored locally, the next check compares against the version just fetched
    // and does not offer it again.
    QVERIFY(local.open(QIODevice::ReadOnly));
    QCOMPARE(local.readAll(), published);
    // Nothing else was left behind (no temporary files).
    QCOMPARE(QDir(UpdateDialog::updateFolder()).entryList(QDir::Files, QDir::Name),
             QStringList({"Update.xml", "Update_mac.xml", "setup.pkg"}));
}

// The digest belongs to other bytes than those served, so the download completes but must not be
// kept.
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
    // The button is enabled again once the download has ended, whether it worked or not, so this
    // waits for the end without assuming the result.
    QTRY_VERIFY(dialog.buttonEnabled());
    // Only the start is compared, because the hint may go on after the translated text.
    QVERIFY(dialog.hintText().startsWith(lang("mismatch")));
    QCOMPARE(dialog.buttonText(), lang("update"));
    QVERIFY(!QFile::exists(UpdateDialog::updateFolder() + "/setup.pkg"));
    // The local description must keep its old date, or the refused update would not be offered
    // another time.
    QFile local(UpdateDialog::updateFolder() + "/Update_mac.xml");
    QVERIFY(local.open(QIODevice::ReadOnly));
    QCOMPARE(local.readAll(), before);
    QCOMPARE(QDir(UpdateDialog::updateFolder()).entryList(QDir::Files, QDir::Name),
             QStringList({"Update.xml", "Update_mac.xml"}));
}

// An error status counts as a failure even when it comes with a body; otherwise the error page
// would be saved as the package.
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
    // Shows that the address was really asked for, so the failure came from the answer and not
    // from a refusal beforehand.
    QVERIFY(server.requested.contains("/gone.zip"));
}

void TestUpdate::check_upToDateAndUnreadable()
{
    {
        LocalHttpServer server;
        // Version 9.9 is above 1.0, but the dates are equal, so there is nothing to offer.
        server.answers["/Update.xml"] = {200, description("9.9", "2012-03-01", QString(), QString())};
        writeLocal(description("1.0", "2012-03-01", server.url("/Update.xml"), QString()));
        UpdateDialog dialog;
        QTRY_COMPARE_WITH_TIMEOUT(dialog.hintText(), lang("hint1"), 30000);
        QCOMPARE(dialog.buttonText(), lang("exit"));
    }
    {
        // An error page for the description: still "not found", and the
        // last good published copy is not replaced by the error page.
        LocalHttpServer server;
        // The server has no answer set for /Update.xml, so this description cannot be fetched.
        writeLocal(description("1.0", "2012-03-01", server.url("/Update.xml"), QString()));
        UpdateDialog dialog;
        // Waiting for the request first and a little longer for its answer makes sure the hint is
        // read after the result was handled.
        QTRY_VERIFY(server.requested.contains("/Update.xml"));
        QTest::qWait(200);
        QCOMPARE(dialog.hintText(), lang("nofind"));
        QCOMPARE(dialog.buttonText(), lang("exit"));
    }
}

// Without writeLocal() there is no address to ask, so the result is known as soon as the dialog is
// built.
void TestUpdate::check_noLocalDescriptionNoNetwork()
{
    LocalHttpServer server;
    UpdateDialog dialog;
    QCOMPARE(dialog.hintText(), lang("nofind"));
    // Said once, not repeated on the version line.
    QVERIFY(dialog.versionText().isEmpty());
    QCOMPARE(dialog.buttonText(), lang("exit"));
    // The dialog is shown first, so that being invisible afterwards proves that the click closed
    // it.
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>("UpdateBtn"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

void TestUpdate::redirects_everyHopChecked_data()
{
    // Each redirect is "from>to": from a path of the local server or a full
    // address of another machine, to a Location ("%1" is the local server).
    QTest::addColumn<bool>("package");
    QTest::addColumn<QStringList>("redirects");
    QTest::addColumn<QString>("final");
    QTest::addColumn<bool>("digest");
    QTest::addColumn<QString>("failure");

    const QString remoteXml = "http://updates.example/Update.xml";
    const QString remoteZip = "http://mirror.example/setup.zip";
    QTest::newRow("description, on to another machine")
        << false << QStringList{"/Update.xml>" + remoteXml} << remoteXml << false << "nofind";
    // The first hop is harmless and the second leaves this machine, so checking only the first
    // redirect would not be enough.
    QTest::newRow("description, on to another machine at the second hop")
        << false << QStringList{"/Update.xml>/moved.xml", "/moved.xml>" + remoteXml} << remoteXml << false
        << "nofind";
    QTest::newRow("description, hops on this machine")
        << false << QStringList{"/Update.xml>/moved.xml", "/moved.xml>%1/final.xml"} << "/final.xml" << false
        << "";
    // Here "final" is a path that nothing leads to; the chain has to be given up, and the dialog
    // must not hang.
    QTest::newRow("description, endless") << false << QStringList{"/Update.xml>/Update.xml"} << "/never.xml"
                                           << false << "nofind";
    QTest::newRow("package without digest, on to another machine")
        << true << QStringList{"/setup.zip>" + remoteZip} << remoteZip << false << "refused";
    QTest::newRow("package without digest, on to another machine at the second hop")
        << true << QStringList{"/setup.zip>/mirror/setup.zip", "/mirror/setup.zip>" + remoteZip} << remoteZip
        << false << "refused";
    // The digest makes up for the unprotected route, so this remote target is allowed and must be
    // reached.
    QTest::newRow("package with digest, on to another machine")
        << true << QStringList{"/setup.zip>" + remoteZip} << remoteZip << true << "";
    QTest::newRow("package without digest, hops on this machine")
        << true << QStringList{"/setup.zip>/mirror/setup.zip", "/mirror/setup.zip>%1/final.zip"} << "/final.zip"
        << false << "";
}

// One body serves both kinds of row: "package" decides whether the redirects stand before the
// description or before the package.
void TestUpdate::redirects_everyHopChecked()
{
    QFETCH(bool, package);
    QFETCH(QStringList, redirects);
    QFETCH(QString, final);
    QFETCH(bool, digest);
    QFETCH(QString, failure);

    LocalHttpServer server;
    // A request sent through an HTTP proxy names the full address, so the server can answer for
    // updates.example and mirror.example under those addresses. Nothing leaves the machine.
    const ProxyThrough proxy(server);
    const QString base = server.url(QString());
    for (const QString &hop : redirects) {
        // For "/moved.xml>%1/final.xml" the server answers /moved.xml with status 302 and a
        // Location of its own base address followed by /final.xml. The addresses themselves must
        // not contain ">".
        const QStringList parts = hop.split('>');
        LocalHttpServer::Answer a;
        a.status = 302;
        a.location = QString(parts.at(1)).replace("%1", base).toLatin1();
        server.answers[parts.at(0)] = a;
    }
    const QByteArray body(20000, 'p');
    // An empty digest makes description() leave the Sha256 element out.
    const QByteArray sha = digest ? QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() : QByteArray();
    const QByteArray offer =
        description("2.0", "2013-01-01", server.url("/Update.xml"), server.url("/setup.zip"), sha);
    // In a package row the description is served directly and the end of the chain holds the
    // package; in the other rows the end of the chain holds the description.
    if (package) {
        server.answers["/Update.xml"] = {200, offer};
        server.answers[final] = {200, body};
    } else {
        server.answers[final] = {200, offer};
    }
    const QByteArray before = description("1.0", "2012-03-01", server.url("/Update.xml"), QString());
    writeLocal(before);

    UpdateDialog dialog;
    if (!package) {
        if (failure.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(dialog.hintText(), lang("hint2"), 30000);
            QCOMPARE(server.requested.count(final), 1);
        } else {
            // The progress box closes when the search has ended, so the hint is compared only
            // after that.
            QTRY_VERIFY(!dialog.findChild<QProgressDialog *>()->isVisible());
            QCOMPARE(dialog.hintText(), lang("nofind"));
            QCOMPARE(dialog.buttonText(), lang("exit"));
            // A refused description must not leave a published copy behind.
            QVERIFY(!QFile::exists(UpdateDialog::updateFolder() + "/Update.xml"));
        }
    } else {
        QTRY_COMPARE(dialog.buttonText(), lang("update"));
        QTest::mouseClick(dialog.findChild<QPushButton *>("UpdateBtn"), Qt::LeftButton);
        QTRY_VERIFY(dialog.buttonEnabled());
        if (failure.isEmpty()) {
            QCOMPARE(dialog.buttonText(), lang("exit"));
            QCOMPARE(fileBytes(UpdateDialog::updateFolder() + "/setup.pkg"), body);
            // Each hop is asked once: a redirect followed twice fetches twice.
            QCOMPARE(server.requested.count(final), 1);
        } else {
            QVERIFY2(dialog.hintText().startsWith(lang(qPrintable(failure))), qPrintable(dialog.hintText()));
            QCOMPARE(dialog.buttonText(), lang("update"));
            QCOMPARE(fileBytes(UpdateDialog::updateFolder() + "/Update_mac.xml"), before);
            // The description was fetched without trouble and stays; there must be no package and
            // no temporary file, hidden or not.
            QCOMPARE(updateFiles(), QStringList({"Update.xml", "Update_mac.xml"}));
        }
    }
    // A refused address is never asked for.
    QCOMPARE(server.requested.contains(final), failure.isEmpty());
}

// Here the chain starts on a real https server, which the plain http servers of
// redirects_everyHopChecked() cannot cover.
void TestUpdate::redirects_httpsNeverFallsBackToHttp_data()
{
    QTest::addColumn<bool>("package");
    QTest::addColumn<QString>("location"); // %1 the https server, %2 the http one
    QTest::addColumn<bool>("reached");
    QTest::newRow("description, https to https") << false << "%1/final.xml" << true;
    QTest::newRow("description, https to http on this machine") << false << "%2/final.xml" << false;
    QTest::newRow("package, https to https") << true << "%1/final.zip" << true;
    // The digest matches the body, so only the step down to http can be the reason for the
    // refusal.
    QTest::newRow("package with digest, https to http") << true << "%2/final.zip" << false;
}

void TestUpdate::redirects_httpsNeverFallsBackToHttp()
{
    QFETCH(bool, package);
    QFETCH(QString, location);
    QFETCH(bool, reached);

    // The certificate must be trusted before the first connection, or every https request would
    // fail and the refused rows would prove nothing.
    LocalHttpServer::trustTestCertificate();
    LocalHttpServer secure;
    secure.useTls();
    LocalHttpServer plain;
    // Only one of the two placeholders is in each row, so the result points either at the https
    // server or at the plain one.
    const QString to = QString(location)
                           .replace("%1", secure.url(QString()))
                           .replace("%2", plain.url(QString()));
    const QString finalPath = QUrl(to).path();
    // A reference to the server that the redirect names, so the answer and the later check of its
    // requests concern the same one.
    LocalHttpServer &finalServer = to.startsWith("https:") ? secure : plain;

    const QByteArray body(20000, 'p');
    const QByteArray sha = QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
    const QByteArray offer =
        description("2.0", "2013-01-01", secure.url("/Update.xml"), secure.url("/setup.zip"), sha);
    LocalHttpServer::Answer hop;
    hop.status = 301;
    hop.location = to.toLatin1();
    if (package) {
        secure.answers["/Update.xml"] = {200, offer};
        secure.answers["/setup.zip"] = hop;
        finalServer.answers[finalPath] = {200, body};
    } else {
        secure.answers["/Update.xml"] = hop;
        finalServer.answers[finalPath] = {200, offer};
    }
    writeLocal(description("1.0", "2012-03-01", secure.url("/Update.xml"), QString()));

    UpdateDialog dialog;
    if (!package) {
        if (reached) {
            QTRY_COMPARE_WITH_TIMEOUT(dialog.hintText(), lang("hint2"), 30000);
        } else {
            QTRY_VERIFY(!dialog.findChild<QProgressDialog *>()->isVisible());
            QCOMPARE(dialog.hintText(), lang("nofind"));
        }
    } else {
        QTRY_COMPARE(dialog.buttonText(), lang("update"));
        QTest::mouseClick(dialog.findChild<QPushButton *>("UpdateBtn"), Qt::LeftButton);
        QTRY_VERIFY(dialog.buttonEnabled());
        if (reached) {
            QCOMPARE(fileBytes(UpdateDialog::updateFolder() + "/setup.pkg"), body);
        } else {
            QVERIFY2(dialog.hintText().startsWith(lang("refused")), qPrintable(dialog.hintText()));
            QVERIFY(!QFile::exists(UpdateDialog::updateFolder() + "/setup.pkg"));
        }
    }
    // The first address was asked, so the redirect really was received. Whether the second server
    // was asked then shows whether it was followed.
    QVERIFY(secure.requested.contains(package ? "/setup.zip" : "/Update.xml"));
    QCOMPARE(finalServer.requested.contains(finalPath), reached);
}

// The padding is only part of the body: limit - 400 leaves room for the elements and addresses,
// while a padding of the full limit is over it by itself.
void TestUpdate::limits_descriptionCapped_data()
{
    QTest::addColumn<int>("padding");
    QTest::addColumn<bool>("withLength");
    QTest::addColumn<bool>("accepted");
    const int limit = int(UpdateDialog::DescriptionLimit);
    QTest::newRow("a few lines") << 0 << true << true;
    QTest::newRow("just under the limit") << limit - 400 << true << true;
    // Without a length in the answer the size is known only by counting the bytes as they arrive,
    // so both ways need their own rows.
    QTest::newRow("just under the limit, no length given") << limit - 400 << false << true;
    QTest::newRow("over the limit") << limit << true << false;
    QTest::newRow("over the limit, no length given") << limit << false << false;
    QTest::newRow("far over the limit, no length given") << 16 * 1024 * 1024 << false << false;
}

// Checks that the copy from an earlier search is replaced as a whole or not touched at all.
void TestUpdate::limits_descriptionCapped()
{
    QFETCH(int, padding);
    QFETCH(bool, withLength);
    QFETCH(bool, accepted);

    LocalHttpServer server;
    LocalHttpServer::Answer a;
    a.body = description("2.0", "2013-01-01", server.url("/Update.xml"), QString(), "", "", padding);
    a.withLength = withLength;
    server.answers["/Update.xml"] = a;
    writeLocal(description("1.0", "2012-03-01", server.url("/Update.xml"), QString()));
    // What an earlier check fetched stays unless a whole new one arrives.
    const QByteArray earlier = description("1.5", "2012-06-01", QString(), QString());
    QFile old(UpdateDialog::updateFolder() + "/Update.xml");
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(earlier);
    old.close();

    UpdateDialog dialog;
    // The box closes after success and after failure, so the wait serves both kinds of row.
    QTRY_VERIFY(!dialog.findChild<QProgressDialog *>()->isVisible());
    if (accepted) {
        QTRY_COMPARE_WITH_TIMEOUT(dialog.hintText(), lang("hint2"), 30000);
        QCOMPARE(fileBytes(UpdateDialog::updateFolder() + "/Update.xml"), a.body);
    } else {
        QCOMPARE(dialog.hintText(), lang("nofind"));
        QCOMPARE(dialog.buttonText(), lang("exit"));
        QCOMPARE(fileBytes(UpdateDialog::updateFolder() + "/Update.xml"), earlier);
    }
    // The file list is the same for both outcomes, so no temporary file may remain even when the
    // transfer is broken off.
    QCOMPARE(updateFiles(), QStringList({"Update.xml", "Update_mac.xml"}));
}

// An announced size must be met exactly: one byte more is "toolarge", one byte less is "failed".
// The column "asked" tells whether the package should be requested at all.
void TestUpdate::limits_packageSize_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("announced");
    QTest::addColumn<bool>("withLength");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("asked");
    QTest::newRow("as announced") << 50000 << "50000" << true << "" << true;
    QTest::newRow("as announced, no length given") << 50000 << "50000" << false << "" << true;
    QTest::newRow("more than announced") << 50001 << "50000" << true << "toolarge" << true;
    QTest::newRow("more than announced, no length given") << 90000 << "50000" << false << "toolarge" << true;
    QTest::newRow("less than announced") << 49999 << "50000" << true << "failed" << true;
    QTest::newRow("less than announced, no length given") << 49999 << "50000" << false << "failed" << true;
    // announcedSize() gives -2 for this text, so the package is refused before any request,
    // although the body has the size that was meant.
    QTest::newRow("announced size not a byte count") << 50000 << "50 kB" << true << "failed" << false;
    // One byte above the limit is enough to refuse it from the description alone; the 50000 bytes
    // on the server are never sent.
    QTest::newRow("announced beyond the package limit")
        << 50000 << QString::number(UpdateDialog::PackageLimit + 1) << true << "toolarge" << false;
}

// No digest is given, which is allowed for a local server, so the size is the only thing that can
// fail here.
void TestUpdate::limits_packageSize()
{
    QFETCH(int, bytes);
    QFETCH(QString, announced);
    QFETCH(bool, withLength);
    QFETCH(QString, failure);
    QFETCH(bool, asked);

    LocalHttpServer server;
    const QByteArray body(bytes, 'p');
    server.answers["/Update.xml"] = {
        200, description("2.0", "2013-01-01", server.url("/Update.xml"), server.url("/setup.zip"), "", announced)};
    LocalHttpServer::Answer a;
    a.body = body;
    a.withLength = withLength;
    server.answers["/setup.zip"] = a;
    const QByteArray before = description("1.0", "2012-03-01", server.url("/Update.xml"), QString());
    writeLocal(before);

    UpdateDialog dialog;
    QTRY_COMPARE(dialog.buttonText(), lang("update"));
    QTest::mouseClick(dialog.findChild<QPushButton *>("UpdateBtn"), Qt::LeftButton);
    QTRY_VERIFY(dialog.buttonEnabled());
    if (failure.isEmpty()) {
        QCOMPARE(dialog.buttonText(), lang("exit"));
        QCOMPARE(fileBytes(UpdateDialog::updateFolder() + "/setup.pkg"), body);
    } else {
        QVERIFY2(dialog.hintText().startsWith(lang(qPrintable(failure))), qPrintable(dialog.hintText()));
        QCOMPARE(dialog.buttonText(), lang("update"));
        QCOMPARE(fileBytes(UpdateDialog::updateFolder() + "/Update_mac.xml"), before);
        QCOMPARE(updateFiles(), QStringList({"Update.xml", "Update_mac.xml"}));
    }
    // For the two rows refused beforehand this shows that no request was sent.
    QCOMPARE(server.requested.contains("/setup.zip"), asked);
}

// The limit handed to load() is 100000, so the rows stand exactly at it, one byte over and far
// over.
void TestUpdate::limits_packageWithoutAnnouncedSize_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("withLength");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("at the limit") << 100000 << true << true;
    QTest::newRow("at the limit, no length given") << 100000 << false << true;
    QTest::newRow("a byte over") << 100001 << true << false;
    QTest::newRow("a byte over, no length given") << 100001 << false << false;
    QTest::newRow("far over, no length given") << 8 * 1024 * 1024 << false << false;
}

// Uses DownLoad without the dialog. The last argument of load() is an upper limit, not an expected
// size.
void TestUpdate::limits_packageWithoutAnnouncedSize()
{
    QFETCH(int, bytes);
    QFETCH(bool, withLength);
    QFETCH(bool, accepted);

    LocalHttpServer server;
    LocalHttpServer::Answer a;
    a.body = QByteArray(bytes, 'p');
    a.withLength = withLength;
    server.answers["/setup.zip"] = a;
    QTemporaryDir folder;
    const QString target = folder.filePath("setup.pkg");
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // An older file under the target name shows whether a failed download destroys it before
        // the new one is complete.
        f.write("the package fetched before");
    }

    DownLoad down;
    // Both spies must be connected before load(), so that no signal is missed.
    QSignalSpy finished(&down, &DownLoad::finish);
    QSignalSpy failed(&down, &DownLoad::failed);
    QVERIFY(down.load(server.url("/setup.zip"), nullptr, 0, folder.path(), "setup.pkg", 100000));
    QTRY_VERIFY(!down.isRunning());
    // Exactly one of the two signals must come, and only once.
    QCOMPARE(finished.count(), accepted ? 1 : 0);
    QCOMPARE(failed.count(), accepted ? 0 : 1);
    if (accepted) {
        QCOMPARE(fileBytes(target), a.body);
    } else {
        QCOMPARE(failed.at(0).at(0).value<DownLoad::Failure>(), DownLoad::TooLarge);
        QCOMPARE(fileBytes(target), QByteArray("the package fetched before"));
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"setup.pkg"});
}

// The two rows stop the file at 200000 and at 399999 of its 400000 bytes. A failure in the last
// bytes may show only when buffered data is flushed at the end.
void TestUpdate::fullDisk_leavesNoCutFile_data()
{
    QTest::addColumn<bool>("lastBytes"); // the disk fills in the last bytes, else half-way
    QTest::newRow("full half-way") << false;
    QTest::newRow("full at the last bytes") << true;
}

void TestUpdate::fullDisk_leavesNoCutFile()
{
    QFETCH(bool, lastBytes);
    const qint64 bytes = 400000;

    QTemporaryDir roomy;
    // A run without a limit must succeed first; otherwise the failure below could come from the
    // child itself and not from the limit.
    QCOMPARE(downloadInChild(roomy.path(), bytes, -1), 0);
    QCOMPARE(QFileInfo(roomy.filePath("setup.pkg")).size(), bytes);

    QTemporaryDir dir;
    const QByteArray old("the package fetched before");
    {
        QFile f(dir.filePath("setup.pkg"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    // Exit code 1 is the one for a package that could not be written; 2, 3 or -1 would mean that
    // something else went wrong.
    QCOMPARE(downloadInChild(dir.path(), bytes, lastBytes ? bytes - 1 : bytes / 2), 1);
    QCOMPARE(fileBytes(dir.filePath("setup.pkg")), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"setup.pkg"});
}

// Each row ends without a usable description: two by status, one with an empty body under status
// 200.
void TestUpdate::progress_notShownAgainAfterSlowFailure_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("not found, empty page") << 404 << QByteArray();
    QTest::newRow("not found, with a page") << 404 << QByteArray("not here");
    QTest::newRow("empty description") << 200 << QByteArray();
}

// A progress box that closes early must not be opened again by its own delayed show, so the test
// watches it for longer than that delay.
void TestUpdate::progress_notShownAgainAfterSlowFailure()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // A server that answers only after a while.
    LocalHttpServer server;
    LocalHttpServer::Answer slow;
    slow.status = status;
    slow.body = body;
    slow.type = "text/plain";
    // Longer than an instant answer but shorter than the 4 s delay, so the result comes while the
    // delayed show could still be pending.
    slow.delayMs = 1500;
    server.answers["/Update.xml"] = slow;
    writeLocal(description("1.0", "2012-03-01", server.url("/Update.xml"), QString()));

    UpdateDialog dialog;
    dialog.show();
    auto *progress = dialog.findChild<QProgressDialog *>();
    QVERIFY(progress);
    QVERIFY(progress->isVisible());
    ShowCounter counter;
    // Installed after the box is already visible, so that first show is not counted.
    progress->installEventFilter(&counter);
    QTRY_VERIFY_WITH_TIMEOUT(!progress->isVisible(), 10000);
    QVERIFY(server.requested.contains("/Update.xml"));
    // Longer than the progress dialog waits before it shows itself (4 s):
    // once the result is there, the box stays closed.
    const int showsAtResult = counter.shown;
    QTest::qWait(5000);
    QCOMPARE(counter.shown, showsAtResult);
    QVERIFY(!progress->isVisible());
    QCOMPARE(dialog.hintText(), lang("nofind"));
}

void TestUpdate::progress_textsFromLanguageFiles_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << 1033;
    QTest::newRow("Simplified Chinese") << 2052;
    QTest::newRow("Traditional Chinese") << 1028;
}

// The 300 ms delays keep each progress box open long enough for its texts to be read.
void TestUpdate::progress_textsFromLanguageFiles()
{
    QFETCH(int, language);
    // The language must be chosen before the dialog is built, because the search box already has
    // its texts when the constructor returns.
    gLanguage->setLangID(language);
    for (const char *key : {"searchtitle", "searching", "downloadtitle", "downloading", "cancel"})
        QVERIFY2(lang(key) != "???", key);

    LocalHttpServer server;
    LocalHttpServer::Answer offer;
    offer.body = description("2.0", "2013-01-01", server.url("/Update.xml"), server.url("/setup.zip"));
    offer.delayMs = 300;
    server.answers["/Update.xml"] = offer;
    LocalHttpServer::Answer package;
    package.body = "package";
    package.delayMs = 300;
    server.answers["/setup.zip"] = package;
    writeLocal(description("1.0", "2012-03-01", server.url("/Update.xml"), QString()));

    UpdateDialog dialog;
    // Only the search box exists at this point, so the lookup without a name is unambiguous.
    auto *search = dialog.findChild<QProgressDialog *>();
    QVERIFY(search);
    QCOMPARE(search->windowTitle(), lang("searchtitle"));
    QCOMPARE(search->labelText(), lang("searching"));
    QCOMPARE(search->findChild<QPushButton *>()->text(), lang("cancel"));

    QTRY_COMPARE(dialog.buttonText(), lang("update"));
    QTest::mouseClick(dialog.findChild<QPushButton *>("UpdateBtn"), Qt::LeftButton);
    const QList<QProgressDialog *> boxes = dialog.findChildren<QProgressDialog *>();
    QCOMPARE(boxes.size(), 2);
    // The search box is still a child of the dialog when the download box is added, so the new one
    // is found by being the other pointer.
    QProgressDialog *download = boxes.at(0) == search ? boxes.at(1) : boxes.at(0);
    QVERIFY(download->isVisible());
    QCOMPARE(download->windowTitle(), lang("downloadtitle"));
    // The label shows the name from the address, setup.zip, not the name setup.pkg under which it
    // is saved.
    QCOMPARE(download->labelText(), lang("downloading").arg("setup.zip"));
    QCOMPARE(download->findChild<QPushButton *>()->text(), lang("cancel"));
    QTRY_COMPARE(dialog.buttonText(), lang("exit"));
}

// Every language is tried with both reasons for a "not found" message, since the length of the
// texts affects the layout.
void TestUpdate::layout_titleInsideFrameAndNoRepeatedLine_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("haveLocal");
    for (const auto &l : {qMakePair(1033, "English"), qMakePair(2052, "Simplified Chinese"),
                          qMakePair(1028, "Traditional Chinese")}) {
        QTest::newRow(qPrintable(QString("%1, no local description").arg(l.second))) << l.first << false;
        QTest::newRow(qPrintable(QString("%1, description unreadable").arg(l.second))) << l.first << true;
    }
}

// In both kinds of row the search ends without a result: either no local description is written or
// the server has no answer for its address.
void TestUpdate::layout_titleInsideFrameAndNoRepeatedLine()
{
    QFETCH(int, language);
    QFETCH(bool, haveLocal);
    gLanguage->setLangID(language);
    LocalHttpServer server;
    if (haveLocal)
        writeLocal(description("1.0", "2012-03-01", server.url("/Update.xml"), QString()));

    UpdateDialog dialog;
    dialog.show();
    // The geometry is settled only once the window has been laid out and shown, so nothing is
    // measured before that.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, kWindowWaitMs));
    if (haveLocal)
        QTRY_VERIFY(!dialog.findChild<QProgressDialog *>()->isVisible());

    // Counts every visible label with this text, so a repeat on the version line or elsewhere
    // would give 2.
    int shown = 0;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (label->isVisible() && label->text() == lang("nofind"))
            ++shown;
    QCOMPARE(shown, 1);

    auto *frame = dialog.findChild<QFrame *>("BackFrame");
    auto *group = dialog.findChild<QGroupBox *>("UpdateInfo");
    auto *version = dialog.findChild<QLabel *>("VersionLabel");
    auto *hint = dialog.findChild<QLabel *>("HintLabel");
    QVERIFY(frame && group && version && hint);
    // The title of a group box is no widget of its own. Its rectangle is asked from the style,
    // with the option filled in as the box would do for drawing.
    QStyleOptionGroupBox opt;
    opt.initFrom(group);
    opt.text = group->title();
    opt.textAlignment = group->alignment();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (group->isFlat())
        opt.features |= QStyleOptionFrame::Flat;
    // The result is in the coordinates of the group box, so it is moved by group->pos() before it
    // is compared with the frame around it.
    const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
    QVERIFY(!title.isEmpty());
    // The title stays off the frame's border and off the lines below it.
    QVERIFY2(frame->contentsRect().contains(title.translated(group->pos())),
             qPrintable(QString("title at %1,%2 in a frame whose inside starts at %3,%4")
                            .arg(title.x() + group->x())
                            .arg(title.y() + group->y())
                            .arg(frame->contentsRect().x())
                            .arg(frame->contentsRect().y())));
    // The title and the label geometries are compared without conversion, which presumes that the
    // labels are direct children of the group box.
    QVERIFY(!title.intersects(version->geometry()));
    QVERIFY(!version->geometry().intersects(hint->geometry()));
}

// Written out instead of using QTEST_MAIN, because the same program must also serve as the child.
// The child needs the application object too, for its event loop.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Four arguments are the program name, the flag, the folder and the byte count; any other
    // command line goes to Qt Test.
    if (argc == 4 && qstrcmp(argv[1], ChildFlag) == 0)
        return runChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong());
    TestUpdate test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_update.moc"
