/*
 * Checks the recorder's output by writing short recordings from synthetic frames and sound, then
 * reading the finished files back with probeMedia. The early tests drive AVEncode and VideoEncode
 * by hand, so image and sound times can be computed exactly; the later ones run EncodeThread and
 * Record against real timers and accept ranges of frame counts. Screen and microphone are replaced
 * through ScreenSource::setInstance and an environment variable, both process-wide, which are put
 * back after use. A writer must be closed or leave its scope before its file is probed, which
 * explains the inner blocks.
 */
#include "MediaProbe.h"
#include "recorder/AVEncode.h"
#include "recorder/EncodeThread.h"
#include "recorder/Grab.h"
#include "recorder/RecorderPaths.h"
#include "recorder/VideoEncode.h"
#include "recorder/audiosample.h"
#include "recorder/record.h"
#include "recorder/platform/ScreenSource.h"
#include "tests/common/TestAppDir.h"

#include <QtTest>

namespace {

// The picture depends on n only through red, which shifts by 7 a frame: at x = 0 it is 0 for frame
// 0 and 7 for frame 1. An RGB32 row takes exactly w * 4 bytes with no padding, so the tests may
// hand constBits() to a writer as one continuous buffer.
QImage testFrame(int w, int h, int n)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb((x + n * 7) & 255, (y * 3) & 255, (x ^ y) & 255);
    }
    return img;
}

// A PCM collector fed by hand: open raw file, blocks written on request.
struct Pcm
{
    AudioInfo info;
    explicit Pcm(const QString &raw)
    {
        // The raw file name has to be set before start(), and capturing is switched on by hand
        // because no audio device does it here.
        info.setFileName(raw);
        info.start();
        info.setCapturing(true);
    }
    void add(int bytes)
    {
        // Splits the bytes into blocks of at most 4096: 17640 becomes four full blocks and one of
        // 1256. Zero writes nothing.
        while (bytes > 0) {
            const int n = qMin(bytes, 4096);
            info.write(QByteArray(n, '\0'));
            bytes -= n;
        }
    }
};

// Length in seconds of one mp2 frame, 1152 samples at 44100 Hz, about 0.0261 s. In 16-bit stereo
// that is 1152 * 4 = 4608 bytes, the unit in which sound leaves the raw data.
constexpr double kSoundFrame = 1152.0 / 44100.0;

} // namespace

// Qt Test runs the private slots in the order declared and treats the _data slot as the row source
// of videoOnlyFile, not as a test. Each test makes its own TestAppDir first, so paths are resolved
// inside it.
class TestRecorderWriters : public QObject
{
    Q_OBJECT

private slots:
    void firstImageWithoutSound();
    void waitsWhileSoundLags();
    void severalSoundFramesBeforeImage();
    void deadMicrophoneKeepsEveryFrame();
    void otherSizedImageIsFitted();
    void closingTwiceIsHarmless();
    void videoOnlyFile_data();
    void videoOnlyFile();
    void videoOnlyUnknownExtension();
    void videoOnlyNeverInitialised();
    void encoderThreadEndsAndCloses();
    void recordWithoutSound();
    void recordEndedRightAfterStart();
    void recordWithSoundPauseResume();
    void recordWithDeadMicrophoneKeepsFrames();
    void movedRectangleTakenAtNextTick();
};

void TestRecorderWriters::firstImageWithoutSound()
{
    TestAppDir app;
    Pcm pcm(RecorderPaths::rawFile());
    const QString path = app.filePath("a.avi");
    {
        AVEncode enc;
        enc.Init(path, 64, 48, 1);
        QImage img = testFrame(64, 48, 0);
        // The first image is due at 0.0, which the sound time already equals, so it goes out with
        // no sound at all. videoTime() then gives the end of that image, 0.1 s at quality 1.
        QVERIFY(enc.addFrame(&img, &pcm.info));
        QCOMPARE(enc.videoTime(), 0.1);
        QCOMPARE(enc.soundTime(), 0.0);
    }
    const MediaInfo info = probeMedia(path);
    QVERIFY(info.ok);
    QCOMPARE(info.format, QStringLiteral("avi"));
    QCOMPARE(info.streams.size(), 2);
    QCOMPARE(info.streams[info.videoIndex()].codec, QStringLiteral("mpeg4"));
    QCOMPARE(info.streams[info.audioIndex()].codec, QStringLiteral("mp2"));
    QCOMPARE(info.streams[info.audioIndex()].sampleRate, 44100);
    QCOMPARE(info.streams[info.audioIndex()].channels, 2);
    QCOMPARE(info.streams[info.videoIndex()].packets, 1);
}

