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
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg.startsWith(QLatin1Char('-')))
            continue;
        return QFileInfo(arg).absoluteFilePath();
    }
    return QString();
}
