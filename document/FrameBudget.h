#pragma once

#include "document/RenderQueue.h"
#include "document/TextCost.h"

#include <QByteArray>
#include <QRectF>
#include <QtGlobal>

#include <functional>

class QPainter;

// What the board's thread may spend painting one frame, over every kind of
// object on the page: texts, table cells, symbols and decorative lines.
//
// An object that may cost more than a small part of a frame is not painted
// on the board's thread: it is drawn from a picture of it made by a
// RenderQueue job at the size shown, and in a cheap form (a frame, the start
// of its text) until that picture is ready. Whether it may cost more is told
// by a bound worked out from what the object holds (characters, marks,
// glyphs and their size on the device), cheap to know whatever it holds;
// small objects paint directly as they always did, while the frame has room
// for them.
//
// Only paints inside a Frame are held to it (a canvas's StoredPicture::
// ShownScope opens one when its canvas did not). Exports, page pictures and
// paints on other threads open none and draw everything in full. A picture
// larger than a frame may ask the render queue for is made smaller and
// drawn enlarged.
namespace FrameBudget {

// What one frame's objects may spend on the board's thread, in nanoseconds
// of the build machine: room under a frame of about 50 ms for the strokes,
// the background and the copy to the screen.
constexpr qint64 kFrame = 30'000'000;
// An object bound to cost more than this is always made off the thread.
constexpr qint64 kDirect = 8'000'000;

// What painting a glyph costs for each device pixel of its square (glyphs
// above some 64 pixels are filled as outlines, costing by their area), and
// what laying out one character costs at worst, by its kind.
constexpr double kPerGlyphPixel = 2.0;
constexpr double kPerChar = 500;
constexpr double kPerMark = 8'000;
constexpr double kPerSlowChar = 6'000;
// A picture a text holds is walked, never decoded, when the text is built,
// reading as much as its tag holds (its inline data), and drawn from pixels
// the render queue makes off the board's thread at the size shown (or a
// light form of its shape until then): at most once over what the text
// covers on the device.
constexpr double kPerObject = 50'000;
constexpr double kPerObjectChar = 40;
constexpr double kPerPicturePixel = 4;

// What putting down `glyphs` glyphs of this device pixel size may cost, none
// of them larger than the device's `deviceArea` pixels.
double glyphCost(double glyphs, double devicePixels, double deviceArea);

// Characters of a text counted for its bound: one holding more is made off
// the board's thread whatever they are.
constexpr qint64 kCountedChars = 4096;

// What drawing a text of these contents may cost at most, its glyphs at
// most `devicePixels` large on a device of `deviceArea` pixels, of which it
// covers `shownArea` (all of them when not told); `layOut` when it is still
// to be built and laid out. Contents not counted whole cost more than any
// frame has.
qint64 textBound(const TextCost::Contents &contents, double devicePixels, double deviceArea, bool layOut,
                 double shownArea = -1);

// How much the painter's current transform enlarges what it draws.
double scaleOf(const QPainter *painter);
// The pixels of the painter's device (0 when it has none).
double deviceArea(const QPainter *painter);

// While alive on the board's thread, the costly objects painted on that
// thread share one frame's budget and those beyond it are made off the
// thread. `group` names the page shown: its pending work is what a later
// page change drops.
class Frame
{
public:
    explicit Frame(quintptr group = 0);
    ~Frame();
    Frame(const Frame &) = delete;
    Frame &operator=(const Frame &) = delete;

    // The frame open on the calling thread, or null. A frame opened inside
    // another joins it.
    static Frame *current();

    quintptr group() const { return m_group; }
    // What is left of the budget, by the bounds of what was painted and by
    // the processor time it really took, whichever is more.
    qint64 left() const;
    void spend(qint64 bound, qint64 took);
    // Objects this frame drew in their cheap form, waiting for a picture.
    int waiting() const { return m_waiting; }
    // Bytes of pictures this frame draws or asks for.
    qint64 pictureBytes() const { return m_pictureBytes; }
    // What this frame may still ask pictures for: what one frame asks for
    // stays within the picture budget, or pictures made for it would push
    // out the ones just made, and the page would ask for them again at
    // every frame.
    qint64 pictureRoom() const;
    void countPictureBytes(qint64 bytes) { m_pictureBytes += bytes; }

private:
    friend struct Paint;
    quintptr m_group = 0;
    qint64 m_spent = 0;
    qint64 m_tookNs = 0;
    int m_waiting = 0;
    qint64 m_pictureBytes = 0;
};

// Sets `*due` when, by the end of its scope, the paint drew anything in a
// cheap form that waits for a picture made off the board's thread (a stored
// picture's placeholder, or a costly object of `frame`): the canvas then
// paints again when the render queue says a picture is ready.
class WaitingNoted
{
public:
    WaitingNoted(const Frame &frame, bool *due);
    ~WaitingNoted();
    WaitingNoted(const WaitingNoted &) = delete;
    WaitingNoted &operator=(const WaitingNoted &) = delete;

private:
    const Frame &m_frame;
    bool *m_due;
    quint64 m_placeholders;
};

// One costly object to paint at the painter's current transform.
struct Paint
{
    // What the object is made of: its content and whatever else changes what
    // it draws (a digest is enough). The transform and the part of the device
    // shown are added to it for the picture's key.
    QByteArray content;
    // Where it draws, in the painter's current coordinates.
    QRectF bounds;
    // What painting it directly may cost at most, in nanoseconds.
    qint64 bound = 0;
    // Draws the object in full with the painter, from the live object.
    std::function<void(QPainter *)> direct;
    // Draws the object in full with the painter from copies only: it runs on
    // a worker while the live object may change.
    std::function<void(QPainter *)> fromCopies;
    // Draws the cheap form shown until the picture is ready.
    std::function<void(QPainter *)> cheap;

    void draw(QPainter *painter) const;
};

// The cheap form of an object whose picture is not ready yet: its frame,
// a dotted line one device pixel wide.
void drawFrame(QPainter *painter, const QRectF &rect);

// A digest of a text for a picture's key: quick over long texts, and two
// texts that differ give the same one only by a chance of about 2^-128.
QByteArray digestOf(QStringView text);

// The key of the picture of `content` drawn through `toDevice` into the
// device rectangle `shown`.
QByteArray pictureKey(const QByteArray &content, const QTransform &toDevice, const QRect &shown);

} // namespace FrameBudget
