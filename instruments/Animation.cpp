#include "instruments/Animation.h"

#include "document/CFileOpen.h"
#include "document/DocStream.h"
#include "document/FigureFactory.h"
#include "document/PictureReader.h"
#include "instruments/MediaCanvas.h"
#include "instruments/MediaPlay.h"
#include "services/FileUtility.h"

#include "document/RenderQueue.h"
#include "document/StoredPicture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QMutex>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <atomic>

std::function<QWidget *()> MediaCanvas::mainCanvas;

static const char *const OwnerProperty = "lumentaMediaOwner";

void MediaCanvas::adopt(QWidget *widget, FigureContainer *owner)
{
    widget->setProperty(OwnerProperty, QVariant::fromValue(quintptr(owner)));
}

static void setMediaVisible(FigureContainer *c, bool visible, quintptr group = 0)
{
    if (c->isAnimation()) {
        if (group)
            static_cast<Animation *>(c)->setQueueGroup(group);
        static_cast<Animation *>(c)->setVisible(visible);
    } else if ((c->isAudioVideo() || c->isFlash()) && !visible) {
        // Players open only on a click of their badge; a page shown opens none.
        static_cast<MediaPlay *>(c)->setVisible(false, 0, 0);
    }
}

void MediaCanvas::hideAllOn(QWidget *canvas)
{
    if (!canvas)
        return;
    for (QObject *child : canvas->children()) {
        const QVariant owner = child->property(OwnerProperty);
        if (owner.isValid())
            setMediaVisible(reinterpret_cast<FigureContainer *>(owner.value<quintptr>()), false);
    }
}

void MediaCanvas::setListVisible(QList<FigureContainer *> *list, bool visible)
{
    if (!list)
        return;
    // The page's frames are one group of the render queue's work.
    for (FigureContainer *c : *list)
        setMediaVisible(c, visible, quintptr(list));
}

namespace {

std::atomic<int> gFramesMade{0};
std::atomic<int> gFramesMadeOnBoardThread{0};

// A frame shows at least this long; a GIF that asks for none gets the
// customary tenth of a second.
constexpr int ShortestDelayMs = 20;
constexpr int UnstatedDelayMs = 100;
// While a frame is on its way the timer looks again this often, so that
// work dropped with the page's group is asked for again.
constexpr int WaitPollMs = 100;

const char *const DelayText = "lumentaDelay";

// Makes the frames of one GIF in order, off the board's thread. A frame is
// composed from the ones before it, so the reader goes on from where the
// last job left it; one job at a time uses it.
class FrameDecoder
{
public:
    explicit FrameDecoder(const PictureReader::GifFrames &frames) : m_frames(frames) {}

    QImage frame(int index, int *delayMs)
    {
        QMutexLocker locker(&m_lock);
        if (m_frames.nextFrame() > index)
            m_frames.rewind();
        QImage image;
        while (m_frames.nextFrame() <= index) {
            ++gFramesMade;
            if (RenderQueue::onBoardThread())
                ++gFramesMadeOnBoardThread;
            if (!m_frames.read(&image, delayMs))
                return QImage();
        }
        return image;
    }

private:
    QMutex m_lock;
    PictureReader::GifFrames m_frames;
};

void drawPlaceholder(QPainter *painter, const QRect &r)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(QColor(160, 160, 160), 1, Qt::DashLine));
    painter->setBrush(QColor(235, 235, 235, 160));
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    painter->restore();
}

} // namespace

// The label over the canvas that shows the frames. Its timer runs only while
// it plays; each tick only looks a frame up in the render queue and paints
// it, and asks the queue for the one after.
class AnimationPlayer : public QLabel
{
public:
    AnimationPlayer(const PictureReader::GifFrames &frames, QSize pictureSize,
                    std::shared_ptr<const QByteArray> digest)
        : m_source(frames)
        , m_frames(frames.frameCount())
        , m_pictureSize(pictureSize)
        , m_digest(std::move(digest))
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_due = true;
            advance();
        });
        QObject::connect(&RenderQueue::instance(), &RenderQueue::ready, this,
                         [this](const QByteArray &key) {
                             if (m_playing && key == m_asked)
                                 advance();
                         });
    }
    ~AnimationPlayer() override { stop(); }

    void play()
    {
        if (m_playing || m_frames <= 0)
            return;
        m_playing = true;
        if (!m_decoder)
            m_decoder = std::make_shared<FrameDecoder>(m_source);
        m_due = true;
        advance();
    }

    void stop()
    {
        if (!m_playing)
            return;
        m_playing = false;
        m_due = false;
        m_timer.stop();
        m_asked.clear();
        // The work for a page the teacher has left is taken back, and the
        // decoder's full-size picture goes with the last job that holds it.
        RenderQueue::instance().dropGroup(group());
        m_decoder.reset();
        m_shown = QImage();
    }

    bool isPlaying() const { return m_playing; }
    int currentFrame() const { return m_current; }
    void setGroup(quintptr group) { m_group = group; }

    // The frame to draw: the one shown, or while stopped the last one shown
    // if the queue still holds it; null when there is none.
    QImage shownFrame() const
    {
        if (!m_shown.isNull())
            return m_shown;
        return m_shownKey.isEmpty() ? QImage() : RenderQueue::instance().find(m_shownKey);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setClipRegion(event->region());
        const QImage frame = shownFrame();
        if (frame.isNull()) {
            drawPlaceholder(&painter, contentsRect());
            return;
        }
        painter.drawImage(contentsRect(), frame);
    }

