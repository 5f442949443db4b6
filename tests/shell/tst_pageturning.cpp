// Pages and links in the assembled program: the View menu's commands, the Up
// and Down keys, the page control's arrows and the thumbnails all reach the
// page, the page commands are enabled by the current page and the count, and
// the object menu's hyperlink entry reaches the hyperlink dialog.

#include "shell/CWinUIStyleManage.h"
#include "shell/MainWindow.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/Globals.h"
#include "engine/CEngineWindowHost.h"
#include "engine/QPaintbox.h"
#include "engine/menus/ModalRun.h"
#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "engine/TGolbalManager.h"
#include "engine/preview/CPreviewManage.h"
#include "engine/preview/CPreviewPaintBox.h"
#include "engine/preview/CPreviewUI.h"
#include "instruments/CTextEditForm.h"
#include "services/CMultiLanguage.h"
#include "tests/common/TestAppDir.h"
#include "tests/common/TestTiming.h"
#include "tests/shell/AssembledShell.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>
#include <QRadioButton>
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

class TestPageTurning : public QObject, private AssembledShell
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyWayInTurnsPages();
    void fullScreenKeysTurnPages();
    void pageCommandsFollowPageAndCount();
    void hyperlinkThroughTheObjectMenu();

private:
    int current() const { return gServiceManager->getPagesList()->getCurrent(); }
    void verifyShown(int index);
    QAction *action(const char *name) { return main->findChild<QAction *>(QLatin1String(name)); }
    QToolButton *button(const char *name) { return main->findChild<QToolButton *>(QLatin1String(name)); }

    CPreviewManage *panel = nullptr;
};

void TestPageTurning::init()
{
    startShell();
    if (QTest::currentTestFailed())
        return;
    panel = dynamic_cast<CPreviewManage *>(main->getPreview());
    QVERIFY(panel);
}

void TestPageTurning::cleanup()
{
    closeShell();
}

void TestPageTurning::verifyShown(int index)
{
    TPageAttrList *pages = gServiceManager->getPagesList();
    QCOMPARE(current(), index);
    QCOMPARE(gServiceManager->getBoardPageAttri(), pages->getPageAttr(index));
    QCOMPARE(main->getMainCanvas()->getPageAttri(), pages->getPageAttr(index));
    QCOMPARE(panel->getNowPageOrd(), index);
    QCOMPARE(panel->getCellCount(), pages->getCount());
    const bool last = index == pages->getCount() - 1;
    QCOMPARE(action("action_NextPage")->isEnabled(), !last);
    QCOMPARE(button("BTN_Next")->isEnabled(), !last);
    QCOMPARE(action("action_PrePage")->isEnabled(), index > 0);
    QCOMPARE(button("BTN_Pre")->isEnabled(), index > 0);
}

void TestPageTurning::everyWayInTurnsPages()
{
    for (int i = 0; i < 3; ++i)
        gServiceManager->BlankPage_CallBack();
    QCOMPARE(gServiceManager->getPagesList()->getCount(), 4);
    verifyShown(3);
    // The thumbnails sit on the list tab's host, one per page.
    QVERIFY(panel->getHost());
    QVERIFY(panel->getCell(0)->isVisibleTo(panel->getHost()));

    // View menu.
    action("action_FirstPage")->trigger();
    verifyShown(0);
    action("action_NextPage")->trigger();
    verifyShown(1);
    action("action_LastPage")->trigger();
    verifyShown(3);
    action("action_PrePage")->trigger();
    verifyShown(2);

    // Keys: Up and Down are the previous- and next-page shortcuts.
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main, kWindowWaitMs));
    QTest::keyClick(main->getMainCanvas(), Qt::Key_Down);
    verifyShown(3);
    QTest::keyClick(main->getMainCanvas(), Qt::Key_Up);
    QTest::keyClick(main->getMainCanvas(), Qt::Key_Up);
    verifyShown(1);

    // The page control's arrows on the board.
    QTest::mouseClick(button("BTN_Next"), Qt::LeftButton);
    verifyShown(2);
    QTest::mouseClick(button("BTN_Pre"), Qt::LeftButton);
    QTest::mouseClick(button("BTN_Pre"), Qt::LeftButton);
    verifyShown(0);

    // A thumbnail.
    CPreviewPaintBox *box = panel->getCell(3)->getPreviewPaintbox();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    verifyShown(3);
}

