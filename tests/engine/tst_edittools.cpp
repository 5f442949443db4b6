/*
 * Drives the drawing, erasing, selecting, filling, zooming and page-moving tools through synthetic
 * mouse events, then checks what each gesture leaves behind. A test sets the tool on a Board by
 * its action index, sends presses, moves and releases through the helpers, and reads back four
 * results: the object list of the page, the undo snapshots, the play work records and the messages
 * sent to the interface. The tables run the same named gestures over three canvas styles and
 * through a save and reopen. The other tests build their own page and trace a single tool with
 * exact coordinates. The tool index and its settings have to be in the configuration before the
 * first press.
 */
#include "ToolBoard.h"

#include "document/CFileOpen.h"
#include "document/DocStream.h"
#include "document/CFileSave.h"
#include "document/CWorkEraser.h"
#include "document/CWorkObject.h"
#include "document/CWorkPage.h"
#include "document/ElasticLine.h"
#include "document/FigureContainer.h"
#include "document/FillFigure.h"
#include "document/GeometryPlaneSolid.h"
#include "document/StraightLine.h"
#include "document/TPageAttrList.h"
#include "engine/tools/TEraserAction.h"
#include "engine/tools/TSelectionAction.h"
#include "engine/Globals.h"
#include "services/CMultiLanguage.h"
#include "tests/common/ModalScript.h"
#include "tests/document/DocTestPages.h"

#include <QDate>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace DocTest;

namespace {

// The list a canvas of this style puts objects in.
QList<FigureContainer *> *listOf(Board &b)
{
    // Style 1 alone draws into the label list; styles 0 and 2 share the page's ordinary list.
    return b.canvas.getStyle() == 1 ? b.page.getLabelFCList() : b.page.getFCList();
}

// A diagonal stroke with a point every 2 pixels, so erasers find ink
// wherever they cross it.
FigureContainer *denseStroke(QPointF from, QPointF to)
{
    QList<QPointF> points;
    // The ends must lie at least 2 pixels apart, or n is 0 and the loop divides 0 by 0. From (100,
    // 100) to (200, 200) the length is 141.4, so n is 70 and the stroke gets 71 points.
    const int n = int(QLineF(from, to).length() / 2);
    for (int i = 0; i <= n; ++i)
        points << from + (to - from) * (double(i) / n);
    return makeStroke(points);
}

FigureContainer *rectangleShape(QRectF r)
{
    // Built by the figure's own press, move and release handlers, with null where they take a
    // drawing target, so it gets its extent the way a drawn shape does. r.topLeft() is the press
    // and r.bottomRight() the release.
    auto *g = new GeometryPlaneSolid(Qt::black, 2, 37, false, 5, "cm", 1, false);
    g->toDraw_MouseDown(nullptr, r.topLeft());
    g->toDraw_MouseMove(nullptr, r.bottomRight(), nullptr);
    g->toDraw_MouseUp(nullptr, r.bottomRight());
    auto *c = new FigureContainer(g);
    c->setRect();
    return c;
}

// Sends exactly `steps` moves, evenly spaced, the last one on `to`, where the button is then
// released. Tests that count one record per move depend on this: (150, 150) to (180, 150) in 3
// steps gives three moves of 10 pixels.
void drag(Board &b, QPointF from, QPointF to, int steps = 3)
{
    b.mouse(QEvent::MouseButtonPress, from);
    for (int i = 1; i <= steps; ++i)
        b.mouse(QEvent::MouseMove, from + (to - from) * (double(i) / steps));
    b.mouse(QEvent::MouseButtonRelease, to);
}

// Press and release at one point with no move between, so a tool that works on moves sees none.
void click(Board &b, QPointF at, Qt::MouseButton button = Qt::LeftButton)
{
    b.mouse(QEvent::MouseButtonPress, at, button);
    b.mouse(QEvent::MouseButtonRelease, at, button);
}

// One teacher's gesture per kind of change, on a page that already holds a
// stroke from (100, 100) to (200, 200) where the gesture needs something.
void gesture(Board &b, const QString &name)
{
    // An unknown name matches no branch and leaves the page empty, so a new gesture needs its
    // branch here as well as its row in both tables.
    if (name == "line") {
        b.config.LoadKindActionIndex(7);
        drag(b, QPointF(300, 100), QPointF(400, 150));
    } else if (name == "shape") {
        b.config.LoadKindActionIndex(10);
        b.config.shapeStyle = 37;
        // Drawn from the lower right to the upper left, so the shape tool also meets a negative
        // width and height.
        drag(b, QPointF(400, 300), QPointF(300, 200));
    } else if (name == "elastic") {
        b.config.LoadKindActionIndex(12);
        click(b, QPointF(300, 300));
        click(b, QPointF(400, 300));
        click(b, QPointF(400, 400));
        // The fourth click lies about 2.2 pixels from the first corner at (300, 300), near enough
        // to close the line and finish it as one object.
        click(b, QPointF(302, 301));
    } else if (name == "object eraser") {
        listOf(b)->append(denseStroke(QPointF(100, 100), QPointF(200, 200)));
        b.config.LoadKindActionIndex(73);
        b.config.eraserKind = 7;
        click(b, QPointF(150, 150));
    } else if (name == "area eraser") {
        listOf(b)->append(denseStroke(QPointF(100, 100), QPointF(200, 200)));
        b.config.LoadKindActionIndex(73);
        b.config.eraserKind = 5;
        // Runs along the opposite diagonal. With two moves the first ends at (150, 150), right on
        // the stroke, so the gesture cuts it in two and makes two records.
        drag(b, QPointF(100, 200), QPointF(200, 100), 2);
    } else if (name == "fill shape") {
        listOf(b)->append(rectangleShape(QRectF(100, 100, 100, 80)));
        b.config.LoadKindActionIndex(74);
        b.config.toolFillAttri.setFillStyle(1);
        click(b, QPointF(150, 150));
    } else if (name == "move") {
        listOf(b)->append(denseStroke(QPointF(100, 100), QPointF(200, 200)));
        b.config.LoadKindActionIndex(71);
        // The click selects the stroke first; the drag then starts on a selected object and moves
        // it in three steps.
        click(b, QPointF(150, 150));
        drag(b, QPointF(150, 150), QPointF(180, 160));
    } else if (name == "rotate") {
        listOf(b)->append(rectangleShape(QRectF(100, 100, 100, 80)));
        b.config.LoadKindActionIndex(71);
        click(b, QPointF(150, 150));
        FigureContainer *c = listOf(b)->first();
        // The handle's place comes from the container itself, so the press hits it whatever offset
        // from the frame the container uses.
        const QPointF handle = c->getRoatePoint();
        drag(b, handle, handle + QPointF(60, 40));
    } else if (name == "zoom in") {
        listOf(b)->append(denseStroke(QPointF(100, 100), QPointF(200, 200)));
        b.config.LoadKindActionIndex(77);
        click(b, QPointF(150, 150));
    } else if (name == "page drag") {
        listOf(b)->append(denseStroke(QPointF(100, 100), QPointF(200, 200)));
        b.config.LoadKindActionIndex(76);
        drag(b, QPointF(150, 150), QPointF(180, 150));
    }
}

// Counts the entries that begin with `head`, so whatever follows it in an entry does not matter.
int countOf(const QStringList &log, const QString &head)
{
    int n = 0;
    for (const QString &l : log)
        n += l.startsWith(head) ? 1 : 0;
    return n;
}

} // namespace

