#include "WiredBoard.h"

#include "document/CFillAttributeClass.h"
#include "document/DocStream.h"
#include "document/FigureContainer.h"
#include "document/FillFigure.h"
#include "document/PageEdit.h"
#include "document/Pencil.h"
#include "document/Photograph.h"
#include "document/TPageAttr.h"
#include "engine/CUnDoReDo.h"
#include "tests/common/DensePage.h"
#include "tests/common/ProcessMemory.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <functional>

namespace {

// What a copy of an object must carry: its stored record and whether it is
// selected (not part of the record).
QByteArray recordOf(FigureContainer *c)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    DocStream::prepare(s);
    c->SaveToStream(&s);
    s << c->getSelected();
    return bytes;
}

QList<QByteArray> recordsOf(const QList<FigureContainer *> &list)
{
    QList<QByteArray> records;
    for (FigureContainer *c : list)
        records << recordOf(c);
    return records;
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

FigureContainer *stroke(QRandomGenerator &random)
{
    const QColor colours[] = {Qt::blue, Qt::red, Qt::darkGreen, Qt::black};
    auto *pencil = new Pencil(1 + random.bounded(6), colours[random.bounded(4)], 0, 0);
    QPointF p(20 + random.bounded(700), 20 + random.bounded(500));
    const int points = 3 + random.bounded(8);
    for (int i = 0; i < points; ++i) {
        p += QPointF(random.bounded(21) - 6, random.bounded(21) - 6);
        pencil->MustAddPoint(p);
    }
    pencil->toDraw_MouseUp(nullptr, p);
    auto *c = new FigureContainer(pencil);
    c->setRect();
    return c;
}

QList<FigureContainer *> strokes(QRandomGenerator &random, int count)
{
    QList<FigureContainer *> made;
    for (int i = 0; i < count; ++i)
        made << stroke(random);
    return made;
}

FigureContainer *pictureFilled(QColor colour, QPointF at)
{
    QImage image(24, 16, QImage::Format_ARGB32);
    image.fill(colour);
    CFillAttributeClass fill;
    fill.setFillStyle(3);
    fill.setPicFillImage(image);
    QPainterPath region;
    region.addRect(QRectF(at, QSizeF(120, 80)));
    auto *c = new FigureContainer(new FillFigure(region, &fill));
    c->setRect();
    return c;
}

FigureContainer *photograph(QColor colour, QPointF at)
{
    QImage image(20, 12, QImage::Format_RGB32);
    image.fill(colour);
    auto *c = new FigureContainer(new Photograph(QPixmap::fromImage(image), float(at.x()), float(at.y())));
    c->setRect();
    return c;
}

// A colour as a stored record can carry it: the RGB values of `colour` and
// a nonzero last field, which Qt keeps and writes back.
QColor colourWithSpareField(const QColor &colour, quint16 spare)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        DocStream::prepare(out);
        const QRgba64 c = colour.rgba64();
        out << qint8(QColor::Rgb) << c.alpha() << c.red() << c.green() << c.blue() << spare;
    }
    QDataStream in(bytes);
    DocStream::prepare(in);
    QColor read;
    in >> read;
    return read;
}

Pencil *pencilOf(FigureContainer *c)
{
    return c->getFigureCount() == 1 ? dynamic_cast<Pencil *>(c->getBaseFigure(false)) : nullptr;
}

QImage *pictureOf(FigureContainer *c)
{
    auto *f = c->getFigureCount() == 1 ? dynamic_cast<FillFigure *>(c->getBaseFigure(false)) : nullptr;
    return f && f->getFillAttriObj() ? f->getFillAttriObj()->getPicFillImage() : nullptr;
}

// Cuts a square out of the middle of a stroke, in place.
bool eraseMiddle(FigureContainer *c)
{
    Pencil *pencil = pencilOf(c);
    if (!pencil || pencil->getCount() < 3)
        return false;
    const QPointF mid = pencil->getPoint(pencil->getCount() / 2);
    QPainterPath square;
    square.addRect(QRectF(mid - QPointF(3, 3), QSizeF(6, 6)));
    return c->EraserPath(&square, true);
}

// The store as a full copy of the page (here its records) at every change,
// the oldest dropped beyond the limit. Undo never goes below the floor: the
// page as it was when its history started (a blank page's floor is the
// state before the first snapshot), the oldest snapshot kept once one was
// dropped, and the first snapshot of a history that was never started.
struct DeepCopyHistory
{
    QList<QList<QByteArray>> snapshots;
    int index = -1;
    int floor = 0;

    void start(const QList<FigureContainer *> &page)
    {
        snapshots.clear();
        index = -1;
        floor = -1;
        if (!page.isEmpty())
            add(page);
        floor = index;
    }
    void add(const QList<FigureContainer *> &page)
    {
        if (snapshots.size() >= CUnDoReDo::MaxCount) {
            snapshots.removeFirst();
            floor = 0;
            --index;
        }
        snapshots << recordsOf(page);
        index = int(snapshots.size()) - 1;
    }
    bool canUndo() const { return index > floor; }
    bool canRedo() const { return index < snapshots.size() - 1; }
    QList<QByteArray> shown() const { return index >= 0 ? snapshots.at(index) : QList<QByteArray>(); }
};

} // namespace

// Undo keeps one copy of an object for every snapshot in which it did not
// change. Whatever the sequence of changes, undos and redos, the page and
// every snapshot must read exactly as if each snapshot were a full copy.
class TestUndoSharing : public QObject
{
    Q_OBJECT

