/*
 * Sends mouse presses, moves and releases to a test board and checks what a freehand stroke leaves
 * behind: the figure on the page, undo snapshots, play records and calls to the board's UI. The UI
 * log ties these together, because its entries carry the number of snapshots (u) and records (w)
 * at the moment of the call, so comparing strings also checks the order of the side effects. Every
 * test builds a Board of its own, so settings, page and log do not carry over. The last two tests
 * turn to pixels and compare the page picture and the brush's texture, by content and by memory
 * address.
 */
#include "ToolBoard.h"

#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/BrushPen.h"
#include "document/Pen.h"
#include "document/Pencil.h"
#include "document/RowPen.h"
#include "document/RowBrush.h"
#include "document/TPageAttr.h"
#include "engine/CUnDoReDo.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "engine/tools/TFreehandPenAction.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/TestAppDir.h"
#include "tests/common/TestTiming.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for its
// namesake, which then runs once per row and reads the columns with QFETCH.
class TestFreehand : public QObject
{
    Q_OBJECT
private slots:
    void mainBoardStrokeSideEffectsInOrder()
    {
        Board board(0);
        board.mouse(QEvent::MouseButtonPress, QPointF(100, 100));
        // The object is on the page from the press on; nothing else yet.
        QCOMPARE(board.page.getFCList()->size(), 1);
        QCOMPARE(board.undo.getCount(), 0);
        QCOMPARE(board.page.getPlayWorkList()->size(), 0);
        QCOMPARE(board.ui.log, QStringList{QStringLiteral("msg 3,9,0,0 u0 w0")});

        // Cleared before each event, so that the next comparison covers the calls of that event
        // alone.
        board.ui.log.clear();
        board.mouse(QEvent::MouseMove, QPointF(150, 120));
        QCOMPARE(board.ui.log.size(), 1);
        QVERIFY(board.ui.log.first().startsWith(QLatin1String("repaint 2")));

        board.ui.log.clear();
        board.mouse(QEvent::MouseButtonRelease, QPointF(200, 130));
        const QStringList expected{
            QStringLiteral("repaint 0 u0 w0"),   // the finished stroke shown
            QStringLiteral("msg 4,11,0,0 u1 w0"), // after one snapshot
            QStringLiteral("msg 7,7,0,0 u1 w1"),  // after one record
        };
        QCOMPARE(board.ui.log, expected);
        QCOMPARE(board.page.getFCList()->size(), 1);
        auto *record = dynamic_cast<CWorkCreate *>(board.page.getPlayWorkList()->first());
        QVERIFY(record);
        // The record must hold a container other than the page's own; sharing the pointer would
        // tie the record to an object the page still uses.
        QVERIFY(record->getFigure() != board.page.getFCList()->first());
        // The snapshot includes the new object.
        QCOMPARE(board.undo.getSnapshot(0).size(), 1);
    }

    void recognisedShapeReplacesThePencilStroke()
    {
        Board board(0);
        board.config.LoadKindActionIndex(1);
        board.config.penCilAmend = true;
        // A long, straight pencil stroke is recognised as a line.
        board.mouse(QEvent::MouseButtonPress, QPointF(100, 300));
        // Sixty moves of 8 pixels at a constant height: x runs from 108 to 580. The release
        // repeats the last point, so the stroke is level and 480 pixels long.
        for (int i = 1; i <= 60; ++i)
            board.mouse(QEvent::MouseMove, QPointF(100 + 8 * i, 300));
        board.ui.log.clear();
        board.mouse(QEvent::MouseButtonRelease, QPointF(580, 300));
        QCOMPARE(board.page.getFCList()->size(), 1);
        BaseFigure *figure = board.page.getFCList()->first()->getBaseFigure(false);
        QVERIFY(figure);
        // Demands only that the pencil stroke is gone; the class that took its place is not fixed
        // here.
        QVERIFY2(typeid(*figure) != typeid(Pencil), "the stroke was not recognised");
        // Thumbnail first, then a rebuild of the page, the snapshot, the record.
        const QStringList expected{
            QStringLiteral("msg 4,11,0,0 u0 w0"),
            QStringLiteral("repaint 1 u0 w0"),
            QStringLiteral("msg 7,7,0,0 u1 w1"),
        };
        // The order differs from an ordinary stroke: there "msg 4,11" comes with u1, after the
        // snapshot, while here it comes with u0, before it.
        QCOMPARE(board.ui.log, expected);
        // Snapshot and record hold the recognised shape, not the pencil stroke.
        BaseFigure *snap = board.undo.getSnapshot(0).first()->getBaseFigure(false);
        // Comparing the type names instead of the type_info objects lets a failure print both
        // classes.
        QCOMPARE(QByteArray(typeid(*snap).name()), QByteArray(typeid(*figure).name()));
        auto *record = dynamic_cast<CWorkCreate *>(board.page.getPlayWorkList()->first());
        QVERIFY(record);
        BaseFigure *logged = record->getFigure()->getBaseFigure(false);
        QCOMPARE(QByteArray(typeid(*logged).name()), QByteArray(typeid(*figure).name()));
    }

