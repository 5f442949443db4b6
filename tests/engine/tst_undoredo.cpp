#include "WiredBoard.h"

#include "document/CFillAttributeClass.h"
#include "document/FigureContainer.h"
#include "document/FillFigure.h"
#include "document/GifWriter.h"
#include "document/Pencil.h"
#include "document/Photograph.h"
#include "document/StringText.h"
#include "engine/CUnDoReDo.h"
#include "instruments/Animation.h"
#include "instruments/MediaCanvas.h"
#include "instruments/MediaPlay.h"

#include "tests/common/DrawCostLessons.h"
#include "tests/common/ProcessMemory.h"

#include <QFile>
#include <QScopeGuard>
#include <QPainter>
#include <QPicture>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A picture whose rows differ, so that a copy cannot pass for another.
QImage pattern(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(Qt::black);
    for (int y = 0; y < h; y += 7)
        p.drawLine(0, y, w, y);
    return image;
}

FigureContainer *pictureFilled(const QImage &image)
{
    CFillAttributeClass fill;
    fill.setFillStyle(3);
    fill.setPicFillImage(image);
    QPainterPath region;
    region.addRect(10, 10, 200, 100);
    return new FigureContainer(new FillFigure(region, &fill));
}

const QImage *fillPicture(FigureContainer *c)
{
    auto *f = dynamic_cast<FillFigure *>(c->getBaseFigure(false));
    return f && f->getFillAttriObj() ? f->getFillAttriObj()->getPicFillImage() : nullptr;
}

} // namespace

// Undo works on whole snapshots of a page's object list. Each "state" here is
// a list whose objects carry the state's number as their pen width, so a
// restored list tells which snapshot it came from.
class TestUnDoReDo : public QObject
{
    Q_OBJECT

    static FigureContainer *object(int tag)
    {
        return new FigureContainer(new Pencil(tag, Qt::black, 0, 0));
    }
    static int tagOf(FigureContainer *c)
    {
        auto *pencil = dynamic_cast<Pencil *>(c->getBaseFigure(false));
        return pencil ? pencil->getPenWidth() : -1;
    }
    // The page after change n holds the objects 1..n.
    static void change(QList<FigureContainer *> &page, CUnDoReDo &undo)
    {
        page.append(object(int(page.size()) + 1));
        undo.toAddOneUnDoReDo(&page);
    }
    static QList<int> tags(const QList<FigureContainer *> &page)
    {
        QList<int> t;
        for (FigureContainer *c : page)
            t << tagOf(c);
        return t;
    }

    // Objects that carry heavy data (pictures, file bytes, recordings), each
    // with the address of that data, which copies must share.
    static FigureContainer *heavyObject(const QString &kind, const QString &folder)
    {
        if (kind == QLatin1String("photograph"))
            return new FigureContainer(
                new Photograph(QPixmap::fromImage(pattern(800, 600, Qt::red)), 10, 10));
        if (kind == QLatin1String("fill picture"))
            return pictureFilled(pattern(640, 480, Qt::yellow));
        if (kind == QLatin1String("animation")) {
            const QString path = folder + QStringLiteral("/moving.gif");
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || !GifWriter::write(pattern(320, 240, Qt::green), &file))
                return nullptr;
            file.close();
            return new Animation(path, 20, 20);
        }
        if (kind == QLatin1String("video"))
            return new AudioVideoPlay(folder + QStringLiteral("/lesson.mp4"), 30, 30);
        if (kind == QLatin1String("text recording")) {
            auto *picture = new QPicture;
            QPainter p(picture);
            p.drawText(QPointF(5, 20), QStringLiteral("recorded"));
            p.drawImage(QPointF(0, 30), pattern(200, 100, Qt::cyan));
            p.end();
            return new FigureContainer(new StringText(QStringLiteral("<p>recorded</p>"), picture, 40,
                                                      40, QSize(300, 200)));
        }
        return nullptr;
    }
    static const void *heavyData(const QString &kind, FigureContainer *c)
    {
        if (!c)
            return nullptr;
        if (kind == QLatin1String("photograph")) {
            auto *p = dynamic_cast<Photograph *>(c->getBaseFigure(false));
            return p ? static_cast<const void *>(p->getImage().constBits()) : nullptr;
        }
        if (kind == QLatin1String("fill picture")) {
            const QImage *picture = fillPicture(c);
            return picture ? static_cast<const void *>(picture->constBits()) : nullptr;
        }
        if (kind == QLatin1String("animation")) {
            auto *a = dynamic_cast<Animation *>(c);
            return a && !a->getPictureBytes().isEmpty() ? a->getPictureBytes().constData() : nullptr;
        }
        if (kind == QLatin1String("video")) {
            auto *m = dynamic_cast<AudioVideoPlay *>(c);
            return m ? static_cast<const void *>(m->getPlaceholder().constBits()) : nullptr;
        }
        if (kind == QLatin1String("text recording")) {
            auto *t = dynamic_cast<StringText *>(c->getBaseFigure(false));
            return t && t->getPicture() ? t->getPicture()->data() : nullptr;
        }
        return nullptr;
    }