private:
    quintptr group() const { return m_group ? m_group : quintptr(this); }

    // Frames are made at the size shown: the label's, but never larger than
    // the picture itself or the canvas it lies on (only that much of it can
    // be seen); the label stretches them.
    QSize madeSize() const
    {
        QSize size = this->size().boundedTo(m_pictureSize);
        if (const QWidget *canvas = parentWidget())
            size = size.boundedTo(canvas->size().expandedTo(QSize(1, 1)));
        return size;
    }

    QByteArray keyOf(int frame, const QSize &size) const
    {
        return "gif:" + *m_digest + ':' + QByteArray::number(frame) + ':' + QByteArray::number(size.width())
            + 'x' + QByteArray::number(size.height());
    }

    // Asks the queue for a frame unless it is there or on its way; one frame
    // is asked for at a time, in order, so the decoder goes on where it was.
    void ask(int frame, const QSize &size)
    {
        const QByteArray key = keyOf(frame, size);
        m_asked = key;
        RenderQueue &queue = RenderQueue::instance();
        if (queue.contains(key))
            return;
        std::shared_ptr<FrameDecoder> decoder = m_decoder;
        queue.request(key,
                      [decoder, frame, size]() -> QImage {
                          int delay = 0;
                          const QImage full = decoder->frame(frame, &delay);
                          if (full.isNull())
                              return QImage();
                          QImage made = full.size() == size
                                            ? full
                                            : full.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                          made = made.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                          made.setText(QLatin1String(DelayText), QString::number(delay));
                          return made;
                      },
                      group());
    }

    // Shows the next frame once its time has come and it is ready.
    void advance()
    {
        if (!m_playing || !m_due)
            return;
        const QSize size = madeSize();
        if (size.isEmpty()) {
            m_timer.start(WaitPollMs);
            return;
        }
        RenderQueue &queue = RenderQueue::instance();
        for (int attempt = 0; attempt < 2; ++attempt) {
            const int next = (m_current < 0 || m_current + 1 >= m_frames) ? 0 : m_current + 1;
            const QByteArray key = keyOf(next, size);
            const QImage frame = queue.find(key);
            if (frame.isNull()) {
                if (queue.contains(key)) {
                    // A frame that could not be made ends the loop early; a
                    // picture without a first frame shows its placeholder.
                    if (next == 0) {
                        m_due = false;
                        return;
                    }
                    m_current = -1;
                    continue;
                }
                ask(next, size);
                m_timer.start(WaitPollMs);
                return;
            }
            m_current = next;
            m_shownKey = key;
            m_shown = frame;
            m_due = false;
            update();
            // A still picture has nothing to wait for.
            if (m_frames == 1)
                return;
            const int stated = frame.text(QLatin1String(DelayText)).toInt();
            m_timer.start(stated > 0 ? qMax(stated, ShortestDelayMs) : UnstatedDelayMs);
            ask(m_current + 1 >= m_frames ? 0 : m_current + 1, size);
            return;
        }
    }

    // Walked once, when the object was read; each play reads a copy.
    const PictureReader::GifFrames m_source;
    const int m_frames;
    const QSize m_pictureSize;
    std::shared_ptr<const QByteArray> m_digest;
    std::shared_ptr<FrameDecoder> m_decoder;
    QTimer m_timer;
    quintptr m_group = 0;
    bool m_playing = false;
    bool m_due = false;
    int m_current = -1;
    QByteArray m_asked;
    QByteArray m_shownKey;
    QImage m_shown;
};

int Animation::framesMade()
{
    return gFramesMade;
}

int Animation::framesMadeOnBoardThread()
{
    return gFramesMadeOnBoardThread;
}

Animation::Animation() = default;

