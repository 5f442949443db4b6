// The picture reader: hostile pictures at every bound are refused or read
// within a processor-time bound and never make it open another file; every
// picture the program's own writers make passes unchanged; lessons holding
// hostile pictures in each place a picture lives are refused or open and
// paint within a time and memory bound.
#include "DocTestPages.h"
#include "tests/common/DrawCostLessons.h"
#include "tests/common/HostilePictures.h"
#include "tests/common/ProcessMemory.h"
#include "tests/common/TestTiming.h"

#include "document/CFileOpen.h"
#include "document/CFillAttributeClass.h"
#include "document/DocStream.h"
#include "document/FillFigure.h"
#include "document/GifWriter.h"
#include "document/Photograph.h"
#include "document/PictureReader.h"
#include "document/StringText.h"
#include "document/TPageAttrList.h"
#include "instruments/Animation.h"
#include "instruments/InstrumentKinds.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QMovie>
#include <QPicture>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace HostilePictures;
using Kind = PictureReader::Kind;
using Status = PictureReader::Status;

// Makes the two enums usable as column types in the data tables, where QFETCH gets them back by
// type. The macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(PictureReader::Kind)
Q_DECLARE_METATYPE(PictureReader::Status)

namespace {

// Processor time one hostile picture may take, refused or read.
constexpr qint64 kPictureCpuMs = 500;
// Address space a child reading a lesson may gain on top of what it has mapped when it is forked:
// 1 GiB. An allocation past it fails inside the child, so a lesson that takes too much memory
// shows up as an abnormal exit code.
constexpr qint64 kLessonMemory = 1ll << 30;
// User and system time together, as wait4 reports them for the child reading and painting one
// lesson.
constexpr double kLessonCpuSeconds = 1.0;
// Wall-clock limit for a child. It catches a child that waits without using the processor, such as
// one blocked on opening a FIFO, which a processor-time bound would not notice.
constexpr int kWallBackstopMs = 20000;

// Compares what the pictures show, whatever format holds them: both go to ARGB32 first, so an
// indexed source equals the 32-bit picture read back from it. Tests that must also pin the format
// compare the images directly instead.
bool samePixels(const QImage &a, const QImage &b)
{
    return a.size() == b.size()
        && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// The bytes a record holds for this picture: a four-byte marker from the stream, then the encoded
// PNG. Fixtures and round trips share this helper, so they go through the same writer as a lesson
// does.
QByteArray stored(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    DocStream::prepare(out);
    DocStream::writeImage(&out, image);
    return bytes;
}

// Runs `work` in a child process; the child's exit code, or -1 when it did
// not end within the wall-clock backstop (then it is killed). `cpu` gets the
// child's processor time in seconds.
template <typename F>
int inChild(F work, double *cpu, qint64 memory = 0)
{
    // The work runs on a copy of this process, so nothing it changes comes back except its exit
    // code, of which the system keeps eight bits. That is why the callers return small distinct
    // numbers such as 10 and 20.
    QElapsedTimer clock;
    clock.start();
    const pid_t child = fork();
    if (child == 0) {
        // The limit counts address space, and the forked child starts with everything the parent
        // had mapped. So the present size is added to the allowance: 50,000 pages of 4096 bytes
        // are 204,800,000 bytes, and with 1 GiB more the limit is 1,278,541,824. With `memory` at
        // 0 no limit is set.
        if (memory > 0) {
            long pages = 0;
            if (FILE *statm = fopen("/proc/self/statm", "r")) {
                // The first number in statm is the total mapped size in pages. If it can't be
                // read, pages stays 0 and the limit is the bare allowance.
                if (fscanf(statm, "%ld", &pages) != 1)
                    pages = 0;
                fclose(statm);
            }
            const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(memory);
            struct rlimit bound = {limit, limit};
            setrlimit(RLIMIT_AS, &bound);
        }
        // A second stop, inside the child, in case the parent is gone and can't kill it. At 25
        // seconds it falls after the parent's 20, so in a normal run the parent acts first and the
        // timeout is reported as -1.
        alarm(kWallBackstopMs / 1000 + 5);
        // _exit leaves without running exit handlers or flushing the stdio buffers copied from the
        // parent. A plain exit could print the parent's pending test output a second time and tear
        // down Qt state the child merely inherited.
        _exit(work());
    }
    int status = 0;
    struct rusage usage = {};
    pid_t done = 0;
    // wait4 with WNOHANG gives 0 while the child still runs, so the loop looks again every 2 ms
    // until the child ends or the backstop passes. The same call that reaps the child fills in its
    // usage.
    while ((done = wait4(child, &status, WNOHANG, &usage)) == 0 && clock.elapsed() < kWallBackstopMs)
        usleep(2000);
    // Still running at the backstop: SIGKILL can't be caught or blocked, and the waitpid after it
    // reaps the child so no zombie stays behind. `cpu` is left as the caller set it on this path.
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return -1;
    }
    // Seconds and microseconds are added up separately, then joined: 0 s and 120,000 us of user
    // time with 0 s and 30,000 us of system time give 0.15.
    if (cpu)
        *cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
            + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // A child ended by a signal is reported as 128 plus the signal's number, as a shell does: an
    // abort (6) gives 134. Such a value can't be mistaken for the 10 or 20 the callers' work
    // returns.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Draws each page as a board of 1920 x 1080 would show it, background first and then its figures
// in list order. No StoredPicture::ShownScope is opened here, so this is not the deferred painting
// of a board canvas that tst_picturebudget.cpp tests.
void paintPages(TPageAttrList &doc)
{
    QImage board(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&board);
    for (int i = 0; i < doc.getCount(); ++i) {
        board.fill(Qt::white);
        TPageAttr *page = doc.getPageAttr(i);
        page->toDrawBK(&painter);
        for (FigureContainer *fc : *page->getFCList())
            fc->toDraw(&painter, true, nullptr);
    }
}

// A small picture whose stored bytes a lesson fixture swaps for hostile ones.
QImage marker()
{
    // The fixtures find this picture again by its encoded bytes, so each call must give the same
    // pixels. Its odd small size keeps the encoded form short.
    return photo(3, 5);
}

QByteArray markerPng()
{
    // Drops the four-byte marker that stands before the PNG in a record, leaving the bytes that
    // can be searched for and replaced.
    return stored(marker()).mid(4);
}

// The lesson with every stored copy of the marker picture replaced.
QByteArray swapped(const QByteArray &lesson, const QByteArray &png)
{
    // A PNG in a record has no length before it, so one of another size can take its place without
    // any count being changed. When the marker is not found the result is empty, and lessons()
    // fails on that instead of passing on a lesson that holds nothing hostile.
    QByteArray out = lesson;
    const QByteArray from = markerPng();
    if (!out.contains(from))
        return QByteArray();
    out.replace(from, png);
    return out;
}

} // namespace

// Most cases come in pairs: a _data slot builds rows of bytes with the expected outcome, and the
// slot of the same name checks one row at a time. QtTest runs the slots in the order declared
// here, which matters for the group at the end. Work that could block for good or take too much
// memory goes through inChild, so that it can't stop the whole run.
class TestPictureReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void hostile_data();
    void hostile();
    void kindComesFromTheLabel();
    void compressedDataBoundedByPixels_data();
    void compressedDataBoundedByPixels();
    void kindsNotReadAreToldApart();
    void animationPlaysTheCutData();
    void drawingNamingAFifoIsNeverFollowed();
    void storedPictureDamage_data();
    void storedPictureDamage();
    void backgroundCopyIsNotDecoded();
    void ownWritersReadBack();
    void largestAccepted();
    void lessons_data();
    void lessons();
    // Last: reducing a picture starts Qt's scaling threads, and a child forked
    // by the cases above would wait for them for ever.
    void decodeScaled_data();
    void decodeScaled();
    void photographPastThePixelBoundIsReducedInBoundedMemory();
    void decodeFileScaled_data();
    void decodeFileScaled();
};

