// Undo in the assembled program never goes past a page as it became the
// page shown: opened, turned to, inserted, made from a template or new.
// Undo is disabled there, and a lesson opened, drawn on, undone and saved
// keeps every figure it had.

#include "shell/CWinUIStyleManage.h"
#include "shell/MainWindow.h"
#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/DocStream.h"
#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/CEngineWindowHost.h"
#include "engine/CUnDoReDo.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/TGolbalManager.h"
#include "engine/menus/ModalRun.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/ModalScript.h"
#include "tests/common/TestAppDir.h"
#include "tests/document/DocTestPages.h"
#include "tests/shell/AssembledShell.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

FigureContainer *lessonStroke(int page, int i)
{
    auto *pencil = new Pencil(2 + i % 3, QColor::fromHsv((40 * page + 70 * i) % 360, 200, 180), 0, 0);
    QPointF p(80 + 90 * i, 100 + 60 * page);
    for (int k = 0; k < 6; ++k) {
        p += QPointF(9, k % 2 ? 7 : -5);
        pencil->MustAddPoint(p);
    }
    pencil->toDraw_MouseUp(nullptr, p);
    auto *c = new FigureContainer(pencil);
    c->setRect();
    return c;
}

// The stored record of each object of a page.
QList<QByteArray> recordsOf(const QList<FigureContainer *> &page)
{
    QList<QByteArray> records;
    for (FigureContainer *c : page)
        records << DocTest::bytesOf(c);
    return records;
}

// Writes a lesson whose page i holds strokes[i] strokes; returns each
// page's records.
QList<QList<QByteArray>> writeLesson(const QString &path, const QList<int> &strokes)
{
    TPageAttrList lesson;
    QList<QList<QByteArray>> records;
    for (int i = 0; i < strokes.size(); ++i) {
        auto *page = new TPageAttr(Qt::white);
        for (int k = 0; k < strokes.at(i); ++k)
            page->getFCList()->append(lessonStroke(i, k));
        records << recordsOf(*page->getFCList());
        lesson.AddPage(page);
    }
    QFile file(path);
    CFileSave writer;
    writer.toSetPageList(&lesson);
    if (!file.open(QIODevice::WriteOnly) || !writer.writeDocument(&file))
        return {};
    return records;
}

QList<QList<QByteArray>> readLesson(const QString &path)
{
    TPageAttrList read;
    QString password;
    QList<QList<QByteArray>> records;
    if (!CFileOpen::readDocument(path, &read, &password))
        return records;
    for (int i = 0; i < read.getCount(); ++i)
        records << recordsOf(*read.getPageAttr(i)->getFCList());
    return records;
}

} // namespace

class TestUndoFloor : public QObject, private AssembledShell
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openedLessonKeepsItsFigures_data();
    void openedLessonKeepsItsFigures();
    void pageTurnedToAndBack();
    void newDocumentUndoesToBlank();
    void insertedPageUndoesToBlank();
    void templatePageUndoesToTheTemplate();
    void editsOfTheFoundPageUndoToIt_data();
    void editsOfTheFoundPageUndoToIt();
    void openOverUnsavedInk_data();
    void openOverUnsavedInk();
    void deletedPageLeavesNoUndo_data();
    void deletedPageLeavesNoUndo();
    void lessonFromTheCommandLine();

