/*
 * Runs the menu commands of TGolbalManager as a user would trigger them and checks what they leave
 * behind: objects and their order on the page, undo steps, records in the page's work log,
 * messages to the fake UI, and files on disk. A test usually builds its own Board, adds strokes,
 * marks some of them selected and calls the matching _CallBack method. Commands that open a dialog
 * block until it closes, so a ModalScript with the answers in order has to be started before the
 * command and is checked for completion afterwards. The language service gLanguage is shared
 * between tests, so those that switch it set it back to 1033.
 */
#include "WiredBoard.h"

#include "document/FigureContainer.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/CUnDoReDo.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/TGolbalManager.h"
#include "engine/commands/CHelpMenuCallBack.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/FilePermissionsBind.h"
#include "tests/common/ModalScript.h"
#include "tests/common/TestAppDir.h"
#include "tests/document/DocTestPages.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "engine/commands/CFileMenuCallBack.h"
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>
#include <functional>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The manager on two real canvases and a fake UI manager, as start-up wires
// it, with the language service for the message boxes.
struct Board : WiredBoard
{
    Board()
        : WiredBoard(WithLanguage)
    {
    }
    // Five strokes at x = 10, 110, ... 410, in stacking order.
    QList<FigureContainer *> fill(int n = 5)
    {
        // The returned list keeps the order of creation, so a test can still name a stroke by its
        // index after a command has reordered figures(). Stroke 2, for example, is made at 10 +
        // 200 = 210. A second call appends further strokes above those already there and starts
        // again at x = 10.
        QList<FigureContainer *> made;
        for (int i = 0; i < n; ++i) {
            made << DocTest::makeLine(10 + 100 * i, 50);
            figures()->append(made.last());
        }
        return made;
    }
    // A selection consists of two parts that have to agree: the flag on the object and its entry
    // in the selection list. This helper only adds, so a test that wants a different selection has
    // to reset the flags and clear the list first, unless the command before has already emptied
    // it.
    void select(const QList<FigureContainer *> &objects)
    {
        for (FigureContainer *c : objects) {
            c->setSelected(true);
            selection()->append(c);
        }
    }
    // Switches to another page the way the thumbnail panel does.
    void openPage(int index)
    {
        // The page list and the manager each hold their own idea of the open page: an index in the
        // list, a page pointer in the manager. Both have to be set, or commands would work on one
        // page while the list reports another as current.
        pages()->setCurrent(index);
        manager->SetNowPageAttri(pages()->getPageAttr(index));
    }
};

// Turns pointers into creation indexes, so that a failing comparison prints readable numbers. If
// the list holds the strokes made third, first and second, the result is {2, 0, 1}. An object that
// is not in `made` shows up as -1 instead of being dropped, so a foreign object also breaks the
// comparison.
QList<int> orderOf(const QList<FigureContainer *> &list, const QList<FigureContainer *> &made)
{
    QList<int> order;
    for (FigureContainer *c : list)
        order << int(made.indexOf(c));
    return order;
}

QList<qreal> leftsOf(const QList<FigureContainer *> &list)
{
    QList<qreal> lefts;
    for (FigureContainer *c : list)
        lefts << qRound(c->getOnDrawSizeRect().left() * 10) / 10.0;
    return lefts;
}

// Clicks a standard button of the next message box.
auto click(QMessageBox::StandardButton which, QString *text = nullptr)
{
    // The text is read before the click, because the click ends the box. Only the pointer `text`
    // is captured, so the string it names has to live until the script has run. The box must
    // really have the button `which`, since QMessageBox::button gives null for one it lacks.
    return [which, text](QMessageBox *box) {
        if (text)
            *text = box->text();
        box->button(which)->click();
    };
}

auto chooseFile(const QString &path, const QString &filter = QString())
{
    // Path and filter are captured by copy: the dialog appears later, while the command runs, when
    // the temporaries passed in are long gone.
    return [path, filter](QFileDialog *d) { ModalScript::chooseFile(d, path, filter); };
}

// Both axes have to agree to within 0.01. Positions that result from adding offsets are compared
// this way, because exact equality could fail on the last digits.
bool near(QPointF a, QPointF b)
{
    return qAbs(a.x() - b.x()) < 0.01 && qAbs(a.y() - b.y()) < 0.01;
}

bool near(qreal a, qreal b)
{
    return qAbs(a - b) < 0.01;
}

// How far the unselected drawn rectangle's corner lies from the selected one
// (the selection handles widen the drawn rectangle).
QPointF handleMargin(FigureContainer *c)
{
    // Measures by switching the selection flag on and off and reading the drawn rectangle each
    // time, then restores the flag the object came with. The result is positive where the handles
    // reach further left and up: a framed corner at 97 and a plain one at 100 would give 3.
    const bool was = c->getSelected();
    c->setSelected(true);
    const QPointF framed = c->getOnDrawSizeRect().topLeft();
    c->setSelected(false);
    const QPointF plain = c->getOnDrawSizeRect().topLeft();
    c->setSelected(was);
    return plain - framed;
}

int countOf(const QList<CBasicWork *> &log, int id)
{
    int n = 0;
    for (CBasicWork *w : log)
        n += w->getWorkId() == id ? 1 : 0;
    return n;
}

} // namespace

// Qt Test runs the private slots one by one. A slot ending in _data is not a test itself: it runs
// first and supplies the rows for the slot of the same name without that ending. The class has no
// fields, so nothing is carried from test to test through it.
class TestMenuCommands : public QObject
{
    Q_OBJECT
private slots:
    void stackingOrder_data();
    void stackingOrder();
    void alignAndLogReplay();
    void groupSkipsLockedAndUngroupAppendsOnTop();
    void backgroundAndLock();
    void mirrorStaysInItsFrame();
    void cutCopyPaste();
    void cloneAndDelete();
    void selectAllSkipsBackground();
    void labelLayerCommandsLeaveBoardUndoAlone();

    void drawCommands_data();
    void drawCommands();
    void shapeKeepsStyleAndSelectKeepsSelection();

    void pagePasteOrders_data();
    void pagePasteOrders();
    void copiedPagePasteClonesAtPasteTime();
    void staleClipboardIsNeverUsed();
    void pageTurningMessages();

    void saveOpenRoundTrip();
    void saveQuestion_data();
    void saveQuestion();
    void exportInSaveQuestionKeepsDocumentUnsaved();
    void failedSaveIsReported();
    void unreadableLessonIsReported_data();
    void unreadableLessonIsReported();
    void saveCurrentPageAndTemplates();
    void saveOverAReplacedFile_data();
    void saveOverAReplacedFile();
    void saveIntoASwappedFolder_data();
    void saveIntoASwappedFolder();
    void saveIntoAReadOnlyFolderOffersSaveAs_data();
    void saveIntoAReadOnlyFolderOffersSaveAs();
    void protectSetsPasswordOnly_data();
    void protectSetsPasswordOnly();

    void manualPath_data();
    void manualPath();
    void helpWithoutViewer_data();
    void helpWithoutViewer();
    void emptyCommandsSendNothing();
};

// Orders are creation indexes from the bottom to the top. "back" and "down" act as if the
// selection were walked from its first entry: 2 goes to the bottom, then 4 below it, giving 4, 2,
// 0, 1, 3. "front" and "up" act as if walked from the last: 2 goes to the top, then 0 above it,
// giving 1, 3, 4, 2, 0. With 3 and 4 selected, "up" leaves 4 where it is, and then 3 passes it.
void TestMenuCommands::stackingOrder_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("back 2,4") << "back" << QList<int>{2, 4} << QList<int>{4, 2, 0, 1, 3};
    QTest::newRow("front 0,2") << "front" << QList<int>{0, 2} << QList<int>{1, 3, 4, 2, 0};
    QTest::newRow("up: two top-most swap") << "up" << QList<int>{3, 4} << QList<int>{0, 1, 2, 4, 3};
    QTest::newRow("down 0,1") << "down" << QList<int>{0, 1} << QList<int>{1, 0, 2, 3, 4};
    QTest::newRow("back of bottom only") << "back" << QList<int>{0} << QList<int>{0, 1, 2, 3, 4};
}

void TestMenuCommands::stackingOrder()
{
    QFETCH(QString, command);
    QFETCH(QList<int>, selected);
    QFETCH(QList<int>, order);
    Board b;
    const QList<FigureContainer *> made = b.fill();
    QList<FigureContainer *> chosen;
    for (int i : selected)
        chosen << made.at(i);
    b.select(chosen);
    // The length of the log before the command marks where its own records begin. Only the part
    // from this position on is replayed below.
    const int logBefore = int(b.manager->getBoardPageAttri()->getPlayWorkList()->size());
    const int undoBefore = b.manager->getUnDoReDo()->getCount();
    if (command == "back")
        b.manager->SendToBack_CallBack();
    else if (command == "front")
        b.manager->SendToFront_CallBack();
    else if (command == "up")
        b.manager->UpOneLevel_CallBack();
    else
        b.manager->DownOneLevel_CallBack();
    QCOMPARE(orderOf(*b.figures(), made), order);
    // One command is one undo step however many objects it moves. The last row expects the step
    // too, although the bottom object is already at the bottom and the order does not change.
    QCOMPARE(b.manager->getUnDoReDo()->getCount(), undoBefore + 1);

    // The level records replay to the same order on a copy of the page.
    TPageAttr replayed(Qt::white);
    // The clones are appended in the order of `made`, which is the stacking order before the
    // command ran. The copy of the page therefore starts from the old state, and since `copies`
    // runs parallel to `made`, the replayed order can be compared with the same index list.
    QList<FigureContainer *> copies;
    for (FigureContainer *c : made) {
        copies << c->Clone();
        replayed.getFCList()->append(copies.last());
    }
    const QList<CBasicWork *> log = *b.manager->getBoardPageAttri()->getPlayWorkList();
    DocTest::replay(log.mid(logBefore), &replayed);
    QCOMPARE(orderOf(*replayed.getFCList(), copies), order);
}

