#pragma once

#include "WiredBoard.h"

#include "engine/preview/CPreviewManage.h"
#include "engine/preview/CPreviewPaintBox.h"
#include "engine/preview/CPreviewUI.h"

#include <QTest>
#include <QToolButton>
#include <QWidget>

// A board whose UI manager routes target 4 to a real panel on a host widget,
// started the way the program starts it: one record 10 for the first page.
struct PanelBoard : WiredBoard
{
    explicit PanelBoard(int pageCount = 1, int hostWidth = 140)
        : WiredBoard(WithLanguage)
    {
        host.resize(hostWidth, 100);
        panel = new CPreviewManage(&host, &main);
        panel->SetGolbalManager(manager);
        panel->SetPageList(pages());
        panel->SetNowPageAttri(manager->getBoardPageAttri());
        ui.preview = panel;
        RUIMSG first(4, 10, 0, 0, manager->getBoardPageAttri());
        panel->ReceiveMessage(first);
        for (int i = 1; i < pageCount; ++i)
            manager->BlankPage_CallBack();
    }
    ~PanelBoard()
    {
        ui.preview = nullptr;
        delete panel;
    }

    CPreviewPaintBox *box(int i) { return panel->getCell(i)->getPreviewPaintbox(); }
    int selectedCount()
    {
        int n = 0;
        for (int i = 0; i < panel->getCellCount(); ++i)
            n += box(i)->isSelected() ? 1 : 0;
        return n;
    }
    // The panel shows the document: cell i holds page i, numbered i, and only
    // the current page's cell is marked.
    void verifyMatchesDocument()
    {
        QCOMPARE(panel->getCellCount(), pages()->getCount());
        for (int i = 0; i < pages()->getCount(); ++i) {
            QCOMPARE(panel->getCell(i)->getPageAttri(), pages()->getPageAttr(i));
            QCOMPARE(panel->getCell(i)->getOrd(), i);
            QCOMPARE(box(i)->getOrd(), i);
            // Only the current page's picture offers the page menu button.
            QCOMPARE(box(i)->getMenuButton()->isVisibleTo(box(i)), box(i)->isSelected());
        }
        QCOMPARE(panel->getNowPageOrd(), pages()->getCurrent());
        QCOMPARE(selectedCount(), 1);
        QVERIFY(box(pages()->getCurrent())->isSelected());
    }

    QWidget host;
    CPreviewManage *panel = nullptr;
};
