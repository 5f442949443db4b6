/*
 * Checks the frame a FigureContainer lays round its figures: where its corners and handles lie,
 * what a hit on them returns, and how it moves, turns, scales, selects, repaints and paints. Many
 * tests start from the one stroke that strokeContainer() builds, act on the container, then read
 * back both the frame and the points of the figure inside, because the two have to change
 * together. Slots ending in _data supply rows for the slot of the same name. The tests build their
 * own containers and share no state, so they can run singly or in any order.
 */
#include "DocTestFigures.h"
#include "SampleFigures.h"

#include "document/BaseFigure.h"
#include "document/Pencil.h"
#include "document/DocStream.h"
#include "document/StraightLine.h"
#include "document/TCustomMath.h"
#include "instruments/PieBar.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <memory>

using namespace DocTest;

// Qt Test runs the private slots as tests, and a slot with a _data partner once per row. QCOMPARE
// and QVERIFY return from the slot at the first failure, so containers live on the stack or in a
// unique_ptr to be freed on that path too.
class TestFigureContainer : public QObject
{
    Q_OBJECT
private slots:
    void newContainerDefaults();
    void frameAroundAPencilStroke();
    void chartFrameHasNoMargin();
    void hitTestCodes_data();
    void hitTestCodes();
    void popIconBeatsRotateHandle();
    void lockedAndBackground();
    void moveAndLockedMove();
    void rotateWrapsTheAngle();
    void rotateKeepsCentreAndTurnsHandles();
    void figureTurnedOnItsOwnGetsItsFrame_data();
    void figureTurnedOnItsOwnGetsItsFrame();
    void scaleSingleFigure();
    void scaleGroupKeepsProportion();
    void collapsingScaleOnATurnedFrameEnds();
    void flatFrameScalesAlongItsLength_data();
    void flatFrameScalesAlongItsLength();
    void flatGroupScalesWhateverItsRatio_data();
    void flatGroupScalesWhateverItsRatio();
    void selection();
    void repaintRectangle();
    void groupPaintsAsItsFiguresOneByOne_data();
    void groupPaintsAsItsFiguresOneByOne();
};

// Expected numbers in many tests follow from this stroke: frame corners 4 outside the bounds, the
// rotate handle at (150, 75), 25 above the top edge, and the scale handle at (220, 170), 20 past
// the bottom right of the bounds. Changing a point here means working those values out again.
static std::unique_ptr<FigureContainer> strokeContainer()
{
    // Bounds (100, 100, 100, 50).
    return std::unique_ptr<FigureContainer>(
        container(pencil({{100, 100}, {150, 120}, {200, 150}})));
}

void TestFigureContainer::newContainerDefaults()
{
    FigureContainer c;
    QCOMPARE(c.getLinkStyle(), 0);
    // Both link texts start as a single space, so isEmpty() on them cannot tell that no link is
    // set; the sound path does start empty.
    QCOMPARE(c.getLinkFileWebPath(), QString(" "));
    QCOMPARE(c.getLinkMsgInfo(), QString(" "));
    QVERIFY(c.getLinkSoundPath().isEmpty());
    QCOMPARE(c.getAngle(), 0.0f);
    QVERIFY(!c.getSelected() && !c.getLocked() && !c.getBackground() && !c.getShowCenterPoint());
    // This pointer has to be non-null straight after construction, before a figure is added.
    QVERIFY(c.getAnmtAttriManage());
    QCOMPARE(c.getCirclePoint(2), QPointF(0, 0));
    c.setRect(); // no figures: nothing changes
    QCOMPARE(c.getMySizeRect1(), QRectF(0, 0, 0, 0));
}