void TestMenuCommands::alignAndLogReplay()
{
    Board b;
    const QList<FigureContainer *> made = b.fill(3);
    // All strokes are made at the same height, so they are moved apart vertically first. Otherwise
    // aligning the bottoms further down would have nothing to change.
    made.at(1)->toMove(0, 80);
    made.at(2)->toMove(0, -30);
    // One object: nothing to align against.
    b.select({made.at(0)});
    const int undoBefore = b.manager->getUnDoReDo()->getCount();
    b.manager->AlignLeft_CallBack();
    QCOMPARE(b.manager->getUnDoReDo()->getCount(), undoBefore);

    // The selection is replaced by hand: `select` only adds, so both the flag of the first stroke
    // and the list have to be reset.
    made.at(0)->setSelected(false);
    b.selection()->clear();
    b.select({made.at(1), made.at(2)});
    // The unselected stroke at x = 10 lies further left than the two selected ones. If the command
    // looked at the whole page, both would end up beside it. The check for more than `firstLeft +
    // 50` rules that out, as the nearer selected stroke starts at 110.
    const qreal firstLeft = made.at(0)->getOnDrawSizeRect().left();
    b.manager->AlignLeft_CallBack();
    QVERIFY(near(made.at(2)->getOnDrawSizeRect().left(), made.at(1)->getOnDrawSizeRect().left()));
    QVERIFY(made.at(1)->getOnDrawSizeRect().left() > firstLeft + 50);
    QCOMPARE(made.at(0)->getOnDrawSizeRect().left(), firstLeft);
    // The stroke moved up earlier has to come down to the lower one. Equal bottoms alone would
    // also result from raising the other stroke, so the test also looks at the direction.
    const qreal top = made.at(2)->getOnDrawSizeRect().top();
    b.manager->AlignDown_CallBack();
    QVERIFY(near(made.at(2)->getOnDrawSizeRect().bottom(), made.at(1)->getOnDrawSizeRect().bottom()));
    QVERIFY(made.at(2)->getOnDrawSizeRect().top() > top);
    // Three align commands have run so far, but the first had a single object selected. It must
    // leave no record, just as it took no undo step, so the log holds two.
    const int aligned = countOf(*b.manager->getBoardPageAttri()->getPlayWorkList(), CBasicWork::WorkAlign);
    QCOMPARE(aligned, 2);

    // A locked object is recorded but does not move.
    made.at(0)->setLocked(true);
    // The other two strokes are still selected, so the locked one joins them as the third. One of
    // them is then moved by 200, which gives the right edges a gap to close.
    b.select({made.at(0)});
    const QRectF locked = made.at(0)->getOnDrawSizeRect();
    made.at(1)->toMove(200, 0);
    b.manager->AlignRight_CallBack();
    QCOMPARE(made.at(0)->getOnDrawSizeRect(), locked);
    QVERIFY(near(made.at(2)->getOnDrawSizeRect().right(), made.at(1)->getOnDrawSizeRect().right()));
}

void TestMenuCommands::groupSkipsLockedAndUngroupAppendsOnTop()
{
    Board b;
    const QList<FigureContainer *> made = b.fill(4);
    // Three of four strokes are selected and the middle one of them is locked. The page goes from
    // 0, 1, 2, 3 to 1, 2, 3, where object 3 now holds two figures: its own and that of object 0.
    made.at(2)->setLocked(true);
    b.select({made.at(0), made.at(2), made.at(3)});
    b.manager->Combination_CallBack();
    // The top-most one is the group; the locked one is left alone.
    QCOMPARE(b.figures()->size(), 3);
    QCOMPARE(b.figures()->at(2), made.at(3));
    QCOMPARE(made.at(3)->getFigureCount(), 2);
    QCOMPARE(b.figures()->at(1), made.at(2));
    QVERIFY(b.selection()->isEmpty());
    for (FigureContainer *c : *b.figures())
        QVERIFY(!c->getSelected());

    // Ungrouping puts the pieces on top, first figure lowest.
    FigureContainer *group = made.at(3);
    // The group is first put at the bottom, giving 3, 1, 2. Pieces that simply stayed at the
    // group's place would then end up below the others, so finding them at positions 2 and 3
    // proves that they were put on top. They are told apart by place: one was drawn at x = 10, the
    // other at x = 310.
    b.figures()->move(2, 0);
    b.select({group});
    b.manager->UnCombination_CallBack();
    QCOMPARE(b.figures()->size(), 4);
    QCOMPARE(b.figures()->at(0), made.at(1));
    QCOMPARE(b.figures()->at(1), made.at(2));
    // made.at(0) was merged away; its piece is the stroke at x = 10.
    QVERIFY(b.figures()->at(2)->getOnDrawSizeRect().left() < 100);
    QVERIFY(b.figures()->at(3)->getOnDrawSizeRect().left() > 250);
    QVERIFY(b.selection()->isEmpty());
}

void TestMenuCommands::backgroundAndLock()
{
    Board b;
    const QList<FigureContainer *> made = b.fill(4);
    b.select({made.at(2)});
    // The command also empties the selection, which is why the next object can be selected without
    // clearing. Object 2 goes to the bottom first, then object 3 goes above it but below the rest:
    // 2, 3, 0, 1. Sending each one to the very bottom would have given 3, 2, 0, 1.
    b.manager->SetObjToBackGround_CallBack();
    b.select({made.at(3)});
    b.manager->SetObjToBackGround_CallBack();
    // Background objects gather at the bottom in the order they were made so.
    QCOMPARE(orderOf(*b.figures(), made), (QList<int>{2, 3, 0, 1}));
    QVERIFY(made.at(2)->getBackground());
    QVERIFY(b.selection()->isEmpty());

    b.select({made.at(0), made.at(1)});
    b.manager->Lock_CallBack();
    QVERIFY(made.at(0)->getLocked() && made.at(1)->getLocked());
    // Locking keeps the selection, unlike moving to the background, so that unlocking can follow
    // at once on the same two objects.
    QCOMPARE(b.selection()->size(), 2);
    b.manager->UnLock_CallBack();
    QVERIFY(!made.at(0)->getLocked());

    made.at(0)->setLinkSoundPath(QStringLiteral("/tmp/ding.wav"));
    made.at(0)->setLinkAttri(1, QStringLiteral("http://example.org"), 0, QString());
    // The object carries both a sound and a link. Cancelling the link resets the link style to 0
    // and has to leave the sound path alone.
    b.manager->CancelHinkURL_CallBack();
    QCOMPARE(made.at(0)->getLinkStyle(), 0);
    QCOMPARE(made.at(0)->getLinkSoundPath(), QStringLiteral("/tmp/ding.wav"));
}

void TestMenuCommands::mirrorStaysInItsFrame()
{
    Board b;
    FigureContainer *slope = DocTest::makeStroke({QPointF(100, 100), QPointF(150, 120), QPointF(200, 200)});
    b.figures()->append(slope);
    const QRectF frame = slope->getMySizeRect1();
    b.select({slope});
    const int undoBefore = b.manager->getUnDoReDo()->getCount();
    // Mirroring turns the frame's width negative instead of moving it: a frame from 100 to 200
    // then starts at 200 with a width of -100. Corners therefore have to be compared on the
    // normalized() rectangle, here and wherever a mirrored object is measured.
    b.manager->HTurn_CallBack();
    // The frame is mirrored onto itself (its width turns negative).
    QVERIFY(near(slope->getMySizeRect1().normalized().topLeft(), frame.topLeft()));
    QVERIFY(near(slope->getMySizeRect1().normalized().bottomRight(), frame.bottomRight()));
    QVERIFY(slope->getMySizeRect1().width() < 0);
    QCOMPARE(b.manager->getUnDoReDo()->getCount(), undoBefore + 1);
    b.manager->VTurn_CallBack();
    QVERIFY(near(slope->getMySizeRect1().normalized().topLeft(), frame.topLeft()));
    const QList<CBasicWork *> &log = *b.manager->getBoardPageAttri()->getPlayWorkList();
    QCOMPARE(countOf(log, CBasicWork::WorkTurnHV), 2);

    // The centre mark takes a snapshot but leaves no record.
    const int logSize = int(log.size());
    // `log` refers to the page's live list and not to a copy, so its size can be read again after
    // the command to see whether a record was added.
    b.manager->ShowCenterPoint_CallBack();
    QVERIFY(slope->getShowCenterPoint());
    QCOMPARE(int(log.size()), logSize);
    // Three steps have been added in all: one for each of the two mirror commands and one for the
    // centre mark, which is undoable even though it is not logged.
    QCOMPARE(b.manager->getUnDoReDo()->getCount(), undoBefore + 3);
}

void TestMenuCommands::cutCopyPaste()
{
    Board b;
    const QList<FigureContainer *> made = b.fill(3);
    b.select({made.at(0), made.at(2)});
    // Outside the selection tool these three do nothing.
    b.manager->Cut_CallBack();
    QCOMPARE(b.figures()->size(), 3);
    QCOMPARE(b.manager->getCopyFigureListCount(), 0);

    // Switching to the selection tool keeps the objects that were already selected, since the cut
    // right after it takes both of them.
    b.manager->Select_CallBack();
    b.manager->Cut_CallBack();
    QCOMPARE(b.figures()->size(), 1);
    QCOMPARE(b.manager->getCopyFigureListCount(), 2);
    QVERIFY(b.selection()->isEmpty());

    // The paste position is used once. The paste places the first clipboard entry there and puts
    // the position back to (0, 0), which is where the next paste without a new position lands. The
    // two strokes go on top of the one left, hence the look at entries 1 and 2.
    b.manager->getNowSystemConfig()->pastePos = QPointF(200, 300);
    b.manager->Paste_CallBack();
    QCOMPARE(b.figures()->size(), 3);
    // The cut objects come back in their old order among themselves, the
    // clipboard's first entry (the top-most) with its corner at the point.
    QVERIFY(b.figures()->at(1)->getOnDrawSizeRect().left() < b.figures()->at(2)->getOnDrawSizeRect().left());
    // The offset is taken from the clipboard entry as it was cut (selected).
    QVERIFY(near(b.figures()->at(2)->getOnDrawSizeRect().topLeft(),
                 QPointF(200, 300) + handleMargin(b.figures()->at(2))));
    QCOMPARE(b.manager->getNowSystemConfig()->pastePos, QPointF(0, 0));
    b.manager->Paste_CallBack();
    QCOMPARE(b.figures()->size(), 5);
    // The entries are no longer marked selected: the corner lands on the point.
    QVERIFY(near(b.figures()->at(4)->getOnDrawSizeRect().topLeft(), QPointF(0, 0)));

    // A paste at the far corner is held inside the canvas.
    b.manager->getNowSystemConfig()->pastePos = QPointF(790, 590);
    // The canvas here is 800 by 600, so a stroke with its corner at (790, 590) would stick out.
    // The paste has to shift it back, and the limits of 800.5 and 600.5 leave half a unit for
    // rounding.
    b.manager->Paste_CallBack();
    const QRectF r = b.figures()->last()->getOnDrawSizeRect();
    QVERIFY(r.right() <= 800.5 && r.bottom() <= 600.5);

    const QList<CBasicWork *> &log = *b.manager->getBoardPageAttri()->getPlayWorkList();
    // One cut of two objects gives two delete records, and three pastes of two objects give six
    // create records. The first cut, made outside the selection tool, adds nothing, nor do the
    // strokes that `fill` puts straight into the list.
    QCOMPARE(countOf(log, CBasicWork::WorkDelete), 2);
    QCOMPARE(countOf(log, CBasicWork::WorkCreate), 6);
}

void TestMenuCommands::cloneAndDelete()
{
    Board b;
    const QList<FigureContainer *> made = b.fill(2);
    // Pushes the second stroke to the right until its edge sits exactly at 800. A clone shifted by
    // the usual 10 would reach 810, so for this one the sideways shift has to be dropped.
    made.at(1)->toMove(800 - made.at(1)->getOnDrawSizeRect().right(), 0);
    b.select({made.at(0), made.at(1)});
    b.manager->Clone_CallBack();
    // The clones go on top in the order of the selection and become the new selection, while the
    // originals lose their flag. The delete command further down therefore removes the clones and
    // leaves the two originals.
    QCOMPARE(b.figures()->size(), 4);
    QCOMPARE(b.selection()->size(), 2);
    QCOMPARE(b.selection()->at(0), b.figures()->at(2));
    QVERIFY(!made.at(0)->getSelected());
    QVERIFY(near(b.figures()->at(2)->getMySizeRect1().topLeft(),
                 made.at(0)->getMySizeRect1().topLeft() + QPointF(10, 10)));
    // At the right edge the clone moves only down.
    QVERIFY(near(b.figures()->at(3)->getMySizeRect1().topLeft(),
                 made.at(1)->getMySizeRect1().topLeft() + QPointF(0, 10)));

    b.manager->DelObj_CallBack();
    QCOMPARE(b.figures()->size(), 2);
    QVERIFY(b.selection()->isEmpty());
    QVERIFY(b.ui.has(4, 12));
}