void TestRecorderWriters::waitsWhileSoundLags()
{
    TestAppDir app;
    Pcm pcm(RecorderPaths::rawFile());
    AVEncode enc;
    enc.Init(app.filePath("b.avi"), 64, 48, 2);
    QImage img = testFrame(64, 48, 0);
    // Quality 2 means 0.2 s an image, so after this one the sound must reach 0.2 before another is
    // accepted. A refused image leaves videoTime() unchanged, and the caller can offer the same
    // one again.
    QVERIFY(enc.addFrame(&img, &pcm.info));
    // No sound has come: the next image is not written and the video waits.
    QVERIFY(!enc.addFrame(&img, &pcm.info));
    QVERIFY(!enc.addFrame(&img, &pcm.info));
    QCOMPARE(enc.videoTime(), 0.2);
    // Less than a frame of sound is no reason to write one either.
    pcm.add(4000);
    QVERIFY(!enc.addFrame(&img, &pcm.info));
    QCOMPARE(enc.soundTime(), 0.0);
    // Enough for the video's 0.2 s: 8 frames of 4,608 bytes (0.209 s).
    pcm.add(8 * 4608 - 4000);
    // Seven sound frames would end at 0.183 s, still short of 0.2, so the eighth is needed. The
    // earlier 4000 bytes count towards the total and must not have been lost by the refused call.
    QVERIFY(enc.addFrame(&img, &pcm.info));
    QCOMPARE(enc.soundTime(), 8 * kSoundFrame);
    QCOMPARE(enc.videoTime(), 0.4);
}

void TestRecorderWriters::severalSoundFramesBeforeImage()
{
    TestAppDir app;
    Pcm pcm(RecorderPaths::rawFile());
    const QString path = app.filePath("c.avi");
    {
        AVEncode enc;
        enc.Init(path, 64, 48, 3);
        QImage img = testFrame(64, 48, 0);
        pcm.add(44100 * 4); // one second of sound waiting
        for (int i = 0; i < 4; ++i)
            QVERIFY(enc.addFrame(&img, &pcm.info));
        // Each image waited for the sound to reach the video time.
        QCOMPARE(enc.videoTime(), 1.0);
        // The fourth image is due at 0.75 s. Sound is written only until it passes that point: 28
        // frames give 0.731, 29 give 0.758, and the rest of the waiting second stays unwritten.
        // The 1e-9 absorbs floating-point rounding.
        QVERIFY(enc.soundTime() >= 0.75);
        QVERIFY(enc.soundTime() < 0.75 + kSoundFrame + 1e-9);
    }
    const MediaInfo info = probeMedia(path);
    QVERIFY(info.ok);
    QCOMPARE(info.streams[info.videoIndex()].packets, 4);
    QCOMPARE(info.streams[info.videoIndex()].fps, 4.0);
    QCOMPARE(checkInterleave(info, 0.25, kSoundFrame), QString());
}

void TestRecorderWriters::deadMicrophoneKeepsEveryFrame()
{
    TestAppDir app;
    Pcm pcm(RecorderPaths::rawFile());
    // With the source marked as failed, the writer fills the sound track with silence instead of
    // waiting, so addFrame accepts each image although no sound is ever added.
    pcm.info.setFailed(true);
    const QString path = app.filePath("d.avi");
    {
        AVEncode enc;
        enc.Init(path, 64, 48, 1);
        for (int i = 0; i < 20; ++i) {
            QImage img = testFrame(64, 48, i);
            QVERIFY(enc.addFrame(&img, &pcm.info));
        }
        QCOMPARE(enc.videoTime(), 2.0);
        QVERIFY(enc.soundTime() >= 1.9);
    }
    const MediaInfo info = probeMedia(path);
    QCOMPARE(info.streams[info.videoIndex()].packets, 20);
    // The twentieth image is due at 1.9 s, and 1.9 / 0.02612 is 72.7, hence 73 whole sound frames.
    QVERIFY(info.streams[info.audioIndex()].packets >= 73); // 1.9 s of silence
    QCOMPARE(checkInterleave(info, 0.1, kSoundFrame), QString());
}

