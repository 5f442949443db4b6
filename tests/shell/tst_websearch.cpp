/*
 * Checks the web search panel, both its address and geometry rules and the live widget with a real
 * web engine. The rule tests are table driven and call static functions of CWebSearchLink without
 * any window. The two panel tests load pages from a local HTTP server, so they need no outside
 * network, and they poll with timeouts because page loads finish asynchronously. The settings
 * file, the server and the global gLanguage are set up once before the tests and shared by them.
 */
#include "ShellFakes.h"

#include "services/CMultiLanguage.h"
#include "ui/CWebSearchLink.h"
#include "shell/MainWindow.h"
#include "tests/common/TestAppDir.h"
#include "LocalHttpServer.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineView>
#include <QtTest>

// QtTest runs the private slots in declaration order, with initTestCase first and cleanupTestCase
// last. A slot ending in _data fills the table for the slot of the same name, which then runs once
// per row.
class TestWebSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void goRule_data();
    void goRule();
    void onlyWebAddresses_data();
    void onlyWebAddresses();
    void floatingGeometry_data();
    void floatingGeometry();
    void panel_madeOnFirstUseAndLoadsLocalPage();
    void panel_failedLoadKeepsThePanel();

private:
    TestAppDir *appDir = nullptr;
    LocalHttpServer *server = nullptr;
};

void TestWebSearch::initTestCase()
{
    appDir = new TestAppDir;
    QVERIFY(appDir->isValid());
    gLanguage = new CMultiLanguage;
    gLanguage->setLangID(1033);
    server = new LocalHttpServer;
    // The page has no title element on purpose of the check below: the engine then reports the
    // address without its scheme as the title.
    const QByteArray page = "<html><body><h1>Lesson pictures</h1></body></html>";
    server->answers["/start"] = {200, page, "text/html"};
    server->answers["/lesson"] = {200, page, "text/html"};
    QSettings ini(appDir->filePath("WebInfo.ini"), QSettings::IniFormat);
    // The start page must point at the local server before a panel is made. The value reaches the
    // file at the latest when ini goes out of scope at the end of this function.
    ini.setValue("WebSearch/StartPage", server->url("/start"));
}

void TestWebSearch::cleanupTestCase()
{
    delete server;
    delete gLanguage;
    // The global outlives this object, so it must not keep pointing at freed memory.
    gLanguage = nullptr;
    delete appDir;
}

void TestWebSearch::goRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("loaded");
    QTest::newRow("no scheme") << "example.org/pics" << "http://example.org/pics";
    QTest::newRow("short") << "a.b" << "http://a.b";
    // The scheme is matched without regard to case, and the typed capitals are kept as they are.
    QTest::newRow("http in capitals") << "HTTP://Example.org" << "HTTP://Example.org";
    QTest::newRow("https kept") << "https://example.org" << "https://example.org";
    QTest::newRow("spaces around") << "  example.org  " << "http://example.org";
    // Only http and https count as a scheme here. Anything else gets the http prefix, so a typed
    // file address is not passed on as a file address.
    QTest::newRow("other scheme") << "file:///etc/passwd" << "http://file:///etc/passwd";
}

void TestWebSearch::goRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, loaded);
    QCOMPARE(CWebSearchLink::goAddress(typed), loaded);
}

void TestWebSearch::onlyWebAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("web");
    QTest::newRow("http") << "http://example.org" << true;
    // QUrl lowercases the scheme when it parses, so capitals make no difference.
    QTest::newRow("https") << "HTTPS://example.org" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("data") << "data:text/html,hi" << false;
    QTest::newRow("empty") << "" << false;
}

void TestWebSearch::onlyWebAddresses()
{
    QFETCH(QString, url);
    QFETCH(bool, web);
    QCOMPARE(CWebSearchLink::isWebAddress(QUrl(url)), web);
}

void TestWebSearch::floatingGeometry_data()
{
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<QRect>("panel");
    // The panel takes three quarters of the desktop and is centred: 1280 * 3 / 4 = 960, and (1280
    // - 960) / 2 = 160 for the left edge.
    QTest::newRow("1280x800") << QSize(1280, 800) << QRect(160, 100, 960, 600);
    // Fractions are dropped: 1366 * 3 / 4 = 1024.5 gives 1024, and (1366 - 1024) / 2 = 171.
    QTest::newRow("1366x768") << QSize(1366, 768) << QRect(171, 96, 1024, 576);
}

