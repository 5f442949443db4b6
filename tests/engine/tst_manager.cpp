/*
 * Drives a manager wired to two canvases and a recording UI, then checks the page state, the undo
 * history and the messages that reach the UI. The tests act through the manager's calls or through
 * strokes sent to the board, and read the outcome from the figure list, the undo flags or the UI's
 * log and records. Tests that need a board build their own, so pages, history and log do not carry
 * over. The pointer code and web address tests run once for each data row.
 */
#include "WiredBoard.h"

#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/CUnDoReDo.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "engine/TGolbalManager.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/TestAppDir.h"

#include <QAction>
#include <QMouseEvent>
#include <QTest>

// The manager wired to two real canvases and a fake UI manager, as the
// start-up wires it to the main window.
struct Wired : WiredBoard
{
    Wired()
        : WiredBoard(NoLanguage)
    {
    }
};

class TestManager : public QObject
{
    Q_OBJECT
private slots:
    // Wiring alone must leave a usable state: one page, known to the UI and both canvases, with
    // nothing to undo or redo.
    void wiringStartsOneBlankPageWithEmptyHistory()
    {
        Wired w;
        QCOMPARE(w.manager->getPageListCount(), 1);
        QVERIFY(w.manager->getBoardPageAttri());
        QCOMPARE(w.ui.page, w.manager->getBoardPageAttri());
        QCOMPARE(w.ui.pages, w.manager->getPagesList());
        QVERIFY(!w.manager->getCanUnDo());
        QVERIFY(!w.manager->getCanReDo());
        // Both canvases show the page, and the thumbnail panel heard of it.
        QCOMPARE(w.main.getPageAttri(), w.manager->getBoardPageAttri());
        QCOMPARE(w.label.getPageAttri(), w.manager->getBoardPageAttri());
        QVERIFY(w.ui.log.contains(QStringLiteral("rec 4,10")));
        QVERIFY(w.ui.has(4, 12));
        // The message carries the page pointer itself in param3, so the receiver learns which page
        // was meant.
        QCOMPARE(w.ui.records.last().param3, w.manager->getBoardPageAttri());
    }

    // Two strokes give two history steps. The figure count runs 2, 1, 0 on undo and back to 2 on
    // redo, and the flags must turn false exactly at either end.
    void drawUndoRedoThroughTheManager()
    {
        Wired w;
        w.manager->Pencil_CallBack(true);
        QVERIFY(w.ui.has(3, 8));
        w.stroke(QPointF(100, 100));
        w.stroke(QPointF(300, 100));
        QCOMPARE(w.figures()->size(), 2);
        QVERIFY(w.manager->getCanUnDo());
        // Despite its name, getSaveed() is true when the page list has changes to save; drawing
        // sets it.
        QVERIFY(w.manager->getPagesList()->getSaveed());

        w.manager->UnDo_CallBack();
        QCOMPARE(w.figures()->size(), 1);
        w.manager->UnDo_CallBack();
        QCOMPARE(w.figures()->size(), 0);
        QVERIFY(!w.manager->getCanUnDo());
        w.manager->ReDo_CallBack();
        w.manager->ReDo_CallBack();
        QCOMPARE(w.figures()->size(), 2);
        QVERIFY(!w.manager->getCanReDo());
        // Undo never touches the operation log.
        QCOMPARE(w.manager->getBoardPageAttri()->getPlayWorkList()->size(), 2);
    }

