#include "ui/CWebSearchLink.h"

#include "services/CMultiLanguage.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QSettings>

#include <unistd.h>

// Qt's own setter of the context that GL users share (QtGui exports it).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

QString webSearchStartPage()
{
    const QSettings ini(CMultiLanguage::applicationFolder() + QStringLiteral("/WebInfo.ini"),
                        QSettings::IniFormat);
    return ini.value(QStringLiteral("WebSearch/StartPage"),
                     QStringLiteral("https://duckduckgo.com/?ia=images&iax=images"))
        .toString();
}

CWebSearchLink *createWebSearch(QWidget *parent)
{
    static CreateWebSearchPanel create = nullptr;
    if (!create) {
        // The engine's sandbox cannot run for the superuser (a classroom
        // machine logged in as root); it would refuse to start at all.
        if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
        // The engine draws through a GL context shared with Qt's; Qt makes
        // one at start only when asked before the application exists, which
        // would cost every board the GL libraries. It is made here instead,
        // just before the engine comes in.
        if (!QOpenGLContext::globalShareContext()) {
            auto *shared = new QOpenGLContext(QCoreApplication::instance());
            shared->create();
            qt_gl_set_global_share_context(shared);
        }
        const QStringList folders = {QCoreApplication::applicationDirPath(),
                                     QStringLiteral(LUMENTA_MODULE_DIR)};
        for (const QString &folder : folders) {
            QLibrary module(folder + QStringLiteral("/lumenta_websearch"));
            if (module.load()) {
                create = reinterpret_cast<CreateWebSearchPanel>(module.resolve("createWebSearchPanel"));
                if (create)
                    break;
            }
        }
    }
    return create ? create(parent, webSearchStartPage()) : nullptr;
}
