/*
 * Checks how a figure container is written to and read from its binary record, byte for byte. Many
 * tests take a stored 317-byte record, change a few bytes at known offsets and pass the result
 * through load(), whose answer save() can turn back into bytes. The offsets hang together: the
 * figure count lies at 0x46, the first figure at 0x4A, and the frame and the link fields follow
 * the figures. The figure and container registries outlive a single test, so an entry made in one
 * is there for the later ones.
 */
#include "DocTestFigures.h"

#include "document/CAnmtAttri.h"
#include "document/DocStream.h"
#include "document/FigureFactory.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>
#include <malloc.h>
#include <memory>

#include "tests/common/TestAppDir.h"

using namespace DocTest;

namespace {
// Stands in for the chart figure, which lives in another library.
class FakeChart : public FakeFigure
{
public:
    FakeChart() : FakeFigure(FigureType::PieBar) {}
    BaseFigure *Clone() override { return new FakeChart(); }
    void SaveToStream(QDataStream *s) override
    {
        *s << qint16(FigureType::PieBar) << qint16(0) << qint32(777);
    }
    // Reads the body only: the id and the zero that SaveToStream writes first are already consumed
    // by the reader, which needs the id to pick this class. What is left is the 4-byte number, 777
    // for a chart written here.
    bool LoadFromStream(QDataStream *s, float) override
    {
        qint32 v = 0;
        *s >> v;
        loaded = v;
        return true;
    }
    qint32 loaded = 0;
};

class FakeLabel : public FigureContainer
{
public:
    bool isLabelTool() override { return true; }
};
} // namespace

// Qt Test runs initTestCase first, and if it fails the other slots do not run, so they can count
// on the stored record and on the registered chart. A slot ending in _data supplies the rows for
// the slot of the same name.
class TestContainerRecord : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void goldenBytes();
    void readAndWriteBackIdentically();
    void placeholderFigureAddsNothing();
    void olderVersionStopsBeforeLinks();
    void linkTextsReadBackExactly_data();
    void linkTextsReadBackExactly();
    void longLinkTextGoesWithItsObject();
    void oldChartIdReadAsChart();
    void unknownFigureIdEndsTheRead_data();
    void unknownFigureIdEndsTheRead();
    void truncatedRecordsFail();
    void hugeFigureCountFails();
    void damagedBytesNeverCrash();
    void unframedContainerWritesZeros();
    void animationSettingsAreNotStored();
    void containerRegistry();

private:
    QByteArray golden;
};

// Builds the object whose record the stored file holds: one pencil of three points, link kind 2,
// page 4, an empty path, the message "Hi" and a null sound. A change to a stored value here breaks
// the comparison with the file. The caller owns the result.
static FigureContainer *goldenContainer()
{
    FigureContainer *c = container(pencil({{10, 20}, {30, 40}, {50, 20}}, 3, QColor(255, 0, 0, 128), 0, 1));
    c->setLinkAttri(2, "", 4, "Hi");
    c->setLinkSoundPath(QString());
    return c;
}

static QByteArray save(FigureContainer *c)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QDataStream s(&buf);
    DocStream::prepare(s);
    c->SaveToStream(&s);
    return bytes;
}

// Reads a record as a list reader does: type id and zero first.
static std::unique_ptr<FigureContainer> load(const QByteArray &bytes, float version, bool *ok,
                                             QDataStream **keep = nullptr)
{
    static QByteArray held;
    held = bytes;
    // On the heap because it may outlive this call: with keep set, the caller gets the stream,
    // standing just behind what was read, and must delete it even when the read failed.
    auto *s = new QDataStream(held);
    DocStream::prepare(*s);
    qint16 id = 0, zero = 0;
    *s >> id >> zero;
    // Null for an id without a registered container, and then ok becomes false without reading on.
    // A container that failed to load is still returned, so a test can look at what it took in
    // before the failure.
    std::unique_ptr<FigureContainer> c(FigureFactory::createContainer(id));
    *ok = c && c->LoadFromStream(s, version);
    if (keep)
        *keep = s;
    else
        delete s;
    return c;
}

