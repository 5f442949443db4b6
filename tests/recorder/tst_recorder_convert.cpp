/*
 * Tests the conversion of AVI recordings to SWF, first with DecodeEncode called directly, by
 * Init() and then exec(), and then through DecodeThread with the recorder's own paths. Good inputs
 * are made on the spot by the recorder's encoders from a given number of pictures; others are
 * damaged, missing or without video. The results are read back with probeMedia() and
 * decodedSoundSamples() and compared with the source. An input that cannot be converted must leave
 * no result behind, and the thread must leave no working copy either.
 */
#include "MediaProbe.h"
#include "recorder/AVEncode.h"
#include "recorder/DecodeEncode.h"
#include "recorder/DecodeThread.h"
#include "recorder/RecorderPaths.h"
#include "recorder/VideoEncode.h"
#include "recorder/audiosample.h"
#include "tests/common/TestAppDir.h"

#include <QDir>
#include <QtTest>

namespace {

// A flat colour that changes with the picture number. Red climbs by 40 and wraps at 256 (picture
// 7: 280 becomes 24), while blue falls by one each time, so neighbouring pictures differ.
QImage testFrame(int w, int h, int n)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb((n * 40) & 255, 90, 200 - n));
    return img;
}

// An AVI as the recorder writes it with sound: frames with tone underneath.
void makeSoundAvi(const QString &path, int frames, int quality)
{
    AudioInfo pcm;
    pcm.setFileName(QFileInfo(path).absolutePath() + QStringLiteral("/raw.pcm"));
    pcm.start();
    pcm.setCapturing(true);
    // No call closes the AVI: it is finished when the encoder is destroyed at the end of the
    // function, so callers may open the file as soon as this returns.
    AVEncode enc;
    enc.Init(path, 160, 120, quality);
    for (int i = 0; i < frames; ++i) {
        QByteArray block(17640, '\0'); // 0.1 s of sound per frame
        qint16 *s = reinterpret_cast<qint16 *>(block.data());
        // A sawtooth below 8000, which fits a 16-bit sample without loss: k = 82 gives 7954, k =
        // 83 gives 8051 and so 51.
        for (int k = 0; k < block.size() / 2; ++k)
            s[k] = qint16((k * 97) % 8000);
        // 17,640 bytes make four blocks of 4096 and one of 1256; mid() shortens the last one by
        // itself.
        for (int off = 0; off < block.size(); off += 4096)
            pcm.write(block.mid(off, 4096));
        QImage img = testFrame(160, 120, i);
        // The sound was queued first, so the encoder finds the 0.1 s that belongs to this picture.
        enc.addFrame(&img, &pcm);
    }
}

void makeVideoAvi(const QString &path, int frames)
{
    VideoEncode enc;
    enc.Init(path, 176, 144, 2);
    for (int i = 0; i < frames; ++i) {
        const QImage img = testFrame(176, 144, i);
        // Only a bare pointer is passed, so the picture must have exactly the size given to
        // Init(): 176 x 144 pixels of 4 bytes, with no padding between the rows.
        enc.addFrame(reinterpret_cast<const char *>(img.constBits()));
    }
}

} // namespace

class TestRecorderConvert : public QObject
{
    Q_OBJECT

private slots:
    void soundRecordingFrameForFrame();
    void everySoundSampleKept_data();
    void everySoundSampleKept();
    void videoOnlyGivesVideoOnly();
    void unreadableInputWritesNothing();
    void inputWithoutVideoWritesNothing();
    void threadConvertsAPrivateCopy();
    void threadConvertsWorkingFileInPlace();
    void leftCopiesRemoved();
    void oldResultRemovedBeforeConversion();
};

void TestRecorderConvert::soundRecordingFrameForFrame()
{
    TestAppDir app;
    const QString avi = app.filePath("rec.avi");
    const QString swf = app.filePath("out.swf");
    makeSoundAvi(avi, 12, 1);
    const MediaInfo in = probeMedia(avi);
    // The packets in the AVI are the measure, not the 12 pictures handed over; the encoder may
    // write slightly fewer, and the conversion must keep exactly those.
    const int aviFrames = in.streams[in.videoIndex()].packets;
    QVERIFY(aviFrames >= 10);

    DecodeEncode conv;
    conv.Init(avi, swf);
    conv.exec();
    QCOMPARE(conv.videoFramesWritten(), (long long)aviFrames);
    const MediaInfo out = probeMedia(swf);
    QVERIFY(out.ok);
    QCOMPARE(out.format, QStringLiteral("swf"));
    QCOMPARE(out.streams[out.videoIndex()].codec, QStringLiteral("flv1"));
    QCOMPARE(out.streams[out.videoIndex()].packets, aviFrames);
    QCOMPARE(out.streams[out.videoIndex()].width, 160);
    QVERIFY(out.audioIndex() >= 0);
    QCOMPARE(out.streams[out.audioIndex()].codec, QStringLiteral("mp3"));
    QCOMPARE(out.streams[out.audioIndex()].sampleRate, 44100);
}