void TestFigureContainer::frameAroundAPencilStroke()
{
    auto c = strokeContainer();
    QCOMPARE(c->getMySizeRect1(), QRectF(100, 100, 100, 50));
    // Corner numbers run 0 top left, 1 bottom left, 2 bottom right, 3 top right while the frame is
    // not turned. The hit tests and the selection tests rely on this order.
    QCOMPARE(c->getCirclePoint(0), QPointF(96, 96));
    QCOMPARE(c->getCirclePoint(1), QPointF(96, 154));
    QCOMPARE(c->getCirclePoint(2), QPointF(204, 154));
    QCOMPARE(c->getCirclePoint(3), QPointF(204, 96));
    QCOMPARE(c->getRoatePoint(), QPointF(150, 75));
    QCOMPARE(c->getExtendPoint(), QPointF(220, 170));
    QCOMPARE(c->getCenterPoint(), QPointF(150, 125));
    // Width over height of the bounds, 100 / 50. The frame with its margin would give 108 / 58,
    // about 1.86.
    QCOMPARE(c->getScale(), 2.0f);
    // Painted bounds of the stroke, pen width 4.
    QCOMPARE(c->getMySizeRect2(), QRectF(96, 96, 112, 62));
}

void TestFigureContainer::chartFrameHasNoMargin()
{
    // The fake only reports the PieBar type and a rectangle, so the type alone has to make the
    // container drop the 4 unit margin that the pencil stroke gets.
    FigureContainer *c = container(new FakeFigure(FigureType::PieBar, QRectF(10, 20, 100, 60)));
    std::unique_ptr<FigureContainer> guard(c);
    QVERIFY(c->isPieBar());
    QCOMPARE(c->getCirclePoint(0), QPointF(10, 20));
    QCOMPARE(c->getCirclePoint(2), QPointF(110, 80));
}

void TestFigureContainer::hitTestCodes_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("showCentre");
    QTest::addColumn<int>("linkKind");
    QTest::addColumn<int>("code");
    // Codes: 0 nothing, 1 body, 2 scale, 3 rotate, 4 link, 5 pop-up icon, 6 centre. Points are set
    // slightly off their target to test its reach: (226, 175) is 6 and 5 away from the scale
    // handle, (155, 70) is 5 and 5 from the rotate handle, and (210, 100) is 6 and 4 from corner
    // 3. Those three lie outside the frame, so they must be found without a hit on the body.
    QTest::newRow("outside") << QPointF(300, 300) << false << 0 << 0;
    QTest::newRow("in the frame") << QPointF(120, 110) << false << 0 << 1;
    QTest::newRow("scale handle") << QPointF(226, 175) << false << 0 << 2;
    QTest::newRow("rotate handle") << QPointF(155, 70) << false << 0 << 3;
    QTest::newRow("pop-up icon") << QPointF(210, 100) << false << 0 << 5;
    // The same point gives 6 or 1: a centre that is not shown must let the hit fall through to the
    // body.
    QTest::newRow("near centre, shown") << QPointF(153, 127) << true << 0 << 6;
    QTest::newRow("near centre, hidden") << QPointF(153, 127) << false << 0 << 1;
    // The link icon sits inside the frame at corner 1: (110, 140) is 14 right of and 14 above (96,
    // 154). With link kind 0 the same spot is plain body, and a link does not widen the frame, so
    // x = 90, left of the edge at 96, still misses.
    QTest::newRow("link icon") << QPointF(110, 140) << false << 1 << 4;
    QTest::newRow("link corner without link") << QPointF(110, 140) << false << 0 << 1;
    QTest::newRow("link kind but outside frame") << QPointF(90, 150) << false << 1 << 0;
}

void TestFigureContainer::hitTestCodes()
{
    QFETCH(QPointF, point);
    QFETCH(bool, showCentre);
    QFETCH(int, linkKind);
    QFETCH(int, code);
    auto c = strokeContainer();
    // Both settings have to be in place before the hit test, since they switch codes 6 and 4 on.
    c->setShowCenterPoint(showCentre);
    c->setLinkAttri(linkKind, "", 0, "");
    QCOMPARE(c->getDragType(point.x(), point.y()), code);
}