// Each test builds its own Board, so no page, undo list or message log passes from one to the
// next. Qt Test calls a slot ending in _data before the test of the same name and runs that test
// once for each row.
class TestEditTools : public QObject
{
    Q_OBJECT
private slots:
    void sideEffectsByCanvas_data();
    void sideEffectsByCanvas();
    void saveAndReopenGivesTheSamePage_data();
    void saveAndReopenGivesTheSamePage();

    void areaEraserSteps();
    void areaEraserCutsStrokeInTwo();
    void erasersSpareLockedAndBackground();
    void rectangleEraserTakesWhatItEncloses();

    void clickAndRubberBand();
    void moveAndRotateLogOneRecordPerMove();
    void favouritesDrop();
    void favouritesDropFailureIsAnOrdinaryMove();

    void lineAndShapeFromAClick();
    void elasticLineOpenOrClosed();
    void zoomLimitsAndDrag();
    void refusedZoomRecordsNothing_data();
    void refusedZoomRecordsNothing();
    void seedFillAClosedLoop();
    void fillRegionRemovedWithNoFill();
};

void TestEditTools::sideEffectsByCanvas_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("objects");
    QTest::addColumn<int>("snapshots");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("thumbnail");
    struct Row { const char *tool; int objects, records; const char *thumb; };
    // Record counts follow the moves: move, rotate and page drag send three moves and expect 3,
    // the area eraser sends two and expects 2, and gestures recorded once expect 1. The thumbnail
    // column holds the target and code of the expected message, 4,11 for a newly drawn object and
    // 4,12 for a change to the page.
    const Row rows[] = {
        {"line", 1, 1, "4,11"},
        {"shape", 1, 1, "4,11"},
        {"elastic", 1, 1, "4,11"},
        {"object eraser", 0, 1, "4,12"},
        {"area eraser", 2, 2, "4,12"},
        {"fill shape", 1, 1, "4,12"},
        {"move", 1, 3, "4,12"},
        {"rotate", 1, 3, "4,12"},
        {"zoom in", 1, 1, "4,12"},
        {"page drag", 1, 3, "4,12"},
    };
    for (const Row &r : rows) {
        // Main board: everything; window mode: no thumbnail; label layer:
        // the objects alone.
        const int undo = QString(r.tool) == "zoom in" || QString(r.tool) == "page drag" ? 0 : 1;
        // The ten gestures give three rows each, thirty in all. Zoom and page drag expect no
        // snapshot on any canvas, though they do expect records on the board and in window mode.
        QTest::newRow(qPrintable(QString("%1 board").arg(r.tool)))
            << r.tool << 0 << r.objects << undo << r.records << r.thumb;
        QTest::newRow(qPrintable(QString("%1 window").arg(r.tool)))
            << r.tool << 2 << r.objects << undo << r.records << "";
        QTest::newRow(qPrintable(QString("%1 label").arg(r.tool)))
            << r.tool << 1 << r.objects << 0 << 0 << "";
    }
}