void TestContainerRecord::initTestCase()
{
    QFile f(TestAppDir::sourcePath("tests/document/data/container_pencil.bin"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    golden = f.readAll();
    // The offsets used later rely on this size: 74 bytes up to the first figure, 91 for the
    // pencil, 128 for corners and rectangles and 24 for the link fields make 317.
    QCOMPARE(golden.size(), 317);
    FigureFactory::registerFigure(FigureType::PieBar, []() -> BaseFigure * { return new FakeChart(); });
}

void TestContainerRecord::goldenBytes()
{
    std::unique_ptr<FigureContainer> c(goldenContainer());
    const QByteArray bytes = save(c.get());
    QCOMPARE(bytes.toHex(), golden.toHex());
    // Spot checks of the layout: head, the figure count, the link fields' end.
    QCOMPARE(bytes.left(4).toHex(), QByteArray("00010000"));
    // 0x46 is 70: 4 bytes of head, 2 of flags, 8 of angle, 48 for three points and 8 of ratio come
    // before the count.
    QCOMPARE(bytes.mid(0x46, 4).toHex(), QByteArray("00000001"));
    // A null text is written as the length FFFFFFFF without characters, and the sound path is the
    // last field.
    QCOMPARE(bytes.right(4).toHex(), QByteArray("ffffffff"));
}

void TestContainerRecord::readAndWriteBackIdentically()
{
    bool ok = false;
    auto c = load(golden, 4.62f, &ok);
    QVERIFY(ok);
    QCOMPARE(c->getFigureCount(), 1);
    auto *p = dynamic_cast<Pencil *>(c->getBaseFigure(false));
    QVERIFY(p);
    QCOMPARE(p->getCount(), 3);
    QCOMPARE(p->getEndArrow(), 1);
    QCOMPARE(c->getCirclePoint(2), QPointF(54, 44));
    QCOMPARE(c->getRoatePoint(), QPointF(30, -5));
    QCOMPARE(c->getLinkStyle(), 2);
    QCOMPARE(c->getLinkPageNum(), 4);
    QCOMPARE(c->getLinkMsgInfo(), QString("Hi"));
    QVERIFY(!c->getSelected());
    QVERIFY(!c->getShowCenterPoint());
    QCOMPARE(save(c.get()), golden);
}

void TestContainerRecord::placeholderFigureAddsNothing()
{
    // Count 2: the pencil, then a record of id 11 without a body.
    QByteArray bytes = golden;
    // 0x4A + 91 = 165, where the pencil's bytes end and the frame begins. Replacing the count
    // keeps its length, so the sum still holds for the insert.
    const int figEnd = 0x4A + 4 + 4 + 3 * 16 + 1 + 11 + 11 + 12;
    bytes.replace(0x46, 4, QByteArray::fromHex("00000002"));
    bytes.insert(figEnd, QByteArray::fromHex("000B0000"));
    bool ok = false;
    auto c = load(bytes, 4.62f, &ok);
    QVERIFY(ok);
    QCOMPARE(c->getFigureCount(), 1);
    // These fields lie behind the placeholder, so they would come out shifted if the reader took a
    // single byte too many or too few for it.
    QCOMPARE(c->getCirclePoint(2), QPointF(54, 44));
    QCOMPARE(c->getMySizeRect1(), QRectF(10, 20, 40, 20));
    QCOMPARE(c->getLinkMsgInfo(), QString("Hi"));
}

void TestContainerRecord::olderVersionStopsBeforeLinks()
{
    // A 4.61 record ends after the figure bounds; the next bytes belong to the
    // following record.
    // kind, empty path, page, "Hi" (4 + 4), null sound
    const int linkStart = golden.size() - (4 + 4 + 4 + 8 + 4);
    // 317 - 24 = 293 bytes stay, and the marker stands where the link fields would begin. A reader
    // that went on to the links would swallow it.
    QByteArray bytes = golden.left(linkStart) + QByteArray::fromHex("CAFEBABE");
    bool ok = false;
    QDataStream *s = nullptr;
    auto c = load(bytes, 4.61f, &ok, &s);
    QVERIFY(ok);
    QCOMPARE(c->getLinkStyle(), 0);
    QCOMPARE(c->getLinkFileWebPath(), QString(""));
    // QCOMPARE takes a null and an empty text for equal, so the difference needs its own check. A
    // new container holds a single blank here, which the reader has to replace even though the
    // record has no links.
    QVERIFY(!c->getLinkFileWebPath().isNull());
    QCOMPARE(c->getLinkMsgInfo(), QString(""));
    QCOMPARE(c->getLinkPageNum(), 0);
    quint32 next = 0;
    *s >> next;
    QCOMPARE(next, 0xCAFEBABEu);
    delete s;
}

void TestContainerRecord::linkTextsReadBackExactly_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("sound");
    const QString none, empty(QLatin1String("")), blank(QStringLiteral(" "));
    // What a new object and a record from before links hold, and texts one
    // step from either: an empty text and a missing one are written apart.
    QTest::newRow("as made") << blank << blank << none;
    QTest::newRow("made, empty sound") << blank << blank << empty;
    QTest::newRow("all empty") << empty << empty << empty;
    QTest::newRow("empty, missing sound") << empty << empty << none;
    QTest::newRow("all missing") << none << none << none;
    QTest::newRow("a link") << QStringLiteral("http://a.b/") << QStringLiteral("Hi") << QStringLiteral("/s.wav");
    QTest::newRow("message only") << blank << QStringLiteral("<b>Remember:</b>") << none;
}

void TestContainerRecord::linkTextsReadBackExactly()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    QFETCH(QString, sound);
    std::unique_ptr<FigureContainer> c(container(pencil({{10, 20}, {30, 40}})));
    c->setLinkAttri(1, path, 3, message);
    c->setLinkSoundPath(sound);
    const QByteArray bytes = save(c.get());
    bool ok = false;
    auto back = load(bytes, 4.62f, &ok);
    QVERIFY(ok);
    for (const auto &[got, want] : {std::pair(back->getLinkFileWebPath(), path),
                                    std::pair(back->getLinkMsgInfo(), message),
                                    std::pair(back->getLinkSoundPath(), sound)}) {
        QCOMPARE(got, want);
        QCOMPARE(got.isNull(), want.isNull());
    }
    QCOMPARE(save(back.get()), bytes);
    // Reading the next record, whose texts differ but are as long, leaves
    // this one's as read.
    std::unique_ptr<FigureContainer> other(container(pencil({{1, 2}, {3, 4}})));
    other->setLinkAttri(2, QString(path.size(), QLatin1Char('p')), 1,
                        QString(message.size(), QLatin1Char('m')));
    // At least one letter, so that after a null or empty sound the next record still brings a text
    // that differs.
    other->setLinkSoundPath(QString(qMax<qsizetype>(1, sound.size()), QLatin1Char('s')));
    const QByteArray otherBytes = save(other.get());
    auto next = load(otherBytes, 4.62f, &ok);
    QVERIFY(ok);
    QCOMPARE(save(next.get()), otherBytes);
    QCOMPARE(save(back.get()), bytes);
    // Another object read from the same bytes and given a link of its own
    // leaves the first one as read.
    auto second = load(bytes, 4.62f, &ok);
    QVERIFY(ok);
    second->setLinkAttri(2, QStringLiteral("elsewhere"), 1, QStringLiteral("changed"));
    second->setLinkSoundPath(QStringLiteral("/other.wav"));
    QCOMPARE(save(back.get()), bytes);
}

