#pragma once

#include "FakeUIManage.h"

#include "document/TPageAttr.h"
#include "engine/CUnDoReDo.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/TestAppDir.h"

#include <QCoreApplication>
#include <QMouseEvent>

// A canvas of one style wired the way the manager wires the board, with a
// fake UI manager that notes every message together with the undo count and
// the operation-log size at that moment.
struct Board
{
    explicit Board(int style)
        : page(Qt::white)
        , canvas(nullptr, style)
    {
        config.LoadKindActionIndex(1);
        canvas.resize(800, 600);
        canvas.setPageAttri(&page);
        TAcionCategory *actions = canvas.getAcionCategory();
        actions->SetNowSystemConfig(&config);
        actions->SetPageAttri(&page);
        actions->SetUIManage(&ui);
        actions->SetUnDoReDo(&undo);
        ui.stamp = [this] { return state(); };
        QObject::connect(&canvas, &QPaintbox::repaintRequested, &canvas,
                         [this](int mode, const QRect &) {
                             ui.log << QStringLiteral("repaint %1%2").arg(mode).arg(state());
                         });
    }
    QString state()
    {
        return QStringLiteral(" u%1 w%2").arg(undo.getCount()).arg(page.getPlayWorkList()->size());
    }
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        if (type == QEvent::MouseButtonDblClick) {
            QMouseEvent event(type, at, canvas.mapToGlobal(at), button, button, Qt::NoModifier);
            QCoreApplication::sendEvent(&canvas, &event);
            return;
        }
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                         : Qt::MouseButtons(button);
        QMouseEvent event(type, at, canvas.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &event);
    }
    void stroke(Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonPress, QPointF(100, 100), button);
        for (int i = 1; i <= 10; ++i)
            mouse(QEvent::MouseMove, QPointF(100 + 10 * i, 100 + 3 * i), button);
        mouse(QEvent::MouseButtonRelease, QPointF(200, 130), button);
    }

    TestAppDir appDir;
    TkbNowSystemConfig config;
    TPageAttr page;
    CUnDoReDo undo;
    FakeUIManage ui;
    QPaintbox canvas;
};

