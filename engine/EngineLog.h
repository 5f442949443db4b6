#pragma once

#include <QLoggingCategory>
#include <QString>

// Quiet by default; enable with QT_LOGGING_RULES="lumenta.engine.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcEngine)

// Text from outside (board-service datagrams) as it may go into the log:
// control characters and the backslash escaped, so a local peer cannot forge
// or garble log lines.
QString printableForLog(const QString &text);
