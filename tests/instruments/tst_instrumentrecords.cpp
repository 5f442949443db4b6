/*
 * Pins the binary record of each instrument kind to a stored reference file. sample() builds an
 * object in an unusual state, its record bytes are compared with the file, and the file is then
 * loaded through the factory and written again, which must give the same bytes. The other tests
 * damage those reference bytes by cutting them, overwriting a text length or planting impossible
 * numbers, and require the load to report failure. The kinds have to be registered before the
 * factory is used.
 */
#include "InstrumentTestUtil.h"

#include "document/FigureFactory.h"
#include "instruments/AngleLabel.h"
#include "instruments/DimensionLabel.h"
#include "instruments/Dividers.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/Protractor.h"
#include "instruments/RightTriangle.h"
#include "instruments/Ruler.h"

#include <QFile>
#include <QtEndian>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// One object of each record kind, in a state no constructor default gives:
// turned, stretched, with odd colours, units and digits.
FigureContainer *sample(int id)
{
    const QColor colour(10, 200, 30, 102);
    switch (id) {
    case DimensionLabel::RecordId: {
        auto *d = new DimensionLabel(colour, 3, QStringLiteral("cm"), 2);
        // A label is complete only after its last press: two here, three for the angle label and
        // the compasses. The fractions .5 and .25 are exact in binary, so they add no rounding to
        // the stored bytes.
        d->toDraw_MouseDown(nullptr, QPointF(100, 100));
        d->toDraw_MouseDown(nullptr, QPointF(300.5, 140.25));
        return d;
    }
    case AngleLabel::RecordId: {
        auto *a = new AngleLabel(colour, 2, 1);
        // The angle label takes an arm end, the vertex, then the other arm end. The compasses
        // below take the centre first, then the radius end, then a point that sets the sweep.
        a->toDraw_MouseDown(nullptr, QPointF(200, 100));
        a->toDraw_MouseDown(nullptr, QPointF(100, 100));
        a->toDraw_MouseDown(nullptr, QPointF(100, 200));
        return a;
    }
    case Dividers::RecordId: {
        auto *c = new Dividers(colour, 4, QStringLiteral("inch"), 1, 1);
        c->toDraw_MouseDown(nullptr, QPointF(100, 100));
        c->toDraw_MouseDown(nullptr, QPointF(200, 100));
        c->toDraw_MouseDown(nullptr, QPointF(100, 200));
        return c;
    }
    case Ruler::RecordId: {
        auto *r = new Ruler(colour, QStringLiteral("mm"), 2, 100, 200, 420, 75);
        r->setRect();
        r->toRotate(0.5f);
        r->toExtend(30, 10);
        return r;
    }
    case Protractor::RecordId: {
        auto *p = new Protractor(colour, 100, 100, 400, 200, 1);
        p->setRect();
        p->toRotate(-1.25f);
        return p;
    }
    case RightTriangle30::RecordId: {
        auto *t = new RightTriangle30(colour, QStringLiteral("pix"), 3, 100, 200, 242,
                                      RightTriangle30::PlacedHeight);
        t->setRect();
        t->toExtend(10, 0);
        return t;
    }
    case RightTriangle45::RecordId: {
        auto *t = new RightTriangle45(colour, QStringLiteral("km"), 0, 100, 200, 242, 242);
        t->setRect();
        t->toRotate(2.0f);
        return t;
    }
    default:
        return nullptr;
    }
}

QString goldenPath(int id)
{
    // LUMENTA_SOURCE_DIR must be defined as a string literal, because it is joined to the rest of
    // the path at compile time.
    return QStringLiteral(LUMENTA_SOURCE_DIR "/tests/instruments/data/container_%1.bin").arg(id);
}

QByteArray goldenBytes(int id)
{
    QFile file(goldenPath(id));
    // A file that can't be opened gives the same empty array as an empty file, so tests check the
    // result for emptiness or size.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Byte count of each record: head, the class's own fields, then geometry.
int expectedSize(int id, int unitChars)
{
    // Points are two 8-byte numbers; a text is a 4-byte length plus two bytes per character. The
    // closing 8 + 32 is the angle and the frame's four numbers. A ruler in "mm" takes 4 + 11 + 8 +
    // 4 + 48 + 8 + 32 = 115 bytes.
    const int head = 4, colour = 11, text = 4 + 2 * unitChars, point = 16;
    switch (id) {
    case DimensionLabel::RecordId: return head + colour + 4 + text + 4 + 2 * point;
    case AngleLabel::RecordId: return head + colour + 4 + 4 + 3 * point;
    case Dividers::RecordId: return head + colour + 4 + text + 4 + 4 + 3 * point;
    case Protractor::RecordId: return head + colour + 4 + 3 * point + 8 + 32;
    default: return head + colour + text + 4 + 3 * point + 8 + 32; // ruler, set squares
    }
}

} // namespace