// QtTest calls this once before the other slots, so the object kinds are registered before
// lessons_data writes objects such as Animation and lessons() reads them back.
void TestPictureReader::initTestCase()
{
    registerInstrumentKinds();
    registerMediaKinds();
}

// Each row gives bytes, the kind the caller claims for them and the status the reader must answer.
// TooCostly is for pictures whose declared size or count is past a bound, Unreadable for damaged
// bytes or a wrong label, and KindNotRead for a recognised format the reader does not take.
// Neighbouring rows sit on either side of a bound, so moving a limit by one shows here.
void TestPictureReader::hostile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Status>("expected");

    const QImage image = photo();
    QTest::newRow("honest png") << encoded(image, "png") << Kind::Png << Status::Ok;
    // Text and colour profile chunks hold compressed data of their own beside the pixels. A
    // picture carrying up to 900 of them must still be accepted, and within the processor-time
    // bound, so their cost can't grow out of hand with their number.
    for (const char *type : {"zTXt", "iTXt", "iCCP"}) {
        for (int n : {1, 180, 900})
            QTest::addRow("png with %d %s chunks", n, type)
                << pngWithSideChunks(n, type) << Kind::Png << Status::Ok;
    }
    // Two lengths that can't be true: 1,048,576 runs past the end of the data, and 0x80000000
    // turns negative if it is held in a signed 32-bit number. Adding either to a position without
    // a check would take the walk out of the buffer.
    QTest::newRow("png chunk length past the end") << pngWithChunkLength(1 << 20) << Kind::Png << Status::Unreadable;
    QTest::newRow("png chunk length 2^31") << pngWithChunkLength(0x80000000u) << Kind::Png << Status::Unreadable;
    QTest::newRow("png bad crc") << pngWithBadCrc() << Kind::Png << Status::Unreadable;
    const QByteArray png = encoded(image, "png");
    QTest::newRow("png cut in half") << png.left(png.size() / 2) << Kind::Png << Status::Unreadable;
    // The last twelve bytes are the whole closing chunk: four of length, four of type, no data and
    // four of checksum. What is left is complete pixel data without an end, and it is still
    // refused.
    QTest::newRow("png without its end") << png.left(png.size() - 12) << Kind::Png << Status::Unreadable;
    // At exactly MaxSide the declared size passes, so the answer comes from the missing pixel
    // data. One pixel wider, the size itself is refused before the data matters, and the status
    // changes to TooCostly.
    QTest::newRow("png at the side bound") << pngDeclaring(PictureReader::MaxSide, 1) << Kind::Png
                                           << Status::Unreadable; // declared, not there
    QTest::newRow("png past the side bound") << pngDeclaring(PictureReader::MaxSide + 1, 1) << Kind::Png
                                             << Status::TooCostly;
    // 8192 x 4097 is 33,562,624 pixels, one row more than the 33,554,432 that largestAccepted
    // reads back. Neither side is too long here; it is the product that is past the bound.
    QTest::newRow("png past the pixel bound") << pngDeclaring(8192, 4097) << Kind::Png << Status::TooCostly;
    // The product of these sides taken in 32 bits wraps round to 1, which would pass any pixel
    // bound. The sides have to be checked first, or the product taken in a wider type.
    QTest::newRow("png 2^31 wide") << pngDeclaring(0x7fffffffu, 0x7fffffffu) << Kind::Png << Status::TooCostly;

    QTest::newRow("honest progressive jpeg") << encoded(image, "jpeg", true) << Kind::Jpeg << Status::Ok;
    // Each scan of a progressive JPEG makes a decoder go over the picture again, so the cost grows
    // with the number of scans and not with the size alone. The bound itself is accepted and one
    // scan more is refused.
    QTest::newRow("jpeg at the scan bound") << jpegWithScans(PictureReader::MaxJpegScans) << Kind::Jpeg
                                            << Status::Ok;
    QTest::newRow("jpeg past the scan bound") << jpegWithScans(PictureReader::MaxJpegScans + 1) << Kind::Jpeg
                                              << Status::TooCostly;
    QTest::newRow("jpeg of 20,000 scans") << jpegWithScans(20000) << Kind::Jpeg << Status::TooCostly;
    // 65535 is the largest side a JPEG header can hold. The next row, 16384 x 16384, is
    // 268,435,456 pixels: eight times the largest picture accepted.
    QTest::newRow("jpeg 65535 x 65535") << jpegDeclaring(65535, 65535) << Kind::Jpeg << Status::TooCostly;
    QTest::newRow("jpeg 16384 x 16384") << jpegDeclaring(16384, 16384) << Kind::Jpeg << Status::TooCostly;
    const QByteArray jpeg = encoded(image, "jpeg");
    // 0xff 0xda begins a scan, so this keeps the headers and drops all picture data. The declared
    // size is fine, and the fault must be found as missing data.
    QTest::newRow("jpeg cut before its scan") << jpeg.left(jpeg.indexOf(QByteArray("\xff\xda", 2)))
                                              << Kind::Jpeg << Status::Unreadable;

    QTest::newRow("honest gif") << gifAnimation(2, 64, 64) << Kind::Gif << Status::Ok;
    QTest::newRow("gif at the frame bound") << gifAnimation(PictureReader::MaxGifFrames, 1, 1) << Kind::Gif
                                            << Status::Ok;
    QTest::newRow("gif past the frame bound") << gifAnimation(PictureReader::MaxGifFrames + 1, 1, 1) << Kind::Gif
                                              << Status::TooCostly;
    // A single screen of 8192 x 4096 is within the pixel bound and 20 frames are few, but an
    // animation is composed on its whole screen for every frame: 20 times 33,554,432 is
    // 671,088,640 pixels. So the product of frames and screen needs a bound of its own, even
    // though each frame here covers one pixel.
    QTest::newRow("gif past frames x pixels") << gifAnimation(20, 1, 1, 8192, 4096) << Kind::Gif
                                              << Status::TooCostly;
    QTest::newRow("gif of a huge screen") << gifAnimation(1, 1, 1, 65535, 65535) << Kind::Gif << Status::TooCostly;
    // 0x2c opens a frame's descriptor and the four bytes after it are the frame's left and top.
    // With both at 60000, a decoder that enlarges the screen to cover its frames would make 60001
    // x 60001 pixels for a picture that declares 1 x 1.
    QTest::newRow("gif frame off a small screen") << [] {
        QByteArray g = gifAnimation(1, 1, 1);
        const qsizetype at = g.indexOf(char(0x2c));
        g.replace(at + 1, 4, le16(60000) + le16(60000));
        return g;
    }() << Kind::Gif << Status::TooCostly;
    // Six bytes of signature, seven of screen description and the closing byte: well formed as far
    // as it goes, but with no frame there is no picture to give.
    QTest::newRow("gif without frames") << QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00\x3b", 14) << Kind::Gif
                                        << Status::Unreadable;

    QTest::newRow("honest bmp") << encoded(image, "bmp") << Kind::Bmp << Status::Ok;
    QTest::newRow("bmp claiming 30000 x 30000") << bmpDeclaring(30000, 30000, 64) << Kind::Bmp << Status::TooCostly;
    // A million pixels is within the bounds, so the size alone does not refuse this one. The walk
    // has to compare the rows declared with the bytes that are there.
    QTest::newRow("bmp claiming more rows than it has") << bmpDeclaring(1000, 1000, 64) << Kind::Bmp
                                                        << Status::Unreadable;
    // A negative height in a BMP means the rows run from top to bottom, and is valid. INT_MIN in
    // the next row has no positive counterpart in an int, so its height can't simply be negated
    // before it is checked.
    QTest::newRow("bmp top-down with all its rows") << bmpDeclaring(4, -4, 48) << Kind::Bmp << Status::Ok;
    QTest::newRow("bmp height -2^31") << bmpDeclaring(4, INT_MIN, 48) << Kind::Bmp << Status::TooCostly;

    // The same drawing under each label: the bytes decide that this is a drawing, whatever it is
    // called. The last two rows do the reverse with a good PNG, which is refused when its label
    // names no kind or another kind that is read.
    QTest::newRow("svg labelled png") << svgOfPath(500) << Kind::Png << Status::KindNotRead;
    QTest::newRow("svg labelled jpeg") << svgOfPath(500) << Kind::Jpeg << Status::KindNotRead;
    QTest::newRow("svg labelled gif") << svgOfPath(500) << Kind::Gif << Status::KindNotRead;
    QTest::newRow("svg labelled bmp") << svgOfPath(500) << Kind::Bmp << Status::KindNotRead;
    QTest::newRow("png labelled nothing") << png << Kind::None << Status::Unreadable;
    QTest::newRow("png labelled jpeg") << png << Kind::Jpeg << Status::Unreadable;
}

