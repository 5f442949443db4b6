#include "document/DocStream.h"

#include "document/RecordDigest.h"

#include <QFloat16>
#include <QtEndian>
#include <cstring>

#include <QFont>
#include <QImage>
#include <QIODevice>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <cmath>
#include <limits>

void DocStream::prepare(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_4_6);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

void DocStream::writeImage(QDataStream *stream, const QImage &image)
{
    if (RecordDigest::isDigesting(stream))
        *stream << RecordDigest::pictureKey(image);
    else
        *stream << image;
}

void DocStream::writePoints(QDataStream *stream, const QList<QPointF> &points)
{
    if (RecordDigest::isDigesting(stream)) {
        RecordDigest::Fields(stream).raw(points.constData(), size_t(points.size()) * sizeof(QPointF));
        return;
    }
    for (const QPointF &p : points)
        *stream << p;
}

int DocStream::versionCode100(float version)
{
    // Readers refuse insane versions; code that gets one anyway must not round
    // an infinity into an int.
    if (!saneVersion(version))
        return 0;
    const float product = version * 100.0f;
    return qRound(product);
}

bool DocStream::saneReal(double value)
{
    return std::isfinite(value) && std::fabs(value) <= MaxStoredReal;
}

bool DocStream::saneVersion(double value)
{
    return std::isfinite(value) && value >= MinVersion && value <= MaxVersion;
}

bool DocStream::saneFont(const QFont &font)
{
    // A font is sized in points or in pixels, the other reading -1; a set
    // size must be one a tool could offer.
    const double points = font.pointSizeF();
    const int pixels = font.pixelSize();
    const bool pointsOk = points == -1.0 || (points > 0 && points <= MaxFontSize);
    const bool pixelsOk = pixels == -1 || (pixels > 0 && pixels <= MaxFontSize);
    if (!pointsOk || !pixelsOk)
        return false;
    // 0 is "any stretch"; the font engine accepts up to 4000 per cent. No
    // font style is narrower than ultra-condensed, and a font squeezed to a
    // sliver of that stacks a long run's copies as a spacing that piles the
    // letters up does (see below).
    const int stretch = font.stretch();
    if (stretch < 0 || stretch > 4000 || (stretch > 0 && stretch < MinFontStretch))
        return false;
    const double letters = font.letterSpacing();
    const double words = font.wordSpacing();
    if (!(std::isfinite(letters) && std::fabs(letters) <= MaxFontSpacing && std::isfinite(words)
          && std::fabs(words) <= MaxFontSpacing))
        return false;
    // No tool sets a letter spacing. One that pulls the letters together
    // until they overlap stacks a long run's every copy on a few pixels,
    // each painted at full size: a decorative line of large letters took
    // seconds a draw. A percentage of 0 is no spacing set.
    if (font.letterSpacingType() == QFont::PercentageSpacing)
        return letters == 0 || letters >= MinFontSpacingPercent;
    const double size = points > 0 ? points : (pixels > 0 ? pixels : 0);
    return letters >= -size;
}

bool DocStream::require(QDataStream *stream, bool sane)
{
    if (!sane && stream && stream->status() == QDataStream::Ok)
        stream->setStatus(QDataStream::ReadCorruptData);
    return sane;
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
    if (RecordDigest::isDigesting(stream)) {
        // As the points (writePoints): a stroke's widths are as many as its
        // segments.
        (RecordDigest::Fields(stream) << qint32(values.size()))
            .raw(values.constData(), size_t(values.size()) * sizeof(float));
        return;
    }
    *stream << qint32(values.size());
    for (float v : values)
        *stream << v;
}

bool DocStream::readFloatList(QDataStream *stream, QList<float> *values, double low, double high)
{
    qint32 count = 0;
    *stream >> count;
    if (!ok(stream) || !countFits(stream, count, FloatBytes))
        return false;
    values->clear();
    values->reserve(count);
    DocIn in(stream);
    for (qint32 i = 0; i < count && ok(stream); ++i) {
        float v = 0;
        in >> v;
        require(stream, v >= low && v <= high);
        values->append(v);
    }
    return ok(stream);
}

DocIn &DocIn::operator>>(float &value)
{
    // Read as the double it travels as, so that a value beyond float's range
    // is refused rather than converted (which is undefined).
    double wide = 0;
    *m_stream >> wide;
    if (DocStream::require(m_stream, DocStream::saneReal(wide)))
        value = float(wide);
    return *this;
}

