#pragma once

#include <QAudio>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QQueue>

#include <atomic>

class QAudioSource;
class QIODevice;
class FakeAudioSource;
class PcmConverter;

// The PCM collector: a file device that appends every block to the raw file
// and keeps a copy of it, with its length, for the encoder thread. The raw
// file lasts as long as the collector.
class AudioInfo : public QFile
{
    Q_OBJECT
public:
    AudioInfo();
    ~AudioInfo() override;

    void start(); // opens the raw file write-only (empties it)
    void stop();  // closes it

    bool reset() override;

    // Consumer side: the oldest block and its size, removed together. The
    // caller frees the block with free(). False when nothing is queued.
    bool takeChunk(char **data, int *size);
    bool hasChunks();
    int queuedChunks();

    // Whether the microphone has stopped delivering while it should: it failed,
    // nothing came within startAfterMs of a start, or nothing for starveAfterMs
    // after it had begun. The encoder then writes silence so that the video is
    // kept whole.
    bool isStarved() const;
    void setCapturing(bool on);
    void setFailed(bool failed) { m_failed = failed; }

    QQueue<char *> chunks; // blocks from malloc, oldest first
    QQueue<int> sizes;     // their byte counts

    static constexpr qint64 starveAfterMs = 1000;
    // Sound servers may take a couple of seconds to deliver the first block.
    static constexpr qint64 startAfterMs = 3000;

protected:
    qint64 readData(char *data, qint64 maxlen) override;
    qint64 writeData(const char *data, qint64 len) override;

private:
    QMutex m_mutex;
    std::atomic<bool> m_capturing{false};
    std::atomic<bool> m_failed{false};
    std::atomic<qint64> m_lastActivityMs{0};
    std::atomic<bool> m_delivered{false};
};

// Records the default microphone as 16-bit stereo PCM at 44,100 Hz into an
// AudioInfo. Sound granted in another format is converted before queueing.
class AudioSample : public QObject
{
    Q_OBJECT
public:
    AudioSample();
    ~AudioSample() override;

    AudioInfo *getInfo() { return m_info; }
    void start();
    void stop();
    void goon();

    QAudioFormat format() const { return m_format; }

public slots:
    void readMore();
    void stateChanged(QAudio::State state);

private:
    void startInput();
    void queue(const char *data, qint64 len);

    QAudioFormat m_format;
    QAudioDevice m_device;
    AudioInfo *m_info = nullptr;
    QAudioSource *m_input = nullptr;
    QIODevice *m_pull = nullptr;
    QByteArray m_buffer;
    PcmConverter *m_converter = nullptr;
    FakeAudioSource *m_fake = nullptr;
};
