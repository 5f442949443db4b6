#include "instruments/Animation.h"

#include "document/CFileOpen.h"
#include "document/DocStream.h"
#include "document/FigureFactory.h"
#include "document/PictureReader.h"
#include "instruments/MediaCanvas.h"
#include "instruments/MediaPlay.h"
#include "services/FileUtility.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QVariant>

std::function<QWidget *()> MediaCanvas::mainCanvas;

static const char *const OwnerProperty = "lumentaMediaOwner";

void MediaCanvas::adopt(QWidget *widget, FigureContainer *owner)
{
    widget->setProperty(OwnerProperty, QVariant::fromValue(quintptr(owner)));
}

static void setMediaVisible(FigureContainer *c, bool visible)
{
    if (c->isAnimation())
        static_cast<Animation *>(c)->setVisible(visible);
    else if ((c->isAudioVideo() || c->isFlash()) && !visible)
        // Players open only on a click of their badge; a page shown opens none.
        static_cast<MediaPlay *>(c)->setVisible(false, 0, 0);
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
    for (FigureContainer *c : *list)
        setMediaVisible(c, visible);
}

namespace {

// Plays the movie stretched over the label. The frames stay at the picture's
// own size and only the part of the label on screen is painted: a movie
// scaled to a huge object would decode every frame at that size.
class AnimationLabel : public QLabel
{
public:
    AnimationLabel() { setScaledContents(true); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QMovie *shown = movie();
        if (!shown)
            return;
        const QPixmap frame = shown->currentPixmap();
        if (frame.isNull())
            return;
        QPainter painter(this);
        painter.setClipRegion(event->region());
        painter.drawPixmap(contentsRect(), frame);
    }
};

} // namespace

Animation::Animation() = default;

Animation::Animation(QString path, float x, float y)
{
    m_visible = true;
    PictureReader::Kind kind = PictureReader::Kind::None;
    QByteArray bytes;
    m_status = PictureReader::readFile(path, &kind, &bytes);
    if (m_status == PictureReader::Status::Ok)
        m_status = kind == PictureReader::Kind::Gif ? PictureReader::inspect(bytes, kind).status
                                                    : PictureReader::Status::Unreadable;
    // A file refused leaves the object without bytes; the inserting code says why.
    if (m_status == PictureReader::Status::Ok)
        m_bytes = bytes;
    buildPlayer();
    QMovie *movie = getMovie();
    const QSize first = movie ? movie->currentImage().size() : QSize();
    placeLabel(int(x), int(y), first.width(), first.height());
    if (m_label && m_label->parentWidget())
        m_label->show();
}

Animation::~Animation()
{
    // The canvas may have gone first (a copy in the clipboard at exit); the
    // guarded pointer is then null and nothing is deleted twice.
    delete m_label.data();
}

void Animation::buildPlayer()
{
    auto *label = new AnimationLabel;
    // Only bytes that walked as a GIF within the bounds reach the decoder, each
    // frame's data cut where the frame is full, at every loop.
    QMovie *movie = PictureReader::movie(m_status == PictureReader::Status::Ok ? m_bytes : QByteArray(), label);
    label->setMovie(movie);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    MediaCanvas::adopt(label, this);
    if (QWidget *canvas = MediaCanvas::get()) {
        label->setParent(canvas);
        label->hide();
    }
    m_label = label;
    if (!m_playWhenDrawn)
        movie->start();
}

QMovie *Animation::getMovie() const
{
    return m_label ? m_label->movie() : nullptr;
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
    if (m_label && m_label->parentWidget())
        m_label->setVisible(visible);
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
    if (QMovie *movie = getMovie()) {
        if (m_playWhenDrawn) {
            m_playWhenDrawn = false;
            movie->start();
        }
        const QImage frame = movie->currentImage();
        // Stretched while drawn, so only what lands on the page is computed.
        if (!frame.isNull() && int(r.width()) > 0 && int(r.height()) > 0) {
            painter->save();
            painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter->drawImage(QRect(int(r.x()), int(r.y()), int(r.width()), int(r.height())), frame);
            painter->restore();
        }
    }
    if (m_visible && m_label && m_label->parentWidget())
        m_label->show();
    if (FbSelected && withSelection) {
        painter->setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        painter->drawRect(QRectF(r.x() - 5, r.y() - 5, r.width() + 10, r.height() + 10));
        painter->drawEllipse(QRectF(r.x() + r.width() + 5, r.y() + r.height() + 5, 20, 20));
    }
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
    m_status = PictureReader::inspect(bytes, PictureReader::Kind::Gif).status;
    if (m_status == PictureReader::Status::TooCostly)
        return false;
    m_bytes = bytes;
    // Kept as written, so that the object saves again as it was read.
    FMySizeRect1 = QRectF(x, y, w, h);
    delete m_label.data();
    buildPlayer();
    placeLabel(int(float(x)), int(float(y)), int(float(w)), int(float(h)));
    m_visible = false;
    if (m_label)
        m_label->hide();
    return DocStream::ok(stream);
}

FigureContainer *Animation::Clone()
{
    auto *copy = new Animation();
    copy->Copy(this);
    copy->m_bytes = m_bytes; // shared, not copied
    copy->m_status = m_status;
    copy->m_playWhenDrawn = true;
    copy->buildPlayer();
    const QRect r = labelRect();
    copy->placeLabel(r.x(), r.y(), r.width(), r.height());
    // A copy plays from the first time it is drawn: the copies undo keeps
    // are never drawn, and thirty hidden movies decoding frames would hold
    // the board busy.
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