// The SWF carries all of the recording's sound: the MP3 encoder's start-up
// delay and the filling of its last frame may add to it, but nothing of the
// end may go missing.
void TestRecorderConvert::everySoundSampleKept_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("quality");
    // Rows cover each quality, a long and a very short recording. None of them fills whole sound
    // frames: 12 pictures bring 12 x 4410 = 52,920 samples, or 45.9 frames of 1152, so an end that
    // is cut off would show.
    QTest::newRow("high, 12 frames") << 12 << 1;
    QTest::newRow("high, 31 frames") << 31 << 1;
    QTest::newRow("middle, 9 frames") << 9 << 2;
    QTest::newRow("low, 10 frames") << 10 << 3;
    QTest::newRow("high, 2 frames") << 2 << 1;
}

void TestRecorderConvert::everySoundSampleKept()
{
    QFETCH(int, frames);
    QFETCH(int, quality);
    TestAppDir app;
    const QString avi = app.filePath("rec.avi");
    const QString swf = app.filePath("out.swf");
    makeSoundAvi(avi, frames, quality);
    // Counted by decoding the AVI, so that only losses in the conversion are measured and not
    // those of the recording.
    const qint64 recorded = decodedSoundSamples(avi);
    QVERIFY(recorded > 0);
    DecodeEncode conv;
    conv.Init(avi, swf);
    conv.exec();
    const qint64 converted = decodedSoundSamples(swf);
    // Not one sample fewer is accepted, and less than 3 x 1152 = 3456 more.
    QVERIFY2(converted >= recorded && converted < recorded + 3 * 1152,
             qPrintable(QStringLiteral("%1 samples recorded, %2 converted").arg(recorded).arg(converted)));
    const MediaInfo in = probeMedia(avi);
    const MediaInfo out = probeMedia(swf);
    QCOMPARE(out.streams[out.videoIndex()].packets, in.streams[in.videoIndex()].packets);
}

void TestRecorderConvert::videoOnlyGivesVideoOnly()
{
    TestAppDir app;
    const QString avi = app.filePath("v.avi");
    const QString swf = app.filePath("v.swf");
    makeVideoAvi(avi, 9);
    DecodeEncode conv;
    conv.Init(avi, swf);
    conv.exec();
    const MediaInfo out = probeMedia(swf);
    QVERIFY(out.ok);
    QCOMPARE(out.streams.size(), 1);
    QCOMPARE(out.streams[0].codec, QStringLiteral("flv1"));
    QCOMPARE(out.streams[0].packets, 9);
    // The rate goes with the quality 2 that makeVideoAvi() passes to Init().
    QCOMPARE(out.streams[0].fps, 5.0);
}

void TestRecorderConvert::unreadableInputWritesNothing()
{
    TestAppDir app;
    const QString swf = app.filePath("x.swf");
    const QString damaged = app.filePath("damaged.avi");
    QFile f(damaged);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Junk from a formula, not from a random generator, so every run feeds the same bytes and a
    // failure can be repeated.
    QByteArray junk(20000, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 131 + 7) ^ (i >> 3));
    f.write(junk);
    f.close();
    for (const QString &in : {damaged, app.filePath("missing.avi")}) {
        DecodeEncode conv;
        conv.Init(in, swf);
        conv.exec();
        // Flag and disk are both checked. The second input uses the same output path, so the first
        // must have left it empty.
        QVERIFY(!conv.outputCreated());
        QVERIFY(!QFileInfo::exists(swf));
    }
}

