/*
 * Drives a canvas widget and checks the results in its pixel buffer, in the page's object lists
 * and in the undo count. The painting tests put strokes at known places, request a repaint mode,
 * force the paint and then sample single pixels on and off the strokes. The drop tests send drag
 * events to a canvas wired to a manager, a page and a fake user interface, and count what arrives.
 * Painting and event delivery are forced synchronously, so each check can follow directly.
 */
#include "FakeUIManage.h"

#include "document/CAnmtAttri.h"
#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "document/TPageAttr.h"
#include "engine/CUnDoReDo.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/TGolbalManager.h"
#include "tests/common/TestAppDir.h"
#include "tests/common/TestTiming.h"

#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QUrl>

// The canvas's surfaces by style, what a repaint mode draws where, and what a
// drop puts on the page.
class TestPaintbox : public QObject
{
    Q_OBJECT

    static QColor at(QPaintbox &canvas, int x, int y)
    {
        // Reads the canvas's own buffer instead of the screen, which keeps the alpha value that
        // the transparent styles are checked for.
        return canvas.getPaintImage()->toImage().pixelColor(x, y);
    }
    // Builds a horizontal stroke 45 px long and 6 px wide to the right of the start point. A
    // sample 20 px along it, such as (120,100) for a start at (100,100), therefore lies well
    // inside the line.
    static FigureContainer *strokeOn(QPointF from, QColor colour)
    {
        auto *c = new FigureContainer(new Pencil(6, colour, 0, 0));
        // The drawing calls get a painter on a throwaway pixmap; only the points they record are
        // kept. The pixmap is declared first so that it outlives the painter.
        QPixmap scratch(1, 1);
        QPainter p(&scratch);
        c->toDraw_MouseDown(&p, from);
        for (int i = 1; i < 10; ++i)
            c->toDraw_MouseMove(&p, from + QPointF(5 * i, 0), nullptr);
        c->toDraw_MouseUp(&p, from + QPointF(45, 0));
        c->setRect();
        return c;
    }
    // Takes over the mime object and deletes it after the drop, so callers pass a new one each
    // time.
    void drop(QPaintbox &canvas, QMimeData *mime)
    {
        // As a drag does it: the canvas accepts the entering drag, then the drop.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &event);
        delete mime;
    }

private slots:
    void initialSurfaceByStyle_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("transparent");
        for (int style : {0, 1, 5})
            QTest::newRow(qPrintable(QString::number(style))) << style << false;
        for (int style : {2, 3, 4})
            QTest::newRow(qPrintable(QString::number(style))) << style << true;
    }

    void initialSurfaceByStyle()
    {
        QFETCH(int, style);
        QFETCH(bool, transparent);
        QPaintbox canvas(nullptr, style);
        const QColor c = at(canvas, 5, 5);
        // For transparent styles only the alpha is compared, as the other channels mean nothing
        // there. Opaque styles must also be exactly white before any page is set.
        QCOMPARE(c.alpha(), transparent ? 0 : 255);
        if (!transparent)
            QCOMPARE(c, QColor(Qt::white));
    }

    void rebuildDrawsTheCanvasList_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("labelList");
        QTest::addColumn<int>("backgroundAlpha");
        QTest::newRow("main board: page fill, figure list") << 0 << false << 255;
        QTest::newRow("label layer: white, label list") << 1 << true << 255;
        QTest::newRow("window mode: transparent, figure list") << 2 << false << 0;
    }

    void rebuildDrawsTheCanvasList()
    {
        QFETCH(int, style);
        QFETCH(bool, labelList);
        QFETCH(int, backgroundAlpha);
        TestAppDir appDir;
        // The page colour is deliberately not white, so a page fill can be told from the plain
        // white of the label layer.
        TPageAttr page(QColor(200, 230, 255));
        // Each list gets its own stroke, differing in colour and height, so one paint shows which
        // of the two lists was drawn.
        page.getFCList()->append(strokeOn(QPointF(100, 100), Qt::red));
        page.getLabelFCList()->append(strokeOn(QPointF(100, 200), Qt::blue));
        QPaintbox canvas(nullptr, style);
        canvas.resize(400, 300);
        canvas.setPageAttri(&page);
        // The call only records the request: the mode reads 1 until a paint has carried out the
        // rebuild, then falls back to 0.
        canvas.PaintRegion1(0, 0, 400, 300);
        QCOMPARE(canvas.getPaintMode(), 1);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas, kWindowWaitMs));
        canvas.repaint();
        QCOMPARE(canvas.getPaintMode(), 0);

        const QColor redLine = at(canvas, 120, 100);
        const QColor blueLine = at(canvas, 120, 200);
        // Both comparisons are needed: the wanted stroke must be there and the other must not.
        // With labelList true, red has to be missing at (120,100) and blue present at (120,200).
        QCOMPARE(redLine == QColor(Qt::red), !labelList);
        QCOMPARE(blueLine == QColor(Qt::blue), labelList);
        // This point is clear of both strokes, so it shows the bare background.
        const QColor background = at(canvas, 350, 280);
        QCOMPARE(background.alpha(), backgroundAlpha);
        if (style == 0)
            QCOMPARE(background, QColor(200, 230, 255));
        if (style == 1)
            QCOMPARE(background, QColor(Qt::white));
    }

    // Without a page there is nothing to rebuild from, so the request stays pending at mode 1 even
    // after a paint. An explicit PaintRegion0() brings the mode back to 0.
    void withoutPageRebuildKeepsItsMode()
    {
        QPaintbox canvas(nullptr, 0);
        canvas.resize(200, 100);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas, kWindowWaitMs));
        canvas.PaintRegion1(0, 0, 200, 100);
        canvas.repaint();
        QCOMPARE(canvas.getPaintMode(), 1);
        canvas.PaintRegion0(0, 0, 200, 100);
        canvas.repaint();
        QCOMPARE(canvas.getPaintMode(), 0);
    }

    void modeSevenPaintsOnlyIntoCallerImageWithoutAnimatedObjects()
    {
        TestAppDir appDir;
        TPageAttr page(Qt::white);
        page.getFCList()->append(strokeOn(QPointF(50, 50), Qt::red));
        FigureContainer *animated = strokeOn(QPointF(50, 150), Qt::blue);
        auto *anmt = new CAnmtAttri;
        // One animation attribute is what makes this object count as animated; the stroke itself
        // is like the red one.
        animated->getAnmtAttriManage()->toAddAnmtAttri(anmt);
        page.getFCList()->append(animated);
        QPaintbox canvas(nullptr, 0);
        canvas.resize(300, 300);
        canvas.setPageAttri(&page);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas, kWindowWaitMs));
        // Taken after the window has been exposed, so the first ordinary paint is already in the
        // buffer and any later difference would come from mode 7.
        const QImage bufferBefore = canvas.getPaintImage()->toImage();

        QImage image(300, 300, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        canvas.PaintRegion7(QRegion(0, 0, 300, 300), &image);
        canvas.repaint();
        // Both samples lie 20 px into their strokes. Red must have arrived in the image, while the
        // animated blue stroke must be left out.
        QCOMPARE(image.pixelColor(70, 50), QColor(Qt::red));
        QVERIFY(image.pixelColor(70, 150) != QColor(Qt::blue));
        // Comparing two QImages compares their pixels, so this covers the whole buffer.
        QCOMPARE(canvas.getPaintImage()->toImage(), bufferBefore);
    }

    void drops()
    {
        TestAppDir appDir;
        FakeUIManage ui;
        QPaintbox main(nullptr, 0);
        QPaintbox label(nullptr, 1);
        main.resize(800, 600);
        ui.main = &main;
        ui.label = &label;
        TGolbalManager manager;
        // The global points at a local manager, so it is cleared at the end of the test; otherwise
        // it would dangle once the manager is destroyed.
        gServiceManager = &manager;
        main.setServicManager(&manager);
        manager.SetUIManager(&ui);
        // Both pointers refer to the page's live lists, so the sizes read below change with each
        // drop.
        QList<FigureContainer *> *figures = manager.getBoardPageAttri()->getFCList();
        QList<CBasicWork *> *log = manager.getBoardPageAttri()->getPlayWorkList();

        // Three pictures and a text file: the pictures fan out 10 px apart,
        // each logged, with one undo snapshot for the drop.
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QList<QUrl> urls;
        // The text file sits between the pictures on purpose: c.bmp is fourth in the list but must
        // land at an offset of 20, not 30, which shows that a skipped file uses up no step.
        for (const QString name : {"a.png", "b.jpg", "notes.txt", "c.bmp"}) {
            const QString path = appDir.filePath(name);
            if (name.endsWith(QLatin1String(".txt"))) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("text");
            } else {
                QVERIFY(picture.save(path));
            }
            urls << QUrl::fromLocalFile(path);
        }
        QCOMPARE(manager.getAllFiguresList(), figures);
        auto *files = new QMimeData;
        files->setUrls(urls);
        drop(main, files);
        QCOMPARE(figures->size(), 3);
        QCOMPARE(log->size(), 3);
        QCOMPARE(manager.getUnDoReDo()->getCount(), 1);
        const QPointF first = figures->at(0)->getCirclePoint(0);
        QCOMPARE(figures->at(1)->getCirclePoint(0) - first, QPointF(10, 10));
        QCOMPARE(figures->at(2)->getCirclePoint(0) - first, QPointF(20, 20));
        QVERIFY(ui.has(4, 12));

        // Only a text file: nothing at all.
        auto *textOnly = new QMimeData;
        textOnly->setUrls({QUrl::fromLocalFile(appDir.filePath("notes.txt"))});
        drop(main, textOnly);
        QCOMPARE(figures->size(), 3);
        // The undo count stays at 1, so a drop that adds nothing must not leave an empty undo
        // step.
        QCOMPARE(manager.getUnDoReDo()->getCount(), 1);

        // A stored text of blanks is passed over for the stored picture,
        // which is used once.
        main.toSetDragString(QStringLiteral("   "));
        main.toSetDragPixmap(QPixmap::fromImage(picture));
        // The mime data is empty, so what lands on the page comes from the text and pixmap stored
        // on the canvas. The second empty drop finds nothing left and the count stays at 4.
        drop(main, new QMimeData);
        QCOMPARE(figures->size(), 4);
        drop(main, new QMimeData);
        QCOMPARE(figures->size(), 4);

        // A stored text goes first and becomes a text object.
        main.toSetDragString(QStringLiteral("Hello"));
        main.toSetDragPixmap(QPixmap::fromImage(picture));
        drop(main, new QMimeData);
        QCOMPARE(figures->size(), 5);
        QVERIFY(figures->last()->isTextString());
        // One snapshot each for the three pictures, the stored picture and the text makes 3; the
        // two drops that added nothing do not count.
        QCOMPARE(manager.getUnDoReDo()->getCount(), 3);

        gServiceManager = nullptr;
    }

    // Inserting directly differs from dropping: a drop passes over blanks, whereas this call turns
    // four spaces into an object of 11 by 11 after rounding.
    void blankTextBecomesSmallTextObject()
    {
        TestAppDir appDir;
        FakeUIManage ui;
        QPaintbox main(nullptr, 0);
        QPaintbox label(nullptr, 1);
        ui.main = &main;
        ui.label = &label;
        TGolbalManager manager;
        main.setServicManager(&manager);
        manager.SetUIManager(&ui);
        manager.setFigureList(manager.getBoardPageAttri()->getFCList(), nullptr);
        manager.toInsertOneStrObj(QStringLiteral("    "), QPoint(30, 40));
        QList<FigureContainer *> *figures = manager.getBoardPageAttri()->getFCList();
        QCOMPARE(figures->size(), 1);
        const QRectF size = figures->first()->getMySizeRect1();
        // The absolute value is taken because a QRectF may have a negative width or height,
        // depending on the corner it was built from.
        QCOMPARE(qRound(qAbs(size.width())), 11);
        QCOMPARE(qRound(qAbs(size.height())), 11);
    }
};

QTEST_MAIN(TestPaintbox)
#include "tst_paintbox.moc"
