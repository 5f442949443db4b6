/*
 * Checks that a page of drawn objects and its log of work records can be stored, read back, cloned
 * and replayed with the same outcome. Most tests build a page or a bare list of containers, run
 * page calls or work records on it, and compare the result either field by field or through its
 * serialized bytes. Records address objects by their position in the list, so many cases also pass
 * positions outside it. Tests that work on a bare list free its containers themselves, while
 * containers appended to a page are left to that page. The tests share no state, so they do not
 * depend on the order they run in.
 */
#include "DocTestPages.h"

#include "document/CWorkEraser.h"
#include "document/CWorkObject.h"
#include "document/CWorkPage.h"
#include "document/TPageAttr.h"

#include "document/CCommonUse.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace DocTest;

namespace {

// A container that notes the moves and extends it receives and can pose as
// a protractor or a label tool, so that replays can be checked call by call.
class ProbeContainer : public FigureContainer
{
public:
    // The frame is computed here so that a test can read its size straight after construction, as
    // mirrorExtends does.
    explicit ProbeContainer(BaseFigure *figure, bool protractor = false, bool labelTool = false)
        : FigureContainer(figure), m_protractor(protractor), m_labelTool(labelTool)
    {
        setRect();
    }
    // The call is noted before it is passed on, so if the base class moves or extends again from
    // inside, the outer call still comes first in the list.
    void toMove(float dx, float dy) override
    {
        calls << QStringLiteral("move %1 %2").arg(dx).arg(dy);
        FigureContainer::toMove(dx, dy);
    }
    void toExtend(float dx, float dy) override
    {
        calls << QStringLiteral("extend %1 %2").arg(dx).arg(dy);
        FigureContainer::toExtend(dx, dy);
    }
    bool isProtractor() override { return m_protractor; }
    bool isLabelTool() override { return m_labelTool; }
    // Calls in the order received, as text such as "extend -80 0". Whole numbers print without
    // decimals, which lets tests compare with plain strings.
    QStringList calls;

private:
    bool m_protractor;
    bool m_labelTool;
};

// A stroke whose unrotated frame (4 px margin included in the corners, not in
// the frame rectangle) is `width` wide.
Pencil *frameOfWidth(double width)
{
    // A width of 40 gives points at x = 100, 120 and 140, while y runs from 100 to 120 whatever
    // the width is.
    return makePencil({QPointF(100, 100), QPointF(100 + width / 2, 110), QPointF(100 + width, 120)});
}

QPointF topLeft(FigureContainer *fc)
{
    return fc->getMySizeRect1().topLeft();
}

} // namespace

// Qt Test runs the private slots as test functions in the order declared. A slot ending in _data
// is not a test itself: it fills the table whose rows the slot of the same name then runs through,
// one call per row.
class TestPageLog : public QObject
{
    Q_OBJECT
private slots:
    void newPage();
    void pictureBackgroundFromFile();
    void playbackListsKeptOrDropped();
    void zoomLabels_data();
    void zoomLabels();
    void zoomBackToScale();
    void cleaning();
    void pageRecordRoundTrip();
    void pictureBackgroundStoredTwice();
    void unknownContainerIdEndsTheList();

    void logOfEveryKindReadsBack();
    void emptyLogIsOneCount();
    void replayOfReadLogMatchesOriginal();
    void replayTwiceAndClone();

    void replayIgnoresUnknownPositions_data();
    void replayIgnoresUnknownPositions();
    void deleteChecksPosition();
    void restackAndReplace();
    void groupAndUngroup();
    void mirrorExtends_data();
    void mirrorExtends();
    void backgroundOrder_data();
    void backgroundOrder();
    void align();
    void eraserStamps_data();
    void eraserStamps();
    void eraserKinds();
    void pageRecords();
};

void TestPageLog::newPage()
{
    TPageAttr page(Qt::white);
    // The default name is the time of creation, so the pattern can check its shape but not its
    // value.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                .match(page.getPageName()).hasMatch());
    QCOMPARE(page.getZoomScaleValue(), 1.0f);
    QCOMPARE(page.getZoomScale(), QStringLiteral("100%"));
    QVERIFY(page.getImageBKBmp() == nullptr);
    QCOMPARE(page.getFillAttri()->getFillStyle(), 1);
    QCOMPARE(page.getFillAttri()->getColorFillColor(), QColor(Qt::white));
}

