/*
 * Tests the recorder's sound path step by step: AudioInfo as a block queue with a raw file beside
 * it, PcmConverter on made-up signals, AudioSample filling an AudioInfo, and a whole Record whose
 * AVI is probed. Blocks enter through write() and leave through takeChunk() in the same order, and
 * whoever takes a block frees it. The fake sound source is chosen by an environment variable, set
 * only while the AudioSample is constructed. Tests that write to the recorder's own paths create a
 * TestAppDir first, and the two microphone tests skip themselves where there is no audio input.
 */
#include "MediaProbe.h"
#include "recorder/RecorderPaths.h"
#include "recorder/record.h"
#include "recorder/platform/ScreenSource.h"
#include "recorder/audiosample.h"
#include "recorder/platform/PcmConverter.h"
#include "tests/common/TestAppDir.h"

#include <QMediaDevices>
#include <QtTest>

#include <cstdlib>

// Qt Test runs the private slots in the order of declaration and finds the rows for
// convertsOtherFormats() by the _data suffix, so both names must change together.
class TestRecorderAudio : public QObject
{
    Q_OBJECT

private slots:
    void blocksQueuedInPairs();
    void closedFileQueuesNothing();
    void resetFreesEverything();
    void starvedWhenNothingArrives();
    void convertsOtherFormats_data();
    void convertsOtherFormats();
    void fakeSilenceAtRealRate();
    void pauseKeepsQueueAndRestartsFile();
    void rawFileGoesWithTheRecording();
    void microphoneThroughPulseAudio();
    void recordingWithMicrophone();
};

void TestRecorderAudio::blocksQueuedInPairs()
{
    TestAppDir app;
    AudioInfo info;
    info.setFileName(RecorderPaths::rawFile());
    info.start();
    // Three lengths and three letters, so that a swapped order or a length paired with the wrong
    // block shows up.
    const QByteArray a(100, 'a'), b(4096, 'b'), c(1, 'c');
    QCOMPARE(info.write(a), qint64(100));
    QCOMPARE(info.write(b), qint64(4096));
    QCOMPARE(info.write(c), qint64(1));
    // Data and lengths lie in two parallel lists; if one grew without the other, later blocks
    // would come out with a wrong length.
    QCOMPARE(info.chunks.size(), info.sizes.size());
    QCOMPARE(info.queuedChunks(), 3);
    const QByteArray expected[] = {a, b, c};
    for (const QByteArray &e : expected) {
        char *data = nullptr;
        int size = 0;
        QVERIFY(info.takeChunk(&data, &size));
        QCOMPARE(QByteArray(data, size), e);
        // The taken block belongs to the caller and is released with free(), not delete.
        std::free(data);
    }
    QVERIFY(!info.hasChunks());
    // Closed before it is read back, so that no bytes are still waiting in a write buffer: 100 +
    // 4096 + 1 = 4197 must be on disk.
    info.stop();
    // The raw file holds every block, one after the other, no header.
    QFile raw(RecorderPaths::rawFile());
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QCOMPARE(raw.readAll(), a + b + c);
}

void TestRecorderAudio::closedFileQueuesNothing()
{
    // The raw file cannot be opened (its folder is missing): no block.
    AudioInfo info;
    info.setFileName(QStringLiteral("/nonexistent-folder/tptp.raw"));
    info.start();
    QVERIFY(!info.isOpen());
    // A refused block gives -1, and the queue stays empty as well: queue and file agree.
    QCOMPARE(info.write(QByteArray(64, 'x')), qint64(-1));
    QCOMPARE(info.queuedChunks(), 0);
}

void TestRecorderAudio::resetFreesEverything()
{
    TestAppDir app;
    AudioInfo info;
    info.setFileName(RecorderPaths::rawFile());
    info.start();
    for (int i = 0; i < 5; ++i)
        info.write(QByteArray(512, char(i)));
    QCOMPARE(info.queuedChunks(), 5);
    info.reset();
    QCOMPARE(info.queuedChunks(), 0);
    // The lengths are checked by themselves, as left-over ones would be paired with blocks written
    // later.
    QVERIFY(info.sizes.isEmpty());
    // Writing goes on after a reset.
    info.write(QByteArray(8, 'z'));
    QCOMPARE(info.queuedChunks(), 1);
}