void TestFigureContainer::popIconBeatsRotateHandle()
{
    // A narrow frame turned so that the rotate handle reaches into the
    // axis-parallel square of corner 3.
    std::unique_ptr<FigureContainer> c(container(pencil({{100, 100}, {100, 200}})));
    // Before the turn the handle is 21 above corner 3, out of reach of its square. Turning by 0.95
    // about (100, 150) brings corner 3 to about (146, 122) and the handle to about (161, 106). The
    // nearest corner of the 9.5 square is then about 8 from the handle, so the two areas overlap.
    c->toRotate(0.95f);
    const QPointF c3 = c->getCirclePoint(3);
    const QPointF h = c->getRoatePoint();
    int overlap = 0;
    for (double x = c3.x() - 9.5; x <= c3.x() + 9.5; x += 0.5) {
        for (double y = c3.y() - 9.5; y <= c3.y() + 9.5; y += 0.5) {
            // Points within reach of both targets are the ones that matter; for these the pop-up
            // icon has to win over the rotate handle's code 3.
            if (TCustomMath::getDistance(QPointF(x, y), h) < 9.5) {
                ++overlap;
                QCOMPARE(c->getDragType(x, y), 5);
            }
        }
    }
    // Without this the test would pass having compared nothing, for example after a change of
    // handle distance that ends the overlap.
    QVERIFY(overlap > 0);
}

void TestFigureContainer::lockedAndBackground()
{
    auto c = strokeContainer();
    c->setLinkAttri(2, "", 3, "");
    c->setLocked(true);
    // A lock takes away what would change the object, body drag and rotation, but leaves the
    // pop-up icon and the link usable. The icon has to stay reachable on a locked object.
    QCOMPARE(c->getDragType(120, 110), 0);
    QCOMPARE(c->getDragType(155, 70), 0);
    QCOMPARE(c->getDragType(210, 100), 5);
    QCOMPARE(c->getDragType(110, 140), 4);
    c->setLocked(false);
    c->setBackground(true);
    // A background object answers no hit at all, not even on the icon and link that a lock leaves
    // working.
    for (const QPointF &p : {QPointF(120, 110), QPointF(210, 100), QPointF(110, 140), QPointF(155, 70)})
        QCOMPARE(c->getDragType(p.x(), p.y()), 0);
    // This rectangle holds all four corners and would select an ordinary object; a background one
    // stays unselected by area and by point alike.
    c->toSurround(QRectF(0, 0, 1000, 1000));
    QVERIFY(!c->getSelected());
    c->toSelect(120, 110);
    QVERIFY(!c->getSelected());
}

void TestFigureContainer::moveAndLockedMove()
{
    auto c = strokeContainer();
    c->toMove(10, -5);
    QCOMPARE(c->getMySizeRect1(), QRectF(110, 95, 100, 50));
    QCOMPARE(c->getCirclePoint(0), QPointF(106, 91));
    QCOMPARE(c->getRoatePoint(), QPointF(160, 70));
    QCOMPARE(c->getCenterPoint(), QPointF(160, 120));
    // The frame and the figure keep separate coordinates, so the move has to reach both. The first
    // point goes from (100, 100) to (110, 95) just as the bounds do.
    auto *p = static_cast<Pencil *>(c->getBaseFigure(false));
    QCOMPARE(p->getPoint(0), QPointF(110, 95));
    // A locked container ignores the move as a whole: if only the frame or only the figure stood
    // still, they would drift apart.
    c->setLocked(true);
    c->toMove(50, 50);
    QCOMPARE(c->getMySizeRect1(), QRectF(110, 95, 100, 50));
    QCOMPARE(p->getPoint(0), QPointF(110, 95));
}

void TestFigureContainer::rotateWrapsTheAngle()
{
    auto c = strokeContainer();
    c->toRotate(3);
    c->toRotate(1);
    // 3 + 1 = 4 is past pi, so a full turn comes off and about -2.283 is left.
    QVERIFY(std::fabs(c->getAngle() - float(4 - 2 * M_PI)) < 1e-5);
    auto d = strokeContainer();
    // Two quarter turns land on the boundary, which belongs to the negative end: the half turn is
    // kept as -pi, never as +pi. The sign is checked apart to pin that choice.
    d->toRotate(float(M_PI / 2));
    d->toRotate(float(M_PI / 2));
    QVERIFY(std::fabs(d->getAngle() + float(M_PI)) < 1e-5);
    QVERIFY(d->getAngle() < 0);
}

