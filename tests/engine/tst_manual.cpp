/*
 * Looks up the manual's path for each language id, then checks the file in stages: its name, its
 * presence, its PDF header, size and page count, and last its text. The text stage runs the
 * external pdftotext tool and looks for a heading in the manual's own language, so a manual
 * shipped under the wrong language's name fails there.
 */
#include "engine/commands/CHelpMenuCallBack.h"
#include "tests/common/TestAppDir.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

// The manual Help › Help opens must be shipped, in every language, as a real
// PDF with the manual's text in it.
class TestManual : public QObject
{
    Q_OBJECT

private slots:
    void shippedManual_data();
    void shippedManual();
};

void TestManual::shippedManual_data()
{
    QTest::addColumn<int>("langId");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("heading");

    QTest::newRow("English") << 1033 << QStringLiteral("Manual(English).pdf")
                             << QStringLiteral("Protecting a lesson with a password");
    QTest::newRow("Simplified") << 2052 << QStringLiteral("Manual(Simplified).pdf")
                                << QStringLiteral("为课件设置密码");
    QTest::newRow("Traditional") << 1028 << QStringLiteral("Manual(Traditional).pdf")
                                 << QStringLiteral("為課件設定密碼");
}

void TestManual::shippedManual()
{
    QFETCH(int, langId);
    QFETCH(QString, fileName);
    QFETCH(QString, heading);

    const QString appDir = TestAppDir::shippedDataPath();
    const QString path = CHelpMenuCallBack::manualPath(appDir, 2, langId);
    // Compared before the existence check, so a wrong choice of language shows up as a wrong name
    // and not as a missing file.
    QCOMPARE(QFileInfo(path).fileName(), fileName);
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    QVERIFY(data.startsWith("%PDF-"));
    QVERIFY2(data.size() > 20 * 1024, qPrintable(QString::number(data.size())));
    // Page objects, not the page tree ("/Pages").
    static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    // Latin-1 maps each byte to one character, so binary parts cannot upset the search. Page
    // objects inside compressed streams would not be found.
    const qsizetype pages = QString::fromLatin1(data).count(pageObject);
    QVERIFY2(pages > 1, qPrintable(QString::number(pages)));

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Skips only the text check of this row; the checks above have already run.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed; the text of the manual is not checked");
    QProcess proc;
    // The final "-" sends the text to standard output, in the encoding that fromUtf8() expects
    // below.
    proc.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                           QStringLiteral("-")});
    QVERIFY(proc.waitForFinished(30000));
    QCOMPARE(proc.exitCode(), 0);
    const QString text = QString::fromUtf8(proc.readAllStandardOutput());
    QVERIFY2(text.contains(heading), qPrintable(text.left(400)));
}

QTEST_GUILESS_MAIN(TestManual)
#include "tst_manual.moc"