void TestMenuCommands::selectAllSkipsBackground()
{
    Board b;
    const QList<FigureContainer *> made = b.fill(3);
    made.at(0)->setBackground(true);
    // The log is emptied so that the message checked below can only come from selecting all.
    b.ui.log.clear();
    b.manager->SelAll_CallBack();
    QCOMPARE(b.manager->getNowSystemConfig()->nowMode, 2);
    QVERIFY(b.ui.has(7, 15));
    QCOMPARE(b.selection()->size(), 2);
    QVERIFY(!made.at(0)->getSelected());

    // Clearing the page spares the background object just as selecting all does: of three strokes,
    // the two ordinary ones go.
    b.manager->ClearPage_CallBack();
    QCOMPARE(b.figures()->size(), 1);
    QCOMPARE(b.figures()->first(), made.at(0));
}

void TestMenuCommands::labelLayerCommandsLeaveBoardUndoAlone()
{
    Board b;
    b.fill(2);
    // The board is remembered as positions and not as pointers, so the comparison at the end does
    // not depend on whether undo and redo put back the very same objects.
    const QList<qreal> boardLefts = leftsOf(*b.figures());
    // Two snapshots of the board are stored so that the undo and redo at the end have something to
    // work on.
    b.manager->toAddOnUndo();
    b.manager->toAddOnUndo();
    b.manager->Pencil_CallBack(true);
    TPageAttr *page = b.manager->getBoardPageAttri();
    FigureContainer *note = DocTest::makeLine(20, 20);
    page->getLabelFCList()->append(note);
    QList<FigureContainer *> labelSelection;
    // From here on the manager edits the label layer of the page, with a selection list of its
    // own. `select` would add to the board's selection, so the flag and the list entry are set by
    // hand below.
    b.manager->setFigureList(page->getLabelFCList(), &labelSelection);
    note->setSelected(true);
    labelSelection.append(note);
    const int undoBefore = b.manager->getUnDoReDo()->getCount();
    const int logBefore = int(page->getPlayWorkList()->size());
    b.manager->HTurn_CallBack();
    b.manager->Clone_CallBack();
    // The second label object shows that the clone command really ran on the label layer. Without
    // this check, the unchanged undo count and log would also fit commands that did nothing.
    QCOMPARE(page->getLabelFCList()->size(), 2);
    QCOMPARE(b.manager->getUnDoReDo()->getCount(), undoBefore);
    QCOMPARE(int(page->getPlayWorkList()->size()), logBefore);
    // Undo and redo now cannot put label objects onto the board.
    b.manager->UnDo_CallBack();
    b.manager->ReDo_CallBack();
    QCOMPARE(leftsOf(*page->getFCList()), boardLefts);
}

// A value of -1 for `shape` or `eraser` means that the row does not check that field. `bar` lists
// the messages expected while the tool is switched, in order, and `tracking` tells whether the
// canvas has to follow the mouse without a pressed button, which only the elastic line needs.
void TestMenuCommands::drawCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("eraser");
    QTest::addColumn<QStringList>("bar");
    QTest::addColumn<bool>("tracking");
    const QStringList none;
    // Builds the one-entry list for a tool bar message: bar(10, 1) gives "msg 3,8,10,1". The
    // second number is 0 for all tools in the table but the custom polygon.
    auto bar = [](int a, int b = 0) { return QStringList{QStringLiteral("msg 3,8,%1,%2").arg(a).arg(b)}; };
    const QString hide = QStringLiteral("msg 3,9,1,0");
    const QString eraserBar = QStringLiteral("msg 3,60,0,0");
    QTest::newRow("pencil") << "Pencil" << 1 << 1 << -1 << -1 << bar(1) << false;
    QTest::newRow("pencil, board") << "PencilNoBar" << 1 << 1 << -1 << -1 << QStringList{hide} << false;
    QTest::newRow("pen") << "Pen" << 2 << 1 << -1 << -1 << bar(2) << false;
    QTest::newRow("brush") << "BrushPen" << 3 << 1 << -1 << -1 << bar(3) << false;
    QTest::newRow("row pen") << "RowPen" << 4 << 1 << -1 << -1 << bar(4) << false;
    QTest::newRow("row brush") << "RowBrush" << 5 << 1 << -1 << -1 << bar(5) << false;
    QTest::newRow("line") << "Line" << 7 << 1 << -1 << -1 << bar(7) << false;
    QTest::newRow("function") << "Function" << 11 << 1 << -1 << -1 << bar(11) << false;
    QTest::newRow("elastic") << "LinesCurve" << 12 << 1 << -1 << -1 << bar(12) << true;
    // The parentheses matter: they append `hide` to the list of messages. Without them the text
    // would go to the test row as a value of its own and every column after it would be shifted.
    QTest::newRow("pie") << "Pie" << 13 << 1 << -1 << -1 << (bar(13) << hide) << false;
    QTest::newRow("bar chart") << "Bar" << 14 << 1 << -1 << -1 << (bar(14) << hide) << false;
    QTest::newRow("table") << "Table" << 15 << 1 << -1 << -1 << bar(15) << false;
    QTest::newRow("text") << "Text" << 16 << 4 << -1 << -1 << (bar(16) << hide) << false;
    // The number in the bar message is not always the tool's kind: filling has kind 74 but asks
    // for bar 17.
    QTest::newRow("fill") << "Fill" << 74 << 5 << -1 << -1 << bar(17) << false;
    const struct { const char *name; int shape; } shapes[] = {
        {"Ellipse", 31}, {"RadiusCirle", 32}, {"RegularTriangle", 33}, {"RightAngledTriangle", 34},
        {"Parallelogram", 35}, {"Dimond", 36}, {"Rectangle", 37}, {"Trapezoid", 38},
        {"RightAngledTrapezoid", 39}, {"Pentagon", 40}, {"Hexagon", 41}, {"FivePointedStar", 42},
        {"Arc", 43}, {"Fan", 44}, {"CustomPolygon", 45}, {"Cuboid", 46}, {"Tetrahedron", 47},
        {"Cylindrical", 48}, {"Ellipsoid", 49}, {"TriangleCylinder", 50}, {"ConeTriangle", 51},
        {"Lengtai", 52}, {"Dihedral", 55}};
    // All shapes share kind 10 and mode 1 and differ in the style number alone. Only style 45
    // sends a 1 as the last number of its bar message.
    for (const auto &s : shapes)
        QTest::newRow(s.name) << s.name << 10 << 1 << s.shape << -1 << bar(10, s.shape == 45 ? 1 : 0) << false;
    const struct { const char *name; int type; } erasers[] = {
        {"SmallRoundEraser", 1}, {"MiddleRoundEraser", 2}, {"LargeRoundEraser", 3},
        {"SmallSquareEraser", 4}, {"MiddleSquareEraser", 5}, {"LargeSquareEraser", 6},
        {"ObjectEraser", 7}, {"CircleEraser", 8}, {"RectEraser", 9}, {"EraserAll", 10}};
    // All erasers share kind 73 and mode 3 and send the same single bar message, so the eraser
    // type is the only thing that tells these rows apart.
    for (const auto &e : erasers)
        QTest::newRow(e.name) << e.name << 73 << 3 << -1 << e.type << QStringList{eraserBar} << false;
}

void TestMenuCommands::drawCommands()
{
    QFETCH(QString, command);
    QFETCH(int, kind);
    QFETCH(int, mode);
    QFETCH(int, shape);
    QFETCH(int, eraser);
    QFETCH(QStringList, bar);
    QFETCH(bool, tracking);
    Board b;
    TGolbalManager *m = b.manager;
    // Maps the command name of a row to the call. Wrapping the calls in lambdas lets commands with
    // an argument stand beside those without, as the two pencil entries do. The lambdas hold the
    // plain manager pointer and so may not be used after the Board is gone.
    const QHash<QString, std::function<void()>> commands = {
        {"Pencil", [m] { m->Pencil_CallBack(true); }}, {"PencilNoBar", [m] { m->Pencil_CallBack(false); }},
        {"Pen", [m] { m->Pen_CallBack(); }}, {"BrushPen", [m] { m->BrushPen_CallBack(); }},
        {"RowPen", [m] { m->RowPen_CallBack(); }}, {"RowBrush", [m] { m->RowBrush_CallBack(); }},
        {"Line", [m] { m->Line_CallBack(); }}, {"Function", [m] { m->Function_CallBack(); }},
        {"LinesCurve", [m] { m->LinesCurve_CallBack(); }}, {"Pie", [m] { m->Pie_CallBack(); }},
        {"Bar", [m] { m->Bar_CallBack(); }}, {"Table", [m] { m->Table_CallBack(); }},
        {"Text", [m] { m->Text_CallBack(); }}, {"Fill", [m] { m->Fill_CallBack(); }},
        {"Ellipse", [m] { m->Ellipse_CallBack(); }}, {"RadiusCirle", [m] { m->RadiusCirle_CallBack(); }},
        {"RegularTriangle", [m] { m->RegularTriangle_CallBack(); }},
        {"RightAngledTriangle", [m] { m->RightAngledTriangle_CallBack(); }},
        {"Parallelogram", [m] { m->Parallelogram_CallBack(); }}, {"Dimond", [m] { m->Dimond_CallBack(); }},
        {"Rectangle", [m] { m->Rectangle_CallBack(); }}, {"Trapezoid", [m] { m->Trapezoid_CallBack(); }},
        {"RightAngledTrapezoid", [m] { m->RightAngledTrapezoid_CallBack(); }},
        {"Pentagon", [m] { m->Pentagon_CallBack(); }}, {"Hexagon", [m] { m->Hexagon_CallBack(); }},
        {"FivePointedStar", [m] { m->FivePointedStar_CallBack(); }}, {"Arc", [m] { m->Arc_CallBack(); }},
        {"Fan", [m] { m->Fan_CallBack(); }}, {"CustomPolygon", [m] { m->CustomPolygon_CallBack(); }},
        {"Cuboid", [m] { m->Cuboid_CallBack(); }}, {"Tetrahedron", [m] { m->Tetrahedron_CallBack(); }},
        {"Cylindrical", [m] { m->Cylindrical_CallBack(); }}, {"Ellipsoid", [m] { m->Ellipsoid_CallBack(); }},
        {"TriangleCylinder", [m] { m->TriangleCylinder_CallBack(); }},
        {"ConeTriangle", [m] { m->ConeTriangle_CallBack(); }}, {"Lengtai", [m] { m->Lengtai_CallBack(); }},
        {"Dihedral", [m] { m->Dihedral_CallBack(); }},
        {"SmallRoundEraser", [m] { m->SmallRoundEraser_CallBack(); }},
        {"MiddleRoundEraser", [m] { m->MiddleRoundEraser_CallBack(); }},
        {"LargeRoundEraser", [m] { m->LargeRoundEraser_CallBack(); }},
        {"SmallSquareEraser", [m] { m->SmallSquareEraser_CallBack(); }},
        {"MiddleSquareEraser", [m] { m->MiddleSquareEraser_CallBack(); }},
        {"LargeSquareEraser", [m] { m->LargeSquareEraser_CallBack(); }},
        {"ObjectEraser", [m] { m->ObjectEraser_CallBack(); }},
        {"CircleEraser", [m] { m->CircleEraser_CallBack(); }},
        {"RectEraser", [m] { m->RectEraser_CallBack(); }},
        {"EraserAll", [m] { m->EraserAll_CallBack(); }}};
    // A name missing from the map has to stop the test here: value() would hand back an empty
    // function, and calling that throws.
    QVERIFY2(commands.contains(command), qPrintable(command));

    // Starting from the pen (not the selection tool), the bracket drops no
    // selection; the bar messages come after the tool is loaded and before
    // the buttons follow it.
    TkbNowSystemConfig *config = m->getNowSystemConfig();
    m->Pen_CallBack();
    // The stamp is added to a message at the moment it is logged and shows the tool, shape and
    // eraser set at that time. This makes the order of steps visible: a message sent before the
    // new tool is loaded still carries the old numbers.
    b.ui.stamp = [config] { return QStringLiteral(" k%1 s%2 e%3").arg(config->nowKind).arg(config->shapeStyle).arg(config->eraserKind); };
    const QString before = b.ui.stamp();
    b.ui.log.clear();
    commands.value(command)();
    QCOMPARE(config->nowKind, kind);
    QCOMPARE(config->nowMode, mode);
    if (shape >= 0)
        QCOMPARE(config->shapeStyle, shape);
    if (eraser >= 0)
        QCOMPARE(config->eraserKind, eraser);
    const QString state = QStringLiteral(" k%1 s%2 e%3").arg(config->nowKind).arg(config->shapeStyle).arg(config->eraserKind);
    // For the hexagon, the first message has to carry the pen's state, k2, while the bar message
    // and the two closing ones carry k10 s41. A command that sent its bar message before loading
    // the tool would fail here although the final settings were right.
    QStringList expected{QStringLiteral("msg 1,80,0,0") + before};
    for (const QString &msg : bar)
        expected << msg + state;
    expected << QStringLiteral("msg 1,51,0,0") + state << QStringLiteral("msg 7,51,0,0") + state;
    QCOMPARE(b.ui.log, expected);
    QCOMPARE(b.main.hasMouseTracking(), tracking);
}

