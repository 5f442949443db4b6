#pragma once

#include "classroom/AnnotationShared.h"
#include "classroom/ClassroomInstall.h"
#include "classroom/DesktopGrab.h"
#include "engine/CEngineWindowHost.h"
#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "services/CMultiLanguage.h"
#include "shell/CWinUIStyleManage.h"
#include "shell/MainToolForm.h"
#include "shell/MainWindow.h"
#include "toolbars/CToolBarFrm.h"
#include "tests/common/TestTiming.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTest>

// Starts the board's shell as start-up does and finds the floating bar and
// the tool attribute frame it made (those of earlier test rows may still be
// about).
inline QPointer<MainWindow> startShell(QPointer<MainToolForm> *bar, QPointer<CToolBarFrm> *frame = nullptr)
{
    const QList<QWidget *> before = QApplication::allWidgets();
    gServiceManager = new TGolbalManager(QString());
    auto *ui = new CWinUIStyleManage;
    gUIManage = ui;
    gServiceManager->SetUIManager(ui);
    ui->setSManager(gServiceManager);
    gServiceManager->setbAllUIIsCreate(true);
    QPointer<MainWindow> main(static_cast<MainWindow *>(ui->getMainWindow()));
    for (QWidget *w : QApplication::allWidgets()) {
        if (before.contains(w))
            continue;
        if (auto *b = qobject_cast<MainToolForm *>(w))
            *bar = b;
        if (auto *f = qobject_cast<CToolBarFrm *>(w); f && frame)
            *frame = f;
    }
    return main;
}

// Closes the board as its close message does, with nothing of the lesson
// to ask about; whether it went within the usual wait.
inline bool closeShell(const QPointer<MainWindow> &main)
{
    gServiceManager->toSetPageListNeedSave(false);
    QPointer<QWidget> gone(main.data());
    gUIManage->ReceiveMessage(1, 29, 1, 0);
    return QTest::qWaitFor([&gone] { return gone.isNull(); }, kWindowWaitMs);
}

// Every desktop still is plain yellow; `grabs` counts them.
inline void yellowStills(int *grabs = nullptr)
{
    const QSize desk = DesktopGrab::desktopRect().size();
    AnnotationShared::takeStill = [desk, grabs] {
        if (grabs)
            ++*grabs;
        QImage still(desk, QImage::Format_ARGB32);
        still.fill(Qt::yellow);
        return still;
    };
}

// What a board started in window mode needs before its shell starts: the
// English texts, the engine's window host and the classroom tools, no
// compositing manager and plain yellow desktop stills.
inline void stageWindowMode()
{
    gLanguage = new CMultiLanguage;
    gLanguage->setLangID(1033);
    gInterfaceMag = new TOtherInterfaceMag;
    CEngineWindowHost::install();
    installClassroom();
    AnnotationChoice::compositeRunning = [] { return false; };
    yellowStills();
}

// Undoes stageWindowMode once the board has gone.
inline void unstageWindowMode()
{
    AnnotationChoice::compositeRunning = nullptr;
    AnnotationShared::takeStill = nullptr;
    delete gLanguage;
    gLanguage = nullptr;
}