// Runs one row through decode and checks its status, that an image comes back exactly when the
// status is Ok, and the time spent. GIF rows then go through GifFrames as well, the reader used
// for playing, which must agree with decode and inspect about the same bytes.
void TestPictureReader::hostile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Kind, kind);
    QFETCH(Status, expected);
    QVERIFY2(!bytes.isEmpty(), "the generator made nothing");
    CpuTimer cpu;
    Status status = Status::Ok;
    const QImage image = PictureReader::decode(bytes, kind, &status);
    // Taken straight after decode, so the checks and the inspect call below are not counted
    // against the picture.
    const qint64 spent = cpu.elapsed();
    QCOMPARE(status, expected);
    QCOMPARE(image.isNull(), expected != Status::Ok);
    // What is beyond a bound is known from the walk alone, before any decoder runs.
    if (expected == Status::TooCostly)
        QCOMPARE(PictureReader::inspect(bytes, kind).status, Status::TooCostly);
    QVERIFY2(spent < kPictureCpuMs, qPrintable(QStringLiteral("%1 ms of processor time").arg(spent)));
    if (kind != Kind::Gif)
        return;
    // An animation's frames, read in order as it plays, pass the same walk:
    // a refused one has none to read; an accepted one reads as many as the
    // walk counted, each on the picture's whole screen.
    CpuTimer played;
    Status framesStatus = Status::Ok;
    PictureReader::GifFrames frames(bytes, &framesStatus);
    QCOMPARE(framesStatus, expected);
    QImage frame;
    if (expected != Status::Ok) {
        QCOMPARE(frames.frameCount(), 0);
        QVERIFY(!frames.read(&frame));
        return;
    }
    QCOMPARE(frames.frameCount(), PictureReader::inspect(bytes, kind).frames);
    int read = 0;
    while (frames.read(&frame)) {
        QCOMPARE(frame.size(), image.size());
        ++read;
    }
    QCOMPARE(read, frames.frameCount());
    // Once read() has refused, the position stays at the end: nextFrame equals the count and does
    // not run past it.
    QCOMPARE(frames.nextFrame(), frames.frameCount());
    // Read again from the first.
    frames.rewind();
    // decode gives an animation's first frame, so after rewind the first frame read must match it.
    // Frames drawn over earlier ones must leave nothing behind for the next loop.
    QVERIFY(frames.read(&frame));
    QCOMPARE(frame.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
    QVERIFY2(played.elapsed() < kPictureCpuMs, qPrintable(QStringLiteral("%1 ms of processor time").arg(played.elapsed())));
}

// The kind is chosen from the name alone, without regard to letter case, and a name that is not on
// the list gives None. The suffix is tried below a folder whose own name has a dot, so the last
// dot is the one that must count; for the empty label the path ends in that dot.
void TestPictureReader::kindComesFromTheLabel()
{
    struct Case
    {
        const char *label;
        Kind kind;
    };
    for (const Case &c : {Case{"png", Kind::Png}, Case{"PNG", Kind::Png}, Case{"jpg", Kind::Jpeg},
                          Case{"jpeg", Kind::Jpeg}, Case{"gif", Kind::Gif}, Case{"bmp", Kind::Bmp},
                          Case{"svg", Kind::None}, Case{"svg+xml", Kind::None}, Case{"webp", Kind::None},
                          Case{"", Kind::None}}) {
        QCOMPARE(PictureReader::kindOfLabel(QLatin1String(c.label)), c.kind);
        QCOMPARE(PictureReader::kindOfSuffix(QStringLiteral("/a.b/picture.") + QLatin1String(c.label)), c.kind);
    }
    // Here the one dot belongs to the folder, so the file has no suffix and must not take its kind
    // from the path above it.
    QCOMPARE(PictureReader::kindOfSuffix(QStringLiteral("/pictures.png/readme")), Kind::None);
}

// The compressed size of a picture says little about the work it causes. Each row states whether
// the bytes are accepted and how many of them a decoder may be given afterwards.
void TestPictureReader::compressedDataBoundedByPixels_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Status>("expected");
    QTest::addColumn<int>("mostHandedOn"); // bytes a decoder may see; -1: all of them

    // A GIF frame is full when its pixels are made: codes after that only
    // cost (each up to 4096 pixels off the frame), so the data is cut there.
    QTest::newRow("gif 1 x 1 with a megabyte of codes after it")
        << gifOfCodes(1, 1, lzwLongCodes(1 << 20)) << Kind::Gif << Status::Ok << 64;
    QTest::newRow("gif 64 x 64 with a megabyte of codes after it")
        << gifOfCodes(64, 64, lzwLongCodes(1 << 20)) << Kind::Gif << Status::Ok << 256;
    // A clear code makes no pixel, so a frame fed with them does not fill up and counting pixels
    // alone would not end the work. The 64 bytes allowed show that the run of clear codes must be
    // dropped as well, while the codes after it still give the frame its pixel.
    QTest::newRow("gif of a megabyte of clear codes") << gifOfCodes(1, 1, lzwClearCodes(3 << 20) + lzwLongCodes(64))
                                                      << Kind::Gif << Status::Ok << 64;
    // Data that ends where its frame is full must be handed on byte for byte. These rows keep the
    // cutting from touching ordinary animations.
    QTest::newRow("honest gif frames, not cut") << gifAnimation(3, 64, 64) << Kind::Gif << Status::Ok << -1;
    QTest::newRow("gif frames of one code each, not cut") << gifAnimation(3, 1, 1) << Kind::Gif << Status::Ok << -1;
    // A PNG's pixel data inflates to its rows: a filter byte and four samples
    // a pixel, over the seven passes of an interlaced picture (5 x 5: 111).
    QTest::newRow("png rows exactly") << pngOfRows(1, 1, QByteArray(5, '\0')) << Kind::Png << Status::Ok << -1;
    QTest::newRow("png a byte past its rows") << pngOfRows(1, 1, QByteArray(6, '\0')) << Kind::Png
                                              << Status::Unreadable << -1;
    // Each pass has its own rows, each with a filter byte. For 5 x 5 at four bytes a pixel, the
    // seven passes take 5 + 5 + 9 + 10 + 13 + 27 + 42 = 111 bytes; the last, for one, is two rows
    // of 1 + 5 x 4 bytes.
    QTest::newRow("interlaced png rows exactly") << pngOfRows(5, 5, QByteArray(111, '\0'), true) << Kind::Png
                                                 << Status::Ok << -1;
    QTest::newRow("interlaced png a byte past its rows") << pngOfRows(5, 5, QByteArray(112, '\0'), true)
                                                         << Kind::Png << Status::Unreadable << -1;
    // One pixel needs five bytes of rows, and this data unpacks to 268,435,456. Inflating has to
    // stop once the rows are full, since unpacking it all to find the excess would cost the time
    // this test forbids.
    QTest::newRow("png of 1 x 1 inflating to 256 MiB") << pngInflatingTo(256ll << 20) << Kind::Png
                                                       << Status::Unreadable << -1;
}

