#include "classroom/ClassroomInstall.h"

#include "classroom/Blank.h"
#include "classroom/CArrow.h"
#include "classroom/CCustomProcess.h"
#include "classroom/CIFGrabScreen.h"
#include "classroom/COutScreen.h"
#include "classroom/CPullScreen.h"
#include "classroom/CRandom.h"
#include "classroom/CScreenRecordToolBar.h"
#include "classroom/CSpotLight.h"
#include "classroom/CustomProgram.h"
#include "classroom/CustomTool.h"
#include "classroom/CWindowMode.h"
#include "classroom/CWindowModeTwo.h"
#include "services/OSInfo.h"
#include "engine/CEngineWindowHost.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/UdpRece.h"
#include "classroom/QPixelTool.h"
#include "engine/commands/ScreenToolLink.h"
#include "ui/CToolFramePage.h"

#include <memory>

void installClassroom()
{
    // The secondary tool frame's recording and custom-programs pages.
    CToolFrameLink::providedPages().insert(
        79, {[]() -> QWidget * { return new CScreenRecordToolBar; },
             [](QWidget *bar, int orientation) { static_cast<CScreenRecordToolBar *>(bar)->toSortCtrl(orientation); },
             [](QWidget *bar) { static_cast<CScreenRecordToolBar *>(bar)->LoadLanguage(); },
             [](QWidget *bar, int code, int a) {
                 static_cast<CScreenRecordToolBar *>(bar)->ReceiveRecordMessage(code, a);
             },
             [](QWidget *bar) { return static_cast<CScreenRecordToolBar *>(bar)->state(); },
             [](QWidget *bar, std::function<void()> changed) {
                 // Queued: the bar changes its state from inside its own button slots.
                 QObject::connect(static_cast<CScreenRecordToolBar *>(bar), &CScreenRecordToolBar::stateChanged,
                                  bar, [changed](int) { changed(); }, Qt::QueuedConnection);
             }});
    CToolFrameLink::providedPages().insert(
        81, {[]() -> QWidget * { return new CCustomProcess; },
             [](QWidget *bar, int orientation) { static_cast<CCustomProcess *>(bar)->toSortCtrl(orientation); },
             {},
             {},
             {},
             {}});
    ScreenToolLink::grab = [](int how) {
        // One facade per capture: its dialog's still is the desktop as it
        // was when the command started.
        auto facade = std::make_unique<CIFGrabScreen>();
        if (how == 0)
            return facade->grabScreen();
        return how == 1 ? facade->grabRect() : facade->grabPolygon();
    };
    ScreenToolLink::create = [](ScreenToolLink::Tool tool, int style) -> QWidget * {
        switch (tool) {
        case ScreenToolLink::Highlight:
            return new COutScreen(nullptr);
        case ScreenToolLink::Curtain: {
            auto *curtain = new CPullScreen(nullptr);
            curtain->style = style;
            return curtain;
        }
        case ScreenToolLink::SpotLight:
            return new CSpotLight(nullptr);
        case ScreenToolLink::Arrow:
            return new CArrow(nullptr);
        case ScreenToolLink::Blank:
            return new Blank(nullptr);
        case ScreenToolLink::Magnifier:
            return new QPixelTool(nullptr);
        case ScreenToolLink::Random:
            return new CRandom(nullptr);
        default:
            return nullptr;
        }
    };
    CEngineWindowHost::createWindowMode_ = []() -> QWidget * { return AnnotationChoice::create(gServiceManager); };
    CEngineWindowHost::windowModeCanvas_ = [](QWidget *window) -> QWidget * {
        auto *annotation = qobject_cast<AnnotationWindow *>(window);
        return annotation ? annotation->getPaintBox() : nullptr;
    };
    // A board pen over the live annotation window draws there; the still
    // variant answers nothing, so the record keeps its "not over it".
    CEngineWindowHost::windowModeRecord_ = [](QWidget *window, RUIMSG &msg) {
        if (auto *live = qobject_cast<CWindowMode *>(window))
            live->ReceiveMessage(msg);
    };
    CEngineWindowHost::windowModeMask_ = [](QWidget *window, bool set, bool moveBar) {
        auto *live = qobject_cast<CWindowMode *>(window);
        if (!live)
            return;
        if (set)
            live->toSetMask(moveBar);
        else
            live->toClearMask(moveBar);
    };
    UdpRece::panelFactory = [](bool tools) -> QWidget * {
        if (tools)
            return new CustomTool(nullptr);
        return new CustomProgram(nullptr);
    };
    ScreenToolLink::shown = [](ScreenToolLink::Tool tool, QWidget *window) {
        if (auto *spot = qobject_cast<CSpotLight *>(window)) {
            spot->toMustOneRepaint();
            spot->activateWindow();
        }
        Q_UNUSED(tool);
    };
}

namespace AnnotationChoice {

std::function<bool()> compositeRunning = [] { return OSInfo::isCompositeRun(); };

QWidget *create(TGolbalManager *manager)
{
    if (compositeRunning && compositeRunning())
        return new CWindowMode(manager);
    return new CWindowModeTwo(manager);
}

} // namespace AnnotationChoice
