#pragma once

// What covers what is the window manager's business: a test of it runs on an
// X screen of its own (Xvfb) under openbox, the window manager without
// compositor that classrooms run. main() calls runOnPrivateScreen() when
// inPrivateScreen() is false; the program then runs again there.
// Programs that include this link X11 and Xtst.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>

namespace X11PrivateScreen {

inline bool inPrivateScreen()
{
    return !qEnvironmentVariableIsEmpty("LUMENTA_TEST_WM_SCREEN");
}

// A window manager names itself on the root window.
inline bool windowManagerRuns(Display *dpy)
{
    const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const bool named = XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data) == Success
        && count == 1;
    if (data)
        XFree(data);
    return named;
}

inline Display *display()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// The managed windows from the bottom up, as the window manager keeps them.
inline QList<quint32> stackingOrder()
{
    QList<quint32> order;
    Display *dpy = display();
    if (!dpy)
        return order;
    XSync(dpy, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const Atom list = XInternAtom(dpy, "_NET_CLIENT_LIST_STACKING", False);
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), list, 0, 4096, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success && data && format == 32) {
        const auto *ids = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i < count; ++i)
            order << quint32(ids[i]);
    }
    if (data)
        XFree(data);
    return order;
}

// Where a top-level widget's window lies in that order; -1 when it is not
// there. Never makes a native window of a widget that has none.
inline int stackingIndex(const QWidget *w)
{
    if (!w || !w->isWindow() || !w->internalWinId())
        return -1;
    return int(stackingOrder().indexOf(quint32(w->internalWinId())));
}

// A press and release of the real pointer, through the X server and the
// window manager, as a teacher's click arrives.
inline void realClick(const QPoint &global, unsigned button = 1, int settleMs = 400)
{
    Display *dpy = display();
    XTestFakeMotionEvent(dpy, -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(dpy, button, True, CurrentTime);
    XTestFakeButtonEvent(dpy, button, False, CurrentTime);
    XFlush(dpy);
    QTest::qWait(settleMs);
}

// A press and release of a key on the real keyboard: it goes where the
// window manager put the focus.
inline void realKey(unsigned long keysym, int settleMs = 300)
{
    Display *dpy = display();
    const KeyCode code = XKeysymToKeycode(dpy, KeySym(keysym));
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    XFlush(dpy);
    QTest::qWait(settleMs);
}

// Runs this program again on a screen of its own under openbox and returns
// its result; a screen or window manager that does not come up fails the run.
inline int runOnPrivateScreen(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QProcess xvfb;
    xvfb.setProgram(QStringLiteral("Xvfb"));
    xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp")});
    xvfb.setStandardErrorFile(QProcess::nullDevice());
    xvfb.start();
    QByteArray number;
    if (xvfb.waitForStarted(10000)) {
        QElapsedTimer waited;
        waited.start();
        while (!number.contains('\n') && waited.elapsed() < 15000 && xvfb.state() == QProcess::Running) {
            xvfb.waitForReadyRead(500);
            number += xvfb.readAllStandardOutput();
        }
    }
    bool ok = false;
    const int screen = number.trimmed().toInt(&ok);
    if (!ok) {
        std::fprintf(stderr, "FAIL: no X screen of its own (Xvfb)\n");
        xvfb.kill();
        xvfb.waitForFinished();
        return 1;
    }
    const QString name = QStringLiteral(":%1").arg(screen);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name);
    QProcess wm;
    wm.setProgram(QStringLiteral("openbox"));
    wm.setArguments({QStringLiteral("--sm-disable")});
    wm.setProcessEnvironment(env);
    wm.setStandardOutputFile(QProcess::nullDevice());
    wm.setStandardErrorFile(QProcess::nullDevice());
    wm.start();
    bool managed = false;
    if (wm.waitForStarted(10000)) {
        // The window manager is there once it names itself on the root window.
        if (Display *dpy = XOpenDisplay(name.toLatin1().constData())) {
            QElapsedTimer waited;
            waited.start();
            while (!managed && waited.elapsed() < 15000 && wm.state() == QProcess::Running) {
                managed = windowManagerRuns(dpy);
                if (!managed)
                    wm.waitForFinished(100);
            }
            XCloseDisplay(dpy);
        }
    }
    int result = 1;
    if (!managed) {
        std::fprintf(stderr, "FAIL: the window manager openbox did not start (scripts/install-deps.sh installs it)\n");
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("LUMENTA_TEST_WM_SCREEN"), name);
        QProcess tests;
        tests.setProgram(QCoreApplication::applicationFilePath());
        tests.setArguments(QCoreApplication::arguments().mid(1));
        tests.setProcessEnvironment(env);
        tests.setProcessChannelMode(QProcess::ForwardedChannels);
        tests.start();
        if (tests.waitForStarted(10000) && tests.waitForFinished(280000) && tests.exitStatus() == QProcess::NormalExit)
            result = tests.exitCode();
        else
            std::fprintf(stderr, "FAIL: the tests on the private screen did not finish\n");
        if (tests.state() != QProcess::NotRunning) {
            tests.kill();
            tests.waitForFinished();
        }
    }
    for (QProcess *p : {&wm, &xvfb}) {
        p->terminate();
        if (!p->waitForFinished(5000)) {
            p->kill();
            p->waitForFinished();
        }
    }
    return result;
}

} // namespace X11PrivateScreen
