/*
 * Holds the program-wide pointers, null until other code sets them.
 */
#include "engine/Globals.h"

TOtherInterfaceMag *gInterfaceMag = nullptr;
TGolbalManager *gServiceManager = nullptr;
UdpRece *gRece = nullptr;
CUIManageBase *gUIManage = nullptr;