void TestRecorderWriters::otherSizedImageIsFitted()
{
    TestAppDir app;
    const QString path = app.filePath("e.avi");
    {
        AVEncode enc;
        enc.Init(path, 64, 48, 1);
        QImage small = testFrame(30, 20, 0);
        // A null AudioInfo is accepted too, and the second image is not held back for missing
        // sound. Both sources, one smaller and one larger than 64x48, must end up in the size
        // given to Init.
        QVERIFY(enc.addFrame(&small, nullptr));
        QImage big = testFrame(200, 100, 1);
        QVERIFY(enc.addFrame(&big, nullptr));
    }
    const MediaInfo info = probeMedia(path);
    QCOMPARE(info.streams[info.videoIndex()].packets, 2);
    QCOMPARE(info.streams[info.videoIndex()].width, 64);
}

void TestRecorderWriters::closingTwiceIsHarmless()
{
    TestAppDir app;
    const QString path = app.filePath("f.avi");
    AVEncode enc;
    enc.Init(path, 64, 48, 1);
    QImage img = testFrame(64, 48, 0);
    enc.addFrame(&img, nullptr);
    // The explicit close must finish the file, since it is probed while enc still exists. The
    // destructor later meets a writer that is already closed.
    enc.closeAV();
    QVERIFY(!enc.isOpen());
    enc.closeAV();
    QVERIFY(probeMedia(path).ok);
}

void TestRecorderWriters::videoOnlyFile_data()
{
    QTest::addColumn<int>("quality");
    QTest::addColumn<double>("fps");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    // Quality selects the frame rate: 1 gives 10 fps, 2 gives 5 and 3 gives 4. The last row uses
    // an odd width and height, which must reach the file without being rounded to even numbers.
    QTest::newRow("high") << 1 << 10.0 << 320 << 240;
    QTest::newRow("middle") << 2 << 5.0 << 160 << 120;
    QTest::newRow("low") << 3 << 4.0 << 96 << 64;
    QTest::newRow("odd size") << 1 << 10.0 << 301 << 201;
}

void TestRecorderWriters::videoOnlyFile()
{
    QFETCH(int, quality);
    QFETCH(double, fps);
    QFETCH(int, w);
    QFETCH(int, h);
    TestAppDir app;
    const QString path = app.filePath("g.avi");
    {
        VideoEncode enc;
        enc.Init(path, w, h, quality);
        for (int i = 0; i < 7; ++i) {
            const QImage img = testFrame(w, h, i);
            // Only a bare pointer is passed, so the image must match the width and height given to
            // Init. For the 301-pixel row the writer reads 1204 bytes a line.
            enc.addFrame(reinterpret_cast<const char *>(img.constBits()));
        }
    }
    const MediaInfo info = probeMedia(path);
    QVERIFY(info.ok);
    QCOMPARE(info.streams.size(), 1);
    QCOMPARE(info.streams[0].codec, QStringLiteral("mpeg4"));
    QCOMPARE(info.streams[0].fps, fps);
    QCOMPARE(info.streams[0].width, w);
    QCOMPARE(info.streams[0].height, h);
    QCOMPARE(info.streams[0].packets, 7);
}

void TestRecorderWriters::videoOnlyUnknownExtension()
{
    TestAppDir app;
    const QString path = app.filePath("h.unknownext");
    {
        VideoEncode enc;
        enc.Init(path, 64, 48, 1);
        const QImage img = testFrame(64, 48, 0);
        enc.addFrame(reinterpret_cast<const char *>(img.constBits()));
    }
    const MediaInfo info = probeMedia(path);
    QVERIFY(info.ok);
    // An extension that names no container falls back to MPEG. Only the start of the reported
    // format name is compared.
    QVERIFY2(info.format.startsWith(QLatin1String("mpeg")), qPrintable(info.format));
}

void TestRecorderWriters::videoOnlyNeverInitialised()
{
    TestAppDir app;
    {
        // Destroying a writer that was never initialised must neither fail nor leave a file at the
        // default recording path.
        VideoEncode enc; // a recording with sound never opens it
        QVERIFY(!enc.isOpen());
    }
    QVERIFY(!QFileInfo::exists(RecorderPaths::recordFile()));
}