void TestFigureContainer::rotateKeepsCentreAndTurnsHandles()
{
    auto c = strokeContainer();
    const QPointF centre = c->getCenterPoint();
    c->toRotate(float(M_PI / 2));
    QCOMPARE(c->getCenterPoint(), centre);
    // Rotate handle (150, 75) is 50 above the centre; a quarter turn clockwise
    // puts it 50 to the right.
    QVERIFY(std::fabs(c->getRoatePoint().x() - 200) < 1e-3);
    QVERIFY(std::fabs(c->getRoatePoint().y() - 125) < 1e-3);
    // Corner 0 (96, 96) goes to (179, 71).
    QVERIFY(std::fabs(c->getCirclePoint(0).x() - 179) < 1e-3);
    QVERIFY(std::fabs(c->getCirclePoint(0).y() - 71) < 1e-3);
    // The stroke turned with it.
    auto *p = static_cast<Pencil *>(c->getBaseFigure(false));
    // The first point lies (-50, -25) from the centre (150, 125). A quarter turn clockwise makes
    // that (25, -50), hence (175, 75).
    QVERIFY(std::fabs(p->getPoint(0).x() - 175) < 1e-3);
    QVERIFY(std::fabs(p->getPoint(0).y() - 75) < 1e-3);
}

void TestFigureContainer::figureTurnedOnItsOwnGetsItsFrame_data()
{
    // The turns stand on both sides of a quarter turn (about 1.57) and close to a half turn, in
    // both directions, because a frame worked out from the figure alone must pick the right
    // quadrant.
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("turn");
    // Decorative line and rectangle, plane shape, text, mirrored photograph,
    // symbol, and a bar chart (0).
    for (int kind : {8, 9, 10, 16, 24, 25, 0})
        for (float turn : {-3.1f, -2.0f, -1.6f, -0.6f, 0.6f, 1.6f, 2.0f, 3.1f})
            QTest::addRow("kind %d turned %.1f", kind, double(turn)) << kind << turn;
}

// A figure turned while in a group that is then broken up (or turned on its
// own) gets a new container framed from it. However far it was turned, the
// frame must lie on the figure, as the frame of a container turned with it
// does; turned past a quarter, the frame stood point-mirrored off the figure,
// and a large one was saved with coordinates no reader takes.
void TestFigureContainer::figureTurnedOnItsOwnGetsItsFrame()
{
    QFETCH(int, kind);
    QFETCH(float, turn);
    auto make = [&]() -> BaseFigure * {
        if (kind == 0)
            return new PieBar(QStringLiteral("Chart"), 1, 100, 120, 500, 380, Qt::white, false, 0);
        return sampleFigure(kind);
    };
    // Reference route: frame first, then turn frame and figure together. The centre is read before
    // the turn so that the second figure can be turned about the same point.
    FigureContainer turnedFrame(make());
    turnedFrame.setRect();
    const QPointF centre = turnedFrame.getCenterPoint();
    turnedFrame.toRotate(turn);

    BaseFigure *figure = make();
    // Second route: the bare figure is turned first, and setRect() has to work out the frame's
    // angle and place from the figure itself.
    figure->toRotate(turn, centre);
    FigureContainer framed(figure);
    framed.setRect();

    // The angle is a float and the two routes round differently, so points count as equal within
    // 0.05.
    auto near = [](QPointF a, QPointF b) { return QLineF(a, b).length() < 0.05; };
    QVERIFY2(near(framed.getCenterPoint(), turnedFrame.getCenterPoint()),
             qPrintable(QStringLiteral("centre (%1, %2), turned with its frame (%3, %4)")
                            .arg(framed.getCenterPoint().x())
                            .arg(framed.getCenterPoint().y())
                            .arg(turnedFrame.getCenterPoint().x())
                            .arg(turnedFrame.getCenterPoint().y())));
    // The same four corners, whichever of them each frame starts from.
    for (int i = 0; i < 4; ++i) {
        // Matching is by position, not by number: a frame read as turned by half a turn more
        // covers the same area but starts at the opposite corner.
        bool found = false;
        for (int j = 0; j < 4; ++j)
            found = found || near(framed.getCirclePoint(i), turnedFrame.getCirclePoint(j));
        QVERIFY2(found, qPrintable(QStringLiteral("corner %1").arg(i)));
    }
}