    // Repeats the level stroke that is recognised for kind 1, with the same setting on, but for
    // kind 2: the figure must stay a Pen.
    void autoAmendOnlyForPencil()
    {
        Board board(0);
        board.config.LoadKindActionIndex(2);
        board.config.penCilAmend = true;
        board.mouse(QEvent::MouseButtonPress, QPointF(100, 300));
        for (int i = 1; i <= 60; ++i)
            board.mouse(QEvent::MouseMove, QPointF(100 + 8 * i, 300));
        board.mouse(QEvent::MouseButtonRelease, QPointF(580, 300));
        BaseFigure *figure = board.page.getFCList()->first()->getBaseFigure(false);
        QCOMPARE(QByteArray(typeid(*figure).name()), QByteArray(typeid(Pen).name()));
    }

    void sideEffectsByStyle_data()
    {
        // The style is the number given to Board. "label" tells which of the page's two lists
        // receives the figure, and "thumbnail" whether "msg 4,11" is expected.
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("label");
        QTest::addColumn<int>("snapshots");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("thumbnail");
        QTest::newRow("main board") << 0 << false << 1 << 1 << true;
        QTest::newRow("label layer") << 1 << true << 0 << 0 << false;
        QTest::newRow("window mode") << 2 << false << 1 << 1 << false;
        QTest::newRow("student board") << 5 << false << 0 << 0 << false;
    }

    void sideEffectsByStyle()
    {
        QFETCH(int, style);
        QFETCH(bool, label);
        QFETCH(int, snapshots);
        QFETCH(int, records);
        QFETCH(bool, thumbnail);
        Board board(style);
        board.stroke();
        QList<FigureContainer *> *list = label ? board.page.getLabelFCList() : board.page.getFCList();
        QList<FigureContainer *> *other = label ? board.page.getFCList() : board.page.getLabelFCList();
        QCOMPARE(list->size(), 1);
        QCOMPARE(other->size(), 0);
        QCOMPARE(board.undo.getCount(), snapshots);
        QCOMPARE(int(board.page.getPlayWorkList()->size()), records);
        QCOMPARE(board.ui.has(4, 11), thumbnail);
        // Styles without a snapshot must send no message at all, not even the "msg 3,9" that the
        // main board logs on the press.
        if (snapshots == 0)
            QVERIFY(board.ui.log.filter(QStringLiteral("msg")).isEmpty());
        // Expands to "repaint 0 u0 w0". In every row the finished stroke is shown before any
        // snapshot or record exists.
        QVERIFY(board.ui.log.contains(QStringLiteral("repaint 0 u%1 w0").arg(0)));
    }

    void rightButtonIsIgnored()
    {
        Board board(0);
        board.stroke(Qt::RightButton);
        QVERIFY(board.page.getFCList()->isEmpty());
        QCOMPARE(board.undo.getCount(), 0);
        QVERIFY(board.ui.log.isEmpty());
        // A right-button release in the middle of a stroke changes nothing.
        board.mouse(QEvent::MouseButtonPress, QPointF(10, 10));
        board.mouse(QEvent::MouseButtonRelease, QPointF(20, 20), Qt::RightButton);
        QCOMPARE(board.undo.getCount(), 0);
        board.mouse(QEvent::MouseButtonRelease, QPointF(30, 30));
        QCOMPARE(board.undo.getCount(), 1);
    }

