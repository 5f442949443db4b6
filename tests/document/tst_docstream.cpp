/*
 * Checks the stream helpers that values are written and read with: the exact bytes of each form,
 * floats stored as doubles, the count check and the colour reader. written() prepares a stream,
 * lets the test's function fill it and returns the bytes; readColour() goes the other way for one
 * colour and reports value, status and position together. The colour reader is compared with Qt's
 * own operator on 20,000 records built by hand, and on damaged or short ones the target has to
 * keep its starting red.
 */
#include "document/DocStream.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QtTest>

class TestDocStream : public QObject
{
    Q_OBJECT
private slots:
    void valueForms_data();
    void valueForms();
    void floatReadBackIsNarrowed();
    void versionCode();
    void countsAreBoundedByBytesLeft();
    void everyColourModelReadsBack_data();
    void everyColourModelReadsBack();
    void colourRecordsReadAsQtReadsThem();
    void unknownColourModelIsDamage_data();
    void unknownColourModelIsDamage();
};

// prepare() runs before the caller's function, so a byte order that the function sets is the one
// in force while it writes.
static QByteArray written(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QDataStream s(&buf);
    DocStream::prepare(s);
    write(s);
    return bytes;
}

// One colour read through the lesson reader from `record`, into a colour
// that starts red, so that a value the reader leaves alone shows.
struct ColourRead
{
    QColor colour;
    bool ok;
    QDataStream::Status status;
    bool atEnd;
};

static ColourRead readColour(const QByteArray &record, QDataStream::ByteOrder order = QDataStream::BigEndian)
{
    QDataStream in(record);
    DocStream::prepare(in);
    in.setByteOrder(order);
    ColourRead read{QColor(Qt::red), false, QDataStream::Ok, false};
    DocIn(&in) >> read.colour;
    read.ok = DocStream::ok(&in);
    read.status = in.status();
    read.atEnd = in.atEnd();
    return read;
}

// Each row carries finished bytes, so valueForms only compares hex. 4.62 as a double is
// 40127AE147AE147B; the expected 40127AE140000000 is the float widened to a double, which leaves
// the low 29 bits zero. An 8-bit colour part is repeated to fill 16 bits: 4 becomes 0404.
void TestDocStream::valueForms_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("format version as widened double")
        << written([](QDataStream &s) { s << DocStream::FormatVersion; })
        << QByteArray::fromHex("40127AE140000000");
    QTest::newRow("explicit float helper")
        << written([](QDataStream &s) { DocStream::writeFloat(&s, 4.62f); })
        << QByteArray::fromHex("40127AE140000000");
    QTest::newRow("empty text") << written([](QDataStream &s) { s << QString(""); })
                                << QByteArray::fromHex("00000000");
    QTest::newRow("null text") << written([](QDataStream &s) { s << QString(); })
                               << QByteArray::fromHex("FFFFFFFF");
    QTest::newRow("text utf16 big-endian") << written([](QDataStream &s) { s << QString("Ab"); })
                                           << QByteArray::fromHex("0000000400410062");
    QTest::newRow("bool and int16") << written([](QDataStream &s) { s << true << qint16(-2); })
                                    << QByteArray::fromHex("01FFFE");
    QTest::newRow("point") << written([](QDataStream &s) { s << QPointF(1, 2); })
                           << QByteArray::fromHex("3FF00000000000004000000000000000");
    QTest::newRow("rgb colour") << written([](QDataStream &s) { s << QColor(1, 2, 3, 4); })
                                << QByteArray::fromHex("01" "0404" "0101" "0202" "0303" "0000");
    QTest::newRow("invalid colour") << written([](QDataStream &s) { s << QColor(); })
                                    << QByteArray::fromHex("00" "FFFF" "0000" "0000" "0000" "0000");
}

void TestDocStream::valueForms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    QCOMPARE(bytes.toHex(), expected.toHex());
}

