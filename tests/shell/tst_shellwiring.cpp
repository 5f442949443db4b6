// The shell against the real global manager: the start-up wiring, the first
// state of the windows and the main window's end, without fakes.

#include "shell/CWinUIStyleManage.h"
#include "shell/MainWindow.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/TGolbalManager.h"
#include "services/CMultiLanguage.h"
#include "tests/common/TestAppDir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QtTest>

class TestShellWiring : public QObject
{
    Q_OBJECT
private slots:
    void startUpThenClose();
};

void TestShellWiring::startUpThenClose()
{
    TestAppDir appDir;
    QVERIFY(appDir.isValid());
    gLanguage = new CMultiLanguage;
    gLanguage->setLangID(1033);
    gInterfaceMag = new TOtherInterfaceMag;

    gServiceManager = new TGolbalManager(QString());
    auto *ui = new CWinUIStyleManage;
    gUIManage = ui;
    gServiceManager->SetUIManager(gUIManage);
    gUIManage->setSManager(gServiceManager);
    gServiceManager->setbAllUIIsCreate(true);

    auto *main = static_cast<MainWindow *>(ui->getMainWindow());
    QPointer<MainWindow> alive(main);
    QVERIFY(main->isVisible());
    QCOMPARE(gUIManage->getPaintbox(0), main->getMainCanvas());
    QCOMPARE(gUIManage->getPaintbox(1), main->getAnnotationCanvas());
    QCOMPARE(gServiceManager->getMainPaintBox(), main->getMainCanvas());
    QCOMPARE(main->getMainCanvas()->getServicManager(), gServiceManager);
    QCOMPARE(main->getAnnotationCanvas()->getServicManager(), gServiceManager);
    QCOMPARE(main->getMainCanvas()->getStyle(), 0);
    QCOMPARE(main->getAnnotationCanvas()->getStyle(), 1);
    QVERIFY(main->managerLink());
    QCOMPARE(main->windowTitle(), QStringLiteral("Untitled - Lumenta Whiteboard"));
    QCOMPARE(main->findChild<QLabel *>("Page_Scale")->text(), QStringLiteral("Zoom: 100%"));
    // A new document has nothing to undo and one page.
    QVERIFY(!main->findChild<QAction *>("action_UnDo")->isEnabled());
    QVERIFY(!main->findChild<QAction *>("action_NextPage")->isEnabled());
    // The library folders follow the application folder and the language.
    QVERIFY(main->pictureFolder().endsWith(QStringLiteral("/Pictures/English")));

    // A forced close runs the whole stop sequence; the window deletes itself
    // and with it the manager, and the temporary folder goes.
    QVERIFY(QDir().mkpath(appDir.filePath("Temp/x")));
    gUIManage->ReceiveMessage(1, 29, 1, 0);
    QTRY_VERIFY(alive.isNull());
    QVERIFY(!gServiceManager);
    QVERIFY(!QDir(appDir.filePath("Temp")).exists());
    // Late messages find no window and do nothing.
    QVERIFY(!ui->getMainWindow());
    QVERIFY(!gUIManage->getPaintbox(0));
    gUIManage->ReceiveMessage(1, 21, 0, 0);
    gUIManage->ReceiveMessage(7, 7, 0, 0);
    RUIMSG late(1, 36);
    gUIManage->ReceiveMessage(late);
    QVERIFY(!late.flag);
    delete gLanguage;
    gLanguage = nullptr;
}

QTEST_MAIN(TestShellWiring)
#include "tst_shellwiring.moc"
