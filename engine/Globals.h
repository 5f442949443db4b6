#pragma once

#include <QString>

class CMultiLanguage;
class TGolbalManager;
class UdpRece;
class CUIManageBase;

// Start-up facts shared by the whole program.
class TOtherInterfaceMag
{
public:
    // 0 Windows, 1 macOS, 2 Linux.
    short platform = 2;
    // Handed to new documents, which draw it on their exports.
    QString manufacturerName;
    // 0, or 1 to 20 once the board service has named its board model.
    short boardModel = 0;
};

// The installed application, for the start-at-login entry.
static const QString APPDIR = QStringLiteral("/Applications/Lumenta_Software.app");

extern TOtherInterfaceMag *gInterfaceMag;
extern CMultiLanguage *gLanguage; // defined with the language service
extern TGolbalManager *gServiceManager;
extern UdpRece *gRece;
extern CUIManageBase *gUIManage;
