/*
 * Exercises TrackLine, a list of points with page colour and mode flags, together with the
 * rectangle merging of RDefineRectStruct. Geometry tests build a line, transform it and compare
 * the stored points, including the rounding to float. Stream tests pass a line through save() and
 * read the bytes back with LoadFromStream, whole, cut short or with a false count. Writer and
 * reader streams both go through DocStream::prepare before use, so the two sides agree on the
 * encoding.
 */
#include "document/DocStream.h"
#include "document/RDefineRectStruct.h"
#include "document/TrackLine.h"

#include <QBuffer>
#include <QPainterPath>
#include <QtTest>
#include <cmath>

namespace {
// Supplies the Clone override, so the tests can create lines directly and copy them through the
// base interface.
class Line : public TrackLine
{
public:
    BaseFigure *Clone() override
    {
        // The caller owns the returned object; copyAndAttributes hands it to a unique_ptr.
        auto *l = new Line();
        l->Copy(this);
        return l;
    }
};
} // namespace

// Qt Test runs each private slot as a separate test, and each one builds its own lines, so no
// state carries over between them.
class TestTrackLine : public QObject
{
    Q_OBJECT
private slots:
    void newLineIsEmpty();
    void addPointSkipsDuplicates();
    void setPointOnlyWithinCount();
    void moveWalksCountedPoints();
    void rotationRoundsToFloatEachTime();
    void extendByOneRoundsToFloat();
    void recordRoundTrip();
    void recordWithNoPoints();
    void truncatedRecordFails();
    void hugeCountDoesNotAllocate();
    void copyAndAttributes();
    void frameCombination();
};

void TestTrackLine::newLineIsEmpty()
{
    Line l;
    QCOMPARE(l.getCount(), 0);
    QVERIFY(!l.getPageBackColor().isValid());
    QVERIFY(!l.getAntiColor());
    QVERIFY(!l.getEmpty());
    QVERIFY(l.DeleteArea(QRectF(), QPointF()));
    QList<BaseFigure *> pieces;
    QPainterPath eraser;
    eraser.addRect(-100, -100, 200, 200);
    QVERIFY(!l.toEraserPath(&eraser, &pieces, false));
    QVERIFY(pieces.isEmpty());
}

void TestTrackLine::addPointSkipsDuplicates()
{
    Line l;
    l.AddPoint(QPointF(1, 1));
    // Both coordinates differ from the stored point by only 1e-7, so AddPoint drops it, while
    // MustAddPoint below appends an equally close one.
    l.AddPoint(QPointF(1 + 1e-7, 1 - 1e-7));
    QCOMPARE(l.getCount(), 1);
    l.MustAddPoint(QPointF(1 + 1e-7, 1));
    QCOMPARE(l.getCount(), 2);
    l.AddPoint(QPointF(2, 1));
    QCOMPARE(l.getCount(), 3);
}

void TestTrackLine::setPointOnlyWithinCount()
{
    Line l;
    l.AddPoint(QPointF(0, 0));
    l.AddPoint(QPointF(1, 0));
    l.SetPoint(1, QPointF(5, 5));
    QCOMPARE(l.getPoint(1), QPointF(5, 5));
    // Index 2 equals the count, so the call must neither write nor grow the list.
    l.SetPoint(2, QPointF(9, 9));
    QCOMPARE(l.getCount(), 2);
    QCOMPARE(l.getPointList().size(), 2);
}

void TestTrackLine::moveWalksCountedPoints()
{
    Line l;
    l.AddPoint(QPointF(0, 0));
    l.AddPoint(QPointF(1, 2));
    l.toMove(0.5f, -1.0f);
    QCOMPARE(l.getPoint(0), QPointF(0.5, -1));
    QCOMPARE(l.getPoint(1), QPointF(1.5, 1));
}

void TestTrackLine::rotationRoundsToFloatEachTime()
{
    Line l;
    l.AddPoint(QPointF(100.123, 50.456));
    const QPointF c(3.3, 7.7);
    for (int i = 0; i < 10; ++i)
        l.toRotate(0.1f, c);

    // Expected: the same steps in float, rounding after every call.
    double x = 100.123, y = 50.456;
    const float s = float(std::sin(double(0.1f))), k = float(std::cos(double(0.1f)));
    for (int i = 0; i < 10; ++i) {
        // The offset from the pivot is narrowed to float, but the pivot is added back in double
        // before the second narrowing. Changing either step alters the accumulated result after
        // ten turns.
        const float dx = float(x - c.x()), dy = float(y - c.y());
        const float nx = float(double(dx * k - dy * s) + c.x());
        const float ny = float(double(dx * s + dy * k) + c.y());
        x = nx;
        y = ny;
    }
    QCOMPARE(l.getPoint(0), QPointF(x, y));
    // Every stored coordinate is a float value.
    QCOMPARE(double(float(l.getPoint(0).x())), l.getPoint(0).x());
}