Animation::Animation(QString path, float x, float y)
{
    m_visible = true;
    PictureReader::Kind kind = PictureReader::Kind::None;
    QByteArray bytes;
    m_status = PictureReader::readFile(path, &kind, &bytes);
    if (m_status == PictureReader::Status::Ok && kind != PictureReader::Kind::Gif)
        m_status = PictureReader::Status::Unreadable;
    PictureReader::Info info;
    if (m_status == PictureReader::Status::Ok) {
        info = PictureReader::inspect(bytes, kind);
        m_status = info.status;
    }
    // A file refused leaves the object without bytes; the inserting code says why.
    if (m_status == PictureReader::Status::Ok) {
        m_bytes = bytes;
        m_frames = info.frames;
        m_pictureSize = info.size;
        m_digest = digestOf(m_bytes);
    }
    buildPlayer();
    // The label takes the picture's size (a frame is composed on its whole
    // screen); a picture without frames gives an empty one.
    const QSize first = m_frames > 0 ? m_pictureSize : QSize(0, 0);
    placeLabel(int(x), int(y), first.width(), first.height());
    if (m_label && m_label->parentWidget())
        m_label->show();
    followVisibility();
}

Animation::~Animation()
{
    // The canvas may have gone first (a copy in the clipboard at exit); the
    // guarded pointer is then null and nothing is deleted twice.
    delete m_label.data();
}

void Animation::buildPlayer()
{
    // The label is a widget, and widgets live on the board's thread only. An
    // object read elsewhere (a template's first page, read and drawn by the
    // render queue) has none, and is drawn as an export draws it: a still of
    // the first frame, made on that thread.
    if (!RenderQueue::onBoardThread())
        return;
    // Only bytes that walked as a GIF within the bounds reach the decoder,
    // each frame's data cut where the frame is full, at every loop.
    const bool readable = m_status == PictureReader::Status::Ok;
    auto *label = new AnimationPlayer(PictureReader::GifFrames(readable ? m_bytes : QByteArray()), m_pictureSize,
                                      m_digest);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    MediaCanvas::adopt(label, this);
    if (QWidget *canvas = MediaCanvas::get()) {
        label->setParent(canvas);
        label->hide();
    }
    m_label = label;
}

QLabel *Animation::getFoLabel() const
{
    return m_label.data();
}

bool Animation::isPlaying() const
{
    return m_label && m_label->isPlaying();
}

int Animation::currentFrame() const
{
    return m_label ? m_label->currentFrame() : -1;
}

void Animation::setQueueGroup(quintptr group)
{
    if (m_label)
        m_label->setGroup(group);
}

void Animation::followVisibility()
{
    if (!m_label)
        return;
    // Frames are made and the timer runs only while the page is shown: the
    // label is on a canvas and the board has shown it.
    if (m_visible && !m_playWhenDrawn && m_label->parentWidget())
        m_label->play();
    else
        m_label->stop();
}

QRect Animation::labelRect() const
{
    return m_label ? m_label->geometry() : m_labelRect;
}

void Animation::placeLabel(int x, int y, int w, int h)
{
    m_labelRect = QRect(x, y, w, h);
    if (m_label)
        m_label->setGeometry(m_labelRect);
}

void Animation::setVisible(bool visible)
{
    m_visible = visible;
    if (visible)
        m_playWhenDrawn = false;
    if (m_label && m_label->parentWidget())
        m_label->setVisible(visible);
    followVisibility();
}

void Animation::setRect()
{
    const QRect r = labelRect();
    FMySizeRect1 = QRectF(r.left(), r.top(), r.width(), r.height());
}

QPointF Animation::getCenterPoint()
{
    return FMySizeRect1.center();
}

QRectF Animation::getOnDrawSizeRect()
{
    const QRect r = labelRect();
    return QRectF(r.left() - 10, r.top() - 10, r.width() + 40, r.height() + 40);
}

QRectF Animation::getDrawRegion()
{
    const QRect r = labelRect();
    return QRectF(r.left() - 5, r.top() - 5, r.width() + 30, r.height() + 30);
}

int Animation::getDragType(float x, float y)
{
    if (FbBackground)
        return DragNone;
    const QRect r = labelRect();
    const QRectF pop(r.left() + r.width(), r.top(), 20, 20);
    if (pop.contains(QPointF(x, y)))
        return DragPopIcon;
    if (FbLocked)
        return DragNone;
    QPainterPath circle;
    circle.addEllipse(QRectF(r.left() + r.width() + 5, r.top() + r.height() + 5, 20, 20));
    if (circle.contains(QPointF(x, y)))
        return DragScale;
    if (QRectF(r).contains(QPointF(x, y)))
        return DragMove;
    return DragNone;
}

