/*
 * Decides whether the bytes of a recorded QPicture are well formed and within fixed limits,
 * without playing the picture. isSound checks the header, checksum and version, then cuts the rest
 * into records and passes each to checkRecord, which chooses the reads that belong to the record's
 * code. Reader does those reads and has to end exactly at the record's last byte. One Budget
 * travels through all the records, so its limits hold for the picture as a whole and not for each
 * record. The first failure ends the walk with false.
 */
#include "document/PictureCheck.h"

#include "document/DocStream.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QPicture>
#include <cmath>
#include <cstring>

namespace PictureCheck {

namespace {

// Record codes of the picture stream.
enum Code : quint8 {
    // These values are part of Qt's picture format and must not be renumbered. A code that is
    // absent here falls to the default case of checkRecord and refuses the picture.
    DrawPoint = 1,
    DrawLine = 4,
    DrawRect = 5,
    DrawEllipse = 7,
    DrawPolyline = 12,
    DrawPolygon = 13,
    DrawPixmap = 17,
    DrawImage = 18,
    DrawTextItem = 21,
    DrawPath = 25,
    Begin = 30,
    End = 31,
    Save = 32,
    Restore = 33,
    SetBkColor = 40,
    SetBkMode = 41,
    SetBrushOrigin = 43,
    SetFont = 45,
    SetPen = 46,
    SetBrush = 47,
    SetWMatrix = 55,
    SetClipRegion = 61,
    SetClipPath = 62,
    SetRenderHint = 63,
    SetCompositionMode = 64,
    SetClipEnabled = 65,
    SetOpacity = 66,
};

constexpr int kHeaderBytes = 10; // tag, checksum, major, minor
// Tag of a region stored as a list of rectangles, the one form region() accepts besides an empty
// one.
constexpr qint32 kRegionRects = 10;

struct Budget
{
    // Counts polygon points and path elements together. The totals here only grow, except depth,
    // which follows Save and Restore up and down.
    qint64 points = 0;
    qint64 curves = 0;
    qint64 text = 0;
    qint64 images = 0;
    qint64 imagePixels = 0;
    qint64 clips = 0;
    int depth = 0;
};

// One record's bytes, read with the picture's stream settings. Every read
// stays inside the record; a read past it fails the stream.
class Reader
{
public:
    Reader(const QByteArray &bytes, int version, Budget &budget)
        : m_bytes(bytes), m_buffer(&m_bytes), m_budget(&budget)
    {
        m_buffer.open(QIODevice::ReadOnly);
        m_in.setDevice(&m_buffer);
        // The layout of some values depends on the stream version, so it has to be set before the
        // first read.
        m_in.setVersion(version);
    }

    QDataStream &in() { return m_in; }
    // Bytes of this record not yet read. Counts taken from the data are compared with it before
    // any loop trusts them.
    qint64 left() const { return m_bytes.size() - m_buffer.pos(); }
    bool ok() const { return m_in.status() == QDataStream::Ok; }
    // Marks the stream as corrupt besides returning false, so ok() and finished() report the
    // failure afterwards too.
    bool fail() { m_in.setStatus(QDataStream::ReadCorruptData); return false; }
    bool finished() const { return ok() && m_buffer.pos() == m_bytes.size(); }

    bool real(double bound, double *out = nullptr)
    {
        double v = 0;
        m_in >> v;
        // The finite test is needed beside the bound: a NaN compares false with everything, so the
        // bound alone would let it through.
        if (!ok() || !std::isfinite(v) || std::fabs(v) > bound)
            return fail();
        if (out)
            *out = v;
        return true;
    }
    bool point() { return real(kMaxCoordinate) && real(kMaxCoordinate); }
    bool rect() { return point() && point(); }

    bool colour()
    {
        QColor c;
        DocIn(&m_in) >> c;
        return ok() || fail();
    }

    bool transform()
    {
        double m[9];
        for (double &v : m) {
            if (!real(kMaxCoordinate, &v))
                return false;
        }
        // Affine only, and a scale a text can be drawn at.
        if (m[2] != 0 || m[5] != 0 || m[8] != 1)
            return fail();
        // These four hold scale, rotation and shear. Entries 6 and 7 are the translation and are
        // held only to the coordinate bound above.
        for (int i : {0, 1, 3, 4}) {
            if (std::fabs(m[i]) > kMaxScale)
                return fail();
        }
        return true;
    }

