/*
 * Exercises the straight line figure with its optional heads and dashes: stored points, bounds,
 * colours, erasing, reloading and painting. Apart from the button icon test, a line is built by
 * replaying pointer calls (a press, then usually a move and a release) and is then asked for its
 * geometry or painted onto a white image whose pixels are examined. The heads depend on that order
 * of calls, since a press and release alone leave none. The last tests compare pictures: a far
 * reaching line against QPainter's own stroke, and a line of no length against the dot its pen
 * width should give.
 */
#include "document/CArrowCap.h"
#include "document/CCommonUse.h"
#include "document/StraightLine.h"
#include "tests/document/FigureTestUtil.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QToolButton>
#include <QtTest>

using namespace FigureTestUtil;

// Qt Test runs the private slots as test cases. A slot with a twin ending in _data runs once for
// each row the twin adds, and QFETCH looks the columns up by name and type, so a column and its
// fetch must be changed together.
class TestStraightLine : public QObject
{
    Q_OBJECT

private slots:
    void pressWithoutMoveHasNoHeads();
    void moveBuildsHeadsAndRegion();
    void boundsWithAndWithoutHeads();
    void antiColourInvertsLineAndHeads();
    void transparency_data();
    void transparency();
    void erasing();
    void loadRebuildsHeads();
    void dashStyles_data();
    void dashStyles();
    void sampleIcon();
    void lineOfNoLengthIsADot_data();
    void lineOfNoLengthIsADot();
    void farLineDrawsAsTheWholeLine_data();
    void farLineDrawsAsTheWholeLine();
};

// Replays a whole drag from a to b and hands the new line to the caller, who owns it; the tests
// here put it into a QScopedPointer. The move matters, because it makes b the second point and
// builds the heads.
static StraightLine *dragged(int startArrow, int endArrow, QPointF a, QPointF b, int width = 4, int dash = 0)
{
    StraightLine *line = new StraightLine(Qt::black, width, startArrow, endArrow, "cm", 1, false, dash);
    line->toDraw_MouseDown(nullptr, a);
    line->toDraw_MouseMove(nullptr, b, nullptr);
    line->toDraw_MouseUp(nullptr, b);
    return line;
}

void TestStraightLine::pressWithoutMoveHasNoHeads()
{
    StraightLine line(Qt::black, 3, 1, 1, "cm", 1, false, 0);
    line.toDraw_MouseDown(nullptr, QPointF(20, 30));
    line.toDraw_MouseUp(nullptr, QPointF(20, 30));
    QCOMPARE(line.getCount(), 2);
    // The release on the spot still leaves two points, the second set off by 0.1 both ways, so the
    // line keeps a direction.
    QCOMPARE(line.getPoint(1), QPointF(20.1, 30.1));
    QVERIFY(!line.getArrowCap());
    // Heads were asked for (style 1 at both ends), and changing the width builds them even though
    // no move ever did.
    line.setPenWidth(4);
    QVERIFY(line.getArrowCap());
}

void TestStraightLine::moveBuildsHeadsAndRegion()
{
    QScopedPointer<StraightLine> line(dragged(0, 1, QPointF(10, 50), QPointF(110, 50)));
    QVERIFY(line->getArrowCap());
    // Style 1 with width 4: the tip is 18 beyond the end.
    const QRectF cap = line->getArrowCap()->getRectF();
    QVERIFY(qAbs(cap.right() - 128) < 1e-3);
    const QRectF region = line->getDrawRegion();
    // The region starts one pen width before the line, 10 - 4 = 6, and on the headed side ends 8
    // past the head's tip at 110 + 18 = 128.
    QVERIFY(qAbs(region.left() - 6) < 1e-3);
    QVERIFY(qAbs(region.right() - (128 + 8)) < 1e-3);
}

void TestStraightLine::boundsWithAndWithoutHeads()
{
    QScopedPointer<StraightLine> plain(dragged(0, 0, QPointF(10, 20), QPointF(110, 70)));
    QVERIFY(!plain->getArrowCap());
    QCOMPARE(plain->getRectF(0), QRectF(10, 20, 100, 50));
    // Argument 0 gives the bare box of the two points, 1 the box with room for the pen. For width
    // 4 that is 4 more on the left and top and 8 on the right and bottom, so 100 x 50 grows to 112
    // x 62.
    QCOMPARE(plain->getRectF(1), QRectF(6, 16, 112, 62));
    QCOMPARE(plain->getMoreMsgRect().rect, QRectF(10, 20, 100, 50));

    QScopedPointer<StraightLine> arrow(dragged(1, 0, QPointF(10, 50), QPointF(110, 50)));
    const QRectF r = arrow->getRectF(1);
    // A start head of style 1 reaches 18 beyond the end at width 4, here to x = -8; the bound of
    // -7 leaves one unit to spare.
    QVERIFY(r.left() < 10 - 17);
    QCOMPARE(arrow->getRectF(0), QRectF(10, 50, 100, 0));
}