void TestDocStream::floatReadBackIsNarrowed()
{
    QByteArray bytes = written([](QDataStream &s) { s << 0.1f << 0.1; });
    // Two values take 16 bytes, so the float too was written as a full 8-byte double.
    QCOMPARE(bytes.size(), 16);
    QDataStream in(bytes);
    DocStream::prepare(in);
    float f = 0;
    float g = 0;
    in >> f;
    g = DocStream::readFloat(&in);
    QCOMPARE(f, 0.1f);
    // A stored double 0.1 comes back as the nearest float as well.
    QCOMPARE(g, 0.1f);
    // The float nearest to 0.1 is about 0.1000000015, so what comes back is not the double that
    // was stored.
    QVERIFY(double(g) != 0.1);
}

// 4.62f is really about 4.6199999, so cutting 461.99999 down instead of rounding it could give
// 461, the code of another version.
void TestDocStream::versionCode()
{
    QCOMPARE(DocStream::versionCode100(4.62f), 462);
    QCOMPARE(DocStream::versionCode100(4.61f), 461);
    QCOMPARE(DocStream::versionCode100(4.7f), 470);
}

void TestDocStream::countsAreBoundedByBytesLeft()
{
    QByteArray bytes(40, '\0');
    QDataStream in(bytes);
    DocStream::prepare(in);
    // A point is two doubles, 16 bytes: 2 points need 32 of the 40 bytes and fit, 3 need 48 and do
    // not. A negative count passes, as it asks for no bytes.
    QVERIFY(DocStream::countFits(&in, 2, DocStream::PointBytes));
    QVERIFY(DocStream::countFits(&in, -5, DocStream::PointBytes));
    QVERIFY(DocStream::ok(&in));
    QVERIFY(!DocStream::countFits(&in, 3, DocStream::PointBytes));
    // The failed check marks the stream, so later status checks see the damage.
    QVERIFY(!DocStream::ok(&in));
}


void TestDocStream::everyColourModelReadsBack_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::newRow("none") << QColor();
    QTest::newRow("rgb") << QColor(10, 200, 30, 40);
    QTest::newRow("hsv") << QColor::fromHsv(300, 20, 250, 128);
    QTest::newRow("cmyk") << QColor::fromCmyk(1, 2, 3, 4, 5);
    QTest::newRow("hsl") << QColor::fromHsl(120, 255, 0, 255);
    QTest::newRow("extended rgb") << QColor::fromRgbF(1.5f, -0.25f, 0.5f, 1.0f);
    QTest::newRow("extended rgb at half-float limits") << QColor::fromRgbF(65504.0f, -65504.0f, 0.0f, 0.0f);
    QTest::newRow("named") << QColor(Qt::darkCyan);
    QTest::newRow("transparent") << QColor(Qt::transparent);
}

void TestDocStream::everyColourModelReadsBack()
{
    QFETCH(QColor, colour);
    // The 7 behind the colour shows that the reader took exactly the colour's 11 bytes; one more
    // or less would change it.
    const QByteArray bytes = written([&](QDataStream &s) { s << colour << qint32(7); });
    QDataStream in(bytes);
    DocStream::prepare(in);
    QColor read(Qt::red);
    qint32 after = 0;
    DocIn(&in) >> read >> after;
    QVERIFY(DocStream::ok(&in));
    QCOMPARE(read.spec(), colour.spec());
    QCOMPARE(read, colour);
    QCOMPARE(after, 7);
}

