/*
 * Collects microphone sound as PCM blocks for the encoder and writes it to a raw file. AudioSample
 * reads from a QAudioSource, or lets a FakeAudioSource deliver instead, and converts other formats
 * on the way. Each block ends in AudioInfo::writeData(), which queues a copy and appends the bytes
 * to the file. The two queues share one mutex, while atomic flags and a time stamp let isStarved()
 * tell when sound has failed to come.
 */
#include "recorder/audiosample.h"
#include "recorder/RecorderLog.h"
#include "recorder/RecorderPaths.h"
#include "recorder/platform/FakeAudioSource.h"
#include "recorder/platform/PcmConverter.h"

#include <QAudioSource>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QMutexLocker>

#include <cstdlib>
#include <cstring>

namespace {
qint64 nowMs()
{
    // The first call starts the clock, so times are only comparable with each other. It is
    // monotonic where the system offers that, and a local static is set up once even if two
    // threads arrive together.
    static QElapsedTimer clock = [] { QElapsedTimer t; t.start(); return t; }();
    return clock.elapsed();
}
constexpr int kBlock = 4096;
} // namespace

// ---------------------------------------------------------------- AudioInfo

AudioInfo::AudioInfo() = default;

AudioInfo::~AudioInfo()
{
    reset();
    close();
    // The raw sound is a by-product of the capture, megabytes a minute,
    // that nothing reads back: it goes with the recording.
    if (!fileName().isEmpty())
        QFile::remove(fileName());
}

void AudioInfo::start()
{
    // The raw sound of the recording is as private as its pictures.
    if (!fileName().isEmpty())
        RecorderPaths::makePrivateFile(fileName());
    open(QIODevice::WriteOnly);
}

void AudioInfo::stop()
{
    close();
}

bool AudioInfo::reset()
{
    // Drops the queued blocks only; the file and its position are not touched. Both queues are
    // emptied under one lock so that they stay in step.
    QMutexLocker lock(&m_mutex);
    while (!chunks.isEmpty())
        std::free(chunks.dequeue());
    sizes.clear();
    return true;
}

bool AudioInfo::takeChunk(char **data, int *size)
{
    QMutexLocker lock(&m_mutex);
    if (chunks.isEmpty())
        return false;
    *data = chunks.dequeue();
    *size = sizes.dequeue();
    return true;
}

bool AudioInfo::hasChunks()
{
    QMutexLocker lock(&m_mutex);
    return !chunks.isEmpty();
}

int AudioInfo::queuedChunks()
{
    QMutexLocker lock(&m_mutex);
    return chunks.size();
}

void AudioInfo::setCapturing(bool on)
{
    // The stamp is renewed before m_capturing turns true. Otherwise resuming after a ten-second
    // pause would at once look like ten seconds without sound.
    m_lastActivityMs = nowMs();
    m_delivered = false;
    m_capturing = on;
}

bool AudioInfo::isStarved() const
{
    if (m_failed)
        return true;
    if (!m_capturing)
        return false;
    // Two seconds without sound are accepted right after a start (limit 3000 ms) but count as
    // starved once a block has come (limit 1000 ms).
    return nowMs() - m_lastActivityMs > (m_delivered ? starveAfterMs : startAfterMs);
}

qint64 AudioInfo::readData(char *data, qint64 maxlen)
{
    return QFile::readData(data, maxlen);
}

qint64 AudioInfo::writeData(const char *data, qint64 len)
{
    qCDebug(lcRecorder) << "write:" << len;
    if (len > 0) {
        // The caller reuses its buffer, so the queue needs its own copy; it comes from malloc
        // because the consumer releases it with free().
        char *block = static_cast<char *>(std::malloc(size_t(len)));
        if (block) {
            std::memcpy(block, data, size_t(len));
            QMutexLocker lock(&m_mutex);
            chunks.enqueue(block);
            sizes.enqueue(int(len));
        }
        m_lastActivityMs = nowMs();
        m_delivered = true;
    }
    return QFile::writeData(data, len);
}

// -------------------------------------------------------------- AudioSample

