/*
 * Tests the about box and the start-up splash: the picture style chosen for a language id, the
 * sizes of the built-in pictures, the box's texts, links, fixed size and placement, and the splash
 * closing by its own timer. The tests share one global language object, made in initTestCase()
 * after the application directory and deleted before it in cleanupTestCase(). A test that depends
 * on a language sets the id first and builds its window afterwards.
 */
#include "engine/commands/CHelpMenuCallBack.h"
#include "shell/CFrmAbout.h"
#include "shell/CStarProcess.h"
#include "services/CMultiLanguage.h"
#include "tests/common/FormLanguageCheck.h"
#include "tests/common/TestAppDir.h"
#include "tests/common/TestTiming.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestAboutSplash : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pictures_data();
    void pictures();
    void picturesAllLoad();
    void about_textsInEveryLanguage();
    void about_linksAndGeometry();
    void about_placement();
    void splash_closesItselfAfterItsTimer();

private:
    TestAppDir *appDir = nullptr;
};

void TestAboutSplash::initTestCase()
{
    appDir = new TestAppDir;
    QVERIFY(appDir->isValid());
    gLanguage = new CMultiLanguage;
}

void TestAboutSplash::cleanupTestCase()
{
    delete gLanguage;
    gLanguage = nullptr;
    delete appDir;
}

void TestAboutSplash::pictures_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("splash");
    QTest::addColumn<QString>("about");
    // An empty about name means that no style is expected. The 1041 row shows the two functions
    // differing: the splash uses Start2, as for 1033, while the about box gets an empty string.
    QTest::newRow("2052") << 2052 << "Start1" << "About1";
    QTest::newRow("1033") << 1033 << "Start2" << "About2";
    QTest::newRow("1028") << 1028 << "Start3" << "About3";
    QTest::newRow("1041") << 1041 << "Start2" << "";
}

