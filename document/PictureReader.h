#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QBuffer;
class QDataStream;
class QImageReader;
class QMovie;
class QObject;

// The one way a picture from outside the program (a lesson, a template, a
// single-object file, a picture file, the clipboard, a drop) becomes pixels.
//
// Only the kinds the program itself writes or imports are read, and the kind
// is taken from what the data is stored as (its suffix, its label, the record
// it sits in), never guessed from the bytes: a "picture" that is really an SVG
// drawing must not reach the SVG reader, which opens files named inside it.
// Before any decoder runs, the bytes are walked and the decoder's work is
// bounded where its cost lies: the decoded pixels, a PNG's compressed side
// chunks (never inflated: only the chunks that make the pixels reach the
// decoder), a JPEG's scans and a GIF's frames.
class PictureReader
{
public:
    enum class Kind { None, Png, Jpeg, Gif, Bmp };

    enum class Status {
        Ok,
        Unreadable, // not a picture of its kind, cut short or damaged
        TooCostly,  // a picture of its kind, beyond what is decoded
        NotAFile,   // a path that names no regular file (a FIFO, a device)
        KindNotRead, // a kind of picture the program does not read (WEBP, HEIC, TIFF, SVG...)
    };

    // Bounds of one picture. A 24-megapixel camera photograph fits; a bigger
    // one would take more memory than a page of a lesson should, and is
    // refused rather than half read.
    static constexpr int MaxSide = 16384;
    static constexpr qint64 MaxPixels = 32LL * 1024 * 1024;
    // Encoded bytes of one picture.
    static constexpr qint64 MaxBytes = 128LL * 1024 * 1024;
    // A progressive JPEG has about ten scans; every scan is another pass over
    // the whole picture.
    static constexpr int MaxJpegScans = 64;
    static constexpr qint64 MaxJpegScanPixels = 16 * MaxPixels;
    // A photograph with one scan is decoded by libjpeg a row at a time, so a
    // bigger one can still be read reduced (Insert Picture of a 50-megapixel
    // phone photograph); a progressive one keeps every coefficient of the
    // whole picture in memory and stays within the pixel bound.
    static constexpr qint64 MaxScaledJpegPixels = 4 * MaxPixels;
    // Frames of an animation, and all of them together in pixels: each frame
    // is composed at the picture's full size when it is shown.
    static constexpr int MaxGifFrames = 5000;
    static constexpr qint64 MaxGifFramePixels = 16 * MaxPixels;
    // The colour profile of a PNG is the one compressed side chunk kept.
    static constexpr qint64 MaxPngProfileBytes = 64 * 1024;

    struct Info
    {
        Status status = Status::Unreadable;
        QSize size;     // of the picture (a GIF's logical screen)
        int frames = 0; // 1 for a still picture
    };

    class GifFrames;

    static Kind kindOfSuffix(const QString &path);
    // A label such as "png", "jpeg", "jpg", "gif", "bmp" (any case).
    static Kind kindOfLabel(const QString &label);
    static const char *formatName(Kind kind);
    // Whether the name or the bytes are of a kind of picture that is not read:
    // only to say so, never to pick a decoder.
    static bool ofKindNotRead(const QString &path);
    static bool ofKindNotRead(const QByteArray &bytes);

    // Walks the bytes as a picture of `kind` without decoding any pixel.
    static Info inspect(const QByteArray &bytes, Kind kind);

    // Decodes a picture of `kind` (the first frame of a GIF); a null image
    // with the reason in `status` when it is refused.
    static QImage decode(const QByteArray &bytes, Kind kind, Status *status = nullptr);

    // Decodes a picture of `kind` no larger than `most` (its aspect ratio
    // kept, never enlarged; an empty `most` means its own size), and never
    // larger than the bounds above. A JPEG is reduced by libjpeg while it is
    // decoded (by halves, to at most the pixel bound in memory) and may then
    // be larger than the pixel bound; other kinds are decoded within the
    // bounds and then reduced.
    static QImage decodeScaled(const QByteArray &bytes, Kind kind, const QSize &most, Status *status = nullptr);

