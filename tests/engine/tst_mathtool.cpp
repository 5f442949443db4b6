/*
 * Places instruments and measuring labels on a wired board by choosing a tool through the manager
 * and sending mouse events to the canvas. One-click instruments enter the figure list on the
 * press, and the release returns to selection. Labels are built inside the tool over two or three
 * clicks and enter the list with the last one. The tests follow both paths through the figure
 * list, the undo count and the creation records, then through undo, redo and a saved lesson.
 */
#include "WiredBoard.h"

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/CWorkObject.h"
#include "document/DocStream.h"
#include "engine/TAcionCategory.h"
#include "engine/tools/TMathToolAction.h"
#include "instruments/AngleLabel.h"
#include "instruments/DimensionLabel.h"
#include "instruments/Dividers.h"
#include "instruments/Protractor.h"
#include "instruments/RightTriangle.h"
#include "instruments/Ruler.h"
#include "tests/document/DocTestPages.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

struct Board : WiredBoard
{
    TMathToolAction *tool() { return main.getAcionCategory()->getMathToolAction(); }
    bool instrumentToolCurrent()
    {
        // Compares pointers: the category's current action must be the very object that tool()
        // returns.
        return main.getAcionCategory()->getAction() == tool();
    }
    // The log holds work records of several classes, so the cast picks out the creations and
    // counts only those.
    int creates()
    {
        int n = 0;
        for (CBasicWork *w : *log())
            n += dynamic_cast<CWorkCreate *>(w) ? 1 : 0;
        return n;
    }
};

} // namespace

