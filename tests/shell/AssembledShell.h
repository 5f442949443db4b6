#pragma once

// The program's windows built on the real manager as start-up builds them,
// in English, with the application folder in a fresh temporary copy; a test
// class derives from it and starts and closes it around each test.

#include "engine/CEngineWindowHost.h"
#include "engine/CUnDoReDo.h"
#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "engine/menus/ModalRun.h"
#include "services/CMultiLanguage.h"
#include "shell/CWinUIStyleManage.h"
#include "shell/MainWindow.h"
#include "tests/common/TestAppDir.h"

#include <QPointer>
#include <QtTest>

struct AssembledShell
{
    // Fails the running test when the application folder cannot be made.
    // `lesson` is the lesson named on the command line, opened at start.
    void startShell(const QString &lesson = QString())
    {
        appDir = new TestAppDir;
        QVERIFY(appDir->isValid());
        gLanguage = new CMultiLanguage;
        gLanguage->setLangID(1033);
        gInterfaceMag = new TOtherInterfaceMag;
        gServiceManager = new TGolbalManager(lesson);
        CEngineWindowHost::install();
        ui = new CWinUIStyleManage;
        gUIManage = ui;
        gServiceManager->SetUIManager(gUIManage);
        gUIManage->setSManager(gServiceManager);
        gServiceManager->setbAllUIIsCreate(true);
        main = static_cast<MainWindow *>(ui->getMainWindow());
        restarts = CUnDoReDo::restartsAfterUnannouncedChange();
    }

    // A forced close with nothing of the lesson to ask about; the window
    // takes the manager with it.
    void closeShell()
    {
        const int restartsNow = CUnDoReDo::restartsAfterUnannouncedChange();
        QPointer<MainWindow> alive(main);
        gServiceManager->toSetPageListNeedSave(false);
        gUIManage->ReceiveMessage(1, 29, 1, 0);
        QTRY_VERIFY(alive.isNull());
        delete ui;
        gUIManage = nullptr;
        delete gLanguage;
        gLanguage = nullptr;
        delete gInterfaceMag;
        gInterfaceMag = nullptr;
        delete appDir;
        CUIWindowHost::factory = {};
        ModalRun::setMenuRunner({});
        ModalRun::setDialogRunner({});
        // Every edit the test made announced its change of objects already
        // on the page before making it.
        QCOMPARE(restartsNow, restarts);
    }

    TestAppDir *appDir = nullptr;
    CWinUIStyleManage *ui = nullptr;
    MainWindow *main = nullptr;
    int restarts = 0;
};