    // One change of the page in place, picked at random; false when the
    // page had nothing it applies to.
    static bool changePage(QList<FigureContainer *> &page, QRandomGenerator &random)
    {
        const int kind = random.bounded(15);
        if (kind <= 2 || page.isEmpty()) {
            // Added at the end, as a pen adds; anywhere else it moves the
            // objects after it, a change of those announced as any other.
            const int at = random.bounded(int(page.size()) + 1);
            if (at < page.size())
                PageEdit::aboutToChange(&page);
            page.insert(at, stroke(random));
            return true;
        }
        // Everything else changes objects already on the page, and the
        // editing code announces that first.
        PageEdit::aboutToChange(&page);
        const int at = random.bounded(int(page.size()));
        FigureContainer *c = page.at(at);
        const QColor colour = QColor::fromRgb(random.generate());
        switch (kind) {
        case 3:
            c->toMove(float(random.bounded(40) - 20), float(random.bounded(40) - 20));
            return true;
        case 4:
            if (Pencil *p = pencilOf(c)) {
                p->setPenColor(colour);
                return true;
            }
            return false;
        case 5:
            if (!eraseMiddle(c))
                return false;
            if (c->getFigureCount() == 0)
                delete page.takeAt(at);
            return true;
        case 6:
            if (QImage *picture = pictureOf(c)) {
                QPainter painter(picture);
                painter.fillRect(random.bounded(20), random.bounded(12), 4, 4, colour);
                return true;
            }
            page.append(random.bounded(2) ? pictureFilled(colour, QPointF(random.bounded(600), 40))
                                          : photograph(colour, QPointF(random.bounded(600), 300)));
            return true;
        case 7:
            if (QImage *picture = pictureOf(c)) {
                auto *fill = static_cast<FillFigure *>(c->getBaseFigure(false))->getFillAttriObj();
                QImage other(picture->size(), QImage::Format_ARGB32);
                other.fill(colour);
                fill->setPicFillImage(other);
                return true;
            }
            return false;
        case 8:
            c->setSelected(!c->getSelected());
            return true;
        case 9:
            c->setLocked(!c->getLocked());
            return true;
        case 10:
            delete page.takeAt(at);
            return true;
        case 11:
            // Link texts: set, emptied (not unset) or a field of them changed.
            switch (random.bounded(3)) {
            case 0:
                c->setLinkAttri(1 + random.bounded(3), QStringLiteral("lesson%1.cdf").arg(random.bounded(3)),
                                random.bounded(3), QStringLiteral("note"));
                break;
            case 1:
                c->setLinkSoundPath(QLatin1String(""));
                break;
            default:
                c->setLinkSoundPath(QStringLiteral("bell%1.wav").arg(random.bounded(2)));
            }
            return true;
        case 12:
        case 13:
            pageSteps(page, random, kind == 12);
            return true;
        default:
            page.move(at, random.bounded(int(page.size())));
            return true;
        }
    }

    // What the page's drag and zoom tools do to a page: each step taken by
    // every object, then told. A drag is many small moves; some by
    // fractions, whose sum is not exact for every object.
    static void pageSteps(QList<FigureContainer *> &page, QRandomGenerator &random, bool drag)
    {
        using Step = PageEdit::PageStep;
        auto take = [&page](const Step &step) {
            for (FigureContainer *c : std::as_const(page))
                TPageAttr::takeStep(c, step);
            PageEdit::stepped(&page, step);
        };
        if (drag) {
            const bool fractions = random.bounded(3) == 0;
            for (int n = 2 + random.bounded(20); n > 0; --n) {
                const float dx = float(random.bounded(9) - 4), dy = float(random.bounded(9) - 4);
                take({Step::Move, Step::All, fractions ? dx / 3 : dx, fractions ? dy / 7 : dy});
            }
            return;
        }
        const QPointF at(random.bounded(800), random.bounded(600));
        take({Step::Move, Step::NotLabelTools, float(-at.x()), float(-at.y())});
        take({random.bounded(2) ? Step::ZoomIn : Step::ZoomOut, Step::NotLabelTools});
        take({Step::Move, Step::NotLabelTools, float(at.x()), float(at.y())});
    }