void TestFigureContainer::scaleSingleFigure()
{
    auto c = strokeContainer();
    c->toExtend(30, 0);
    // The drag is added to the bounds, 100 + 30, with the top left held. The scale handle moves by
    // the full 30 and the centre by half of it, from 150 to 165.
    QCOMPARE(c->getMySizeRect1(), QRectF(100, 100, 130, 50));
    QCOMPARE(c->getExtendPoint(), QPointF(250, 170));
    QCOMPARE(c->getCenterPoint(), QPointF(165, 125));
    auto *p = static_cast<Pencil *>(c->getBaseFigure(false));
    // The stroke's last point was on the right edge at 200 and must follow that edge to 230.
    QVERIFY(std::fabs(p->getPoint(2).x() - 230) < 1e-3);
}

void TestFigureContainer::scaleGroupKeepsProportion()
{
    std::unique_ptr<FigureContainer> a(container(pencil({{100, 100}, {150, 125}})));
    std::unique_ptr<FigureContainer> b(container(pencil({{150, 125}, {200, 150}})));
    // Two strokes meeting at (150, 125) give joint bounds of 100 x 50. The container b stays with
    // its own unique_ptr, while a comes out holding two figures.
    a->toCombination(b.get());
    QCOMPARE(a->getFigureCount(), 2);
    QCOMPARE(a->getMySizeRect1(), QRectF(100, 100, 100, 50));
    QCOMPARE(a->getScale(), 2.0f);
    a->toExtend(30, 0);
    // The sum follows the drag (180), the shares keep width : height at 2 : 1.
    QVERIFY(std::fabs(a->getMySizeRect1().width() - 120) < 1e-3);
    QVERIFY(std::fabs(a->getMySizeRect1().height() - 60) < 1e-3);
    a->toExtend(-10, 25);
    // The sum is now 180 - 10 + 25 = 195, shared as 130 and 65, although the drag itself narrowed
    // the width and raised the height.
    const QRectF r = a->getMySizeRect1();
    QVERIFY(std::fabs(r.width() / r.height() - 2) < 1e-4);
    QVERIFY(std::fabs(r.width() + r.height() - 195) < 1e-3);
}

void TestFigureContainer::collapsingScaleOnATurnedFrameEnds()
{
    auto c = strokeContainer();
    // After the quarter turn a drag of (0, -100) runs along the frame as (-100, 0), which is the
    // whole width of 100. The call has to return and leave finite sides; the size it settles on is
    // not fixed here.
    c->toRotate(float(M_PI / 2));
    // Drag that would shrink the turned frame's width to nothing.
    c->toExtend(0, -100);
    const QRectF r = c->getMySizeRect1();
    QVERIFY(std::isfinite(r.width()) && std::isfinite(r.height()));
}

namespace {
bool finite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Looks at the bounds, centre, both handles, four corners and every point of the figures, so one
// NaN or infinity anywhere gives false. A division by a zero side may show in just one of these.
bool everythingFinite(FigureContainer *c)
{
    const QRectF r = c->getMySizeRect1();
    bool ok = std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
        && std::isfinite(r.height()) && finite(c->getCenterPoint()) && finite(c->getExtendPoint())
        && finite(c->getRoatePoint());
    for (int i = 0; i < 4; ++i)
        ok = ok && finite(c->getCirclePoint(i));
    for (BaseFigure *f : c->getABFList()) {
        // The cast is unchecked: the container may hold only figures derived from TrackLine, such
        // as the lines the callers below put in.
        auto *line = static_cast<TrackLine *>(f);
        for (int i = 0; i < line->getCount(); ++i)
            ok = ok && finite(line->getPoint(i));
    }
    return ok;
}
} // namespace

StraightLine *line(QPointF from, QPointF to)
{
    // Built through press, move and release so that the line gets its points the way it does when
    // drawn by hand. The caller takes over the raw pointer, here by handing it to a container.
    auto *l = new StraightLine(Qt::blue, 4, 0, 0, QStringLiteral("cm"), 1, false, 0);
    l->toDraw_MouseDown(nullptr, from);
    l->toDraw_MouseMove(nullptr, to, nullptr);
    l->toDraw_MouseUp(nullptr, to);
    return l;
}

