/*
 * Builds the program's global objects in two steps. CreateGobalVal1 must run first: the manager's
 * constructor in CreateGobalVal2 reads gInterfaceMag, and the closing language command needs gRece
 * and gLanguage.
 */
#include "engine/Globals.h"

#include "document/CCommonUse.h"
#include "engine/BoardActions.h"
#include "engine/QPaintbox.h"
#include "engine/TGolbalManager.h"
#include "engine/UdpRece.h"
#include "services/CMultiLanguage.h"
#include "shell/CStarProcess.h"
#include "shell/CWinUIStyleManage.h"

void CreateGobalVal1()
{
    gInterfaceMag = new TOtherInterfaceMag;
    gLanguage = new CMultiLanguage;
    gServiceManager = nullptr;
    gRece = new UdpRece(nullptr);
    UdpRece::sendToService(QStringLiteral("#KB@Start"));
}

void CreateGobalVal2(const QString &path)
{
    gServiceManager = new TGolbalManager(path);

    CStarProcess splash(nullptr);
    splash.Init();
    splash.exec();

    CCommonUse::toInitScreenWidthHeightVars();

    gUIManage = new CWinUIStyleManage;
    // SetUIManager looks up the canvases and shows a first page at once, so gUIManage must exist
    // by now.
    gServiceManager->SetUIManager(gUIManage);
    gUIManage->setSManager(gServiceManager);
    if (QPaintbox *board = gUIManage->getPaintbox(0))
        wireBoardActions(board->window(), gServiceManager);
    gServiceManager->setbAllUIIsCreate(true);

    gRece->SendCommand(QStringLiteral("#KB@LANG@") + QString::number(gLanguage->getLangID()));
}
