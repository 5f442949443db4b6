#include "tests/engine/WiredBoard.h"

#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "ui/CUIParameter.h"
#include "toolbars/CAlphaModule.h"
#include "toolbars/CAttributeToolBar.h"
#include "toolbars/CColorModule.h"
#include "toolbars/CPenwidth.h"
#include "toolbars/CToolBarFrm.h"

#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

// The bars on a wired board: the engine's tool command shows the bar, and
// the next stroke takes what the teacher chose there.
class FrameRoutingUI : public FakeUIManage
{
public:
    CToolBarFrm *frame = nullptr;
    void ReceiveMessage(int target, int code, int a, int b) override
    {
        FakeUIManage::ReceiveMessage(target, code, a, b);
        if (target == 3 && frame)
            frame->ReceiveMessage(code, a, b);
    }
    void ReceiveMessage(RUIMSG &msg) override
    {
        FakeUIManage::ReceiveMessage(msg);
        if (msg.target == 3 && frame)
            frame->ReceiveMessage(msg);
    }
};

class TestBoardBars : public QObject
{
    Q_OBJECT
private slots:
    void nextStrokeUsesTheBarsChoice();
};

void TestBoardBars::nextStrokeUsesTheBarsChoice()
{
    WiredBoard board;
    FrameRoutingUI ui;
    ui.main = &board.main;
    ui.label = &board.label;
    QWidget mainWindow;
    mainWindow.resize(1000, 700);
    mainWindow.show();
    CUIParameter param;
    param.parentWidget = &mainWindow;
    CToolBarFrm frame;
    frame.setNowSystemConfig(board.config());
    frame.setUIParameter(&param);
    ui.frame = &frame;
    board.manager->SetUIManager(&ui);

    board.manager->Pencil_CallBack();
    QVERIFY(frame.isVisible());
    QCOMPARE(frame.pages()->currentWidget()->objectName(), QStringLiteral("Page_Pencil"));

    CAttributeToolBar *bar = frame.drawingBar(1);
    bar->colorModule()->swatchButton(1)->click();
    bar->widthModule()->moreButton()->click();
    auto *widths = qobject_cast<CCustomPenWidth *>(bar->widthModule()->lastPopup());
    QVERIFY(widths);
    widths->button(QStringLiteral("PenWidth04"))->click();
    bar->alphaModule()->quickButton(1)->click();

    board.stroke(QPointF(100, 100));
    QCOMPARE(board.figures()->size(), 1);
    auto *pencil = dynamic_cast<Pencil *>(board.figures()->first()->getBaseFigure(false));
    QVERIFY(pencil);
    QCOMPARE(pencil->getPenColor(), QColor(255, 0, 0, 127));
    QCOMPARE(pencil->getPenWidth(), 8);
    // The press on the board closed the bar.
    QVERIFY(!frame.isVisible());

    // Chosen again, the bar shows what the pencil now draws with.
    board.manager->Pencil_CallBack();
    QCOMPARE(bar->widthModule()->value(2), 4);
    QVERIFY(bar->widthModule()->quickButton(2)->isChecked());
    QVERIFY(bar->alphaModule()->quickButton(1)->isChecked());
}

QTEST_MAIN(TestBoardBars)
#include "tst_boardbars.moc"
