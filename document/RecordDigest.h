#pragma once

#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QIODevice>
#include <QPointF>
#include <QRectF>

#include <cstring>
#include <type_traits>
#include <vector>

class FigureContainer;

// A 64-bit digest of everything a copy of a container carries: its stored
// record, the frame and flags the base class keeps (a subclass's record may
// leave some out), its selection state and its exact class. Equal digests
// mean the copies would be alike, so one kept copy can stand for an object
// that did not change since it was copied.
//
// Pictures enter by identity rather than by their encoded bytes (see
// DocStream::writeImage): encoding a photo takes longer than digesting a
// whole page of strokes, and a picture's identity changes whenever it may
// have been written to.
class RecordDigest
{
public:
    RecordDigest();
    RecordDigest(const RecordDigest &) = delete;
    RecordDigest &operator=(const RecordDigest &) = delete;

    quint64 of(FigureContainer *container);

    // Whether records written to `stream` are being digested, not stored.
    static bool isDigesting(const QDataStream *stream);

    // A record's fixed fields gathered for a digest as they lie in memory and
    // handed to the stream in one piece when it goes: a stream call costs far
    // more than the few bytes it carries, and fixed fields are most of a
    // record's calls. Only values whose every byte is data are taken, each at
    // a fixed size, so the bytes tell apart whatever the stored fields would.
    class Fields
    {
    public:
        explicit Fields(QDataStream *stream) : m_stream(stream) {}
        ~Fields() { flush(); }
        Fields(const Fields &) = delete;
        Fields &operator=(const Fields &) = delete;

        template <typename T> Fields &operator<<(const T &value)
        {
            static_assert(std::is_arithmetic_v<T> || std::is_same_v<T, QPointF>
                              || std::is_same_v<T, QRectF>,
                          "only values without padding bytes");
            append(&value, sizeof(T));
            return *this;
        }
        Fields &operator<<(const QColor &colour)
        {
            // A spec (an int) and five 16-bit components, all a stored colour
            // holds; the two bytes after them are padding.
            static_assert(sizeof(QColor) == 16 && std::is_trivially_copyable_v<QColor>);
            append(&colour, 14);
            return *this;
        }

    private:
        void append(const void *value, size_t size)
        {
            if (m_used + size > sizeof m_bytes)
                flush();
            std::memcpy(m_bytes + m_used, value, size);
            m_used += size;
        }
        void flush()
        {
            if (m_used)
                m_stream->writeRawData(m_bytes, int(m_used));
            m_used = 0;
        }

        QDataStream *m_stream;
        char m_bytes[256];
        size_t m_used = 0;
    };

private:
    // Collects what is written, for one record at a time; kept lean, as
    // records are written a field (a few bytes) per call, about sixty calls
    // an object on every undo step.
    class Sink final : public QIODevice
    {
    public:
        bool isSequential() const override { return true; }
        qint64 readData(char *, qint64) override { return -1; }
        qint64 writeData(const char *data, qint64 length) override;
        std::vector<char> bytes = std::vector<char>(4096);
        size_t used = 0;
    };
    Sink m_sink;
    QDataStream m_stream;
};
