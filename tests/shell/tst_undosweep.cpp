// The undo history shares the objects of a page as found with the page until
// something announces a change of them. Every command of the menus and tool
// bars, and every tool's press and drag, is run here on a page as found in
// the assembled program: undoing afterwards must bring the page back as it
// was found, with the history never started again behind the user's back,
// and a press that changes nothing must copy nothing.

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/CUnDoReDo.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/TGolbalManager.h"
#include "engine/menus/ModalRun.h"
#include "tests/common/ModalScript.h"
#include "tests/document/DocTestPages.h"
#include "tests/shell/AssembledShell.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int kFound = 6;

// Stroke i of the page lies around (90 i + 110, 100); the last is part of
// the page background.
FigureContainer *foundStroke(int i)
{
    auto *pencil = new Pencil(3, QColor::fromHsv((70 * i) % 360, 200, 180), 0, 0);
    QPointF p(80 + 90 * i, 100);
    for (int k = 0; k < 6; ++k) {
        p += QPointF(9, k % 2 ? 7 : -5);
        pencil->MustAddPoint(p);
    }
    pencil->toDraw_MouseUp(nullptr, p);
    auto *c = new FigureContainer(pencil);
    c->setRect();
    return c;
}

QPointF onStroke(int i)
{
    return QPointF(80 + 90 * i + 27, 100);
}

QList<QByteArray> recordsOf(const QList<FigureContainer *> &page)
{
    QList<QByteArray> records;
    for (FigureContainer *c : page)
        records << DocTest::bytesOf(c);
    return records;
}

// A one-page lesson of strokes, saved zoomed in when asked, as a page is
// that a teacher enlarged before saving.
bool writeLesson(const QString &path, bool zoomed)
{
    TPageAttrList lesson;
    auto *page = new TPageAttr(Qt::white);
    for (int i = 0; i < kFound; ++i)
        page->getFCList()->append(foundStroke(i));
    // The last one made part of the page background.
    page->getFCList()->last()->setBackground(true);
    if (zoomed)
        page->ZoomInForPoint(QPointF(300, 200));
    lesson.AddPage(page);
    QFile file(path);
    CFileSave writer;
    writer.toSetPageList(&lesson);
    return file.open(QIODevice::WriteOnly) && writer.writeDocument(&file);
}

// Commands that act on the page shown, each run with nothing selected and
// with one found stroke selected.
const char *const kCommands[] = {
    // View
    "action_RestorePage", "action_RestorePageMenu", "action_Scale50", "action_Scale100", "action_Scale150",
    "action_Scale200", "action_ForPage",
    // Edit
    "action_Cut", "action_Copy", "action_Paste", "action_Clone", "action_LimitClone", "action_DelObj",
    "action_SelAll", "action_ClearPage", "action_EraserAll",
    // Insert
    "action_CancelBackground", "action_MakeBackground", "action_MakeBackgroundMenu",
    // Format
    "action_BringToFront", "action_SendToBack", "action_UpOneLevel", "action_DownOneLevel", "action_AlignUp",
    "action_AlignDown", "action_AlignLeft", "action_AlignRight", "action_AlignCenter", "action_AutoLayout",
    "action_HTurn", "action_VTurn", "action_Lock", "action_UnLock", "action_Combination", "action_UnCombination",
    "action_ShowCenterPoint", "action_HideCenterPoint"};

// Tools, each pressed on a found stroke and dragged across the strokes.
const char *const kTools[] = {
    "action_Select", "action_Line", "action_Function", "action_LinesCurve", "action_Pie", "action_Bar",
    "action_Table", "action_Text", "action_Fill", "action_Pencil", "action_BrushPen", "action_Pen",
    "action_RowPen", "action_RowBrushPen", "action_Ellipse", "action_RadiusCircle", "action_RegularTriangle",
    "action_RightAngledTriangle", "action_Parallelogram", "action_Diamond", "action_Rectangle",
    "action_Trapezoid", "action_RightAngledTrapezoid", "action_Pentagon", "action_Hexagon",
    "action_FivePointedStar", "action_Arc", "action_Arrow", "action_Fan", "action_CustomPolygon",
    "action_Cuboid", "action_Tetrahedron", "action_Cylindrical", "action_Ellipsoid", "action_TriangleCylinder",
    "action_ConeTriangle", "action_Lengtai", "action_Cone", "action_TaiwanYen", "action_Dihedral",
    "action_SmallRoundEraser", "action_MiddleRoundEraser", "action_LargeRoundEraser",
    "action_SmallSquareEraser", "action_MiddleSquareEraser", "action_LargeSquareEraser", "action_ObjectEraser",
    "action_CircleEraser", "action_RectEraser", "action_EraserAll", "action_Dimension", "action_AngleDimensions", "action_Compass",
    "action_Ruler", "action_Protractor", "action_RightTriangle45", "action_RightTriangle30",
    "action_MovePage", "action_EnlargePage", "action_NarrowPage"};

} // namespace