void TestMenuCommands::shapeKeepsStyleAndSelectKeepsSelection()
{
    Board b;
    const QList<FigureContainer *> made = b.fill(2);
    b.manager->Hexagon_CallBack();
    b.manager->Pen_CallBack();
    // Choosing the hexagon sets style 41, and switching to the pen leaves that style alone. The
    // general shape command then brings back kind 10 with the style used last.
    b.manager->Shape_CallBack();
    QCOMPARE(b.manager->getNowSystemConfig()->shapeStyle, 41);
    QCOMPARE(b.manager->getNowSystemConfig()->nowKind, 10);

    b.manager->Select_CallBack();
    b.select({made.at(0)});
    // Choosing the selection tool while it is already in use keeps the selected object. Choosing a
    // drawing tool afterwards empties the list and also resets the flag on the object.
    b.manager->Select_CallBack();
    QCOMPARE(b.selection()->size(), 1);
    b.manager->Line_CallBack();
    QVERIFY(b.selection()->isEmpty());
    QVERIFY(!made.at(0)->getSelected());

    b.manager->OneRightClick_CallBack();
    QCOMPARE(b.manager->getNowSystemConfig()->nowKind, 71);
}

// The row names count pages from 1, the columns from 0. The cut page takes the index that the open
// page had. Cutting page 1 with page 3 open gives 0, 2, 3, 1, 4, and cutting 3 with 1 open gives
// 0, 3, 1, 2, 4. In both cases the open page ends up at index 2, which is what `current` holds.
void TestMenuCommands::pagePasteOrders_data()
{
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("open");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<int>("current");
    QTest::newRow("cut 2, open 4") << 1 << 3 << QList<int>{0, 2, 3, 1, 4} << 2;
    QTest::newRow("cut 4, open 2") << 3 << 1 << QList<int>{0, 3, 1, 2, 4} << 2;
    QTest::newRow("cut 3, stay") << 2 << 2 << QList<int>{0, 1, 2, 3, 4} << 2;
}

void TestMenuCommands::pagePasteOrders()
{
    QFETCH(int, cut);
    QFETCH(int, open);
    QFETCH(QList<int>, order);
    QFETCH(int, current);
    Board b;
    // The page the board starts with comes first, followed by four added ones, so an index in
    // `made` is the page's position before the paste.
    QList<TPageAttr *> made{b.manager->getBoardPageAttri()};
    for (int i = 1; i < 5; ++i) {
        made << new TPageAttr(Qt::white);
        b.pages()->AddPage(made.last());
    }
    // Paste before any copy or cut does nothing.
    b.openPage(0);
    b.manager->paste_PageCallBack();
    QCOMPARE(*b.pages()->getPageList(), made);

    b.openPage(cut);
    b.manager->cut_PageCallBack();
    b.openPage(open);
    // The page that was open stays open, although its index may change, for example from 3 to 2.
    // The checks below therefore compare the pointer as well as the index, in the page list and in
    // the manager.
    TPageAttr *wasCurrent = made.at(open);
    b.ui.log.clear();
    b.manager->paste_PageCallBack();
    QList<int> got;
    for (TPageAttr *p : *b.pages()->getPageList())
        got << int(made.indexOf(p));
    QCOMPARE(got, order);
    QCOMPARE(b.pages()->getCurrent(), current);
    QCOMPARE(b.pages()->getCurrentPageAttr(), wasCurrent);
    QCOMPARE(b.manager->getBoardPageAttri(), wasCurrent);
    // The message carries the two indexes as they were before the move, not the position where the
    // page ended up.
    QVERIFY(b.ui.log.contains(QStringLiteral("msg 4,64,%1,%2").arg(cut).arg(open)));
    // A cut page is pasted once.
    b.manager->paste_PageCallBack();
    got.clear();
    for (TPageAttr *p : *b.pages()->getPageList())
        got << int(made.indexOf(p));
    QCOMPARE(got, order);
}

void TestMenuCommands::copiedPagePasteClonesAtPasteTime()
{
    Board b;
    TPageAttr *first = b.manager->getBoardPageAttri();
    b.pages()->AddPage(new TPageAttr(Qt::white));
    b.openPage(0);
    // Copying takes no picture of the page. The strokes are added after it, so finding two of them
    // on the pasted page shows that the clone is made when pasting.
    b.manager->copy_PageCallBack();
    b.fill(2);
    b.manager->paste_PageCallBack();
    QCOMPARE(b.pages()->getCount(), 3);
    // The clone goes right behind the open page and becomes the open page itself, in the list and
    // in the manager. This differs from pasting a cut page, where the page that was open stays
    // open.
    QCOMPARE(b.pages()->getCurrent(), 1);
    TPageAttr *pasted = b.pages()->getPageAttr(1);
    QVERIFY(pasted != first);
    QCOMPARE(pasted->getFCList()->size(), 2);
    QCOMPARE(b.manager->getBoardPageAttri(), pasted);
    QCOMPARE(b.manager->getUnDoReDo()->getCount(), 1);
    QCOMPARE(b.ui.records.last().code, 58);
    // A copied page may be pasted again.
    b.manager->paste_PageCallBack();
    QCOMPARE(b.pages()->getCount(), 4);
}

void TestMenuCommands::staleClipboardIsNeverUsed()
{
    Board b;
    for (int i = 0; i < 3; ++i)
        b.pages()->AddPage(new TPageAttr(Qt::white));
    // Cut page 2, then delete it: the paste moves nothing.
    b.openPage(1);
    b.manager->cut_PageCallBack();
    {
        ModalScript script;
        // Here the Abort button is the one that carries out the deletion: the page count drops
        // from four to three afterwards.
        script.on<QMessageBox>(click(QMessageBox::Abort));
        script.start();
        b.manager->DeletePage_CallBack();
        QVERIFY2(script.isDone(), qPrintable(script.failure()));
    }
    QCOMPARE(b.pages()->getCount(), 3);
    // A copy of the list and not a reference to it, so the paste cannot change what it is compared
    // with.
    const QList<TPageAttr *> before = *b.pages()->getPageList();
    b.openPage(2);
    b.manager->paste_PageCallBack();
    QCOMPARE(*b.pages()->getPageList(), before);

    // Copy a page, then start a new document: nothing to paste.
    b.manager->copy_PageCallBack();
    // With the mark for unsaved changes cleared, the new document is made without a question. A
    // message box here would find no script to answer it.
    b.manager->toSetPageListNeedSave(false);
    QVERIFY(b.manager->NewFile_CallBack());
    QCOMPARE(b.pages()->getCount(), 1);
    b.manager->paste_PageCallBack();
    QCOMPARE(b.pages()->getCount(), 1);

    // A page inserted before the cut page between cut and paste does not
    // make the paste move another page.
    b.pages()->AddPage(new TPageAttr(Qt::white));
    b.pages()->AddPage(new TPageAttr(Qt::white));
    // The page is remembered by pointer because its index changes. It is cut at index 1, and the
    // page inserted in front moves it to 2. Pasting with page 3 open has to bring this very page
    // to index 3. A clipboard that kept the number 1 would move its neighbour.
    TPageAttr *cutPage = b.pages()->getPageAttr(1);
    b.openPage(1);
    b.manager->cut_PageCallBack();
    b.pages()->InsertPage(0, new TPageAttr(Qt::white));
    b.openPage(3);
    b.manager->paste_PageCallBack();
    QCOMPARE(b.pages()->getPageAttr(3), cutPage);
}

void TestMenuCommands::pageTurningMessages()
{
    Board b;
    // Pairs a command with the messages it has to send, joined by "|". The lambdas refer to the
    // Board of this test, so the table is usable only inside this function.
    const QList<QPair<std::function<void()>, QString>> rows = {
        {[&] { b.manager->FirstPage_CallBack(); }, "msg 4,31,0,0|msg 1,21,0,0"},
        {[&] { b.manager->PrePage_CallBack(); }, "msg 4,16,0,0|msg 1,18,0,0"},
        {[&] { b.manager->NextPage_CallBack(); }, "msg 4,17,0,0|msg 1,18,0,0"},
        {[&] { b.manager->LastPage_CallBack(); }, "msg 4,32,0,0|msg 1,21,0,0"},
        {[&] { b.manager->OpenPageIndex_CallBack(3); }, "msg 4,78,3,0|msg 1,21,0,0"},
        {[&] { b.manager->FullScreenShow_CallBack(); }, "msg 1,61,0,0"},
    };
    for (const auto &row : rows) {
        b.ui.log.clear();
        row.first();
        // Two messages that may accompany these commands are left out, so the comparison covers
        // the remaining ones and their order. For page index 3 the number is passed on in the
        // message itself.
        QString tail;
        for (const QString &l : b.ui.log)
            if (l != QLatin1String("msg 1,80,0,0") && l != QLatin1String("msg 4,12,0,0"))
                tail += (tail.isEmpty() ? "" : "|") + l;
        QCOMPARE(tail, row.second);
    }

    // Page tools keep the selection; restore logs even at scale 1.
    b.manager->EnlargePage_CallBack();
    QCOMPARE(b.manager->getNowSystemConfig()->nowKind, 77);
    const int logBefore = int(b.manager->getBoardPageAttri()->getPlayWorkList()->size());
    b.manager->RestorePage_CallBack();
    QCOMPARE(int(b.manager->getBoardPageAttri()->getPlayWorkList()->size()), logBefore + 1);
    QVERIFY(b.ui.has(1, 49));
}