    bool brush()
    {
        quint8 style = 0;
        m_in >> style;
        // Solid, hatched and textured brushes (a wavy underline is drawn
        // with a small texture); no text records a gradient.
        if (!ok() || (style > Qt::DiagCrossPattern && style != Qt::TexturePattern))
            return fail();
        if (!colour())
            return false;
        // Only a textured brush carries an image, and it counts towards the same picture-wide
        // image totals as a drawn one.
        if (style == Qt::TexturePattern && !image(*m_budget))
            return false;
        return transform();
    }

    bool pen()
    {
        quint16 bits = 0;
        bool cosmetic = false;
        m_in >> bits >> cosmetic;
        const int style = bits & Qt::MPenStyle;
        // Style, cap and join share one number, and a bit outside their three masks is refused.
        // For example 0x51 is a solid line (0x01) with a square cap (0x10) and a bevel join
        // (0x40).
        if (!ok() || style > Qt::DashDotDotLine || (bits & ~(Qt::MPenStyle | Qt::MPenCapStyle | Qt::MPenJoinStyle)))
            return fail();
        double width = 0;
        if (!real(kMaxPen, &width) || width < 0 || !brush())
            return false;
        double miter = 0;
        if (!real(1000.0, &miter))
            return false;
        quint32 dashes = 0;
        m_in >> dashes;
        // Each dash length is an 8-byte real, so a count that the remaining bytes cannot hold is
        // refused before the loop starts.
        if (!ok() || dashes > 64 || qint64(dashes) * 8 > left())
            return fail();
        double sum = 0;
        for (quint32 i = 0; i < dashes; ++i) {
            double d = 0;
            if (!real(1000.0, &d) || d < 0)
                return false;
            sum += d;
        }
        // A pattern of nothing would be repeated without end.
        if (dashes > 0 && sum < 0.5)
            return fail();
        if (!real(kMaxCoordinate))
            return false;
        // Streams from Qt 5.0 on carry this extra flag. Leaving it unread would shift every field
        // that follows the pen or leave a byte over at the record's end.
        if (m_in.version() >= QDataStream::Qt_5_0) {
            bool defaultWidth = false;
            m_in >> defaultWidth;
        }
        return ok() || fail();
    }

    bool string(qint64 *chars = nullptr)
    {
        QString s;
        m_in >> s;
        if (!ok())
            return fail();
        // Only drawn text passes a counter; the names inside a font are read without one.
        if (chars)
            *chars += s.size();
        return true;
    }

    // A font in the writer's form: its fixed fields are walked first so that
    // the list of families is never taken at its word, then the library reads
    // it for the size checks shared with the rest of the lesson.
    bool font()
    {
        const qint64 start = m_buffer.pos();
        if (!string() || !string())
            return false;
        double points = 0;
        qint32 pixels = 0;
        quint8 hint = 0, bits = 0, extended = 0, hinting = 0, capital = 0;
        quint16 strategy = 0, weight = 0, stretch = 0;
        qint32 letters = 0, words = 0;
        // Order and widths have to match what Qt writes for a QFont, because the position reached
        // here is compared with Qt's own reading below.
        m_in >> points >> pixels >> hint >> strategy >> weight >> bits >> stretch >> extended >> letters
            >> words >> hinting >> capital;
        quint32 families = 0;
        m_in >> families;
        // Every string takes at least its 4-byte length, which gives the smallest size a list of
        // this many families can have.
        if (!ok() || families > 64 || qint64(families) * 4 > left())
            return fail();
        for (quint32 i = 0; i < families; ++i) {
            if (!string())
                return false;
        }
        const qint64 end = m_buffer.pos();
        m_buffer.seek(start);
        QFont font;
        m_in >> font;
        // Both readings start at the same byte and must stop at the same byte. A different end
        // means the fields walked by hand are not the ones Qt took.
        if (!ok() || m_buffer.pos() != end || !DocStream::saneFont(font))
            return fail();
        return true;
    }

