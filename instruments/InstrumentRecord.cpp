#include "instruments/InstrumentRecord.h"

#include "document/DocStream.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <cmath>

namespace InstrumentRecord {

namespace {
// An instrument draws a mark and often a number along every unit of its
// sides, so a side longer than about fifty screens (no stretch a teacher
// makes) would cost seconds per paint.
constexpr double MaxSide = 1.0e5;
} // namespace

bool damaged(QDataStream *stream)
{
    if (stream->status() == QDataStream::Ok)
        stream->setStatus(QDataStream::ReadCorruptData);
    return false;
}

bool readString(QDataStream *stream, QString *out)
{
    if (!DocStream::ok(stream))
        return false;
    QIODevice *device = stream->device();
    if (!device)
        return damaged(stream);
    const QByteArray head = device->peek(4);
    if (head.size() < 4) {
        stream->setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    const quint32 bytes = qFromBigEndian<quint32>(head.constData());
    // All ones is the null string; anything else must be whole code units
    // that are really there.
    if (bytes != 0xffffffffu
        && ((bytes & 1u) != 0 || qint64(bytes) > DocStream::bytesLeft(stream) - 4))
        return damaged(stream);
    *stream >> *out;
    // Every string an instrument stores is the unit drawn beside a readout.
    return DocStream::ok(stream) && DocStream::require(stream, out->size() <= DocStream::MaxUnitText);
}

bool plausible(double v)
{
    return DocStream::saneReal(v);
}

bool plausible(QPointF p)
{
    return plausible(p.x()) && plausible(p.y());
}

bool plausible(const QRectF &r)
{
    return plausible(r.x()) && plausible(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height())
        && std::fabs(r.width()) <= MaxSide && std::fabs(r.height()) <= MaxSide;
}

bool plausibleDigits(int digits)
{
    return digits >= 0 && digits <= DocStream::MaxDigits;
}

bool plausibleWidth(int width)
{
    return width >= 0 && width <= DocStream::MaxPenWidth;
}

} // namespace InstrumentRecord