// Decodes the bytes directly, takes what decodable would hand to a decoder, and for a PNG reads it
// from a record too. The time bound covers all these ways together, so none of them may unpack
// what another one refuses.
void TestPictureReader::compressedDataBoundedByPixels()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Kind, kind);
    QFETCH(Status, expected);
    QFETCH(int, mostHandedOn);
    CpuTimer cpu;
    Status status = Status::Ok;
    const QImage image = PictureReader::decode(bytes, kind, &status);
    const QByteArray handed = PictureReader::decodable(bytes, kind);
    QByteArray stream;
    if (kind == Kind::Png) {
        // A picture stored in a lesson goes the same way.
        QDataStream out(&stream, QIODevice::WriteOnly);
        DocStream::prepare(out);
        out << qint32(1);
        out.writeRawData(bytes.constData(), int(bytes.size()));
        QDataStream in(stream);
        DocStream::prepare(in);
        QImage back;
        QCOMPARE(PictureReader::readStored(&in, &back), expected == Status::Ok);
        QCOMPARE(back.isNull(), expected != Status::Ok);
    }
    const qint64 spent = cpu.elapsed();
    QCOMPARE(status, expected);
    QCOMPARE(image.isNull(), expected != Status::Ok);
    QVERIFY2(spent < kPictureCpuMs, qPrintable(QStringLiteral("%1 ms of processor time").arg(spent)));
    if (expected != Status::Ok)
        return;
    // The last pixel is the one made last, so its colour shows that the cut came after the frame
    // was complete.
    if (kind == Kind::Gif) // the first frame of each is black
        QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::black));
    if (mostHandedOn < 0) {
        QCOMPARE(handed, bytes);
    } else {
        QVERIFY2(handed.size() <= mostHandedOn, qPrintable(QString::number(handed.size())));
        // What is cut is only what the frame had no room for.
        QCOMPARE(PictureReader::decode(handed, kind).size(), image.size());
        // An animation plays the cut data, at every loop.
        QMovie *movie = PictureReader::movie(bytes);
        // The movie's device holds as many bytes as decodable returns, which shows that playback
        // starts from the cut data and not from the megabyte of codes. The caller owns the movie
        // and deletes it.
        QVERIFY(movie->device() && movie->device()->size() == handed.size());
        QVERIFY(movie->jumpToFrame(0));
        delete movie;
    }
}

// An animation of two 1 x 1 frames, each followed by a megabyte of codes:
// the object keeps the file's bytes as read, and its player decodes only the
// frames' pixels at every loop.
void TestPictureReader::animationPlaysTheCutData()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray gif = gifAnimation(2, 1, 1);
    const QByteArray frame = gifOfCodes(1, 1, lzwLongCodes(1 << 20));
    // A frame descriptor is ten bytes long: the 0x2c, eight bytes of place and size, and one of
    // flags. With no colour table of the frame's own, the code size byte comes next.
    const qsizetype codes = frame.indexOf(char(0x2c)) + 10; // the LZW code size byte
    // Takes everything from the code size byte up to the file's closing byte, which is left out so
    // that the data can be put in the middle of another animation.
    const QByteArray longData = frame.mid(codes, frame.size() - codes - 1);
    // Each frame's data (code size byte to block terminator) replaced.
    for (qsizetype at = gif.indexOf(char(0x2c)); at >= 0 && at < gif.size(); at = gif.indexOf(char(0x2c), at + 1)) {
        const qsizetype start = at + 10;
        // Compressed data comes in blocks, each led by its length, and a length of 0 ends them.
        // The loop hops from length to length until `end` stands on that 0; a block of 20 bytes
        // moves it by 21.
        qsizetype end = start + 1;
        while (end < gif.size() && gif.at(end) != 0)
            end += 1 + quint8(gif.at(end));
        gif.replace(start, end + 1 - start, longData);
        // Puts `at` on the terminator of the data just inserted, so the search goes on behind it.
        // Otherwise a 0x2c among the inserted codes would be taken for the next frame.
        at = start + longData.size() - 1;
    }
    // Confirms that the splicing left a well-formed animation of two frames before anything is
    // concluded from it.
    QCOMPARE(PictureReader::inspect(gif, Kind::Gif).frames, 2);
    const QString path = dir.filePath(QStringLiteral("long.gif"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(gif);
    f.close();
    CpuTimer cpu;
    Animation animation(path, 0, 0);
    QCOMPARE(animation.pictureStatus(), Status::Ok);
    QCOMPARE(animation.getPictureBytes(), gif);
    // What the object's player decodes: the frames' data cut where each
    // frame is full.
    const QByteArray played = PictureReader::decodable(animation.getPictureBytes(), Kind::Gif);
    // Two megabytes of codes have to shrink to less than 400 bytes, and the result must not be
    // empty, which would also satisfy the upper limit.
    QVERIFY2(!played.isEmpty() && played.size() < 400, qPrintable(QString::number(played.size())));
    const std::unique_ptr<QMovie> movie(PictureReader::movie(played));
    QVERIFY(movie && movie->device());
    for (int loop = 0; loop < 5; ++loop)
        for (int i = 0; i < movie->frameCount(); ++i)
            QVERIFY(movie->jumpToFrame(i));
    // The frames the object's player reads, from the bytes it keeps.
    PictureReader::GifFrames frames(animation.getPictureBytes());
    QCOMPARE(frames.frameCount(), 2);
    // Each pass must give both frames and then refuse a third; rewind makes the next pass
    // possible. Ten reads share one processor-time bound with the movie's loops above, so a cost
    // that came back at every loop would add up here.
    for (int loop = 0; loop < 5; ++loop) {
        QImage frame;
        for (int i = 0; i < frames.frameCount(); ++i) {
            QVERIFY(frames.read(&frame));
            QCOMPARE(frame.size(), QSize(1, 1));
        }
        QVERIFY(!frames.read(&frame));
        frames.rewind();
    }
    QVERIFY2(cpu.elapsed() < kPictureCpuMs, qPrintable(QStringLiteral("%1 ms").arg(cpu.elapsed())));
}

void TestPictureReader::kindsNotReadAreToldApart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    struct Case
    {
        const char *name;
        QByteArray bytes;
        Status status;
    };
    const QByteArray png = encoded(photo(), "png");
    // The lengths are given because these strings hold zero bytes, where a plain conversion would
    // stop. The literal is split after \x18 because the f that follows is a hexadecimal digit and
    // would be drawn into the escape.
    const QList<Case> cases{
        {"photo.webp", QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), Status::KindNotRead},
        {"photo.heic", QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24), Status::KindNotRead},
        {"scan.tiff", QByteArray("II*\0\x08\0\0\0", 8), Status::KindNotRead},
        {"drawing.svg", svgOfPath(3), Status::KindNotRead},
        // Named as read kinds, the bytes still say what they are.
        {"photo.jpg", QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), Status::KindNotRead},
        {"photo.png", QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24), Status::KindNotRead},
        {"drawing.png", svgOfPath(3), Status::KindNotRead},
        {"movie.jpg", QByteArray("\0\0\0\x18" "ftypisom\0\0\0\0isommp41", 24), Status::Unreadable},
        {"picture.jpg", png, Status::Unreadable}, // a kind that is read, under another name
        {"notes.txt", QByteArray("notes"), Status::Unreadable},
        {"picture.png", png, Status::Ok},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        Status status = Status::Ok;
        PictureReader::decodeFile(path, &status);
        // Names the failing file, which comparing the two statuses alone would not show in a loop
        // over cases.
        QVERIFY2(status == c.status, c.name);
    }
}