void TestRecorderWriters::encoderThreadEndsAndCloses()
{
    TestAppDir app;
    FakeScreenSource fake(QSize(320, 240));
    ScreenSource::setInstance(&fake);
    Pcm pcm(RecorderPaths::rawFile());
    Grab grab;
    grab.setRect(0, 0, 80, 60);
    const QString path = app.filePath("i.avi");
    // Declared after grab and pcm, whose addresses it is given, so it is destroyed before them.
    EncodeThread thread;
    thread.Init(path, &grab, &pcm.info, 80, 60, 1);
    thread.start();
    for (int i = 0; i < 10; ++i) {
        grab.screen();
        // 44100 * 4 / 10 bytes, matching the 0.1 s an image lasts at quality 1, so sound keeps
        // pace with the grabbed images.
        pcm.add(17640); // 0.1 s
        QTest::qWait(40);
    }
    // The queue has to drain before the next grabs, so that the five images added afterwards are
    // the only ones pending when the thread is told to end.
    QTRY_COMPARE_WITH_TIMEOUT(grab.queuedFrames(), 0, 30000);
    for (int i = 0; i < 5; ++i)
        grab.screen(); // left unwritten at the end
    thread.over();
    // The thread must have finished before its writer is inspected and the file probed. The limit
    // also shows that images still waiting for sound do not hold up the end.
    QVERIFY(thread.wait(2000));
    ScreenSource::setInstance(nullptr);
    QVERIFY(!thread.writer()->isOpen());
    const MediaInfo info = probeMedia(path);
    QVERIFY(info.ok);
    const int frames = info.streams[info.videoIndex()].packets;
    // Ten blocks of 17640 bytes hold 38 whole sound frames, 0.993 s. That covers the tenth image,
    // due at 0.9 s, but not an eleventh at 1.0 s; the range allows for timing around that.
    QVERIFY2(frames >= 7 && frames <= 11, qPrintable(QString::number(frames)));
    QCOMPARE(checkInterleave(info, 0.1, kSoundFrame), QString());
}

void TestRecorderWriters::recordWithoutSound()
{
    TestAppDir app;
    FakeScreenSource fake(QSize(640, 480));
    ScreenSource::setInstance(&fake);
    const QString path = RecorderPaths::recordFile();
    {
        // Leaving the block destroys the Record, which ends the recording and completes the file
        // for the probe below.
        Record rec(path, 10, 20, 160, 120, 2, false);
        rec.start();
        QTest::qWait(1100);      // about 5 ticks of 200 ms
        rec.stop();
        QTest::qWait(600);       // paused: nothing captured
        rec.goon();
        QTest::qWait(500);
    }
    ScreenSource::setInstance(nullptr);
    const MediaInfo info = probeMedia(path);
    QVERIFY(info.ok);
    QCOMPARE(info.streams.size(), 1);
    QCOMPARE(info.streams[0].fps, 5.0);
    QCOMPARE(info.streams[0].width, 160);
    const int frames = info.streams[0].packets;
    // The two active spans give about 5 + 2 = 7 images. Had the 600 ms pause been captured as
    // well, there would be about 10, above the upper limit.
    QVERIFY2(frames >= 4 && frames <= 9, qPrintable(QString::number(frames)));
}

void TestRecorderWriters::recordEndedRightAfterStart()
{
    TestAppDir app;
    FakeScreenSource fake(QSize(640, 480));
    ScreenSource::setInstance(&fake);
    qputenv("LUMENTA_RECORDER_FAKE_AUDIO", "silence");
    const QString path = RecorderPaths::recordFile();
    for (bool audio : {false, true}) {
        {
            Record rec(path, 0, 0, 64, 48, 1, audio);
            // The Record is destroyed before its first tick. The file must still be readable, with
            // its streams declared and no image in it; the second pass writes to the same path
            // again, now with a sound stream.
            rec.start();
        }
        const MediaInfo info = probeMedia(path);
        QVERIFY(info.ok);
        QCOMPARE(info.streams.size(), audio ? 2 : 1);
        QCOMPARE(info.streams[info.videoIndex()].packets, 0);
    }
    qunsetenv("LUMENTA_RECORDER_FAKE_AUDIO");
    ScreenSource::setInstance(nullptr);
}

void TestRecorderWriters::recordWithSoundPauseResume()
{
    TestAppDir app;
    FakeScreenSource fake(QSize(640, 480));
    ScreenSource::setInstance(&fake);
    qputenv("LUMENTA_RECORDER_FAKE_AUDIO", "tone");
    const QString path = RecorderPaths::recordFile();
    {
        Record rec(path, 0, 0, 120, 90, 1, true);
        rec.start();
        QTest::qWait(1000);
        rec.stop();
        // The same AudioInfo is looked at before and after goon(): pausing closes it and resuming
        // opens it again, without replacing the object.
        AudioInfo *info = rec.audioSample()->getInfo();
        QVERIFY(!info->isOpen()); // the microphone is stopped while paused
        QTest::qWait(300);
        rec.goon();
        QVERIFY(info->isOpen());
        QTest::qWait(1000);
    }
    qunsetenv("LUMENTA_RECORDER_FAKE_AUDIO");
    ScreenSource::setInstance(nullptr);
    const MediaInfo info = probeMedia(path);
    QVERIFY(info.ok);
    QCOMPARE(info.streams[info.videoIndex()].fps, 10.0);
    // Two active seconds at 10 fps would give about 20 images; half is enough, so a slow machine
    // passes. The 35 sound packets below stand for about 0.91 s.
    QVERIFY(info.streams[info.videoIndex()].packets >= 10);
    QVERIFY(info.streams[info.audioIndex()].packets >= 35);
    QCOMPARE(checkInterleave(info, 0.1, kSoundFrame), QString());
}

