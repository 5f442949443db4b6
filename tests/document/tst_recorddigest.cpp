// Undo shares one kept copy of an object while its digest is unchanged, so
// the digest must change with every field the object's record stores: a
// field the digest leaves out drops that change from the undo history.
// Writers digest some fields through a shorter path of their own; this
// checks every path against the record the writer stores, byte by byte.
// The one field left out is a stroke's page colour, which the undo store
// takes from the page's background instead.

#include "document/DocStream.h"
#include "document/FigureContainer.h"
#include "document/FigureFactory.h"
#include "document/Pencil.h"
#include "document/RecordDigest.h"
#include "document/TrackLine.h"
#include "tests/document/DocTestPages.h"
#include "tests/document/SampleFigures.h"

#include <QColorSpace>
#include <QImage>
#include <QLoggingCategory>
#include <QtTest>

namespace {

// Reads a container record as a page reader does; null when refused.
FigureContainer *readRecord(const QByteArray &bytes)
{
    QDataStream in(bytes);
    DocStream::prepare(in);
    qint16 id = 0, zero = 0;
    in >> id >> zero;
    if (in.status() != QDataStream::Ok)
        return nullptr;
    FigureContainer *c = FigureFactory::createContainer(id);
    if (!c)
        return nullptr;
    if (!c->LoadFromStream(&in, 4.62f) || in.status() != QDataStream::Ok || !in.atEnd()) {
        delete c;
        return nullptr;
    }
    return c;
}

Pencil *pencil(int startArrow, int endArrow, bool antiColour)
{
    auto *p = new Pencil(5, QColor(20, 90, 160, 230), startArrow, endArrow);
    for (int i = 0; i < 6; ++i)
        p->MustAddPoint(QPointF(10 + 13 * i, 20 + (i % 2) * 9));
    p->toDraw_MouseUp(nullptr, QPointF(75, 29));
    p->setAntiColor(antiColour);
    p->setPageBackColor(QColor(250, 240, 200));
    return p;
}

FigureContainer *sample(const QString &name)
{
    BaseFigure *figure = nullptr;
    if (name == QLatin1String("pencil"))
        figure = pencil(0, 0, false);
    else if (name == QLatin1String("pencil with arrows"))
        figure = pencil(2, 3, true);
    else
        figure = DocTest::sampleFigure(name.section(QLatin1Char(' '), 1).toInt());
    if (!figure)
        return nullptr;
    auto *c = new FigureContainer(figure);
    c->setRect();
    if (name.endsWith(QLatin1String("12")) || name == QLatin1String("pencil with arrows")) {
        // The container's own fields away from their defaults, link texts set.
        c->setLocked(true);
        c->setBackground(true);
        c->setLinkAttri(1, QStringLiteral("lesson.cdf"), 2, QStringLiteral("see page two"));
        c->setLinkSoundPath(QStringLiteral("bell.wav"));
    }
    return c;
}

// Whether `read` is stored as `record` once its strokes take the page colour
// of `original`'s: the one stored field a digest leaves out, as it follows
// from the page's background, which the undo store records itself.
bool onlyPageColourDiffers(FigureContainer *original, FigureContainer *read, const QByteArray &record)
{
    const QList<BaseFigure *> from = original->getABFList();
    const QList<BaseFigure *> to = read->getABFList();
    if (from.size() != to.size())
        return false;
    for (qsizetype i = 0; i < from.size(); ++i) {
        const auto *a = dynamic_cast<const TrackLine *>(from.at(i));
        if (!a)
            continue;
        to.at(i)->setAntiColor(a->getAntiColor());
        to.at(i)->setPageBackColor(a->getPageBackColor());
    }
    return DocTest::bytesOf(read) == record;
}

} // namespace