// A drawing that names a FIFO blocks whoever opens the FIFO for good: the
// reader runs in a child with a wall-clock backstop, on the drawing handed
// over as bytes of every kind and as files of every suffix.
void TestPictureReader::drawingNamingAFifoIsNeverFollowed()
{
    // The FIFO has no writer, so opening it for reading waits without end and uses no processor
    // time. A reader that followed the drawing's reference would therefore be found by the
    // backstop and by nothing else.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QByteArray svg = svgNaming(fifo);
    QStringList files;
    for (const char *suffix : {"png", "jpg", "gif", "bmp", "svg", "txt"}) {
        const QString path = dir.filePath(QStringLiteral("drawing.") + QLatin1String(suffix));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(svg);
        files << path;
    }
    // The FIFO is also passed as a file of its own, since a path given to the reader may itself be
    // no regular file.
    files << fifo;
    double cpu = 0;
    const int code = inChild(
        [&]() {
            int pictures = 0;
            for (Kind kind : {Kind::Png, Kind::Jpeg, Kind::Gif, Kind::Bmp, Kind::None})
                pictures += PictureReader::decode(svg, kind).isNull() ? 0 : 1;
            for (const QString &path : files)
                pictures += PictureReader::decodeFile(path).isNull() ? 0 : 1;
            // Two uncommon codes, so that a child ending early with 0 or 1 is not taken for a
            // pass: 10 means no picture came out of any attempt, 20 that at least one did.
            return pictures == 0 ? 10 : 20;
        },
        &cpu);
    QVERIFY2(code != -1, "the reader opened the FIFO the drawing names");
    QCOMPARE(code, 10);
    // Asked again in this process for the status the child can't hand back. It comes after the
    // checks on the child, so a reader that would block has already failed the test and does not
    // hang it.
    Status status = Status::Ok;
    QVERIFY(PictureReader::decodeFile(fifo, &status).isNull());
    QCOMPARE(status, Status::NotAFile);
}

// A stored picture can be decoded or merely walked past, and the two may differ. The row with a
// bad checksum is such a case: the walk does not judge the checksum and gets past the picture,
// while decoding refuses it.
void TestPictureReader::storedPictureDamage_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("walks"); // passed over without decoding
    QTest::newRow("the program's own") << markerPng() << true << true;
    QTest::newRow("900 zTXt chunks") << pngWithSideChunks(900, "zTXt", 1 << 20, marker()) << true << true;
    QTest::newRow("declared past the pixel bound") << pngDeclaring(8192, 4097) << false << false;
    QTest::newRow("svg") << svgNaming(QStringLiteral("/dev/zero")) << false << false;
    QTest::newRow("bad crc") << pngWithBadCrc() << false << true;
    QTest::newRow("length past the end") << pngWithChunkLength(1 << 20) << false << false;
}

// A picture as a record keeps it: the stream stays in step after it, and a
// picture refused is damage.
void TestPictureReader::storedPictureDamage()
{
    QFETCH(QByteArray, picture);
    QFETCH(bool, readable);
    QFETCH(bool, walks);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        DocStream::prepare(out);
        out << qint32(1);
        out.writeRawData(picture.constData(), int(picture.size()));
        // The first value is a sentinel for checking the stream's position, and the 0 is the
        // marker of an empty picture.
        out << qint32(0x5a5a5a5a) << qint32(0);
    }
    // Every row is read both ways from a fresh stream: with an image to fill, then with a null
    // pointer, which asks for the walk alone.
    for (bool decode : {true, false}) {
        QDataStream in(bytes);
        DocStream::prepare(in);
        QImage image;
        const bool ok = PictureReader::readStored(&in, decode ? &image : nullptr);
        QCOMPARE(ok, decode ? readable : walks);
        if (ok) {
            QCOMPARE(image.isNull(), !decode);
            qint32 after = 0, empty = -1;
            in >> after;
            // Had the reader stopped a byte early or late, the sentinel would come out as another
            // number. In a lesson, everything after the picture would be misread in the same way.
            QCOMPARE(after, qint32(0x5a5a5a5a));
            // An empty picture is no damage: reading it succeeds and leaves the image null, even
            // though the first pass had filled it.
            QVERIFY(PictureReader::readStored(&in, &image));
            QVERIFY(image.isNull());
            in >> empty;
            // Nothing follows the empty picture, so this read must run out of data. It proves that
            // the empty picture took its four bytes and no fewer.
            QCOMPARE(in.status(), QDataStream::ReadPastEnd);
        } else {
            // A refusal must also leave its mark on the stream, so that a caller who looks at the
            // stream's state and not at the return value sees the damage.
            QVERIFY(in.status() != QDataStream::Ok);
        }
    }
}

// The page's own copy of its background picture is dropped by the reader:
// it is walked past, never decoded, so a picture that costs a decoder
// seconds costs nothing there.
void TestPictureReader::backgroundCopyIsNotDecoded()
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        DocStream::prepare(out);
        out << qint32(1);
        const QByteArray costly = pngWithSideChunks(900, "zTXt");
        out.writeRawData(costly.constData(), int(costly.size()));
    }
    QDataStream in(bytes);
    DocStream::prepare(in);
    CpuTimer cpu;
    // The null pointer selects the walk. Its limit of 100 ms is a fifth of what decoding may take,
    // and atEnd below shows that all 900 chunks were passed over and not just the first few.
    QVERIFY(PictureReader::readStored(&in, nullptr));
    QVERIFY2(cpu.elapsed() < 100, qPrintable(QStringLiteral("%1 ms").arg(cpu.elapsed())));
    QVERIFY(in.atEnd());
}

