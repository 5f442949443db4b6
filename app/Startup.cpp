#include "app/Startup.h"

#include "engine/Globals.h"
#include "document/CCommonUse.h"
#include "engine/CEngineWindowHost.h"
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

void CreateShell(TGolbalManager *manager)
{
    // The windows reach the manager's commands through their own actions
    // and slots only; nothing else may connect to those actions, or a
    // command would run twice.
    CEngineWindowHost::install();
    gUIManage = new CWinUIStyleManage;
    manager->SetUIManager(gUIManage);
    gUIManage->setSManager(manager);
    manager->setbAllUIIsCreate(true);
}

void CreateGobalVal2(const QString &path)
{
    gServiceManager = new TGolbalManager(path);

    CStarProcess splash(nullptr);
    splash.Init();
    splash.exec();

    CCommonUse::toInitScreenWidthHeightVars();

    CreateShell(gServiceManager);

    gRece->SendCommand(QStringLiteral("#KB@LANG@") + QString::number(gLanguage->getLangID()));
}