class TestRecordDigest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Most changed records are refused, each with a warning.
        QLoggingCategory::setFilterRules(QStringLiteral("lumenta.document.warning=false"));
    }

    void everyStoredFieldChangesTheDigest_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("pencil") << QStringLiteral("pencil");
        QTest::newRow("pencil with arrows") << QStringLiteral("pencil with arrows");
        for (int kind : DocTest::kSampleFigureKinds) {
            const QString name = QStringLiteral("kind %1").arg(kind);
            QTest::newRow(qPrintable(name)) << name;
        }
    }

    // Each byte of the stored record is changed in a few ways; every
    // changed record the reader takes back and stores differently from the
    // original belongs to an object whose digest must differ.
    void everyStoredFieldChangesTheDigest()
    {
        QFETCH(QString, name);
        QScopedPointer<FigureContainer> original(sample(name));
        QVERIFY(original);
        const QByteArray record = DocTest::bytesOf(original.data());
        RecordDigest digest;
        quint64 before = 0;
        {
            // The reader takes the record back as it was written. The changed
            // records below are read back too, so they are weighed against
            // the record read back: a picture read back keeps its stored
            // bytes and enters the digest by them, where a picture made in
            // the program enters by its pixels. Read back twice, the digest
            // is the same, and for any other object it is the original's.
            QScopedPointer<FigureContainer> same(readRecord(record));
            QVERIFY(same);
            QCOMPARE(DocTest::bytesOf(same.data()), record);
            before = digest.of(same.data());
            QScopedPointer<FigureContainer> again(readRecord(record));
            QVERIFY(again);
            QCOMPARE(digest.of(again.data()), before);
            if (name != QStringLiteral("kind %1").arg(int(FigureType::Photograph)))
                QCOMPARE(digest.of(original.data()), before);
        }
        int changedBytes = 0;
        QList<int> missed;
        // Past the container's type id and the zero after it.
        for (int at = 4; at < record.size(); ++at) {
            bool changedHere = false;
            for (char flip : {char(0x01), char(0x02), char(0x10), char(0x80)}) {
                QByteArray changed = record;
                changed[at] = char(changed.at(at) ^ flip);
                QScopedPointer<FigureContainer> read(readRecord(changed));
                if (!read || DocTest::bytesOf(read.data()) == record)
                    continue;
                changedHere = true;
                if (digest.of(read.data()) == before && !missed.contains(at)
                    && !onlyPageColourDiffers(original.data(), read.data(), record))
                    missed << at;
            }
            changedBytes += changedHere ? 1 : 0;
        }
        QVERIFY2(missed.isEmpty(),
                 qPrintable(QStringLiteral("%1 of %2 record bytes change no digest, first at byte %3")
                                .arg(missed.size())
                                .arg(record.size())
                                .arg(missed.value(0))));
        // Most of a record is fields a reader takes back changed; only ids,
        // counts and a few checked values refuse every change.
        QVERIFY2(changedBytes * 2 > record.size(),
                 qPrintable(QStringLiteral("only %1 of %2 bytes").arg(changedBytes).arg(record.size())));
    }

    // A picture enters a digest by a key of what its stored bytes are made
    // from: equal keys must mean equal stored bytes, and a picture read back
    // from its bytes must keep the key of the one written.
    void pictureKeyFollowsTheStoredBytes_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("alike");
        for (const char *change : {"none", "read back", "copied and painted the same", "indexed",
                                   "premultiplied, read back"})
            QTest::newRow(change) << QString::fromLatin1(change) << true;
        for (const char *change : {"one pixel", "one pixel's alpha", "colour table entry", "resolution", "offset",
                                   "text", "colour space", "one column more", "one row fewer", "null"})
            QTest::newRow(change) << QString::fromLatin1(change) << false;
    }
    void pictureKeyFollowsTheStoredBytes()
    {
        QFETCH(QString, change);
        QFETCH(bool, alike);
        QImage base(13, 7, QImage::Format_ARGB32);
        base.fill(QColor(0, 128, 255, 100));
        base.setPixelColor(3, 3, Qt::red);
        const auto stored = [](const QImage &picture) {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            DocStream::prepare(out);
            out << picture;
            return bytes;
        };
        QImage other = base.copy();
        if (change == QLatin1String("read back")) {
            QByteArray bytes = stored(base);
            QDataStream in(bytes);
            DocStream::prepare(in);
            in >> other;
            QVERIFY(!other.isNull());
        } else if (change == QLatin1String("premultiplied, read back")) {
            base = base.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QByteArray bytes = stored(base);
            QDataStream in(bytes);
            DocStream::prepare(in);
            in >> other;
            QVERIFY(!other.isNull());
        } else if (change == QLatin1String("copied and painted the same")) {
            other.setPixelColor(3, 3, Qt::red);
        } else if (change == QLatin1String("one pixel")) {
            other.setPixelColor(12, 6, Qt::green);
        } else if (change == QLatin1String("one pixel's alpha")) {
            other.setPixelColor(0, 0, QColor(0, 128, 255, 101));
        } else if (change == QLatin1String("indexed")) {
            base = base.convertToFormat(QImage::Format_Indexed8);
            other = base.copy();
        } else if (change == QLatin1String("colour table entry")) {
            base = base.convertToFormat(QImage::Format_Indexed8);
            other = base.copy();
            other.setColor(0, qRgba(1, 2, 3, 4));
        } else if (change == QLatin1String("resolution")) {
            other.setDotsPerMeterX(base.dotsPerMeterX() + 100);
        } else if (change == QLatin1String("offset")) {
            other.setOffset(QPoint(4, 5));
        } else if (change == QLatin1String("text")) {
            other.setText(QStringLiteral("Author"), QStringLiteral("a teacher"));
        } else if (change == QLatin1String("colour space")) {
            other.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
        } else if (change == QLatin1String("one column more")) {
            other = base.copy(0, 0, 14, 7);
        } else if (change == QLatin1String("one row fewer")) {
            other = base.copy(0, 0, 13, 6);
        } else if (change == QLatin1String("null")) {
            other = QImage();
        }
        // Asked twice: the second answer may come from what was kept.
        QCOMPARE(stored(base) == stored(other), alike);
        for (int round = 0; round < 2; ++round)
            QCOMPARE(RecordDigest::pictureKey(base) == RecordDigest::pictureKey(other), alike);
        // Painting over a picture that was asked for gives it another key.
        QImage painted = other;
        if (!painted.isNull()) {
            const quint64 before = RecordDigest::pictureKey(painted);
            painted.invertPixels();
            QVERIFY(RecordDigest::pictureKey(painted) != before);
        }
    }
};

QTEST_MAIN(TestRecordDigest)
#include "tst_recorddigest.moc"
