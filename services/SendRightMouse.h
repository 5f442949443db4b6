#pragma once

#include <QObject>

class CheckMouse;

// The one-right-click facility of the draw menu: creating it installs the
// tap, which stays installed until the program ends; setRun() arms it for the
// next left-button release anywhere on the screen.
class SendRightMouse : public QObject
{
    Q_OBJECT
public:
    explicit SendRightMouse(QObject *parent = nullptr);
    ~SendRightMouse() override;

    static bool isRun();
    // Arms the tap. Where no tap could be installed (no X server, missing
    // extensions) it stays disarmed, so the command quietly does nothing.
    static void setRun();
    // A further tap.
    void Init();

private:
    CheckMouse *checkMouse = nullptr;
};