private slots:
    // Undo copies the page at every change: what did not change (a photo, a
    // fill picture, an animation's file, a video's placeholder, a text's
    // recording) must be shared by all copies, not copied again each time.
    void heavyDataIsSharedByUndoCopies_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"photograph", "fill picture", "animation", "video", "text recording"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void heavyDataIsSharedByUndoCopies()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        FigureContainer *heavy = heavyObject(kind, folder.path());
        const void *data = heavyData(kind, heavy);
        QVERIFY(data);

        CUnDoReDo undo;
        QList<FigureContainer *> page{heavy};
        undo.toAddOneUnDoReDo(&page);
        change(page, undo);
        change(page, undo);
        QCOMPARE(undo.getCount(), 3);
        for (int i = 0; i < undo.getCount(); ++i)
            QCOMPARE(heavyData(kind, undo.getSnapshot(i).first()), data);

        // Undo and redo rebuild the page from the store: still the same data.
        undo.toGetFront(&page);
        undo.toGetFront(&page);
        QCOMPARE(page.size(), 1);
        QCOMPARE(heavyData(kind, page.first()), data);
        undo.toGetNext(&page);
        QCOMPARE(page.size(), 2);
        QCOMPARE(heavyData(kind, page.first()), data);
        qDeleteAll(page);
    }

    // A shared picture that is then changed on the page (replaced, or painted
    // over in place) changes only there: each state comes back as it was.
    void changedPictureComesBackAsItWas()
    {
        const QImage first = pattern(300, 200, Qt::red);
        const QImage second = pattern(300, 200, Qt::blue);
        CUnDoReDo undo;
        QList<FigureContainer *> page{pictureFilled(first)};
        undo.toAddOneUnDoReDo(&page);
        auto fillOf = [&page]() {
            return static_cast<FillFigure *>(page.first()->getBaseFigure(false))->getFillAttriObj();
        };
        fillOf()->setPicFillImage(second);
        undo.toAddOneUnDoReDo(&page);
        QImage *inPlace = fillOf()->getPicFillImage();
        inPlace->fill(Qt::green);
        QImage third = inPlace->copy();
        undo.toAddOneUnDoReDo(&page);

        QCOMPARE(*fillPicture(undo.getSnapshot(0).first()), first);
        QCOMPARE(*fillPicture(undo.getSnapshot(1).first()), second);
        QCOMPARE(*fillPicture(undo.getSnapshot(2).first()), third);
        undo.toGetFront(&page);
        QCOMPARE(*fillPicture(page.first()), second);
        undo.toGetFront(&page);
        QCOMPARE(*fillPicture(page.first()), first);
        // Painting over the restored picture does not reach the store.
        fillOf()->getPicFillImage()->fill(Qt::black);
        QCOMPARE(*fillPicture(undo.getSnapshot(0).first()), first);
        undo.toGetNext(&page);
        QCOMPARE(*fillPicture(page.first()), second);
        undo.toGetNext(&page);
        QCOMPARE(*fillPicture(page.first()), third);
        qDeleteAll(page);
    }

    // The copies undo keeps are never shown: their animations must not play
    // (thirty hidden animations making frames keep the board busy). A copy
    // put back on the page plays once it is drawn.
    void animationCopiesPlayOnlyOnceDrawn()
    {
        QWidget canvas;
        canvas.resize(640, 480);
        MediaCanvas::mainCanvas = [&canvas] { return &canvas; };
        const auto noCanvas = qScopeGuard([] { MediaCanvas::mainCanvas = nullptr; });
        QTemporaryDir folder;
        auto *original = static_cast<Animation *>(heavyObject(QStringLiteral("animation"), folder.path()));
        QVERIFY(original && original->frameCount() == 1);
        QVERIFY(original->isPlaying());
        CUnDoReDo undo;
        QList<FigureContainer *> page{original};
        undo.toAddOneUnDoReDo(&page);
        change(page, undo);
        for (int i = 0; i < undo.getCount(); ++i) {
            auto *copy = static_cast<Animation *>(undo.getSnapshot(i).first());
            QVERIFY(!copy->isPlaying());
        }
        // The page's own animation, unchanged, stays on the page as it is;
        // once it is gone, undo puts a copy back.
        undo.toGetFront(&page);
        QCOMPARE(page.first(), original);
        QVERIFY(original->isPlaying());
        // Kept alive until the end, so that no copy can take its address.
        std::unique_ptr<FigureContainer> gone(page.takeFirst());
        undo.toGetNext(&page);
        undo.toGetFront(&page);
        auto *shown = static_cast<Animation *>(page.first());
        QVERIFY(shown != original);
        QVERIFY(!shown->isPlaying());
        QImage image(400, 300, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        shown->toDraw(&painter, false, nullptr);
        painter.end();
        QVERIFY(shown->isPlaying());
        QTRY_COMPARE_WITH_TIMEOUT(shown->currentFrame(), 0, 30000);
        qDeleteAll(page);
    }

    // Photos and strokes through the board, as a teacher works: the memory
    // of thirty undo states holds the photos once, and undo and redo bring
    // back the page with the very same pictures.
    void photosAndStrokesThroughTheBoard()
    {
        WiredBoard b;
        b.main.resize(1280, 800);
        QList<QImage> photos;
        for (QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
            photos << pattern(2000, 1500, colour); // 11.4 MiB each
        for (int i = 0; i < photos.size(); ++i)
            b.manager->toInsertOnePicObj(QPixmap::fromImage(photos.at(i)), QPoint(40 + 300 * i, 60));
        QCOMPARE(b.figures()->size(), 3);
        QList<const uchar *> bits;
        for (FigureContainer *c : *b.figures())
            bits << static_cast<Photograph *>(c->getBaseFigure(false))->getImage().constBits();
        b.manager->Pencil_CallBack(true);
        b.stroke(QPointF(100, 100));
        const double before = residentMiB();
        QVERIFY(before > 0);

        const int strokes = 40;
        for (int i = 1; i < strokes; ++i)
            b.stroke(QPointF(100 + 20 * (i % 30), 100 + 15 * (i % 20)));
        QCOMPARE(b.figures()->size(), 3 + strokes);
        QCOMPARE(b.undoCount(), CUnDoReDo::MaxCount);
        int undos = 0;
        while (b.manager->getUnDoReDo()->getIndex() > 0) {
            b.manager->UnDo_CallBack();
            ++undos;
        }
        QCOMPARE(undos, CUnDoReDo::MaxCount - 1);
        QCOMPARE(b.figures()->size(), 3 + strokes - undos);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(static_cast<Photograph *>(b.figures()->at(i)->getBaseFigure(false))->getImage().constBits(),
                     bits.at(i));
        while (b.manager->getUnDoReDo()->getCanReDo())
            b.manager->ReDo_CallBack();
        QCOMPARE(b.figures()->size(), 3 + strokes);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(static_cast<Photograph *>(b.figures()->at(i)->getBaseFigure(false))
                         ->getImage()
                         .convertToFormat(QImage::Format_ARGB32),
                     photos.at(i));

        // Copied in full, thirty states of three such photos would take
        // about a gigabyte.
        const double grown = residentMiB() - before;
        QVERIFY2(grown < 100, qPrintable(QStringLiteral("grew by %1 MiB").arg(grown)));
    }

    // A step that only brings back or takes away plain strokes tells the
    // area they paint; anything else, or a change of order, asks for the
    // whole page.
    void changedAreaIsWhatCameOrWent_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("wholePage");
        QTest::newRow("a stroke added") << 0 << false;
        QTest::newRow("a stroke moved") << 1 << false;
        QTest::newRow("strokes put in another order") << 2 << true;
        QTest::newRow("a photo added") << 3 << true;
        QTest::newRow("a selected stroke added") << 4 << true;
    }
    void changedAreaIsWhatCameOrWent()
    {
        QFETCH(int, kind);
        QFETCH(bool, wholePage);
        auto stroke = [](QPointF at, int width) {
            return DrawCost::placed(DrawCost::drawn(new Pencil(width, Qt::blue, 0, 0),
                                                    {at, at + QPointF(50, 30), at + QPointF(90, -20)}));
        };
        CUnDoReDo undo;
        QList<FigureContainer *> page{stroke(QPointF(10, 300), 3), stroke(QPointF(400, 300), 3)};
        undo.toAddOneUnDoReDo(&page);
        // Where the changed objects lie, before and after the change.
        QRectF expected;
        auto around = [](QPointF at, int width) {
            return QRectF(at + QPointF(0, -20), at + QPointF(90, 30))
                .adjusted(-width / 2.0, -width / 2.0, width / 2.0, width / 2.0);
        };
        switch (kind) {
        case 0:
            page.append(stroke(QPointF(200, 100), 9));
            expected = around(QPointF(200, 100), 9);
            break;
        case 1: {
            auto *moved = dynamic_cast<Pencil *>(page[0]->getBaseFigure(false));
            QVERIFY(moved);
            for (int i = 0; i < moved->getCount(); ++i)
                moved->SetPoint(i, moved->getPointList().at(i) + QPointF(500, 200));
            page[0]->setRect();
            expected = around(QPointF(10, 300), 3).united(around(QPointF(510, 500), 3));
            break;
        }
        case 2:
            page.move(0, 1);
            break;
        case 3:
            page.append(new FigureContainer(new Photograph(QPixmap::fromImage(pattern(80, 60, Qt::red)), 10, 10)));
            break;
        default:
            page.append(stroke(QPointF(200, 100), 9));
            page.last()->setSelected(true);
            break;
        }
        undo.toAddOneUnDoReDo(&page);
        for (bool back : {true, false}) {
            CUnDoReDo::Changed changed;
            if (back)
                undo.toGetFront(&page, &changed);
            else
                undo.toGetNext(&page, &changed);
            QCOMPARE(changed.wholePage, wholePage);
            if (!wholePage) {
                QVERIFY2(changed.area.contains(expected), back ? "undo" : "redo");
                // Not much more than that: a pixel of antialiasing and one
                // spare on each side.
                QVERIFY(expected.adjusted(-4, -4, 4, 4).contains(changed.area));
            }
        }
        qDeleteAll(page);
    }

    // Undoing or redoing strokes paints the board again only where they
    // lie; it must look as if it had been painted again whole, over strokes
    // crossing each other, a photo and the page's background.
    void undoPaintsTheBoardAsAWholeRepaint()
    {
        WiredBoard b;
        b.main.resize(640, 480);
        b.main.show();
        QCoreApplication::processEvents();
        // Each paints before the next, as between a teacher's actions.
        b.manager->toInsertOnePicObj(QPixmap::fromImage(pattern(300, 200, Qt::yellow)), QPoint(120, 90));
        QCoreApplication::processEvents();
        b.manager->Pencil_CallBack(true);
        for (int i = 0; i < 8; ++i) {
            b.stroke(QPointF(60 + 37 * i, 70 + 29 * (i % 4)));
            QCoreApplication::processEvents();
        }
        QSignalSpy requests(&b.main, &QPaintbox::repaintRequested);
        auto shown = [&] {
            QCoreApplication::processEvents();
            return b.main.getPaintImage()->toImage();
        };
        int inPart = 0;
        auto step = [&](bool back) {
            requests.clear();
            if (back)
                b.manager->UnDo_CallBack();
            else
                b.manager->ReDo_CallBack();
            const QImage after = shown();
            for (const QList<QVariant> &r : std::as_const(requests))
                inPart += r.at(0).toInt() == 8 && r.at(1).toRect() != b.main.rect();
            b.main.PaintRegion1(0, 0, b.main.width(), b.main.height());
            const QImage whole = shown();
            QCOMPARE(after, whole);
        };
        while (b.manager->getUnDoReDo()->getCanUnDo())
            step(true);
        QVERIFY(b.figures()->isEmpty());
        while (b.manager->getUnDoReDo()->getCanReDo())
            step(false);
        QCOMPARE(b.figures()->size(), 9);
        // Each stroke's undo and redo took the short way.
        QCOMPARE(inPart, 16);
    }

    void emptyStore()
    {
        CUnDoReDo undo;
        QList<FigureContainer *> page;
        QVERIFY(!undo.getCanUnDo());
        QVERIFY(!undo.getCanReDo());
        QVERIFY(!undo.toGetFront(&page));
        QVERIFY(!undo.toGetNext(&page));
        QCOMPARE(undo.getIndex(), -1);
    }

    void firstChangeOfNewDocumentUndoesToEmpty()
    {
        CUnDoReDo undo;
        QList<FigureContainer *> page;
        undo.toStartPage(&page);
        QCOMPARE(undo.getCount(), 0);
        QVERIFY(!undo.getCanUnDo());
        change(page, undo);
        QCOMPARE(undo.getCount(), 1);
        QVERIFY(undo.getCanUnDo());
        QVERIFY(!undo.toGetFront(&page));
        QVERIFY(page.isEmpty());
        QVERIFY(undo.getCanReDo());
        QVERIFY(!undo.toGetNext(&page));
        QCOMPARE(tags(page), QList<int>{1});
        qDeleteAll(page);
    }

    // A page that became the page being edited with objects on it: undo
    // stops at it, however many times it is asked, and redo goes on from it.
    void undoStopsAtThePageAsFound_data()
    {
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("changes");
        QTest::newRow("one object, one change") << 1 << 1;
        QTest::newRow("three objects, one change") << 3 << 1;
        QTest::newRow("three objects, five changes") << 3 << 5;
        QTest::newRow("two objects, more changes than kept") << 2 << CUnDoReDo::MaxCount + 4;
    }
    void undoStopsAtThePageAsFound()
    {
        QFETCH(int, found);
        QFETCH(int, changes);
        CUnDoReDo undo;
        QList<FigureContainer *> page;
        for (int i = 0; i < found; ++i)
            page.append(object(i + 1));
        undo.toStartPage(&page);
        QVERIFY(undo.holdsHistoryOf(&page));
        QVERIFY(!undo.getCanUnDo());
        QVERIFY(!undo.toGetFront(&page));
        QCOMPARE(int(page.size()), found);
        for (int i = 0; i < changes; ++i)
            change(page, undo);
        // Back as far as it goes: the page as found, or the oldest state kept.
        const int oldest = qMax(found, found + changes - (CUnDoReDo::MaxCount - 1));
        for (int i = 0; i < changes + 3; ++i)
            undo.toGetFront(&page);
        QCOMPARE(int(page.size()), oldest);
        QVERIFY(!undo.getCanUnDo());
        QCOMPARE(undo.getIndex(), 0);
        while (undo.toGetNext(&page)) {
        }
        QCOMPARE(int(page.size()), found + changes);
        // Emptied, the store holds no page's history; its next snapshot
        // is then as far as undo goes, since what came before is unknown.
        undo.ClearAllUnDoReDo();
        QVERIFY(!undo.holdsHistoryOf(&page));
        change(page, undo);
        QVERIFY(!undo.getCanUnDo());
        QVERIFY(!undo.toGetFront(&page));
        QCOMPARE(int(page.size()), found + changes + 1);
        qDeleteAll(page);
    }

    void onlyTheLastThirtyStatesRemain()
    {
        CUnDoReDo undo;
        QList<FigureContainer *> page;
        for (int i = 0; i < 31; ++i)
            change(page, undo);
        QCOMPARE(undo.getCount(), CUnDoReDo::MaxCount);
        QCOMPARE(undo.getIndex(), 29);
        // The oldest (one object) is gone: the first snapshot holds two.
        QCOMPARE(undo.getSnapshot(0).size(), 2);
        int undos = 0;
        while (undo.getCanUnDo() && undo.getIndex() > 0) {
            undo.toGetFront(&page);
            ++undos;
        }
        QCOMPARE(undos, 29);
        QCOMPARE(tags(page), (QList<int>{1, 2}));
        // The state before the oldest kept snapshot is gone: undo stops
        // there rather than empty the page.
        QVERIFY(!undo.getCanUnDo());
        QVERIFY(!undo.toGetFront(&page));
        QCOMPARE(undo.getIndex(), 0);
        QCOMPARE(tags(page), (QList<int>{1, 2}));
        QVERIFY(undo.getCanReDo());
        qDeleteAll(page);
    }

    void newChangeAfterUndosGoesToTheEnd()
    {
        // Seed, three changes, two undos, a fourth change, two undos.
        CUnDoReDo undo;
        QList<FigureContainer *> page{object(100)};
        undo.toAddOneUnDoReDo(&page); // the page as it was found
        for (int tag : {1, 2, 3}) {
            page.append(object(tag));
            undo.toAddOneUnDoReDo(&page);
        }
        QCOMPARE(undo.getIndex(), 3);
        undo.toGetFront(&page);
        QVERIFY(undo.toGetFront(&page));
        QCOMPARE(undo.getIndex(), 1);
        QCOMPARE(tags(page), (QList<int>{100, 1}));

        page.append(object(4));
        undo.toAddOneUnDoReDo(&page);
        QCOMPARE(undo.getCount(), 5);
        QCOMPARE(undo.getIndex(), 4);
        QVERIFY(!undo.getCanReDo());

        undo.toGetFront(&page);
        QCOMPARE(tags(page), (QList<int>{100, 1, 2, 3}));
        undo.toGetFront(&page);
        QCOMPARE(tags(page), (QList<int>{100, 1, 2}));
        QVERIFY(undo.toGetNext(&page));
        QCOMPARE(tags(page), (QList<int>{100, 1, 2, 3}));
        qDeleteAll(page);
    }

    void restoresFreshCopies()
    {
        CUnDoReDo undo;
        QList<FigureContainer *> page{object(7)};
        undo.toAddOneUnDoReDo(&page);
        QVERIFY(page.first() != undo.getSnapshot(0).first());
        undo.getIndexRecord(0, &page);
        QCOMPARE(tags(page), QList<int>{7});
        QVERIFY(page.first() != undo.getSnapshot(0).first());
        // Out of range rebuilds to an empty list and changes nothing else.
        undo.getIndexRecord(5, &page);
        QVERIFY(page.isEmpty());
        QCOMPARE(undo.getIndex(), 0);
    }

    void deleteOneKeepsIndexInStep()
    {
        CUnDoReDo undo;
        QList<FigureContainer *> page;
        for (int i = 0; i < 3; ++i)
            change(page, undo);
        undo.toDelOneUnDoReDo(-1);
        undo.toDelOneUnDoReDo(3);
        QCOMPARE(undo.getCount(), 3);
        undo.toDelOneUnDoReDo(0);
        QCOMPARE(undo.getCount(), 2);
        QCOMPARE(undo.getIndex(), 1);
        undo.ClearAllUnDoReDo();
        QCOMPARE(undo.getCount(), 0);
        QCOMPARE(undo.getIndex(), -1);
        qDeleteAll(page);
    }
};

QTEST_MAIN(TestUnDoReDo)
#include "tst_undoredo.moc"