// A horizontal or vertical line, or one of no length, has a frame with no
// height or width; dragging its scale handle stretches it along the side it
// has and never divides by the side it has not.
void TestFigureContainer::flatFrameScalesAlongItsLength_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<float>("turn");
    QTest::addColumn<QSizeF>("before");
    QTest::addColumn<QSizeF>("after");
    // The drag is (30, 20) for each row. A horizontal line takes only the 30, a vertical one only
    // the 20, and a line of no length has no side to stretch and stays 0 x 0.
    QTest::newRow("horizontal") << QPointF(100, 100) << QPointF(200, 100) << 0.0f << QSizeF(100, 0)
                                << QSizeF(130, 0);
    QTest::newRow("vertical") << QPointF(100, 100) << QPointF(100, 200) << 0.0f << QSizeF(0, 100)
                              << QSizeF(0, 120);
    QTest::newRow("no length") << QPointF(100, 100) << QPointF(100, 100) << 0.0f << QSizeF(0, 0) << QSizeF(0, 0);
    // A quarter turn: the drag's (30, 20) runs along the frame as (20, -30).
    QTest::newRow("horizontal, turned") << QPointF(100, 100) << QPointF(200, 100) << float(M_PI / 2)
                                        << QSizeF(100, 0) << QSizeF(120, 0);
}

void TestFigureContainer::flatFrameScalesAlongItsLength()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(float, turn);
    QFETCH(QSizeF, before);
    QFETCH(QSizeF, after);
    std::unique_ptr<FigureContainer> c(container(line(from, to)));
    c->toRotate(turn);
    // Sizes are measured along the frame's own axes, so the turned line still reports 100 x 0.
    QCOMPARE(c->getMySizeRect1().size(), before);
    c->toExtend(30, 20);
    QVERIFY(everythingFinite(c.get()));
    const QSizeF size = c->getMySizeRect1().size();
    QVERIFY2(std::fabs(size.width() - after.width()) < 1e-3 && std::fabs(size.height() - after.height()) < 1e-3,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    // The line followed its frame.
    auto *l = static_cast<StraightLine *>(c->getBaseFigure(false));
    // At least one side is zero, so the larger side is the length the line must have, whatever its
    // turn.
    const double length = QLineF(l->getPoint(0), l->getPoint(1)).length();
    QVERIFY2(std::fabs(length - std::max(after.width(), after.height())) < 1e-3, qPrintable(QString::number(length)));
    // Zooming the page in scales a flat object like any other.
    c->toExtend(float(c->getMySizeRect1().width() / 2), float(c->getMySizeRect1().height() / 2));
    QVERIFY(everythingFinite(c.get()));
}

// A group framed flat stores +infinity as its aspect ratio, one framed to a
// point 0/0, and a file from elsewhere may hold anything: the drag stays
// finite and keeps the group's proportion.
void TestFigureContainer::flatGroupScalesWhateverItsRatio_data()
{
    QTest::addColumn<bool>("flat");
    QTest::addColumn<float>("ratio");
    // The ratio is not read in the flat row, whose infinity comes from the framing itself, so -1
    // merely fills the column. The other rows write theirs into a saved record.
    QTest::newRow("flat group, as framed") << true << -1.0f;
    QTest::newRow("group, ratio infinite") << false << std::numeric_limits<float>::infinity();
    QTest::newRow("group, ratio not a number") << false << std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("group, ratio minus one") << false << -1.0f;
    QTest::newRow("group, ratio zero") << false << 0.0f;
}