// The object count is the same on all three canvases; what differs is how much is noted around the
// change.
void TestEditTools::sideEffectsByCanvas()
{
    QFETCH(QString, tool);
    QFETCH(int, style);
    QFETCH(int, objects);
    QFETCH(int, snapshots);
    QFETCH(int, records);
    QFETCH(QString, thumbnail);
    Board b(style);
    gesture(b, tool);
    QCOMPARE(int(listOf(b)->size()), objects);
    QCOMPARE(b.undo.getCount(), snapshots);
    QCOMPARE(int(b.page.getPlayWorkList()->size()), records);
    // An empty column demands that neither thumbnail message was sent, not merely that one of them
    // is missing.
    if (thumbnail.isEmpty()) {
        QVERIFY(!b.ui.has(4, 11) && !b.ui.has(4, 12));
    } else {
        const QStringList tc = thumbnail.split(',');
        QVERIFY(b.ui.has(tc[0].toInt(), tc[1].toInt()));
    }
}

void TestEditTools::saveAndReopenGivesTheSamePage_data()
{
    QTest::addColumn<QString>("tool");
    for (const char *t : {"line", "shape", "elastic", "object eraser", "area eraser",
                          "fill shape", "move", "rotate", "zoom in", "page drag"})
        QTest::newRow(t) << t;
}

// Takes the page as each gesture leaves it through a real file and compares it with the page still
// in memory.
void TestEditTools::saveAndReopenGivesTheSamePage()
{
    QFETCH(QString, tool);
    Board b(0);
    gesture(b, tool);
    QTemporaryDir dir;
    const QString path = dir.filePath("lesson.cdf");

    // The document takes the page for the save and gives it back after.
    TPageAttrList doc;
    doc.AddPage(&b.page);
    CFileSave saver;
    saver.toSetPageList(&doc);
    const bool saved = saver.toSaveCDF(path);
    // Must come before the check of `saved`: a failing QVERIFY returns at once, and the document
    // would then be destroyed with the board's own page still in its list.
    doc.getPageList()->clear();
    QVERIFY(saved);

    TPageAttrList read;
    CFileOpen opener;
    opener.toSetPageList(&read);
    QVERIFY(opener.OpenCdfFile(path));
    QCOMPARE(read.getPageList()->size(), 1);
    TPageAttr *again = read.getPageList()->first();
    // Compares the objects in their written form, so a difference in any stored value shows. The
    // records are compared by number alone.
    QCOMPARE(listBytes(*again->getFCList()), listBytes(*b.page.getFCList()));
    QCOMPARE(again->getPlayWorkList()->size(), b.page.getPlayWorkList()->size());
    QCOMPARE(again->getZoomScaleValue(), b.page.getZoomScaleValue());
}

void TestEditTools::areaEraserSteps()
{
    Board b(0);
    QList<QRect> areas;
    // Collects only the repaint requests of mode 4, which here come one for each square the eraser
    // steps over.
    connect(&b.canvas, &QPaintbox::repaintRequested, this, [&](int mode, const QRect &r) {
        if (mode == 4)
            areas << r;
    });
    b.config.LoadKindActionIndex(73);
    b.config.eraserKind = 4;
    b.mouse(QEvent::MouseButtonPress, QPointF(100, 300));
    b.mouse(QEvent::MouseMove, QPointF(200, 300));
    // Fourteen steps over 100 pixels are about 7.14 apart, less than the side of 8, so
    // neighbouring squares overlap and leave no ink between them.
    QCOMPARE(TEraserAction::stepCount(QPointF(100, 300), QPointF(200, 300), 8), 14);
    QCOMPARE(areas.size(), 14);
    // Squares of side 8 from the last point on, 100 / 14 pixels apart, each
    // repainted with one pixel to spare.
    QCOMPARE(areas.first(), QRect(95, 295, 10, 10));
    // The second square is centred at 107.14: its left edge is 103.14, rounded to 103, and the
    // spare pixel makes it 102.
    QCOMPARE(areas.at(1).x(), qRound(100 + 100.0 / 14 - 4) - 1);
    // One mouse move makes one record, however many squares it was split into.
    QCOMPARE(b.page.getPlayWorkList()->size(), 1);
    QVERIFY(dynamic_cast<CWorkEraser *>(b.page.getPlayWorkList()->first()));

    // A press and release without movement cuts and records nothing, but
    // still takes a snapshot and refreshes the thumbnail.
    Board still(0);
    still.page.getFCList()->append(denseStroke(QPointF(100, 100), QPointF(200, 200)));
    still.config.LoadKindActionIndex(73);
    still.config.eraserKind = 1;
    click(still, QPointF(150, 150));
    QCOMPARE(still.page.getFCList()->size(), 1);
    QCOMPARE(still.page.getPlayWorkList()->size(), 0);
    QCOMPARE(still.undo.getCount(), 1);
    QVERIFY(still.ui.has(4, 12));
}

