#include "recorder/AVOperator.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The recorder decides itself when it ends; its overlay closing must not.
    app.setQuitOnLastWindowClosed(false);
    AVOperator op;
    return app.exec();
}