void TestStraightLine::antiColourInvertsLineAndHeads()
{
    QScopedPointer<StraightLine> line(dragged(0, 1, QPointF(20, 100), QPointF(150, 100)));
    line->setPenColor(Qt::white);
    line->setPageBackColor(Qt::white);
    // White ink on a white page would be invisible, so black pixels can come only from the
    // inversion.
    line->setAntiColor(true);
    QImage img = whiteCanvas();
    {
        QPainter p(&img);
        line->toDraw(&p, nullptr);
    }
    QVERIFY(isColour(img, 80, 100, Qt::black));
    // The shaft ends at 150 and its half width adds 2, so x = 158 can be inked only by the head,
    // whose tip lies at 168.
    QVERIFY(isColour(img, 158, 100, Qt::black));  // inside the head
    // The inversion belongs to painting alone; the stored colour stays as it was set.
    QCOMPARE(line->getPenColor(), QColor(Qt::white));
}

void TestStraightLine::transparency_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("alpha");
    // The percentage counts transparency, not opacity: 50 leaves 255 x 0.5 = 127.5, rounded to
    // 128.
    QTest::newRow("half") << 50 << 128;
    QTest::newRow("clear") << 100 << 0;
    QTest::newRow("opaque") << 0 << 255;
}

void TestStraightLine::transparency()
{
    QFETCH(int, percent);
    QFETCH(int, alpha);
    QScopedPointer<StraightLine> line(dragged(1, 0, QPointF(0, 0), QPointF(50, 0)));
    line->setPenAlpha(percent);
    QCOMPARE(line->getPenColor().alpha(), alpha);
    // Alpha 128 turned back into a percentage is about 49.8, so the value must be rounded or kept
    // for 50 to return.
    QCOMPARE(line->getPenAlpha(), percent);
}

void TestStraightLine::erasing()
{
    QScopedPointer<StraightLine> line(dragged(0, 0, QPointF(10, 10), QPointF(100, 10)));
    QList<BaseFigure *> pieces;
    QPainterPath oneEnd;
    oneEnd.addRect(QRectF(0, 0, 20, 20));
    // A straight line is not cut into pieces. This path holds the start (10, 10) but not the end
    // (100, 10), so the line stays whole.
    QVERIFY(!line->toEraserPath(&oneEnd, &pieces, false));
    QCOMPARE(line->getCount(), 2);
    QPainterPath both;
    both.addRect(QRectF(0, 0, 120, 20));
    // With the last argument true even a path over both ends leaves the line alone. The same path
    // with false empties it, which is why that call comes last.
    QVERIFY(!line->toEraserPath(&both, &pieces, true));
    QCOMPARE(line->getCount(), 2);
    QVERIFY(line->toEraserPath(&both, &pieces, false));
    QVERIFY(pieces.isEmpty());
    QVERIFY(line->getEmpty());
}

void TestStraightLine::loadRebuildsHeads()
{
    QScopedPointer<StraightLine> line(dragged(3, 6, QPointF(10, 10), QPointF(100, 60)));
    // Starts at 0 so that the 7 expected below can come only from rereading.
    qint16 id = 0;
    QScopedPointer<StraightLine> loaded(reread<StraightLine>(*line, 4.62f, &id));
    QCOMPARE(id, qint16(7));
    QVERIFY(loaded);
    QVERIFY(loaded->getArrowCap());
    QCOMPARE(loaded->getArrowCap()->getRectF(), line->getArrowCap()->getRectF());
}

void TestStraightLine::dashStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("gaps");
    for (int s = 0; s <= 7; ++s)
        QTest::addRow("style %d", s) << s << (s >= 1 && s <= 6);
}