private:
    QAction *action(const char *name) { return main->findChild<QAction *>(QLatin1String(name)); }
    TPageAttr *page() { return gServiceManager->getBoardPageAttri(); }
    QList<QByteArray> shown() { return recordsOf(*page()->getFCList()); }
    // Whether undo can go on; Edit > Undo, the tool bar's Undo and the
    // floating bar's Undo must each show the same, or the test fails.
    bool undoEnabled()
    {
        const bool can = gServiceManager->getCanUnDo();
        const bool menu = action("action_UnDoMenu")->isEnabled();
        const bool button = action("action_UnDo")->isEnabled();
        QAbstractButton *floating = floatingUndo();
        if (menu != can || button != can || !floating || floating->isEnabled() != can) {
            qWarning("Undo shown as %s: menu %d, tool bar %d, floating bar %d", can ? "possible" : "impossible",
                     menu, button, floating ? int(floating->isEnabled()) : -1);
            disagreed = true;
        }
        return can;
    }
    QAbstractButton *floatingUndo()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("MainToolForm"))
                return w->findChild<QAbstractButton *>(QStringLiteral("TBtnUndo"));
        return nullptr;
    }
    bool disagreed = false;
    QString open(const QString &path);
    void stroke(QPointF from);
    void drag(QPointF from, QPointF to);

    QTemporaryDir dir;
};

void TestUndoFloor::init()
{
    disagreed = false;
    QVERIFY(dir.isValid());
    startShell();
    if (QTest::currentTestFailed())
        return;
    main->getMainCanvas()->resize(1200, 800);
}

void TestUndoFloor::cleanup()
{
    closeShell();
    QVERIFY2(!disagreed, "an Undo control showed another state than the undo store");
}

// File > Open, the file chosen in the dialog as a user would.
QString TestUndoFloor::open(const QString &path)
{
    ModalScript script;
    script.on<QFileDialog>([path](QFileDialog *d) { ModalScript::chooseFile(d, path); });
    script.start();
    action("action_OpenMenu")->trigger();
    return script.isDone() ? QString() : script.failure();
}

// A pencil stroke drawn on the board with the pointer.
void TestUndoFloor::stroke(QPointF from)
{
    action("action_Pencil")->trigger();
    drag(from, from + QPointF(64, 40));
}

// A press, a drag in steps and a release on the board, with the tool chosen.
void TestUndoFloor::drag(QPointF from, QPointF to)
{
    QPaintbox *canvas = main->getMainCanvas();
    auto send = [canvas](QEvent::Type type, QPointF at) {
        QMouseEvent e(type, at, canvas->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &e);
    };
    send(QEvent::MouseButtonPress, from);
    for (int i = 1; i <= 12; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / 12);
    send(QEvent::MouseButtonRelease, to);
}

void TestUndoFloor::openedLessonKeepsItsFigures_data()
{
    QTest::addColumn<QList<int>>("strokes");
    QTest::newRow("one page") << QList<int>{3};
    QTest::newRow("two pages") << QList<int>{3, 2};
    QTest::newRow("three pages, the first blank") << QList<int>{0, 4, 1};
}

void TestUndoFloor::openedLessonKeepsItsFigures()
{
    QFETCH(QList<int>, strokes);
    const QString path = dir.filePath(QStringLiteral("lesson.cdf"));
    const QList<QList<QByteArray>> lesson = writeLesson(path, strokes);
    QCOMPARE(lesson.size(), strokes.size());

    QCOMPARE(open(path), QString());
    QCOMPARE(gServiceManager->getPagesList()->getCount(), strokes.size());
    QCOMPARE(shown(), lesson.first());
    QVERIFY(!undoEnabled());

    stroke(QPointF(300, 400));
    QCOMPARE(page()->getFCList()->size(), strokes.first() + 1);
    QVERIFY(undoEnabled());
    action("action_UnDoMenu")->trigger();
    QCOMPARE(shown(), lesson.first());
    QVERIFY(!undoEnabled());
    // Once more, as a teacher pressing Ctrl+Z again would: nothing goes.
    action("action_UnDoMenu")->trigger();
    action("action_UnDo")->trigger();
    QCOMPARE(shown(), lesson.first());
    // Redo brings the stroke back, and undo takes it away again.
    action("action_ReDoMenu")->trigger();
    QCOMPARE(page()->getFCList()->size(), strokes.first() + 1);
    action("action_UnDoMenu")->trigger();

    action("action_SaveMenu")->trigger();
    QCOMPARE(readLesson(path), lesson);
}