void TestMenuCommands::saveOpenRoundTrip()
{
    Board b;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lesson.cdf"));
    b.fill(3);
    b.pages()->AddPage(new TPageAttr(Qt::white));
    // The flag reads the other way round from its name: true means that there are changes to save.
    // A successful save sets it to false, and the question about saving comes up while it is true.
    // `fill` does not touch it, so the tests set it by hand.
    b.pages()->setSaveed(true);
    {
        ModalScript script;
        // The document has no file yet, so Save has to ask for one. The same command writes
        // without a dialog once a path is set, as later tests rely on.
        script.on<QFileDialog>(chooseFile(path));
        script.start();
        b.manager->Save_CallBack();
        QVERIFY2(script.isDone(), qPrintable(script.failure()));
    }
    QVERIFY(QFile::exists(path));
    QCOMPARE(b.pages()->getSaveFilePath(), path);
    QVERIFY(!b.pages()->getSaveed());
    QCOMPARE(b.ui.records.last().code, 47);
    QCOMPARE(b.ui.records.last().text, QStringLiteral("lesson.cdf"));

    // Save as another name: the document now lives there, and the title
    // shows the new name at once.
    const QString other = dir.filePath(QStringLiteral("copy.cdf"));
    b.ui.records.clear();
    {
        ModalScript script;
        script.on<QFileDialog>(chooseFile(other));
        script.start();
        b.manager->SaveAs_CallBack();
        QVERIFY2(script.isDone(), qPrintable(script.failure()));
    }
    QVERIFY(QFile::exists(other));
    QCOMPARE(b.pages()->getSaveFilePath(), other);
    QCOMPARE(b.ui.records.size(), 1);
    QCOMPARE(b.ui.records.last().code, 47);
    QCOMPARE(b.ui.records.last().text, QStringLiteral("copy.cdf"));

    // New without changes asks nothing; then open the lesson again.
    QVERIFY(b.manager->NewFile_CallBack());
    QCOMPARE(b.pages()->getCount(), 1);
    // A new document drops the path of the old one, so a later Save cannot write over the lesson
    // that was just closed.
    QVERIFY(b.pages()->getSaveFilePath().isEmpty());
    {
        ModalScript script;
        script.on<QFileDialog>(chooseFile(path));
        script.start();
        QVERIFY(b.manager->Open_CallBack());
        QVERIFY2(script.isDone(), qPrintable(script.failure()));
    }
    // The second, empty page was saved too, so both come back, the strokes on the first. The
    // manager has to point at the first page of the opened lesson and not at a page of the
    // document it replaced.
    QCOMPARE(b.pages()->getCount(), 2);
    QCOMPARE(b.pages()->getPageAttr(0)->getFCList()->size(), 3);
    QCOMPARE(b.manager->getBoardPageAttri(), b.pages()->getPageAttr(0));
    QVERIFY(!b.pages()->getSaveed());
}

// The results that the callers see: 0 when the document is saved or needs no saving, 2 when the
// changes are given up, 3 when the command that asked has to stop.
void TestMenuCommands::saveQuestion_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("written");
    QTest::newRow("save") << int(QMessageBox::Save) << 0 << true;
    QTest::newRow("discard") << int(QMessageBox::Discard) << 2 << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << 3 << false;
}

void TestMenuCommands::saveQuestion()
{
    QFETCH(int, button);
    QFETCH(int, result);
    QFETCH(bool, written);
    Board b;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.cdf"));
    // With a path set beforehand, the answer Save writes the file at once. Otherwise a file dialog
    // would follow, for which this script has no step.
    b.pages()->setSaveFilePath(path);
    // Nothing to save: no question.
    b.manager->toSetPageListNeedSave(false);
    QCOMPARE(b.manager->toCloseMessageDiglog(), 0);

    b.fill(1);
    b.pages()->setSaveed(true);
    ModalScript script;
    script.on<QMessageBox>(click(QMessageBox::StandardButton(button)));
    script.start();
    QCOMPARE(b.manager->toCloseMessageDiglog(), result);
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QCOMPARE(QFile::exists(path), written);
    // Discard and Cancel both leave the mark for unsaved changes set. Only a written file clears
    // it.
    QCOMPARE(b.pages()->getSaveed(), !written);

    // New after the answer: only Cancel keeps the document.
    if (result == 3) {
        ModalScript again;
        again.on<QMessageBox>(click(QMessageBox::Cancel));
        again.start();
        QVERIFY(!b.manager->NewFile_CallBack());
        QVERIFY2(again.isDone(), qPrintable(again.failure()));
        QCOMPARE(b.figures()->size(), 1);
    }
}

void TestMenuCommands::exportInSaveQuestionKeepsDocumentUnsaved()
{
    Board b;
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("page.png"));
    b.fill(1);
    b.pages()->setSaveed(true);
    ModalScript script;
    script.on<QMessageBox>(click(QMessageBox::Save));
    // After Save is chosen, a file dialog follows because the document has no path. Choosing the
    // picture filter there writes an image of the page, which is not the document: the new-file
    // command has to stop, with the stroke, the mark and the empty path all kept.
    script.on<QFileDialog>(chooseFile(png, QStringLiteral("*.png")));
    script.start();
    QVERIFY(!b.manager->NewFile_CallBack());
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QVERIFY(QFile::exists(png));
    QVERIFY(b.pages()->getSaveed());
    QVERIFY(b.pages()->getSaveFilePath().isEmpty());
    QCOMPARE(b.figures()->size(), 1);
}

