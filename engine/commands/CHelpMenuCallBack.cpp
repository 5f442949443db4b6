#include "engine/commands/CHelpMenuCallBack.h"

#include "engine/Globals.h"
#include "services/CMultiLanguage.h"

#include <QDesktopServices>
#include <QUrl>

QString CHelpMenuCallBack::manualPath(const QString &appDir, int platform, int langId)
{
    QString path = appDir;
    switch (platform) {
    case 1:
        path += QStringLiteral("/Manual/mac/");
        break;
    case 2:
        path += QStringLiteral("/Manual/ubuntu/");
        break;
    case 0:
        path += QStringLiteral("\\Manual\\ubuntu\\");
        break;
    default:
        break;
    }
    switch (langId) {
    case 2052:
        path += QStringLiteral("Manual(Simplified).pdf");
        break;
    case 1033:
        path += QStringLiteral("Manual(English).pdf");
        break;
    case 1028:
        path += QStringLiteral("Manual(Traditional).pdf");
        break;
    default:
        break;
    }
    return path;
}

void CHelpMenuCallBack::runHelpText()
{
    if (!gLanguage)
        return;
    const int platform = gInterfaceMag ? gInterfaceMag->platform : 2;
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(manualPath(gLanguage->appDirPath, platform, gLanguage->getLangID())));
}
