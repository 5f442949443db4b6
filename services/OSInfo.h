#pragma once

#include <QString>

// Platform questions, answered once at start. The code is shared between
// macOS, Linux and Windows variants and branches at run time; this build runs
// on Linux, so isLinux() is true and isMac()/isWin() are false.
class OSInfo
{
public:
    // Must run first, before anything asks; reads the distribution facts.
    static void toInit();

    static bool isMac();
    static bool isWin();
    static bool isLinux();
    static bool isLinkat();
    static bool isUbuntu10_10();
    static bool isUbuntu11_04();
    static bool isUbuntu11_10();
    // The platform code the rest of the program keys on: 1 macOS, 2 Linux.
    static int getOSStyle();
    // Whether a compositing manager owns _NET_WM_CM_S0 on the X display.
    static bool isCompositeRun();

    // Parses `lsb_release -a` output; exposed so tests can feed it text.
    static void parseReleaseText(const QString &text);

    static bool FiOSStyle;
    static bool FiLinuxStyle;
    static int FiMainVersion;
    static int FiSecVersion;
    static int FiThirVersion;

};
