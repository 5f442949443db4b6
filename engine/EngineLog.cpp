/*
 * Defines the engine's log category and the escaping applied to outside text before it is logged.
 */
#include "engine/EngineLog.h"

Q_LOGGING_CATEGORY(lcEngine, "lumenta.engine", QtWarningMsg)

QString printableForLog(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Doubled so that a literal \x0a in the text stays distinct from an escaped newline.
        if (u == '\\')
            out += QStringLiteral("\\\\");
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}