    void pageChangeSeedsHistoryAndMarksModified()
    {
        Wired w;
        // Clears the modified mark left by the wiring, so the true value checked below can only
        // come from adding and showing the page.
        w.manager->toSetPageListNeedSave(false);
        auto *second = new TPageAttr(Qt::white);
        w.manager->getPagesList()->AddPage(second);
        w.manager->SetNowPageAttri(second);
        // A blank page's floor is blank: nothing to copy.
        QCOMPARE(w.manager->getUnDoReDo()->getCount(), 0);
        // The history is tied to one figure list. After a page change it must follow the new
        // page's list, or undo would act on the page just left.
        QVERIFY(w.manager->getUnDoReDo()->holdsHistoryOf(second->getFCList()));
        QVERIFY(w.manager->getPagesList()->getSaveed());
        QCOMPARE(w.main.getPageAttri(), second);
        // Undo stops at the page as it was found (here blank); redo brings
        // the stroke back.
        QVERIFY(!w.manager->getCanUnDo());
        w.stroke(QPointF(50, 50));
        QCOMPARE(second->getFCList()->size(), 1);
        w.manager->UnDo_CallBack();
        QCOMPARE(second->getFCList()->size(), 0);
        QVERIFY(!w.manager->getCanUnDo());
        // One undo too many: at the floor it must change nothing and must keep the redo step,
        // which the next call uses.
        w.manager->UnDo_CallBack();
        QCOMPARE(second->getFCList()->size(), 0);
        w.manager->ReDo_CallBack();
        QCOMPARE(second->getFCList()->size(), 1);
        QVERIFY(!w.manager->getCanReDo());

        // A page with objects: undo never takes them away.
        auto *third = new TPageAttr(Qt::white);
        w.manager->getPagesList()->AddPage(third);
        // Put straight into the list before the page is shown, so it belongs to the floor. The
        // stroke makes two figures, the first undo leaves one, and the second undo must leave that
        // one alone.
        third->getFCList()->append(new FigureContainer(new Pencil(3, Qt::red, 0, 0)));
        w.manager->SetNowPageAttri(third);
        QVERIFY(!w.manager->getCanUnDo());
        w.stroke(QPointF(50, 50));
        w.manager->UnDo_CallBack();
        w.manager->UnDo_CallBack();
        QCOMPARE(third->getFCList()->size(), 1);
    }

    void repaintTargets()
    {
        Wired w;
        QList<int> modes;
        // Listens to the main canvas only. Targets 3 and -1 must not reach it, while target 0 must
        // arrive once, with mode 1.
        connect(&w.main, &QPaintbox::repaintRequested, [&](int m, const QRect &) { modes << m; });
        w.manager->toRepaint(3);
        w.manager->toRepaint(-1);
        QVERIFY(modes.isEmpty());
        w.manager->toRepaint(0);
        QCOMPARE(modes, QList<int>{1});
    }

    void boardPenSlots()
    {
        Wired w;
        QCOMPARE(w.manager->getBoardColor(2), QColor(Qt::blue));
        w.manager->setBoardPenColor(Qt::yellow);
        // Slots -1 and 4 both answer with the colour just set, while 0, 1 and 3 keep their own
        // colours.
        QCOMPARE(w.manager->getBoardColor(-1), QColor(Qt::yellow));
        QCOMPARE(w.manager->getBoardColor(4), QColor(Qt::yellow));
        QCOMPARE(w.manager->getBoardColor(0), QColor(Qt::black));
        QCOMPARE(w.manager->getBoardColor(1), QColor(Qt::red));
        QCOMPARE(w.manager->getBoardColor(3), QColor(Qt::green));
    }

    // Each row lists the letters of the areas that answer yes, and the code expected for that mix.
    // The rows also fix the precedence: "A B T" gives 2 and not 1, and "W T" gives 7 and not 8,
    // because the tool bar wins.
    void pointerCode_data()
    {
        // Answers to (1,36) main window, (1,38) main canvas, (1,39) label
        // canvas, (2,37) tool bar, (3,40) secondary frame, (8,77) window mode.
        QTest::addColumn<QString>("over");
        QTest::addColumn<int>("code");
        QTest::newRow("nothing") << "" << 0;
        QTest::newRow("main canvas") << "A B" << 1;
        QTest::newRow("main canvas under tool bar") << "A B T" << 2;
        QTest::newRow("main canvas under secondary frame") << "A B S" << 5;
        QTest::newRow("label canvas") << "A L" << 3;
        QTest::newRow("label canvas under tool bar") << "A L T" << 4;
        QTest::newRow("main window") << "A" << 5;
        QTest::newRow("main window and tool bar") << "A T" << 6;
        QTest::newRow("tool bar outside") << "T" << 7;
        QTest::newRow("window mode") << "W" << 8;
        QTest::newRow("window mode under tool bar") << "W T" << 7;
    }

