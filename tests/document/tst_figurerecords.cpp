/*
 * Checks that figures survive being written to a record and read back, and that damaged records
 * are refused. Sample figures go through write() and read(), and the result is compared byte by
 * byte and as a picture, while hand-built records with a cut body or an absurd count must make
 * read() report failure. The last test compares the digests of whole containers. Both helpers and
 * the hand-built records use the Qt 4.6 stream format; if one side changed its version alone,
 * fields such as fonts would no longer line up.
 */
#include "document/FigureContainer.h"
#include "document/FigureFactory.h"
#include "document/RecordDigest.h"
#include "tests/document/FigureTestUtil.h"
#include "tests/document/SampleFigures.h"

#include <QPainterPath>
#include <QPicture>
#include <QtTest>

using namespace FigureTestUtil;

namespace {
using DocTest::sampleFigure;

QByteArray write(BaseFigure *figure)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_6);
    figure->SaveToStream(&out);
    return bytes;
}

// Reads a framed figure record as the container reader does; null on failure.
BaseFigure *read(const QByteArray &bytes, bool *ok)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_6);
    // The type id picks the class, and LoadFromStream() goes on after the zero, so these four
    // bytes must be read here and not again by the figure.
    qint16 id = 0, zero = 0;
    in >> id >> zero;
    BaseFigure *figure = FigureFactory::createFigure(id);
    *ok = figure && figure->LoadFromStream(&in, 4.62f);
    // A figure whose load failed is handed back as well, with ok false, so the caller must delete
    // it in either case. An id the factory does not know gives null.
    return figure;
}

// The head every point-list record starts with: type id, the zero after it,
// the points, the inverted-colour flag and the page colour.
void writeTrackHead(QDataStream &out, qint16 id, const QList<QPointF> &points, const QColor &page = QColor())
{
    out.setVersion(QDataStream::Qt_4_6);
    // The count goes before the points because a reader has nothing else to tell where they end.
    // Each point takes 16 bytes, two doubles.
    out << id << qint16(0) << qint32(points.size());
    for (const QPointF &p : points)
        out << p;
    out << false << page;
}

} // namespace

class TestFigureRecords : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void truncatedRecords_data();
    void truncatedRecords();
    void hugeCounts_data();
    void hugeCounts();
    void fontWeightsKeepTheirPlace_data();
    void fontWeightsKeepTheirPlace();
    void digestsAcrossTheirBuffer();
};

void TestFigureRecords::roundTrip_data()
{
    QTest::addColumn<int>("kind");
    for (int k : DocTest::kSampleFigureKinds)
        QTest::addRow("type %d", k) << k;
}

void TestFigureRecords::roundTrip()
{
    QFETCH(int, kind);
    QScopedPointer<BaseFigure> original(sampleFigure(kind));
    QVERIFY(original);
    QCOMPARE(original->getFigureType(), kind);
    const QByteArray first = write(original.data());
    // QDataStream writes big-endian by default, so the id and the zero after it can be read
    // straight from bytes 0 to 3.
    QCOMPARE(qFromBigEndian<qint16>(first.constData()), qint16(kind));
    QCOMPARE(qFromBigEndian<qint16>(first.constData() + 2), qint16(0));

    bool ok = false;
    QScopedPointer<BaseFigure> loaded(read(first, &ok));
    QVERIFY(ok);
    QCOMPARE(loaded->getFigureType(), kind);
    // Writing the loaded figure again compares every stored field at once, including those without
    // a getter.
    QCOMPARE(write(loaded.data()), first);

    // A clone writes the same record and draws the same picture.
    QScopedPointer<BaseFigure> clone(original->Clone());
    QCOMPARE(write(clone.data()), first);
    {
        // So does a copy of an object holding it, down to the digest undo
        // compares: an unchanged object shares one kept copy.
        FigureContainer holder(original->Clone());
        holder.setRect();
        QScopedPointer<FigureContainer> copy(holder.Clone());
        RecordDigest digest;
        QCOMPARE(digest.of(copy.data()), digest.of(&holder));
    }
    QImage a = whiteCanvas(300, 300);
    QImage b = whiteCanvas(300, 300);
    QImage c = whiteCanvas(300, 300);
    {
        // The inner block ends the painters before the images are read. The shift by 100 keeps ink
        // left of or above the origin on the canvas.
        QPainter pa(&a), pb(&b), pc(&c);
        pa.translate(100, 100);
        pb.translate(100, 100);
        pc.translate(100, 100);
        original->toDraw(&pa, nullptr);
        loaded->toDraw(&pb, nullptr);
        clone->toDraw(&pc, nullptr);
    }
    // Guards against two empty pictures passing as equal.
    QVERIFY(inkCount(a) > 0);
    // The clone is compared before the symbol step below: it keeps the fill colour, which a loaded
    // symbol does not, so it has to match the first picture.
    QCOMPARE(c, a);
    if (kind == FigureType::Symbol) {
        // The fill colour is not stored: a symbol comes back filled in its outline colour.
        Symbol *symbol = static_cast<Symbol *>(original.data());
        symbol->setFillColor(symbol->getPenColor());
        a = whiteCanvas(300, 300);
        QPainter pa(&a);
        pa.translate(100, 100);
        original->toDraw(&pa, nullptr);
    }
    QCOMPARE(b, a);
    QCOMPARE(loaded->getRectF(1), original->getRectF(1));
}