void TestTrackLine::extendByOneRoundsToFloat()
{
    Line l;
    l.AddPoint(QPointF(0.1, 0.2));
    // Even a scale of 1 about the origin rewrites the point: 0.1 comes back as double(0.1f).
    l.toExtend(1, 1, QPointF(0, 0));
    QCOMPARE(l.getPoint(0), QPointF(double(0.1f), double(0.2f)));
    l.toExtend(2, 3, QPointF(1, 1));
    QVERIFY(std::fabs(l.getPoint(0).x() - (2 * (0.1 - 1) + 1)) < 1e-6);
}

static QByteArray save(TrackLine &l)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QDataStream s(&buf);
    DocStream::prepare(s);
    l.SaveToStream(&s);
    return bytes;
}

void TestTrackLine::recordRoundTrip()
{
    Line l;
    l.AddPoint(QPointF(1, 2));
    l.AddPoint(QPointF(3, 4));
    l.setAntiColor(true);
    l.setPageBackColor(QColor(10, 20, 30));
    l.toSetWindowMode(true);
    const QByteArray bytes = save(l);
    // Four bytes of count, two points of two 8-byte doubles, one flag byte and 11 bytes for a
    // QColor give 48.
    QCOMPARE(bytes.size(), 4 + 2 * 16 + 1 + 11);
    QCOMPARE(bytes.left(4).toHex(), QByteArray("00000002"));

    Line r;
    QDataStream in(bytes);
    DocStream::prepare(in);
    QVERIFY(r.LoadFromStream(&in, 4.62f));
    QCOMPARE(r.getCount(), 2);
    QCOMPARE(r.getPoint(1), QPointF(3, 4));
    QVERIFY(r.getAntiColor());
    QCOMPARE(r.getPageBackColor(), QColor(10, 20, 30));
    QVERIFY(!r.getWindowMode()); // not stored
    // Window mode differs between the lines, yet the bytes match because the record leaves it out.
    QCOMPARE(save(r), bytes);
}

void TestTrackLine::recordWithNoPoints()
{
    Line l;
    const QByteArray bytes = save(l);
    Line r;
    // An existing point shows that loading replaces the old contents instead of appending.
    r.AddPoint(QPointF(5, 5));
    QDataStream in(bytes);
    DocStream::prepare(in);
    QVERIFY(r.LoadFromStream(&in, 4.62f));
    QCOMPARE(r.getCount(), 0);
    QVERIFY(r.getPointList().isEmpty());
}

void TestTrackLine::truncatedRecordFails()
{
    Line l;
    l.AddPoint(QPointF(1, 2));
    l.AddPoint(QPointF(3, 4));
    const QByteArray bytes = save(l);
    // The cuts fall inside the count, inside the first point, right after the last point and
    // within the colour.
    for (int cut : {2, 10, 36, 40}) {
        Line r;
        QByteArray part = bytes.left(cut);
        QDataStream in(part);
        DocStream::prepare(in);
        QVERIFY2(!r.LoadFromStream(&in, 4.62f), qPrintable(QString::number(cut)));
    }
}

void TestTrackLine::hugeCountDoesNotAllocate()
{
    // The count claims 2147483647 points, but the 64 bytes that follow could hold only four.
    QByteArray bytes = QByteArray::fromHex("7FFFFFFF") + QByteArray(64, '\0');
    QDataStream in(bytes);
    DocStream::prepare(in);
    Line r;
    QVERIFY(!r.LoadFromStream(&in, 4.62f));
    QCOMPARE(r.getCount(), 0);
}

void TestTrackLine::copyAndAttributes()
{
    Line a;
    a.AddPoint(QPointF(1, 1));
    a.AddPoint(QPointF(2, 2));
    a.setAntiColor(true);
    a.setPageBackColor(Qt::red);
    a.toSetWindowMode(true);
    Line b;
    b.CopyPageBackColorAttri(&a);
    QCOMPARE(b.getCount(), 0);
    QVERIFY(b.getAntiColor());
    QVERIFY(b.getWindowMode());
    QCOMPARE(b.getPageBackColor(), QColor(Qt::red));
    std::unique_ptr<BaseFigure> c(a.Clone());
    auto *cl = static_cast<Line *>(c.get());
    QCOMPARE(cl->getCount(), 2);
    QCOMPARE(cl->getPoint(1), QPointF(2, 2));
}

void TestTrackLine::frameCombination()
{
    RDefineRectStruct a(QRectF(0, 0, 10, 10));
    RDefineRectStruct b(QRectF(20, 5, 10, 10), 0.0f, 2.0f, 1.0f);
    a.toCombination(b);
    // The second frame's scales stretch it from its top-left corner: 20 + 10 * 2 = 40 and 5 + 10 *
    // 1 = 15.
    QCOMPARE(a.rect, QRectF(0, 0, 40, 15));
    // A rotated frame contributes its rotated corners.
    RDefineRectStruct c(QRectF(0, 0, 10, 0));
    // A quarter turn stands this flat frame upright, so the union gains a height of 10 although
    // both rectangles have none.
    RDefineRectStruct d(QRectF(0, 0, 10, 0), 1.5707964f);
    c.toCombination(d);
    QVERIFY(std::fabs(c.rect.height() - 10) < 1e-4);
    QCOMPARE(c.angle, 0.0f);
}

QTEST_GUILESS_MAIN(TestTrackLine)
#include "tst_trackline.moc"