class TestMathTool : public QObject
{
    Q_OBJECT
private slots:
    void oneClickInstruments_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<QRectF>("frame");
        QTest::newRow("ruler") << 63 << QPointF(100, 100) << QRectF(100, 100, 420, 75);
        // The press marks the middle of the protractor's bottom edge, not its corner: x 300 less
        // half of 400 gives 100, and y 300 less 200 gives 100. The other instruments have their
        // top left corner at the press.
        QTest::newRow("protractor") << 64 << QPointF(300, 300) << QRectF(100, 100, 400, 200);
        QTest::newRow("45 set square") << 65 << QPointF(100, 50) << QRectF(100, 50, 242, 242);
        QTest::newRow("30/60 set square")
            << 66 << QPointF(100, 50) << QRectF(100, 50, 242, double(RightTriangle30::PlacedHeight));
    }
    void oneClickInstruments()
    {
        QFETCH(int, kind);
        QFETCH(QPointF, press);
        QFETCH(QRectF, frame);
        Board b;
        switch (kind) {
        case 63: b.manager->Ruler_CallBack(); break;
        case 64: b.manager->Protractor_CallBack(); break;
        case 65: b.manager->RightTriangle45_CallBack(); break;
        default: b.manager->RihgtTriangle30_CallBack(); break;
        }
        QVERIFY(b.instrumentToolCurrent());
        // Counted after the tool is chosen, so the one extra step below belongs to the press
        // alone.
        const int undo = b.undoCount();
        b.send(QEvent::MouseButtonPress, press);
        // In the list at once, with one snapshot and one creation record.
        QCOMPARE(b.figures()->size(), 1);
        QCOMPARE(b.undoCount(), undo + 1);
        QCOMPARE(b.creates(), 1);
        QCOMPARE(b.figures()->first()->getMySizeRect1(), frame);
        QVERIFY(b.figures()->first()->isLabelTool());
        // The release must end the tool without placing a second instrument.
        b.send(QEvent::MouseButtonRelease, press);
        QCOMPARE(b.config()->nowKind, 71);
        QVERIFY(!b.instrumentToolCurrent());
        QCOMPARE(b.figures()->size(), 1);
    }

    void placedWithTheLiveSettings()
    {
        Board b;
        b.config()->rulerUnit = QStringLiteral("cm");
        b.config()->rulerDecimals = 2;
        b.config()->drawColor = QColor(1, 2, 3, 102);
        // Kind 63 is the ruler, as in the rows above; it selects which instrument the tool places.
        b.config()->instrumentKind = 63;
        b.config()->LoadKindActionIndex(19);
        // Loading the kind parses its attribute string; set the values after.
        b.config()->rulerUnit = QStringLiteral("cm");
        b.config()->rulerDecimals = 2;
        b.config()->drawColor = QColor(1, 2, 3, 102);
        b.click(QPointF(10, 10));
        auto *ruler = dynamic_cast<Ruler *>(b.figures()->first());
        QVERIFY(ruler);
        QCOMPARE(ruler->getUnit(), QStringLiteral("cm"));
        QCOMPARE(ruler->getDigit(), 2);
        // The alpha of 102 is part of the comparison, so the ruler must take over the transparency
        // too.
        QCOMPARE(ruler->getPenColor(), QColor(1, 2, 3, 102));
    }

    // The first click only starts the label inside the tool, a move drags its second end, and the
    // second click puts it into the list.
    void lengthLabelTakesTwoClicks()
    {
        Board b;
        b.manager->Dimension_CallBack();
        QVERIFY(b.instrumentToolCurrent());
        b.click(QPointF(100, 100));
        QCOMPARE(b.figures()->size(), 0);
        QVERIFY(b.tool()->isBuilding());
        b.send(QEvent::MouseMove, QPointF(250, 100));
        auto *label = dynamic_cast<DimensionLabel *>(b.tool()->getCurrentContainer());
        QVERIFY(label);
        QCOMPARE(label->getSecondEnd(), QPointF(250, 100));
        // Right clicks neither add a point nor finish.
        b.click(QPointF(400, 400), Qt::RightButton);
        QVERIFY(b.tool()->isBuilding());
        const int undo = b.undoCount();
        b.click(QPointF(300, 100));
        QCOMPARE(b.figures()->size(), 1);
        // The same pointer as before: the tool hands over the label it was building, not a copy,
        // so the list now holds that object.
        QCOMPARE(b.figures()->first(), label);
        QCOMPARE(b.undoCount(), undo + 1);
        QCOMPARE(b.creates(), 1);
        QVERIFY(!b.tool()->isBuilding());
        // The tool stays current for the next label.
        QVERIFY(b.instrumentToolCurrent());
    }

    // The moves between the clicks must not count as points: after two clicks and two moves the
    // list is still empty, and only the third click adds the figure.
    void threeClickLabels()
    {
        for (int kind : {61, 62}) {
            Board b;
            if (kind == 61)
                b.manager->AngleDimension_CallBack();
            else
                b.manager->Compass_CallBack();
            b.click(QPointF(200, 100));
            b.send(QEvent::MouseMove, QPointF(120, 110));
            b.click(QPointF(100, 100));
            b.send(QEvent::MouseMove, QPointF(120, 180));
            QCOMPARE(b.figures()->size(), 0);
            b.click(QPointF(100, 200));
            QCOMPARE(b.figures()->size(), 1);
            FigureContainer *made = b.figures()->first();
            QVERIFY(kind == 61 ? made->isAngleLabel() : made->isDividor());
        }
    }

    // The unfinished label stays in the tool while another tool is current, and it takes
    // precedence over the instrument chosen later.
    void pendingLabelSurvivesAToolSwitch()
    {
        Board b;
        b.manager->Dimension_CallBack();
        b.click(QPointF(100, 100));
        b.manager->Pencil_CallBack(true);
        QVERIFY(!b.instrumentToolCurrent());
        b.manager->Ruler_CallBack();
        // The next press finishes the old label instead of placing a ruler.
        b.click(QPointF(200, 100));
        QCOMPARE(b.figures()->size(), 1);
        QVERIFY(b.figures()->first()->isDimensionLabel());
        // A release with a one-click instrument chosen returns to selection.
        QVERIFY(!b.instrumentToolCurrent());
        // The release went back to selection, so the ruler has to be chosen again. With no label
        // pending, this click places it.
        b.manager->Ruler_CallBack();
        b.click(QPointF(300, 300));
        QCOMPARE(b.figures()->size(), 2);
        QVERIFY(b.figures()->last()->isRuler());
    }

    void undoAndRedoBringTheInstrumentBack()
    {
        Board b;
        b.manager->Protractor_CallBack();
        b.click(QPointF(300, 300));
        b.figures()->first()->toRotate(0.5f);
        // Records the rotation as a step of its own. The history is then empty page, placed,
        // turned, so one undo gives angle 0 and the next an empty page.
        b.manager->toAddOnUndo();
        // Undo and redo are judged by the stored bytes and not by the pointer, so the angle and
        // all other saved values must come back.
        const QByteArray turned = DocTest::bytesOf(b.figures()->first());
        b.manager->UnDo_CallBack();
        QCOMPARE(b.figures()->size(), 1);
        QCOMPARE(b.figures()->first()->getAngle(), 0.0f);
        b.manager->UnDo_CallBack();
        QCOMPARE(b.figures()->size(), 0);
        b.manager->ReDo_CallBack();
        b.manager->ReDo_CallBack();
        QCOMPARE(b.figures()->size(), 1);
        QCOMPARE(DocTest::bytesOf(b.figures()->first()).toHex(), turned.toHex());
    }

    // Unlike a left click, it must also leave the tool current.
    void rightPressPlacesNothing()
    {
        Board b;
        b.manager->Ruler_CallBack();
        b.click(QPointF(100, 100), Qt::RightButton);
        QCOMPARE(b.figures()->size(), 0);
        QVERIFY(b.instrumentToolCurrent());
    }

    // Every kind survives a save and an open of the lesson unchanged.
    void lessonWithEveryKindSavesAndOpens()
    {
        // Four instruments with one click each, a label with two and two with three give seven
        // figures from twelve clicks. The tool is chosen anew each time, because a one-click
        // instrument ends its tool.
        Board b;
        b.manager->Ruler_CallBack();
        b.click(QPointF(50, 50));
        b.manager->Protractor_CallBack();
        b.click(QPointF(400, 400));
        b.manager->RightTriangle45_CallBack();
        b.click(QPointF(500, 50));
        b.manager->RihgtTriangle30_CallBack();
        b.click(QPointF(600, 50));
        b.manager->Dimension_CallBack();
        b.click(QPointF(50, 500));
        b.click(QPointF(200, 550));
        b.manager->AngleDimension_CallBack();
        for (QPointF p : {QPointF(300, 500), QPointF(250, 450), QPointF(250, 580)})
            b.click(p);
        b.manager->Compass_CallBack();
        for (QPointF p : {QPointF(700, 400), QPointF(760, 400), QPointF(700, 460)})
            b.click(p);
        QCOMPARE(b.figures()->size(), 7);
        // Gives the ruler an angle other than zero, so a file that lost the rotation would be
        // noticed.
        b.figures()->first()->toRotate(0.4f);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("instruments.cdf"));
        CFileSave save;
        save.toSetPageList(b.pages());
        QVERIFY(save.toSaveCDF(path));

        TPageAttrList opened;
        QString password;
        QVERIFY(CFileOpen::readDocument(path, &opened, &password));
        QCOMPARE(opened.getCount(), 1);
        QList<FigureContainer *> *read = opened.getPageAttr(0)->getFCList();
        // Must hold before the loop, which reads index 0 to 6 of this list.
        QCOMPARE(read->size(), 7);
        // Compared pair by pair, so the order of the figures has to survive as well as their
        // contents.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(DocTest::bytesOf(read->at(i)).toHex(), DocTest::bytesOf(b.figures()->at(i)).toHex());
    }
};

QTEST_MAIN(TestMathTool)
#include "tst_mathtool.moc"