void TestPageLog::pictureBackgroundFromFile()
{
    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::darkBlue);
    QVERIFY(picture.save(dir.filePath("bg.png")));
    TPageAttr page(Qt::white, dir.filePath("bg.png"));
    QVERIFY(page.getImageBKBmp() != nullptr);
    // This compares pointers: the page and its fill attribute must share one image object, not
    // hold equal copies.
    QCOMPARE(page.getImageBKBmp(), page.getFillAttri()->getPicFillImage());
    QCOMPARE(page.getFillAttri()->getFillStyle(), 1);
    // The picture is centred on the screen by integer division. On a screen 1920 wide, a picture
    // 40 wide starts at x = (1920 - 40) / 2 = 940.
    QCOMPARE(page.getBKPosition(), QPoint((CCommonUse::getScreenWidth() - 40) / 2,
                                          (CCommonUse::getScreenHeight() - 30) / 2));
    // A path that cannot be loaded must still give a usable page, just without a picture.
    TPageAttr missing(Qt::white, dir.filePath("none.png"));
    QVERIFY(missing.getImageBKBmp() == nullptr);
}

void TestPageLog::playbackListsKeptOrDropped()
{
    TPageAttr page(Qt::white);
    FigureContainer *drawn = makeLine(10, 10);
    page.getPlayBackLabelFCList()->append(drawn);
    page.getPlayAnmtLabelFCList()->append(makeLine(10, 60));
    // Saving hands the playback containers over to the page's main list as the same objects, and
    // logs a create record for them. The record's figure is compared by bytes, so it has to match
    // the drawn container in content.
    page.toSavePlayLabelFCList();
    QVERIFY(page.getPlayBackLabelFCList()->isEmpty());
    QCOMPARE(page.getFCList()->size(), 1);
    QCOMPARE(page.getFCList()->at(0), drawn);
    QCOMPARE(page.getPlayWorkList()->size(), 1);
    QCOMPARE(page.getPlayWorkList()->at(0)->getWorkId(), qint16(CBasicWork::WorkCreate));
    QCOMPARE(bytesOf(static_cast<CWorkCreate *>(page.getPlayWorkList()->at(0))->getFigure()),
             bytesOf(drawn));
    // The animation list is dropped rather than kept: its container does not reach the main list,
    // which stays at one entry.
    page.toClearAnmtLabelFCList();
    QVERIFY(page.getPlayAnmtLabelFCList()->isEmpty());
    QCOMPARE(page.getFCList()->size(), 1);
}

void TestPageLog::zoomLabels_data()
{
    QTest::addColumn<bool>("in");
    QTest::addColumn<QStringList>("labels");
    // The expected answer of each zoom call, which tells whether a further step is possible. The
    // third call still changes the scale but answers false because it reaches the limit; the
    // fourth answers false and changes nothing.
    QTest::addColumn<QList<bool>>("more");
    QTest::newRow("in") << true << QStringList{"150%", "200%", "300%", "300%"}
                        << QList<bool>{true, true, false, false};
    QTest::newRow("out") << false << QStringList{"75%", "50%", "25%", "25%"}
                         << QList<bool>{true, true, false, false};
}

void TestPageLog::zoomLabels()
{
    QFETCH(bool, in);
    QFETCH(QStringList, labels);
    QFETCH(QList<bool>, more);
    TPageAttr page(Qt::white);
    for (int i = 0; i < labels.size(); ++i) {
        const bool answer = in ? page.ZoomInForPoint(QPointF(10, 10)) : page.ZoomOutForPoint(QPointF(10, 10));
        QCOMPARE(answer, more.at(i));
        QCOMPARE(page.getZoomScale(), labels.at(i));
    }
    // The label is not the scale times 100. Three effective steps in double the scale from 1 to 8
    // while the label reads 300%, and three steps out end at 0.125 while it reads 25%.
    QCOMPARE(page.getZoomScaleValue(), in ? 8.0f : 0.125f);
}

void TestPageLog::zoomBackToScale()
{
    TPageAttr page(Qt::white);
    page.getFCList()->append(makeLine(50, 60));
    page.getFCList()->append(makeLine(200, 120, 8));
    // The page's list takes the tool; the pointer is kept only to look at its frame at the end.
    FigureContainer *tool = new ProbeContainer(frameOfWidth(40), false, true);
    page.getFCList()->append(tool);
    QList<QRectF> before;
    for (FigureContainer *fc : *page.getFCList())
        before << fc->getMySizeRect1();

    // A page move comes before the zooms, so the way back has to undo a shift as well as two
    // scalings about a point that is not the origin.
    page.PageMove(30, 0, true);
    page.ZoomInForPoint(QPointF(100, 50));
    page.ZoomInForPoint(QPointF(100, 50));
    QCOMPARE(page.getZoomScaleValue(), 4.0f);
    // The argument is the scale to arrive at, not a factor: from 4, passing 1 gives 1. Both
    // offsets have to return to zero with it.
    page.ZoomScaleMultiple(1.0f);

    QCOMPARE(page.getZoomScaleValue(), 1.0f);
    QCOMPARE(page.getPageOffset(), QPointF(0, 0));
    QCOMPARE(page.getOriginOffset(), QPointF(0, 0));
    // Only the two ordinary lines are compared here. The small tolerance leaves room for rounding
    // gathered while their coordinates were moved, scaled up and scaled down again.
    for (int i = 0; i < 2; ++i) {
        const QRectF now = page.getFCList()->at(i)->getMySizeRect1();
        QVERIFY2(qAbs(now.x() - before.at(i).x()) < 0.05 && qAbs(now.y() - before.at(i).y()) < 0.05
                     && qAbs(now.width() - before.at(i).width()) < 0.05
                     && qAbs(now.height() - before.at(i).height()) < 0.05,
                 qPrintable(QStringLiteral("container %1 not restored").arg(i)));
    }
    // The label tool never moved with the page.
    QCOMPARE(tool->getMySizeRect1(), before.at(2));
}