void TestRecorderWriters::recordWithDeadMicrophoneKeepsFrames()
{
    TestAppDir app;
    FakeScreenSource fake(QSize(640, 480));
    ScreenSource::setInstance(&fake);
    qputenv("LUMENTA_RECORDER_FAKE_AUDIO", "dead");
    const QString path = RecorderPaths::recordFile();
    int captured = 0;
    {
        Record rec(path, 0, 0, 96, 64, 2, true);
        rec.start();
        // The wait must outlast startAfterMs, the time a silent microphone is given before it
        // counts as dead. Ticks go on during the drain that follows, so one fresh image may be in
        // the queue and the check accepts 1 as well as 0.
        QTest::qWait(int(AudioInfo::startAfterMs) + 1200);
        captured = rec.grabber()->queuedFrames();
        // Once the microphone counts as dead, the waiting frames go out.
        QTRY_VERIFY_WITH_TIMEOUT(rec.grabber()->queuedFrames() <= 1, 30000);
    }
    qunsetenv("LUMENTA_RECORDER_FAKE_AUDIO");
    ScreenSource::setInstance(nullptr);
    Q_UNUSED(captured);
    const MediaInfo info = probeMedia(path);
    QVERIFY(info.ok);
    const int frames = info.streams[info.videoIndex()].packets;
    // About 21 ticks of 200 ms (fewer on a busy machine), none lost while
    // waiting for the sound.
    QVERIFY2(frames >= 14, qPrintable(QString::number(frames)));
    // An image lasts 0.2 s here, or 7.66 sound frames, so each image after the first needs at
    // least 7 packets of silence before it.
    QVERIFY(info.streams[info.audioIndex()].packets >= (frames - 1) * 7);
    QCOMPARE(checkInterleave(info, 0.2, kSoundFrame), QString());
}

void TestRecorderWriters::movedRectangleTakenAtNextTick()
{
    TestAppDir app;
    // A wide desktop keeps the fake's moving bar far left of the rectangles.
    FakeScreenSource fake(QSize(4000, 1000));
    // The cursor is parked in the far corner, outside both rectangles, so it cannot be drawn over
    // the pixel that is sampled.
    fake.setCursorPos(QPoint(3990, 990));
    ScreenSource::setInstance(&fake);
    qputenv("LUMENTA_RECORDER_FAKE_AUDIO", "dead"); // frames stay queued
    // The fake's green value grows with the desktop's y, so the top row of a frame tells where it
    // was taken: y = 100 gives 25 and y = 600 gives 153. An empty queue yields -1, which matches
    // neither and makes QTRY_COMPARE try again. The lock covers the pixel read too, because the
    // queue still holds the image.
    auto greenOfLastFrame = [](Record &rec) {
        QMutexLocker lock(rec.grabber()->getMutex());
        if (rec.grabber()->getQueue()->isEmpty())
            return -1;
        const QImage *img = rec.grabber()->getQueue()->last();
        return qGreen(img->pixel(5, 0));
    };
    {
        Record rec(RecorderPaths::recordFile(), 1000, 100, 200, 100, 1, true);
        rec.start();
        QTRY_COMPARE(greenOfLastFrame(rec), 100 * 255 / 1000);
        rec.setRect(2000, 600, 200, 100);
        QTRY_COMPARE(greenOfLastFrame(rec), 600 * 255 / 1000);
        // Declared after rec, so the lock is released before the Record and the mutex inside its
        // grabber are destroyed.
        QMutexLocker lock(rec.grabber()->getMutex());
        QCOMPARE(rec.grabber()->getQueue()->last()->size(), QSize(200, 100));
    }
    qunsetenv("LUMENTA_RECORDER_FAKE_AUDIO");
    ScreenSource::setInstance(nullptr);
}

// The class is defined in this source file, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TestRecorderWriters)
#include "tst_recorder_writers.moc"