    bool polygon(Budget &budget)
    {
        quint32 n = 0;
        m_in >> n;
        // A point is two 8-byte reals, so 3 points need 48 bytes. The product is taken in 64 bits,
        // where a large count cannot wrap.
        if (!ok() || qint64(n) * 16 > left())
            return fail();
        budget.points += n;
        if (budget.points > kMaxPoints)
            return fail();
        for (quint32 i = 0; i < n; ++i) {
            if (!point())
                return false;
        }
        return true;
    }

    bool path(Budget &budget)
    {
        qint32 n = 0;
        m_in >> n;
        // An element is a 4-byte type and two 8-byte reals, 20 bytes in all, and the start index
        // and fill rule after the list add 8. Two elements therefore need 48 bytes.
        if (!ok() || n < 0 || qint64(n) * 20 + 8 > left())
            return fail() || n == 0;
        if (n == 0)
            return true;
        budget.points += n;
        if (budget.points > kMaxPoints)
            return fail();
        // A curve is its control point element followed by two data
        // elements; a path starts with a move.
        int pendingData = 0;
        for (qint32 i = 0; i < n; ++i) {
            qint32 type = 0;
            m_in >> type;
            if (!ok() || type < 0 || type > 3)
                return fail();
            if (i == 0 && type != 0)
                return fail();
            // Types 0, 1, 2 and 3 are move, line, curve and curve data. The sequence 0, 2, 3, 3, 1
            // passes, as the two 3s bring pendingData back to 0; in 0, 2, 3, 1 it is still 1 at
            // the line, so the path is refused.
            if (pendingData > 0) {
                if (type != 3)
                    return fail();
                --pendingData;
            } else if (type == 3) {
                return fail();
            } else if (type == 2) {
                pendingData = 2;
                if (++budget.curves > kMaxCurves)
                    return fail();
            }
            if (!point())
                return false;
        }
        // Catches a path that stops inside a curve, such as 0, 2, 3.
        if (pendingData > 0)
            return fail();
        qint32 start = 0, fill = 0;
        m_in >> start >> fill;
        // The start value is an index into the elements just read, so it has to lie below n.
        if (!ok() || start < 0 || start >= n || (fill != Qt::OddEvenFill && fill != Qt::WindingFill))
            return fail();
        return true;
    }

    bool region()
    {
        quint32 bytes = 0;
        m_in >> bytes;
        if (!ok())
            return fail();
        // Both values stand for a byte array without content, that is an empty region, and no kind
        // or count follows.
        if (bytes == 0 || bytes == 0xffffffffu)
            return true;
        qint32 kind = 0;
        quint32 n = 0;
        m_in >> kind >> n;
        // The byte length must agree with the count: 8 bytes for kind and count plus 16 for each
        // rectangle, so 40 for two. The count is capped first, before it is multiplied.
        if (!ok() || kind != kRegionRects || n > quint32(kMaxRegionRects) || bytes != 8 + 16 * n
            || qint64(n) * 16 > left())
            return fail();
        for (quint32 i = 0; i < 4 * n; ++i) {
            qint32 v = 0;
            m_in >> v;
            // Widened before abs, since the smallest 32-bit value has no positive counterpart in
            // 32 bits.
            if (!ok() || std::abs(qint64(v)) > qint64(kMaxCoordinate))
                return fail();
        }
        return true;
    }

    bool clipOperation()
    {
        qint8 op = 0;
        m_in >> op;
        return (ok() && op >= Qt::NoClip && op <= Qt::IntersectClip) || fail();
    }