void TestMenuCommands::failedSaveIsReported()
{
    Board b;
    QTemporaryDir dir;
    // A folder where the document file should be: the write must fail.
    const QString path = dir.filePath(QStringLiteral("blocked.cdf"));
    // A directory with the file's name makes the write fail without relying on access rights,
    // which would not hold back a process running as root.
    QVERIFY(QDir().mkpath(path));
    b.pages()->setSaveFilePath(path);
    b.fill(1);
    b.pages()->setSaveed(true);

    QString warning;
    ModalScript script;
    script.on<QMessageBox>(click(QMessageBox::Save));
    // The second box is the report of the failure. Its text is taken before Escape closes it.
    script.on<QMessageBox>([&](QMessageBox *box) {
        warning = box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    script.start();
    // A failed save counts like Cancel, so the command that asked stops and the unsaved document
    // is not lost.
    QCOMPARE(b.manager->toCloseMessageDiglog(), 3);
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QVERIFY(warning.contains(QStringLiteral("blocked.cdf")));
    QVERIFY(!warning.contains(QStringLiteral("???")));
    QVERIFY(b.pages()->getSaveed());

    ModalScript again;
    // Called directly, Save asks no question first, so the failure report is the only box to
    // answer.
    again.on<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
    again.start();
    b.manager->Save_CallBack();
    QVERIFY2(again.isDone(), qPrintable(again.failure()));
    QVERIFY(b.pages()->getSaveed());
}

void TestMenuCommands::unreadableLessonIsReported_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    // Three kinds of unreadable file in three languages make nine rows. The number goes into the
    // row name because rows are picked and reported by name.
    for (int language : {1033, 2052, 1028}) {
        const QByteArray id = QByteArray::number(language);
        QTest::newRow("damaged " + id) << language << "damaged" << "openDamaged";
        QTest::newRow("cut " + id) << language << "cut" << "openDamaged";
        QTest::newRow("FIFO " + id) << language << "fifo" << "openNotRegular";
    }
    // A name with markup (a picture naming a file by address) shows as typed.
    QTest::newRow("markup in the name") << 1033 << "named" << "openDamaged";
}

void TestMenuCommands::unreadableLessonIsReported()
{
    QFETCH(int, language);
    QFETCH(QString, kind);
    QFETCH(QString, key);
    Board b;
    gLanguage->setLangID(language);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("lesson.cdf"));
    // A plain red picture serves as a detector. If the message box treated the file name as
    // markup, it would load the picture and show red pixels.
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = dir.filePath(QStringLiteral("red.png"));
    QVERIFY(red.save(picture));
    QString named;
    if (kind == QLatin1String("named")) {
        // The picture's path is percent-encoded because a file name cannot contain a slash: "/"
        // becomes "%2F", which a reader of the markup would turn back into the real path.
        named = dir.filePath(QStringLiteral("x<b>y<img src=file:%1>.cdf")
                                 .arg(QString::fromLatin1(QUrl::toPercentEncoding(picture))));
        kind = QStringLiteral("damaged");
    }
    if (kind == QLatin1String("fifo")) {
        // Opening a FIFO for reading normally waits until someone writes to it. The command has to
        // notice the kind of file and refuse it, or the test would hang here.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else {
        // A whole lesson first, then the same bytes damaged.
        TPageAttrList saved;
        saved.AddPage(DocTest::makeLessonPage(3));
        CFileSave saver;
        saver.toSetPageList(&saved);
        QVERIFY(saver.toSaveCDF(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // "cut" drops the last third, so of 900 bytes 600 stay. The other kind changes a single
        // byte and keeps the length. The file object ends with this block, which closes the file
        // before the command reads it.
        if (kind == QLatin1String("cut"))
            bytes.chop(bytes.size() / 3);
        else
            bytes[4] = 'X'; // inside the magic text
        QVERIFY(file.resize(0));
        file.write(bytes);
    }
    if (!named.isEmpty()) {
        // The lesson is written under a plain name and gets the name with markup only now, when it
        // is already damaged.
        QVERIFY(QFile::rename(path, named));
        path = named;
    }
    b.fill(2);
    b.pages()->setSaveFilePath(dir.filePath(QStringLiteral("mine.cdf")));
    TPageAttr *page = b.pages()->getPageAttr(0);

    QString title;
    QString warning;
    Qt::TextFormat format = Qt::AutoText;
    bool anyRed = false;
    ModalScript script;
    script.on<QMessageBox>([&](QMessageBox *box) {
        title = box->windowTitle();
        warning = box->text();
        format = box->textFormat();
        // The box is drawn into an image of a fixed format, so its pixels can be compared with
        // pure red directly. The widget is captured as the user would see it, which checks the
        // effect and not just the text format.
        const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                anyRed = anyRed || shown.pixel(x, y) == qRgb(255, 0, 0);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    script.start();
    QVERIFY(!b.manager->toOpenCdfFile(path));
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    // The last argument serves as a marker: if it came back, the text for this key would be
    // missing in the current language and the comparison below would prove little.
    const QString expected =
        gLanguage->getLangStr(QStringLiteral("MenuCommands"), key, QStringLiteral("???"));
    QVERIFY(!expected.contains(QStringLiteral("???")));
    QCOMPARE(warning, expected.arg(QDir::toNativeSeparators(path)));
    QCOMPARE(format, Qt::PlainText);
    QVERIFY(!anyRed);
    QCOMPARE(title, gLanguage->getLangStr(QStringLiteral("MenuCommands"), QStringLiteral("openTitle"),
                                          QStringLiteral("???")));
    // The document on the board is the one that was there.
    QCOMPARE(b.pages()->getCount(), 1);
    QCOMPARE(b.pages()->getPageAttr(0), page);
    QCOMPARE(page->getFCList()->size(), 2);
    QCOMPARE(b.pages()->getSaveFilePath(), dir.filePath(QStringLiteral("mine.cdf")));
    gLanguage->setLangID(1033);
}

void TestMenuCommands::saveCurrentPageAndTemplates()
{
    Board b;
    QTemporaryDir dir;
    b.fill(2);
    b.pages()->AddPage(new TPageAttr(Qt::white));
    // Goes back to the page with the two strokes, so that the file written below shows which page
    // was saved: the added one is empty.
    b.openPage(0);
    b.pages()->setSaveed(true);
    const QString single = dir.filePath(QStringLiteral("one.cdf"));
    {
        ModalScript script;
        script.on<QFileDialog>(chooseFile(single));
        script.start();
        b.manager->SaveNowPage_CallBack();
        QVERIFY2(script.isDone(), qPrintable(script.failure()));
    }
    // A document of the current page alone; the open document is untouched.
    TPageAttrList read;
    QVERIFY(CFileOpen::readDocument(single, &read, nullptr));
    QCOMPARE(read.getCount(), 1);
    QCOMPARE(read.getPageAttr(0)->getFCList()->size(), 2);
    QVERIFY(b.pages()->getSaveFilePath().isEmpty());
    QVERIFY(b.pages()->getSaveed());

    // The template dialogs open in the user's template folder.
    CFileMenuCallBack::setTemplateRootPath(dir.path());
    QCOMPARE(CFileMenuCallBack::customTemplateFolder(), dir.path() + QStringLiteral("/My Templates"));
    // The folder has to exist before the dialog is opened in it, otherwise the dialog could not
    // start there.
    QVERIFY(QDir().mkpath(CFileMenuCallBack::customTemplateFolder()));
    QString startFolder;
    {
        ModalScript script;
        script.on<QFileDialog>([&](QFileDialog *d) {
            startFolder = d->directory().absolutePath();
            // A bare name without folder or extension. The file is expected as lesson.cdf in the
            // template folder, so both are supplied along the way.
            ModalScript::chooseFile(d, QStringLiteral("lesson"));
        });
        script.start();
        b.manager->SaveAsTemplates_CallBack();
        QVERIFY2(script.isDone(), qPrintable(script.failure()));
    }
    // The root folder is a static setting that outlives this test. It is reset before the checks
    // below, because a failing check leaves the function at once.
    CFileMenuCallBack::setTemplateRootPath(QString());
    QCOMPARE(startFolder, QDir(dir.filePath(QStringLiteral("My Templates"))).absolutePath());
    const QString templ = dir.filePath(QStringLiteral("My Templates/lesson.cdf"));
    QVERIFY(QFile::exists(templ));
    // Saving as a template makes it the document's file.
    QCOMPARE(b.pages()->getSaveFilePath(), templ);
    QVERIFY(!b.pages()->getSaveed());
}

namespace {

// Another lesson, with `strokes` strokes on its one page.
bool writeOtherLesson(const QString &path, int strokes)
{
    TPageAttrList other;
    other.AddPage(DocTest::makeLessonPage(strokes));
    CFileSave saver;
    saver.toSetPageList(&other);
    return saver.toSaveCDF(path);
}

// A missing or unreadable file gives the same empty result as an empty one. For a symbolic link
// these are the bytes of the file it leads to.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// lstat looks at the name itself. stat would follow the link and report the kind of its target, so
// a link would never be seen. A missing name counts as no link.
bool isLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// What a symbolic link holds.
QByteArray linkText(const QString &path)
{
    // readlink does not end the text with a zero byte, so the length it returns has to be used. A
    // failure, for instance because the name is no link, gives an empty result.
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n < 0 ? QByteArray() : QByteArray(buffer, int(n));
}

// Objects on the first page of the lesson in `path`, or -1 when unreadable.
int objectsIn(const QString &path)
{
    // Only the first page is counted. An empty page gives 0, which stays distinct from the -1 for
    // a file that cannot be read or has no page.
    TPageAttrList read;
    if (!CFileOpen::readDocument(path, &read, nullptr) || read.getCount() == 0)
        return -1;
    return int(read.getPageAttr(0)->getFCList()->size());
}

// The question a save asks about the lesson's file changed on disk.
struct Question
{
    // Filled only when the question was shown. The labels are appended, so a new object is needed
    // for each save.
    QString title, text;
    QStringList labels;
};

// File > Save, or a close that saves first; the question about the file
// changed on disk, when `answer` is not 0, is answered so and kept in `asked`.
void saveAnswering(Board &b, bool onClose, int answer, Question *asked)
{
    // The boxes are queued in the order in which they appear: on closing, first the question
    // whether to save, then the one about the changed file. With `answer` 0 no second step is
    // queued.
    ModalScript script;
    if (onClose)
        script.on<QMessageBox>(click(QMessageBox::Save));
    if (answer)
        script.on<QMessageBox>([&](QMessageBox *box) {
            asked->title = box->windowTitle();
            asked->text = box->text();
            for (QAbstractButton *button : box->buttons())
                asked->labels << button->text();
            box->button(QMessageBox::StandardButton(answer))->click();
        });
    script.start();
    // Keeping the file on disk stops the closing command with 3, like Cancel. Replacing it, or
    // having nothing to ask about, ends with 0.
    if (onClose)
        QCOMPARE(b.manager->toCloseMessageDiglog(), answer == QMessageBox::No ? 3 : 0);
    else
        b.manager->Save_CallBack();
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
}

QString say(const char *key)
{
    return gLanguage->getLangStr(QStringLiteral("MenuCommands"), QString::fromLatin1(key), QStringLiteral("???"));
}

} // namespace

// The text in `change` picks the branch in the test that alters the disk, so both sides have to be
// spelled the same. "none" and plain "opened via link" match no branch and leave the disk alone,
// which is why they expect no question. The rows also spread the three languages over the cases.
void TestMenuCommands::saveOverAReplacedFile_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("language");
    // Yes or No in the question; 0 where no question may come.
    QTest::addColumn<int>("answer");
    // Saved by the save question of a closing command, not by Save.
    QTest::addColumn<bool>("onClose");
    const int yes = QMessageBox::Yes, no = QMessageBox::No;
    QTest::newRow("link, replace") << "link" << 1033 << yes << false;
    QTest::newRow("link, keep") << "link" << 2052 << no << false;
    QTest::newRow("link, replace, on close") << "link" << 1028 << yes << true;
    QTest::newRow("other lesson moved over, replace") << "moved" << 1028 << yes << false;
    QTest::newRow("other lesson moved over, keep") << "moved" << 1033 << no << false;
    QTest::newRow("rewritten in place, keep") << "rewritten" << 2052 << no << false;
    QTest::newRow("only touched, replace") << "touched" << 1028 << yes << false;
    QTest::newRow("removed, replace") << "removed" << 1033 << yes << false;
    QTest::newRow("rewritten, keep, on close") << "rewritten" << 1028 << no << true;
    QTest::newRow("rewritten, replace, on close") << "rewritten" << 2052 << yes << true;
    QTest::newRow("unchanged") << "none" << 1033 << 0 << false;
    QTest::newRow("opened through a link") << "opened via link" << 1033 << 0 << false;
    QTest::newRow("opened through a link, on close") << "opened via link" << 2052 << 0 << true;
    QTest::newRow("opened through a link, then a link elsewhere, replace")
        << "opened via link, link" << 2052 << yes << false;
    QTest::newRow("opened through a link, then a link elsewhere, keep")
        << "opened via link, link" << 1028 << no << false;
    QTest::newRow("opened through a link to a file of another kind, replace")
        << "opened via link, other kind" << 1033 << yes << false;
    QTest::newRow("opened through a link to a file of another kind, keep")
        << "opened via link, other kind" << 2052 << no << false;
}

// The lesson's file was replaced or changed behind the board's back: saving
// asks before it writes, never writes through a symbolic link into the file
// it leads to, and a No leaves the file on disk as it is. A lesson opened
// through a link is saved into the file the link leads to, and the link
// stays.
void TestMenuCommands::saveOverAReplacedFile()
{
    QFETCH(QString, change);
    QFETCH(int, language);
    QFETCH(int, answer);
    QFETCH(bool, onClose);
    Board b;
    gLanguage->setLangID(language);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lesson.cdf"));
    const bool openedViaLink = change.startsWith(QLatin1String("opened via link"));
    const bool otherKind = change == QLatin1String("opened via link, other kind");
    // A lesson file that does not say so by its name.
    const QString other = dir.filePath(otherKind ? QStringLiteral("other.lesson") : QStringLiteral("other.cdf"));
    const QString third = dir.filePath(QStringLiteral("third.cdf"));
    // The three lessons differ in their number of strokes: seven and four in these two, three on
    // the board when it saves its own. A file that ends up in the wrong place is recognised by its
    // count.
    QVERIFY(writeOtherLesson(other, 7));
    QVERIFY(writeOtherLesson(third, 4));
    const QByteArray otherBytes = bytesOf(other);
    const QByteArray thirdBytes = bytesOf(third);

    // The file the document is saved to, and the file a link that may stand
    // there leads to, which is never written.
    QString saved = path, untouchable = other;
    if (openedViaLink) {
        QVERIFY(::symlink(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
        QVERIFY(b.manager->toOpenCdfFile(path));
        QCOMPARE(int(b.figures()->size()), 7);
        // A link to a file with the document extension is resolved, so the lesson is saved into
        // its target. For a target of another kind the link's own name stays the save path, and
        // the target becomes the file that must not be written.
        if (!otherKind) {
            saved = QFileInfo(other).canonicalFilePath();
            untouchable = third;
        }
        QCOMPARE(b.pages()->getSaveFilePath(), saved);
    } else {
        // The lesson as saved by the board a moment ago.
        b.fill(2);
        b.pages()->setSaveFilePath(path);
        b.pages()->setSaveed(true);
        b.manager->Save_CallBack();
        QCOMPARE(objectsIn(path), 2);
        QVERIFY(!b.pages()->getSaveed());
    }
    // The starting point: right after opening or saving, nothing may count as changed, or the
    // changes made below would prove nothing.
    QVERIFY(!b.pages()->savedFileChangedOnDisk());
    // Has to be worked out before the next stroke is added: 2 + 1 = 3 for the board's own lesson,
    // 7 + 1 = 8 for the one opened through a link.
    const int onBoard = int(b.figures()->size()) + 1;
    b.fill(1);
    b.pages()->setSaveed(true);

    // A link at the saved name: where it leads (shown in the question).
    QString linkedTo;
    if (change == QLatin1String("link")) {
        QVERIFY(QFile::remove(path));
        QVERIFY(::symlink(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
        linkedTo = other;
    } else if (change == QLatin1String("opened via link, link")) {
        QVERIFY(QFile::remove(saved));
        QVERIFY(::symlink(QFile::encodeName(third).constData(), QFile::encodeName(saved).constData()) == 0);
        linkedTo = third;
    } else if (otherKind) {
        linkedTo = other;
    } else if (change == QLatin1String("moved")) {
        const QString moved = dir.filePath(QStringLiteral("moved.cdf"));
        // A copy is moved over the lesson so that `other` stays in place for the comparison at the
        // end. The rename puts a different file at the name, while the "rewritten" branch keeps
        // the same file and changes its content.
        QVERIFY(QFile::copy(other, moved));
        QVERIFY(::rename(QFile::encodeName(moved).constData(), QFile::encodeName(path).constData()) == 0);
    } else if (change == QLatin1String("rewritten")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(otherBytes), otherBytes.size());
    } else if (change == QLatin1String("touched")) {
        // UTIME_OMIT leaves the access time alone, and the second entry sets the modification time
        // to a fixed moment in the past. The bytes stay the same, yet this has to count as a
        // change.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
    } else if (change == QLatin1String("removed")) {
        QVERIFY(QFile::remove(path));
    }
    // Left as it was opened, a link to a file of another kind is no change,
    // but is asked about all the same.
    QCOMPARE(b.pages()->savedFileChangedOnDisk(), answer != 0 && !otherKind);
    // Read after the change and before the save, so it is the state that a No has to preserve. If
    // the saved name is a link, these are the bytes of its target.
    const QByteArray before = bytesOf(saved);
    const QByteArray untouchableBytes = bytesOf(untouchable);

    Question asked;
    saveAnswering(b, onClose, answer, &asked);
    // A failed check inside the helper returns from the helper only. Without this the test would
    // go on after a save that had already gone wrong.
    if (QTest::currentTestFailed())
        return;

    if (answer) {
        QCOMPARE(asked.title, say("changedOnDiskTitle"));
        // Two wordings exist. For an ordinary file the question names the file alone. For a link
        // it also names the place it leads to, with links along that path resolved.
        if (linkedTo.isEmpty())
            QCOMPARE(asked.text, say("changedOnDisk").arg(QDir::toNativeSeparators(saved)));
        else
            QCOMPARE(asked.text, say("changedToLink").arg(QDir::toNativeSeparators(saved),
                                                         QDir::toNativeSeparators(QFileInfo(linkedTo).canonicalFilePath())));
        QCOMPARE(asked.labels.size(), 2);
        QVERIFY(asked.labels.contains(say("changedOnDiskReplace")));
        QVERIFY(asked.labels.contains(say("changedOnDiskKeep")));
        for (const QString &shown : QStringList{asked.title, asked.text} + asked.labels)
            QVERIFY2(!shown.contains(QStringLiteral("???")) && !shown.isEmpty(), qPrintable(shown));
    }

    // What a link at the saved name leads to is never written.
    QCOMPARE(bytesOf(untouchable), untouchableBytes);
    // Also compares with the bytes from the very start, so that a write during opening or during
    // the set-up would be noticed and not just one during the save.
    if (untouchable == third)
        QCOMPARE(untouchableBytes, thirdBytes);
    else
        QCOMPARE(untouchableBytes, otherBytes);
    if (answer == QMessageBox::No) {
        QCOMPARE(bytesOf(saved), before);
        QCOMPARE(isLink(saved), !linkedTo.isEmpty());
        QVERIFY(b.pages()->getSaveed());
    } else {
        // Our lesson now stands at the saved name as a file of its own.
        QVERIFY(!isLink(saved));
        QVERIFY(QFileInfo(saved).isFile());
        QCOMPARE(objectsIn(saved), onBoard);
        QVERIFY(!b.pages()->getSaveed());
        QVERIFY(!b.pages()->savedFileChangedOnDisk());
    }
    if (openedViaLink && !otherKind) {
        // The link the lesson was opened through still leads to its file.
        QVERIFY(isLink(path));
        QCOMPARE(QFile::decodeName(linkText(path)), other);
        // After a No there may still be a link at the saved name, and the path would then lead on
        // to the third file. The place it ends at is therefore compared only when the lesson was
        // written.
        if (answer != QMessageBox::No)
            QCOMPARE(QFileInfo(path).canonicalFilePath(), saved);
    }
    gLanguage->setLangID(1033);
}

void TestMenuCommands::saveIntoASwappedFolder_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("onClose");
    const int yes = QMessageBox::Yes, no = QMessageBox::No;
    QTest::newRow("keep") << 2052 << no << false;
    QTest::newRow("replace") << 1028 << yes << false;
    QTest::newRow("keep, on close") << 1033 << no << true;
    QTest::newRow("replace, on close") << 2052 << yes << true;
}

// The lesson's folder swapped for a link to another folder, which holds the
// very same file under the lesson's name (so that only the folder tells):
// Save asks as for any change on disk. No writes nothing anywhere; Yes saves
// under the lesson's name as it leads now, and the lesson's own folder keeps
// what it held.
void TestMenuCommands::saveIntoASwappedFolder()
{
    QFETCH(int, language);
    QFETCH(int, answer);
    QFETCH(bool, onClose);
    Board b;
    gLanguage->setLangID(language);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lessons")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    const QString folder = dir.filePath(QStringLiteral("lessons"));
    const QString swapped = dir.filePath(QStringLiteral("lessons.swap"));
    const QString path = folder + QStringLiteral("/lesson.cdf");
    const QString other = dir.filePath(QStringLiteral("elsewhere/lesson.cdf"));

    b.fill(2);
    b.pages()->setSaveFilePath(path);
    b.pages()->setSaveed(true);
    b.manager->Save_CallBack();
    QCOMPARE(objectsIn(path), 2);
    QVERIFY(!b.pages()->savedFileChangedOnDisk());
    // A hard link gives the second folder the same file: same inode, content and times. Looking at
    // the file alone cannot reveal the swap.
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()) == 0);
    // The link text is relative and is read from the folder that holds the link. Both names lie in
    // the same temporary folder, so the link still leads to "elsewhere" after the exchange.
    QVERIFY(::symlink("elsewhere", QFile::encodeName(swapped).constData()) == 0);
    // Exchanges both names in one step: "lessons" becomes the link and "lessons.swap" the real
    // folder. Not all file systems support this, in which case the test is skipped.
    if (::renameat2(AT_FDCWD, QFile::encodeName(folder).constData(), AT_FDCWD,
                    QFile::encodeName(swapped).constData(), RENAME_EXCHANGE) != 0)
        QSKIP("this file system cannot exchange two names in one rename");
    const QByteArray before = bytesOf(other);
    struct stat otherBefore;
    // The inode number is kept to tell later whether the name in the other folder still stands for
    // the same file.
    QVERIFY(::lstat(QFile::encodeName(other).constData(), &otherBefore) == 0);
    const int onBoard = int(b.figures()->size()) + 1;
    b.fill(1);
    b.pages()->setSaveed(true);
    QVERIFY(b.pages()->savedFileChangedOnDisk());

    Question asked;
    saveAnswering(b, onClose, answer, &asked);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(asked.title, say("changedOnDiskTitle"));
    QCOMPARE(asked.text, say("changedOnDisk").arg(QDir::toNativeSeparators(path)));
    QCOMPARE(asked.labels.size(), 2);
    QVERIFY(asked.labels.contains(say("changedOnDiskReplace")));
    QVERIFY(asked.labels.contains(say("changedOnDiskKeep")));

    // The lesson's own folder, now under the other name, keeps its file.
    QCOMPARE(objectsIn(swapped + QStringLiteral("/lesson.cdf")), 2);
    // The complete listing is compared, hidden entries included, so that a temporary file left
    // behind by the save would be noticed in either folder.
    QCOMPARE(QDir(swapped).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("lesson.cdf")});
    QCOMPARE(QDir(dir.filePath(QStringLiteral("elsewhere")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("lesson.cdf")});
    struct stat otherNow;
    QVERIFY(::lstat(QFile::encodeName(other).constData(), &otherNow) == 0);
    if (answer == QMessageBox::No) {
        // A new file put at the name would change the inode, and writing into the old one would
        // change the bytes. Together the two checks cover both ways of touching it.
        QCOMPARE(otherNow.st_ino, otherBefore.st_ino);
        QCOMPARE(bytesOf(other), before);
        QVERIFY(b.pages()->getSaveed());
        QVERIFY(b.pages()->savedFileChangedOnDisk());
    } else {
        // The name has to stand for a new file now. Writing into the old one would also have
        // changed the lesson in its own folder, because both names shared that file. Its inode
        // cannot have been reused, as the other name still holds it.
        QVERIFY(otherNow.st_ino != otherBefore.st_ino);
        QVERIFY(S_ISREG(otherNow.st_mode));
        QCOMPARE(objectsIn(path), onBoard);
        QVERIFY(!b.pages()->getSaveed());
        QVERIFY(!b.pages()->savedFileChangedOnDisk());
    }
    gLanguage->setLangID(1033);
}

// Three languages with two ways to save and two answers make twelve rows.
void TestMenuCommands::saveIntoAReadOnlyFolderOffersSaveAs_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("onClose"); // the save question's Save, or Save
    QTest::addColumn<bool>("saveAs");  // the teacher takes Save As, or closes the message
    for (int language : {1033, 2052, 1028}) {
        const QByteArray id = QByteArray::number(language);
        QTest::newRow("Save, then Save As " + id) << language << false << true;
        QTest::newRow("Save, then Close " + id) << language << false << false;
        QTest::newRow("closing, then Save As " + id) << language << true << true;
        QTest::newRow("closing, then Close " + id) << language << true << false;
    }
}

// A lesson saved into a folder that has since become read-only: the save
// fails, the message says the folder cannot be written and offers Save As,
// which saves the lesson elsewhere; closed, the lesson stays unsaved and the
// file in the folder as it was.
void TestMenuCommands::saveIntoAReadOnlyFolderOffersSaveAs()
{
    QFETCH(int, language);
    QFETCH(bool, onClose);
    QFETCH(bool, saveAs);
    Board b;
    gLanguage->setLangID(language);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("class"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/lesson.cdf");
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.cdf"));
    b.fill(2);
    b.pages()->setSaveFilePath(path);
    b.pages()->setSaveed(true);
    b.manager->Save_CallBack();
    QCOMPARE(objectsIn(path), 2);
    const QByteArray before = bytesOf(path);
    b.fill(1);
    b.pages()->setSaveed(true);

    const QByteArray encodedFolder = QFile::encodeName(folder);
    // Mode 0555 allows listing and entering the folder but no creating, renaming or removing of
    // entries in it.
    QVERIFY(::chmod(encodedFolder.constData(), 0555) == 0);
    // Makes the folder writable again however the test ends, by a failed check or a skip too. The
    // guard is declared after the temporary folder and so runs before its clean-up, which could
    // not remove the lesson from a read-only folder.
    auto writable = qScopeGuard([&encodedFolder] { ::chmod(encodedFolder.constData(), 0755); });
    FilePermissionsBind bind;
    // A process with root's rights is not held back by the folder's mode, so the save would
    // succeed and the test would check nothing. It is skipped if those rights cannot be put aside.
    if (!bind.binding())
        QSKIP("this process may write into any folder and cannot give that up");

    QString text, saveAsLabel, closeLabel;
    ModalScript script;
    if (onClose)
        script.on<QMessageBox>(click(QMessageBox::Save));
    // Save As sits on the Yes button and closing on No. The labels are read with a check for null,
    // so a missing button shows up as a wrong label below. Closing is done with Escape, which
    // covers that way out as well.
    script.on<QMessageBox>([&](QMessageBox *box) {
        text = box->text();
        saveAsLabel = box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->text() : QString();
        closeLabel = box->button(QMessageBox::No) ? box->button(QMessageBox::No)->text() : QString();
        if (saveAs)
            box->button(QMessageBox::Yes)->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    if (saveAs)
        script.on<QFileDialog>(chooseFile(elsewhere));
    script.start();
    // Stays at -1 when Save is used, as that command gives no answer to compare.
    int answer = -1;
    if (onClose)
        answer = b.manager->toCloseMessageDiglog();
    else
        b.manager->Save_CallBack();
    QVERIFY2(script.isDone(), qPrintable(script.failure()));

    auto words = [](const char *key) {
        return gLanguage->getLangStr(QStringLiteral("MenuCommands"), QLatin1String(key), QStringLiteral("???"));
    };
    // Why, and what to do.
    QVERIFY(text.startsWith(words("saveFailedFolderReadOnly")
                                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder))));
    QVERIFY(text.endsWith(words("saveFailedOfferSaveAs")));
    QCOMPARE(saveAsLabel, words("saveFailedSaveAs"));
    QCOMPARE(closeLabel, words("saveFailedClose"));
    for (const QString &shown : {text, saveAsLabel, closeLabel})
        QVERIFY2(!shown.contains(QStringLiteral("???")), qPrintable(shown));

    // The file in the read-only folder is the one saved before, and nothing
    // was left beside it.
    QCOMPARE(bytesOf(path), before);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("lesson.cdf")});
    if (saveAs) {
        // Two strokes from the first save and one added since. The new file becomes the document's
        // file, and on closing the command may go on with 0. If the message was only closed, the
        // old path stays and closing is stopped with 3.
        QCOMPARE(objectsIn(elsewhere), 3);
        QVERIFY(!b.pages()->getSaveed());
        QCOMPARE(b.pages()->getSaveFilePath(), elsewhere);
        if (onClose)
            QCOMPARE(answer, 0);
    } else {
        QVERIFY(!QFileInfo::exists(elsewhere));
        QVERIFY(b.pages()->getSaveed());
        QCOMPARE(b.pages()->getSaveFilePath(), path);
        if (onClose)
            QCOMPARE(answer, 3);
    }
}

void TestMenuCommands::protectSetsPasswordOnly_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("protectedAfter");
    QTest::newRow("agreeing") << "s3cret" << "s3cret" << true << true;
    QTest::newRow("cancelled") << "s3cret" << "s3cret" << false << false;
    QTest::newRow("empty") << "" << "" << true << false;
}