void TestEditTools::areaEraserCutsStrokeInTwo()
{
    Board b(0);
    FigureContainer *stroke = denseStroke(QPointF(100, 200), QPointF(300, 200));
    // Despite its name this is a rectangle shape, placed across the eraser's path to show that an
    // area eraser cuts freehand ink only.
    FigureContainer *line = rectangleShape(QRectF(180, 150, 40, 100));
    b.page.getFCList()->append(stroke);
    b.page.getFCList()->append(line);
    b.config.LoadKindActionIndex(73);
    b.config.eraserKind = 5;
    // Four moves of 25 pixels down x = 200; the path meets the stroke at y = 200.
    drag(b, QPointF(200, 150), QPointF(200, 250), 4);
    // The shape is untouched; the stroke became two objects of its own.
    QCOMPARE(b.page.getFCList()->size(), 3);
    int strokes = 0;
    for (FigureContainer *c : *b.page.getFCList()) {
        // The freehand test tells the pieces from the shape. The pieces centre near 150 and 250,
        // so the check for more than 40 pixels from 200 would fail on a stroke left whole.
        strokes += c->isFreehandPen() ? 1 : 0;
        QVERIFY(!c->getSelected());
        if (c->isFreehandPen())
            QVERIFY(std::fabs(c->getMySizeRect2().center().x() - 200) > 40);
    }
    QCOMPARE(strokes, 2);
    QVERIFY(b.page.getFCList()->contains(line));
    QCOMPARE(b.undo.getCount(), 1);

    // One gesture crossing a stroke twice cuts the piece of its first cut
    // again: three pieces.
    Board twice(0);
    twice.page.getFCList()->append(denseStroke(QPointF(100, 200), QPointF(300, 200)));
    twice.config.LoadKindActionIndex(73);
    twice.config.eraserKind = 4;
    twice.mouse(QEvent::MouseButtonPress, QPointF(150, 150));
    // The path goes down at x = 150, across below the stroke and up at x = 250. It cuts at both
    // places and leaves pieces of about 100 to 150, 150 to 250 and 250 to 300.
    for (QPointF p : {QPointF(150, 250), QPointF(250, 250), QPointF(250, 150)})
        twice.mouse(QEvent::MouseMove, p);
    // The release repeats the last move's point and adds no record, so three moves give three.
    twice.mouse(QEvent::MouseButtonRelease, QPointF(250, 150));
    QCOMPARE(twice.page.getFCList()->size(), 3);
    QCOMPARE(twice.page.getPlayWorkList()->size(), 3);
}

void TestEditTools::erasersSpareLockedAndBackground()
{
    Board b(0);
    FigureContainer *locked = denseStroke(QPointF(100, 200), QPointF(300, 200));
    locked->setLocked(true);
    FigureContainer *back = denseStroke(QPointF(100, 400), QPointF(300, 400));
    back->setBackground(true);
    b.page.getFCList()->append(back);
    b.page.getFCList()->append(locked);
    b.config.LoadKindActionIndex(73);
    b.config.eraserKind = 6;
    // One drag passes over both strokes, the locked one at y = 200 and the background one at y =
    // 400, and neither is cut.
    drag(b, QPointF(200, 150), QPointF(200, 450));
    QCOMPARE(b.page.getFCList()->size(), 2);

    // The object eraser, unlike the area eraser, does take a locked object; only the background
    // stroke is left afterwards.
    b.config.eraserKind = 7;
    click(b, QPointF(200, 200));
    QCOMPARE(*b.page.getFCList(), QList<FigureContainer *>{back});

    // Erase-all over background alone removes nothing but still records.
    b.page.getPlayWorkList()->clear();
    b.config.eraserKind = 10;
    // Kept as a starting value because the earlier gestures on this board have already added
    // snapshots.
    const int undo = b.undo.getCount();
    click(b, QPointF(10, 10));
    QCOMPARE(*b.page.getFCList(), QList<FigureContainer *>{back});
    QCOMPARE(b.page.getPlayWorkList()->size(), 1);
    QCOMPARE(b.undo.getCount(), undo + 1);
    qDeleteAll(*b.page.getPlayWorkList());
    b.page.getPlayWorkList()->clear();
}

void TestEditTools::rectangleEraserTakesWhatItEncloses()
{
    Board b(0);
    FigureContainer *inside = rectangleShape(QRectF(100, 100, 50, 50));
    // Reaches from x = 180 to 280 while the eraser's rectangle ends at 220, so it is only partly
    // enclosed and must stay.
    FigureContainer *across = rectangleShape(QRectF(180, 100, 100, 50));
    b.page.getFCList()->append(inside);
    b.page.getFCList()->append(across);
    b.config.LoadKindActionIndex(73);
    b.config.eraserKind = 9;
    drag(b, QPointF(80, 80), QPointF(220, 180));
    QCOMPARE(*b.page.getFCList(), QList<FigureContainer *>{across});
    auto *record = dynamic_cast<CWorkEraser *>(b.page.getPlayWorkList()->last());
    QVERIFY(record);

    // A free outline of the press and two moves erases and records nothing.
    b.config.eraserKind = 8;
    const int records = int(b.page.getPlayWorkList()->size());
    // With two moves the outline is (170, 90), (235, 145) and (300, 200), three points on one
    // straight line that enclose no area.
    drag(b, QPointF(170, 90), QPointF(300, 200), 2);
    QCOMPARE(b.page.getFCList()->size(), 1);
    QCOMPARE(int(b.page.getPlayWorkList()->size()), records);
    // A full outline around it takes it.
    b.mouse(QEvent::MouseButtonPress, QPointF(170, 90));
    // These corners frame x from 170 to 300 and y from 90 to 170, all around the shape at 180 to
    // 280 by 100 to 150.
    for (QPointF p : {QPointF(300, 90), QPointF(300, 170), QPointF(170, 170)})
        b.mouse(QEvent::MouseMove, p);
    b.mouse(QEvent::MouseButtonRelease, QPointF(170, 170));
    QVERIFY(b.page.getFCList()->isEmpty());
    QCOMPARE(int(b.page.getPlayWorkList()->size()), records + 1);
}

