/*
 * Exercises the autostart entry that BootStartForLinux builds from a template, writes, finds again
 * and removes. Before each test function and data row, init makes a new application folder and a
 * new HOME, and cleanup puts the old environment back, so entries land in a temporary folder and
 * not in the user's own. Path quoting is tested apart from the file system through entryText.
 */
#include "services/BootStartForLinux.h"
#include "tests/common/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns the text after the first "Exec=". An unreadable file gives "<missing>" and a file
// without such a line gives an empty string, so a failed comparison shows which of the two
// happened.
QString execLine(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("Exec=")))
            return line.mid(5);
    }
    return QString();
}

} // namespace

class TestBootStart : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void execQuoting_data();
    void execQuoting();
    void addCheckRemove_data();
    void addCheckRemove();
    void addingTwiceKeepsOneEntry();
    void missingTemplateWritesNothing();

private:
    TestAppDir *m_app = nullptr;
    QTemporaryDir *m_home = nullptr;
    QByteArray m_oldHome;
    QByteArray m_oldXdg;
    // qgetenv returns an empty array both for an unset and for an empty variable; this flag lets
    // cleanup tell them apart.
    bool m_hadXdg = false;
};

void TestBootStart::init()
{
    m_app = new TestAppDir;
    QVERIFY(m_app->isValid());
    m_home = new QTemporaryDir;
    m_oldHome = qgetenv("HOME");
    m_hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    m_oldXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(m_home->path()));
    // A value inherited from the session would otherwise take the entry out of the temporary HOME.
    qunsetenv("XDG_CONFIG_HOME");
}

void TestBootStart::cleanup()
{
    qputenv("HOME", m_oldHome);
    if (m_hadXdg)
        qputenv("XDG_CONFIG_HOME", m_oldXdg);
    else
        qunsetenv("XDG_CONFIG_HOME");
    delete m_home;
    delete m_app;
}

void TestBootStart::execQuoting_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/opt/lumenta/Lumenta_Software" << "\"/opt/lumenta/Lumenta_Software\"";
    QTest::newRow("blank") << "/opt/My Apps/Lumenta_Software" << "\"/opt/My Apps/Lumenta_Software\"";
    // Two layers of escaping apply. The file holds two backslashes before the dollar: reading the
    // desktop entry string leaves one, and unquoting the Exec argument then yields a plain dollar.
    // By the same rule one backslash in a path becomes four.
    QTest::newRow("dollar") << "/opt/a$HOME/L" << "\"/opt/a\\\\$HOME/L\"";
    QTest::newRow("quote") << "/opt/a\"b/L" << "\"/opt/a\\\\\"b/L\"";
    QTest::newRow("backslash") << "/opt/a\\b/L" << "\"/opt/a\\\\\\\\b/L\"";
    // A single percent sign starts a field code in an Exec line, so a literal one is doubled.
    QTest::newRow("percent") << "/opt/100%/L" << "\"/opt/100%%/L\"";
    // The line break would end Exec and turn the rest into a key of its own. An empty expected
    // value stands for refusal: entryText must return nothing.
    QTest::newRow("newline refused") << "/opt/a\nTerminal=true/L" << "";
}

void TestBootStart::execQuoting()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    const QString text = BootStartForLinux::entryText("[Desktop Entry]\nExec=@LUMENTA_EXEC@\n", program);
    if (exec.isEmpty())
        QVERIFY(text.isEmpty());
    else
        QCOMPARE(text, "[Desktop Entry]\nExec=" + exec + "\n");
}

void TestBootStart::addCheckRemove_data()
{
    QTest::addColumn<QString>("xdg");
    QTest::addColumn<QString>("folder");
    QTest::newRow("home") << "" << "HOME/.config/autostart";
    QTest::newRow("XDG_CONFIG_HOME") << "XDG" << "XDG/autostart";
    QTest::newRow("relative XDG_CONFIG_HOME ignored") << "relative/conf" << "HOME/.config/autostart";
}

void TestBootStart::addCheckRemove()
{
    QFETCH(QString, xdg);
    QFETCH(QString, folder);
    QTemporaryDir xdgDir;
    const QString home = m_home->path();
    if (xdg == "XDG")
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(xdgDir.path()));
    else if (!xdg.isEmpty())
        qputenv("XDG_CONFIG_HOME", xdg.toUtf8());
    // The rows are built without knowing the temporary folders, so they carry placeholders that
    // are filled in here.
    folder.replace("HOME", home).replace("XDG", xdgDir.path());
    const QString entry = folder + "/Lumenta_Start.desktop";

    QCOMPARE(BootStartForLinux::entryPath(), entry);
    QVERIFY(!BootStartForLinux::isStart());
    // Cancelling with no entry present must do no harm and create nothing.
    BootStartForLinux::cancelBootStart();
    QVERIFY(!QFileInfo::exists(entry));

    BootStartForLinux::setBootStart();
    QVERIFY(BootStartForLinux::isStart());
    QVERIFY(QFileInfo(entry).isFile());
    QCOMPARE(execLine(entry), "\"" + QDir::cleanPath(m_app->path()) + "/Lumenta_Software\"");

    BootStartForLinux::cancelBootStart();
    QVERIFY(!BootStartForLinux::isStart());
    QVERIFY(!QFileInfo::exists(entry));
    QVERIFY(QFileInfo(folder).isDir());
}

void TestBootStart::addingTwiceKeepsOneEntry()
{
    BootStartForLinux::setBootStart();
    BootStartForLinux::setBootStart();
    QVERIFY(BootStartForLinux::isStart());
    // Hidden files are listed too, so a leftover under a dotted name would also fail the
    // comparison.
    const QStringList entries =
        QDir(BootStartForLinux::autostartFolder()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(entries, QStringList{"Lumenta_Start.desktop"});
}

void TestBootStart::missingTemplateWritesNothing()
{
    // Only the private copy of the template is deleted; the next init makes a new one.
    QVERIFY(QFile::remove(m_app->filePath("Lumenta_Start.desktop")));
    BootStartForLinux::setBootStart();
    QVERIFY(!BootStartForLinux::isStart());
    QVERIFY(!QFileInfo::exists(BootStartForLinux::entryPath()));
}

QTEST_GUILESS_MAIN(TestBootStart)
#include "tst_bootstart.moc"