void TestPageLog::cleaning()
{
    TPageAttr page(Qt::white);
    FigureContainer *bg = makeLine(10, 10);
    bg->setBackground(true);
    page.getFCList()->append(bg);
    page.getFCList()->append(makeLine(10, 50));
    page.getLabelFCList()->append(makeLine(10, 90));
    page.getFCList()->at(1)->setSelected(true);
    page.getLabelFCList()->at(0)->setSelected(true);
    // A single call with selector 7 has to clear the selection in both the main list and the label
    // list.
    page.CleanSelect(7);
    QVERIFY(!page.getFCList()->at(1)->getSelected());
    QVERIFY(!page.getLabelFCList()->at(0)->getSelected());

    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    page.setImageBKBmp(picture, QPoint(3, 4));
    QVERIFY(page.getImageBKBmp() != nullptr);
    // With false, background objects survive, while ordinary objects, the label list and the
    // background picture go. With true, the background objects are removed too.
    page.CleanPage(false);
    QCOMPARE(page.getFCList()->size(), 1);
    QCOMPARE(page.getFCList()->at(0), bg);
    QVERIFY(page.getLabelFCList()->isEmpty());
    QVERIFY(page.getImageBKBmp() == nullptr);
    page.CleanPage(true);
    QVERIFY(page.getFCList()->isEmpty());

    // Selector 6 names no list: nothing is drawn.
    page.getFCList()->append(makeLine(2, 8));
    // The canvas and the blank image need the same size, format and fill, since QImage equality
    // compares all of these and a mismatch would fail the test for the wrong reason.
    QImage canvas(64, 64, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    page.toDrawElement(&painter, 6, nullptr, false);
    painter.end();
    QImage blank(64, 64, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    QCOMPARE(canvas, blank);
}

void TestPageLog::pageRecordRoundTrip()
{
    QScopedPointer<TPageAttr> page(makeLessonPage());
    // Zooming first gives the scale and the origin offset values that differ from those of a new
    // page, so a value lost in storing would show up.
    page->ZoomInForPoint(QPointF(40, 40));
    const QByteArray bytes = bytesOf(page.data());
    bool ok = false;
    QScopedPointer<TPageAttr> read(readPage(bytes, &ok));
    QVERIFY(ok);
    QCOMPARE(read->getPageName(), page->getPageName());
    QCOMPARE(read->getZoomScaleValue(), 2.0f);
    QCOMPARE(read->getOriginOffset(), page->getOriginOffset());
    QCOMPARE(read->getFCList()->size(), page->getFCList()->size());
    QCOMPARE(read->getLabelFCList()->size(), 1);
    QCOMPARE(read->getFillAttri()->getFillStyle(), 2);
    // Writing the read page again and comparing all bytes also covers stored values that have no
    // check of their own above.
    QCOMPARE(bytesOf(read.data()), bytes);
}

void TestPageLog::pictureBackgroundStoredTwice()
{
    TPageAttr page(Qt::white);
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(QColor(10, 200, 30));
    page.getFillAttri()->setFillStyle(3);
    page.setImageBKBmp(picture, QPoint(7, 9));
    const QByteArray bytes = bytesOf(&page);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    page.getImageBKBmp()->save(&buffer, "PNG");
    // The same image encoded on its own gives the byte run to look for. It must occur twice in the
    // page record: once for the page and once for its fill attribute.
    QCOMPARE(bytes.count(png), 2);

    bool ok = false;
    QScopedPointer<TPageAttr> read(readPage(bytes, &ok));
    QVERIFY(ok);
    QVERIFY(read->getImageBKBmp() != nullptr);
    // Although two copies are stored, reading has to end with a single image shared by the page
    // and its fill, as in a page freshly made from a file.
    QCOMPARE(read->getImageBKBmp(), read->getFillAttri()->getPicFillImage());
    QCOMPARE(read->getBKPosition(), QPoint(7, 9));
    read->toCancelBK();
    QVERIFY(read->getImageBKBmp() == nullptr);
}

void TestPageLog::unknownContainerIdEndsTheList()
{
    TPageAttr page(Qt::white);
    page.getFCList()->append(makeLine(10, 10));
    page.getFCList()->append(makeLine(10, 40));
    QByteArray bytes = bytesOf(&page);
    // The second container record starts right after the first one.
    const QByteArray first = bytesOf(page.getFCList()->at(0));
    // Finds where the first container's bytes end, which is the offset of the second record's id.
    // The two bytes written there form the number 12, high byte first.
    const int at = bytes.indexOf(first) + first.size();
    bytes[at] = 0;
    bytes[at + 1] = 12;
    bool ok = true;
    QScopedPointer<TPageAttr> read(readPage(bytes, &ok));
    QVERIFY(!ok);
    // Reading reports failure but still returns a page, and the container read before the bad id
    // is kept.
    QCOMPARE(read->getFCList()->size(), 1);
}

void TestPageLog::logOfEveryKindReadsBack()
{
    QScopedPointer<TPageAttr> page(makeLessonPage());
    QCOMPARE(page->getPlayWorkList()->size(), 19);
    bool ok = false;
    QScopedPointer<TPageAttr> read(readPage(bytesOf(page.data()), &ok));
    QVERIFY(ok);
    QCOMPARE(read->getPlayWorkList()->size(), 19);
    // Collects the record kinds. Ending with 19 different ids for 19 records proves that the
    // lesson page logs no kind twice, so a kind that fails to read back cannot hide behind
    // another.
    QSet<int> ids;
    for (int i = 0; i < 19; ++i) {
        CBasicWork *a = page->getPlayWorkList()->at(i);
        CBasicWork *b = read->getPlayWorkList()->at(i);
        QCOMPARE(b->getWorkId(), a->getWorkId());
        QCOMPARE(bytesOf(b), bytesOf(a));
        ids.insert(a->getWorkId());
    }
    QCOMPARE(ids.size(), 19);
}

void TestPageLog::emptyLogIsOneCount()
{
    TPageAttr page(Qt::white);
    const QByteArray bytes = bytesOf(&page);
    // A page to which nothing was added ends in twelve zero bytes, and reading that must succeed
    // with an empty log.
    QVERIFY(bytes.endsWith(QByteArray(12, '\0')));
    bool ok = false;
    QScopedPointer<TPageAttr> read(readPage(bytes, &ok));
    QVERIFY(ok);
    QVERIFY(read->getPlayWorkList()->isEmpty());
}

void TestPageLog::replayOfReadLogMatchesOriginal()
{
    QScopedPointer<TPageAttr> page(makeLessonPage());
    bool ok = false;
    QScopedPointer<TPageAttr> read(readPage(bytesOf(page.data()), &ok));
    QVERIFY(ok);
    // Replay each prefix of the log, so every kind is checked on its own.
    for (int n = 1; n <= 19; ++n) {
        // Both pages are new for every prefix, so the first n to fail points at record n: a
        // failure at 7 means that the first six replayed alike.
        TPageAttr a(Qt::white), b(Qt::white);
        // Start from the same objects so that every record finds something.
        for (FigureContainer *fc : *page->getFCList()) {
            // Clones are used because a replay changes and removes objects, and the lesson page's
            // own list must stay intact for the next prefix.
            a.getFCList()->append(fc->Clone());
            b.getFCList()->append(fc->Clone());
        }
        // mid() copies the pointers, not the records, so the same record objects are replayed
        // again in every later pass.
        replay(page->getPlayWorkList()->mid(0, n), &a);
        replay(read->getPlayWorkList()->mid(0, n), &b);
        QVERIFY2(listBytes(*a.getFCList()) == listBytes(*b.getFCList()),
                 qPrintable(QStringLiteral("replay differs after record %1").arg(n)));
        // Zoom and fill belong to the page and do not show in the bytes of its list, so they are
        // compared separately.
        QCOMPARE(b.getZoomScaleValue(), a.getZoomScaleValue());
        QCOMPARE(bytesOf(b.getFillAttri()), bytesOf(a.getFillAttri()));
    }
}

void TestPageLog::replayTwiceAndClone()
{
    QScopedPointer<TPageAttr> page(makeLessonPage());
    QScopedPointer<TPageAttr> copy(page->Clone());
    QCOMPARE(bytesOf(copy.data()), bytesOf(page.data()));
    TPageAttr a(Qt::white), b(Qt::white), c(Qt::white);
    for (TPageAttr *p : {&a, &b, &c})
        for (FigureContainer *fc : *page->getFCList())
            p->getFCList()->append(fc->Clone());
    // The pages a and b get the same record objects one after the other, so a record that altered
    // itself while replaying would make b differ. The page c gets the records of the cloned page.
    replay(*page->getPlayWorkList(), &a);
    replay(*page->getPlayWorkList(), &b);
    replay(*copy->getPlayWorkList(), &c);
    // Without this check the comparisons below could pass on lists that are all empty.
    QVERIFY(!a.getFCList()->isEmpty());
    QCOMPARE(listBytes(*b.getFCList()), listBytes(*a.getFCList()));
    QCOMPARE(listBytes(*c.getFCList()), listBytes(*a.getFCList()));
    // Replaying left the log itself as it was.
    QCOMPARE(bytesOf(page.data()), bytesOf(copy.data()));
}

void TestPageLog::replayIgnoresUnknownPositions_data()
{
    QTest::addColumn<int>("work");
    QTest::newRow("move") << int(CBasicWork::WorkMove);
    QTest::newRow("extend") << int(CBasicWork::WorkExtend);
    QTest::newRow("rotate") << int(CBasicWork::WorkRotate);
    QTest::newRow("lock") << int(CBasicWork::WorkSetFigureLock);
    QTest::newRow("unlock") << int(CBasicWork::WorkSetFigureUnLock);
    QTest::newRow("background") << int(CBasicWork::WorkSetFigureBackGround);
}

// A log written while some changes went unrecorded names objects the page
// does not have; replaying it must leave every object it does not name alone
// and act on those it names correctly.
void TestPageLog::replayIgnoresUnknownPositions()
{
    QFETCH(int, work);
    QList<FigureContainer *> list{makeLine(0, 0), makeLine(0, 50), makeLine(0, 100)};
    // An unlock shows no effect on an unlocked object, so in that row the outer lines start
    // locked. The other rows start with them unlocked.
    list[0]->setLocked(work == CBasicWork::WorkSetFigureUnLock);
    list[2]->setLocked(work == CBasicWork::WorkSetFigureUnLock);
    const QByteArray untouched = listBytes(list);
    // The positions are taken by value because the record constructors are given a pointer to
    // modifiable ints. Each record is a temporary that ends within its own statement, while the
    // array is still alive.
    auto replayWith = [&](QList<int> positions) {
        const int n = int(positions.size());
        int *p = positions.data();
        switch (work) {
        case CBasicWork::WorkMove: CWorkMove(n, 10.0f, -5.0f, p).toMove(&list); break;
        case CBasicWork::WorkExtend: CWorkExtend(n, 10.0f, 5.0f, p).toExtend(&list); break;
        case CBasicWork::WorkRotate: CWorkRotate(n, 0.5f, p).toRotate(&list); break;
        case CBasicWork::WorkSetFigureLock: CWorkSetFigureLock(n, p).toSetFigureLock(&list); break;
        case CBasicWork::WorkSetFigureUnLock:
            CWorkSetFigureUnLock(n, p).toSetFigureUnLock(&list);
            break;
        default: CWorkSetFigureBackGround(n, p).toCWorkSetFigureBackGround(&list); break;
        }
    };
    // With three objects the valid positions are 0 to 2, so this covers far beyond the end,
    // negative, and the first position past the end.
    replayWith({5, -1, 3});
    QCOMPARE(listBytes(list), untouched);

    // The containers are held by pointer because the background record may reorder the list, after
    // which an index could mean a different object.
    FigureContainer *a = list[0], *b = list[1], *c = list[2];
    const QByteArray aBefore = listBytes({a}), bBefore = listBytes({b}), cBefore = listBytes({c});
    // The invalid position comes first on purpose: it has to be skipped without ending the loop,
    // so that position 2 is still handled.
    replayWith({-1, 2});
    QCOMPARE(listBytes({a}), aBefore);
    QCOMPARE(listBytes({b}), bBefore);
    QVERIFY(listBytes({c}) != cBefore);

    QList<FigureContainer *> empty;
    replayWith({0});
    qDeleteAll(list);
    // The lambda captured the list by reference, so the next call works on the emptied list, where
    // even position 0 is out of range.
    list = empty;
    replayWith({0, -1});
}

void TestPageLog::deleteChecksPosition()
{
    QList<FigureContainer *> list{makeLine(0, 0), makeLine(0, 50), makeLine(0, 100)};
    FigureContainer *second = list[1];
    // Position 3 equals the size and -1 lies below the start, so neither may remove anything.
    // Position 2 is the last valid one.
    CWorkDelete(3).toDelete(&list);
    CWorkDelete(-1).toDelete(&list);
    QCOMPARE(list.size(), 3);
    CWorkDelete(2).toDelete(&list);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[1], second);
    qDeleteAll(list);
}

void TestPageLog::restackAndReplace()
{
    FigureContainer *a = makeLine(0, 0), *b = makeLine(0, 50), *c = makeLine(0, 100);
    QList<FigureContainer *> list{a, b, c};
    // The object at 0 is taken out and put in at 2, so the others move down by one: a, b, c
    // becomes b, c, a. Target 3 is past the end and must leave the order alone.
    CWorkMoveLevel(0, 2).toMoveLevel(&list);
    QCOMPARE(list, (QList<FigureContainer *>{b, c, a}));
    CWorkMoveLevel(0, 3).toMoveLevel(&list);
    QCOMPARE(list, (QList<FigureContainer *>{b, c, a}));

    FigureContainer *changed = makeLine(300, 300, 7, Qt::green);
    CWorkReplace replace(1, changed);
    replace.toReplace(&list);
    QCOMPARE(bytesOf(list[1]), bytesOf(changed));
    // The list must get an object of its own, because its entries are deleted at the end of the
    // test while the record still holds its figure.
    QVERIFY(replace.getFigure() != list[1]);
    CWorkReplace(5, changed).toReplace(&list);
    QCOMPARE(list.size(), 3);
    delete changed;
    qDeleteAll(list);
}

void TestPageLog::groupAndUngroup()
{
    FigureContainer *locked = makeLine(0, 0);
    locked->setLocked(true);
    QList<FigureContainer *> list{makeLine(0, 50), makeLine(0, 100), locked};
    FigureContainer *groupable = list[1];
    int positions[3] = {2, 1, 0};
    CWorkCombination(3, positions).toCombination(&list);
    // The locked object is skipped, the next groupable one becomes the group.
    QCOMPARE(list.size(), 2);
    // The positions are visited as 2, 1, 0. The line at 0 joins the one at 1 and leaves the list,
    // so the group slides down to index 0 and the locked line to index 1.
    QCOMPARE(list[0], groupable);
    QCOMPARE(groupable->getFigureCount(), 2);

    // Ungroup a group of three: the group goes, three pieces are appended.
    FigureContainer *three = makeLine(0, 200);
    FigureContainer *second = makeLine(50, 250);
    three->toCombination(second);
    delete second;
    FigureContainer *extra = makeLine(90, 290);
    three->toCombination(extra);
    delete extra;
    QCOMPARE(three->getFigureCount(), 3);
    // Taken before the record runs, because the group leaves the list then. The pieces returned
    // are separate containers, which the test deletes itself.
    const QList<FigureContainer *> expected = three->toUnCombination();
    list.append(three);
    const int before = int(list.size());
    int at[1] = {before - 1};
    CWorkUnCombination(1, at).toUnCombination(&list);
    // One group goes and three pieces come, a net gain of two. With three entries before, the
    // group sat at index 2 and the pieces now fill 2, 3 and 4.
    QCOMPARE(int(list.size()), before + 2);
    // Pieces are appended from the last to the first of toUnCombination's answer.
    for (int k = 0; k < 3; ++k)
        QCOMPARE(bytesOf(list[before - 1 + k]), bytesOf(expected[2 - k]));
    qDeleteAll(expected);
    qDeleteAll(list);
}

void TestPageLog::mirrorExtends_data()
{
    QTest::addColumn<bool>("protractor");
    QTest::addColumn<bool>("leftRight");
    QTest::addColumn<QStringList>("calls");
    // An extend by twice the width turns 40 into -40, which mirrors the frame, and the move by 40
    // makes up for the shift. A protractor gets half of both values.
    QTest::newRow("left-right") << false << true << QStringList{"extend -80 0", "move 40 0"};
    QTest::newRow("protractor") << true << true << QStringList{"extend -40 0", "move 20 0"};
}

void TestPageLog::mirrorExtends()
{
    QFETCH(bool, protractor);
    QFETCH(bool, leftRight);
    QFETCH(QStringList, calls);
    auto *probe = new ProbeContainer(frameOfWidth(40), protractor);
    QCOMPARE(probe->getMySizeRect1().width(), 40.0);
    QList<FigureContainer *> list{probe};
    int at[1] = {0};
    // Cleared so that the list holds nothing but the calls made by the record under test.
    probe->calls.clear();
    CWorkTurnHV(1, at, leftRight).toTurnHV(&list);
    // A protractor's extend collapses its width to 0, which the container's
    // guard turns into a further extend; first and last calls are the record's.
    QVERIFY(probe->calls.size() >= 2);
    QCOMPARE(probe->calls.first(), calls.first());
    QCOMPARE(probe->calls.last(), calls.last());
    int outside[1] = {4};
    probe->calls.clear();
    CWorkTurnHV(1, outside, leftRight).toTurnHV(&list);
    QVERIFY(probe->calls.isEmpty());
    qDeleteAll(list);
}

void TestPageLog::backgroundOrder_data()
{
    QTest::addColumn<int>("position");
    // Each letter stands for one object in list order: B is already background, N stays ordinary
    // and X is the one named by the position. In both rows X and N are expected to trade places.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("top") << 2 << "BNX" << "BXN";
    QTest::newRow("middle") << 1 << "BXN" << "BNX";
}

void TestPageLog::backgroundOrder()
{
    QFETCH(int, position);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QList<FigureContainer *> list;
    QMap<QChar, FigureContainer *> byName;
    for (int i = 0; i < before.size(); ++i) {
        FigureContainer *fc = makeLine(0, 40 * i);
        fc->setBackground(before[i] == 'B');
        list.append(fc);
        byName[before[i]] = fc;
    }
    int at[1] = {position};
    CWorkSetFigureBackGround(1, at).toCWorkSetFigureBackGround(&list);
    QString order;
    // The reverse lookup turns the container pointers back into letters, so a wrong order shows up
    // as a readable string.
    for (FigureContainer *fc : list)
        order += byName.key(fc);
    QCOMPARE(order, after);
    // The flag must land on X although the list is reordered in the same call. Setting it by index
    // after the move could mark N instead.
    QVERIFY(byName['X']->getBackground());
    QVERIFY(!byName['N']->getBackground());
    qDeleteAll(list);
}

void TestPageLog::align()
{
    QList<FigureContainer *> list{makeLine(100, 10), makeLine(40, 80)};
    const float left0 = float(list[0]->getCirclePoint(0).x());
    const float left1 = float(list[1]->getCirclePoint(0).x());
    QCOMPARE(left0 - left1, 60.0f);
    const QPointF first = topLeft(list[0]);
    const QPointF second = topLeft(list[1]);
    int both[2] = {0, 1};
    // Mode 3 lines objects up on the leftmost edge. The edges lie at 100 and 40, so the first line
    // moves by -60 and the second stays put.
    CWorkAlign(2, both, 3).toAlignFigure(&list);
    QCOMPARE(topLeft(list[0]), first + QPointF(-60, 0));
    QCOMPARE(topLeft(list[1]), second);

    int one[1] = {1};
    // A single object has nothing to line up with, so mode 1 leaves it in place. Mode 0 works on
    // one object too and brings its centre to the origin.
    CWorkAlign(1, one, 1).toAlignFigure(&list);
    QCOMPARE(topLeft(list[1]), second);
    CWorkAlign(1, one, 0).toAlignFigure(&list);
    QVERIFY(qAbs(list[1]->getCenterPoint().x()) < 1e-3 && qAbs(list[1]->getCenterPoint().y()) < 1e-3);
    qDeleteAll(list);
}

void TestPageLog::eraserStamps_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QList<QRectF>>("rects");
    // Stamps are 32 wide and centred on the path every 20 units: centres 0, 20, 40 and 60 give
    // left edges -16, 4, 24 and 44. The end point at 80 gets no stamp.
    QTest::newRow("large round") << 3 << QPointF(0, 0) << QPointF(80, 0)
                                 << QList<QRectF>{QRectF(-16, -16, 32, 32), QRectF(4, -16, 32, 32),
                                                  QRectF(24, -16, 32, 32), QRectF(44, -16, 32, 32)};
    // Start and end coincide, yet one stamp is still expected: 8 wide around 100, so from 96 to
    // 104.
    QTest::newRow("small round, no move") << 1 << QPointF(100, 100) << QPointF(100, 100)
                                          << QList<QRectF>{QRectF(96, 96, 8, 8)};
    // The step here is 8, half the stamp size. Centres at y = 0 and -8 give top edges -8 and -16,
    // and again the end at -16 is left out.
    QTest::newRow("middle square") << 5 << QPointF(0, 0) << QPointF(0, -16)
                                   << QList<QRectF>{QRectF(-8, -8, 16, 16), QRectF(-8, -16, 16, 16)};
    QTest::newRow("object eraser stamps nothing") << 7 << QPointF(0, 0) << QPointF(9, 9)
                                                  << QList<QRectF>{};
}