AudioSample::AudioSample()
{
    m_format = PcmConverter::standardFormat();
    m_buffer = QByteArray(kBlock, '\0');
    m_info = new AudioInfo;
    m_info->setFileName(RecorderPaths::rawFile());

    // With the variable set, no real device is looked up and m_input stays null, which the other
    // methods check for.
    const QString fake = qEnvironmentVariable("LUMENTA_RECORDER_FAKE_AUDIO");
    if (!fake.isEmpty()) {
        m_fake = new FakeAudioSource(fake, m_info);
        return;
    }

    m_device = QMediaDevices::defaultAudioInput();
    if (m_device.isNull()) {
        // No microphone at all: the encoder keeps the video and writes silence.
        m_info->setFailed(true);
        return;
    }
    // When the device refuses the standard format its preferred one is used, and m_converter
    // brings the sound back to the standard.
    if (!m_device.isFormatSupported(m_format))
        m_format = m_device.preferredFormat();
    if (!PcmConverter::isStandard(m_format)) {
        m_converter = new PcmConverter(m_format);
        if (!m_converter->isValid())
            m_info->setFailed(true);
    }
    m_input = new QAudioSource(m_device, m_format);
    connect(m_input, &QAudioSource::stateChanged, this, &AudioSample::stateChanged);
}

AudioSample::~AudioSample()
{
    // The fake source writes into m_info from its timer, so it goes first.
    delete m_fake;
    delete m_info;
    delete m_input;
    delete m_converter;
}

void AudioSample::start()
{
    // Cuts off the previous pull device, then discards queued and buffered sound. goon() alone
    // resumes and keeps the blocks still queued.
    if (m_pull)
        disconnect(m_pull, nullptr, this, nullptr);
    m_info->reset();
    if (m_input)
        m_input->reset();
    goon();
}

void AudioSample::stop()
{
    // The sources stop before the file closes, so that they do not write to a closed device.
    if (m_input)
        m_input->stop();
    if (m_fake)
        m_fake->stop();
    m_info->setCapturing(false);
    m_info->stop();
}

void AudioSample::goon()
{
    m_info->start();
    m_info->setCapturing(true);
    if (m_fake) {
        m_fake->start();
        return;
    }
    if (!m_input)
        return;
    // Has to precede the start to take effect. 40960 bytes are ten blocks, about 232 ms in the
    // standard format.
    m_input->setBufferSize(40960);
    startInput();
}

void AudioSample::startInput()
{
    // Pull mode: the source hands out a device whose readyRead says that
    // sound is waiting.
    m_pull = m_input->start();
    if (m_pull)
        connect(m_pull, &QIODevice::readyRead, this, &AudioSample::readMore);
}

void AudioSample::readMore()
{
    if (!m_input || !m_pull)
        return;
    // Blocks of at most 4096 bytes; everything ready is taken now, since Qt 6
    // does not signal again for bytes that were already announced.
    for (int round = 0; round < 64; ++round) {
        const qint64 got = m_pull->read(m_buffer.data(), kBlock);
        if (got <= 0)
            break;
        queue(m_buffer.constData(), got);
        if (got < kBlock)
            break;
    }
}

void AudioSample::queue(const char *data, qint64 len)
{
    if (!m_converter) {
        m_info->write(data, len);
        return;
    }
    // Conversion can enlarge a block: 4096 bytes of 16-bit mono at 22,050 Hz are 2048 frames and
    // become about 16384 bytes, hence four blocks.
    const QByteArray pcm = m_converter->convert(data, len);
    // Blocks stay within 4096 bytes, as the encoder's FIFO expects.
    for (qsizetype off = 0; off < pcm.size(); off += kBlock)
        m_info->write(pcm.constData() + off, qMin<qsizetype>(kBlock, pcm.size() - off));
}

void AudioSample::stateChanged(QAudio::State)
{
    if (!m_input)
        return;
    // The current state is asked for, as the one passed with the signal may be out of date.
    const QAudio::State state = m_input->state();
    const QAudio::Error error = m_input->error();
    if (state == QAudio::IdleState && error == QAudio::UnderrunError) {
        qCDebug(lcRecorder) << "restart";
        if (m_pull)
            disconnect(m_pull, nullptr, this, nullptr);
        startInput();
        return;
    }
    // A stop without an error is the normal result of stop(); one with an error makes isStarved()
    // true at once.
    if (state == QAudio::StoppedState && error != QAudio::NoError)
        m_info->setFailed(true);
}