// Every picture the program writes reads back unchanged: stored in a record,
// exported as PNG, JPEG (against the decoder's own reading of it) and BMP,
// and written as GIF, at random sizes, formats and contents.
void TestPictureReader::ownWritersReadBack()
{
    // A fixed seed makes every run use the same sizes, colours and contents, so a failure can be
    // repeated.
    QRandomGenerator random(20261217);
    const QImage::Format formats[] = {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                      QImage::Format_Indexed8, QImage::Format_Grayscale8, QImage::Format_Mono,
                                      QImage::Format_RGB888, QImage::Format_RGBA64};
    int checked = 0;
    for (int round = 0; round < 120; ++round) {
        // The first four rounds take the smallest sizes by plan: 1 x 1, 2 x 1, 1 x 2 and 2 x 2.
        // The others are random, up to 400 x 300.
        const int w = round < 4 ? 1 + round % 2 : 1 + int(random.bounded(400));
        const int h = round < 4 ? 1 + round / 2 : 1 + int(random.bounded(300));
        const bool alpha = random.bounded(2) == 1;
        QImage source = photo(w, h, alpha);
        // About one round in three uses a single colour, which compresses quite differently from a
        // photograph. Without alpha the top byte is forced to 255, so the colour stays opaque.
        if (random.bounded(3) == 0)
            source.fill(QColor::fromRgba(random.generate() | (alpha ? 0 : 0xff000000u)));
        // The eight formats take turns, which gives each of them 15 of the 120 rounds.
        const QImage::Format format = formats[round % std::size(formats)];
        QImage image = source.convertToFormat(format);
        const QString what = QStringLiteral("%1 x %2, format %3").arg(w).arg(h).arg(int(format));

        // A record's picture.
        QByteArray record = stored(image);
        QDataStream in(record);
        DocStream::prepare(in);
        QImage back;
        QVERIFY2(PictureReader::readStored(&in, &back), qPrintable(what));
        QVERIFY2(samePixels(back, image), qPrintable(what));

        // Exports.
        for (const char *format : {"png", "bmp"}) {
            Status status = Status::Unreadable;
            const QImage read = PictureReader::decode(encoded(image, format), PictureReader::kindOfLabel(QLatin1String(format)), &status);
            QVERIFY2(status == Status::Ok, qPrintable(what + QLatin1String(format)));
            // PNG must bring back every pixel. A BMP is compared only when the picture has no
            // alpha channel, since the exported file need not keep one.
            if (QLatin1String(format) == QLatin1String("png") || !image.hasAlphaChannel())
                QVERIFY2(samePixels(read, image), qPrintable(what + QLatin1String(format)));
        }
        // JPEG loses detail when it is written, so the source is no measure. The reader is held
        // against Qt's own decoding of the same bytes, and the GIF below, with its limited
        // palette, is treated alike.
        for (bool progressive : {false, true}) {
            const QByteArray jpeg = encoded(image, "jpeg", progressive);
            Status status = Status::Unreadable;
            const QImage read = PictureReader::decode(jpeg, Kind::Jpeg, &status);
            QVERIFY2(status == Status::Ok, qPrintable(what + QLatin1String(" jpeg")));
            QVERIFY2(samePixels(read, QImage::fromData(jpeg, "jpeg")), qPrintable(what + QLatin1String(" jpeg")));
        }
        QByteArray gif;
        QBuffer buffer(&gif);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(GifWriter::write(image, &buffer));
        Status status = Status::Unreadable;
        const QImage read = PictureReader::decode(gif, Kind::Gif, &status);
        QVERIFY2(status == Status::Ok, qPrintable(what + QLatin1String(" gif")));
        QVERIFY2(samePixels(read, QImage::fromData(gif, "gif")), qPrintable(what + QLatin1String(" gif")));
        ++checked;
    }
    QCOMPARE(checked, 120);
}

// The largest picture accepted, either way round and as one long line,
// reads back; one pixel more is refused.
void TestPictureReader::largestAccepted()
{
    // 8192 x 4096 is 33,554,432 pixels. The refused cases each break a single rule: one row too
    // many for the pixel bound, or one column too many for the side bound with few pixels. A
    // 1-pixel column of full length checks that height is held to the same limit as width.
    struct Case
    {
        int w, h;
        bool accepted;
    };
    for (const Case &c : {Case{8192, 4096, true}, Case{PictureReader::MaxSide, 2048, true},
                          Case{PictureReader::MaxSide, 1, true}, Case{1, PictureReader::MaxSide, true},
                          Case{8192, 4097, false}, Case{PictureReader::MaxSide + 1, 1, false}}) {
        QImage image(c.w, c.h, QImage::Format_ARGB32);
        image.fill(QColor(10, 200, 30, 128));
        // Marks the very last pixel with its own colour and alpha, so a reader that drops the end
        // of the data or repeats a row can't pass on an otherwise uniform picture.
        image.setPixel(c.w - 1, c.h - 1, qRgba(1, 2, 3, 4));
        QByteArray record = stored(image);
        QDataStream in(record);
        DocStream::prepare(in);
        QImage back;
        QCOMPARE(PictureReader::readStored(&in, &back), c.accepted);
        if (c.accepted)
            QVERIFY(back == image);
        // withinBounds must give the same answer as actually reading the picture, since callers
        // may ask it beforehand.
        QCOMPARE(PictureReader::withinBounds(image.size()), c.accepted);
    }
}

// A picture whose left half is red and right half blue.
static QImage halves(int w, int h)
{
    // Two distinct halves let a test tell a reduced picture from one cut out of a corner, which
    // would show red alone. The painter is a temporary that ends with its statement, so the image
    // is free when it is returned.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, w / 2, h, Qt::red);
    return image;
}

// `most` is a box the result must fit in with its shape kept. For 640 x 480 in 100 x 300 the width
// decides: 100 / 640 is 0.15625, and 480 times that is 75. A larger box does not enlarge the
// picture, and a box of 0 x 0 sets no limit.
void TestPictureReader::decodeScaled_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QSize>("most");
    QTest::addColumn<QSize>("expected");
    QTest::addColumn<Status>("status");

    const QImage image = halves(640, 480);
    for (const char *format : {"jpeg", "png", "bmp"}) {
        const QByteArray bytes = encoded(image, format);
        const Kind kind = PictureReader::kindOfLabel(QLatin1String(format));
        QTest::addRow("%s to a square", format) << bytes << kind << QSize(160, 160) << QSize(160, 120) << Status::Ok;
        QTest::addRow("%s to a tall box", format) << bytes << kind << QSize(100, 300) << QSize(100, 75) << Status::Ok;
        QTest::addRow("%s never enlarged", format) << bytes << kind << QSize(2000, 2000) << QSize(640, 480)
                                                   << Status::Ok;
        QTest::addRow("%s at its own size", format) << bytes << kind << QSize(0, 0) << QSize(640, 480) << Status::Ok;
    }
    QTest::newRow("gif to a square") << gifAnimation(2, 640, 480) << Kind::Gif << QSize(160, 160) << QSize(160, 120)
                                     << Status::Ok;
    QTest::newRow("jpeg by an eighth exactly") << encoded(image, "jpeg") << Kind::Jpeg << QSize(80, 60)
                                               << QSize(80, 60) << Status::Ok;
    // The exact height would be 0.75 here, and 0.05 for the 4000 x 2 line below. Both must come
    // out as one pixel, because a side rounded to 0 would leave no picture.
    QTest::newRow("jpeg to one pixel") << encoded(image, "jpeg") << Kind::Jpeg << QSize(1, 1) << QSize(1, 1)
                                       << Status::Ok;
    QTest::newRow("a line to a box") << encoded(halves(4000, 2), "png") << Kind::Png << QSize(100, 100)
                                     << QSize(100, 1) << Status::Ok;
    QTest::newRow("progressive jpeg") << encoded(image, "jpeg", true) << Kind::Jpeg << QSize(320, 320)
                                      << QSize(320, 240) << Status::Ok;
    // Asking for a small result does not lift the bounds: what is too costly to decode is refused
    // even for a box of 100 x 100. The expected 0 x 0 is the size of a null image.
    QTest::newRow("jpeg 16384 x 16384") << jpegDeclaring(16384, 16384) << Kind::Jpeg << QSize(100, 100) << QSize(0, 0)
                                        << Status::TooCostly;
    QTest::newRow("png past the pixel bound") << pngDeclaring(8192, 4097) << Kind::Png << QSize(100, 100) << QSize(0, 0)
                                              << Status::TooCostly;
    QTest::newRow("jpeg past the scan bound") << jpegWithScans(PictureReader::MaxJpegScans + 1) << Kind::Jpeg
                                              << QSize(10, 10) << QSize(0, 0) << Status::TooCostly;
    QTest::newRow("svg labelled jpeg") << svgOfPath(500) << Kind::Jpeg << QSize(10, 10) << QSize(0, 0)
                                       << Status::KindNotRead;
    QTest::newRow("png labelled jpeg") << encoded(image, "png") << Kind::Jpeg << QSize(10, 10) << QSize(0, 0)
                                       << Status::Unreadable;
}

