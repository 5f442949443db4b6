/*
 * Defines the recorder's logging category; debug messages stay off by default.
 */
#include "recorder/RecorderLog.h"

Q_LOGGING_CATEGORY(lcRecorder, "lumenta.recorder", QtWarningMsg)