DocIn &DocIn::operator>>(double &value)
{
    *m_stream >> value;
    DocStream::require(m_stream, DocStream::saneReal(value));
    return *this;
}

DocIn &DocIn::operator>>(QPointF &value)
{
    *m_stream >> value;
    DocStream::require(m_stream, DocStream::saneReal(value.x()) && DocStream::saneReal(value.y()));
    return *this;
}

DocIn &DocIn::operator>>(QRectF &value)
{
    *m_stream >> value;
    DocStream::require(m_stream, DocStream::saneReal(value.x()) && DocStream::saneReal(value.y())
                                     && DocStream::saneReal(value.width())
                                     && DocStream::saneReal(value.height()));
    return *this;
}

DocIn &DocIn::operator>>(QSizeF &value)
{
    *m_stream >> value;
    DocStream::require(m_stream, DocStream::saneReal(value.width()) && DocStream::saneReal(value.height()));
    return *this;
}

DocIn &DocIn::operator>>(QFont &value)
{
    *m_stream >> value;
    if (DocStream::ok(m_stream))
        DocStream::require(m_stream, DocStream::saneFont(value));
    return *this;
}

DocIn &DocIn::operator>>(QColor &value)
{
    // The painting library takes a stored colour model number as it comes,
    // and a number it has no model for makes every later use of the colour
    // undefined: the record is read here and handed over only when sane.
    if (m_stream->version() < QDataStream::Qt_4_0) {
        *m_stream >> value; // a packed RGB value, always a colour
        return *this;
    }
    // The record read at once: six reads through the device cost more than
    // the rest of a stroke's colour put together.
    uchar bytes[11];
    if (m_stream->readRawData(reinterpret_cast<char *>(bytes), int(sizeof bytes)) != int(sizeof bytes)
        || !DocStream::ok(m_stream))
        return *this;
    const bool big = m_stream->byteOrder() == QDataStream::BigEndian;
    const auto part = [&](int i) {
        return big ? qFromBigEndian<quint16>(bytes + 1 + 2 * i) : qFromLittleEndian<quint16>(bytes + 1 + 2 * i);
    };
    const qint8 spec = qint8(bytes[0]);
    const quint16 alpha = part(0), red = part(1), green = part(2), blue = part(3), pad = part(4);
    bool sane = spec >= QColor::Invalid && spec <= QColor::ExtendedRgb;
    if (sane && spec == QColor::ExtendedRgb) {
        // Its components are half-precision floats.
        for (const quint16 bits : {alpha, red, green, blue}) {
            qfloat16 half;
            std::memcpy(static_cast<void *>(&half), &bits, sizeof half);
            sane = sane && qIsFinite(half);
        }
    }
    if (!DocStream::require(m_stream, sane))
        return *this;
    // Nearly every stored colour is plain RGB: made directly, it costs a
    // page of a million strokes no buffer and no streams per colour.
    if (spec == QColor::Rgb && pad == 0) {
        value = QColor::fromRgba64(red, green, blue, alpha);
        return *this;
    }
    // And a figure without a page colour stores the invalid colour as
    // QColor() holds it.
    if (spec == QColor::Invalid && alpha == 0xffff && red == 0 && green == 0 && blue == 0 && pad == 0) {
        value = QColor();
        return *this;
    }
    QByteArray record;
    {
        QDataStream out(&record, QIODevice::WriteOnly);
        out.setVersion(m_stream->version());
        out.setByteOrder(m_stream->byteOrder());
        out << spec << alpha << red << green << blue << pad;
    }
    QDataStream in(record);
    in.setVersion(m_stream->version());
    in.setByteOrder(m_stream->byteOrder());
    in >> value;
    return *this;
}

DocIn &DocIn::operator>>(DocStream::Ranged ranged)
{
    qint32 value = 0;
    *m_stream >> value;
    if (DocStream::require(m_stream, value >= ranged.low && value <= ranged.high))
        ranged.value = value;
    return *this;
}

DocIn &DocIn::operator>>(DocStream::UnitText unit)
{
    QString value;
    *m_stream >> value;
    if (DocStream::require(m_stream, value.size() <= DocStream::MaxUnitText))
        unit.value = value;
    return *this;
}

DocIn &DocIn::operator>>(DocStream::Version version)
{
    double value = 0;
    *m_stream >> value;
    if (DocStream::require(m_stream, DocStream::saneVersion(value)))
        version.value = float(value);
    return *this;
}