// Every sane colour record, whatever its model and components, reads as
// the painting library's own reader takes it, and writes back the same bytes.
void TestDocStream::colourRecordsReadAsQtReadsThem()
{
    QRandomGenerator random(47);
    // Extended RGB cannot join this list with the random parts used below: FFFF, which comes up at
    // least a quarter of the time, is not a number in half precision, and the reader refuses such
    // a record.
    const qint8 models[] = {QColor::Invalid, QColor::Rgb, QColor::Hsv, QColor::Cmyk, QColor::Hsl};
    for (int i = 0; i < 20000; ++i) {
        // Five models and two byte orders have no common factor, so each pairing comes up once in
        // 10 rounds, 2,000 times in all.
        const qint8 spec = models[i % 5];
        // Either byte order: the record is taken apart by hand.
        const auto order = i % 2 ? QDataStream::LittleEndian : QDataStream::BigEndian;
        quint16 parts[5];
        for (quint16 &part : parts) {
            // Ends of the range and zero padding come often, as stored files have them.
            const quint32 pick = random.bounded(4);
            part = pick == 0 ? 0 : pick == 1 ? 0xFFFF : quint16(random.bounded(0x10000));
        }
        // The invalid colour as QColor() holds it, and records one part off it.
        if (i % 50 < 10 && spec == QColor::Invalid) {
            // For i = 0 the record stays as QColor() writes it; for i = 5 the first part, alpha,
            // turns from FFFF into FFFE. A reader that takes a short cut for the plain invalid
            // colour must still keep the two apart.
            const quint16 plain[5] = {0xFFFF, 0, 0, 0, 0};
            std::copy(plain, plain + 5, parts);
            if (i % 50 >= 5)
                parts[i % 5] ^= 1;
        }
        const QByteArray record = written([&](QDataStream &s) {
            s.setByteOrder(order);
            s << spec;
            for (quint16 part : parts)
                s << part;
        });
        QColor expected;
        {
            QDataStream in(record);
            DocStream::prepare(in);
            in.setByteOrder(order);
            in >> expected;
        }
        const ColourRead read = readColour(record, order);
        QVERIFY(read.ok);
        QVERIFY(read.atEnd);
        QCOMPARE(read.colour.spec(), expected.spec());
        QCOMPARE(read.colour, expected);
        const QByteArray again = written([&](QDataStream &s) {
            s.setByteOrder(order);
            s << read.colour;
        });
        QCOMPARE(again.toHex(), record.toHex());
    }
    // A record cut short is the end of the file, as reading it part by
    // part made it.
    const QByteArray whole = written([](QDataStream &s) { s << QColor(1, 2, 3, 4); });
    // Sizes 0 to 10 cut the 11-byte record at each place. Since the colour must stay red, parts
    // read before the cut may not leak into it.
    for (int size = 0; size < whole.size(); ++size) {
        const ColourRead read = readColour(whole.left(size));
        QCOMPARE(read.status, QDataStream::ReadPastEnd);
        QCOMPARE(read.colour, QColor(Qt::red));
    }
}

// These records have all 11 bytes, so the error comes from their values and not from their length.
// The model is a signed byte, which is why FF and 80 read as -1 and -128. In half precision 3C00
// is 1.
void TestDocStream::unknownColourModelIsDamage_data()
{
    QTest::addColumn<QByteArray>("record");
    // Model number, then alpha, red, green, blue and padding.
    QTest::newRow("model 6") << QByteArray::fromHex("06" "FFFF" "0101" "0202" "0303" "0000");
    QTest::newRow("model 127") << QByteArray::fromHex("7F" "FFFF" "0101" "0202" "0303" "0000");
    QTest::newRow("model -1") << QByteArray::fromHex("FF" "FFFF" "0101" "0202" "0303" "0000");
    QTest::newRow("model -128") << QByteArray::fromHex("80" "FFFF" "0101" "0202" "0303" "0000");
    // Extended RGB holds half-precision floats: 7E00 is not a number, 7C00 infinity.
    QTest::newRow("extended rgb, red not a number")
        << QByteArray::fromHex("05" "3C00" "7E00" "0000" "0000" "0000");
    QTest::newRow("extended rgb, alpha infinite")
        << QByteArray::fromHex("05" "7C00" "3C00" "0000" "0000" "0000");
}

void TestDocStream::unknownColourModelIsDamage()
{
    QFETCH(QByteArray, record);
    const ColourRead read = readColour(record);
    // Damage gives ReadCorruptData while a record that ends early gives ReadPastEnd, so a caller
    // can tell them apart.
    QCOMPARE(read.status, QDataStream::ReadCorruptData);
    QCOMPARE(read.colour, QColor(Qt::red));
}

QTEST_GUILESS_MAIN(TestDocStream)
#include "tst_docstream.moc"
