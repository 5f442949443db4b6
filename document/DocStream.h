#pragma once

#include <QColor>
#include <QDataStream>
#include <QList>
#include <QPointF>
#include <QString>

class QFont;
class QImage;
class QIODevice;
class QPointF;
class QRectF;
class QSizeF;

// One place that fixes how every document, single-object and record stream is
// set up, so that every writer and reader of the document model produces and
// consumes the same bytes: data-stream version 12 (Qt 4.6/4.7), big-endian,
// default floating-point precision (a float travels as the widened double).
//
// Readers use the bounds helpers before trusting a count read from the stream:
// a cut or crafted record must never make us allocate or loop beyond what the
// bytes that are left could possibly hold.
class DocStream
{
public:
    // The format version written at the head of document and single-object
    // files; as a double in the file it is 4.619999885559082.
    static constexpr float FormatVersion = 4.62f;

    // Minimum stored sizes, used to bound counts read from a stream.
    static constexpr qint64 PointBytes = 16;     // QPointF: two doubles
    static constexpr qint64 RectBytes = 32;      // QRectF: four doubles
    static constexpr qint64 ColorBytes = 11;     // spec byte + five quint16
    static constexpr qint64 FloatBytes = 8;      // float written as double
    static constexpr qint64 RecordHeadBytes = 4; // type id + zero

    // What a stored value may be. No drawing tool produces a coordinate, size,
    // scale or angle beyond MaxStoredReal, a pen wider than MaxPenWidth or a
    // font above MaxFontSize; such values are damage, and painting them would
    // freeze the board or overflow the integer pixel arithmetic.
    static constexpr double MaxStoredReal = 1.0e6;
    static constexpr qint32 MaxPenWidth = 1000;
    static constexpr double MaxFontSize = 1000.0; // points or pixels
    static constexpr double MaxFontSpacing = 1000.0;
    // A letter spacing, in per cent of the letters' own advance, below which
    // the letters of a run would pile up (see saneFont).
    static constexpr double MinFontSpacingPercent = 25.0;
    // The narrowest stretch a font style has (ultra-condensed, in per cent);
    // a narrower one piles a run's letters up as such a spacing does.
    static constexpr int MinFontStretch = 50;
    // A measurement's unit name ("cm", "inch", ...) drawn beside its readout.
    static constexpr int MaxUnitText = 32;
    // Format versions that have existed lie far inside this range.
    static constexpr double MinVersion = 0.01;
    static constexpr double MaxVersion = 100.0;

    // Sets version, byte order and precision on an existing stream.
    static void prepare(QDataStream &stream);
    static void prepare(QDataStream *stream) { prepare(*stream); }

    // The version rule of the container's link fields: round(version x 100)
    // with the product formed in single precision.
    static int versionCode100(float version);

    static bool saneReal(double value);
    static bool saneVersion(double value);
    static bool saneFont(const QFont &font);

    // Marks the stream as damaged when `sane` is false, so that every later
    // read fails and the reader's status check refuses the record; answers
    // `sane`.
    static bool require(QDataStream *stream, bool sane);

    // True while the stream has read or written everything asked of it.
    static bool ok(const QDataStream *stream);

    // Bytes still unread on a sequential or random-access device; a very large
    // number when the device cannot tell (then counts are only bounded by
    // the caller's own sanity limit).
    static qint64 bytesLeft(const QDataStream *stream);

    // Whether `count` elements of at least `minElementBytes` each could still
    // follow. A negative count fits (it reads nothing). When the count cannot
    // fit the stream is marked as past its end, so every later read fails and
    // the caller's status check reports the damage.
    static bool countFits(QDataStream *stream, qint64 count, qint64 minElementBytes);

    // Value forms spelt out, for code that wants to be explicit about them.
    static void writeFloat(QDataStream *stream, float value);
    static float readFloat(QDataStream *stream);

    // A picture as records keep it. Written for a digest (RecordDigest), only
    // a key of what it is encoded from: encoding it would cost far more than
    // the digest saves.
    static void writeImage(QDataStream *stream, const QImage &image);

    // Points as records keep them, each as its two doubles (no count). For a
    // digest, the values' bytes as they lie in memory, in one piece: equal
    // points give equal bytes either way, and writing a page's points one by
    // one took most of the time of recording the page for undo.
    static void writePoints(QDataStream *stream, const QList<QPointF> &points);

    // A list of floats as records keep it: qint32 count, then each value.
    static void writeFloatList(QDataStream *stream, const QList<float> &values);
    // Replaces `values` with the list read; false when the count cannot fit in
    // what is left, the stream runs out or a value lies outside [low, high].
    static bool readFloatList(QDataStream *stream, QList<float> *values, double low = -MaxStoredReal,
                              double high = MaxStoredReal);

    // Decimal places of a measurement readout that the tools offer, with room.
    static constexpr qint32 MaxDigits = 20;

    // Tags for values whose sane range is narrower than their type's.
    struct Ranged
    {
        qint32 &value;
        qint32 low;
        qint32 high;
    };
    struct Version
    {
        float &value;
    };
    struct UnitText
    {
        QString &value;
    };
    static Ranged penWidth(qint32 &value) { return Ranged{value, 0, MaxPenWidth}; }
    static Ranged digits(qint32 &value) { return Ranged{value, 0, MaxDigits}; }
    static Version version(float &value) { return Version{value}; }
    static UnitText unitText(QString &value) { return UnitText{value}; }
};

// Reads stored values the way every document reader must: each real, point,
// rectangle, size and font is checked on the way in, and a value no tool can
// produce marks the stream as damaged. Everything else passes straight to the
// stream. Readers check DocStream::ok() after a record as before.
class DocIn
{
public:
    explicit DocIn(QDataStream *stream) : m_stream(stream) {}

    DocIn &operator>>(float &value);
    DocIn &operator>>(double &value);
    DocIn &operator>>(QPointF &value);
    DocIn &operator>>(QRectF &value);
    DocIn &operator>>(QSizeF &value);
    DocIn &operator>>(QFont &value);
    DocIn &operator>>(QColor &value);
    DocIn &operator>>(DocStream::Ranged ranged);
    DocIn &operator>>(DocStream::Version version);
    DocIn &operator>>(DocStream::UnitText unit);
    template <typename T>
    DocIn &operator>>(T &value)
    {
        *m_stream >> value;
        return *this;
    }

    QDataStream *stream() const { return m_stream; }

private:
    QDataStream *m_stream;
};