void TestRecorderAudio::starvedWhenNothingArrives()
{
    AudioInfo info;
    QVERIFY(!info.isStarved());          // not capturing: paused is no failure
    info.setCapturing(true);
    QVERIFY(!info.isStarved());          // just started
    // Nothing ever came: starved once the start-up allowance is over.
    QTRY_VERIFY_WITH_TIMEOUT(info.isStarved(), int(AudioInfo::startAfterMs) + 1500);
    // Once blocks have come, a shorter silence counts.
    info.setCapturing(true);
    info.setFileName(QDir::temp().filePath(QStringLiteral("lumenta-starve-test.raw")));
    info.start();
    info.write(QByteArray(16, '\0'));
    // Closes the raw file only. Capturing stays switched on, so the silence that follows still
    // counts.
    info.stop();
    QVERIFY(!info.isStarved());
    QTest::qWait(int(AudioInfo::starveAfterMs) + 300);
    QVERIFY(info.isStarved());
    QFile::remove(info.fileName());
    info.setCapturing(false);
    QVERIFY(!info.isStarved());
    // A failure counts even though capturing was switched off just above.
    info.setFailed(true);
    QVERIFY(info.isStarved());
}

void TestRecorderAudio::convertsOtherFormats_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("format");
    // Compared with 16-bit stereo at 44,100 Hz, the first row differs in everything, the second in
    // the rate alone, the third in channel count and sample width.
    QTest::newRow("48 kHz mono float") << 48000 << 1 << int(QAudioFormat::Float);
    QTest::newRow("22.05 kHz stereo 16-bit") << 22050 << 2 << int(QAudioFormat::Int16);
    QTest::newRow("44.1 kHz mono 32-bit") << 44100 << 1 << int(QAudioFormat::Int32);
}

void TestRecorderAudio::convertsOtherFormats()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, format);
    QAudioFormat from;
    from.setSampleRate(rate);
    from.setChannelCount(channels);
    from.setSampleFormat(QAudioFormat::SampleFormat(format));
    QVERIFY(!PcmConverter::isStandard(from));
    PcmConverter conv(from);
    QVERIFY(conv.isValid());

    // One second of a constant half-scale signal, fed in odd-sized pieces.
    const int frames = rate;
    QByteArray in(frames * from.bytesPerFrame(), Qt::Uninitialized);
    // Half of full scale in each format: 0.5 of 1.0, 16384 of 32768, 2^30 of 2^31. All three must
    // therefore come out as about 16384.
    for (int i = 0; i < frames * channels; ++i) {
        switch (from.sampleFormat()) {
        case QAudioFormat::Float: reinterpret_cast<float *>(in.data())[i] = 0.5f; break;
        case QAudioFormat::Int16: reinterpret_cast<qint16 *>(in.data())[i] = 16384; break;
        default: reinterpret_cast<qint32 *>(in.data())[i] = 1 << 30; break;
        }
    }
    QByteArray out;
    // 1001 is odd, so pieces end in the middle of a sample and the converter has to keep the rest
    // for the next call. The 192,000 bytes of the first row make 191 full pieces and one of 809
    // bytes.
    for (int off = 0; off < in.size(); off += 1001)
        out += conv.convert(in.constData() + off, qMin(1001, int(in.size()) - off));
    // About one second of 16-bit stereo at 44,100 Hz.
    QCOMPARE(out.size() % 4, 0);
    // Nothing flushes the converter after the last piece, so a few frames may be missing; 300
    // frames are about 7 ms.
    QVERIFY2(qAbs(out.size() / 4 - 44100) < 300, qPrintable(QString::number(out.size() / 4)));
    const qint16 *s = reinterpret_cast<const qint16 *>(out.constData());
    // A frame count used as an index into single samples lands halfway: with 44,100 frames,
    // s[44100] is the left sample of frame 22,050, far from the edges of the signal.
    const int mid = out.size() / 4;
    QVERIFY2(qAbs(s[mid] - 16384) < 200, qPrintable(QString::number(s[mid]))); // left
    QVERIFY(qAbs(s[mid + 1] - 16384) < 200); // right
}

void TestRecorderAudio::fakeSilenceAtRealRate()
{
    TestAppDir app;
    qputenv("LUMENTA_RECORDER_FAKE_AUDIO", "silence");
    AudioSample sample;
    // Cleared as soon as the object exists, so that the microphone tests later in this process do
    // not get the fake source.
    qunsetenv("LUMENTA_RECORDER_FAKE_AUDIO");
    // Runs from before start() until after stop(), so the measured time is never shorter than the
    // capture and can serve as an upper limit.
    QElapsedTimer clock;
    clock.start();
    sample.start();
    QTest::qWait(600);
    sample.stop();
    const qint64 ms = clock.elapsed();
    AudioInfo *info = sample.getInfo();
    qint64 bytes = 0;
    char *data = nullptr;
    int size = 0;
    while (info->takeChunk(&data, &size)) {
        QVERIFY(size > 0 && size <= 4096);
        bytes += size;
        std::free(data);
    }
    // 176,400 bytes a second, never more; less by what the last timer
    // periods had not yet delivered.
    const qint64 expected = ms * 176400 / 1000;
    // For 600 ms, 105,840 bytes are expected and more than 63,504 are required. The 4 extra bytes
    // allow for one stereo frame of rounding.
    QVERIFY2(bytes <= expected + 4 && bytes > expected * 6 / 10,
             qPrintable(QStringLiteral("%1 of %2").arg(bytes).arg(expected)));
}

