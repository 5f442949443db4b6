/*
 * Tests FigureContainer by building small containers from Pencil strokes or FakeFigure objects and
 * checking drawing, copying, grouping, erasing, type queries and forwarded calls. Drawing is
 * judged by pixels: a container paints on a white 300 by 250 image, and the tests look for white
 * or inked spots at computed places. The last two slots cover CAnmtAttriManage, which holds
 * animation attributes, both in memory and through a QDataStream. Figures are handed to a
 * container as raw pointers, and the tests delete only containers.
 */
#include "DocTestFigures.h"

#include "document/CAnmtAttri.h"
#include "document/DocStream.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace DocTest;

class TestContainerContent : public QObject
{
    Q_OBJECT
private slots:
    void pictures();
    void selectionMarks();
    void backgroundDrawsNoMarks();
    void linkIconWithoutSelection();
    void linkIconNames_data();
    void linkIconNames();
    void cloneIsDeepWithoutAnimations();
    void copyTakesPlacementOnly();
    void groupAndUngroup();
    void ungroupDropsEmptyFigures();
    void eraserCutsAStroke();
    void eraserLeavesLockedAlone();
    void isEmptyDropsEmptyFigures();
    void contentPredicates();
    void attributesReachFigures();
    void mouseDrawingIsForwarded();
    void animationHolder();
    void animationRecordForm();

private:
    static QImage canvas() { QImage img(300, 250, QImage::Format_ARGB32); img.fill(Qt::white); return img; }
};

static bool isWhite(const QImage &img, int x, int y) { return img.pixelColor(x, y) == QColor(Qt::white); }

// Counts the pixels in r that are not pure white, so faint antialiased edges count too. QRect's
// right and bottom are inclusive, so a 4 by 5 rectangle reads 20 pixels; r must lie inside the
// image.
static int inkIn(const QImage &img, QRect r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += isWhite(img, x, y) ? 0 : 1;
    return n;
}

void TestContainerContent::pictures()
{
    for (const char *name : {"Popicon", "LinkInfo", "LinkBoard", "LinkShell", "LinkFlash",
                             "LinkVideo", "Web", "LinkWeb"}) {
        const QImage img(QString(":/Other/%1.png").arg(name));
        QVERIFY2(!img.isNull(), name);
    }
}

void TestContainerContent::selectionMarks()
{
    // Frame corners (96,96)..(204,154), rotate handle (150,75), scale (220,170).
    std::unique_ptr<FigureContainer> c(container(pencil({{100, 100}, {150, 120}, {200, 150}}, 2, Qt::green)));
    QImage img = canvas();
    QPainter p(&img);
    c->toDraw(&p, true, nullptr);
    // The painter is ended before the image is read or assigned anew, because an image must not be
    // replaced while it is being painted on.
    p.end();
    QVERIFY(isWhite(img, 96, 125)); // not selected: no frame
    c->setSelected(true);
    c->setShowCenterPoint(true);
    img = canvas();
    p.begin(&img);
    c->toDraw(&p, true, nullptr);
    p.end();
    // The frame lies 4 pixels outside the stroke's box of 100,100 to 200,150, so its left side is
    // at x 96. At x 150 the stroke passes y 120, which leaves 150,125 free for the centre point.
    // Corner 3, at 204,96, is the middle of the 14 by 14 area searched for the icon.
    QVERIFY(!isWhite(img, 96, 125));                          // left side of the frame
    QVERIFY(!isWhite(img, 150, 65));                          // top of the rotate circle
    QVERIFY(inkIn(img, QRect(228, 168, 4, 5)) > 0);            // right of the scale circle
    QVERIFY(isWhite(img, 220, 170));                          // its inside is not filled
    QCOMPARE(img.pixelColor(150, 125), QColor(Qt::blue));     // centre point
    QVERIFY(inkIn(img, QRect(197, 89, 14, 14)) > 100);        // pop-up icon on corner 3
    // Without the selection flag of the call, no marks.
    img = canvas();
    p.begin(&img);
    c->toDraw(&p, false, nullptr);
    p.end();
    QVERIFY(isWhite(img, 96, 125));
    QVERIFY(isWhite(img, 150, 125));
}

