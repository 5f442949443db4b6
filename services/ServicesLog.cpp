/*
 * Defines the services' shared log category, silent below warnings by default.
 */
#include "services/ServicesLog.h"

Q_LOGGING_CATEGORY(lcServices, "lumenta.services", QtWarningMsg)
