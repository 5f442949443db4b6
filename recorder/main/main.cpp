#include "recorder/AVOperator.h"
#include "recorder/RecorderPaths.h"

#include <QApplication>

#include <sys/stat.h>

int main(int argc, char *argv[])
{
    // Everything the recorder creates (recordings of the screen, the sound,
    // conversions) is for this user alone.
    ::umask(077);
    QApplication app(argc, argv);
    // The recorder decides itself when it ends; its overlay closing must not.
    app.setQuitOnLastWindowClosed(false);
    // Made private at once, not only when the first file is written.
    RecorderPaths::tempDir();
    AVOperator op;
    return app.exec();
}