void TestContainerContent::backgroundDrawsNoMarks()
{
    std::unique_ptr<FigureContainer> c(container(pencil({{100, 100}, {150, 120}, {200, 150}}, 2, Qt::green)));
    c->setSelected(true);
    // Background outranks both selection and link: the figure is still painted, but no marks
    // appear although the container is selected, the call allows them and a link is set. Over x
    // 100 to 120 the stroke only reaches y 108, so it cannot put ink in the area tested for the
    // icon.
    c->setBackground(true);
    c->setLinkAttri(2, "", 1, "");
    QImage img = canvas();
    QPainter p(&img);
    c->toDraw(&p, true, nullptr);
    p.end();
    QCOMPARE(img.pixelColor(150, 120), QColor(Qt::green)); // the figure is drawn
    QVERIFY(isWhite(img, 96, 125));
    QCOMPARE(inkIn(img, QRect(100, 134, 20, 20)), 0);      // no link icon
}

void TestContainerContent::linkIconWithoutSelection()
{
    std::unique_ptr<FigureContainer> c(container(pencil({{100, 100}, {200, 150}}, 1, Qt::green)));
    c->setSelected(true);
    // The link icon does not depend on the selection flag, which is false in this call. It fills y
    // 130 to 150, the last 20 rows of the frame. The 18 by 18 area tested leaves out its border
    // and has 324 pixels, of which more than 250 must be inked.
    c->setLinkAttri(2, "", 1, "");
    QImage img = canvas();
    QPainter p(&img);
    c->toDraw(&p, false, nullptr);
    p.end();
    QVERIFY(isWhite(img, 96, 125));
    // Bottom-left inside the frame (100,100,100,50): the 20 x 20 icon.
    QVERIFY(inkIn(img, QRect(101, 131, 18, 18)) > 250);
    QCOMPARE(inkIn(img, QRect(100, 152, 20, 10)), 0);
}

void TestContainerContent::linkIconNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("icon");
    // Kinds 3 and 2 settle the icon with no path given. The kind 1 rows depend on the path: flash
    // and video go by extension alone, a picture or other file by whether it exists.
    QTest::newRow("message") << 3 << "" << "LinkInfo.png";
    QTest::newRow("page") << 2 << "" << "LinkBoard.png";
    QTest::newRow("empty path") << 1 << "" << "LinkWeb.png";
    QTest::newRow("web address") << 1 << "http://example.org/" << "LinkWeb.png";
    QTest::newRow("flash") << 1 << "/nowhere/a.SWF" << "LinkFlash.png";
    QTest::newRow("missing video") << 1 << "/nowhere/a.mpg" << "LinkVideo.png";
    QTest::newRow("missing picture") << 1 << "/nowhere/a.png" << "LinkWeb.png";
    QTest::newRow("existing picture") << 1 << "@pic" << "Web.png";
    QTest::newRow("existing other file") << 1 << "@txt" << "LinkShell.png";
}

