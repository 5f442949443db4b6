#pragma once

#include "services/TkbNowSystemConfig.h"
#include "ui/CUIParameter.h"
#include "tests/common/TestAppDir.h"
#include "toolbars/CModuleBasic.h"
#include "toolbars/ToolBarCommon.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <memory>

// A live tool state, a layout record, a clock the test moves by hand and a
// frameless top-level host at a known screen position for the modules.
struct ToolBarFixture
{
    ToolBarFixture()
    {
        config = std::make_unique<TkbNowSystemConfig>();
        CModuleBasic::clickClock = [this] { return now; };
        ToolBarCommon::desktopWidth = [] { return 1920; };
        ToolBarCommon::desktopHeight = [] { return 1080; };
        host.setWindowFlags(Qt::FramelessWindowHint);
        host.setGeometry(500, 300, 600, 200);
        host.show();
    }
    ~ToolBarFixture()
    {
        CModuleBasic::clickClock = nullptr;
        ToolBarCommon::runDialog = ToolBarCommon::execDialog;
        ToolBarCommon::runColorDialog = ToolBarCommon::execColorDialog;
        ToolBarCommon::runMenu = ToolBarCommon::execMenu;
        // Pop-ups delete themselves on close; let them go before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Modal dialogs opened by a click are answered by this instead of a user.
    void answerDialogs(std::function<int(QDialog *)> answer) { ToolBarCommon::runDialog = std::move(answer); }

    TestAppDir app;
    std::unique_ptr<TkbNowSystemConfig> config;
    CUIParameter param;
    qint64 now = 100000;
    QWidget host;
};