void TestMenuCommands::protectSetsPasswordOnly()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, accept);
    QFETCH(bool, protectedAfter);
    Board b;
    // Clears the mark for unsaved changes, so the check at the end shows whether setting a
    // password sets it. A password is part of the document and has to be saved, while a cancelled
    // or empty entry changes nothing.
    b.manager->toSetPageListNeedSave(false);
    ModalScript script;
    script.on<QDialog>([&](QDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("ledInputPassWord"))->setText(first);
        d->findChild<QLineEdit *>(QStringLiteral("ledSurePassWord"))->setText(second);
        // With a password, the dialog's own button is clicked, so its handling of the two fields
        // runs. For the empty entry the dialog is accepted directly, which shows what the command
        // itself does with an accepted but empty password.
        if (accept && !first.isEmpty())
            d->findChild<QPushButton *>(QStringLiteral("accept"))->click();
        else if (accept)
            d->accept();
        else
            d->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
    });
    script.start();
    b.manager->FileProtect_CallBack();
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QCOMPARE(!b.pages()->getPassWord().isEmpty(), protectedAfter);
    QCOMPARE(b.pages()->getSaveed(), protectedAfter);
    if (protectedAfter) {
        // Never kept in the clear.
        QVERIFY(!b.pages()->getPassWord().contains(first));
        QVERIFY(b.pages()->checkPassWord(first));
    }
}