    void pointerCode()
    {
        QFETCH(QString, over);
        QFETCH(int, code);
        Wired w;
        // Skipping empty parts makes the "nothing" row an empty list, so every question is
        // answered no.
        const QStringList yes = over.split(' ', Qt::SkipEmptyParts);
        // Plays the UI's part: it turns the target and code of a question into a letter and
        // answers through the message's flag. An unlisted question becomes "?", which no row
        // contains, so its answer is no.
        w.ui.answer = [&](RUIMSG &m) {
            const QString key = m.target == 1 && m.code == 36   ? "A"
                                : m.target == 1 && m.code == 38 ? "B"
                                : m.target == 1 && m.code == 39 ? "L"
                                : m.target == 2 && m.code == 37 ? "T"
                                : m.target == 3 && m.code == 40 ? "S"
                                : m.target == 8 && m.code == 77 ? "W"
                                                                : "?";
            // Inside a lambda a failed check leaves only the lambda, but the test is still marked
            // as failed.
            QVERIFY(!m.flag); // cleared before asking
            m.flag = yes.contains(key);
        };
        QCOMPARE(w.manager->getMousePosIn(), code);
    }

    // An address without a scheme gets http in front, http and https stay as typed, including
    // upper case, and any other scheme listed gives an empty string. Blanks alone count as empty.
    void webLinkAddresses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("address");
        QTest::newRow("no scheme") << "www.example.org/a" << "http://www.example.org/a";
        QTest::newRow("short") << "ab.cd" << "http://ab.cd";
        QTest::newRow("http kept") << "http://example.org" << "http://example.org";
        QTest::newRow("HTTP kept") << "HTTP://example.org" << "HTTP://example.org";
        QTest::newRow("https kept") << "https://example.org" << "https://example.org";
        QTest::newRow("ftp refused") << "ftp://example.org" << "";
        QTest::newRow("file refused") << "file:///etc/passwd" << "";
        QTest::newRow("javascript refused") << "javascript:alert(1)" << "";
        QTest::newRow("empty") << "  " << "";
    }

    void webLinkAddresses()
    {
        QFETCH(QString, path);
        QFETCH(QString, address);
        QCOMPARE(QPaintbox::webLinkAddress(path), address);
    }

    void relayedRequests()
    {
        Wired w;
        // The wiring has already logged messages; they must go, since the whole log is compared
        // below.
        w.ui.log.clear();
        w.manager->toSetWindowMask(true, false);
        w.manager->toShowOrHideWMMouseFrm(true);
        w.manager->toSetFrmVisibleWhenCatchScreen(true);
        w.manager->toSetSecToolPos(4);
        // One message per call, in call order. The true of the third call arrives as the 1 in
        // "9,25,1,0", and the 4 of the last call sits in the same place in "14,0,4,0".
        const QStringList expected{QStringLiteral("msg 11,73,0,0"), QStringLiteral("msg 16,0,0,0"),
                                   QStringLiteral("msg 9,25,1,0"), QStringLiteral("msg 14,0,4,0")};
        QCOMPARE(w.ui.log, expected);
        // The request goes out with the completed address, so the scheme is added before the UI
        // sees it.
        w.manager->toOpenWebLink(QStringLiteral("example.org"));
        QCOMPARE(w.ui.records.last().code, 81);
        QCOMPARE(w.ui.records.last().text, QStringLiteral("http://example.org"));
    }
};

QTEST_MAIN(TestManager)
#include "tst_manager.moc"