void TestEditTools::clickAndRubberBand()
{
    Board b(0);
    FigureContainer *low = denseStroke(QPointF(100, 100), QPointF(200, 200));
    FigureContainer *top = rectangleShape(QRectF(120, 120, 60, 60));
    FigureContainer *far = rectangleShape(QRectF(400, 400, 100, 100));
    b.page.getFCList()->append(low);
    b.page.getFCList()->append(top);
    b.page.getFCList()->append(far);
    TSelectionAction *sel = b.canvas.getAcionCategory()->getSelectionAction();
    b.config.LoadKindActionIndex(71);

    // The point lies on the diagonal stroke and inside the rectangle alike. The object later in
    // the list is the one in front, and it alone is selected.
    click(b, QPointF(150, 150));
    QCOMPARE(*sel->getSelFiguresList(), QList<FigureContainer *>{top});
    QVERIFY(b.ui.has(7, 15));
    // A click on nothing clears the selection.
    click(b, QPointF(700, 50));
    QVERIFY(sel->getSelFiguresList()->isEmpty());
    QVERIFY(!top->getSelected());

    // Two corners of a frame inside the band select it; one does not.
    drag(b, QPointF(380, 380), QPointF(600, 460));
    // The frame runs from 400 to 500 both ways. This band ends at y = 460 and holds its two upper
    // corners, while the next ends at (450, 450) and holds only the upper left one.
    QCOMPARE(*sel->getSelFiguresList(), QList<FigureContainer *>{far});
    drag(b, QPointF(380, 380), QPointF(450, 450));
    QVERIFY(sel->getSelFiguresList()->isEmpty());
    // A band around everything selects top to bottom.
    drag(b, QPointF(50, 50), QPointF(700, 580));
    // The selection list runs from front to back, the reverse of the page's list, so code that
    // walks both must not assume the same order.
    QCOMPARE(*sel->getSelFiguresList(), (QList<FigureContainer *>{far, top, low}));
    // Selecting adds no snapshot and no record.
    QCOMPARE(b.undo.getCount(), 0);
    QCOMPARE(b.page.getPlayWorkList()->size(), 0);

    // Background objects are never selected.
    far->setBackground(true);
    // This band holds the whole frame, so only the background flag can keep the object out.
    drag(b, QPointF(380, 380), QPointF(600, 520));
    QVERIFY(sel->getSelFiguresList()->isEmpty());
}

void TestEditTools::moveAndRotateLogOneRecordPerMove()
{
    Board b(0);
    FigureContainer *a = rectangleShape(QRectF(100, 100, 100, 80));
    FigureContainer *locked = rectangleShape(QRectF(300, 100, 100, 80));
    locked->setLocked(true);
    b.page.getFCList()->append(a);
    b.page.getFCList()->append(locked);
    b.config.LoadKindActionIndex(71);
    // The drag starts on empty page and so draws a band, which takes in both shapes: a locked
    // object can be selected though not moved.
    drag(b, QPointF(50, 50), QPointF(500, 300));
    QCOMPARE(b.canvas.getAcionCategory()->getSelectionAction()->getSelFiguresList()->size(), 2);

    const QPointF before = a->getCenterPoint();
    const QRectF lockedFrame = locked->getMySizeRect1();
    // Moves the selection 30 pixels each way in three steps of 10. The unlocked shape follows and
    // the locked one keeps its frame.
    drag(b, QPointF(150, 140), QPointF(180, 170), 3);
    QCOMPARE(a->getCenterPoint(), before + QPointF(30, 30));
    QCOMPARE(locked->getMySizeRect1(), lockedFrame);
    // There is one record for each mouse move, not one for each selected object.
    QCOMPARE(b.page.getPlayWorkList()->size(), 3);
    float sum = 0;
    for (CBasicWork *w : *b.page.getPlayWorkList()) {
        // The kind is checked before the cast, since static_cast does not test the type itself.
        QCOMPARE(w->getWorkId(), qint16(CBasicWork::WorkMove));
        sum += static_cast<CWorkMove *>(w)->getDx();
    }
    QCOMPARE(sum, 30.0f);
    QCOMPARE(b.undo.getCount(), 1);

    // Rotating in four moves logs four steps that add up to the turn.
    click(b, a->getCenterPoint());
    const QPointF handle = a->getRoatePoint();
    const QPointF centre = a->getCenterPoint();
    // The drag ends level with the centre on its right, at angle 0, so the expected turn is 0
    // minus this angle. A handle straight above the centre would start at -90 degrees, as y grows
    // downwards, and turn by +90.
    const double startAngle = std::atan2(handle.y() - centre.y(), handle.x() - centre.x());
    const QPointF end = centre + QPointF(120, 0);
    // The records are deleted first because clear() on a list of pointers does not free what they
    // point to. The list must start empty for the step count and the sum below.
    qDeleteAll(*b.page.getPlayWorkList());
    b.page.getPlayWorkList()->clear();
    drag(b, handle, end, 4);
    QCOMPARE(b.page.getPlayWorkList()->size(), 4);
    double turned = 0;
    for (CBasicWork *w : *b.page.getPlayWorkList())
        turned += static_cast<CWorkRotate *>(w)->getAngle();
    QVERIFY(std::fabs(turned - (0.0 - startAngle)) < 1e-4);
    QCOMPARE(b.undo.getCount(), 2);
}

