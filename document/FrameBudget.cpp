#include "document/FrameBudget.h"

#include "document/StoredPicture.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

namespace FrameBudget {

namespace {

thread_local Frame *tFrame = nullptr;

// Processor time of the calling thread: what the board's thread itself
// spent, whatever else the machine does.
qint64 threadNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

double glyphCost(double glyphs, double devicePixels, double deviceArea)
{
    if (!(glyphs > 0))
        return 0;
    const double side = std::isfinite(devicePixels) ? std::max(devicePixels, 16.0) : 1e9;
    const double area = std::min(side * side, std::max(deviceArea, 256.0));
    return std::min(1e15, glyphs * area * kPerGlyphPixel);
}

qint64 textBound(const TextCost::Contents &c, double devicePixels, double area, bool layOut, double shownArea)
{
    if (!c.whole)
        return std::numeric_limits<qint64>::max();
    double cost = 0;
    if (layOut)
        cost = kPerChar * double(c.letters) + kPerMark * double(c.marks) + kPerSlowChar * double(c.slow)
            + kPerObject * double(c.objects) + kPerObjectChar * double(c.objectSource);
    // Pictures sit side by side in the text: together they cover no more
    // than it does.
    if (c.objects > 0) {
        const double covered = shownArea >= 0 && std::isfinite(shownArea) ? std::min(shownArea, area) : area;
        cost += kPerObject * double(c.objects) + kPerPicturePixel * std::max(covered, 0.0);
    }
    // Only the letters the device shows are painted, each with its marks
    // piled on it at full size.
    const double side = std::isfinite(devicePixels) ? std::max(devicePixels, 16.0) : 1e9;
    const double shown = std::min(double(c.letters), std::max(64.0, 2 * area / (side * side)));
    cost += glyphCost(shown + double(c.marks), side, area);
    return qint64(std::min(cost, 1e15));
}

double scaleOf(const QPainter *painter)
{
    const double s = std::sqrt(std::fabs(painter->combinedTransform().determinant()));
    return std::isfinite(s) ? s : 1e9;
}

double deviceArea(const QPainter *painter)
{
    const QPaintDevice *device = painter->device();
    return device ? double(device->width()) * device->height() : 0;
}

Frame::Frame(quintptr group) : m_group(group)
{
    // A frame opened inside another (a tool's paint inside the canvas's)
    // joins it: the budget is the frame's, not each painter's.
    if (!tFrame)
        tFrame = this;
}

Frame::~Frame()
{
    if (tFrame == this)
        tFrame = nullptr;
}

Frame *Frame::current()
{
    return tFrame;
}

qint64 Frame::left() const
{
    return kFrame - std::max(m_spent, m_tookNs);
}

qint64 Frame::pictureRoom() const
{
    return RenderQueue::instance().budgetBytes() * 3 / 4 - m_pictureBytes;
}

void Frame::spend(qint64 bound, qint64 took)
{
    m_spent += std::max<qint64>(0, bound);
    m_tookNs += std::max<qint64>(0, took);
}

void drawFrame(QPainter *painter, const QRectF &rect)
{
    // Of the part the device shows: an object zoomed past the board's edges
    // would otherwise show nothing of its frame at all.
    QRectF shown = rect.normalized();
    const QPaintDevice *device = painter->device();
    bool invertible = false;
    const QTransform toDevice = painter->combinedTransform();
    const QTransform fromDevice = toDevice.inverted(&invertible);
    const bool onPixels = device && device->devType() != QInternal::Picture && invertible
        && toDevice.type() != QTransform::TxProject;
    if (onPixels) {
        // A device pixel in from its edges, so that the line is on it.
        shown &= fromDevice.mapRect(QRectF(1, 1, device->width() - 2, device->height() - 2));
        if (shown.isEmpty())
            return;
    }
    static const QColor colour(128, 128, 128, 160);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (onPixels && toDevice.type() <= QTransform::TxScale) {
        // Upright on the device: its four sides filled with a pattern of
        // one pixel in three. Qt's dotted line costs some hundred
        // instructions a pixel, and a page of texts waiting for their
        // pictures draws hundreds of these frames.
        static const QBrush dots = [] {
            QImage tile(3, 3, QImage::Format_ARGB32_Premultiplied);
            tile.fill(Qt::transparent);
            for (int i = 0; i < 3; ++i)
                tile.setPixel(i, (3 - i) % 3, qPremultiply(colour.rgba()));
            return QBrush(tile);
        }();
        const QRectF onDevice = toDevice.mapRect(shown);
        const int left = qRound(onDevice.left()), top = qRound(onDevice.top());
        const int right = std::max(left, qRound(onDevice.right())), bottom = std::max(top, qRound(onDevice.bottom()));
        painter->resetTransform();
        painter->setBrushOrigin(0, 0);
        painter->fillRect(QRect(QPoint(left, top), QPoint(right, top)), dots);
        if (bottom > top) {
            painter->fillRect(QRect(QPoint(left, bottom), QPoint(right, bottom)), dots);
            if (bottom > top + 1) {
                painter->fillRect(QRect(QPoint(left, top + 1), QPoint(left, bottom - 1)), dots);
                if (right > left)
                    painter->fillRect(QRect(QPoint(right, top + 1), QPoint(right, bottom - 1)), dots);
            }
        }
    } else {
        painter->setPen(QPen(colour, 0, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(shown);
    }
    painter->restore();
}

QByteArray digestOf(QStringView text)
{
    QByteArray digest;
    QDataStream out(&digest, QIODevice::WriteOnly);
    out << quint64(text.size()) << quint64(qHash(text, size_t(0x9e3779b97f4a7c15ULL)))
        << quint64(qHash(text, size_t(0xc2b2ae3d27d4eb4fULL)));
    return digest;
}

QByteArray pictureKey(const QByteArray &content, const QTransform &t, const QRect &shown)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << content << t.m11() << t.m12() << t.m13() << t.m21() << t.m22() << t.m23() << t.m31() << t.m32()
        << t.m33() << shown;
    return QCryptographicHash::hash(key, QCryptographicHash::Sha256);
}

void Paint::draw(QPainter *painter) const
{
    Frame *frame = Frame::current();
    QPaintDevice *device = painter ? painter->device() : nullptr;
    if (!painter || !device)
        return;
    // Outside the board's frame (an export, a page picture, a worker's
    // thumbnail), and into a recording, everything is drawn in full. Off
    // the board's thread it is drawn from copies: what the live object keeps
    // from its last paint (a laid-out text, a resolved font) belongs to the
    // board's thread and is neither used nor made there.
    if (!frame || device->devType() == QInternal::Picture) {
        if (fromCopies && !RenderQueue::onBoardThread())
            fromCopies(painter);
        else
            direct(painter);
        return;
    }
    if (bound <= kDirect && bound <= frame->left()) {
        const qint64 start = threadNs();
        direct(painter);
        frame->spend(bound, threadNs() - start);
        return;
    }
    const QTransform toDevice = painter->combinedTransform();
    if (toDevice.type() == QTransform::TxProject || !toDevice.isInvertible()) {
        if (cheap)
            cheap(painter);
        return;
    }
    // Two pixels round for antialiased edges. Nothing of it shows: nothing
    // to draw.
    const QRectF board(0, 0, device->width(), device->height());
    const QRectF whole = toDevice.mapRect(bounds).adjusted(-2, -2, 2, 2);
    if (!whole.intersects(board))
        return;
    RenderQueue &queue = RenderQueue::instance();
    // What one frame may ask pictures for: a picture larger is made smaller
    // than shown and drawn enlarged, never left undrawn.
    const qint64 room = std::max<qint64>(queue.budgetBytes() * 3 / 4, 4);
    QRect shown;
    QByteArray key;
    if (whole.width() * whole.height() <= 1.5 * board.width() * board.height()
        && whole.width() * whole.height() * 4 <= double(room)) {
        // The whole object, keyed by its size and turn but not by where it
        // stands: moved or dragged, it is drawn from the same picture.
        const QPoint origin(int(std::floor(whole.left())), int(std::floor(whole.top())));
        shown = QRect(origin, QPoint(int(std::ceil(whole.right())), int(std::ceil(whole.bottom()))));
        const QTransform placed = toDevice * QTransform::fromTranslate(-origin.x(), -origin.y());
        key = pictureKey(content, placed, QRect(QPoint(0, 0), shown.size()));
    } else {
        // Larger than the board: the part of it the device shows.
        shown = (whole & board).toAlignedRect() & board.toRect();
        key = pictureKey(content, toDevice, shown);
    }
    if (shown.isEmpty())
        return;
    QSize pixels = shown.size();
    if (qint64(pixels.width()) * pixels.height() * 4 > room) {
        const double reduce = std::sqrt(double(room) / (4.0 * pixels.width() * pixels.height()));
        pixels = QSize(std::max(1, int(pixels.width() * reduce)), std::max(1, int(pixels.height() * reduce)));
        QDataStream out(&key, QIODevice::Append);
        out << pixels;
    }

    const QImage picture = queue.find(key);
    if (!picture.isNull()) {
        painter->save();
        painter->resetTransform();
        if (picture.size() != shown.size())
            painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawImage(QRectF(shown), picture);
        painter->restore();
        frame->m_pictureBytes += RenderQueue::bytesOf(picture);
        return;
    }
    // A job that made nothing leaves nothing to draw.
    if (queue.contains(key))
        return;
    ++frame->m_waiting;
    // A canvas that counts only pictures' cheap forms (a page's small
    // picture) paints again when this one is ready too.
    StoredPicture::notePlaceholder();
    // What one frame asks for stays within the picture budget: pictures
    // asked for beyond it would push out the ones just made, and the page
    // would ask for them again at every frame.
    const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
    if (bytes <= frame->pictureRoom()) {
        frame->m_pictureBytes += bytes;
        const std::function<void(QPainter *)> make = fromCopies;
        queue.request(
            key,
            [make, toDevice, shown, pixels] {
                QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
                if (image.isNull())
                    return QImage();
                image.fill(Qt::transparent);
                QPainter p(&image);
                p.scale(double(pixels.width()) / shown.width(), double(pixels.height()) / shown.height());
                p.translate(-shown.topLeft());
                p.setTransform(toDevice, true);
                make(&p);
                p.end();
                return image;
            },
            frame->group(), std::max<qint64>(1, bound));
    }
    if (cheap)
        cheap(painter);
}

WaitingNoted::WaitingNoted(const Frame &frame, bool *due)
    : m_frame(frame)
    , m_due(due)
    , m_placeholders(StoredPicture::placeholdersDrawn())
{
}

WaitingNoted::~WaitingNoted()
{
    if (StoredPicture::placeholdersDrawn() != m_placeholders || m_frame.waiting() > 0)
        *m_due = true;
}

} // namespace FrameBudget
