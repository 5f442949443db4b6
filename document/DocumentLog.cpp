/*
 * Defines the document logging category, with debug and info messages off by default.
 */
#include "document/DocumentLog.h"

Q_LOGGING_CATEGORY(lcDocument, "lumenta.document", QtWarningMsg)