void TestEditTools::favouritesDrop()
{
    QTemporaryDir dir;
    Board b(0);
    FigureContainer *a = rectangleShape(QRectF(100, 100, 100, 80));
    b.page.getFCList()->append(a);
    // Plays the interface's part: when asked with target 1 and code 43 it answers that the drop is
    // over the favourites and names the folder to store in.
    b.ui.answer = [&](RUIMSG &m) {
        if (m.target == 1 && m.code == 43) {
            m.flag = true;
            m.text = dir.path();
        }
    };
    b.config.LoadKindActionIndex(71);
    click(b, QPointF(150, 140));
    const QPointF centre = a->getCenterPoint();
    drag(b, QPointF(150, 140), QPointF(250, 200));
    const QString date = QDate::currentDate().toString("yyyy-MM-dd");
    QVERIFY(QFile::exists(dir.filePath(date + "-0.edf")));
    // After the drop the object is back where it was, and with the page unchanged no snapshot is
    // taken.
    QVERIFY(QLineF(a->getCenterPoint(), centre).length() < 0.01);
    QCOMPARE(b.undo.getCount(), 0);
    QVERIFY(b.ui.has(1, 44));
    CFileOpen opener;
    // Reads the stored file back to show that it holds a usable object. The container returned
    // belongs to the test, which deletes it.
    FigureContainer *stored = opener.OpenEdfFile(dir.filePath(date + "-0.edf"));
    QVERIFY(stored);
    delete stored;

    // A second drop on the same day must not overwrite the first; the number after the date goes
    // up from 0 to 1.
    drag(b, QPointF(150, 140), QPointF(250, 200));
    QVERIFY(QFile::exists(dir.filePath(date + "-1.edf")));

    // Another canvas moves the object as usual.
    Board label(1);
    FigureContainer *l = rectangleShape(QRectF(100, 100, 100, 80));
    label.page.getLabelFCList()->append(l);
    // The label board gets the same answer, so the canvas style alone makes the difference. The
    // folder still holds two files and the object has moved.
    label.ui.answer = b.ui.answer;
    label.config.LoadKindActionIndex(71);
    click(label, QPointF(150, 140));
    drag(label, QPointF(150, 140), QPointF(250, 200));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    QVERIFY(l->getCenterPoint() != centre);
}

void TestEditTools::favouritesDropFailureIsAnOrdinaryMove()
{
    QTemporaryDir dir;
    Board b(0);
    CMultiLanguage language;
    language.setLangID(1033);
    // The global points at a local object, so it is set back to null at the end of the test,
    // before that object goes.
    gLanguage = &language;
    FigureContainer *a = rectangleShape(QRectF(100, 100, 100, 80));
    b.page.getFCList()->append(a);
    // Neither folder of this path exists, so the file cannot be written there.
    const QString missing = dir.filePath("gone/deeper");
    b.ui.answer = [&](RUIMSG &m) {
        if (m.code == 43) {
            m.flag = true;
            m.text = missing;
        }
    };
    b.config.LoadKindActionIndex(71);
    click(b, QPointF(150, 140));
    const QPointF centre = a->getCenterPoint();
    QString shown;
    // The message box runs its own event loop inside the drag, so the script that reads and
    // accepts it must be started first, or the drag would wait for an answer.
    ModalScript script;
    script.on<QMessageBox>([&](QMessageBox *box) {
        shown = box->text();
        box->accept();
    });
    script.start();
    drag(b, QPointF(150, 140), QPointF(250, 200));
    QVERIFY2(script.isDone(), qPrintable(script.failure()));
    QVERIFY2(!shown.isEmpty() && !shown.contains("???"), qPrintable(shown));
    // The object stays where it was dropped, moved by (100, 60), with the one snapshot an ordinary
    // move takes and no message that a favourite was stored.
    QVERIFY(QLineF(a->getCenterPoint(), centre + QPointF(100, 60)).length() < 0.01);
    QCOMPARE(b.undo.getCount(), 1);
    QVERIFY(!b.ui.has(1, 44));
    gLanguage = nullptr;
}