    void figureByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("className");
        QTest::newRow("pencil") << 1 << QByteArray(typeid(Pencil).name());
        QTest::newRow("pen") << 2 << QByteArray(typeid(Pen).name());
        QTest::newRow("writing brush") << 3 << QByteArray(typeid(BrushPen).name());
        QTest::newRow("row pen") << 4 << QByteArray(typeid(RowPen).name());
        QTest::newRow("row brush") << 5 << QByteArray(typeid(RowBrush).name());
    }

    void figureByKind()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, className);
        Board board(0);
        board.config.LoadKindActionIndex(kind);
        // Loading the kind must also have made the freehand action the current one; all five kinds
        // share it.
        QCOMPARE(board.canvas.getAcionCategory()->getAction(),
                 board.canvas.getAcionCategory()->getFreehandPenAction());
        board.stroke();
        QCOMPARE(board.page.getFCList()->size(), 1);
        BaseFigure *figure = board.page.getFCList()->first()->getBaseFigure(false);
        QVERIFY(figure);
        QCOMPARE(QByteArray(typeid(*figure).name()), className);
        QCOMPARE(board.undo.getCount(), 1);
    }

    void strokePaintsIntoBackBuffer()
    {
        Board board(0);
        board.config.LoadKindActionIndex(1);
        // May share its pixels with the page; painting then detaches the two, so this image keeps
        // the old content. Addresses play no part in this test, so no copy is needed.
        const QImage before = board.canvas.getPaintImage()->toImage();
        board.stroke();
        const QImage after = board.canvas.getPaintImage()->toImage();
        QVERIFY(before != after);
        // Away from the stroke the page is untouched.
        QCOMPARE(after.pixelColor(600, 500), before.pixelColor(600, 500));
    }

    // The page picture and the brush's copy of it are painted over in place
    // stroke after stroke. A page-sized block allocated and freed at every
    // stroke stalled the pen whenever the allocator had to take fresh memory
    // from the system for it.
    void strokesReuseThePagePictures()
    {
        Board board(0);
        // The canvas has to be visible, since repaint() on a hidden widget paints nothing.
        board.canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board.canvas, kWindowWaitMs));
        QPixmap *page = board.canvas.getPaintImage();
        auto brushPicture = [&] { return board.canvas.getDrawBrush()->texture().toImage(); };
        auto draw = [&](int i) {
            const QPointF from(80 + 40 * i, 90 + 25 * i);
            board.mouse(QEvent::MouseButtonPress, from);
            for (int k = 1; k <= 6; ++k)
                board.mouse(QEvent::MouseMove, from + QPointF(9 * k, 4 * k));
            board.mouse(QEvent::MouseButtonRelease, from + QPointF(60, 30));
            board.canvas.repaint();
        };
        // Scans row by row and returns the first differing pixel, or (-1, -1) if there is none.
        // Both images must have the same size.
        auto firstChange = [](const QImage &a, const QImage &b) {
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y))
                        return QPoint(x, y);
            return QPoint(-1, -1);
        };
        draw(0);
        // The temporary images are gone after these lines, so the pointers are only compared,
        // never read through.
        const uchar *pageBits = page->toImage().constBits();
        const uchar *brushBits = brushPicture().constBits();
        QVERIFY(pageBits != brushBits);
        for (int i = 1; i <= 4; ++i) {
            // A deep copy is essential: an image still sharing the page's pixels would make the
            // next painting detach, and the page would move to a new address.
            const QImage before = page->toImage().copy();
            draw(i);
            const QImage after = page->toImage().copy();
            const QPoint inked = firstChange(before, after);
            QVERIFY2(inked.x() >= 0, qPrintable(QStringLiteral("stroke %1 drew nothing").arg(i)));
            QCOMPARE(page->toImage().constBits(), pageBits);
            QCOMPARE(brushPicture().constBits(), brushBits);
            // The brush holds the finished page, for the next stroke to start from.
            QCOMPARE(brushPicture(), after);
            // Done in the middle, so that strokes 3 and 4 also show that both pictures keep their
            // memory after a rebuild.
            if (i == 2) {
                // The page rebuilt from its objects: the brush takes the
                // background again, though the page's objects look the same.
                board.canvas.PaintRegion1(0, 0, 800, 600);
                board.canvas.repaint();
                QCOMPARE(board.canvas.getPaintMode(), 0);
                QCOMPARE(page->toImage().pixel(inked), after.pixel(inked));
                QCOMPARE(brushPicture().pixelColor(inked), QColor(Qt::white));
                QCOMPARE(page->toImage().constBits(), pageBits);
                QCOMPARE(brushPicture().constBits(), brushBits);
            }
        }
    }
};

// Supplies main() with the application object that widgets and pixmaps need. The moc include
// follows because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFreehand)
#include "tst_freehand.moc"