void Animation::toMove(float dx, float dy)
{
    FMySizeRect1.translate(dx, dy);
    const QRect r = labelRect();
    if (QPoint(int(FMySizeRect1.x()), int(FMySizeRect1.y())) != r.topLeft())
        placeLabel(int(FMySizeRect1.x()), int(FMySizeRect1.y()), int(FMySizeRect1.width()),
                   int(FMySizeRect1.height()));
}

void Animation::toExtend(float dx, float dy)
{
    const float w = float(FMySizeRect1.width()) + dx;
    const float h = float(FMySizeRect1.height()) + dy;
    if (w < MinSide || h < MinSide)
        return;
    FMySizeRect1.setWidth(w);
    FMySizeRect1.setHeight(h);
    const QSize size{int(w), int(h)};
    if (size != labelRect().size()) {
        placeLabel(int(FMySizeRect1.x()), int(FMySizeRect1.y()), size.width(), size.height());
    }
}

void Animation::toRotate(float) {}

void Animation::toSelect(float x, float y)
{
    if (FbBackground)
        return;
    setSelected(labelRect().contains(QPoint(int(x), int(y))));
}

void Animation::toContain(QRectF r, QPointF p)
{
    if (FbBackground)
        return;
    QPainterPath path;
    path.addRect(QRectF(labelRect()));
    setSelected(path.contains(r) || path.contains(p));
}

void Animation::toSurround(QRectF r)
{
    if (FbBackground)
        return;
    const QRect l = labelRect();
    const QPointF corners[] = {QPointF(l.left(), l.top()), QPointF(l.left() + l.width(), l.top()),
                               QPointF(l.left(), l.top() + l.height()),
                               QPointF(l.left() + l.width(), l.top() + l.height())};
    int n = 0;
    for (const QPointF &c : corners)
        n += r.contains(c) ? 1 : 0;
    setSelected(n >= 2);
}

bool Animation::EraserPath(QPainterPath *eraser, bool partial)
{
    if (partial || FbBackground || !eraser)
        return false;
    return eraser->contains(FMySizeRect1);
}

void Animation::toDraw(QPainter *painter, bool withSelection, QBrush *)
{
    if (!painter)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF &r = FMySizeRect1;
    const QRect target(int(r.x()), int(r.y()), int(r.width()), int(r.height()));
    // The label, its frames and its play belong to the board's thread; a
    // page drawn on another (an export) shows the first frame, made there.
    const bool boardThread = RenderQueue::onBoardThread();
    if (boardThread && m_playWhenDrawn) {
        m_playWhenDrawn = false;
        followVisibility();
    }
    if (target.width() > 0 && target.height() > 0) {
        // On the board's thread only a frame the queue has made is drawn,
        // never one decoded here.
        QImage frame;
        if (!boardThread)
            frame = stillFrame(painter, target);
        else if (m_label)
            frame = m_label->shownFrame();
        if (frame.isNull() && boardThread && !isPlaying())
            frame = stillFrameWhenMade(painter, target);
        if (frame.isNull()) {
            drawPlaceholder(painter, target);
        } else {
            // Stretched while drawn, so only what lands on the page is computed.
            painter->save();
            painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter->drawImage(target, frame);
            painter->restore();
        }
    }
    if (boardThread && m_visible && m_label && m_label->parentWidget())
        m_label->show();
    if (FbSelected && withSelection) {
        painter->setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        painter->drawRect(QRectF(r.x() - 5, r.y() - 5, r.width() + 10, r.height() + 10));
        painter->drawEllipse(QRectF(r.x() + r.width() + 5, r.y() + r.height() + 5, 20, 20));
    }
}