void TestEditTools::lineAndShapeFromAClick()
{
    Board b(0);
    b.config.LoadKindActionIndex(7);
    b.config.lineEndArrow = 2;
    click(b, QPointF(100, 100));
    // The line bar's arrow heads make an arrow line.
    auto *arrow = static_cast<StraightLine *>(b.page.getFCList()->first()->getABFList().first());
    // Only the end arrow was set in the configuration, so the start must stay at 0: the two ends
    // are set separately.
    QCOMPARE(arrow->getEndArrow(), 2);
    QCOMPARE(arrow->getStartArrow(), 0);
    b.config.LoadKindActionIndex(10);
    click(b, QPointF(300, 300));
    QCOMPARE(b.page.getFCList()->size(), 2);
    QCOMPARE(b.page.getPlayWorkList()->size(), 2);
    // A right-button click starts nothing.
    click(b, QPointF(400, 400), Qt::RightButton);
    b.config.LoadKindActionIndex(7);
    click(b, QPointF(400, 400), Qt::RightButton);
    QCOMPARE(b.page.getFCList()->size(), 2);

    // Dragged up and left, the shape fills the same rectangle as down and right.
    Board up(0), down(0);
    up.config.LoadKindActionIndex(10);
    down.config.LoadKindActionIndex(10);
    // The two drags use the same corners in opposite order, and the frames must come out equal.
    drag(up, QPointF(300, 250), QPointF(200, 150));
    drag(down, QPointF(200, 150), QPointF(300, 250));
    QCOMPARE(up.page.getFCList()->first()->getMySizeRect2(),
             down.page.getFCList()->first()->getMySizeRect2());
}

void TestEditTools::elasticLineOpenOrClosed()
{
    Board b(0);
    b.config.LoadKindActionIndex(12);
    click(b, QPointF(100, 100));
    click(b, QPointF(200, 100));
    click(b, QPointF(200, 200));
    // Nothing is noted while corners are still being placed; the snapshot comes when the line is
    // finished.
    QCOMPARE(b.undo.getCount(), 0);
    // About 3.6 pixels from the first corner, so it counts as a return to the start and closes the
    // line.
    click(b, QPointF(103, 102));
    QCOMPARE(b.page.getFCList()->size(), 1);
    QCOMPARE(b.undo.getCount(), 1);
    auto *closed = static_cast<ElasticLine *>(b.page.getFCList()->first()->getABFList().first());
    QVERIFY(closed->getIsClose());

    // A double click far from the start leaves it open.
    click(b, QPointF(300, 300));
    click(b, QPointF(400, 300));
    b.mouse(QEvent::MouseButtonDblClick, QPointF(400, 300));
    QCOMPARE(b.page.getFCList()->size(), 2);
    auto *open = static_cast<ElasticLine *>(b.page.getFCList()->last()->getABFList().first());
    QVERIFY(!open->getIsClose());
    QCOMPARE(b.page.getPlayWorkList()->size(), 2);
}

void TestEditTools::zoomLimitsAndDrag()
{
    Board b(0);
    b.page.getFCList()->append(denseStroke(QPointF(100, 100), QPointF(200, 200)));
    b.config.LoadKindActionIndex(78);
    for (int i = 0; i < 3; ++i)
        click(b, QPointF(400, 300));
    // Each click halves the scale: 1, 0.5, 0.25, 0.125. These are exact in a float, as are the
    // doublings back to 1 below.
    QCOMPARE(b.page.getZoomScaleValue(), 0.125f);
    QCOMPARE(b.page.getPlayWorkList()->size(), 3);
    // A fourth click is refused at the limit: neither the scale nor the number of records changes.
    click(b, QPointF(400, 300));
    QCOMPARE(b.page.getZoomScaleValue(), 0.125f);
    QCOMPARE(b.page.getPlayWorkList()->size(), 3);
    QVERIFY(b.ui.has(1, 49));
    b.config.LoadKindActionIndex(77);
    for (int i = 0; i < 3; ++i)
        click(b, QPointF(400, 300));
    QCOMPARE(b.page.getZoomScaleValue(), 1.0f);

    Board d(0);
    FigureContainer *s = denseStroke(QPointF(100, 100), QPointF(200, 200));
    d.page.getFCList()->append(s);
    const QRectF frame = s->getMySizeRect1();
    d.config.LoadKindActionIndex(76);
    drag(d, QPointF(300, 300), QPointF(330, 300), 3);
    QCOMPARE(d.page.getPlayWorkList()->size(), 3);
    // 30 pixels in three moves give records of 10 each, and the object's frame shifts by their
    // sum.
    for (CBasicWork *w : *d.page.getPlayWorkList())
        QCOMPARE(static_cast<CWorkPageDrag *>(w)->getDx(), 10.0f);
    QCOMPARE(s->getMySizeRect1(), frame.translated(30, 0));
}

void TestEditTools::refusedZoomRecordsNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("scale");
    QTest::addColumn<bool>("farObject");
    QTest::addColumn<bool>("zooms");
    // kind 77 enlarges, 78 shrinks; the far object is one a further
    // enlargement would carry past what a lesson can store.
    QTest::newRow("enlarge accepted") << 77 << 1.0f << false << true;
    QTest::newRow("shrink accepted") << 78 << 1.0f << false << true;
    QTest::newRow("enlarge at the limit") << 77 << 8.0f << false << false;
    QTest::newRow("shrink at the limit") << 78 << 0.125f << false << false;
    QTest::newRow("enlarge refused by a far object") << 77 << 1.0f << true << false;
    QTest::newRow("shrink beside a far object") << 78 << 1.0f << true << true;
}

