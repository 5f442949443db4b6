#include "dualpen/DualPenInstall.h"

#include "dualpen/CDouPenMainFrm.h"
#include "engine/CEngineWindowHost.h"
#include "engine/Globals.h"

void installDualPen()
{
    CEngineWindowHost::createDualPen_ = []() -> QWidget * {
        auto *frame = new CDouPenMainFrm(nullptr);
        frame->SetGolbalManager(gServiceManager);
        return frame;
    };
    CEngineWindowHost::dualPenMessage_ = [](QWidget *window, int code, int a, int b) {
        if (auto *frame = qobject_cast<CDouPenMainFrm *>(window))
            frame->ReceiveMessage(code, a, b);
    };
}