class TestUndoSweep : public QObject, private AssembledShell
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyCommandUndoesToThePageAsFound_data();
    void everyCommandUndoesToThePageAsFound();
    void pressThatChangesNothingCopiesNothing_data();
    void pressThatChangesNothingCopiesNothing();
    void restorePageIsAStepOfItsOwn_data();
    void restorePageIsAStepOfItsOwn();

private:
    QAction *action(const char *name) { return main->findChild<QAction *>(QLatin1String(name)); }
    TPageAttr *page() { return gServiceManager->getBoardPageAttri(); }
    CUnDoReDo *history() { return gServiceManager->getUnDoReDo(); }
    QList<QByteArray> shownUnselected()
    {
        // The selection is not part of what is stored.
        for (FigureContainer *c : *page()->getFCList())
            c->setSelected(false);
        return recordsOf(*page()->getFCList());
    }
    void openLesson(bool zoomed);
    void writeStroke();
    QString zoomShown() { return main->findChild<QLabel *>(QStringLiteral("Page_Scale"))->text(); }
    // The zoom the page would be saved with, read back from a saved copy.
    float zoomSaved();
    void send(QEvent::Type type, QPointF at);
    void gesture(const QString &kind);

    QTemporaryDir dir;
    // Closes whatever modal window a command opens (a message, a dialog of
    // settings): the commands are run as if the user cancelled it.
    QTimer dismisser;
};