void TestEditTools::refusedZoomRecordsNothing()
{
    QFETCH(int, kind);
    QFETCH(float, scale);
    QFETCH(bool, farObject);
    QFETCH(bool, zooms);
    Board b(0);
    b.page.getFCList()->append(denseStroke(QPointF(100, 100), QPointF(200, 200)));
    if (farObject) {
        // Set as a share of the storage limit, so the case follows if that limit changes.
        // Shrinking brings the object nearer and is accepted; enlarging takes it farther out and
        // is refused.
        const double far = DocStream::MaxStoredReal * 0.4;
        b.page.getFCList()->append(denseStroke(QPointF(far, far), QPointF(far + 50, far + 50)));
    }
    // Bring the page to its starting scale by the page's own steps.
    b.page.ZoomScaleMultiple(scale);
    QCOMPARE(b.page.getZoomScaleValue(), scale);
    // Drops whatever records the preparation made, so that those counted below come from the click
    // alone.
    qDeleteAll(*b.page.getPlayWorkList());
    b.page.getPlayWorkList()->clear();
    // Taken after the page is at its starting scale. The stroke near the origin shows whether a
    // refused zoom moved anything, even when the far object caused the refusal.
    const QRectF frame = b.page.getFCList()->first()->getMySizeRect1();
    b.config.LoadKindActionIndex(kind);
    // Cleared just before the click, so the repaint count and the zoom display message belong to
    // that click.
    b.ui.log.clear();

    click(b, QPointF(400, 300));

    // An accepted zoom doubles or halves the scale: 1 becomes 2 for kind 77 and 0.5 for kind 78. A
    // refused one leaves it as it was.
    const float expected = zooms ? (kind == 77 ? scale * 2 : scale / 2) : scale;
    QCOMPARE(b.page.getZoomScaleValue(), expected);
    QCOMPARE(b.page.getPlayWorkList()->size(), zooms ? 1 : 0);
    QCOMPARE(countOf(b.ui.log, QStringLiteral("repaint")), zooms ? 1 : 0);
    QCOMPARE(b.page.getFCList()->first()->getMySizeRect1() == frame, !zooms);
    // Every press refreshes the zoom display, taken or not.
    QVERIFY(b.ui.has(1, 49));
}

void TestEditTools::seedFillAClosedLoop()
{
    Board b(0);
    QList<QPointF> ring;
    // 101 points around a circle of radius 100 about (200, 200), each 3.6 degrees on, the last one
    // back at the first so the loop is closed.
    for (int i = 0; i <= 100; ++i)
        ring << QPointF(200 + 100 * std::cos(i * M_PI / 50), 200 + 100 * std::sin(i * M_PI / 50));
    b.page.getFCList()->append(makeStroke(ring));
    b.config.LoadKindActionIndex(74);
    b.config.toolFillAttri.setFillStyle(1);
    click(b, QPointF(200, 200));
    QCOMPARE(b.page.getFCList()->size(), 2);
    FigureContainer *region = b.page.getFCList()->last();
    QVERIFY(region->isFillFigure());
    const QRectF r = region->getMySizeRect2();
    // The ring spans 100 to 300. The region may pass it by less than 5 pixels on either side, and
    // must be more than 180 wide, so that it fills the loop and not just a part of it.
    QVERIFY(r.left() > 95 && r.right() < 305 && r.width() > 180);
    QCOMPARE(b.undo.getCount(), 1);
    // A region filled from a seed point takes a snapshot but adds no record, unlike filling a
    // shape, which adds one.
    QCOMPARE(b.page.getPlayWorkList()->size(), 0);

    // Open page background fills nothing.
    click(b, QPointF(600, 500));
    QCOMPARE(b.page.getFCList()->size(), 2);
    QCOMPARE(b.undo.getCount(), 1);
}

void TestEditTools::fillRegionRemovedWithNoFill()
{
    Board b(0);
    QPainterPath square;
    square.addRect(100, 100, 50, 50);
    CFillAttributeClass red;
    red.setFillStyle(1);
    auto *region = new FigureContainer(new FillFigure(square, &red));
    region->setRect();
    b.page.getFCList()->append(region);
    b.config.LoadKindActionIndex(74);
    // Filling an existing region with another style leaves one object on the page and is recorded
    // as a creation.
    b.config.toolFillAttri.setFillStyle(2);
    click(b, QPointF(120, 120));
    QCOMPARE(b.page.getFCList()->size(), 1);
    QCOMPARE(b.page.getPlayWorkList()->last()->getWorkId(), qint16(CBasicWork::WorkCreate));
    // Fill style 0 takes the region away and is recorded as a deletion, so the two clicks give two
    // snapshots.
    b.config.toolFillAttri.setFillStyle(0);
    click(b, QPointF(120, 120));
    QVERIFY(b.page.getFCList()->isEmpty());
    QCOMPARE(b.page.getPlayWorkList()->last()->getWorkId(), qint16(CBasicWork::WorkDelete));
    QCOMPARE(b.undo.getCount(), 2);
}

// Supplies main(), which creates the application object and runs the slots. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestEditTools)
#include "tst_edittools.moc"