void TestPictureReader::decodeScaled()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Kind, kind);
    QFETCH(QSize, most);
    QFETCH(QSize, expected);
    QFETCH(Status, status);
    QVERIFY2(!bytes.isEmpty(), "the generator made nothing");
    Status got = Status::Ok;
    const QImage image = PictureReader::decodeScaled(bytes, kind, most, &got);
    QCOMPARE(got, status);
    QCOMPARE(image.size(), expected);
    // The samples lie one pixel in from each edge, so very narrow results are skipped, where
    // smoothing mixes the halves. The GIF row is left out because its frames don't hold the two
    // colours. The limits are loose to allow for JPEG loss and scaling.
    if (status == Status::Ok && expected.width() >= 8 && kind != Kind::Gif) {
        // The picture, not a crop of it: red on the left, blue on the right.
        const QColor left = image.pixelColor(1, image.height() / 2);
        const QColor right = image.pixelColor(image.width() - 2, image.height() / 2);
        QVERIFY2(left.red() > 150 && left.blue() < 100, qPrintable(left.name()));
        QVERIFY2(right.blue() > 150 && right.red() < 100, qPrintable(right.name()));
    }
}

// A 50-megapixel phone photograph is past the pixel bound: read at its own
// size it is refused; read reduced it decodes by halves into a picture within
// the bound, its memory's peak far below one copy at full size (200 MiB).
void TestPictureReader::photographPastThePixelBoundIsReducedInBoundedMemory()
{
    // The camera image lives in a block of its own: its 8160 x 6120 pixels at three bytes are
    // 149,817,600 bytes, and they must be freed before memory is measured.
    QByteArray jpeg;
    {
        QImage camera(8160, 6120, QImage::Format_RGB888);
        camera.fill(QColor(230, 230, 230));
        QPainter(&camera).fillRect(0, 0, 4080, 6120, Qt::black);
        jpeg = encoded(camera, "jpeg");
    }
    QVERIFY(!jpeg.isEmpty());
    Status status = Status::Ok;
    QVERIFY(PictureReader::decode(jpeg, Kind::Jpeg, &status).isNull());
    QCOMPARE(status, Status::TooCostly);

    // The peak of resident memory starts again from what is resident now.
    QVERIFY(restartPeak());
    const double before = statusMiB("VmRSS");
    CpuTimer cpu;
    QImage reduced = PictureReader::decodeScaled(jpeg, Kind::Jpeg, QSize(), &status);
    const double grown = peakMiB() - before;
    const qint64 spent = cpu.elapsed();
    // A `before` of 0 would mean the process's memory could not be read, and the growth would then
    // mean nothing. The 120 MiB allowed is less than even a three-byte copy of the full picture
    // needs, so it can't have been decoded whole and shrunk afterwards.
    QVERIFY2(before > 0 && grown < 120, qPrintable(QStringLiteral("%1 MiB at the peak").arg(grown)));
    QCOMPARE(status, Status::Ok);
    // With no size asked for, the picture is halved just until it fits: 8160 x 6120 is 49,939,200
    // pixels, and one halving gives 4080 x 3060, or 12,484,800.
    QCOMPARE(reduced.size(), QSize(4080, 3060));
    QVERIFY(PictureReader::withinBounds(reduced.size()));
    QVERIFY(qGray(reduced.pixel(10, 10)) < 60 && qGray(reduced.pixel(4000, 10)) > 180);
    QVERIFY2(spent < 5000, qPrintable(QStringLiteral("%1 ms of processor time").arg(spent)));
    reduced = PictureReader::decodeScaled(jpeg, Kind::Jpeg, QSize(800, 800), &status);
    QCOMPARE(reduced.size(), QSize(800, 600));

    // A progressive photograph of that size keeps every coefficient while it
    // is decoded: refused.
    QByteArray progressive = encoded(photo(16, 16), "jpeg", true);
    // 0xff 0xc2 starts the frame header of a progressive JPEG. Two bytes of marker, two of length
    // and one of precision come before the height and width, hence the offset of 5. The data
    // behind it is still that of a 16 x 16 picture, so the refusal must come from the header.
    const qsizetype sof = progressive.indexOf(QByteArray("\xff\xc2", 2));
    QVERIFY(sof > 0);
    progressive.replace(sof + 5, 4, QByteArray("\x17\xe8\x1f\xe0", 4)); // 6120 rows of 8160
    QVERIFY(PictureReader::decodeScaled(progressive, Kind::Jpeg, QSize(800, 800), &status).isNull());
    QCOMPARE(status, Status::TooCostly);
}

// The same files are read in two ways, by a fixed box or by a callback that decides after seeing
// the walk. `own` is the size the callback must be told, so it is checked in the rows marked
// wholeOnly.
void TestPictureReader::decodeFileScaled_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Whether the caller refuses what would not decode whole, as the fill
    // does, rather than taking it reduced.
    QTest::addColumn<bool>("wholeOnly");
    QTest::addColumn<QSize>("own");
    QTest::addColumn<Status>("status");
    const QByteArray png = encoded(photo(64, 32), "png");
    // 8192 x 4200 is 34,406,400 pixels, just past the bound, while the side is within its limit.
    // Written without progressive scans it can be decoded reduced, so the outcome rests on what
    // the caller accepts.
    QImage past(8192, 4200, QImage::Format_RGB888);
    past.fill(QColor(40, 90, 160));
    const QByteArray phone = encoded(past, "jpeg");
    QTest::newRow("png") << "a.png" << png << false << QSize(64, 32) << Status::Ok;
    QTest::newRow("png, whole only") << "a.png" << png << true << QSize(64, 32) << Status::Ok;
    QTest::newRow("one-scan photograph past the pixel bound")
        << "phone.jpg" << phone << false << QSize(8192, 4200) << Status::Ok;
    QTest::newRow("one-scan photograph past the pixel bound, whole only")
        << "phone.jpg" << phone << true << QSize(8192, 4200) << Status::TooCostly;
    // When the label and the bytes disagree the walk finds no size, and the callback gets an
    // invalid one. The photograph above is different: its walk fails as too costly but still
    // reports 8192 x 4200.
    QTest::newRow("png named jpeg") << "a.jpg" << png << true << QSize() << Status::Unreadable;
    QTest::newRow("drawing named png") << "d.png" << svgOfPath(5) << false << QSize() << Status::KindNotRead;
    QTest::newRow("no picture kind") << "a.txt" << png << false << QSize() << Status::Unreadable;
}

// A picture file decoded at no more than a size reads as its bytes would
// through decodeScaled: a photograph of one scan past the pixel bound comes
// reduced. A caller whose size follows the picture's is told its walk, and
// may refuse what would not decode whole, for the walk's reason.
void TestPictureReader::decodeFileScaled()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, wholeOnly);
    QFETCH(QSize, own);
    QFETCH(Status, status);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    const QSize most(40, 40);
    // The same bytes decoded from memory with the kind taken from the file's suffix. Reading from
    // a file must give these very pixels.
    const QImage reference = PictureReader::decodeScaled(bytes, PictureReader::kindOfSuffix(path), most);
    Status got = Status::Ok;
    QImage image;
    if (wholeOnly) {
        QSize told;
        // The callback receives the walk's result before any decoding and answers with a box, or
        // with nothing to refuse. After a refusal the status passed out is the walk's own, which
        // is why the photograph ends as TooCostly.
        image = PictureReader::decodeFileScaled(
            path,
            [&](const PictureReader::Info &whole) -> std::optional<QSize> {
                told = whole.size;
                if (whole.status != Status::Ok)
                    return std::nullopt;
                return most;
            },
            &got);
        QCOMPARE(told, own);
    } else {
        image = PictureReader::decodeFileScaled(path, most, &got);
    }
    QCOMPARE(got, status);
    QCOMPARE(image.isNull(), status != Status::Ok);
    if (!image.isNull()) {
        QVERIFY(image.width() <= most.width() && image.height() <= most.height());
        QVERIFY(samePixels(image, reference));
    }
}

