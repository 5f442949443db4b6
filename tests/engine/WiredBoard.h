#pragma once

#include "FakeUIManage.h"

#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/CUnDoReDo.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/TGolbalManager.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/TestAppDir.h"

#include <QCoreApplication>
#include <QMouseEvent>

// The manager wired to a real board canvas and label layer and a fake UI
// manager, as start-up wires it to the main window. Commands that show
// message boxes need the language service: ask for it.
struct WiredBoard
{
    enum Language { NoLanguage, WithLanguage };

    explicit WiredBoard(Language language = NoLanguage)
        : main(nullptr, 0)
        , label(nullptr, 1)
    {
        if (language == WithLanguage) {
            gLanguage = new CMultiLanguage;
            m_ownsLanguage = true;
        }
        main.resize(800, 600);
        label.resize(800, 600);
        ui.main = &main;
        ui.label = &label;
        manager = new TGolbalManager;
        gServiceManager = manager;
        main.setServicManager(manager);
        label.setServicManager(manager);
        manager->SetUIManager(&ui);
    }
    ~WiredBoard()
    {
        // Every edit made through the board announced its change of objects
        // already on the page before making it. (Not a QTest failure: the
        // benchmarks build boards too, and must not load the test library.)
        if (CUnDoReDo::restartsAfterUnannouncedChange() != m_restarts)
            qFatal("objects on the page changed without the undo store being told first");
        gServiceManager = nullptr;
        delete manager;
        if (m_ownsLanguage) {
            delete gLanguage;
            gLanguage = nullptr;
        }
    }
    WiredBoard(const WiredBoard &) = delete;
    WiredBoard &operator=(const WiredBoard &) = delete;

    QList<FigureContainer *> *figures() { return manager->getBoardPageAttri()->getFCList(); }
    QList<FigureContainer *> *selection() { return manager->getSelFiguresList(); }
    QList<CBasicWork *> *log() { return manager->getBoardPageAttri()->getPlayWorkList(); }
    TPageAttrList *pages() { return manager->getPagesList(); }
    int undoCount() { return manager->getUnDoReDo()->getCount(); }
    TkbNowSystemConfig *config() { return manager->getNowSystemConfig(); }

    // A short left-button stroke on the board from `from`, as the pointer
    // would draw it with the current tool.
    void stroke(QPointF from)
    {
        auto send = [this](QEvent::Type type, QPointF at) {
            QMouseEvent e(type, at, main.mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(&main, &e);
        };
        send(QEvent::MouseButtonPress, from);
        for (int i = 1; i < 8; ++i)
            send(QEvent::MouseMove, from + QPointF(8 * i, 5 * i));
        send(QEvent::MouseButtonRelease, from + QPointF(64, 40));
    }

    // One pointer event on the board; a move carries no button, as the
    // pointer reports a hover.
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                          ? Qt::NoButton
                                          : Qt::MouseButtons(button);
        QMouseEvent e(type, at, main.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, Qt::NoModifier);
        QCoreApplication::sendEvent(&main, &e);
    }
    void click(QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, at, button);
        send(QEvent::MouseButtonRelease, at, button);
    }

    TestAppDir appDir;
    FakeUIManage ui;
    QPaintbox main;
    QPaintbox label;
    TGolbalManager *manager = nullptr;

private:
    bool m_ownsLanguage = false;
    int m_restarts = CUnDoReDo::restartsAfterUnannouncedChange();
};