void TestRecorderAudio::pauseKeepsQueueAndRestartsFile()
{
    TestAppDir app;
    qputenv("LUMENTA_RECORDER_FAKE_AUDIO", "tone");
    AudioSample sample;
    qunsetenv("LUMENTA_RECORDER_FAKE_AUDIO");
    sample.start();
    QTest::qWait(300);
    sample.stop();
    const int before = sample.getInfo()->queuedChunks();
    QVERIFY(before > 0);
    // Stopping closes the file but leaves the queue alone, so the blocks can still be taken.
    QVERIFY(!sample.getInfo()->isOpen());
    QTest::qWait(200);
    QCOMPARE(sample.getInfo()->queuedChunks(), before); // nothing while paused
    sample.goon();
    QTest::qWait(300);
    sample.stop();
    QVERIFY(sample.getInfo()->queuedChunks() > before);  // old blocks stay ahead
    qint64 queued = 0;
    char *data = nullptr;
    int size = 0;
    int n = 0;
    while (sample.getInfo()->takeChunk(&data, &size)) {
        // Skips the blocks from before the pause: with before = 3, blocks 0, 1 and 2 are freed
        // uncounted and the sum starts at block 3.
        if (n++ >= before)
            queued += size;
        std::free(data);
    }
    // The raw file holds only what came after the resume.
    QCOMPARE(QFileInfo(RecorderPaths::rawFile()).size(), queued);
    // A new start drops what is still queued.
    sample.getInfo()->setFileName(RecorderPaths::rawFile());
    sample.start();
    sample.stop();
    QVERIFY(sample.getInfo()->queuedChunks() <= 1);
}

// Nothing reads the raw sound back: it lasts only as long as the capture.
void TestRecorderAudio::rawFileGoesWithTheRecording()
{
    TestAppDir app;
    {
        qputenv("LUMENTA_RECORDER_FAKE_AUDIO", "tone");
        AudioSample sample;
        qunsetenv("LUMENTA_RECORDER_FAKE_AUDIO");
        sample.start();
        QTRY_VERIFY(sample.getInfo()->queuedChunks() > 0);
        sample.stop();
        QVERIFY(QFileInfo(RecorderPaths::rawFile()).size() > 0);
    }
    // The file was still there after stop(), so it is the end of the AudioSample at the brace
    // above that removes it.
    QVERIFY(!QFileInfo::exists(RecorderPaths::rawFile()));
}

void TestRecorderAudio::microphoneThroughPulseAudio()
{
    if (QMediaDevices::audioInputs().isEmpty())
        QSKIP("no audio input (test.sh starts a PulseAudio null sink)");
    TestAppDir app;
    AudioSample sample;
    sample.start();
    AudioInfo *info = sample.getInfo();
    // 30 seconds is only the limit for a slow sound server; the wait ends with the sixth block.
    QTRY_VERIFY_WITH_TIMEOUT(info->queuedChunks() > 5, 30000);
    sample.stop();
    char *data = nullptr;
    int size = 0;
    while (info->takeChunk(&data, &size)) {
        QVERIFY(size > 0 && size <= 4096);
        std::free(data);
    }
    QVERIFY(QFileInfo(RecorderPaths::rawFile()).size() > 0);
}

void TestRecorderAudio::recordingWithMicrophone()
{
    if (QMediaDevices::audioInputs().isEmpty())
        QSKIP("no audio input (test.sh starts a PulseAudio null sink)");
    TestAppDir app;
    FakeScreenSource screen(QSize(640, 480));
    // The registered source is a local object, so it is taken out again below, after the Record
    // that uses it has ended.
    ScreenSource::setInstance(&screen);
    const QString path = RecorderPaths::recordFile();
    bool starved = false;
    {
        // The inner scope ends the recording: the file is probed only after the destructor of
        // Record has run.
        Record rec(path, 0, 0, 160, 120, 1, true);
        rec.start();
        // The sound server may take a moment to deliver its first block.
        for (int i = 0; i < 40; ++i) {
            QTest::qWait(100);
            starved = starved || rec.audioSample()->getInfo()->isStarved();
        }
    }
    ScreenSource::setInstance(nullptr);
    QVERIFY2(!starved, "the microphone delivered nothing");
    const MediaInfo info = probeMedia(path);
    QVERIFY(info.ok);
    QVERIFY(info.streams.value(info.videoIndex()).packets >= 5);
    // 20 packets of 1152 samples are about half a second of sound, a low bar for 4 seconds of
    // recording.
    QVERIFY(info.streams.value(info.audioIndex()).packets >= 20);
    QCOMPARE(checkInterleave(info, 0.1, 1152.0 / 44100.0), QString());
}

QTEST_MAIN(TestRecorderAudio)
#include "tst_recorder_audio.moc"
