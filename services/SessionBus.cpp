/*
 * Asks the session bus for a sign of life through a separate dbus-send process, so that a bus
 * which hangs holds up a child that can be killed and not this program. avoidIfSilent acts on the
 * answer by changing the environment.
 */
#include "services/SessionBus.h"

#include <QProcess>
#include <QStandardPaths>

namespace SessionBus
{

bool answers(int limitMs)
{
    const QString sender = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
    if (sender.isEmpty())
        return true;
    QProcess probe;
    probe.setProgram(sender);
    // GetId is answered by the bus itself, so no other service has to run.
    probe.setArguments({QStringLiteral("--session"), QStringLiteral("--print-reply"),
                        QStringLiteral("--reply-timeout=%1").arg(limitMs),
                        QStringLiteral("--dest=org.freedesktop.DBus"),
                        QStringLiteral("/org/freedesktop/DBus"),
                        QStringLiteral("org.freedesktop.DBus.GetId")});
    probe.setStandardOutputFile(QProcess::nullDevice());
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start();
    if (!probe.waitForStarted(limitMs))
        return true;
    // The reply timeout does not cover the greeting: a bus that accepts the
    // connection and never speaks keeps dbus-send waiting for ever.
    if (!probe.waitForFinished(limitMs)) {
        probe.kill();
        // Collects the killed child. With limitMs 2000 this path takes up to about 2 + 2 + 1
        // seconds.
        probe.waitForFinished(1000);
        return false;
    }
    return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

QByteArray unreachableAddress()
{
    return QByteArrayLiteral("unix:path=/nonexistent/lumenta-no-session-bus");
}

bool avoidIfSilent(int limitMs)
{
    if (answers(limitMs))
        return false;
    qputenv("DBUS_SESSION_BUS_ADDRESS", unreachableAddress());
    return true;
}

} // namespace SessionBus
