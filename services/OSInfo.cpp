/*
 * Finds out the Linux distribution by running lsb_release and searching its output for known
 * names. The result is kept in static fields shared by the whole program, and the is...()
 * questions only compare those fields. Before toInit() they hold zeros and false, so no
 * distribution is recognised.
 */
#include "services/OSInfo.h"

#include "services/ReadTerminal.h"
#include "services/platform/X11Display.h"

bool OSInfo::FiOSStyle = false;
bool OSInfo::FiLinuxStyle = false;
int OSInfo::FiMainVersion = 0;
int OSInfo::FiSecVersion = 0;
int OSInfo::FiThirVersion = 0;

// Waits for the outside program, so the caller is blocked meanwhile. If it gives no output, the
// parser finds nothing and the distribution fields keep their values.
void OSInfo::toInit()
{
    FiOSStyle = false;
    ReadTerminal terminal;
    terminal.setCommand(QStringLiteral("lsb_release"), {QStringLiteral("-a")});
    parseReleaseText(terminal.getOutput());
}

void OSInfo::parseReleaseText(const QString &text)
{
    // A match at position 0 does not count: the name must follow a label.
    if (text.indexOf(QLatin1String("Linkat")) > 0) {
        FiLinuxStyle = true;
        FiMainVersion = 4;
        FiSecVersion = 0;
        FiThirVersion = 0;
        return;
    }
    if (text.indexOf(QLatin1String("Ubuntu")) > 0) {
        FiLinuxStyle = false;
        static const struct { const char *text; int major, minor; } known[] = {
            {"10.10", 10, 10}, {"11.04", 11, 4}, {"11.10", 11, 10}};
        // "Ubuntu 11.04" after a label sets 11 and 4. A release not in the table leaves the
        // version fields as they were.
        for (const auto &k : known) {
            if (text.indexOf(QLatin1String(k.text)) > 0) {
                FiMainVersion = k.major;
                FiSecVersion = k.minor;
                FiThirVersion = 0;
                return;
            }
        }
    }
}

bool OSInfo::isMac() { return FiOSStyle; }
bool OSInfo::isWin() { return false; }
bool OSInfo::isLinux() { return !FiOSStyle; }
bool OSInfo::isLinkat() { return FiLinuxStyle; }
// The version alone does not decide: the Linkat flag must be off too.
bool OSInfo::isUbuntu10_10() { return !FiLinuxStyle && FiMainVersion == 10 && FiSecVersion == 10; }
bool OSInfo::isUbuntu11_04() { return !FiLinuxStyle && FiMainVersion == 11 && FiSecVersion == 4; }
bool OSInfo::isUbuntu11_10() { return !FiLinuxStyle && FiMainVersion == 11 && FiSecVersion == 10; }
int OSInfo::getOSStyle() { return FiOSStyle ? 1 : 2; }

bool OSInfo::isCompositeRun()
{
    return X11Display::compositeManagerRunning();
}
