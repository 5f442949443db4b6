#pragma once

#include "document/PictureReader.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <QtGlobal>

#include <functional>
#include <memory>

class QDataStream;
class QPainter;
class StoredFile;

namespace FrameBudget {
class Frame;
}

// A picture a lesson holds, as it is stored: the bytes read from the lesson
// (or a picture file) are kept as they came and written back unchanged, and
// pixels are made only where the picture is shown, at the size shown, by
// the render queue, within its one memory budget. A picture made by the
// program itself (a paste of pixels, an edit) holds its pixels instead and
// is encoded when it is written; into a lesson being saved on the board's
// thread, off it (see writePixels).
//
// A picture read from a lesson file keeps only where its bytes lie in that
// file (kept open, see StoredFile) and a digest of them taken as the open
// walked past them, so a lesson of many photographs costs no memory for
// them until they are shown. Bytes fetched later that no longer match the
// digest (the file was changed in place meanwhile) are refused: the picture
// is drawn in its cheap form and cannot be written, so that a save fails
// rather than storing something else in its place.
class StoredPicture
{
public:
    StoredPicture() = default;
    // Pixels made by the program; written as a PNG.
    explicit StoredPicture(const QImage &pixels);
    // Encoded bytes of `kind`, walked, never decoded. Null when the walk
    // refuses them, with the reason in `status`.
    static StoredPicture fromBytes(const QByteArray &bytes, PictureReader::Kind kind,
                                   PictureReader::Status *status = nullptr);
    // A picture file: a PNG is kept as its bytes; another kind, which a
    // lesson cannot hold as it is, is decoded once into pixels.
    static StoredPicture fromFile(const QString &path, PictureReader::Status *status = nullptr);
    // A picture file the teacher puts on the board (Insert Picture, a drop,
    // the libraries), read as fromFile reads it, except that a camera
    // photograph past the pixel bound is decoded reduced to fit it rather
    // than refused; an animation or a drawing past the bounds stays refused.
    // A picture of another kind than PNG is encoded as the PNG a lesson
    // stores, once, here, and held as those bytes: saving then writes them
    // unchanged, and its pixels are the render queue's to keep while shown.
    // It may take seconds for a large photograph, and touches nothing
    // shared but the render queue, so it runs off the board's thread.
    static StoredPicture importFile(const QString &path, PictureReader::Status *status);

    bool isNull() const { return m_size.isEmpty(); }
    QSize size() const { return m_size; }
    bool holdsPixels() const { return !m_pixels.isNull(); }
    // The stored bytes: false when they cannot be had whole and as they
    // were read (the lesson file they lie in has changed).
    bool fetch(QByteArray *bytes) const;
    // Whether the bytes lie in a lesson file rather than in memory.
    bool inFile() const { return bool(m_file); }

    // The record a picture is stored as (a 32-bit marker, then a PNG).
    // Reading keeps the bytes (read from a lesson file: where they lie);
    // `asPixmap` marks a picture older lessons held as a pixmap, which is
    // shown as 32-bit with its transparency.
    bool read(QDataStream *stream, bool asPixmap = false);
    // Writes the record. When the stored bytes cannot be fetched as they
    // were read, the stream is marked as failed (and a file being saved
    // says why), and no other bytes stand in for them.
    void write(QDataStream *stream) const;
    // The record of pixels made by the program (a 32-bit marker, then a
    // PNG), as a QDataStream writes a QImage. Encoding a photograph takes
    // seconds: into a file being saved (SafeSaveFile) on the board's thread,
    // it is encoded on the render queue while the board goes on painting,
    // its input held (RenderQueue::runAsideAndWait). Pixels that cannot be
    // encoded mark the stream as failed rather than leaving a record cut.
    static void writePixels(QDataStream *stream, const QImage &pixels);
    // The PNG `pixels` are stored as: the bytes a QDataStream writes after
    // the marker. False when they could not be encoded.
    static bool encodePng(const QImage &pixels, QByteArray *png);

    // Every pixel, decoded now on the calling thread: for edits and for
    // code that needs the picture whole.
    QImage image() const;

    // Draws the picture into `target` (in the painter's coordinates) at the
    // size the painter shows it. Painting for a board canvas (inside a
    // ShownScope on the board's thread) takes what the render queue has ready
    // and otherwise asks for it and draws a light frame of the picture's
    // shape; any other painting (an export, a picture made off the board's
    // thread) waits for the pixels.
    void draw(QPainter *painter, const QRectF &target) const;

    // The pixels to draw `target` (the picture's area in the painter's
    // coordinates) with, by the same rules as draw(); null while they are
    // being made, and then counted as a cheap form drawn.
    QImage pixelsFor(QPainter *painter, const QSizeF &target) const;

    // The pixels for `shown` device pixels, when ready (or made now when
    // `wait`); null otherwise. `scale` receives the ratio of what it returns
    // to the picture's own size.
    QImage shownPixels(const QSizeF &shown, bool wait, quintptr group, double *scale = nullptr) const;

    // The size pictures of `whole` are made at when `shown` device pixels
    // of them are shown: never more than the picture itself, and rounded up
    // to steps of a half power of two, so that zooming does not ask for a
    // new picture at every step.
    static QSize sizeFor(const QSize &whole, const QSizeF &shown);
    // Device pixels `target` covers under the painter's transform.
    static QSizeF shownSize(const QPainter *painter, const QSizeF &target);
    // The cheap form drawn while the pixels are being made, and its colour,
    // which every picture that waits for its pixels shows.
    static void drawPlaceholder(QPainter *painter, const QRectF &target);
    static QColor placeholderColour() { return QColor(238, 240, 243); }

    // Marks the painting of a board canvas on this thread: pictures drawn
    // meanwhile do not wait, and their work belongs to `group` (the page
    // shown), which the canvas drops when it leaves the page. The other
    // costly objects painted meanwhile are held to a frame's budget too
    // (FrameBudget::Frame): the one the canvas opened, or one of the
    // scope's own.
    class ShownScope
    {
    public:
        explicit ShownScope(quintptr group);
        ~ShownScope();
        ShownScope(const ShownScope &) = delete;
        ShownScope &operator=(const ShownScope &) = delete;

    private:
        quintptr m_group; // of the scope around this one
        std::unique_ptr<FrameBudget::Frame> m_frame;
    };
    // Whether this thread paints for a board canvas now, and for which page.
    static bool deferred(quintptr *group = nullptr);
    // How many pictures this thread has drawn in a cheap form so far: a
    // canvas that drew one paints again when the render queue has the rest.
    static quint64 placeholdersDrawn();
    // Counts another object drawn in a cheap form while it is made off the
    // board's thread (FrameBudget).
    static void notePlaceholder();

private:
    QByteArray keyFor(const QSize &size) const;
    // Writes the record of what `make` gives (marker 0 for nothing), made
    // and encoded as writePixels says.
    static void writeMade(QDataStream *stream, const std::function<QImage()> &make);
    // Pixels just made from a picture file, as importFile holds them.
    static StoredPicture heldAsPng(const QImage &pixels);

    QByteArray m_bytes;
    // Where the bytes lie when they were not kept in memory.
    std::shared_ptr<const StoredFile> m_file;
    qint64 m_offset = 0;
    qint64 m_length = 0;
    PictureReader::Kind m_kind = PictureReader::Kind::None;
    QImage m_pixels;
    QSize m_size{0, 0};
    QByteArray m_id;
    bool m_asPixmap = false;
    // The last size made ready for the board, drawn while another is made.
    mutable QByteArray m_lastShown;
};
