// Pictures held as pixels (a paste, a picture fill, a picture of another
// kind than PNG) are stored as the record a QDataStream writes for a QImage:
// a marker, then the PNG its writer makes, whichever way they are written
// (into a lesson being saved, where the encoding runs on the render queue,
// or into memory). A picture file put on the board is held as that PNG from
// the start, so that saving writes it unchanged.

#include "document/CFillAttributeClass.h"
#include "document/DocStream.h"
#include "document/PictureReader.h"
#include "document/RenderQueue.h"
#include "document/StoredPicture.h"
#include "services/SafeSaveFile.h"
#include "tests/common/PictureFixtures.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Noise with a smooth part: both ways a PNG writer can take.
QImage picture(const QSize &size, quint32 seed, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, QImage::Format_ARGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = x < size.width() / 2 ? qRgba(x & 255, y & 255, 90, 255 - (x & 127))
                                           : (random.generate() | 0x80000000u);
    }
    return image.convertToFormat(format);
}

QByteArray jpegOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

using Write = std::function<void(QDataStream *)>;

QByteArray writtenToMemory(const Write &write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    DocStream::prepare(out);
    write(&out);
    return out.status() == QDataStream::Ok ? bytes : QByteArray("failed");
}

QByteArray writtenToFile(const QString &path, const Write &write)
{
    const bool saved = SafeSaveFile::save(path, [&write](QIODevice &file) {
        QDataStream out(&file);
        DocStream::prepare(out);
        write(&out);
        return out.status() == QDataStream::Ok;
    });
    QFile file(path);
    return saved && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("failed");
}

} // namespace

class TestSavedPixels : public QObject
{
    Q_OBJECT

private slots:
    void storedAsQDataStreamWritesThem_data();
    void storedAsQDataStreamWritesThem();
    void pictureFileHeldAsItsPng_data();
    void pictureFileHeldAsItsPng();
};

void TestSavedPixels::storedAsQDataStreamWritesThem_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("format");
    QTest::newRow("pasted pixels") << "pixels" << int(QImage::Format_RGB32);
    QTest::newRow("pasted pixels with transparency") << "pixels" << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("pixels of 8 bits") << "pixels" << int(QImage::Format_Grayscale8);
    QTest::newRow("bytes of a JPEG") << "jpeg" << int(QImage::Format_RGB32);
    QTest::newRow("picture fill") << "fill" << int(QImage::Format_ARGB32);
    QTest::newRow("no picture") << "none" << int(QImage::Format_RGB32);
}

void TestSavedPixels::storedAsQDataStreamWritesThem()
{
    QFETCH(QString, held);
    QFETCH(int, format);
    const QImage pixels = picture(QSize(301, 203), 7, QImage::Format(format));
    QByteArray expected;
    Write write;
    StoredPicture stored;
    CFillAttributeClass fill;
    if (held == QLatin1String("pixels")) {
        stored = StoredPicture(pixels);
        expected = PictureFixtures::recordOf(pixels);
    } else if (held == QLatin1String("jpeg")) {
        const QByteArray jpeg = jpegOf(pixels);
        stored = StoredPicture::fromBytes(jpeg, PictureReader::Kind::Jpeg);
        QVERIFY(!stored.isNull());
        QVERIFY(!stored.holdsPixels());
        expected = PictureFixtures::recordOf(PictureReader::decode(jpeg, PictureReader::Kind::Jpeg));
    } else if (held == QLatin1String("fill")) {
        fill.setFillStyle(3);
        fill.setPicFillImage(pixels);
        write = [&fill](QDataStream *out) { fill.writePicture(out); };
        expected = PictureFixtures::recordOf(pixels);
    } else {
        expected = PictureFixtures::recordOf(QImage());
        QCOMPARE(expected, QByteArray("\0\0\0\0", 4));
    }
    if (!write)
        write = [&stored](QDataStream *out) { stored.write(out); };
    QTemporaryDir dir;
    QCOMPARE(writtenToMemory(write), expected);
    QCOMPARE(writtenToFile(dir.filePath(QStringLiteral("lesson.cdf")), write), expected);
    // The record reads back as the pixels it was written from.
    if (held == QLatin1String("pixels")) {
        QBuffer record(&expected);
        record.open(QIODevice::ReadOnly);
        QDataStream in(&record);
        DocStream::prepare(in);
        StoredPicture back;
        QVERIFY(back.read(&in));
        QCOMPARE(back.image().convertToFormat(QImage::Format_ARGB32),
                 pixels.convertToFormat(QImage::Format_ARGB32));
    }
}

void TestSavedPixels::pictureFileHeldAsItsPng_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("held");
    QTest::newRow("JPEG") << "photo.jpg" << QSize(640, 480) << QSize(640, 480);
    QTest::newRow("BMP") << "scan.bmp" << QSize(333, 250) << QSize(333, 250);
    QTest::newRow("PNG, kept as it came") << "drawing.png" << QSize(200, 100) << QSize(200, 100);
    // Past the pixel bound: reduced to fit it, then held as the PNG of that.
    QTest::newRow("JPEG past the bound") << "phone.jpg" << QSize(8160, 6120) << QSize(4080, 3060);
}

void TestSavedPixels::pictureFileHeldAsItsPng()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QSize, held);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (held != size) {
        // Of one colour, to keep the test quick.
        QImage photo(size, QImage::Format_RGB32);
        photo.fill(QColor(40, 90, 160));
        QVERIFY(photo.save(path, "JPEG", 60));
    } else {
        QVERIFY(picture(size, 3).save(path, QFileInfo(path).suffix().toUpper().toLatin1().constData()));
    }
    PictureReader::Kind kind = PictureReader::Kind::None;
    QByteArray bytes;
    QCOMPARE(PictureReader::readFile(path, &kind, &bytes), PictureReader::Status::Ok);
    const QImage decoded = held == size ? PictureReader::decode(bytes, kind)
                                        : PictureReader::decodeScaled(bytes, kind, QSize());
    QCOMPARE(decoded.size(), held);

    PictureReader::Status status = PictureReader::Status::Unreadable;
    const StoredPicture stored = StoredPicture::importFile(path, &status);
    QCOMPARE(status, PictureReader::Status::Ok);
    QCOMPARE(stored.size(), held);
    // Held as the PNG a lesson stores, not as pixels: a save writes the same
    // record as ever without encoding anything.
    QVERIFY(!stored.holdsPixels());
    QByteArray stays;
    QVERIFY(stored.fetch(&stays));
    const QByteArray expected = kind == PictureReader::Kind::Png ? QByteArray("\0\0\0\1", 4) + bytes
                                                                 : PictureFixtures::recordOf(decoded);
    QCOMPARE(QByteArray("\0\0\0\1", 4) + stays, expected);
    QCOMPARE(writtenToMemory([&stored](QDataStream *out) { stored.write(out); }), expected);
    QCOMPARE(stored.image().convertToFormat(QImage::Format_RGB32), decoded.convertToFormat(QImage::Format_RGB32));
    // The board's first paint at its own size finds the pixels made while
    // it came in, or makes them without it.
    double scale = 0;
    const QImage shown = stored.shownPixels(QSizeF(held), false, 0, &scale);
    QCOMPARE(scale, 1.0);
    if (kind != PictureReader::Kind::Png)
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), decoded.convertToFormat(QImage::Format_RGB32));
    RenderQueue::instance().dropAll();
    RenderQueue::instance().waitForIdle();
}

QTEST_MAIN(TestSavedPixels)
#include "tst_savedpixels.moc"