void TestContainerContent::linkIconNames()
{
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(QString, icon);
    QTemporaryDir dir;
    // The rows are built before the temporary folder exists, so @ marks a path to be made here.
    // The file closes at the end of this block, and dir keeps it on disk until the icon name has
    // been asked for.
    if (path.startsWith('@')) {
        path = dir.filePath(path == "@pic" ? "p.png" : "notes.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    FigureContainer c;
    c.setLinkAttri(kind, path, 1, "m");
    QCOMPARE(c.getLinkIconStr(path), icon);
}

void TestContainerContent::cloneIsDeepWithoutAnimations()
{
    std::unique_ptr<FigureContainer> c(container(pencil({{10, 10}, {50, 30}})));
    c->setLinkAttri(1, "http://a.b/", 0, "msg");
    c->setLinkSoundPath("/s.wav");
    c->setLocked(true);
    c->setShowCenterPoint(true);
    CAnmtAttri a;
    a.setPlayEffect(5);
    c->getAnmtAttriManage()->toAddAnmtAttri(&a);
    std::unique_ptr<FigureContainer> k(c->Clone());
    QCOMPARE(k->getFigureCount(), 1);
    QVERIFY(k->getBaseFigure(false) != c->getBaseFigure(false));
    QCOMPARE(k->getCirclePoint(2), c->getCirclePoint(2));
    QCOMPARE(k->getLinkFileWebPath(), QString("http://a.b/"));
    QCOMPARE(k->getLinkSoundPath(), QString("/s.wav"));
    QVERIFY(k->getLocked());
    QVERIFY(k->getShowCenterPoint());
    QCOMPARE(k->getScale(), c->getScale());
    // The animation added to c stays behind, while the figures are duplicated: moving the copy by
    // 5,5 below leaves the original's first point at 10,10.
    QVERIFY(k->getAnmtAttriManage()->getAnmtList().isEmpty());
    k->setLocked(false);
    k->toMove(5, 5);
    QCOMPARE(static_cast<Pencil *>(c->getBaseFigure(false))->getPoint(0), QPointF(10, 10));
    // A link set on the copy, or on a new object, stays its own.
    k->setLinkAttri(3, "http://c.d/", 2, "other");
    k->setLinkSoundPath("/t.wav");
    QCOMPARE(c->getLinkFileWebPath(), QString("http://a.b/"));
    QCOMPARE(c->getLinkMsgInfo(), QString("msg"));
    QCOMPARE(c->getLinkSoundPath(), QString("/s.wav"));
    // Two new objects show that link data is held per object: setting one leaves the other at its
    // defaults, a single blank for path and message and a null sound path.
    FigureContainer fresh, other;
    fresh.setLinkAttri(1, "http://e.f/", 0, "m");
    fresh.setLinkSoundPath("/u.wav");
    QCOMPARE(other.getLinkFileWebPath(), QString(" "));
    QCOMPARE(other.getLinkMsgInfo(), QString(" "));
    QVERIFY(other.getLinkSoundPath().isNull());
    QCOMPARE(FigureContainer().getLinkFileWebPath(), QString(" "));
}

void TestContainerContent::copyTakesPlacementOnly()
{
    std::unique_ptr<FigureContainer> c(container(pencil({{10, 10}, {50, 30}})));
    c->setLinkAttri(1, "x", 0, "y");
    c->toRotate(0.5f);
    FigureContainer d;
    // Copy carries over the size rectangle, angle and centre point. Figures and link stay behind,
    // and the circle points are not worked out either, so point 0 is still 0,0.
    d.Copy(c.get());
    QCOMPARE(d.getMySizeRect1(), c->getMySizeRect1());
    QCOMPARE(d.getAngle(), c->getAngle());
    QCOMPARE(d.getCenterPoint(), c->getCenterPoint());
    QCOMPARE(d.getFigureCount(), 0);
    QCOMPARE(d.getLinkStyle(), 0);
    QCOMPARE(d.getCirclePoint(0), QPointF(0, 0));
}

void TestContainerContent::groupAndUngroup()
{
    Pencil *a1 = pencil({{0, 0}, {10, 10}});
    Pencil *a2 = pencil({{20, 0}, {30, 10}});
    Pencil *b1 = pencil({{100, 100}, {120, 130}});
    std::unique_ptr<FigureContainer> a(container(a1));
    a->addFigure(a2);
    a->setRect();
    std::unique_ptr<FigureContainer> b(container(b1));
    QVERIFY(a->isCanCombination());
    // b's figure is duplicated and put in front of a's own figures, which stay the same objects in
    // the same order; b still holds b1. The rectangle then spans all three strokes, 0,0 to
    // 120,130.
    a->toCombination(b.get());
    const QList<BaseFigure *> figs = a->getABFList();
    QCOMPARE(figs.size(), 3);
    QVERIFY(figs.at(0) != b1);
    QCOMPARE(static_cast<Pencil *>(figs.at(0))->getPoint(0), QPointF(100, 100));
    QCOMPARE(figs.at(1), static_cast<BaseFigure *>(a1));
    QCOMPARE(figs.at(2), static_cast<BaseFigure *>(a2));
    QCOMPARE(b->getBaseFigure(false), static_cast<BaseFigure *>(b1));
    QCOMPARE(a->getMySizeRect1(), QRectF(0, 0, 120, 130));
    QCOMPARE(a->getAngle(), 0.0f);

    a->setLocked(true);
    a->setLinkAttri(3, "", 0, "hello");
    // The parts come out in reverse figure order: a2, a1, then the copy of b1. Each takes on the
    // group's lock but not its link, and has its own size rectangle. The group keeps its three
    // figures, and the caller must delete the parts.
    const QList<FigureContainer *> parts = a->toUnCombination();
    QCOMPARE(parts.size(), 3);
    QCOMPARE(static_cast<Pencil *>(parts.at(0)->getBaseFigure(false))->getPoint(0), QPointF(20, 0));
    QCOMPARE(static_cast<Pencil *>(parts.at(1)->getBaseFigure(false))->getPoint(0), QPointF(0, 0));
    QCOMPARE(static_cast<Pencil *>(parts.at(2)->getBaseFigure(false))->getPoint(0), QPointF(100, 100));
    for (FigureContainer *p : parts) {
        QVERIFY(p->getLocked());
        QCOMPARE(p->getLinkStyle(), 0);
        QVERIFY(p->getMySizeRect1().width() > 0);
    }
    QCOMPARE(a->getFigureCount(), 3);
    qDeleteAll(parts);

    // Locked or background containers do not take others in.
    a->toCombination(b.get());
    QCOMPARE(a->getFigureCount(), 3);
    QVERIFY(!a->isCanCombination());
    a->setLocked(false);
    // The lock did not stop the ungrouping above, but being a background does, and the result is
    // an empty list.
    a->setBackground(true);
    QVERIFY(a->toUnCombination().isEmpty());
}

void TestContainerContent::ungroupDropsEmptyFigures()
{
    // A stroke with a single point counts as empty, so it gets no container of its own.
    auto *empty = new Pencil(2, Qt::red, 0, 0);
    empty->AddPoint(QPointF(5, 5));
    std::unique_ptr<FigureContainer> c(container(pencil({{0, 0}, {10, 10}})));
    c->addFigure(empty);
    const QList<FigureContainer *> parts = c->toUnCombination();
    QCOMPARE(parts.size(), 1);
    qDeleteAll(parts);
}

void TestContainerContent::eraserCutsAStroke()
{
    QList<QPointF> pts;
    // Points run from x 0 to 195 at y 50, five apart. The eraser circle covers x 90 to 110, so it
    // cuts the middle and leaves a piece on each side.
    for (int i = 0; i < 40; ++i)
        pts << QPointF(i * 5, 50);
    std::unique_ptr<FigureContainer> c(container(pencil(pts, 3, Qt::red, 1, 2)));
    QPainterPath eraser;
    eraser.addEllipse(QRectF(90, 40, 20, 20));
    QVERIFY(c->EraserPath(&eraser, false));
    const QList<BaseFigure *> figs = c->getABFList();
    QCOMPARE(figs.size(), 2);
    // The stroke handed its pieces over left then right; the container holds
    // them in reverse.
    auto *first = static_cast<Pencil *>(figs.at(0));
    auto *second = static_cast<Pencil *>(figs.at(1));
    QVERIFY(first->getPoint(0).x() > 100);
    QVERIFY(second->getPoint(0).x() < 1);
    // Each piece reports both arrow settings of the whole stroke, start 1 and end 2, not just the
    // one at its outer end.
    for (Pencil *p : {first, second}) {
        QCOMPARE(p->getStartArrow(), 1);
        QCOMPARE(p->getEndArrow(), 2);
        QVERIFY(p->getArrowCap());
    }
    // Untouched: nothing changes.
    QPainterPath far;
    far.addRect(QRectF(500, 500, 5, 5));
    QVERIFY(!c->EraserPath(&far, false));
    QCOMPARE(c->getABFList(), figs);
}

void TestContainerContent::eraserLeavesLockedAlone()
{
    std::unique_ptr<FigureContainer> c(container(pencil({{0, 50}, {100, 50}, {200, 50}})));
    QPainterPath eraser;
    // The eraser covers the stroke's middle point 100,50, so only the lock, and then the
    // background flag, can be why nothing is cut. The lock is cleared in between to test the two
    // apart.
    eraser.addRect(QRectF(90, 40, 20, 20));
    c->setLocked(true);
    QVERIFY(!c->EraserPath(&eraser, false));
    QCOMPARE(c->getFigureCount(), 1);
    c->setLocked(false);
    c->setBackground(true);
    QVERIFY(!c->EraserPath(&eraser, false));
    QCOMPARE(c->getFigureCount(), 1);
}

void TestContainerContent::isEmptyDropsEmptyFigures()
{
    auto *dot = new Pencil(2, Qt::red, 0, 0);
    dot->AddPoint(QPointF(5, 5));
    FigureContainer c(dot);
    // IsEmpty is more than a query: it removes figures that are themselves empty, such as this
    // one-point stroke, so the count is 0 after the call.
    QVERIFY(c.IsEmpty());
    QCOMPARE(c.getFigureCount(), 0);
    FigureContainer none;
    QVERIFY(none.IsEmpty());
    std::unique_ptr<FigureContainer> full(container(pencil({{0, 0}, {3, 3}})));
    QVERIFY(!full->IsEmpty());
}

void TestContainerContent::contentPredicates()
{
    std::unique_ptr<FigureContainer> line(container(new FakeFigure(FigureType::StraightLine)));
    QVERIFY(line->isLine());
    QVERIFY(!line->isFreehandPen());
    QVERIFY(!line->isTextString());
    // A pencil stroke together with a straight line still counts as freehand but not as a line,
    // and getBaseFigure gives null when two figures are held.
    std::unique_ptr<FigureContainer> mixed(container(pencil({{0, 0}, {3, 3}})));
    mixed->addFigure(new FakeFigure(FigureType::StraightLine));
    QVERIFY(mixed->isFreehandPen());
    QVERIFY(!mixed->isLine());
    QVERIFY(!mixed->getBaseFigure(false));
    std::unique_ptr<FigureContainer> brush(container(new FakeFigure(FigureType::BrushPen)));
    QVERIFY(!brush->isFreehandPen());
    for (int type : {int(FigureType::Pen), int(FigureType::RowPen), int(FigureType::RowBrush)}) {
        std::unique_ptr<FigureContainer> c(container(new FakeFigure(type)));
        QVERIFY(c->isFreehandPen());
    }
    // Each row pairs a figure type with a query that must be true for it and false for the
    // straight line. GeometryPlaneSolid answers both geometry queries.
    struct { int type; bool (FigureContainer::*pred)(); } table[] = {
        {FigureType::ElasticLine, &FigureContainer::isElastic},
        {FigureType::GeometryPlaneSolid, &FigureContainer::isGeometry},
        {FigureType::GeometryPlaneSolid, &FigureContainer::isRightGemetry},
        {FigureType::Tables, &FigureContainer::isTables},
        {FigureType::Photograph, &FigureContainer::isPhotoGraph},
        {FigureType::StringText, &FigureContainer::isTextString},
        {FigureType::FillFigure, &FigureContainer::isFillFigure},
    };
    for (const auto &row : table) {
        std::unique_ptr<FigureContainer> c(container(new FakeFigure(row.type)));
        QVERIFY((c.get()->*row.pred)());
        QVERIFY(!(line.get()->*row.pred)());
    }

    FigureContainer &l = *line;
    // With true, getBaseFigure gives null once the container is locked; with false it ignores the
    // lock. DeleteAreaRect still returns true when locked and changes to false for a background,
    // while DeletePath and DeleteRect return false with the lock alone.
    QVERIFY(l.getBaseFigure(true));
    l.setLocked(true);
    QVERIFY(!l.getBaseFigure(true));
    QVERIFY(l.getBaseFigure(false));
    QVERIFY(!l.DeletePath({}));
    QVERIFY(l.DeleteAreaRect(QRectF()));
    QVERIFY(!l.DeleteRect(QRectF()));
    l.setBackground(true);
    QVERIFY(!l.DeleteAreaRect(QRectF()));
    QVERIFY(l.isBasicFigure());
    QVERIFY(!l.isInFillArea(0, 0));
    QVERIFY(!l.isFunction());
    QVERIFY(!l.isFinish());
    QVERIFY(!l.isLabelTool() && !l.isAnimation() && !l.isFlash() && !l.isAudioVideo() && !l.isProtractor());
}

void TestContainerContent::attributesReachFigures()
{
    std::unique_ptr<FigureContainer> c(container(pencil({{0, 0}, {3, 3}})));
    c->addFigure(pencil({{5, 5}, {8, 8}}));
    c->setAntiColor(true);
    c->setPageBackColor(Qt::darkGreen);
    c->toSetWindowMode(true);
    for (BaseFigure *f : c->getABFList()) {
        auto *p = static_cast<Pencil *>(f);
        QVERIFY(p->getAntiColor());
        QCOMPARE(p->getPageBackColor(), QColor(Qt::darkGreen));
        QVERIFY(p->getWindowMode()); // Linux keeps window mode on
    }
}

void TestContainerContent::mouseDrawingIsForwarded()
{
    FigureContainer empty;
    QCOMPARE(empty.getDrawRegion(), QRectF());
    empty.toDraw_MouseDown(nullptr, QPointF(1, 1)); // no figure: nothing happens

    FigureContainer c(new Pencil(2, Qt::black, 0, 0));
    c.toDraw_MouseDown(nullptr, QPointF(10, 10));
    c.toDraw_MouseMove(nullptr, QPointF(20, 10), nullptr);
    // For a pen 2 wide, drawn from 10,10 to 20,10, the region starts 2 before the line and ends 4
    // beyond it: 10 + 6 gives 16 wide and 0 + 6 gives 6 high. The size rectangle checked below has
    // no such margin, but a flat stroke gets a height of 1 there, not 0.
    QCOMPARE(c.getDrawRegion(), QRectF(8, 8, 16, 6));
    c.toDraw_MouseUp(nullptr, QPointF(20, 10));
    c.setRect();
    QCOMPARE(c.getMySizeRect1(), QRectF(10, 10, 10, 1));
}

void TestContainerContent::animationHolder()
{
    CAnmtAttri a;
    QCOMPARE(a.getPlayEffect(), 0);
    QCOMPARE(a.getAllPlayTime(), 0);
    a.setPlayEffect(1);
    a.setPlayEffectAttri(1);
    a.setAllPlayTime(1000);
    CAnmtAttriManage holder;
    holder.toAddAnmtAttri(&a);
    // Changed between the two adds to show that the second replaces the held entry instead of
    // adding another. The entry is the holder's own object, not a itself.
    a.setPlayEffect(5);
    holder.toAddAnmtAttri(&a);
    QCOMPARE(holder.getAnmtList().size(), 1);
    QCOMPARE(holder.getAnmtList().first()->getPlayEffect(), 5);
    QVERIFY(holder.getAnmtList().first() != &a);
    a.toInitVars();
    QCOMPARE(a.getAllPlayTime(), 0);
}

void TestContainerContent::animationRecordForm()
{
    CAnmtAttri a;
    a.setAllPlayTime(1000);
    a.setPlayEffect(2);
    a.setPlayEffectAttri(1);
    CAnmtAttriManage holder;
    holder.toAddAnmtAttri(&a);
    QByteArray bytes;
    {
        QDataStream s(&bytes, QIODevice::WriteOnly);
        DocStream::prepare(s);
        holder.SaveToStream(&s);
    }
    // Count, twelve ints, text, two bools, two texts (all texts empty).
    QCOMPARE(bytes.size(), 4 + 48 + 4 + 2 + 8);
    // The whole is 66 bytes, each empty text taking 4 for its length. Offset 24 skips the count
    // and five ints, so the sixth int is the play time: 1000 is hex 3e8, high byte first.
    QCOMPARE(bytes.mid(4 + 5 * 4, 4).toHex(), QByteArray("000003e8"));
    CAnmtAttriManage other;
    other.toAddAnmtAttri(&a);
    QDataStream in(bytes);
    DocStream::prepare(in);
    QVERIFY(other.LoadFromStream(&in, 4.62f));
    QCOMPARE(other.getAnmtList().size(), 2); // appended after the one held
    QCOMPARE(other.getAnmtList().at(1)->getPlayEffect(), 2);
    // A cut record or a count beyond the bytes left fails without reading on.
    QByteArray cut = bytes.left(30);
    QDataStream in2(cut);
    DocStream::prepare(in2);
    CAnmtAttriManage third;
    // The 30 bytes hold the count, six ints and half of the seventh, so reading breaks off inside
    // the record. That must give false and leave no partial entry in the list.
    QVERIFY(!third.LoadFromStream(&in2, 4.62f));
    QVERIFY(third.getAnmtList().isEmpty());
}

QTEST_MAIN(TestContainerContent)
#include "tst_containercontent.moc"
