#include "document/DocStream.h"

#include <QIODevice>
#include <limits>

void DocStream::prepare(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_4_6);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

int DocStream::versionCode100(float version)
{
    const float product = version * 100.0f;
    return qRound(product);
}

bool DocStream::ok(const QDataStream *stream)
{
    return stream && stream->status() == QDataStream::Ok;
}

qint64 DocStream::bytesLeft(const QDataStream *stream)
{
    if (!stream || !stream->device())
        return 0;
    QIODevice *dev = stream->device();
    if (dev->isSequential()) {
        const qint64 avail = dev->bytesAvailable();
        // A socket or pipe may deliver more later; only a closed one is final.
        return avail > 0 ? std::numeric_limits<qint64>::max() : 0;
    }
    const qint64 left = dev->size() - dev->pos();
    return left > 0 ? left : 0;
}

bool DocStream::countFits(QDataStream *stream, qint64 count, qint64 minElementBytes)
{
    if (count <= 0)
        return true;
    if (!ok(stream))
        return false;
    const qint64 left = bytesLeft(stream);
    const qint64 per = minElementBytes > 0 ? minElementBytes : 1;
    if (count <= left / per)
        return true;
    stream->setStatus(QDataStream::ReadPastEnd);
    return false;
}

void DocStream::writeFloat(QDataStream *stream, float value)
{
    *stream << static_cast<double>(value);
}

float DocStream::readFloat(QDataStream *stream)
{
    double value = 0.0;
    *stream >> value;
    return static_cast<float>(value);
}

void DocStream::writeFloatList(QDataStream *stream, const QList<float> &values)
{
    *stream << qint32(values.size());
    for (float v : values)
        *stream << v;
}

bool DocStream::readFloatList(QDataStream *stream, QList<float> *values)
{
    qint32 count = 0;
    *stream >> count;
    if (!ok(stream) || !countFits(stream, count, FloatBytes))
        return false;
    values->clear();
    values->reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        float v = 0;
        *stream >> v;
        values->append(v);
    }
    return ok(stream);
}