void TestUndoFloor::pageTurnedToAndBack()
{
    const QString path = dir.filePath(QStringLiteral("pages.cdf"));
    const QList<QList<QByteArray>> lesson = writeLesson(path, {2, 3});
    QCOMPARE(open(path), QString());
    stroke(QPointF(300, 400));

    action("action_NextPage")->trigger();
    QCOMPARE(gServiceManager->getPagesList()->getCurrent(), 1);
    QCOMPARE(shown(), lesson.at(1));
    QVERIFY(!undoEnabled());
    stroke(QPointF(500, 300));
    stroke(QPointF(200, 200));
    action("action_UnDoMenu")->trigger();
    action("action_UnDoMenu")->trigger();
    QCOMPARE(shown(), lesson.at(1));
    QVERIFY(!undoEnabled());

    // Back on the first page, its stroke is part of the page as found now.
    action("action_PrePage")->trigger();
    QCOMPARE(gServiceManager->getPagesList()->getCurrent(), 0);
    QCOMPARE(page()->getFCList()->size(), 3);
    QVERIFY(!undoEnabled());
    action("action_UnDoMenu")->trigger();
    QCOMPARE(page()->getFCList()->size(), 3);
    QCOMPARE(recordsOf(page()->getFCList()->mid(0, 2)), lesson.at(0));
}

void TestUndoFloor::newDocumentUndoesToBlank()
{
    const QString path = dir.filePath(QStringLiteral("old.cdf"));
    writeLesson(path, {4});
    QCOMPARE(open(path), QString());
    action("action_NewMenu")->trigger();
    QVERIFY(page()->getFCList()->isEmpty());
    QVERIFY(!undoEnabled());
    stroke(QPointF(300, 300));
    stroke(QPointF(400, 300));
    QVERIFY(undoEnabled());
    action("action_UnDoMenu")->trigger();
    QCOMPARE(page()->getFCList()->size(), 1);
    action("action_UnDoMenu")->trigger();
    // A new page's floor is blank.
    QVERIFY(page()->getFCList()->isEmpty());
    QVERIFY(!undoEnabled());
}

void TestUndoFloor::insertedPageUndoesToBlank()
{
    const QString path = dir.filePath(QStringLiteral("insert.cdf"));
    const QList<QList<QByteArray>> lesson = writeLesson(path, {3});
    QCOMPARE(open(path), QString());
    // Undo was on offer on the page left.
    stroke(QPointF(500, 500));
    QVERIFY(undoEnabled());
    action("action_UnDoMenu")->trigger();
    stroke(QPointF(500, 500));
    action("action_BlankPage")->trigger();
    QCOMPARE(gServiceManager->getPagesList()->getCount(), 2);
    QCOMPARE(gServiceManager->getPagesList()->getCurrent(), 1);
    QVERIFY(!undoEnabled());
    stroke(QPointF(300, 300));
    QVERIFY(undoEnabled());
    action("action_UnDoMenu")->trigger();
    QVERIFY(page()->getFCList()->isEmpty());
    QVERIFY(!undoEnabled());
    action("action_PrePage")->trigger();
    QCOMPARE(page()->getFCList()->size(), 4);
    QCOMPARE(recordsOf(page()->getFCList()->mid(0, 3)), lesson.first());
    QVERIFY(!undoEnabled());
}

void TestUndoFloor::templatePageUndoesToTheTemplate()
{
    const QString path = dir.filePath(QStringLiteral("template.cdf"));
    const QList<QList<QByteArray>> made = writeLesson(path, {2});
    // Undo was on offer on the page left.
    stroke(QPointF(500, 500));
    QVERIFY(undoEnabled());
    gServiceManager->getNowSystemConfig()->resourceFilePath = path;
    gServiceManager->toOpenTemplate();
    QCOMPARE(gServiceManager->getPagesList()->getCount(), 2);
    QCOMPARE(shown(), made.first());
    QVERIFY(!undoEnabled());
    stroke(QPointF(300, 300));
    QVERIFY(undoEnabled());
    action("action_UnDoMenu")->trigger();
    QCOMPARE(shown(), made.first());
    QVERIFY(!undoEnabled());
}