std::shared_ptr<const QByteArray> Animation::digestOf(const QByteArray &bytes)
{
    return std::make_shared<const QByteArray>(
        bytes.isEmpty() ? QByteArray() : QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

bool Animation::stillFrameKey(QPainter *painter, const QRect &target, QByteArray *key,
                              RenderQueue::Job *job) const
{
    if (m_status != PictureReader::Status::Ok || m_frames <= 0 || m_bytes.isEmpty())
        return false;
    const QSize at =
        StoredPicture::sizeFor(m_pictureSize, StoredPicture::shownSize(painter, QSizeF(target.size())));
    *key = "gif-first:" + *m_digest + ':' + QByteArray::number(at.width()) + 'x' + QByteArray::number(at.height());
    *job = [bytes = m_bytes, at] { return PictureReader::decodeScaled(bytes, PictureReader::Kind::Gif, at); };
    return true;
}

QImage Animation::stillFrame(QPainter *painter, const QRect &target) const
{
    QByteArray key;
    RenderQueue::Job job;
    if (!stillFrameKey(painter, target, &key, &job))
        return QImage();
    return RenderQueue::instance().makeNow(key, job);
}

QImage Animation::stillFrameWhenMade(QPainter *painter, const QRect &target) const
{
    QByteArray key;
    RenderQueue::Job job;
    if (!stillFrameKey(painter, target, &key, &job))
        return QImage();
    RenderQueue &queue = RenderQueue::instance();
    const QImage made = queue.find(key);
    // Asked for only by a board canvas (a page's small picture, a
    // playback), which paints again when the queue has it.
    quintptr group = 0;
    if (made.isNull() && !queue.contains(key) && StoredPicture::deferred(&group)) {
        queue.request(key, std::move(job), group);
        StoredPicture::notePlaceholder();
    }
    return made;
}

void Animation::SaveToStream(QDataStream *stream)
{
    *stream << qint16(RecordId) << qint16(0);
    *stream << double(FMySizeRect1.x()) << double(FMySizeRect1.y()) << double(FMySizeRect1.width())
            << double(FMySizeRect1.height());
    *stream << FbBackground << FbLocked;
    *stream << qint32(m_bytes.size());
    stream->writeRawData(m_bytes.constData(), int(m_bytes.size()));
}

bool Animation::LoadFromStream(QDataStream *stream, float)
{
    double x = 0, y = 0, w = 0, h = 0;
    *stream >> x >> y >> w >> h;
    *stream >> FbBackground >> FbLocked;
    qint32 count = 0;
    *stream >> count;
    // The shown size is bounded as a framed figure's is; no tool makes a
    // negative one.
    if (!DocStream::ok(stream) || !DocStream::saneReal(x) || !DocStream::saneReal(y)
        || !DocStream::saneReal(w) || !DocStream::saneReal(h) || w < 0 || h < 0)
        return false;
    // A count that is negative or larger than what is left is damage.
    if (count < 0 || qint64(count) > DocStream::bytesLeft(stream))
        return false;
    QByteArray bytes(count, Qt::Uninitialized);
    if (count > 0 && stream->readRawData(bytes.data(), count) != count)
        return false;
    // A GIF beyond the bounds is damage. Bytes that are no GIF at all are
    // kept, so the object saves as it was read, but never decoded.
    const PictureReader::Info info = PictureReader::inspect(bytes, PictureReader::Kind::Gif);
    m_status = info.status;
    if (m_status == PictureReader::Status::TooCostly)
        return false;
    m_bytes = bytes;
    m_frames = m_status == PictureReader::Status::Ok ? info.frames : 0;
    m_pictureSize = m_status == PictureReader::Status::Ok ? info.size : QSize();
    m_digest = digestOf(m_bytes);
    // Kept as written, so that the object saves again as it was read.
    FMySizeRect1 = QRectF(x, y, w, h);
    delete m_label.data();
    buildPlayer();
    placeLabel(int(float(x)), int(float(y)), int(float(w)), int(float(h)));
    m_visible = false;
    if (m_label)
        m_label->hide();
    followVisibility();
    return DocStream::ok(stream);
}

FigureContainer *Animation::Clone()
{
    auto *copy = new Animation();
    copy->Copy(this);
    copy->m_bytes = m_bytes; // shared, not copied
    copy->m_status = m_status;
    copy->m_frames = m_frames;
    copy->m_pictureSize = m_pictureSize;
    copy->m_digest = m_digest;
    copy->m_playWhenDrawn = true;
    copy->buildPlayer();
    const QRect r = labelRect();
    copy->placeLabel(r.x(), r.y(), r.width(), r.height());
    // A copy plays from the first time it is drawn on its shown page: the
    // copies undo keeps are never drawn, and thirty hidden animations making
    // frames would hold the board busy.
    copy->m_visible = m_visible;
    return copy;
}

namespace {
FigureContainer *createAnimation()
{
    return new Animation();
}
FigureContainer *createFlash()
{
    return new FlashPlay();
}
FigureContainer *createAudioVideo()
{
    return new AudioVideoPlay();
}
void hideAnimation(FigureContainer *c)
{
    if (c && c->isAnimation())
        static_cast<Animation *>(c)->setVisible(false);
}
} // namespace

void registerMediaKinds()
{
    FigureFactory::registerContainer(Animation::RecordId, &createAnimation);
    FigureFactory::registerContainer(FlashPlay::RecordId, &createFlash);
    FigureFactory::registerContainer(AudioVideoPlay::RecordId, &createAudioVideo);
    CFileOpen::setAnimationHider(&hideAnimation);
}