void TestRecorderConvert::inputWithoutVideoWritesNothing()
{
    TestAppDir app;
    // A WAV file: sound only.
    const QString wav = app.filePath("s.wav");
    QFile f(wav);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The stream has no buffer of its own, so its numbers and the direct writes to the file land
    // in the order written here. The tags go through write() because the stream would put a length
    // before a string.
    QDataStream ds(&f);
    // WAV numbers are little-endian, while QDataStream starts out big-endian.
    ds.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataBytes = 44100 * 4 / 10;
    f.write("RIFF");
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the data header, then the 17,640 bytes of sound.
    ds << quint32(36 + dataBytes);
    f.write("WAVEfmt ");
    ds << quint32(16) << quint16(1) << quint16(2) << quint32(44100) << quint32(44100 * 4)
       << quint16(4) << quint16(16);
    f.write("data");
    ds << dataBytes;
    f.write(QByteArray(int(dataBytes), '\0'));
    f.close();
    const QString swf = app.filePath("s.swf");
    DecodeEncode conv;
    conv.Init(wav, swf);
    conv.exec();
    QVERIFY(!QFileInfo::exists(swf));
}

// What is left of conversions in the temp folder besides their results.
static QStringList conversionCopies()
{
    return QDir(RecorderPaths::tempDir()).entryList({QStringLiteral("convert-*")}, QDir::Files | QDir::Hidden);
}

// A conversion works on a private copy of its source: the last recording
// waiting in the temp folder is never replaced by another file.
void TestRecorderConvert::threadConvertsAPrivateCopy()
{
    TestAppDir app;
    // A space and a letter outside ASCII, as the path has to survive its way into the media
    // library.
    const QString src = app.filePath(QStringLiteral("my lesson ü.avi"));
    makeVideoAvi(src, 5);
    const QString working = RecorderPaths::recordFile();
    QFile last(working);
    QVERIFY(last.open(QIODevice::WriteOnly));
    // Plain text instead of a video: converting this file by mistake could not give 5 pictures,
    // and copying the source over it would change the text.
    last.write("the last recording");
    last.close();
    DecodeThread thread(src, RecorderPaths::swfFile());
    thread.start();
    // Waits for the end of the thread before any file is looked at; a hanging conversion fails
    // here after 30 seconds.
    QVERIFY(thread.wait(30000));
    // value(0) gives a default entry where there is no stream, so a missing result fails the
    // comparison instead of reading past the list.
    QCOMPARE(probeMedia(RecorderPaths::swfFile()).streams.value(0).packets, 5);
    QVERIFY(last.open(QIODevice::ReadOnly));
    QCOMPARE(last.readAll(), QByteArray("the last recording"));
    QCOMPARE(conversionCopies(), QStringList());
}

void TestRecorderConvert::threadConvertsWorkingFileInPlace()
{
    TestAppDir app;
    const QString working = RecorderPaths::recordFile();
    makeVideoAvi(working, 4);
    QFile f(working);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The whole content is kept, as a rewritten file could have the same size and still differ.
    const QByteArray before = f.readAll();
    f.close();
    DecodeThread thread(working, RecorderPaths::swfFile());
    thread.start();
    QVERIFY(thread.wait(30000));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    QCOMPARE(probeMedia(RecorderPaths::swfFile()).streams.value(0).packets, 4);
    QCOMPARE(conversionCopies(), QStringList());
}

// A recorder ended during its conversion leaves its copy behind; the next
// conversion clears it away, and a failed one leaves none of its own.
void TestRecorderConvert::leftCopiesRemoved()
{
    TestAppDir app;
    const QString left = QDir(RecorderPaths::tempDir()).filePath(QStringLiteral("convert-Ab12Cd.avi"));
    QFile f(left);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    // The source is missing, so one check covers both cases: the old copy is gone and the failed
    // run added none.
    DecodeThread thread(app.filePath(QStringLiteral("missing.avi")), RecorderPaths::swfFile());
    thread.start();
    QVERIFY(thread.wait(30000));
    QCOMPARE(conversionCopies(), QStringList());
}

void TestRecorderConvert::oldResultRemovedBeforeConversion()
{
    TestAppDir app;
    QFile old(RecorderPaths::swfFile());
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("result of an earlier conversion");
    old.close();
    // With no source there can be no new result, so a file found afterwards could only be the old
    // one.
    DecodeThread thread(app.filePath("missing.avi"), RecorderPaths::swfFile());
    thread.start();
    QVERIFY(thread.wait(30000));
    QVERIFY(!QFileInfo::exists(RecorderPaths::swfFile()));
}

QTEST_MAIN(TestRecorderConvert)
#include "tst_recorder_convert.moc"