// Heap in use, the blocks the allocator maps apart included.
static size_t heapInUse()
{
    // uordblks counts what is in use inside the allocator's own areas, hblkhd what it mapped
    // separately. A block of several megabytes is usually mapped, so the first number alone could
    // miss it. mallinfo2 belongs to glibc.
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void TestContainerRecord::longLinkTextGoesWithItsObject()
{
    std::unique_ptr<FigureContainer> c(container(pencil({{10, 20}, {30, 40}})));
    c->setLinkAttri(3, QStringLiteral(" "), 0, QString(4'000'000, QLatin1Char('m')));
    const QByteArray bytes = save(c.get());
    c.reset();
    bool ok = false;
    // A small record is read before measuring, so memory that the reader takes once and keeps is
    // already counted.
    load(save(std::unique_ptr<FigureContainer>(container(pencil({{1, 2}, {3, 4}}))).get()), 4.62f, &ok);
    QVERIFY(ok);
    // bytes lives through both measurements and cancels out. A message still held would add
    // 8,000,000 bytes, far above the 1,000,000 allowed. That allowance is added to before, and
    // nothing is subtracted, because size_t would wrap if the heap had shrunk.
    const size_t before = heapInUse();
    {
        auto back = load(bytes, 4.62f, &ok);
        QVERIFY(ok);
        QCOMPARE(back->getLinkMsgInfo().size(), 4'000'000);
    }
    // The 8 MB message went with the object read; nothing the reader kept
    // for the next record holds it.
    QVERIFY2(heapInUse() < before + 1'000'000,
             qPrintable(QString::number(qint64(heapInUse()) - qint64(before))));
}

void TestContainerRecord::oldChartIdReadAsChart()
{
    FigureContainer c;
    c.addFigure(new FakeChart());
    c.setRect();
    QByteArray bytes = save(&c);
    // Patch the chart's id to the old 14.
    const int figAt = 0x4A;
    QCOMPARE(bytes.mid(figAt, 2).toHex(), QByteArray("000d"));
    bytes[figAt + 1] = 14;
    bool ok = false;
    auto r = load(bytes, 4.62f, &ok);
    QVERIFY(ok);
    QVERIFY(r->isPieBar());
    QCOMPARE(static_cast<FakeChart *>(r->getBaseFigure(false))->loaded, 777);
    QCOMPARE(save(r.get()).mid(figAt, 2).toHex(), QByteArray("000d"));
}

void TestContainerRecord::unknownFigureIdEndsTheRead_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::newRow("6") << QByteArray::fromHex("0006");
    QTest::newRow("20") << QByteArray::fromHex("0014");
    QTest::newRow("0") << QByteArray::fromHex("0000");
    QTest::newRow("negative") << QByteArray::fromHex("FFFE");
    QTest::newRow("above 25") << QByteArray::fromHex("001A");
}