void TestUndoSweep::init()
{
    QVERIFY(dir.isValid());
    startShell();
    if (QTest::currentTestFailed())
        return;
    main->getMainCanvas()->resize(1200, 800);
    ModalRun::setMenuRunner([](QMenu *, const QPoint &) { return nullptr; });
    ModalRun::setDialogRunner([](QDialog *) { return int(QDialog::Rejected); });
    dismisser.setInterval(50);
    connect(&dismisser, &QTimer::timeout, this, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    dismisser.start();
}

void TestUndoSweep::cleanup()
{
    dismisser.stop();
    dismisser.disconnect();
    closeShell();
}

void TestUndoSweep::openLesson(bool zoomed)
{
    const QString path = dir.filePath(QStringLiteral("found.cdf"));
    QVERIFY(writeLesson(path, zoomed));
    ModalScript script;
    script.on<QFileDialog>([path](QFileDialog *d) { ModalScript::chooseFile(d, path); });
    script.start();
    dismisser.stop();
    action("action_OpenMenu")->trigger();
    dismisser.start();
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QCOMPARE(page()->getFCList()->size(), kFound);
}

void TestUndoSweep::writeStroke()
{
    action("action_Pencil")->trigger();
    send(QEvent::MouseButtonPress, QPointF(300, 500));
    for (int i = 1; i <= 8; ++i)
        send(QEvent::MouseMove, QPointF(300 + 8 * i, 500 + 5 * i));
    send(QEvent::MouseButtonRelease, QPointF(364, 540));
}

float TestUndoSweep::zoomSaved()
{
    QBuffer file;
    file.open(QIODevice::ReadWrite);
    CFileSave writer;
    writer.toSetPageList(gServiceManager->getPagesList());
    if (!writer.writeDocument(&file))
        return -1;
    file.seek(0);
    TPageAttrList back;
    QString password;
    if (!CFileOpen::readDocument(&file, &back, &password) || back.getCount() != 1)
        return -1;
    return back.getPageAttr(0)->getZoomScaleValue();
}

void TestUndoSweep::send(QEvent::Type type, QPointF at)
{
    QPaintbox *canvas = main->getMainCanvas();
    QMouseEvent e(type, at, canvas->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &e);
}

// A press and release at one point, or a drag from one point to another.
void TestUndoSweep::gesture(const QString &kind)
{
    QPointF from, to;
    if (kind == QLatin1String("click on a stroke")) {
        // Within the third stroke's frame, wherever the page's zoom put it.
        from = to = page()->getFCList()->at(2)->getCenterPoint();
    } else if (kind == QLatin1String("drag across the strokes")) {
        from = onStroke(0) - QPointF(40, 0);
        to = onStroke(kFound - 1) + QPointF(40, 30);
    } else if (kind == QLatin1String("click on empty board")) {
        from = to = QPointF(600, 600);
    } else if (kind == QLatin1String("drag over empty board")) {
        from = QPointF(500, 500);
        to = QPointF(700, 650);
    } else {
        QFAIL(qPrintable(kind));
    }
    send(QEvent::MouseButtonPress, from);
    for (int i = 1; i <= 10; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / 10);
    send(QEvent::MouseButtonRelease, to);
}

void TestUndoSweep::everyCommandUndoesToThePageAsFound_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("selectFirst");
    QTest::addColumn<bool>("zoomed");
    for (const char *command : kCommands) {
        QTest::addRow("%s", command) << QString::fromLatin1(command) << QString() << false << true;
        QTest::addRow("%s, a stroke selected", command) << QString::fromLatin1(command) << QString() << true << true;
    }
    for (const char *tool : kTools) {
        for (const char *kind : {"click on a stroke", "drag across the strokes"})
            QTest::addRow("%s, %s", tool, kind) << QString::fromLatin1(tool) << QString::fromLatin1(kind) << false
                                                 << false;
    }
    QTest::addRow("selected stroke dragged") << QStringLiteral("action_Select")
                                             << QStringLiteral("drag across the strokes") << true << false;
}

// A stroke is written first, so that there is history to lose; the command
// or tool is then used, and undo is pressed until it can go no further.
void TestUndoSweep::everyCommandUndoesToThePageAsFound()
{
    QFETCH(QString, run);
    QFETCH(QString, gesture);
    QFETCH(bool, selectFirst);
    QFETCH(bool, zoomed);
    openLesson(zoomed);
    if (QTest::currentTestFailed())
        return;
    TPageAttr *found = page();
    const QList<QByteArray> asFound = shownUnselected();
    const int restarts = CUnDoReDo::restartsAfterUnannouncedChange();
    QCOMPARE(history()->sharedWithPage(), kFound);

    writeStroke();
    QCOMPARE(page()->getFCList()->size(), kFound + 1);
    if (selectFirst) {
        action("action_Select")->trigger();
        this->gesture(QStringLiteral("click on a stroke"));
        QVERIFY(page()->getFCList()->at(2)->getSelected());
    }

    QAction *a = action(run.toLatin1().constData());
    QVERIFY2(a, qPrintable(run));
    a->setEnabled(true);
    a->trigger();
    if (!gesture.isEmpty())
        this->gesture(gesture);
    QCOMPARE(page(), found);

    int undos = 0;
    while (gServiceManager->getCanUnDo() && undos < 40) {
        action("action_UnDoMenu")->trigger();
        ++undos;
    }
    QCOMPARE(CUnDoReDo::restartsAfterUnannouncedChange(), restarts);
    QVERIFY(undos >= 1);
    QCOMPARE(shownUnselected(), asFound);
}