void TestPageLog::eraserStamps()
{
    QFETCH(int, kind);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QList<QRectF>, rects);
    CWorkEraser eraser(kind, from, to, to);
    QCOMPARE(eraser.stampRects(), rects);
    // Clone() answers with the base type, hence the cast. The copy must produce the same stamps,
    // so the kind and the path have to be carried over.
    QScopedPointer<CBasicWork> copy(eraser.Clone());
    QCOMPARE(static_cast<CWorkEraser *>(copy.data())->stampRects(), rects);
}

void TestPageLog::eraserKinds()
{
    // Kind 10 keeps only the background objects.
    QList<FigureContainer *> list;
    for (int i = 0; i < 5; ++i) {
        list.append(makeLine(0, 40 * i));
        list.last()->setBackground(i < 2);
    }
    CWorkEraser(10, {}, {}, {}).toEraser(&list);
    QCOMPARE(list.size(), 2);
    QVERIFY(list[0]->getBackground() && list[1]->getBackground());
    qDeleteAll(list);

    // Kind 7 removes every object under the point, not a plain background one.
    list = {makeLine(0, 0, 8), makeLine(5, 0, 8), makeLine(0, 200)};
    FigureContainer *bg = makeLine(0, 0, 8);
    bg->setBackground(true);
    list.prepend(bg);
    // Kind 7 is given its point as the last argument. Of the four objects, the background line and
    // two others lie under (30, 1); those two go, leaving the background line and the one at y =
    // 200.
    CWorkEraser(7, {}, {}, QPointF(30, 1)).toEraser(&list);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0], bg);

    // Kind 8 with a single outline point changes nothing.
    const QByteArray before = listBytes(list);
    CWorkEraser({QPointF(0, 0)}).toEraser(&list);
    QCOMPARE(listBytes(list), before);

    // A stamp through the middle of a stroke leaves two pieces in its place.
    QList<FigureContainer *> strokes{makeStroke({QPointF(0, 0), QPointF(50, 0), QPointF(100, 0),
                                                 QPointF(150, 0), QPointF(200, 0)})};
    // Start and end are the same point, so the eraser touches just the middle of the stroke, which
    // runs from 0 to 200, and both ends remain.
    CWorkEraser(6, QPointF(100, 0), QPointF(100, 0), QPointF(100, 0)).toEraser(&strokes);
    QCOMPARE(strokes.size(), 2);
    // Kind 9 (rectangle) over everything removes the strokes.
    CWorkEraser(9, QPointF(-10, -10), QPointF(300, 10), {}).toEraser(&strokes);
    QVERIFY(strokes.isEmpty());
    qDeleteAll(list);
}