void TestContainerRecord::unknownFigureIdEndsTheRead()
{
    QFETCH(QByteArray, id);
    QByteArray bytes = golden;
    const int figEnd = 0x4A + 4 + 4 + 3 * 16 + 1 + 11 + 11 + 12;
    bytes.replace(0x46, 4, QByteArray::fromHex("00000002"));
    bytes.insert(figEnd, id + QByteArray::fromHex("0000"));
    bool ok = true;
    auto c = load(bytes, 4.62f, &ok);
    QVERIFY(!ok);
    QCOMPARE(c->getFigureCount(), 1); // the pencil read before it stays
}

void TestContainerRecord::truncatedRecordsFail()
{
    // Starts at 4 because load() consumes the first 4 bytes itself: with them whole the container
    // exists, and its own reader has to notice the end. The last cut, at 316, lacks one byte of
    // the sound's length.
    for (int cut = 4; cut < golden.size(); ++cut) {
        bool ok = true;
        auto c = load(golden.left(cut), 4.62f, &ok);
        QVERIFY2(!ok, qPrintable(QString("cut at %1").arg(cut)));
    }
}

void TestContainerRecord::hugeFigureCountFails()
{
    QByteArray bytes = golden;
    bytes.replace(0x46, 4, QByteArray::fromHex("7FFFFFFF"));
    bool ok = true;
    auto c = load(bytes, 4.62f, &ok);
    QVERIFY(!ok);
    // A negative count reads no figures and goes on with the frame.
    const int figEnd = 0x4A + 4 + 4 + 3 * 16 + 1 + 11 + 11 + 12;
    // The pencil's 91 bytes are taken out, because after a count of -1 the reader expects the
    // frame at once.
    bytes = golden.left(0x46) + QByteArray::fromHex("FFFFFFFF") + golden.mid(figEnd);
    ok = false;
    c = load(bytes, 4.62f, &ok);
    QVERIFY(ok);
    QCOMPARE(c->getFigureCount(), 0);
    QCOMPARE(c->getMySizeRect1(), QRectF(10, 20, 40, 20));
}