// Puts each hostile picture where a lesson can keep one: a photograph, a fill, a page background
// and a text. The lessons are built with the small marker picture, then its bytes are exchanged,
// so the program's own writers make everything around it. All rows are finished bytes before the
// temporary folder goes.
void TestPictureReader::lessons_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opens");

    struct Picture
    {
        const char *name;
        QByteArray png;
        bool readable;
        bool tooCostly;
    };
    // tooCostly speaks of the picture under a PNG label, as the texts give it. The JPEG of 20,000
    // scans is marked false because under that label it fails as unreadable before its scans
    // count.
    const QList<Picture> pictures = {
        {"the program's own picture", markerPng(), true, false},
        {"900 zTXt chunks", pngWithSideChunks(900, "zTXt", 1 << 20, marker()), true, false},
        {"900 iTXt chunks", pngWithSideChunks(900, "iTXt", 1 << 20, marker()), true, false},
        {"900 iCCP chunks", pngWithSideChunks(900, "iCCP", 1 << 20, marker()), true, false},
        {"a declared 16384 x 16384", pngDeclaring(16384, 16384), false, true},
        {"svg naming /dev/zero", svgNaming(QStringLiteral("/dev/zero")), false, false},
        {"jpeg of 20,000 scans", jpegWithScans(20000), false, false},
    };
    QTemporaryDir dir;
    const QString markerFile = dir.filePath(QStringLiteral("marker.png"));
    marker().save(markerFile, "png");
    for (const Picture &p : pictures) {
        auto *photograph = new FigureContainer(new Photograph(QPixmap::fromImage(marker()), 100, 100));
        QTest::addRow("photograph: %s", p.name) << swapped(DrawCost::lessonWith(photograph), p.png) << p.readable;

        auto *fill = new CFillAttributeClass(false);
        fill->setFillStyle(3);
        fill->setPicFillImage(marker());
        QPainterPath region;
        region.addRect(0, 0, 1900, 1000);
        auto *filled = new FigureContainer(new FillFigure(region, fill));
        QTest::addRow("fill: %s", p.name) << swapped(DrawCost::lessonWith(filled), p.png) << p.readable;

        // The fill's picture is the one shown; the page's own copy is only
        // walked past.
        QTest::addRow("background: %s", p.name)
            << swapped(DrawCost::lessonBytes(new TPageAttr(Qt::white, markerFile)), p.png) << p.readable;

        const QString html = QStringLiteral("<p>picture <img src=\"data:image/png;base64,%1\"/></p>")
                                 .arg(QString::fromLatin1(p.png.toBase64()));
        auto *picture = new QPicture;
        {
            QPainter painter(picture);
            painter.drawText(0, 20, QStringLiteral("picture"));
        }
        auto *text = new FigureContainer(new StringText(html, picture, 10, 10, QSize(300, 100)));
        // A picture in text that is no picture of its label shows as
        // nothing, unless the text itself is too long; one beyond the
        // bounds is damage.
        if (p.png.size() < 65536 || p.tooCostly)
            QTest::addRow("text picture: %s", p.name) << DrawCost::lessonWith(text) << !p.tooCostly;
        else
            delete text;
    }
    const QString svgAsPng = QStringLiteral("<p><img src=\"data:image/svg+xml;base64,%1\"/></p>")
                                 .arg(QString::fromLatin1(svgOfPath(500).toBase64()));
    auto *picture = new QPicture;
    auto *svgText = new FigureContainer(new StringText(svgAsPng, picture, 10, 10, QSize(300, 100)));
    // Not a kind the program writes: the text opens, the picture shows as nothing.
    QTest::newRow("text picture: svg drawing") << DrawCost::lessonWith(svgText) << true;

    // A GIF object stored at 7000 x 7000 plays at its frames' own size.
    const QString gifFile = dir.filePath(QStringLiteral("frames.gif"));
    {
        QFile f(gifFile);
        f.open(QIODevice::WriteOnly);
        f.write(gifAnimation(2000, 64, 64));
    }
    auto *animation = new Animation(gifFile, 10, 10);
    animation->setRect();
    // The arguments are amounts to add, so a frame of 64 x 64 grows to 7000 x 7000. Painting at
    // that size must still stay within the limits for time and memory.
    animation->toExtend(7000 - 64, 7000 - 64);
    QTest::newRow("gif object of 2,000 frames at 7000 x 7000") << DrawCost::lessonWith(animation) << true;
    const QString costlyGif = dir.filePath(QStringLiteral("costly.gif"));
    {
        QFile f(costlyGif);
        f.open(QIODevice::WriteOnly);
        f.write(gifAnimation(2, 64, 64));
    }
    // The object is made from a harmless file and the costly bytes go into the saved lesson
    // afterwards, so that the reading of the lesson is what meets them.
    auto *small = new Animation(costlyGif, 10, 10);
    small->setRect();
    QByteArray lesson = DrawCost::lessonWith(small);
    const QByteArray honest = gifAnimation(2, 64, 64);
    const QByteArray costly = gifAnimation(1, 1, 1, 65535, 65535);
    const qsizetype at = lesson.indexOf(honest);
    // Unlike a PNG in a record, the GIF has its length before it in four bytes, most significant
    // first. Both are exchanged together, or the lesson would be refused for a wrong length and
    // not for its screen size. If the GIF is not found with room for a count before it, the lesson
    // is emptied and lessons() reports the fixture.
    if (at >= 4) {
        lesson.replace(at, honest.size(), costly);
        QByteArray count(4, '\0');
        qToBigEndian(qint32(costly.size()), count.data());
        lesson.replace(at - 4, 4, count);
    } else {
        lesson.clear();
    }
    QTest::newRow("gif object of a 65535 x 65535 screen") << lesson << false;
}

// Reads and paints one lesson in a child under the memory, time and wall-clock limits. Painting is
// part of the test because a picture may be kept undecoded while the lesson opens, and its cost
// would then first appear when it is drawn.
void TestPictureReader::lessons()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opens);
    QVERIFY2(!bytes.isEmpty(), "the fixture no longer finds the picture it swaps");
    double cpu = 0;
    const int code = inChild(
        [&]() {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            TPageAttrList doc;
            const bool opened = CFileOpen::readDocument(&buffer, &doc, nullptr);
            if (opened)
                paintPages(doc);
            // 10 says the lesson opened and was painted to the end, 20 that it was refused in good
            // order. A crash or a failed allocation gives another code, so being refused can't be
            // confused with breaking down.
            return opened ? 10 : 20;
        },
        &cpu, kLessonMemory);
    QVERIFY2(code != -1, "still reading or painting at the wall-clock backstop");
    QVERIFY2(code == 10 || code == 20, qPrintable(QStringLiteral("the reader ended with %1").arg(code)));
    QCOMPARE(code == 10, opens);
    QVERIFY2(cpu < kLessonCpuSeconds, qPrintable(QStringLiteral("%1 s of processor time").arg(cpu)));
}

QTEST_MAIN(TestPictureReader)
#include "tst_picturereader.moc"