void TestFigureRecords::truncatedRecords_data()
{
    roundTrip_data();
}

void TestFigureRecords::truncatedRecords()
{
    QFETCH(int, kind);
    QScopedPointer<BaseFigure> original(sampleFigure(kind));
    const QByteArray full = write(original.data());
    // Cut the body at many places: the reader must notice, never crash.
    const int step = qMax(1, int(full.size()) / 40);
    for (int cut = 5; cut < full.size(); cut += step) {
        bool ok = true;
        QScopedPointer<BaseFigure> loaded(read(full.left(cut), &ok));
        QVERIFY2(!ok, qPrintable(QString("cut at %1 of %2").arg(cut).arg(full.size())));
    }
}

void TestFigureRecords::hugeCounts_data()
{
    QTest::addColumn<QByteArray>("record");
    // Each record is well formed up to one count that promises far more entries than the bytes
    // behind it, so a reader trusting the count would try to allocate or loop for it.
    auto head = [](QDataStream &out, qint16 id, qint32 points) {
        QList<QPointF> line;
        for (int i = 0; i < points; ++i)
            line << QPointF(i, i);
        writeTrackHead(out, id, line);
    };
    QByteArray pen;
    {
        QDataStream out(&pen, QIODevice::WriteOnly);
        head(out, 2, 2);
        out << QColor(Qt::black) << qint32(4) << qint32(0x7fffffff) << 1.0f;
    }
    QTest::newRow("pen widths") << pen;
    QByteArray brush;
    {
        QDataStream out(&brush, QIODevice::WriteOnly);
        head(out, 5, 2);
        out << qint32(4) << qint32(0x40000000);
    }
    QTest::newRow("row brush colours") << brush;
    QByteArray shape;
    {
        QDataStream out(&shape, QIODevice::WriteOnly);
        head(out, 10, 4);
        out << QColor(Qt::black) << qint32(1) << qint32(31) << false << qint32(5) << QString("cm") << qint32(1)
            << false << 0.0f << qint32(100000000);
    }
    QTest::newRow("shape fills") << shape;
    QByteArray fill;
    {
        QDataStream out(&fill, QIODevice::WriteOnly);
        head(out, 17, 3);
        out << qint32(0x7ffffff0);
    }
    QTest::newRow("fill starts") << fill;
    QByteArray text;
    {
        QDataStream out(&text, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_6);
        // This record has no point list, so it skips the shared head and sets the stream version
        // itself. The length is unsigned, close to 4 GiB, and turns negative if kept in a 32-bit
        // int.
        out << qint16(16) << qint16(0) << QString("x") << quint32(0xfffffff0);
    }
    QTest::newRow("text picture length") << text;
}

void TestFigureRecords::hugeCounts()
{
    QFETCH(QByteArray, record);
    bool ok = true;
    QScopedPointer<BaseFigure> loaded(read(record, &ok));
    // A figure must exist, which shows that its type was known and that the refusal came from
    // LoadFromStream().
    QVERIFY(loaded);
    QVERIFY(!ok);
}

void TestFigureRecords::fontWeightsKeepTheirPlace_data()
{
    QTest::addColumn<int>("weight");
    QTest::newRow("light") << int(QFont::Light);
    QTest::newRow("normal") << int(QFont::Normal);
    QTest::newRow("medium") << int(QFont::Medium);
    QTest::newRow("bold") << int(QFont::Bold);
    QTest::newRow("black") << int(QFont::Black);
}