void TestUndoSweep::pressThatChangesNothingCopiesNothing_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("stillShared");
    QTest::newRow("select, click on empty board") << "action_Select" << "click on empty board" << kFound;
    QTest::newRow("select, frame of empty board") << "action_Select" << "drag over empty board" << kFound;
    QTest::newRow("object eraser, empty board") << "action_ObjectEraser" << "click on empty board" << kFound;
    QTest::newRow("area eraser, empty board") << "action_RectEraser" << "drag over empty board" << kFound;
    QTest::newRow("round eraser, empty board") << "action_MiddleRoundEraser" << "drag over empty board" << kFound;
    QTest::newRow("square eraser, empty board") << "action_LargeSquareEraser" << "click on empty board" << kFound;
    QTest::newRow("pencil, empty board") << "action_Pencil" << "drag over empty board" << kFound;
    QTest::newRow("rectangle, empty board") << "action_Rectangle" << "drag over empty board" << kFound;
    QTest::newRow("ruler, empty board") << "action_Ruler" << "click on empty board" << kFound;
    // Selecting the third stroke changes it: the strokes before it stay
    // shared.
    QTest::newRow("select, click on a stroke") << "action_Select" << "click on a stroke" << 2;
    QTest::newRow("object eraser, a stroke") << "action_ObjectEraser" << "click on a stroke" << 2;
}

void TestUndoSweep::pressThatChangesNothingCopiesNothing()
{
    QFETCH(QString, tool);
    QFETCH(QString, gesture);
    QFETCH(int, stillShared);
    openLesson(false);
    if (QTest::currentTestFailed())
        return;
    const QList<QByteArray> asFound = recordsOf(*page()->getFCList());
    QCOMPARE(history()->sharedWithPage(), kFound);
    action(tool.toLatin1().constData())->trigger();
    this->gesture(gesture);
    QCOMPARE(history()->sharedWithPage(), stillShared);
    // Whatever was copied, undo gets back to the page as found.
    for (int undos = 0; gServiceManager->getCanUnDo() && undos < 10; ++undos)
        action("action_UnDoMenu")->trigger();
    QCOMPARE(shownUnselected(), asFound);
}

void TestUndoSweep::restorePageIsAStepOfItsOwn_data()
{
    QTest::addColumn<QString>("restore");
    QTest::newRow("View menu") << QStringLiteral("action_RestorePageMenu");
    QTest::newRow("tool bar") << QStringLiteral("action_RestorePage");
}

// On a page saved zoomed, Restore Page is undone alone: the first undo
// brings back the zoom with the objects as they were at it, and keeps the
// stroke written before; the zoom shown and the zoom saved follow the page
// at every step back and forward.
void TestUndoSweep::restorePageIsAStepOfItsOwn()
{
    QFETCH(QString, restore);
    openLesson(true);
    if (QTest::currentTestFailed())
        return;
    const float zoomed = page()->getZoomScaleValue();
    QVERIFY(zoomed > 1);
    const QString zoomedLabel = page()->getZoomScale();
    const QList<QByteArray> asFound = shownUnselected();
    writeStroke();
    const QList<QByteArray> written = shownUnselected();
    QCOMPARE(written.size(), kFound + 1);

    action(restore.toLatin1().constData())->trigger();
    QCOMPARE(page()->getZoomScaleValue(), 1.0f);
    QVERIFY2(zoomShown().endsWith(QLatin1String("100%")), qPrintable(zoomShown()));
    const QList<QByteArray> restored = shownUnselected();
    QVERIFY(restored != written);

    action("action_UnDoMenu")->trigger();
    QCOMPARE(shownUnselected(), written);
    QCOMPARE(page()->getZoomScaleValue(), zoomed);
    QVERIFY2(zoomShown().endsWith(zoomedLabel), qPrintable(zoomShown()));
    QCOMPARE(zoomSaved(), zoomed);

    action("action_UnDoMenu")->trigger();
    QCOMPARE(shownUnselected(), asFound);
    QCOMPARE(page()->getZoomScaleValue(), zoomed);
    QVERIFY(!gServiceManager->getCanUnDo());

    action("action_ReDoMenu")->trigger();
    QCOMPARE(shownUnselected(), written);
    QCOMPARE(page()->getZoomScaleValue(), zoomed);
    action("action_ReDoMenu")->trigger();
    QCOMPARE(shownUnselected(), restored);
    QCOMPARE(page()->getZoomScaleValue(), 1.0f);
    QVERIFY2(zoomShown().endsWith(QLatin1String("100%")), qPrintable(zoomShown()));
    QCOMPARE(zoomSaved(), 1.0f);
}

QTEST_MAIN(TestUndoSweep)
#include "tst_undosweep.moc"