void TestMenuCommands::manualPath_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("path");
    QTest::newRow("mac, traditional") << 1 << 1028 << "/app/Manual/mac/Manual(Traditional).pdf";
    QTest::newRow("linux, english") << 2 << 1033 << "/app/Manual/ubuntu/Manual(English).pdf";
    QTest::newRow("linux, simplified") << 2 << 2052 << "/app/Manual/ubuntu/Manual(Simplified).pdf";
    QTest::newRow("windows") << 0 << 1033 << "/app\\Manual\\ubuntu\\Manual(English).pdf";
    QTest::newRow("other language") << 2 << 1041 << "/app/Manual/ubuntu/";
    QTest::newRow("other platform") << 7 << 1033 << "/appManual(English).pdf";
}

void TestMenuCommands::manualPath()
{
    QFETCH(int, platform);
    QFETCH(int, lang);
    QFETCH(QString, path);
    // Folder, platform and language are all passed in, so the result depends neither on the
    // machine running the test nor on the shared language service, and no Board is needed.
    QCOMPARE(CHelpMenuCallBack::manualPath(QStringLiteral("/app"), platform, lang), path);
}

// An empty `textKey` means that no message may appear. The manual is missing in the last row,
// where a viewer would be available but has nothing to open.
void TestMenuCommands::helpWithoutViewer_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<QString>("textKey");
    QTest::newRow("viewer shows it") << 1033 << true << true << QString();
    QTest::newRow("no viewer, English") << 1033 << true << false << "helpNoViewer";
    QTest::newRow("no viewer, Simplified") << 2052 << true << false << "helpNoViewer";
    QTest::newRow("no viewer, Traditional") << 1028 << true << false << "helpNoViewer";
    QTest::newRow("file missing") << 1033 << false << true << "helpNoManual";
}

void TestMenuCommands::helpWithoutViewer()
{
    QFETCH(int, lang);
    QFETCH(bool, present);
    QFETCH(bool, viewer);
    QFETCH(QString, textKey);
    Board b;
    gLanguage->setLangID(lang);
    const QString path = CHelpMenuCallBack::currentManualPath();
    // The test deletes and creates a file at this path, so it first makes sure that the path lies
    // under the application folder that the language service was given.
    QVERIFY(path.startsWith(gLanguage->appDirPath));
    // A manual left over from an earlier row would turn the "file missing" row into a different
    // case.
    QFile::remove(path);
    if (present) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QStringList opened;
    // manualOpener() gives access to the function that shows the file. The old one is kept and put
    // back directly after the command, before the first check: the replacement refers to local
    // variables and must not outlive this function.
    const auto saved = CHelpMenuCallBack::manualOpener();
    CHelpMenuCallBack::manualOpener() = [&](const QString &p) {
        opened << p;
        return viewer;
    };
    QString title, text;
    // The row without a message starts its script with the smaller number and returns below before
    // isDone() is asked, since its only step is not meant to run.
    ModalScript script(textKey.isEmpty() ? 300 : 5000);
    script.on<QMessageBox>([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        // `&` binds tighter than `?:`, so the box is closed with OK if it has that button and with
        // Yes otherwise.
        box->button(box->standardButtons() & QMessageBox::Ok ? QMessageBox::Ok
                                                               : QMessageBox::Yes)->click();
    });
    script.start();
    b.manager->Help_CallBack();
    CHelpMenuCallBack::manualOpener() = saved;
    gLanguage->setLangID(1033);

    // The opener has to be called once with the path when the file is there, and not at all when
    // it is missing.
    QCOMPARE(opened, present ? QStringList{path} : QStringList());
    if (textKey.isEmpty()) {
        QVERIFY(text.isEmpty());
        return;
    }
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    // The teacher hears why, in the program's language, and where the file is.
    QVERIFY(!title.contains(QStringLiteral("???")));
    QVERIFY2(!text.contains(QStringLiteral("???")), qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("PDF")) || textKey == QLatin1String("helpNoManual"),
             qPrintable(text));
}

void TestMenuCommands::emptyCommandsSendNothing()
{
    Board b;
    b.fill(2);
    // Both logs are emptied so that what is found below comes from the commands called here.
    b.ui.log.clear();
    b.ui.records.clear();
    const int undo = b.manager->getUnDoReDo()->getCount();
    TGolbalManager *m = b.manager;
    m->PlayAnmt_CallBack();
    m->PlayCurrentAnmt_CallBack();
    m->AnmtPlaySetting_CallBack();
    m->CreateMeeting_CallBack();
    m->ParticipateMeeting_CallBack();
    m->ExitMeeting_CallBack();
    m->AutoLayout_CallBack();
    m->SpecifyLayout_CallBack();
    m->ReturnPage_CallBack();
    m->ResourcePanel_CallBack();
    m->ScalePage_CallBack(2);
    m->ForPage_CallBack();
    QVERIFY(b.ui.log.isEmpty());
    QVERIFY(b.ui.records.isEmpty());
    QCOMPARE(m->getUnDoReDo()->getCount(), undo);
    // A command that does send something follows as a contrast: it adds exactly one message, so
    // the empty log above was not due to a log that records nothing.
    m->About_CallBack();
    QCOMPARE(b.ui.log, QStringList{QStringLiteral("msg 12,33,0,0")});

    // The recording bar leaves the tool in use.
    m->Pen_CallBack();
    b.ui.log.clear();
    m->Record_CallBack();
    // The pen has kind 2 and mode 1. Both are still in place after the recording bar is opened, so
    // the user can go on drawing while recording.
    QCOMPARE(m->getNowSystemConfig()->lastDrawKind, 2);
    QCOMPARE(m->getNowSystemConfig()->nowMode, 1);
    QCOMPARE(b.ui.log, QStringList{QStringLiteral("msg 3,8,79,0")});
    b.ui.log.clear();
    m->ScreenCapture_CallBack();
    m->SpecialTools_CallBack();
    QCOMPARE(b.ui.log, (QStringList{QStringLiteral("msg 3,8,75,0"), QStringLiteral("msg 3,8,80,0")}));
    // Unlike the bars before it, the label command does change the tool in use, to kind 19, and
    // names that number in its bar message.
    m->LabelTool_CallBack();
    QCOMPARE(m->getNowSystemConfig()->nowKind, 19);
    QVERIFY(b.ui.log.contains(QStringLiteral("msg 3,8,19,0")));
}

// Supplies main() with the application object that widgets and dialogs need. The .moc file is
// included below because the class with Q_OBJECT is declared in a .cpp file, so its generated code
// has to be compiled here.
QTEST_MAIN(TestMenuCommands)
#include "tst_menucommands.moc"