void TestFigureContainer::flatGroupScalesWhateverItsRatio()
{
    QFETCH(bool, flat);
    QFETCH(float, ratio);
    // With both lines at y = 100 the group is 100 x 0. With the second at y = 150 it is 100 x 50,
    // a proportion of 2 that must outlast a wrong stored ratio.
    const double y2 = flat ? 100.0 : 150.0;
    std::unique_ptr<FigureContainer> a(container(line({100, 100}, {150, 100})));
    std::unique_ptr<FigureContainer> b(container(line({150, y2}, {200, y2})));
    a->toCombination(b.get());
    if (flat) {
        QVERIFY(std::isinf(a->getScale()));
    } else {
        // The ratio as a file holds it: head, flags, angle, three points.
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            DocStream::prepare(out);
            a->SaveToStream(&out);
        }
        // Comes to byte 62: type id and zero of two bytes each, two one-byte flags, an eight-byte
        // angle, then three points of two doubles. A change to the saved layout before the ratio
        // has to be repeated here, or the patch overwrites another field.
        const int at = 2 + 2 + 1 + 1 + 8 + 3 * 16;
        QDataStream patch(&bytes, QIODevice::ReadWrite);
        DocStream::prepare(patch);
        patch.device()->seek(at);
        // Written as a double to replace exactly the eight bytes there; ReadWrite keeps the rest
        // of the record.
        patch << double(ratio);
        QDataStream in(bytes);
        DocStream::prepare(in);
        // LoadFromStream() starts after the type id and the zero, so the caller has to take these
        // four bytes off first.
        qint16 id = 0, zero = 0;
        in >> id >> zero;
        a.reset(new FigureContainer());
        QVERIFY(a->LoadFromStream(&in, DocStream::FormatVersion));
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(a->getFigureCount(), 2);
    }
    // Taken after the reload, so the proportion is compared with the frame the loaded group really
    // has, not with the one it was saved from.
    const QRectF before = a->getMySizeRect1();
    a->toExtend(30, 20);
    QVERIFY(everythingFinite(a.get()));
    const QRectF r = a->getMySizeRect1();
    if (flat) {
        // The drag's 30 goes into the width and its 20 is dropped, leaving a height of exactly
        // zero.
        QVERIFY(std::fabs(r.width() - 130) < 1e-3);
        QCOMPARE(r.height(), 0.0);
    } else {
        // The drag stretched the group, and its proportion held.
        QVERIFY(r.width() > before.width());
        QVERIFY2(std::fabs(r.width() / r.height() - before.width() / before.height()) < 0.05,
                 qPrintable(QStringLiteral("%1 x %2 from %3 x %4, ratio %5")
                                .arg(r.width())
                                .arg(r.height())
                                .arg(before.width())
                                .arg(before.height())
                                .arg(a->getScale())));
    }
}

void TestFigureContainer::selection()
{
    auto c = strokeContainer();
    c->toSelect(120, 110);
    QVERIFY(c->getSelected());
    c->toSelect(300, 300);
    QVERIFY(!c->getSelected());
    // Corners (96,96) (96,154) (204,154) (204,96).
    c->toSurround(QRectF(90, 90, 20, 70)); // corners 0 and 1
    QVERIFY(c->getSelected());
    c->toSurround(QRectF(90, 90, 20, 20)); // corner 0 only
    QVERIFY(!c->getSelected());
    // Either argument is enough: a rectangle lying in the frame, or a point in it. The miss in
    // between clears the selection, so the last call has to set it anew by its point alone.
    c->toContain(QRectF(110, 110, 10, 10), QPointF(500, 500));
    QVERIFY(c->getSelected());
    c->toContain(QRectF(0, 0, 10, 10), QPointF(500, 500));
    QVERIFY(!c->getSelected());
    c->toContain(QRectF(0, 0, 10, 10), QPointF(120, 120));
    QVERIFY(c->getSelected());
}

void TestFigureContainer::repaintRectangle()
{
    auto c = strokeContainer();
    // The painted bounds (96, 96, 112, 62) grown by 11 on each side: 96 - 11 = 85 and 112 + 22 =
    // 134.
    QCOMPARE(c->getOnDrawSizeRect(), QRectF(85, 85, 134, 84));
    c->setSelected(true);
    const QRectF r = c->getOnDrawSizeRect();
    // Handles and their 30 x 30 squares, plus 11 around.
    QCOMPARE(r.top(), 75.0 - 15 - 11);
    QCOMPARE(r.right(), 220.0 + 15 + 11);
    QCOMPARE(r.bottom(), 170.0 + 15 + 11);
    // Selecting does not move the left edge, since no handle with its square reaches beyond the
    // painted bounds there. Too small a rectangle would leave traces of handles on the screen.
    QCOMPARE(r.left(), 85.0);
}