void TestStraightLine::dashStyles()
{
    QFETCH(int, style);
    QFETCH(bool, gaps);
    QCOMPARE(!StraightLine::dashPattern(style).isEmpty(), gaps);
    StraightLine line(Qt::black, 4, 0, 0, "cm", 1, false, style);
    line.toDraw_MouseDown(nullptr, QPointF(10, 50));
    line.toDraw_MouseMove(nullptr, QPointF(190, 50), nullptr);
    QImage img = whiteCanvas(200, 100);
    {
        QPainter p(&img);
        line.toDraw(&p, nullptr);
    }
    int ink = 0, blank = 0;
    // Counts 160 pixels along the middle of the line, staying 10 away from both ends. A solid
    // style may not leave a single white one.
    for (int x = 20; x < 180; ++x)
        (isWhite(img, x, 50) ? blank : ink) += 1;
    QVERIFY(ink > 10);
    QCOMPARE(blank > 0, gaps);
}

void TestStraightLine::sampleIcon()
{
    QToolButton button;
    // The size has to be set before the icon is made, because the icon takes its size from the
    // button.
    button.resize(48, 24);
    CCommonUse::createBtnIcon(&button, 0, 1, 2);
    QCOMPARE(button.iconSize(), QSize(48, 24));
    const QImage icon = button.icon().pixmap(QSize(48, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(48, 24));
    QCOMPARE(qAlpha(icon.pixel(2, 2)), 0);
    int ink = 0;
    // Looks along the middle row from a quarter of the width (12) to three quarters (36).
    for (int x = 12; x < 36; ++x)
        ink += qAlpha(icon.pixel(x, 12)) > 0 ? 1 : 0;
    QVERIFY(ink > 0);
    QVERIFY(qAlpha(icon.pixel(38, 12)) > 0);  // the end head beyond 3w/4
}

void TestStraightLine::farLineDrawsAsTheWholeLine_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("dash");
    QTest::newRow("solid, one end far") << QPointF(200, 300) << QPointF(40000, 21000) << 20 << 0;
    QTest::newRow("dashed, one end far") << QPointF(200, 300) << QPointF(40000, 21000) << 6 << 4;
    QTest::newRow("dashed, both ends far") << QPointF(-30000, -9000) << QPointF(31000, 12000) << 8 << 6;
    QTest::newRow("dotted and thin, both ends far") << QPointF(-25000, 500) << QPointF(26000, 120) << 1 << 1;
    QTest::newRow("cosmetic and dashed") << QPointF(-25000, -25000) << QPointF(26000, 26000) << 0 << 2;
    // Half the width is 500 and the line passes at about y = -675, so its edge stays near -175 and
    // nothing may show. The next row must leave the board white too.
    QTest::newRow("wide, passing by the board") << QPointF(-30000, -700) << QPointF(30000, -650) << 1000 << 5;
    QTest::newRow("far off the board") << QPointF(-30000, -5000) << QPointF(30000, -4000) << 20 << 0;
}

// A line reaching far off the board is cut to what shows before it is
// stroked; its dashes keep their places.
void TestStraightLine::farLineDrawsAsTheWholeLine()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(int, width);
    QFETCH(int, dash);
    StraightLine line(QColor(20, 60, 160), width, 0, 0, QStringLiteral("cm"), 1, false, dash);
    line.toDraw_MouseDown(nullptr, from);
    line.toDraw_MouseMove(nullptr, to, nullptr);
    line.toDraw_MouseUp(nullptr, to);
    const QSize size(800, 600);
    QImage cut(size, QImage::Format_ARGB32_Premultiplied);
    cut.fill(Qt::white);
    {
        QPainter p(&cut);
        // No antialiasing hint is given here while the reference sets one, so the figure has to
        // turn it on itself to match.
        line.toDraw(&p, nullptr);
    }
    QImage whole(size, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::white);
    {
        QPainter p(&whole);
        p.setRenderHint(QPainter::Antialiasing, true);
        // The reference strokes the full length, so its dashes are counted from the real start,
        // however far off that lies.
        QPen pen(QBrush(QColor(20, 60, 160)), width, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
        if (!StraightLine::dashPattern(dash).isEmpty())
            pen.setDashPattern(StraightLine::dashPattern(dash));
        p.setPen(pen);
        p.drawLine(from, to);
    }
    // Dashes placed by a sum along a shorter line may end a hair apart, and
    // an edge pixel's antialiasing may come out a level or two apart.
    int worst = 0, differing = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb a = cut.pixel(x, y), b = whole.pixel(x, y);
            // The largest difference among red, green and blue; alpha is left out because both
            // pictures start opaque white.
            const int d = qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))), qAbs(qBlue(a) - qBlue(b)));
            worst = qMax(worst, d);
            differing += d > 2;
        }
    // At most 40 of 480000 pixels may differ visibly, which leaves room for dash ends but not for
    // dashes out of step.
    QVERIFY2(differing <= 40,
             qPrintable(QStringLiteral("%1 pixels differ by more than 2 levels, by up to %2").arg(differing).arg(worst)));
}