// The page as found is shared with the undo history until something changes
// one of its objects; each way of changing them in the board must leave the
// history able to bring the page back exactly as it was found.
void TestUndoFloor::editsOfTheFoundPageUndoToIt_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("eraser across the strokes") << QStringList{"action_MiddleRoundEraser", "drag across"};
    QTest::newRow("object eraser on a stroke") << QStringList{"action_ObjectEraser", "click stroke"};
    QTest::newRow("area eraser over the strokes") << QStringList{"action_RectEraser", "drag over"};
    // What the object menu's commands do, on objects chosen with the
    // selection tool's frame.
    QTest::newRow("framed and deleted") << QStringList{"action_Select", "frame all", "delete"};
    QTest::newRow("framed and cut") << QStringList{"action_Select", "frame all", "cut"};
    QTest::newRow("framed and locked") << QStringList{"action_Select", "frame all", "lock"};
    QTest::newRow("a stroke drawn, then all deleted") << QStringList{"stroke", "select all", "delete"};
}

void TestUndoFloor::editsOfTheFoundPageUndoToIt()
{
    QFETCH(QStringList, steps);
    const QString path = dir.filePath(QStringLiteral("found.cdf"));
    const QList<QList<QByteArray>> lesson = writeLesson(path, {3});
    QCOMPARE(open(path), QString());
    const QList<QByteArray> found = shown();
    QCOMPARE(found, lesson.first());
    QCOMPARE(gServiceManager->getUnDoReDo()->sharedWithPage(), 3);

    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("stroke"))
            stroke(QPointF(300, 400));
        else if (step == QLatin1String("drag across"))
            drag(QPointF(60, 101), QPointF(400, 101));
        else if (step == QLatin1String("drag over"))
            drag(QPointF(60, 60), QPointF(400, 160));
        else if (step == QLatin1String("click stroke"))
            drag(QPointF(110, 100), QPointF(110, 100));
        else if (step == QLatin1String("frame all"))
            drag(QPointF(2, 2), QPointF(1190, 790));
        else if (step == QLatin1String("select all"))
            gServiceManager->SelAll_CallBack();
        else if (step == QLatin1String("delete"))
            gServiceManager->DelObj_CallBack();
        else if (step == QLatin1String("cut"))
            gServiceManager->Cut_CallBack();
        else if (step == QLatin1String("lock"))
            gServiceManager->Lock_CallBack();
        else {
            QAction *a = action(step.toLatin1().constData());
            QVERIFY2(a && a->isEnabled(), qPrintable(step));
            a->trigger();
        }
    }
    QVERIFY2(shown() != found, "the steps changed nothing on the page");
    QVERIFY(undoEnabled());
    int undos = 0;
    while (undoEnabled() && undos < 20) {
        action("action_UnDoMenu")->trigger();
        ++undos;
    }
    QVERIFY(!undoEnabled());
    for (FigureContainer *c : *page()->getFCList())
        c->setSelected(false); // the selection is not part of what is stored
    QCOMPARE(shown(), found);
    action("action_SaveMenu")->trigger();
    QCOMPARE(readLesson(path), lesson);
}

void TestUndoFloor::openOverUnsavedInk_data()
{
    QTest::addColumn<bool>("fromTheMenu"); // File > Open, or a lesson handed to the board
    QTest::newRow("File > Open") << true;
    QTest::newRow("handed over") << false;
}