class TestInstrumentRecords : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test function, so the registration precedes each
    // createContainer call.
    void initTestCase() { registerInstrumentKinds(); }

    void goldenRoundTrip_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("unitChars");
        QTest::newRow("length label") << int(DimensionLabel::RecordId) << 2;
        QTest::newRow("angle label") << int(AngleLabel::RecordId) << 0;
        QTest::newRow("compasses") << int(Dividers::RecordId) << 4;
        QTest::newRow("ruler") << int(Ruler::RecordId) << 2;
        QTest::newRow("protractor") << int(Protractor::RecordId) << 0;
        QTest::newRow("30/60 set square") << int(RightTriangle30::RecordId) << 3;
        QTest::newRow("45 set square") << int(RightTriangle45::RecordId) << 2;
    }
    void goldenRoundTrip()
    {
        QFETCH(int, id);
        QFETCH(int, unitChars);
        std::unique_ptr<FigureContainer> original(sample(id));
        const QByteArray written = recordBytes(original.get());
        // With the variable set, the reference is replaced before it is read, so the byte
        // comparison below compares the output with itself. Set it only when the format is meant
        // to change. The file object closes at the end of this block, which flushes the bytes
        // before goldenBytes() opens the file.
        if (qEnvironmentVariableIsSet("LUMENTA_WRITE_GOLDEN")) {
            QFile file(goldenPath(id));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(written);
        }
        const QByteArray golden = goldenBytes(id);
        QVERIFY2(!golden.isEmpty(), qPrintable(goldenPath(id)));
        QCOMPARE(written.toHex(), golden.toHex());
        // The size is worked out independently of the writer, so it still checks something in a
        // run that has just rewritten the reference.
        QCOMPARE(golden.size(), expectedSize(id, unitChars));
        // The head is two big-endian 16-bit numbers, the id and a zero: an id of 5 would be stored
        // as 00 05 00 00.
        QCOMPARE(qFromBigEndian<qint16>(golden.constData()), qint16(id));
        QCOMPARE(qFromBigEndian<qint16>(golden.constData() + 2), qint16(0));

        // Read through the factory as a lesson reader would, then write again.
        std::unique_ptr<FigureContainer> loaded(FigureFactory::createContainer(id));
        QVERIFY(loaded);
        QVERIFY(loadRecord(golden, loaded.get()));
        QCOMPARE(recordBytes(loaded.get()).toHex(), golden.toHex());
        // A copy writes the same record too.
        std::unique_ptr<FigureContainer> copy(loaded->Clone());
        QCOMPARE(recordBytes(copy.get()).toHex(), golden.toHex());
    }

    void factoryMakesEachKind()
    {
        // Plain numbers stand here instead of the RecordId constants, so the test ties each kind
        // to the number itself.
        const QList<QPair<int, bool (FigureContainer::*)()>> kinds = {
            {2, &FigureContainer::isDimensionLabel}, {3, &FigureContainer::isAngleLabel},
            {4, &FigureContainer::isDividor},        {5, &FigureContainer::isRuler},
            {6, &FigureContainer::isProtractor},     {7, &FigureContainer::isRightTriangle30},
            {8, &FigureContainer::isRightTriangle45}};
        for (const auto &kind : kinds) {
            std::unique_ptr<FigureContainer> c(FigureFactory::createContainer(kind.first));
            QVERIFY(c);
            QVERIFY((c.get()->*kind.second)());
            QVERIFY(c->isLabelTool());
            // Nothing has been pressed, yet an object from the factory already counts as placed,
            // ready to be filled from a record.
            QVERIFY(c->isFinish());
            QVERIFY(!c->isCanCombination());
        }
    }

    void notStoredFlagsAreDropped()
    {
        std::unique_ptr<FigureContainer> ruler(sample(Ruler::RecordId));
        ruler->setLocked(true);
        ruler->setBackground(true);
        ruler->setSelected(true);
        ruler->setLinkAttri(1, QStringLiteral("http://example.org"), 0, QString());
        // The flags are set on the source only. The target starts with its defaults, so a flag
        // could turn up here only by way of the record.
        Ruler loaded;
        QVERIFY(loadRecord(recordBytes(ruler.get()), &loaded));
        QVERIFY(!loaded.getLocked());
        QVERIFY(!loaded.getBackground());
        QVERIFY(!loaded.getSelected());
        QCOMPARE(loaded.getLinkStyle(), 0);
    }

    // Every cut of every record fails cleanly instead of reading on.
    void cutRecordsFail_data() { goldenRoundTrip_data(); }
    void cutRecordsFail()
    {
        QFETCH(int, id);
        const QByteArray golden = goldenBytes(id);
        QVERIFY(!golden.isEmpty());
        // Starts after the 4-byte head and stops one byte short of the whole: for the 115-byte
        // ruler, sizes 4 to 114. A new container for each cut keeps a half-finished load from
        // affecting the next.
        for (int size = 4; size < golden.size(); ++size) {
            std::unique_ptr<FigureContainer> c(FigureFactory::createContainer(id));
            QVERIFY2(!loadRecord(golden.left(size), c.get()), qPrintable(QString::number(size)));
        }
    }

    // The unit text's length is checked against the bytes that are left
    // before anything is allocated.
    void hugeUnitLengthFails_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("lengthAt");
        QTest::newRow("ruler") << int(Ruler::RecordId) << 4 + 11;
        QTest::newRow("45 set square") << int(RightTriangle45::RecordId) << 4 + 11;
        // Labels and compasses store a 4-byte width between colour and unit, which moves the
        // length from offset 15 to 19. Angle label and protractor have no unit text and so no row.
        QTest::newRow("length label") << int(DimensionLabel::RecordId) << 4 + 11 + 4;
        QTest::newRow("compasses") << int(Dividers::RecordId) << 4 + 11 + 4;
    }
    void hugeUnitLengthFails()
    {
        QFETCH(int, id);
        QFETCH(int, lengthAt);
        // Each length is wrong in its own way: the first is close to the signed 32-bit limit, 3 is
        // odd and can't be whole 16-bit characters, and 1000 is even but larger than any of these
        // records.
        for (quint32 length : {quint32(0x7ffffffe), quint32(3), quint32(1000)}) {
            QByteArray bytes = goldenBytes(id);
            qToBigEndian<quint32>(length, bytes.data() + lengthAt);
            std::unique_ptr<FigureContainer> c(FigureFactory::createContainer(id));
            QVERIFY2(!loadRecord(bytes, c.get()), qPrintable(QString::number(length)));
        }
    }

    // Values no tool produces are damage: non-finite or far-off coordinates,
    // absurd decimals and widths.
    void impossibleValuesFail_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("value");
        const QByteArray nan = QByteArray::fromHex("7ff8000000000000");
        const QByteArray far = QByteArray::fromHex("4341c37937e08000"); // 1e16
        const QByteArray inf = QByteArray::fromHex("7ff0000000000000");
        // Offset 27, after head, colour, a two-character unit and the digits. Three points follow,
        // so the angle is at 27 + 48 = 75 and the frame at 83, which ends at byte 115.
        const int rulerGeometry = 4 + 11 + 8 + 4;
        QTest::newRow("ruler scale handle NaN") << int(Ruler::RecordId) << rulerGeometry << nan;
        QTest::newRow("ruler angle infinite")
            << int(Ruler::RecordId) << rulerGeometry + 48 << inf;
        QTest::newRow("ruler frame far out")
            << int(Ruler::RecordId) << rulerGeometry + 56 << far;
        QTest::newRow("ruler digits huge")
            << int(Ruler::RecordId) << 4 + 11 + 8 << QByteArray::fromHex("7fffffff");
        QTest::newRow("protractor centre NaN") << int(Protractor::RecordId) << 4 + 11 + 4 + 32 << nan;
        QTest::newRow("label width negative")
            << int(DimensionLabel::RecordId) << 4 + 11 << QByteArray::fromHex("ffffffff");
        QTest::newRow("label digits huge")
            << int(AngleLabel::RecordId) << 4 + 11 + 4 << QByteArray::fromHex("3b9aca00");
        QTest::newRow("angle vertex NaN") << int(AngleLabel::RecordId) << 4 + 11 + 8 + 32 << nan;
        // The 12 is the text "inch": a 4-byte length and four 2-byte characters. The points start
        // at 39, and the centre is the third of them, at 71.
        QTest::newRow("compasses centre far out")
            << int(Dividers::RecordId) << 4 + 11 + 4 + 12 + 4 + 4 + 32 << far;
    }
    void impossibleValuesFail()
    {
        QFETCH(int, id);
        QFETCH(int, offset);
        QFETCH(QByteArray, value);
        QByteArray bytes = goldenBytes(id);
        // The value must lie wholly inside the record, so that the replacement keeps the size and
        // the load can fail only because of the value. A missing reference file fails here too.
        QVERIFY(offset + value.size() <= bytes.size());
        bytes.replace(offset, value.size(), value);
        std::unique_ptr<FigureContainer> c(FigureFactory::createContainer(id));
        QVERIFY(!loadRecord(bytes, c.get()));
    }
};

QTEST_MAIN(TestInstrumentRecords)
#include "tst_instrumentrecords.moc"