// The slots defined below are already declared in the class, so main may stand here. The button in
// the icon test needs the application object this macro creates.
QTEST_MAIN(TestStraightLine)
#include "tst_straightline.moc"

// A click that moved in place leaves a line of no length; it is the dot of
// its round caps on every painter, where the stroker alone painted nothing
// or a pixel by the painter's scale.
void TestStraightLine::lineOfNoLengthIsADot_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("scaleX");
    QTest::addColumn<qreal>("scaleY");
    QTest::addColumn<bool>("antialiased");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("board") << 6 << 1.0 << 1.0 << true << false;
    QTest::newRow("thin pen") << 2 << 1.0 << 1.0 << true << false;
    QTest::newRow("zoomed") << 4 << 3.0 << 3.0 << true << false;
    // The pen comes to 6 x 0.0615 = 0.37 by 6 x 0.0758 = 0.45 pixels, so the dot must show though
    // it is smaller than a pixel.
    QTest::newRow("thumbnail") << 6 << 0.0615 << 0.0758 << true << false;
    QTest::newRow("thumbnail, equal scales") << 6 << 0.1 << 0.1 << true << false;
    QTest::newRow("stretched") << 8 << 1.0 << 2.0 << true << false;
    QTest::newRow("window mode, no antialiasing") << 6 << 1.0 << 1.0 << false << false;
    QTest::newRow("recorded picture") << 6 << 1.0 << 1.0 << true << true;
}

void TestStraightLine::lineOfNoLengthIsADot()
{
    QFETCH(int, width);
    QFETCH(qreal, scaleX);
    QFETCH(qreal, scaleY);
    QFETCH(bool, antialiased);
    QFETCH(bool, recorded);
    const QPointF at(61.3, 47.6);
    StraightLine line(Qt::black, width, 0, 0, "cm", 1, false, 0);
    line.toDraw_MouseDown(nullptr, at);
    // Moving to the pressed point makes both points equal, whereas a press and release without a
    // move would set the second off by 0.1.
    line.toDraw_MouseMove(nullptr, at, nullptr);
    line.toDraw_MouseUp(nullptr, at);
    QCOMPARE(line.getPoint(0), line.getPoint(1));
    line.toSetWindowMode(!antialiased);

    QImage img = whiteCanvas();
    auto paint = [&](QPainter *p) {
        p->setRenderHint(QPainter::Antialiasing, antialiased);
        p->scale(scaleX, scaleY);
        line.toDraw(p, nullptr);
    };
    if (recorded) {
        QPicture picture;
        QPainter p(&picture);
        paint(&p);
        // Recording must be ended before the picture is played back.
        p.end();
        QPainter onto(&img);
        onto.drawPicture(0, 0, picture);
    } else {
        QPainter p(&img);
        paint(&p);
    }
    // Ink only round the point, and at least the pixel it falls in.
    const QPointF centre(at.x() * scaleX, at.y() * scaleY);
    // Half the pen's larger width on the image, at least one pixel, plus 1.5 for soft edges: 8 +
    // 1.5 = 9.5 for the stretched row, 1 + 1.5 = 2.5 for the thumbnails.
    const qreal reach = qMax(1.0, width * qMax(scaleX, scaleY) / 2) + 1.5;
    int darkest = 255;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const int gray = qGray(img.pixel(x, y));
            if (gray == 255)
                continue;
            // Adding 0.5 measures from the pixel's middle.
            QVERIFY2(qAbs(x + 0.5 - centre.x()) <= reach && qAbs(y + 0.5 - centre.y()) <= reach,
                     qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
            darkest = qMin(darkest, gray);
        }
    }
    QVERIFY2(darkest < 200, qPrintable(QString::number(darkest)));
    // A pen several pixels wide shows its width.
    if (width * qMin(scaleX, scaleY) >= 4)
        QVERIFY(isColour(img, int(centre.x()), int(centre.y()), Qt::black)
                && isColour(img, int(centre.x() + width * scaleX / 4), int(centre.y()), Qt::black));
}