// Ink drawn and not saved, then another lesson opened over it: the opened
// page is the floor, and no Undo control still offers the ink's undo.
void TestUndoFloor::openOverUnsavedInk()
{
    QFETCH(bool, fromTheMenu);
    const QString path = dir.filePath(QStringLiteral("over.cdf"));
    const QList<QList<QByteArray>> lesson = writeLesson(path, {2, 1});
    stroke(QPointF(300, 400));
    stroke(QPointF(500, 400));
    QVERIFY(undoEnabled());

    if (fromTheMenu) {
        ModalScript script;
        script.on<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Discard)->click(); });
        script.on<QFileDialog>([path](QFileDialog *d) { ModalScript::chooseFile(d, path); });
        script.start();
        action("action_OpenMenu")->trigger();
        QVERIFY2(script.isDone(), qPrintable(script.failure()));
    } else {
        QVERIFY(gServiceManager->toOpenCdfFile(path));
    }
    QCOMPARE(shown(), lesson.first());
    QVERIFY(!undoEnabled());
    // The floating bar's Undo takes nothing away either.
    QAbstractButton *floating = floatingUndo();
    QVERIFY(floating);
    floating->click();
    QCOMPARE(shown(), lesson.first());
    stroke(QPointF(300, 400));
    QVERIFY(undoEnabled());
    floating->click();
    QCOMPARE(shown(), lesson.first());
    QVERIFY(!undoEnabled());
}

void TestUndoFloor::deletedPageLeavesNoUndo_data()
{
    QTest::addColumn<QList<int>>("strokes");
    QTest::addColumn<int>("page"); // the page drawn on and deleted
    QTest::newRow("the first of two") << QList<int>{2, 3} << 0;
    QTest::newRow("the last of three") << QList<int>{2, 0, 1} << 2;
    QTest::newRow("the only page") << QList<int>{2} << 0;
}

// Delete Page after ink on the deleted page: the page shown next is the
// floor, and every Undo control says so.
void TestUndoFloor::deletedPageLeavesNoUndo()
{
    QFETCH(QList<int>, strokes);
    QFETCH(int, page);
    const QString path = dir.filePath(QStringLiteral("delete.cdf"));
    const QList<QList<QByteArray>> lesson = writeLesson(path, strokes);
    QCOMPARE(open(path), QString());
    for (int i = 0; i < page; ++i)
        action("action_NextPage")->trigger();
    QCOMPARE(gServiceManager->getPagesList()->getCurrent(), page);
    stroke(QPointF(300, 400));
    QVERIFY(undoEnabled());

    ModalScript script;
    script.on<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Abort)->click(); });
    script.start();
    action("action_DeletePageMenu")->trigger();
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QCOMPARE(gServiceManager->getPagesList()->getCount(), qMax(1, int(strokes.size()) - 1));
    const QList<QByteArray> now = shown();
    QVERIFY(!undoEnabled());
    QAbstractButton *floating = floatingUndo();
    QVERIFY(floating);
    floating->click();
    action("action_UnDoMenu")->trigger();
    QCOMPARE(shown(), now);
}

// A lesson named on the command line is open when the board appears: Select
// All is on offer at once and selects the page's objects, from the menu and
// with Ctrl+A, before the page was touched.
void TestUndoFloor::lessonFromTheCommandLine()
{
    const QString path = dir.filePath(QStringLiteral("start.cdf"));
    const QList<QList<QByteArray>> lesson = writeLesson(path, {3, 1});
    closeShell();
    startShell(path);
    QCOMPARE(shown(), lesson.first());
    QVERIFY(!undoEnabled());
    QAction *selectAll = action("action_SelAll");
    QVERIFY(selectAll->isEnabled());

    QList<FigureContainer *> *selected = gServiceManager->getSelFiguresList();
    QVERIFY(selected);
    main->show();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(selected->size(), lesson.first().size());
    for (FigureContainer *c : *page()->getFCList())
        QVERIFY(c->getSelected());

    // From the menu as well, once the selection was dropped.
    gServiceManager->toCleanSelect();
    QVERIFY(selected->isEmpty());
    selectAll->trigger();
    QCOMPARE(selected->size(), lesson.first().size());
}

QTEST_MAIN(TestUndoFloor)
#include "tst_undofloor.moc"