    static void compareStore(const CUnDoReDo &undo, const DeepCopyHistory &model,
                             const QList<FigureContainer *> &page, const QByteArray &where)
    {
        QCOMPARE(undo.getCount(), int(model.snapshots.size()));
        QCOMPARE(undo.getIndex(), model.index);
        QCOMPARE(undo.getCanUnDo(), model.canUndo());
        QCOMPARE(undo.getCanReDo(), model.canRedo());
        // Only the page as found, while none of it changed, is shared with
        // the page, at the head of every snapshot.
        const int shared = undo.sharedWithPage();
        QVERIFY2(shared <= page.size(), where.constData());
        const QSet<FigureContainer *> onPage(page.begin(), page.end());
        for (int i = 0; i < undo.getCount(); ++i) {
            const QList<FigureContainer *> kept = undo.getSnapshot(i);
            QVERIFY2(kept.size() >= shared, where.constData());
            for (int k = 0; k < kept.size(); ++k)
                QVERIFY2(k < shared ? kept.at(k) == page.at(k) : !onPage.contains(kept.at(k)),
                         where.constData());
            QVERIFY2(recordsOf(kept) == model.snapshots.at(i),
                     (where + " snapshot " + QByteArray::number(i)).constData());
        }
    }

private slots:
    void historyMatchesFullCopies_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("seeded");
        for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            QTest::addRow("blank page, run %u", seed) << seed << false;
            QTest::addRow("page as found, run %u", seed) << seed + 100 << true;
        }
    }
    void historyMatchesFullCopies()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, seeded);
        QRandomGenerator random(seed);
        CUnDoReDo undo;
        DeepCopyHistory model;
        QList<FigureContainer *> page;
        if (seeded) {
            for (int i = 0; i < 12; ++i)
                page << stroke(random);
            page << pictureFilled(Qt::yellow, QPointF(300, 200)) << photograph(Qt::cyan, QPointF(50, 50));
        }
        undo.toStartPage(&page);
        model.start(page);
        compareStore(undo, model, page, "start");
        // Now and then the page is left and found again: the store starts
        // over from the page as found, or is only emptied and takes the
        // next change as its floor.
        QRandomGenerator leave(seed * 7 + 1);
        qsizetype replayedAtMost = 0;
        for (int step = 0; step < 300; ++step) {
            const QByteArray where = "step " + QByteArray::number(step);
            if (leave.bounded(25) == 0) {
                if (leave.bounded(3)) {
                    undo.toStartPage(&page);
                    model.start(page);
                } else {
                    undo.ClearAllUnDoReDo();
                    model = DeepCopyHistory();
                }
            }
            const int what = random.bounded(20);
            if (what < 12) {
                if (!changePage(page, random))
                    continue;
                // Now and then a change is not recorded before the next step.
                if (random.bounded(10) > 0) {
                    undo.toAddOneUnDoReDo(&page);
                    model.add(page);
                }
            } else {
                const bool back = what < 17;
                for (int n = 1 + random.bounded(3); n > 0; --n) {
                    const bool can = back ? model.canUndo() : model.canRedo();
                    const bool moved = back ? undo.toGetFront(&page) : undo.toGetNext(&page);
                    if (!can) {
                        // Nothing to go to: the page is left as it is.
                        QVERIFY(!moved);
                        continue;
                    }
                    model.index += back ? -1 : 1;
                    QCOMPARE(moved, back ? model.canUndo() : model.canRedo());
                    QVERIFY2(recordsOf(page) == model.shown(), where.constData());
                }
            }
            replayedAtMost = qMax(replayedAtMost, undo.replayedObjects());
            if (step % 5 == 0 || what >= 12)
                compareStore(undo, model, page, where);
            if (QTest::currentTestFailed())
                break;
        }
        compareStore(undo, model, page, "end");
        // Moves and zooms were kept as steps, not copies, and taken again.
        QVERIFY(replayedAtMost > 0);
        qDeleteAll(page);
    }

    // An object changed in place after a snapshot has a copy of its own in
    // the next one; the others are shared. Undo brings the object back as
    // it was and keeps the page's untouched objects themselves.
    void changedInPlaceIsNotShared_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change : {"moved", "one point nudged", "recoloured", "colour's spare field", "erased in part",
                                   "painted over", "picture replaced", "locked", "selected", "linked",
                                   "sound emptied"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void changedInPlaceIsNotShared()
    {
        QFETCH(QString, change);
        QRandomGenerator random(7);
        QList<FigureContainer *> page{stroke(random), stroke(random), pictureFilled(Qt::green, QPointF(100, 100)),
                                      stroke(random)};
        for (int k = 0; k < 20; ++k)
            static_cast<Pencil *>(page.first()->getBaseFigure(false))->MustAddPoint(QPointF(300 + 5 * k, 200));
        page.first()->setRect();
        const bool onPicture = change.contains(QLatin1String("picture")) || change == QLatin1String("painted over");
        const int target = onPicture ? 2 : 0;
        CUnDoReDo undo;
        undo.toStartPage(&page);
        const QList<QByteArray> before = recordsOf(page);

        PageEdit::aboutToChange(&page);
        FigureContainer *c = page.at(target);
        if (change == QLatin1String("moved"))
            c->toMove(15, -4);
        else if (change == QLatin1String("one point nudged"))
            // Within the frame: only the point's value tells the change.
            pencilOf(c)->SetPoint(5, pencilOf(c)->getPoint(5) + QPointF(0, 0.25));
        else if (change == QLatin1String("recoloured"))
            pencilOf(c)->setPenColor(Qt::magenta);
        else if (change == QLatin1String("colour's spare field"))
            // The same colour to the eye, but a lesson's stored colour keeps a
            // fifth field that a save writes back.
            pencilOf(c)->setPenColor(colourWithSpareField(pencilOf(c)->getPenColor(), 7));
        else if (change == QLatin1String("erased in part"))
            QVERIFY(eraseMiddle(c));
        else if (change == QLatin1String("painted over")) {
            QPainter painter(pictureOf(c));
            painter.fillRect(2, 2, 5, 5, Qt::red);
        } else if (change == QLatin1String("picture replaced")) {
            QImage other(8, 8, QImage::Format_ARGB32);
            other.fill(Qt::blue);
            static_cast<FillFigure *>(c->getBaseFigure(false))->getFillAttriObj()->setPicFillImage(other);
        } else if (change == QLatin1String("locked"))
            c->setLocked(true);
        else if (change == QLatin1String("linked"))
            c->setLinkAttri(2, QStringLiteral("other.cdf"), 3, QStringLiteral("Remember"));
        else if (change == QLatin1String("sound emptied"))
            c->setLinkSoundPath(QLatin1String(""));
        else
            c->setSelected(true);
        const QList<QByteArray> after = recordsOf(page);
        QVERIFY(after.at(target) != before.at(target));
        undo.toAddOneUnDoReDo(&page);

        const QList<FigureContainer *> first = undo.getSnapshot(0), second = undo.getSnapshot(1);
        QCOMPARE(recordsOf(first), before);
        QCOMPARE(recordsOf(second), after);
        for (int i = 0; i < page.size(); ++i) {
            if (i == target)
                QVERIFY(first.at(i) != second.at(i));
            else
                QCOMPARE(first.at(i), second.at(i));
        }

        const QList<FigureContainer *> objects = page;
        QVERIFY(!undo.toGetFront(&page)); // back at the page as found
        QCOMPARE(recordsOf(page), before);
        for (int i = 0; i < page.size(); ++i) {
            QVERIFY(!first.contains(page.at(i)));
            if (i != target)
                QCOMPARE(page.at(i), objects.at(i));
        }
        // Changing the restored object again touches neither snapshot.
        page.at(target)->toMove(100, 100);
        QCOMPARE(recordsOf(undo.getSnapshot(0)), before);
        QVERIFY(!undo.toGetNext(&page));
        QCOMPARE(recordsOf(page), after);
        QCOMPARE(recordsOf(undo.getSnapshot(1)), after);
        qDeleteAll(page);
    }

    // Objects that only changed their place in the page's order, or whose
    // neighbours came or went, still share their copies with the snapshot
    // before, and undo keeps them on the page rather than copying them back.
    void reorderedObjectsKeepTheirCopies_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change : {"one removed from the middle", "one added first", "one moved to the end",
                                   "order reversed", "every other one removed"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void reorderedObjectsKeepTheirCopies()
    {
        QFETCH(QString, change);
        QRandomGenerator random(23);
        QList<FigureContainer *> page = strokes(random, 40);
        CUnDoReDo undo;
        undo.toStartPage(&page);
        const QList<FigureContainer *> objects = page;
        PageEdit::aboutToChange(&page);
        const QList<FigureContainer *> first = undo.getSnapshot(0);
        QList<FigureContainer *> removed;
        if (change == QLatin1String("one removed from the middle")) {
            removed << page.takeAt(17);
        } else if (change == QLatin1String("one added first")) {
            page.prepend(stroke(random));
        } else if (change == QLatin1String("one moved to the end")) {
            page.move(3, int(page.size()) - 1);
        } else if (change == QLatin1String("order reversed")) {
            std::reverse(page.begin(), page.end());
        } else {
            for (int i = int(page.size()) - 1; i >= 0; i -= 2)
                removed << page.takeAt(i);
        }
        const QList<QByteArray> after = recordsOf(page);
        // Twice: the second comparison goes by the copies' digests.
        for (int n = 1; n <= 2; ++n) {
            undo.toAddOneUnDoReDo(&page);
            const QList<FigureContainer *> now = undo.getSnapshot(n);
            QCOMPARE(recordsOf(now), after);
            for (int i = 0; i < page.size(); ++i) {
                const qsizetype was = objects.indexOf(page.at(i));
                if (was >= 0)
                    QCOMPARE(now.at(i), first.at(was));
                else
                    QVERIFY(!first.contains(now.at(i)));
            }
        }
        qDeleteAll(removed);

        const QList<FigureContainer *> shown = page;
        QVERIFY(undo.toGetFront(&page));
        QVERIFY(!undo.toGetFront(&page)); // back at the page as found
        QCOMPARE(recordsOf(page), recordsOf(first));
        for (FigureContainer *c : std::as_const(page))
            QVERIFY(!first.contains(c));
        for (int i = 0; i < page.size(); ++i)
            if (shown.contains(objects.at(i)))
                QCOMPARE(page.at(i), objects.at(i));
        qDeleteAll(page);
    }

    // More changes than the store keeps: undoing as far as it goes shows the
    // page as it was thirty changes ago, photo included, never an empty page.
    void oldestKeptStateIsAsFarAsUndoGoes()
    {
        WiredBoard b;
        b.main.resize(1280, 800);
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        b.manager->toInsertOnePicObj(QPixmap::fromImage(photo), QPoint(40, 60));
        QCOMPARE(b.figures()->size(), 1);
        b.manager->Pencil_CallBack(true);
        const int strokes = 35;
        for (int i = 0; i < strokes; ++i)
            b.stroke(QPointF(500 + 10 * (i % 20), 100 + 12 * (i % 30)));
        QCOMPARE(b.figures()->size(), 1 + strokes);
        QCOMPARE(b.undoCount(), CUnDoReDo::MaxCount);
        int undos = 0;
        while (b.manager->getCanUnDo() && undos < 100) {
            b.manager->UnDo_CallBack();
            ++undos;
        }
        QCOMPARE(undos, CUnDoReDo::MaxCount - 1);
        // The oldest kept state: the photo and the strokes drawn before the
        // thirty changes still on record.
        QCOMPARE(b.figures()->size(), 1 + strokes - (CUnDoReDo::MaxCount - 1));
        QVERIFY(b.figures()->first()->isPhotoGraph());
        b.manager->UnDo_CallBack();
        QCOMPARE(b.figures()->size(), 1 + strokes - (CUnDoReDo::MaxCount - 1));
        QCOMPARE(b.manager->getUnDoReDo()->getIndex(), 0);
        while (b.manager->getCanReDo())
            b.manager->ReDo_CallBack();
        QCOMPARE(b.figures()->size(), 1 + strokes);
    }

    // On a page of 100,000 strokes a stroke's snapshot, an undo and a redo
    // each take a fraction of the copying of the page, and the memory they
    // add is far below one copy of the page per step.
    void denseLongPageStepsAreCheap()
    {
        TPageAttr dense(Qt::white);
        DensePage::fill(&dense, 100000, 20, DensePage::Kind::Handwriting);
        QList<FigureContainer *> &page = *dense.getFCList();
        CUnDoReDo undo;
        const double found = residentMiB();
        QVERIFY(found > 0);
        undo.toStartPage(&page); // the page as it was found: shared, not copied
        const double before = residentMiB();
        QVERIFY2(before - found < 2, qPrintable(QStringLiteral("the floor took %1 MiB").arg(before - found)));

        QRandomGenerator random(11);
        double worstAdd = 0, worstUndo = 0, worstRedo = 0;
        for (int i = 0; i < 12; ++i) {
            page << stroke(random);
            const double t = cpuSeconds();
            undo.toAddOneUnDoReDo(&page);
            worstAdd = qMax(worstAdd, cpuSeconds() - t);
        }
        for (int i = 0; i < 12; ++i) {
            const double t = cpuSeconds();
            undo.toGetFront(&page);
            worstUndo = qMax(worstUndo, cpuSeconds() - t);
        }
        const double grown = residentMiB() - before;
        // The strokes that were on the page are held once for all states.
        const QList<FigureContainer *> floor = undo.getSnapshot(0), last = undo.getSnapshot(12);
        QCOMPARE(last.size(), 100012);
        QCOMPARE(undo.sharedWithPage(), 100000);
        for (int k = 0; k < floor.size(); ++k)
            QVERIFY(floor.at(k) == last.at(k) && floor.at(k) == page.at(k));
        for (int i = 0; i < 12; ++i) {
            const double t = cpuSeconds();
            undo.toGetNext(&page);
            worstRedo = qMax(worstRedo, cpuSeconds() - t);
        }
        QCOMPARE(page.size(), 100012);
        qInfo("worst snapshot %.3f s, undo %.3f s, redo %.3f s of processor time; grew %.1f MiB", worstAdd,
              worstUndo, worstRedo, grown);
        QVERIFY2(worstAdd < 0.5, qPrintable(QString::number(worstAdd)));
        QVERIFY2(worstUndo < 0.5, qPrintable(QString::number(worstUndo)));
        QVERIFY2(worstRedo < 0.5, qPrintable(QString::number(worstRedo)));
        QVERIFY2(grown < 40, qPrintable(QStringLiteral("grew by %1 MiB").arg(grown)));
        QCOMPARE(CUnDoReDo::restartsAfterUnannouncedChange(), 0);
    }

    // On the board, a press of the selection tool or the object eraser away
    // from every object of a page of 100,000 strokes changes nothing, so it
    // copies nothing; a click on one stroke copies it and those above it.
    void pressOnADensePageCopiesOnlyWhatChanges_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("onAStroke");
        QTest::newRow("selection, away from the strokes") << QStringLiteral("select") << false;
        QTest::newRow("object eraser, away from the strokes") << QStringLiteral("object eraser") << false;
        QTest::newRow("selection, on the topmost stroke") << QStringLiteral("select") << true;
    }
    void pressOnADensePageCopiesOnlyWhatChanges()
    {
        QFETCH(QString, tool);
        QFETCH(bool, onAStroke);
        WiredBoard b;
        b.main.resize(1600, 1000);
        TPageAttr *page = b.manager->getBoardPageAttri();
        DensePage::fill(page, 100000, 20, DensePage::Kind::Handwriting);
        // Found so, as a page opened is.
        CUnDoReDo *undo = b.manager->getUnDoReDo();
        undo->toStartPage(page->getFCList());
        QCOMPARE(undo->sharedWithPage(), 100000);
        if (tool == QLatin1String("select"))
            b.manager->Select_CallBack();
        else
            b.manager->ObjectEraser_CallBack();
        // A point on the last stroke (drawn on top), or one beyond them all.
        const QPointF at = onAStroke ? pencilOf(b.figures()->last())->getPoint(10) : QPointF(1590, 990);
        const double memory = residentMiB();
        const double cpu = cpuSeconds();
        b.click(at);
        const double spent = cpuSeconds() - cpu;
        const double grown = residentMiB() - memory;
        qInfo("%.1f MiB more, %.3f s of processor time", grown, spent);
        QCOMPARE(undo->sharedWithPage(), onAStroke ? 99999 : 100000);
        // A copy of the page takes over 50 MiB; the board's first press may
        // set up a little of its own.
        QVERIFY2(grown < 10, qPrintable(QStringLiteral("grew by %1 MiB").arg(grown)));
        QCOMPARE(CUnDoReDo::restartsAfterUnannouncedChange(), 0);
    }

    // The page as found is shared until the editing code announces a change
    // (here through selecting and erasing, as the tools do): then it is
    // copied, and undo brings back the objects as they were found.
    void announcedChangeCopiesThePageFirst_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("selected and moved") << QStringLiteral("selected");
        QTest::newRow("erased in part") << QStringLiteral("erased");
        QTest::newRow("page cleared") << QStringLiteral("cleared");
    }
    void announcedChangeCopiesThePageFirst()
    {
        QFETCH(QString, change);
        const int restarts = CUnDoReDo::restartsAfterUnannouncedChange();
        QRandomGenerator random(31);
        TPageAttr board(Qt::white);
        QList<FigureContainer *> &page = *board.getFCList();
        page << strokes(random, 6);
        for (int k = 0; k < 20; ++k)
            pencilOf(page.first())->MustAddPoint(QPointF(300 + 5 * k, 200));
        page.first()->setRect();
        CUnDoReDo undo;
        undo.toStartPage(&page);
        const QList<QByteArray> found = recordsOf(page);
        // Strokes added, one undone and redone: still shared.
        page << stroke(random);
        undo.toAddOneUnDoReDo(&page);
        page << stroke(random);
        undo.toAddOneUnDoReDo(&page);
        QVERIFY(undo.toGetFront(&page));
        QVERIFY(!undo.toGetNext(&page));
        QCOMPARE(undo.sharedWithPage(), 6);
        const QList<QByteArray> written = recordsOf(page);

        if (change == QLatin1String("selected")) {
            page.first()->setSelected(true);
            QCOMPARE(undo.sharedWithPage(), 0);
            page.first()->toMove(40, 12);
        } else if (change == QLatin1String("erased")) {
            QVERIFY(eraseMiddle(page.first()));
            QCOMPARE(undo.sharedWithPage(), 0);
        } else {
            board.CleanPage(true);
            QCOMPARE(undo.sharedWithPage(), 0);
            QVERIFY(page.isEmpty());
        }
        undo.toAddOneUnDoReDo(&page);
        const QList<QByteArray> changed = recordsOf(page);
        QVERIFY(changed != written);
        QVERIFY(undo.toGetFront(&page));
        QCOMPARE(recordsOf(page), written);
        QVERIFY(undo.toGetFront(&page));
        QVERIFY(!undo.toGetFront(&page));
        QCOMPARE(recordsOf(page), found);
        while (undo.toGetNext(&page)) {
        }
        QCOMPARE(recordsOf(page), changed);
        QCOMPARE(CUnDoReDo::restartsAfterUnannouncedChange(), restarts);
    }

    // A change of the page background is recorded for the page: no object is
    // copied for it, whether the page's strokes are still shared with it or
    // were copied once already, and every step back or forward brings the
    // background back with the page colour of every stroke.
    void backgroundChangeCopiesNoObject_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("sharedWithPage");
        QTest::newRow("strokes as found") << 2000 << true;
        QTest::newRow("strokes after a picture, copied once") << 2000 << false;
        QTest::newRow("100,000 strokes as found") << 100000 << true;
    }
    void backgroundChangeCopiesNoObject()
    {
        QFETCH(int, count);
        QFETCH(bool, sharedWithPage);
        WiredBoard b;
        TPageAttr *page = b.manager->getBoardPageAttri();
        if (!sharedWithPage)
            page->getFCList()->append(photograph(Qt::cyan, QPointF(40, 40)));
        TPageAttr filled(Qt::white);
        DensePage::fill(&filled, count, 20, DensePage::Kind::Handwriting);
        page->getFCList()->append(*filled.getFCList());
        filled.getFCList()->clear();
        // Every stroke takes the page colour of a white page, as drawn on it.
        CFillAttributeClass white;
        white.setFillStyle(1);
        white.setColorFillColor(Qt::white);
        page->toSetFillAttri(&white);
        CUnDoReDo *undo = b.manager->getUnDoReDo();
        undo->toStartPage(page);
        const qsizetype copies = undo->keptCopies();
        QCOMPARE(copies, sharedWithPage ? 0 : count + 1);

        const auto colourOf = [](int step) { return QColor::fromHsv((step * 37) % 360, 120, 240); };
        const auto strokesTake = [&](const QColor &colour) {
            int taking = 0;
            for (FigureContainer *c : std::as_const(*page->getFCList()))
                if (Pencil *p = pencilOf(c))
                    taking += p->getPageBackColor() == colour && p->getAntiColor() ? 1 : 0;
            return taking == count;
        };
        const double memory = residentMiB();
        constexpr int kSteps = 30;
        for (int step = 0; step < kSteps; ++step) {
            CFillAttributeClass fill;
            fill.setFillStyle(1);
            fill.setColorFillColor(colourOf(step));
            b.manager->toSetPageFill(&fill);
        }
        const double grown = residentMiB() - memory;
        qInfo("%d background changes added %.1f MiB", kSteps, grown);
        QCOMPARE(undo->keptCopies(), copies);
        QCOMPARE(undo->sharedWithPage(), sharedWithPage ? count : 0);
        QVERIFY(strokesTake(colourOf(kSteps - 1)));
        const QList<QByteArray> changed = recordsOf(*page->getFCList());
        // A copy of the page of 100,000 strokes takes over 50 MiB.
        QVERIFY2(grown < 20, qPrintable(QStringLiteral("grew by %1 MiB").arg(grown)));

        b.manager->UnDo_CallBack();
        QCOMPARE(page->getFillAttri()->getColorFillColor(), colourOf(kSteps - 2));
        QVERIFY(strokesTake(colourOf(kSteps - 2)));
        while (b.manager->getCanUnDo())
            b.manager->UnDo_CallBack();
        // The oldest change left the store: undo goes back to the page
        // before the changes kept, the first of them undone.
        QCOMPARE(undo->getIndex(), 0);
        QCOMPARE(page->getFillAttri()->getColorFillColor(), colourOf(0));
        QVERIFY(strokesTake(colourOf(0)));
        while (b.manager->getCanReDo())
            b.manager->ReDo_CallBack();
        QCOMPARE(recordsOf(*page->getFCList()), changed);
        QCOMPARE(page->getFillAttri()->getColorFillColor(), colourOf(kSteps - 1));
        QCOMPARE(undo->keptCopies(), copies);
    }

    // A few background changes within the history's reach: undoing them all
    // brings back the page as found, record for record.
    void backgroundUndoneToThePageAsFound()
    {
        WiredBoard b;
        TPageAttr *page = b.manager->getBoardPageAttri();
        QRandomGenerator random(5);
        page->getFCList()->append(strokes(random, 40));
        CFillAttributeClass white;
        white.setFillStyle(1);
        white.setColorFillColor(Qt::white);
        page->toSetFillAttri(&white);
        CUnDoReDo *undo = b.manager->getUnDoReDo();
        undo->toStartPage(page);
        const QList<QByteArray> found = recordsOf(*page->getFCList());
        b.manager->Pencil_CallBack(true);
        b.stroke(QPointF(300, 300));
        for (QColor colour : {QColor(Qt::black), QColor(Qt::darkGreen)}) {
            CFillAttributeClass fill;
            fill.setFillStyle(1);
            fill.setColorFillColor(colour);
            b.manager->toSetPageFill(&fill);
        }
        b.stroke(QPointF(400, 200));
        const QList<QByteArray> last = recordsOf(*page->getFCList());
        QCOMPARE(undo->sharedWithPage(), 40);
        while (b.manager->getCanUnDo())
            b.manager->UnDo_CallBack();
        QCOMPARE(recordsOf(*page->getFCList()), found);
        QCOMPARE(page->getFillAttri()->getColorFillColor(), QColor(Qt::white));
        while (b.manager->getCanReDo())
            b.manager->ReDo_CallBack();
        QCOMPARE(recordsOf(*page->getFCList()), last);
        QCOMPARE(page->getFillAttri()->getColorFillColor(), QColor(Qt::darkGreen));
    }

    // A change of the page as a whole is one step of its own, kept for the
    // page: the store copies no object for it, undo brings back the page as
    // it was (its saved record, byte for byte) and redo the page after it.
    // Cancelling takes the page's background objects away in the same step,
    // and copies only from the first of them on.
    void pageLevelStep_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("backgroundObjectAt");
        QTest::addColumn<int>("stillShared");
        QTest::newRow("background") << QStringLiteral("background") << -1 << 300;
        QTest::newRow("cancel background") << QStringLiteral("cancel") << -1 << 300;
        QTest::newRow("cancel background, an object of it") << QStringLiteral("cancel") << 250 << 250;
    }
    void pageLevelStep()
    {
        QFETCH(QString, step);
        QFETCH(int, backgroundObjectAt);
        QFETCH(int, stillShared);
        WiredBoard b;
        TPageAttr *page = b.manager->getBoardPageAttri();
        QRandomGenerator random(17);
        QList<FigureContainer *> *list = page->getFCList();
        list->append(strokes(random, 300));
        if (backgroundObjectAt >= 0)
            list->at(backgroundObjectAt)->setBackground(true);
        list->append(photograph(Qt::cyan, QPointF(60, 60)));
        list->append(pictureFilled(Qt::magenta, QPointF(300, 200)));
        list->append(strokes(random, 5));
        CFillAttributeClass yellow;
        yellow.setFillStyle(2);
        yellow.setColorFillColor(Qt::yellow);
        page->toSetFillAttri(&yellow);
        const auto saved = [page] { return DensePage::record(page); };
        CUnDoReDo *undo = b.manager->getUnDoReDo();
        undo->toStartPage(page);
        b.manager->Pencil_CallBack(true);
        b.stroke(QPointF(500, 400));
        const QByteArray before = saved();
        const int count = undo->getCount();
        const int restarts = CUnDoReDo::restartsAfterUnannouncedChange();
        const qsizetype copies = undo->keptCopies();
        QCOMPARE(undo->sharedWithPage(), 300);

        if (step == QLatin1String("background")) {
            CFillAttributeClass green;
            green.setFillStyle(1);
            green.setColorFillColor(Qt::darkGreen);
            b.manager->toSetPageFill(&green);
        } else {
            b.manager->CancelBackground_CallBack();
        }
        const QByteArray after = saved();
        QVERIFY(after != before);
        QCOMPARE(undo->getCount(), count + 1);
        QCOMPARE(undo->getIndex(), count);
        QCOMPARE(undo->sharedWithPage(), stillShared);
        // Only the objects from a removed one on to the end of the shared
        // run are copied, once for every snapshot.
        QCOMPARE(undo->keptCopies(), copies + (300 - stillShared));

        b.manager->UnDo_CallBack();
        QCOMPARE(undo->getIndex(), count - 1);
        QCOMPARE(saved(), before);
        b.manager->ReDo_CallBack();
        QCOMPARE(saved(), after);
        b.manager->UnDo_CallBack();
        b.manager->UnDo_CallBack();
        b.manager->ReDo_CallBack();
        QCOMPARE(saved(), before);
        QCOMPARE(CUnDoReDo::restartsAfterUnannouncedChange(), restarts);
    }

    // A drag of the page or a zoom moves every object, but alike: the step
    // after it keeps no copy of them, only the page's steps, taken again on
    // the copy from before the first. Every state comes back exact.
    void pageMoveAndZoomKeepNoCopies_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("drag") << QStringLiteral("drag");
        QTest::newRow("zoom in") << QStringLiteral("in");
        QTest::newRow("zoom out") << QStringLiteral("out");
        QTest::newRow("zoom in, restore page") << QStringLiteral("restore");
    }
    void pageMoveAndZoomKeepNoCopies()
    {
        QFETCH(QString, gesture);
        WiredBoard b;
        TPageAttr *page = b.manager->getBoardPageAttri();
        QRandomGenerator random(23);
        QList<FigureContainer *> *list = page->getFCList();
        list->append(strokes(random, 300));
        list->append(photograph(Qt::cyan, QPointF(60, 60)));
        list->append(pictureFilled(Qt::magenta, QPointF(300, 200)));
        const auto saved = [page] { return DensePage::record(page); };
        CUnDoReDo *undo = b.manager->getUnDoReDo();
        undo->toStartPage(page);
        QList<QByteArray> states{saved()};
        auto write = [&](int i) {
            b.manager->Pencil_CallBack(true);
            b.stroke(QPointF(200 + 90 * i, 450));
            states << saved();
        };
        std::function<void(const QString &)> act = [&](const QString &what) {
            if (what == QLatin1String("drag")) {
                b.manager->MovePage_CallBack();
                b.stroke(QPointF(400, 300));
            } else if (what == QLatin1String("restore")) {
                act(QStringLiteral("in"));
                act(QStringLiteral("in"));
                b.manager->RestorePage_CallBack();
                // Restore Page is a step of its own.
                states << saved();
            } else {
                if (what == QLatin1String("in"))
                    b.manager->EnlargePage_CallBack();
                else
                    b.manager->NarrowPage_CallBack();
                b.click(QPointF(500, 350));
            }
        };
        write(0);
        const qsizetype objects = list->size();
        const qsizetype before = undo->keptCopies();
        const int shared = undo->sharedWithPage();
        QCOMPARE(shared, 300);
        act(gesture);
        if (gesture != QLatin1String("restore"))
            QVERIFY(saved() != states.last());
        write(1);
        // Restoring the page brings most objects back as they were: those
        // are shared with their state before, and the rest copied.
        const bool restore = gesture == QLatin1String("restore");
        if (!restore) {
            // The strokes the history shared with the page were copied
            // once, as the gesture began; the stroke after it copied itself
            // alone.
            QCOMPARE(undo->keptCopies(), before + shared + 1);
            QVERIFY(undo->replayedObjects() >= objects);
        }
        act(gesture);
        write(2);
        if (!restore)
            QCOMPARE(undo->keptCopies(), before + shared + 2);

        for (int i = int(states.size()) - 2; i >= 0; --i) {
            b.manager->UnDo_CallBack();
            QVERIFY2(saved() == states.at(i), qPrintable(QStringLiteral("undone to %1").arg(i)));
        }
        for (int i = 1; i < states.size(); ++i) {
            b.manager->ReDo_CallBack();
            QVERIFY2(saved() == states.at(i), qPrintable(QStringLiteral("redone to %1").arg(i)));
        }
    }

    // A change announced for one object copies that object and those after
    // it in the shared run; those before it stay shared, and undo still
    // brings back the page as found. An object the run does not hold (a
    // copy, one added since) copies nothing.
    void namedChangeCopiesFromThatObjectOn_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("stillShared");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("fourth selected") << QStringLiteral("select 3") << 3 << false;
        QTest::newRow("first moved") << QStringLiteral("move 0") << 0 << false;
        QTest::newRow("last erased in part") << QStringLiteral("erase 5") << 5 << false;
        QTest::newRow("from the last to the third") << QStringLiteral("descending") << 2 << false;
        QTest::newRow("the one added since") << QStringLiteral("select added") << 6 << false;
        QTest::newRow("a copy of the second") << QStringLiteral("select copy") << 6 << false;
        QTest::newRow("the fifth removed") << QStringLiteral("remove 4") << 4 << false;
        // A change nobody announced is still found, before or after the run
        // was cut.
        QTest::newRow("second moved unannounced, the fourth named")
            << QStringLiteral("unannounced 1, select 3") << 3 << true;
        QTest::newRow("fifth moved unannounced, then named") << QStringLiteral("unannounced 4, select 4") << 4
                                                              << true;
    }
    void namedChangeCopiesFromThatObjectOn()
    {
        QFETCH(QString, change);
        QFETCH(int, stillShared);
        QFETCH(bool, restarts);
        QRandomGenerator random(43);
        QList<FigureContainer *> page = strokes(random, 6);
        CUnDoReDo undo;
        undo.toStartPage(&page);
        const QList<QByteArray> found = recordsOf(page);
        page << stroke(random);
        undo.toAddOneUnDoReDo(&page);
        const QList<QByteArray> written = recordsOf(page);
        const int restartsBefore = CUnDoReDo::restartsAfterUnannouncedChange();
        QCOMPARE(undo.sharedWithPage(), 6);

        QScopedPointer<FigureContainer> copy(page.at(1)->Clone());
        for (const QString &step : change.split(QStringLiteral(", "))) {
            const int at = step.section(QLatin1Char(' '), -1).toInt();
            if (step.startsWith(QLatin1String("select added")))
                page.last()->setSelected(true);
            else if (step.startsWith(QLatin1String("select copy")))
                copy->setSelected(true);
            else if (step.startsWith(QLatin1String("select")))
                page.at(at)->setSelected(true);
            else if (step.startsWith(QLatin1String("move")))
                page.at(at)->toMove(11, -4);
            else if (step.startsWith(QLatin1String("erase")))
                QVERIFY(eraseMiddle(page.at(at)));
            else if (step.startsWith(QLatin1String("remove"))) {
                PageEdit::aboutToChange(page.at(at));
                delete page.takeAt(at);
            } else if (step.startsWith(QLatin1String("unannounced"))) {
                // A change of the points alone, as code that forgot to say
                // so would make.
                pencilOf(page.at(at))->toMove(3, 3);
            } else if (step == QLatin1String("descending")) {
                for (int i = 5; i >= 2; --i)
                    page.at(i)->setSelected(true);
            }
        }
        QCOMPARE(undo.sharedWithPage(), stillShared);
        // Only the part that is still shared is shared, and it is the page's.
        for (int i = 0; i < undo.getCount(); ++i) {
            const QList<FigureContainer *> kept = undo.getSnapshot(i);
            for (int k = 0; k < kept.size(); ++k)
                QCOMPARE(kept.at(k) == page.value(k), k < stillShared);
        }
        if (!restarts) {
            QCOMPARE(recordsOf(undo.getSnapshot(0)), found);
            QCOMPARE(recordsOf(undo.getSnapshot(1)), written);
        }
        // A move by nothing is no change.
        page.first()->toMove(0, 0);
        QCOMPARE(undo.sharedWithPage(), stillShared);

        if (restarts)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Undo: ")));
        undo.toAddOneUnDoReDo(&page);
        const QList<QByteArray> changed = recordsOf(page);
        QCOMPARE(CUnDoReDo::restartsAfterUnannouncedChange(), restartsBefore + (restarts ? 1 : 0));
        if (restarts) {
            QVERIFY(!undo.getCanUnDo());
            QCOMPARE(recordsOf(undo.getSnapshot(0)), changed);
            qDeleteAll(page);
            return;
        }
        QVERIFY(undo.toGetFront(&page));
        QCOMPARE(recordsOf(page), written);
        QVERIFY(!undo.toGetFront(&page));
        QCOMPARE(recordsOf(page), found);
        QVERIFY(undo.toGetNext(&page));
        QVERIFY(!undo.toGetNext(&page));
        QCOMPARE(recordsOf(page), changed);
        qDeleteAll(page);
    }

    // A change that nothing announced is found by the head's digest: the
    // history starts again from the page as it is, so that undo can never
    // show a state that was not there, and nothing on the page is lost.
    void unannouncedChangeStartsTheHistoryAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("then");
        for (const char *then : {"recorded", "undone", "announced"}) {
            QTest::addRow("moved, then %s", then) << QStringLiteral("moved") << QString::fromLatin1(then);
            QTest::addRow("removed, then %s", then) << QStringLiteral("removed") << QString::fromLatin1(then);
            QTest::addRow("swapped, then %s", then) << QStringLiteral("swapped") << QString::fromLatin1(then);
        }
    }
    void unannouncedChangeStartsTheHistoryAgain()
    {
        QFETCH(QString, change);
        QFETCH(QString, then);
        QRandomGenerator random(37);
        QList<FigureContainer *> page = strokes(random, 5);
        CUnDoReDo undo;
        undo.toStartPage(&page);
        page << stroke(random);
        undo.toAddOneUnDoReDo(&page);
        const int restarts = CUnDoReDo::restartsAfterUnannouncedChange();
        if (change == QLatin1String("moved"))
            pencilOf(page.at(2))->toMove(7, 7);
        else if (change == QLatin1String("removed"))
            delete page.takeAt(1);
        else
            page.swapItemsAt(0, 3);
        const QList<QByteArray> now = recordsOf(page);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Undo: ")));
        if (then == QLatin1String("recorded"))
            undo.toAddOneUnDoReDo(&page);
        else if (then == QLatin1String("undone"))
            QVERIFY(!undo.toGetFront(&page));
        else
            PageEdit::aboutToChange(&page);
        QCOMPARE(CUnDoReDo::restartsAfterUnannouncedChange(), restarts + 1);
        QCOMPARE(recordsOf(page), now);
        QVERIFY(!undo.getCanUnDo());
        QVERIFY(undo.holdsHistoryOf(&page));
        QCOMPARE(recordsOf(undo.getSnapshot(0)), now);
        qDeleteAll(page);
    }

    // A page list deleted while its history shares it leaves nothing behind
    // that refers to it.
    void deletedPageIsForgotten()
    {
        QRandomGenerator random(41);
        auto *board = new TPageAttr(Qt::white);
        *board->getFCList() << strokes(random, 3);
        const QList<FigureContainer *> *list = board->getFCList();
        CUnDoReDo undo;
        undo.toStartPage(board->getFCList());
        QVERIFY(undo.holdsHistoryOf(list));
        delete board;
        QVERIFY(!undo.holdsHistoryOf(list));
        QCOMPARE(undo.getCount(), 0);
        QCOMPARE(undo.sharedWithPage(), 0);
        // No store shares a page any more: announcing is one load again.
        QCOMPARE(PageEdit::detail::sharing.load(), 0);
        PageEdit::aboutToChange(); // nothing left to copy from
    }
};

QTEST_MAIN(TestUndoSharing)
#include "tst_undosharing.moc"