void TestPageTurning::fullScreenKeysTurnPages()
{
    for (int i = 0; i < 3; ++i)
        gServiceManager->BlankPage_CallBack();
    action("action_FirstPage")->trigger();
    verifyShown(0);

    // Full screen hides the menu bar that holds the page keys.
    action("action_FullScreenShowMenu")->trigger();
    QVERIFY(button("BTN_ExitFull")->isVisible());
    QVERIFY(!main->menuBar()->isVisible());
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main, kWindowWaitMs));
    QTest::keyClick(main->getMainCanvas(), Qt::Key_Down);
    verifyShown(1);
    QTest::keyClick(main->getMainCanvas(), Qt::Key_Down);
    verifyShown(2);
    QTest::keyClick(main->getMainCanvas(), Qt::Key_Up);
    verifyShown(1);

    // Up and Down move the cursor in text being written, not the page.
    gServiceManager->Text_CallBack();
    QTest::mouseClick(main->getMainCanvas(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    CTextEditForm *editor = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<CTextEditForm *>(w); e && e->isVisible())
            editor = e;
    QVERIFY(editor);
    QTest::keyClicks(editor->textEdit(), QStringLiteral("one"));
    QTest::keyClick(editor->textEdit(), Qt::Key_Return);
    QTest::keyClicks(editor->textEdit(), QStringLiteral("two"));
    QTest::keyClick(editor->textEdit(), Qt::Key_Up);
    QCOMPARE(editor->textEdit()->textCursor().blockNumber(), 0);
    QTest::keyClick(editor->textEdit(), Qt::Key_Down);
    QCOMPARE(editor->textEdit()->textCursor().blockNumber(), 1);
    verifyShown(1);
    gServiceManager->toEndTextEdit();
    gServiceManager->Select_CallBack();

    // Left again, the keys still turn one page each.
    main->on_BTN_ExitFull_clicked();
    QVERIFY(main->menuBar()->isVisible());
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main, kWindowWaitMs));
    QTest::keyClick(main->getMainCanvas(), Qt::Key_Down);
    verifyShown(2);
    QTest::keyClick(main->getMainCanvas(), Qt::Key_Up);
    verifyShown(1);
}

void TestPageTurning::pageCommandsFollowPageAndCount()
{
    // One page: no next, no previous.
    verifyShown(0);
    gServiceManager->BlankPage_CallBack();
    verifyShown(1);
    action("action_PrePage")->trigger();
    verifyShown(0);

    // New gives one page again; the commands follow at once.
    gServiceManager->toSetPageListNeedSave(false);
    action("action_NewMenu")->trigger();
    QCOMPARE(gServiceManager->getPagesList()->getCount(), 1);
    verifyShown(0);
}

void TestPageTurning::hyperlinkThroughTheObjectMenu()
{
    // An object on the page, selected with Edit > Select All.
    gServiceManager->Select_CallBack();
    auto *pen = new Pencil(4, Qt::red, 0, 0);
    pen->toDraw_MouseDown(nullptr, QPointF(100, 100));
    pen->toDraw_MouseMove(nullptr, QPointF(150, 130), nullptr);
    pen->toDraw_MouseUp(nullptr, QPointF(200, 160));
    auto *object = new FigureContainer(pen);
    object->setRect();
    gServiceManager->getBoardPageAttri()->getFCList()->append(object);
    // A press on the board hands the board's lists to the commands.
    QTest::mouseClick(main->getMainCanvas(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 400));
    action("action_SelAll")->trigger();
    QVERIFY(object->getSelected());

    ModalRun::setMenuRunner([](QMenu *menu, const QPoint &) -> QAction * {
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String("action_HinkURL") && a->isEnabled()) {
                a->trigger();
                return a;
            }
        return nullptr;
    });
    bool dialogShown = false;
    ModalRun::setDialogRunner([&dialogShown](QDialog *d) {
        dialogShown = true;
        d->findChild<QRadioButton *>(QStringLiteral("rdoMsgInfo"))->click();
        d->findChild<QLineEdit *>(QStringLiteral("edtMsgInfo"))->setText(QStringLiteral("Well done"));
        return 1;
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(150, 130));
    QCoreApplication::sendEvent(main->getMainCanvas(), &event);
    QVERIFY(dialogShown);
    QCOMPARE(object->getLinkStyle(), 3);
    QCOMPARE(object->getLinkMsgInfo(), QStringLiteral("Well done"));
    // The thumbnail is drawn again with the link's icon.
    QCOMPARE(panel->getNowCell()->getPreviewPaintbox()->getPaintMode(), 1);
}

QTEST_MAIN(TestPageTurning)
#include "tst_pageturning.moc"
