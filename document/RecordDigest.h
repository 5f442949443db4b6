#pragma once

#include "document/FigureContainer.h"

#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <vector>

// A 64-bit digest of everything a copy of a container carries: its stored
// record, the frame and flags the base class keeps (a subclass's record may
// leave some out), its selection state and its exact class. Equal digests
// mean the copies would be alike, so one kept copy can stand for an object
// that did not change since it was copied. The one stored field left out is
// a stroke's page colour (and whether it paints against it): it follows
// from the page's background, which the undo store records once for the
// page and sets on the objects again itself.
//
// Pictures enter by a key of what their stored bytes are made from (see
// pictureKey) rather than by those bytes: encoding a photo takes longer than
// digesting a whole page of strokes.
class RecordDigest
{
public:
    // A key of everything the stored bytes of `picture` are encoded from:
    // its pixels, format, size, colour table and space, resolution, offset
    // and texts. Two pictures with equal keys are stored alike, so a picture
    // read back from a record has the key of the one written, and one that
    // was painted on has another. Kept per picture identity (which changes
    // whenever the picture may have been written to) for the pictures digested
    // last, so a page's picture is read through once, not at every step.
    static quint64 pictureKey(const QImage &picture);

    RecordDigest();
    RecordDigest(const RecordDigest &) = delete;
    RecordDigest &operator=(const RecordDigest &) = delete;

    // Never 0 for a container (0 for none).
    quint64 of(FigureContainer *container);

    // Whether a copy of `a` and one of `b` would be alike, by their bytes
    // rather than their digests; when they are, `*digest` is the digest of
    // either. Comparing bytes spares one digest when neither is known yet.
    bool alike(FigureContainer *a, FigureContainer *b, quint64 *digest);

    // Whether two containers differ in the selection state the digest
    // takes: then their digests differ too, and telling it from two flags
    // spares digesting objects that a selection changed (selecting touches
    // many at once). Inline: it is asked of every object of a page at every
    // undo step.
    static bool selectionDiffers(const FigureContainer *a, const FigureContainer *b)
    {
        // The flags of() writes last.
        return a->getSelected() != b->getSelected() || a->getShowCenterPoint() != b->getShowCenterPoint();
    }

    // Whether records written to `stream` are being digested, not stored.
    // Asked for every few fields written, so it is inline, and asks for the
    // exact class: a cheaper question than a cast (nothing derives from the
    // sink).
    static bool isDigesting(const QDataStream *stream)
    {
        const QIODevice *device = stream ? stream->device() : nullptr;
        return device && typeid(*device) == typeid(Sink);
    }

private:
    // Collects what is written, for one record at a time; kept lean, as
    // every object of a page is written on every undo step.
    class Sink final : public QIODevice
    {
    public:
        bool isSequential() const override { return true; }
        qint64 readData(char *, qint64) override { return -1; }
        qint64 writeData(const char *data, qint64 length) override;
        void append(const void *data, size_t size)
        {
            if (Q_UNLIKELY(bytes.size() - used < size))
                makeRoom(size);
            std::memcpy(bytes.data() + used, data, size);
            used += size;
        }
        // Room for `size` more bytes past `used`.
        void makeRoom(size_t size) { bytes.resize(qMax(used + size, 2 * bytes.size())); }
        std::vector<char> bytes = std::vector<char>(4096);
        size_t used = 0;
    };

public:
    // A record's fields written straight into the digest as they lie in
    // memory, by writers that asked isDigesting(): a stream call costs far
    // more than the few bytes it carries, and fixed fields are most of a
    // record's calls. Only values whose every byte is data are taken, each at
    // a fixed size, so the bytes tell apart whatever the stored fields would.
    //
    // A Fields lives for one expression: it writes ahead of the sink and
    // tells it how far when it ends, so nothing else may write to the
    // stream meanwhile.
    class Fields
    {
    public:
        explicit Fields(QDataStream *stream) : m_sink(static_cast<Sink *>(stream->device()))
        {
            Q_ASSERT(isDigesting(stream));
            takePosition();
        }
        ~Fields() { m_sink->used = size_t(m_at - m_sink->bytes.data()); }
        Fields(const Fields &) = delete;
        Fields &operator=(const Fields &) = delete;

        template <typename T> Fields &operator<<(const T &value)
        {
            static_assert(std::is_arithmetic_v<T> || std::is_same_v<T, QPointF>
                              || std::is_same_v<T, QRectF>,
                          "only values without padding bytes");
            put(&value, sizeof(T));
            return *this;
        }
        Fields &operator<<(const QColor &colour)
        {
            // A spec (an int) and five 16-bit components, all a stored colour
            // holds; the two bytes after them are padding.
            static_assert(sizeof(QColor) == 16 && std::is_trivially_copyable_v<QColor>);
            put(&colour, 14);
            return *this;
        }
        // A run of values as they lie, after the count that tells its length.
        Fields &raw(const void *data, size_t size)
        {
            if (size) // an empty list may have no data at all
                put(data, size);
            return *this;
        }

    private:
        void put(const void *data, size_t size)
        {
            // The write position stays in this object, which never leaves
            // the expression: the compiler keeps it in a register rather
            // than reloading the sink's after every field.
            if (Q_UNLIKELY(size_t(m_end - m_at) < size))
                makeRoom(size);
            std::memcpy(m_at, data, size);
            m_at += size;
        }
        void takePosition()
        {
            m_at = m_sink->bytes.data() + m_sink->used;
            m_end = m_sink->bytes.data() + m_sink->bytes.size();
        }
        void makeRoom(size_t size)
        {
            m_sink->used = size_t(m_at - m_sink->bytes.data());
            m_sink->makeRoom(size);
            takePosition();
        }

        Sink *m_sink;
        char *m_at = nullptr;
        char *m_end = nullptr;
    };

private:
    void startRecords();
    // Writes all a copy carries after what the sink holds; returns how many
    // bytes that took.
    size_t write(FigureContainer *container);
    // The digest of the first `size` bytes the sink holds, written for
    // `container`.
    quint64 digestOfBytes(size_t size, const FigureContainer *container) const;

    Sink m_sink;
    QDataStream m_stream;
};