    // The bytes a decoder of `kind` may be handed, walked within the bounds:
    // a PNG's pixel data inflates to no more than its rows, a GIF frame's
    // data is cut where the frame is full. Empty when refused.
    static QByteArray decodable(const QByteArray &bytes, Kind kind, Status *status = nullptr);
    // A player of a GIF animation over its decodable bytes (nothing to play
    // when it is refused, the reason in `status`).
    static QMovie *movie(const QByteArray &bytes, QObject *parent = nullptr, Status *status = nullptr);

    // Reads a picture file: a regular file only, its kind from its suffix.
    // `bytes` receives what was read, for callers that keep the file (an
    // animation keeps its bytes).
    static Status readFile(const QString &path, Kind *kind, QByteArray *bytes);
    static QImage decodeFile(const QString &path, Status *status = nullptr);
    // Reads a picture file and decodes it no larger than `most`, as
    // decodeScaled does: a JPEG of one scan past the pixel bound is read
    // reduced, as Insert Picture takes it. Null when refused, the reason
    // (never Ok) in `status`.
    static QImage decodeFileScaled(const QString &path, const QSize &most, Status *status = nullptr);
    // The same, for a caller whose size depends on the picture's: `most` is
    // told the walk of the whole picture (its own size, and Ok only when it
    // would decode whole too) and answers the largest size wanted, or nothing
    // to refuse the picture for the walk's reason.
    using Fit = std::function<std::optional<QSize>(const Info &whole)>;
    static QImage decodeFileScaled(const QString &path, const Fit &most, Status *status = nullptr);

    // A picture as records keep it: a 32-bit marker (0 for no picture), then
    // a PNG. False on damage (the stream is marked so); a picture refused by
    // the bounds is damage too. With `image` null the picture is walked and
    // skipped, never decoded.
    static bool readStored(QDataStream *stream, QImage *image);
    // The same record, kept as it was read and never decoded: `bytes`
    // receives the PNG whole (empty for no picture), `info` what its walk
    // found. On a device that can seek, the picture is walked, then read in
    // one piece of its known length.
    static bool readStoredBytes(QDataStream *stream, QByteArray *bytes, Info *info);
    // The same record on a device that can seek, walked and left where it
    // lies: `offset` and `length` say where on the device the PNG is (both 0
    // for no picture), and every byte of it passes `seen` once, in order,
    // as the walk reads it. False on damage, as above.
    using Seen = std::function<void(const char *data, qint64 size)>;
    static bool walkStoredBytes(QDataStream *stream, qint64 *offset, qint64 *length, Info *info,
                                const Seen &seen);


    // A picture that came through the clipboard or a drop as pixels already:
    // the bounds still hold.
    static bool withinBounds(const QSize &size);
};

// The frames of a GIF animation, read one after another as it plays: each
// frame is composed over the ones before it, on the picture's whole screen.
// The bytes are walked once, when the reader is made; the decoder is handed
// only what the walk let through (each frame's data cut where the frame is
// full) and reads no more frames than the walk counted. One thread at a
// time uses a reader; it holds a frame's full size only while frames are
// being read, and lets it go at the last frame and at rewind().
class PictureReader::GifFrames
{
public:
    // Nothing to read (no frames, the reason in `status`) when the walk
    // refuses the bytes.
    explicit GifFrames(const QByteArray &bytes, Status *status = nullptr);
    // Another reader of the same frames, at the first: the walk is not
    // repeated.
    GifFrames(const GifFrames &other);
    GifFrames &operator=(const GifFrames &) = delete;
    ~GifFrames();

    int frameCount() const { return m_frames; }
    // The frame read next: 0 at first and after rewind(), frameCount() at
    // the end.
    int nextFrame() const { return m_next; }
    // Reads the next frame and how long it is shown, in milliseconds, as
    // the picture states it; false at the end and on damage.
    bool read(QImage *frame, int *delayMs = nullptr);
    // Back to the first frame.
    void rewind();

private:
    QByteArray m_bytes;
    int m_frames = 0;
    int m_next = 0;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QImageReader> m_reader;
};