void TestAboutSplash::pictures()
{
    QFETCH(int, lang);
    QFETCH(QString, splash);
    QFETCH(QString, about);
    QCOMPARE(CStarProcess::backgroundStyleFor(lang),
             QStringLiteral("background-image: url(:/About/%1.png);").arg(splash));
    if (about.isEmpty())
        QVERIFY(CFrmAbout::backgroundStyleFor(lang).isEmpty());
    else
        QCOMPARE(CFrmAbout::backgroundStyleFor(lang),
                 QStringLiteral("background-image: url(:/About/%1.png);").arg(about));

    // For 1041 the static functions are checked alone; the windows below are built for the ids
    // that have both pictures.
    if (lang == 1041)
        return;
    gLanguage->setLangID(lang);
    CStarProcess s(nullptr);
    s.initPixmap();
    QCOMPARE(s.styleSheet(), CStarProcess::backgroundStyleFor(lang));
    QVERIFY(s.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(s.windowFlags().testFlag(Qt::FramelessWindowHint));
    CFrmAbout box(nullptr);
    QCOMPARE(box.findChild<QWidget *>("BackImage")->styleSheet(), CFrmAbout::backgroundStyleFor(lang));
}

void TestAboutSplash::picturesAllLoad()
{
    for (int i = 1; i <= 3; ++i) {
        const QPixmap start(QStringLiteral(":/About/Start%1.png").arg(i));
        const QPixmap about(QStringLiteral(":/About/About%1.png").arg(i));
        // A pixmap that fails to load is null and measures 0 x 0, so comparing the size also
        // catches a missing resource.
        QCOMPARE(start.size(), QSize(508, 337));
        QCOMPARE(about.size(), QSize(468, 410));
    }
}

void TestAboutSplash::about_textsInEveryLanguage()
{
    const QStringList bad = FormLanguageCheck::checkBuilt(gLanguage, [] { return new CFrmAbout(nullptr); });
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
    gLanguage->setLangID(2052);
    CFrmAbout box(nullptr);
    QCOMPARE(box.windowTitle(), QStringLiteral("关于 Lumenta"));
    QCOMPARE(box.findChild<QPushButton *>("btnOK")->text(), QStringLiteral("确定"));
    // The language object outlives this test, so the id goes back to 1033 for the tests that
    // follow.
    gLanguage->setLangID(1033);
}

void TestAboutSplash::about_linksAndGeometry()
{
    QCOMPARE(CFrmAbout::manualLink(QString()), QString());
    QCOMPARE(CFrmAbout::manualLink(QStringLiteral("/app/Manual/ubuntu/Manual(English).pdf")),
             QStringLiteral("<a href=\"file:///app/Manual/ubuntu/Manual(English).pdf\">Manual(English).pdf</a>"));
    gLanguage->setLangID(1033);
    CFrmAbout box(nullptr);
    // No web address at all: the one link is the local manual.
    const QList<QLabel *> labels = box.findChildren<QLabel *>();
    for (QLabel *label : labels) {
        QVERIFY2(!label->text().contains(QStringLiteral("http")), qPrintable(label->text()));
        QVERIFY2(!label->text().contains(QStringLiteral("www")), qPrintable(label->text()));
    }
    auto *web1 = box.findChild<QLabel *>("lblweb1");
    const QString manual = CHelpMenuCallBack::currentManualPath();
    QVERIFY(manual.endsWith(QStringLiteral("Manual(English).pdf")));
    QCOMPARE(web1->text(), CFrmAbout::manualLink(manual));
    QCOMPARE(box.findChild<QLabel *>("lblWeb")->text(), QStringLiteral("Manual:"));
    QVERIFY(box.findChild<QPushButton *>("btnOK")->isDefault());
    // Size, minimum and maximum are equal, which means the user cannot resize the box.
    QCOMPARE(box.size(), QSize(468, 252));
    QCOMPARE(box.minimumSize(), QSize(468, 252));
    QCOMPARE(box.maximumSize(), QSize(468, 252));
    QCOMPARE(box.findChild<QWidget *>("About_Info")->geometry(), QRect(0, 0, 468, 252));

    // The link opens the manual file.
    QVERIFY(QDir().mkpath(QFileInfo(manual).path()));
    // The manual only has to exist here, so an empty file will do. The check comes first because
    // opening with WriteOnly would truncate a manual that is already there.
    if (!QFileInfo::exists(manual)) {
        QFile file(manual);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QStringList opened;
    // manualOpener() hands out a reference, so this copy is what allows the replacement below to
    // be undone.
    auto saved = CHelpMenuCallBack::manualOpener();
    CHelpMenuCallBack::manualOpener() = [&](const QString &path) {
        opened << path;
        return true;
    };
    QMetaObject::invokeMethod(web1, "linkActivated", Q_ARG(QString, QUrl::fromLocalFile(manual).toString()));
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // behind a lambda that refers to the local list.
    CHelpMenuCallBack::manualOpener() = saved;
    QCOMPARE(opened, QStringList{manual});

    // The OK button closes the box.
    box.show();
    box.findChild<QPushButton *>("btnOK")->click();
    QVERIFY(!box.isVisible());
}

void TestAboutSplash::about_placement()
{
    // The box is centred: (1024 - 468) / 2 = 278 and (768 - 252) / 2 = 258. With odd sizes the
    // half pixel is dropped: 1453 / 2 gives 726 and 829 / 2 gives 414.
    QCOMPARE(CFrmAbout::placeOn(QSize(1024, 768)), QPoint(278, 258));
    QCOMPARE(CFrmAbout::placeOn(QSize(1921, 1081)), QPoint(726, 414));
}

void TestAboutSplash::splash_closesItselfAfterItsTimer()
{
    CStarProcess s(nullptr);
    s.Init();
    QCOMPARE(s.cursor().shape(), Qt::WaitCursor);
    QElapsedTimer clock;
    clock.start();
    // A safety net so a broken timer cannot hang the test; late enough that
    // a loaded machine's late timer still closes it itself.
    QTimer::singleShot(kWindowWaitMs, &s, &QDialog::reject);
    // exec() blocks until the dialog ends. The safety net ends it with Rejected, so Accepted shows
    // that the splash closed itself.
    const int result = s.exec();
    const qint64 ms = clock.elapsed();
    QCOMPARE(result, int(QDialog::Accepted));
    // The clock starts after Init(), so time spent in there is not counted. There is just a lower
    // limit, as a busy machine may close the splash late.
    QVERIFY2(ms >= 2900, qPrintable(QString::number(ms)));
    QVERIFY(!s.isVisible());
}

QTEST_MAIN(TestAboutSplash)
#include "tst_aboutsplash.moc"