void TestWebSearch::floatingGeometry()
{
    QFETCH(QSize, desktop);
    QFETCH(QRect, panel);
    QCOMPARE(CWebSearchLink::floatingGeometry(desktop), panel);
}

void TestWebSearch::panel_madeOnFirstUseAndLoadsLocalPage()
{
    // Locals are destroyed in reverse order, so the window goes before the link it points to, and
    // the link before its log.
    CallLog log;
    FakeLink link{&log};
    MainWindow w;
    w.setManagerLink(&link);
    QVERIFY(!w.embeddedWebSearch());
    QVERIFY(w.findChildren<QWebEngineView *>().isEmpty());

    // A web link of a document that is not a web address opens nothing.
    RUIMSG local(1, 81);
    local.text = QStringLiteral("file:///etc/passwd");
    w.ReceiveMessage(local);
    QVERIFY(!w.embeddedWebSearch());

    // Same message numbers as above, so the text alone decides whether a panel is made.
    RUIMSG msg(1, 81);
    msg.text = server->url("/lesson");
    w.ReceiveMessage(msg);
    CWebSearchLink *panel = w.embeddedWebSearch();
    QVERIFY(panel);
    auto *view = panel->widget()->findChild<QWebEngineView *>("webView");
    auto *address = panel->widget()->findChild<QLineEdit *>("edtUrl");
    // A failed QVERIFY returns from the test, which protects the pointer uses below.
    QVERIFY(view && address);
    QTRY_COMPARE_WITH_TIMEOUT(panel->getUrl(), server->url("/lesson"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("127.0.0.1:%1/lesson").arg(server->serverPort()), 20000);
    QCOMPARE(address->text(), server->url("/lesson"));

    // A press in the page reaches the hand-over through the view's input
    // child, which is not a direct child of the panel.
    w.show();
    // The engine creates its input widget late, so the focus proxy can still be null here.
    QTRY_VERIFY_WITH_TIMEOUT(view->focusProxy(), 20000);
    QTest::mousePress(view->focusProxy(), Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseRelease(view->focusProxy(), Qt::LeftButton, {}, QPoint(30, 30));
    QTest::qWait(200);

    // Refused in the panel too.
    panel->toOpenUrl(QStringLiteral("file:///etc/passwd"));
    QCOMPARE(address->text(), server->url("/lesson"));

    // The floating panel hands its page back to the embedded one on closing.
    w.toCreateWebSearchFrm();
    CWebSearchLink *floating = w.floatingWebSearch();
    QVERIFY(floating);
    // The embedded panel is still on /lesson, so finding /start there later shows that the address
    // was handed over.
    floating->toOpenUrl(server->url("/start"));
    QTRY_COMPARE_WITH_TIMEOUT(floating->getUrl(), server->url("/start"), 20000);
    floating->widget()->close();
    QTRY_VERIFY(!w.floatingWebSearch());
    QTRY_COMPARE_WITH_TIMEOUT(panel->getUrl(), server->url("/start"), 20000);
}

void TestWebSearch::panel_failedLoadKeepsThePanel()
{
    CWebSearchLink *panel = createWebSearch(nullptr);
    QVERIFY(panel);
    auto *view = panel->widget()->findChild<QWebEngineView *>("webView");
    auto *address = panel->widget()->findChild<QLineEdit *>("edtUrl");
    QSignalSpy finished(view, &QWebEngineView::loadFinished);
    QTcpServer closed;
    // Port 0 lets the system pick a free port. Closing the listener again leaves a port where a
    // connection should be refused at once.
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    // Let the first load end before clearing the spy, or its signal would be taken for the result
    // of the failing load.
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 20000); // the start page
    address->setText(QStringLiteral("127.0.0.1:%1/nothing").arg(port));
    finished.clear();
    // Calls the slot by name through the meta-object, so the test needs neither the widget's class
    // nor a button click.
    QMetaObject::invokeMethod(panel->widget(), "on_btn_Go_clicked");
    // loadFinished is also emitted for a load that fails, so this wait ends in that case too.
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 20000);
    // The typed text stays through that load; the engine shows its error page.
    QCOMPARE(address->text(), QStringLiteral("127.0.0.1:%1/nothing").arg(port));
    QVERIFY(view->url().toString().contains("/nothing"));
    delete panel->widget();
}

int main(int argc, char *argv[])
{
    // The engine's sandbox does not run for root (tests run so in containers).
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    // Qt requires this attribute to be set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebSearch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_websearch.moc"
