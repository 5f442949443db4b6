#pragma once

#include <QDataStream>
#include <QList>

class QIODevice;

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

    // Sets version, byte order and precision on an existing stream.
    static void prepare(QDataStream &stream);
    static void prepare(QDataStream *stream) { prepare(*stream); }

    // The version rule of the container's link fields: round(version x 100)
    // with the product formed in single precision.
    static int versionCode100(float version);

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

    // A list of floats as records keep it: qint32 count, then each value.
    static void writeFloatList(QDataStream *stream, const QList<float> &values);
    // Replaces `values` with the list read; false when the count cannot fit in
    // what is left or the stream runs out.
    static bool readFloatList(QDataStream *stream, QList<float> *values);
};
