#include "engine/BoardApplication.h"

#include <QFileInfo>
#include <QFileOpenEvent>

BoardApplication::BoardApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

BoardApplication::~BoardApplication() = default;

bool BoardApplication::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen) {
        m_fileOpenPath = static_cast<QFileOpenEvent *>(event)->file();
        return true;
    }
    return QApplication::event(event);
}

QString BoardApplication::documentFromArguments(const QStringList &arguments)
{
    // The first argument that names an existing file; option values such as
    // the "xcb" of "-platform xcb" are not documents.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg.startsWith(QLatin1Char('-')))
            continue;
        const QFileInfo info(arg);
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return QString();
}