void TestFigureContainer::groupPaintsAsItsFiguresOneByOne_data()
{
    QTest::addColumn<int>("strokes");
    QTest::addColumn<bool>("lineBetween");
    QTest::addColumn<bool>("arrows");
    QTest::addColumn<qreal>("scale");
    // The rows differ in what interrupts a run of plain strokes: nothing, a line, or arrow caps.
    // The last one adds a scale at which edges fall between pixels.
    QTest::newRow("two") << 2 << false << false << 1.0;
    QTest::newRow("many, a line among them") << 300 << true << false << 1.0;
    QTest::newRow("arrow-capped strokes among them") << 40 << false << true << 1.0;
    QTest::newRow("a scaled painter") << 120 << true << false << 0.37;
}

// A group's plain pencil strokes are painted together, as a page paints its
// strokes: the picture is the one its figures paint one by one, in order.
void TestFigureContainer::groupPaintsAsItsFiguresOneByOne()
{
    QFETCH(int, strokes);
    QFETCH(bool, lineBetween);
    QFETCH(bool, arrows);
    QFETCH(qreal, scale);
    QList<BaseFigure *> figures;
    for (int i = 0; i < strokes; ++i) {
        const bool arrow = arrows && i % 3 == 0;
        // Widths run from 1 to 23 and colours change with each stroke, so a wrong order shows.
        // Every fourth stroke is translucent (alpha 140), which also gives away one that is
        // painted twice or merged with a neighbour.
        auto *p = new Pencil(1 + (i * 7) % 23, QColor((i * 37) % 256, (i * 91) % 256, 120, i % 4 ? 255 : 140),
                             arrow ? 1 : 0, arrow ? 2 : 0);
        const double y = 5 + (i * 590.0) / strokes;
        p->toDraw_MouseDown(nullptr, QPointF(-40, y));
        // The points run from x = -40 to 860, beyond both sides of the 800 wide image, and swing
        // 40 up and down, so neighbouring strokes cross and the clipped ends are compared too.
        for (int k = 1; k <= 6; ++k)
            p->toDraw_MouseMove(nullptr, QPointF(-40 + k * 150, y + ((k + i) % 3 - 1) * 40.0), nullptr);
        p->toDraw_MouseUp(nullptr, QPointF(860, y));
        figures << p;
        // The line enters the list after the middle stroke and crosses the picture from corner to
        // corner, so strokes before it must stay under it and later ones must cover it.
        if (lineBetween && i == strokes / 2) {
            auto *line = new StraightLine(Qt::red, 9, 0, 0, QStringLiteral("cm"), 1, false, 2);
            line->toDraw_MouseDown(nullptr, QPointF(10, 590));
            line->toDraw_MouseMove(nullptr, QPointF(790, 10), nullptr);
            line->toDraw_MouseUp(nullptr, QPointF(790, 10));
            figures << line;
        }
    }
    // The group holds the same objects as the list, in the same order, so both ways of painting
    // use identical figures. The pointers in the list are good only while the group lives.
    FigureContainer group(figures.first());
    for (int i = 1; i < figures.size(); ++i)
        group.addFigure(figures.at(i));
    group.setRect();
    auto paint = [&](bool together) {
        QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(scale, scale);
        if (together) {
            group.toDraw(&painter, false, nullptr);
        } else {
            for (BaseFigure *f : figures)
                f->toDraw(&painter, nullptr);
        }
        return image;
    };
    const QImage oneByOne = paint(false);
    QImage white(800, 600, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    // Two blank images would be equal as well; this makes sure that something was painted before
    // the exact comparison, which allows no pixel to differ.
    QVERIFY(oneByOne != white);
    QVERIFY(paint(true) == oneByOne);
}

// Supplies main(). The moc file has to be included below because the Q_OBJECT class is declared in
// this source file and not in a header.
QTEST_MAIN(TestFigureContainer)
#include "tst_figurecontainer.moc"
