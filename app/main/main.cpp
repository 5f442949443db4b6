#include "app/Startup.h"
#include "classroom/ClassroomInstall.h"
#include "document/RenderQueue.h"
#include "engine/BoardApplication.h"
#include "engine/Globals.h"
#include "engine/UdpRece.h"
#include "instruments/MediaBackend.h"
#include "properties/ChartDialogsInstall.h"
#include "properties/PropertiesInstall.h"
#include "dualpen/DualPenInstall.h"
#include "libraries/ResourceLibrariesInstall.h"
#include "settings/SettingsInstall.h"
#include "services/OSInfo.h"
#include "services/SessionBus.h"
#include "toolbars/ToolBarsInstall.h"

#include <QDir>
#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

int main(int argc, char *argv[])
{
    OSInfo::toInit();
    MediaBackend::choose();
    // Before the application exists: Qt connects to the session bus on the
    // first window shown and would wait for a silent bus without end.
    SessionBus::avoidIfSilent();
    BoardApplication app(argc, argv);

    QDir plugins(QCoreApplication::applicationDirPath());
    plugins.cdUp();
    plugins.cd(QStringLiteral("plugins"));
    QCoreApplication::addLibraryPath(plugins.absolutePath());

    // Only an explicit quit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt 6 takes C strings, the locale and translations as UTF-8 already.

    // One instance only: the board-service port is the lock.
    {
        QUdpSocket probe;
        // Exclusive: with address reuse (Qt's default on Unix) two UDP
        // sockets could share the port and the probe would always succeed.
        if (!probe.bind(QHostAddress::LocalHost, UdpRece::ListenPort,
                        QAbstractSocket::DontShareAddress))
            return 0;
    }

    installToolBarFrame();
    installPropertiesDialog();
    installDualPen();
    installSettingsDialog();
    installChartDialogs();
    installResourceLibraries();
    installClassroom();
    CreateGobalVal1();

    // The desktop may hand over a document in the first moments after launch.
    // The wait sleeps in an event loop: polling would keep a core busy.
    {
        QEventLoop wait;
        QTimer::singleShot(1000, &wait, &QEventLoop::quit);
        wait.exec();
    }

    QString path = app.getFileOpenPath();
    if (path.isEmpty())
        path = BoardApplication::documentFromArguments(QCoreApplication::arguments());
    CreateGobalVal2(path);

    // Pictures still being made when the board closes are not waited for;
    // one being drawn is, before the fonts it draws with go.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { RenderQueue::instance().drain(); });
    return app.exec();
}