    // A picture as the stream holds it: a marker, then a PNG file. Its
    // chunks are walked to find where it ends and how large it claims to be.
    bool image(Budget &budget)
    {
        qint32 marker = 0;
        m_in >> marker;
        if (!ok())
            return fail();
        // A null image is the marker alone; it adds nothing to the budget.
        if (marker == 0)
            return true;
        static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
        char head[8];
        if (m_in.readRawData(head, 8) != 8 || std::memcmp(head, signature, 8) != 0)
            return fail();
        bool first = true;
        // Each round takes a length, a type, the data and a 4-byte checksum, so at least 12 bytes.
        // The loop therefore ends at IEND or when the record runs out.
        for (;;) {
            quint32 length = 0;
            char type[4];
            m_in >> length;
            // The added 4 is the chunk's checksum. Testing the length here also keeps the int
            // conversions below in range, since what is left of a record fits in an int.
            if (!ok() || m_in.readRawData(type, 4) != 4 || qint64(length) + 4 > left())
                return fail();
            if (first) {
                quint32 w = 0, h = 0;
                if (std::memcmp(type, "IHDR", 4) != 0 || length != 13)
                    return fail();
                // PNG stores its numbers big-endian, as QDataStream does by default, so the size
                // can be read directly.
                m_in >> w >> h;
                if (!ok() || w == 0 || h == 0 || w > quint32(kMaxImageSide) || h > quint32(kMaxImageSide))
                    return fail();
                budget.imagePixels += qint64(w) * h;
                if (++budget.images > kMaxImages || budget.imagePixels > kMaxImagePixels)
                    return fail();
                // Width and height were 8 of the 13 header bytes; the other 5 and the 4-byte
                // checksum are skipped, 9 in all.
                m_in.skipRawData(int(length) - 8 + 4);
                first = false;
            } else {
                m_in.skipRawData(int(length) + 4);
            }
            if (!ok())
                return fail();
            if (std::memcmp(type, "IEND", 4) == 0)
                return true;
        }
    }

private:
    // m_buffer is built on the address of m_bytes and m_in reads from m_buffer, so this order of
    // declaration has to stay.
    QByteArray m_bytes;
    QBuffer m_buffer;
    QDataStream m_in;
    // Needed by brush(), which takes no budget argument but may hold an image.
    Budget *m_budget;
};

// Each case reads the operands in the order they were recorded. The result is true only if they
// keep their limits and the record is used up exactly, so both a short record and one with bytes
// to spare are refused.
bool checkRecord(quint8 code, const QByteArray &bytes, int version, Budget &budget)
{
    Reader r(bytes, version, budget);
    QDataStream &in = r.in();
    bool ok = true;
    switch (code) {
    case DrawPoint:
        ok = r.point();
        break;
    case DrawLine:
        ok = r.point() && r.point();
        break;
    case DrawRect:
    case DrawEllipse:
        ok = r.rect();
        break;
    case DrawPolyline:
        ok = r.polygon(budget);
        break;
    case DrawPolygon: {
        ok = r.polygon(budget);
        // Read without a test of its value, to bring the position to the record's end for
        // finished(). The same goes for the flags, combine and on fields below.
        qint8 fill = 0;
        in >> fill;
        break;
    }
    case DrawPixmap:
        ok = r.rect() && r.image(budget) && r.rect();
        break;
    case DrawImage: {
        ok = r.rect() && r.image(budget) && r.rect();
        quint32 flags = 0;
        in >> flags;
        break;
    }
    case DrawTextItem: {
        quint32 flags = 0;
        ok = r.point() && r.string(&budget.text) && r.font();
        in >> flags;
        double scale = 0;
        // The flags lie between the font and the scale, so the chain of reads is broken there and
        // taken up again here.
        ok = ok && r.real(100.0, &scale) && scale > 0 && r.real(kMaxCoordinate);
        if (budget.text > kMaxTextChars)
            ok = false;
        break;
    }
    case DrawPath:
        ok = r.path(budget);
        break;
    case End:
        break;
    case Save:
        ok = ++budget.depth <= kMaxSaveDepth;
        break;
    case Restore:
        // Save, Restore, Restore takes the depth to 1, 0 and -1, and the third record is refused
        // for having nothing to restore.
        ok = --budget.depth >= 0;
        break;
    case SetBkColor:
        ok = r.colour();
        break;
    case SetBkMode: {
        qint8 mode = 0;
        in >> mode;
        ok = mode == Qt::TransparentMode || mode == Qt::OpaqueMode;
        break;
    }
    case SetBrushOrigin:
        ok = r.point();
        break;
    case SetFont:
        ok = r.font();
        break;
    case SetPen:
        ok = r.pen();
        break;
    case SetBrush:
        ok = r.brush();
        break;
    case SetWMatrix: {
        ok = r.transform();
        qint8 combine = 0;
        in >> combine;
        break;
    }
    case SetClipRegion:
        // Region and path clips share one count, and a Restore does not lower it.
        ok = r.region() && r.clipOperation() && ++budget.clips <= kMaxClips;
        break;
    case SetClipPath:
        ok = r.path(budget) && r.clipOperation() && ++budget.clips <= kMaxClips;
        break;
    case SetRenderHint: {
        quint32 hints = 0;
        in >> hints;
        ok = hints <= 0xffff;
        break;
    }
    case SetCompositionMode: {
        quint32 mode = 0;
        in >> mode;
        ok = mode <= QPainter::RasterOp_SourceOrNotDestination;
        break;
    }
    case SetClipEnabled: {
        bool on = false;
        in >> on;
        break;
    }
    case SetOpacity: {
        double opacity = 0;
        ok = r.real(1.0, &opacity) && opacity >= 0;
        break;
    }
    default:
        // Begin nested in a picture, the old text and point-array forms,
        // device, window and tab settings: nothing this build records.
        return false;
    }
    return ok && r.finished();
}

} // namespace

int writerVersion()
{
    // A new picture records with the library's own stream version.
    return QDataStream::Qt_DefaultCompiledVersion;
}

quint16 checksum(const QByteArray &data)
{
    // Anything shorter than the header gives 0, which also keeps the size below from going
    // negative.
    if (data.size() < kHeaderBytes)
        return 0;
    // The sum starts after the 4-byte tag and the 2 bytes of the checksum itself, so in a 40-byte
    // picture it covers the last 34.
    return qChecksum(QByteArrayView(data.constData() + 6, data.size() - 6));
}

bool isSound(const QByteArray &data)
{
    if (data.isEmpty())
        return true;
    // The smallest size is 32 bytes: the header of 10, the 2 head bytes of the opening record, 16
    // for the bounds and 4 for the record count.
    if (data.size() < kHeaderBytes + 2 + 16 + 4 || !data.startsWith("QPIC"))
        return false;
    QDataStream in(data);
    in.skipRawData(4);
    quint16 sum = 0, major = 0, minor = 0;
    in >> sum >> major >> minor;
    if (sum != checksum(data) || major != writerVersion() || minor != 0)
        return false;
    in.setVersion(major);
    quint8 code = 0, length = 0;
    qint32 left = 0, top = 0, width = 0, height = 0;
    quint32 records = 0;
    in >> code >> length >> left >> top >> width >> height >> records;
    // The opening record is read here and not by checkRecord, because its stated length of 4 does
    // not cover the 20 bytes of bounds and count that follow. The count leaves this record out but
    // includes the End.
    if (in.status() != QDataStream::Ok || code != Begin || length != 4)
        return false;
    const auto bounded = [](qint64 v) { return std::abs(v) <= qint64(kMaxCoordinate); };
    if (!bounded(left) || !bounded(top) || width < 0 || height < 0 || !bounded(width) || !bounded(height))
        return false;
    // Every record takes at least its two head bytes.
    if (records == 0 || records > quint32(kMaxRecords)
        || qint64(records) * 2 > qint64(data.size()) - in.device()->pos())
        return false;
    Budget budget;
    qint64 at = in.device()->pos();
    for (quint32 i = 0; i < records; ++i) {
        if (at + 2 > data.size())
            return false;
        const quint8 c = quint8(data.at(at));
        qint64 size = quint8(data.at(at + 1));
        at += 2;
        // A length byte of 255 announces the real length in the next 4 bytes, highest first: 0, 0,
        // 1, 44 gives 256 + 44 = 300.
        if (size == 255) {
            if (at + 4 > data.size())
                return false;
            const uchar *p = reinterpret_cast<const uchar *>(data.constData() + at);
            size = qint64(p[0]) << 24 | qint64(p[1]) << 16 | qint64(p[2]) << 8 | qint64(p[3]);
            at += 4;
            if (size > 0x7fffffff)
                return false;
        }
        // The record has to fit in the data before a slice of it is taken below.
        if (size > data.size() - at)
            return false;
        // The end closes the picture: it is the last record, and nothing follows.
        if (c == End)
            return size == 0 && i + 1 == records && at == data.size();
        // fromRawData makes a view of the data and no copy, so the slice is valid only while data
        // is alive and unchanged, which holds for this call.
        if (!checkRecord(c, QByteArray::fromRawData(data.constData() + at, int(size)), major, budget)) {
            return false;
        }
        at += size;
    }
    // Reached when the counted records run out without an End, which makes the picture incomplete.
    return false;
}

} // namespace PictureCheck