void TestFigureRecords::fontWeightsKeepTheirPlace()
{
    QFETCH(int, weight);
    QFont font("DejaVu Sans");
    font.setPointSize(12);
    font.setWeight(QFont::Weight(weight));
    OrnamentationLine line("~", Qt::black, font);
    const QByteArray first = write(&line);
    bool ok = false;
    QScopedPointer<BaseFigure> loaded(read(first, &ok));
    QVERIFY(ok);
    QCOMPARE(static_cast<OrnamentationLine *>(loaded.data())->getFont().weight(), QFont::Weight(weight));
    QCOMPARE(write(loaded.data()), first);

    // In the stored font the weight byte is on the old 0-99 scale.
    QByteArray fontBytes;
    {
        QDataStream out(&fontBytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_6);
        out << font;
    }
    // Finding the font's own stream bytes inside the record ties the check below to what the
    // figure really stored.
    QVERIFY(first.contains(fontBytes));
    QDataStream probe(fontBytes);
    probe.setVersion(QDataStream::Qt_4_6);
    QString family;
    double pointSize = 0;
    qint32 pixelSize = 0;
    quint8 styleHint = 0, strategy = 0, charSet = 0, oldWeight = 0;
    // The weight can only be reached by reading the fields in front of it in stream order.
    // Comparing the family, and the range of the weight, shows that the reads are in step.
    probe >> family >> pointSize >> pixelSize >> styleHint >> strategy >> charSet >> oldWeight;
    QCOMPARE(family, QString("DejaVu Sans"));
    QVERIFY(oldWeight <= 99);
    // Medium is the last branch, 57. Five weights need five different stored values, or two of
    // them would come back as one.
    const int expected = weight == QFont::Light ? 25 : weight == QFont::Normal ? 50 : weight == QFont::Bold ? 75
                       : weight == QFont::Black ? 87 : 57;
    QCOMPARE(int(oldWeight), expected);
}

void TestFigureRecords::digestsAcrossTheirBuffer()
{
    // A digest collects an object's fields in a buffer that starts at 4 KiB
    // and grows as a record needs: a stroke's points fill it at about 250.
    // Around that size and far beyond it, a copy must match and a change to
    // the last point or to a field written after the points must not.
    auto stroke = [](int points, const QColor &colour, double lastX) {
        QList<QPointF> line;
        // Wraps to a new row after 1900 points, so 5000 points fill three rows and keep small
        // coordinates. The last point is added apart, as the one a caller can shift; with one
        // point it is the only one.
        for (int i = 0; i < points - 1; ++i)
            line << QPointF(i % 1900, 100 + i / 1900);
        line << QPointF(lastX, 500);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            writeTrackHead(out, 2, line, Qt::white);
            // The colour comes after the points, so a digest that stopped when its buffer was full
            // would miss a change to it.
            out << colour << qint32(4) << qint32(0) << qint32(0);
        }
        bool ok = false;
        BaseFigure *figure = read(bytes, &ok);
        // read() returns the figure even after a failed load, so it is deleted here. The null
        // result is caught by the caller's QVERIFY.
        if (!ok) {
            delete figure;
            return static_cast<FigureContainer *>(nullptr);
        }
        auto *holder = new FigureContainer(figure);
        holder->setRect();
        return holder;
    };
    QList<int> sizes;
    // At 16 bytes a point, 228 to 262 points take 3648 to 4192 bytes, so these sizes step across
    // 4096 one point at a time.
    for (int n = 228; n <= 262; ++n)
        sizes << n;
    sizes << 1 << 2 << 1000 << 5000;
    RecordDigest grown; // kept for every size: its buffer only grows
    for (int n : std::as_const(sizes)) {
        QScopedPointer<FigureContainer> a(stroke(n, Qt::black, 700));
        QScopedPointer<FigureContainer> same(stroke(n, Qt::black, 700));
        QScopedPointer<FigureContainer> recoloured(stroke(n, Qt::red, 700));
        // Half a unit in the last point is the smallest change tried; it must not be lost to
        // rounding.
        QScopedPointer<FigureContainer> moved(stroke(n, Qt::black, 700.5));
        QVERIFY(a && same && recoloured && moved);
        QScopedPointer<FigureContainer> copy(a->Clone());
        // A fresh digest meets each size with the buffer at its first size.
        RecordDigest fresh;
        for (RecordDigest *digest : {&fresh, &grown}) {
            const quint64 original = digest->of(a.data());
            QVERIFY2(digest->of(same.data()) == original, qPrintable(QString::number(n)));
            QVERIFY2(digest->of(copy.data()) == original, qPrintable(QString::number(n)));
            QVERIFY2(digest->of(recoloured.data()) != original, qPrintable(QString::number(n)));
            QVERIFY2(digest->of(moved.data()) != original, qPrintable(QString::number(n)));
            // The first object is digested again after four others, so nothing they left in the
            // buffer may enter the result.
            QCOMPARE(digest->of(a.data()), original);
        }
    }
}

QTEST_MAIN(TestFigureRecords)
#include "tst_figurerecords.moc"