void TestPageLog::pageRecords()
{
    TPageAttr page(Qt::white);
    page.getFCList()->append(makeLine(10, 10));
    auto *tool = new ProbeContainer(frameOfWidth(30), false, true);
    page.getFCList()->append(tool);
    CWorkPageZoomInOut zoomIn(0, QPointF(50, 50));
    // The same record can be replayed repeatedly: the scale goes 2, 4, 8 and then stays at 8, its
    // upper limit.
    for (int i = 0; i < 4; ++i)
        zoomIn.toZoomPage(&page);
    QCOMPARE(page.getZoomScaleValue(), 8.0f);
    // Mode 2 is one step out, halving 8 to 4. The restore record then returns to 1 whatever the
    // current scale is.
    CWorkPageZoomInOut(2, QPointF(50, 50)).toZoomPage(&page);
    QCOMPARE(page.getZoomScaleValue(), 4.0f);
    CWorkPageRestore().toRestorePage(&page);
    QCOMPARE(page.getZoomScaleValue(), 1.0f);

    // The positions are read after the restore, so the drag is measured at scale 1.
    const QPointF strokeAt = topLeft(page.getFCList()->at(0));
    const QPointF toolAt = topLeft(tool);
    CWorkPageDrag(15.0f, -4.0f).toDragPage(&page);
    QCOMPARE(topLeft(page.getFCList()->at(0)), strokeAt + QPointF(15, -4));
    // A drag record carries the label tool along with the page, whereas the page move and zooms in
    // zoomBackToScale leave its frame unchanged.
    QCOMPARE(topLeft(tool), toolAt + QPointF(15, -4));

    CFillAttributeClass picture(false);
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::yellow);
    picture.setPicFillImage(image);
    picture.setFillStyle(3);
    CWorkPageFill fill(&picture);
    // A snapshot of the record's fill, compared after two replays to show that applying it to a
    // page does not change the record.
    const QByteArray recordFill = bytesOf(fill.getFill());
    TPageAttr a(Qt::white), b(Qt::white);
    fill.toPageFill(&a);
    fill.toPageFill(&b);
    QCOMPARE(bytesOf(a.getFillAttri()), bytesOf(b.getFillAttri()));
    QCOMPARE(bytesOf(fill.getFill()), recordFill);
    QVERIFY(a.getImageBKBmp() != nullptr);
    // The page must own a separate fill object. If it shared the record's, a later change to the
    // page would alter the log.
    QVERIFY(a.getFillAttri() != fill.getFill());
    // A record made without a fill only has to come through the call; nothing is checked
    // afterwards.
    CWorkPageFill().toPageFill(&a);
}

// The class with Q_OBJECT is defined in this source and not in a header, so the moc output has to
// be included after it; without that its meta-object code would be missing at link time.
QTEST_MAIN(TestPageLog)
#include "tst_pagelog.moc"