void TestContainerRecord::damagedBytesNeverCrash()
{
    // Flipped bytes anywhere in the record: the reader answers, true or false,
    // without crashing, hanging or allocating beyond the record.
    QRandomGenerator rng(4620);
    int failures = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = golden;
        // Changes 1 to 4 bytes at offsets 4 to 316. The head stays whole, since a damaged
        // container id would stop most rounds at the factory, before the code under test. The
        // fixed seed makes a failing round repeatable.
        const int flips = 1 + int(rng.bounded(4));
        for (int i = 0; i < flips; ++i)
            bytes[int(rng.bounded(bytes.size() - 4)) + 4] = char(rng.bounded(256));
        bool ok = true;
        auto c = load(bytes, 4.62f, &ok);
        if (!ok)
            ++failures;
        if (ok && c) {
            // Whatever was read can be written again.
            QVERIFY(!save(c.get()).isEmpty());
        }
    }
    // Guards the test itself: a reader that accepted everything would otherwise pass.
    QVERIFY(failures > 0);
}

void TestContainerRecord::unframedContainerWritesZeros()
{
    FigureContainer c;
    const QByteArray bytes = save(&c);
    // Head, flags, angle, three points, ratio, count, corners, two rectangles,
    // then the link fields with the single-blank texts of a new container.
    QCOMPARE(bytes.size(), 4 + 2 + 8 + 3 * 16 + 8 + 4 + 4 * 16 + 2 * 32 + 4 + 6 + 4 + 6 + 4);
    QCOMPARE(bytes.mid(0x46, 4).toHex(), QByteArray("00000000"));
    QCOMPARE(bytes.mid(0x4A, 4 * 16 + 2 * 32), QByteArray(4 * 16 + 2 * 32, '\0'));
}

void TestContainerRecord::animationSettingsAreNotStored()
{
    std::unique_ptr<FigureContainer> c(goldenContainer());
    CAnmtAttri a;
    a.setPlayEffect(2);
    c->getAnmtAttriManage()->toAddAnmtAttri(&a);
    QCOMPARE(save(c.get()), golden);
    bool ok = false;
    auto r = load(golden, 4.62f, &ok);
    QVERIFY(ok);
    QVERIFY(r->getAnmtAttriManage()->getAnmtList().isEmpty());
}

void TestContainerRecord::containerRegistry()
{
    QVERIFY(!FigureFactory::createContainer(5));
    // The entry stays for the life of the process, so the check above holds only while nothing has
    // registered 5 before.
    FigureFactory::registerContainer(5, []() -> FigureContainer * { return new FakeLabel(); });
    std::unique_ptr<FigureContainer> c(FigureFactory::createContainer(5));
    QVERIFY(c && c->isLabelTool());
    // Containers and figures are numbered apart: 1 is a plain container here and a Pencil below.
    QVERIFY(!FigureFactory::createContainer(12));
    std::unique_ptr<FigureContainer> base(FigureFactory::createContainer(1));
    QVERIFY(base && !base->isLabelTool());
    // Both ids give null, yet the record reader tells them apart: 11 is stepped over, 6 ends the
    // read.
    QVERIFY(!FigureFactory::createFigure(11));
    QVERIFY(!FigureFactory::createFigure(6));
    std::unique_ptr<BaseFigure> p(FigureFactory::createFigure(1));
    QVERIFY(dynamic_cast<Pencil *>(p.get()));
}

QTEST_MAIN(TestContainerRecord)
#include "tst_containerrecord.moc"
