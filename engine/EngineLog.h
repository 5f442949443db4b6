#pragma once

#include <QLoggingCategory>

// Quiet by default; enable with QT_LOGGING_RULES="lumenta.engine.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
