/*
 * Keeps a Flash, audio or video object on a page as a drawn placeholder picture, with a live
 * player widget that exists only while the object is shown. The picture is placed by position,
 * angle and scale, while the frame, its corners and its handles are stored separately in page
 * coordinates, so moving, turning and stretching must update both sets alike. setVisible creates,
 * places and deletes the player through the createPlayer and initPlayer of the two concrete
 * classes. Saving, loading and cloning carry the geometry and the path, not the player.
 */
#include "instruments/MediaPlay.h"

#include "document/DocStream.h"
#include "document/ResolvedFont.h"
#include "document/TCustomMath.h"
#include "instruments/MediaCanvas.h"
#include "instruments/MediaPlayers.h"
#include "services/FileUtility.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace {
constexpr float Pi = 3.14159265358979f;
// Serves in extendBounded as the limit for a frame side in page units and for a stretch factor
// alike.
constexpr float Tiny = 0.000001f;
// How often a drag that lands the width or height on zero is nudged by a
// further pixel; near a quarter turn a pixel hardly changes the width, so
// the nudging must stop somewhere.
constexpr int MaxExtendNesting = 4;

// Brings an angle in radians into the range from -Pi to Pi by whole turns: 4 becomes about -2.28,
// and Pi itself stays as it is.
float wrapAngle(float a)
{
    while (a > Pi)
        a -= 2 * Pi;
    while (a < -Pi)
        a += 2 * Pi;
    return a;
}

QPointF turned(QPointF p, QPointF c, float a)
{
    return TCustomMath::getPointRotate(p, c, a);
}
} // namespace

// The path is not known yet, so the picture has no defined pixels until LoadFromStream paints it
// or copyMediaState replaces it.
MediaPlay::MediaPlay(QSize placeholder) : m_placeholder(placeholder, QImage::Format_ARGB32) {}

MediaPlay::MediaPlay(QSize placeholder, QString path, float x, float y, int baselineLift)
    : m_path(path), m_placeholder(placeholder, QImage::Format_ARGB32), m_posX(x), m_posY(y)
{
    paintPlaceholder(baselineLift);
}

MediaPlay::~MediaPlay()
{
    // The canvas may have deleted the player already; the guard knows.
    delete m_player.data();
}

// Fills the placeholder with the stock picture, or a plain colour if that cannot be loaded, and
// writes the file name over it. baselineLift is the distance of the text's baseline from the lower
// edge.
void MediaPlay::paintPlaceholder(int baselineLift)
{
    const int W = m_placeholder.width(), H = m_placeholder.height();
    QPainter painter(&m_placeholder);
    const QImage picture(QStringLiteral(":/Other/FlashAndVideo.png"));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(255, 0, 0));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(15);
    ResolvedFont::setOn(&painter, font);
    if (!picture.isNull()) {
        painter.save();
        painter.scale(float(W) / float(picture.width()), float(H) / float(picture.height()));
        painter.drawImage(0, 0, picture);
        // Ends the scaling before the text is drawn, so that the name keeps its font size.
        painter.restore();
    } else {
        painter.fillRect(m_placeholder.rect(), QColor(236, 240, 241));
    }
    const QString name = FileUtility::getNameFromPath(m_path);
    const int width = QFontMetrics(ResolvedFont::of(font)).horizontalAdvance(name);
    // The name is centred and then moved 20 to the right: at W = 400 a name 100 wide starts at 150
    // + 20 = 170.
    painter.drawText(QPoint((W - width) / 2 + 20, H - baselineLift), name);
}

// Maps placeholder pixels to the page. Qt applies the last call first, so a point is scaled, then
// turned about the picture's top-left corner, then moved: with scale 2, no angle and position (10,
// 20), pixel (50, 50) lands on (110, 120).
QTransform MediaPlay::drawingTransform() const
{
    QTransform t;
    t.translate(m_posX, m_posY);
    t.rotate(m_angle * 180.0 / Pi);
    t.scale(m_scaleX, m_scaleY);
    return t;
}

QPolygonF MediaPlay::framePolygon() const
{
    return QPolygonF({m_corner[0], m_corner[1], m_corner[2], m_corner[3], m_corner[0]});
}

// Rebuilds the corners by turning the upright FMySizeRect1 about p by the whole m_angle, not by a
// step. They run top left, bottom left, bottom right, top right, and framePolygon joins them in
// that order.
void MediaPlay::SetCirclePoint(QPointF p)
{
    const QRectF &r = FMySizeRect1;
    const float x = float(r.x()), y = float(r.y()), w = float(r.width()), h = float(r.height());
    m_corner[0] = turned(QPointF(x, y), p, m_angle);
    m_corner[1] = turned(QPointF(x, float(y + h)), p, m_angle);
    m_corner[2] = turned(QPointF(float(x + w), float(y + h)), p, m_angle);
    m_corner[3] = turned(QPointF(float(x + w), y), p, m_angle);
}

// Lays the frame out at natural size with its top-left corner at the origin. A 400 by 300 object
// gets its centre at (200, 150), the rotate handle at (200, -25) and the scale handle at (420,
// 320). The handles are not turned, so this fits only an object with angle 0.
void MediaPlay::setRect()
{
    const int W = m_placeholder.width(), H = m_placeholder.height();
    FMySizeRect1 = QRectF(0, 0, W, H);
    FRoatePoint = QPointF(W / 2, -25);
    FExtendPoint = QPointF(W + 20, H + 20);
    FCenterPoint = QPointF(W / 2, H / 2);
    SetCirclePoint(QPointF(0, 0));
}

void MediaPlay::ReInit()
{
    m_posX = m_posY = 0;
    m_angle = 0;
    m_scaleX = m_scaleY = 1;
    // Has to come after the angle is cleared, because SetCirclePoint turns the corners by it.
    setRect();
}

QPointF MediaPlay::getCenterPoint()
{
    return FMySizeRect1.center();
}

// This rectangle stays upright whatever the angle: a rotation moves its top-left corner but never
// tilts its sides. The turned outline is in m_corner.
QRectF MediaPlay::getDrawRegion()
{
    return FMySizeRect1;
}

// Allows 12 on every side of each corner and handle, enough for the handle circles of radius 10
// with their pen.
QRectF MediaPlay::getOnDrawSizeRect()
{
    QRectF r;
    for (QPointF p : {m_corner[0], m_corner[1], m_corner[2], m_corner[3], FExtendPoint, FRoatePoint})
        r = r.isNull() ? QRectF(p.x() - 12, p.y() - 12, 24, 24) : r.united(QRectF(p.x() - 12, p.y() - 12, 24, 24));
    return r;
}

void MediaPlay::toDraw(QPainter *painter, bool withSelection, QBrush *)
{
    if (m_linkObject || !painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Combines with the transform already on the painter, so the page's own zoom or offset still
    // applies.
    painter->setTransform(drawingTransform(), true);
    painter->drawImage(0, 0, m_placeholder);
    // An image, not a pixmap: a page may be drawn off the board's thread (an export).
    const QImage badge(badgePicture());
    // A scale of zero would make the divisions below meaningless. For example, a badge 24 wide
    // takes 12 local units at scale 2, which is 24 again once drawn.
    if (!badge.isNull() && m_scaleX != 0 && m_scaleY != 0) {
        // The badge keeps its screen size whatever the scale; on an object
        // scaled down to almost nothing it is at most as large as the
        // placeholder (and its size stays a number an int can hold).
        const int bw = qRound(std::min(badge.width() / std::fabs(double(m_scaleX)), double(m_placeholder.width())));
        const int bh =
            qRound(std::min(badge.height() / std::fabs(double(m_scaleY)), double(m_placeholder.height())));
        painter->drawImage(QRect(0, m_placeholder.height() - bh, bw, bh), badge);
    }
    // The handles are stored in page coordinates, so the object's transform has to be gone before
    // they are drawn.
    painter->restore();
    if (FbSelected && withSelection) {
        painter->setPen(QPen(QBrush(Qt::black), 1.1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->drawEllipse(FRoatePoint, 10, 10);
        painter->drawEllipse(FExtendPoint, 10, 10);
        if (FbShowCenterPoint) {
            painter->setBrush(Qt::blue);
            painter->drawEllipse(FCenterPoint, 5, 5);
        }
    }
}

// The first match wins: badge, rotate handle, scale handle, then the frame. The small targets come
// first because the badge lies inside the frame and would otherwise count as a move.
int MediaPlay::getDragType(float x, float y)
{
    if (FbBackground || FbLocked)
        return DragNone;
    QTransform t;
    t.translate(m_posX, m_posY);
    t.rotate(m_angle * 180.0 / Pi);
    t.scale(m_scaleX < 0 ? -1 : 1, m_scaleY);
    // A vertical scale of zero leaves nothing to invert; the badge test is then skipped and the
    // handles and frame are still tried.
    bool invertible = false;
    const QPointF local = t.inverted(&invertible).map(QPointF(x, y));
    const int H = m_placeholder.height();
    if (invertible && QRectF(0, H - 24, 24, 24).contains(local))
        return badgeCode();
    const QPointF p(x, y);
    // The radius is the one toDraw uses for the handle circles, so change both together.
    auto inCircle = [p](QPointF c) { return QLineF(p, c).length() <= 10; };
    if (inCircle(FRoatePoint))
        return DragRotate;
    if (inCircle(FExtendPoint))
        return DragScale;
    if (framePolygon().containsPoint(p, Qt::OddEvenFill))
        return DragMove;
    return DragNone;
}

// Everything held in page coordinates has to shift together; a point left out would part the drawn
// picture from its frame or handles.
void MediaPlay::toMove(float dx, float dy)
{
    const QPointF d(dx, dy);
    m_posX += dx;
    m_posY += dy;
    FRoatePoint += d;
    FExtendPoint += d;
    FCenterPoint += d;
    for (QPointF &c : m_corner)
        c += d;
    FMySizeRect1.translate(d);
}

// Turns by a step in radians about FCenterPoint, which is why that point alone is not updated. The
// rectangle keeps its size and only its top-left corner travels, staying on corner 0, where
// extendBounded expects its pivot.
void MediaPlay::toRotate(float step)
{
    step = wrapAngle(step);
    m_angle = wrapAngle(m_angle + step);
    const QPointF c = FCenterPoint;
    const QPointF pos = turned(QPointF(m_posX, m_posY), c, step);
    m_posX = float(pos.x());
    m_posY = float(pos.y());
    FRoatePoint = turned(FRoatePoint, c, step);
    FExtendPoint = turned(FExtendPoint, c, step);
    for (QPointF &k : m_corner)
        k = turned(k, c, step);
    FMySizeRect1.moveTopLeft(turned(FMySizeRect1.topLeft(), c, step));
}

// Turns only the picture's position and angle about p. Frame and handles are left behind, so the
// caller has to bring them up to date.
void MediaPlay::toRotate_step(float a, QPointF p)
{
    a = wrapAngle(a);
    m_angle = wrapAngle(m_angle + a);
    const QPointF pos = turned(QPointF(m_posX, m_posY), p, a);
    m_posX = float(pos.x());
    m_posY = float(pos.y());
}

// Stretches the picture about p by following two points: its origin and the local point (50, 50).
// Both are scaled, the second is turned back, and their distance divided by 50 is the new scale.
// With p at the origin, no angle, scale 1 and kx = 2, the probe goes from 50 to 100 and m_scaleX
// becomes 2.
void MediaPlay::toExtend_step(float kx, float ky, QPointF p)
{
    const QPointF pos(m_posX, m_posY);
    const QPointF r = turned(pos + QPointF(50 * m_scaleX, 50 * m_scaleY), pos, m_angle);
    const QPointF newPos(p.x() + (pos.x() - p.x()) * kx, p.y() + (pos.y() - p.y()) * ky);
    m_posX = float(newPos.x());
    m_posY = float(newPos.y());
    const QPointF r1 = turned(QPointF(p.x() + (r.x() - p.x()) * kx, p.y() + (r.y() - p.y()) * ky),
                              newPos, -m_angle);
    m_scaleX = float((r1.x() - m_posX) / 50);
    m_scaleY = float((r1.y() - m_posY) / 50);
}

void MediaPlay::toExtend(float dx, float dy)
{
    extendBounded(dx, dy, 0);
}

void MediaPlay::extendBounded(float dx, float dy, int depth)
{
    const float s = std::sin(m_angle), c = std::cos(m_angle);
    // Turns the drag from page axes into the object's own: at a quarter turn (s = 1, c = 0) a drag
    // of 10 down the page widens the object by 10 and leaves its height alone.
    const float dW = c * dx + s * dy;
    const float dH = c * dy - s * dx;
    if (depth < MaxExtendNesting) {
        if (std::fabs(float(FMySizeRect1.width()) + dW) < Tiny)
            extendBounded(dx - 1, dy, depth + 1);
        if (std::fabs(float(FMySizeRect1.height()) + dH) < Tiny)
            extendBounded(dx, dy - 1, depth + 1);
    }
    const float w = float(FMySizeRect1.width()), h = float(FMySizeRect1.height());
    // The factors below divide by both sides.
    if (w == 0 || h == 0)
        return;
    // A width of 400 dragged by 100 gives 1.25. Dragged by -500 it gives -0.25: width and scale
    // turn negative and the picture is mirrored.
    const float kx = (w + dW) / w, ky = (h + dH) / h;
    // A factor of almost zero would flatten the picture to a scale that no later factor could
    // bring back, so the object is left as it is.
    if (std::fabs(kx) < Tiny || std::fabs(ky) < Tiny)
        return;
    // The top-left corner stays fixed while the object stretches.
    const QPointF P = FMySizeRect1.topLeft();
    const float angle = m_angle;
    // The picture is set upright, stretched and turned back, since stretching a tilted one along
    // the page axes would skew it. m_angle is restored by the third call, and the handle and
    // corner code below relies on that.
    toRotate_step(-angle, P);
    toExtend_step(kx, ky, P);
    toRotate_step(angle, P);
    FMySizeRect1.setWidth(w + dW);
    FMySizeRect1.setHeight(h + dH);
    const QRectF &r = FMySizeRect1;
    // Handles are placed anew from the rectangle rather than stretched, so their distances of 25
    // and 20 do not grow with the object.
    FRoatePoint = turned(QPointF(r.x() + r.width() / 2, r.y() - 25), P, m_angle);
    FExtendPoint = turned(QPointF(r.x() + r.width() + 20, r.y() + r.height() + 20), P, m_angle);
    // The centre is stretched like the picture, in the upright position, so it keeps its relative
    // place in the frame.
    QPointF centre = turned(FCenterPoint, P, -m_angle);
    centre = QPointF(P.x() + (centre.x() - P.x()) * kx, P.y() + (centre.y() - P.y()) * ky);
    FCenterPoint = turned(centre, P, m_angle);
    SetCirclePoint(P);
}

void MediaPlay::toSelect(float x, float y)
{
    if (FbBackground)
        return;
    setSelected(framePolygon().containsPoint(QPointF(x, y), Qt::OddEvenFill));
}

void MediaPlay::toContain(QRectF r, QPointF p)
{
    if (FbBackground)
        return;
    QPainterPath path;
    path.addPolygon(framePolygon());
    // Selected when the area r lies wholly inside the frame or the point p does.
    setSelected(path.contains(r) || path.contains(p));
}

void MediaPlay::toSurround(QRectF r)
{
    if (FbBackground) {
        setSelected(false);
        return;
    }
    int n = 0;
    for (const QPointF &c : m_corner)
        n += r.contains(c) ? 1 : 0;
    // Two of the four corners inside the area are enough, so an object need not be fully enclosed.
    setSelected(n >= 2);
}

// Media is erased whole or not at all: a partial eraser gets false, and otherwise the eraser has
// to cover the complete upright rectangle.
bool MediaPlay::EraserPath(QPainterPath *eraser, bool partial)
{
    if (partial || FbBackground || !eraser)
        return false;
    return eraser->contains(FMySizeRect1);
}

void MediaPlay::setVisible(bool visible, float, float)
{
    if (!visible) {
        // Hiding destroys the player instead of keeping it, so the next show builds and loads a
        // new one.
        delete m_player.data();
        m_player = nullptr;
        return;
    }
    if (!m_player) {
        QWidget *parent = m_linkObject ? nullptr : MediaCanvas::get();
        QWidget *player = createPlayer(parent);
        MediaCanvas::adopt(player, this);
        m_player = player;
        initPlayer(player);
    }
    const int W = m_placeholder.width(), H = m_placeholder.height();
    const int w = qRound(std::fabs(W * m_scaleX)), h = qRound(std::fabs(H * m_scaleY));
    // With a negative scale the position marks the right or lower edge, so the widget starts one
    // size earlier: position 500, W = 400 and scale -0.5 give w = 200 and left = 300. The angle
    // plays no part, as the widget stays upright.
    const int left = qRound(m_posX) - (m_scaleX < 0 ? w : 0);
    const int top = qRound(m_posY) - (m_scaleY < 0 ? h : 0);
    m_player->setGeometry(left, top, w, h);
    if (reloadsOnShow())
        initPlayer(m_player);
    // A link-mode player has no parent yet: the link frame that takes it in
    // shows it, so no bare window flashes up on the desktop first.
    if (m_player->parentWidget())
        m_player->show();
}

void MediaPlay::toSetPosAndSize(int x, int y, int width, int height)
{
    if (m_player)
        m_player->setGeometry(x, y, width, height);
}

// Does nothing while no player exists. Qt hides a widget whose parent changes, so it has to be
// shown again afterwards; the new parent may also delete it, which m_player notices.
void MediaPlay::toSetParent(QWidget *parent)
{
    if (m_player)
        m_player->setParent(parent);
}

// The order and types written here must match LoadFromStream. That method starts at the position,
// so its caller has already consumed the record id and the qint16 after it.
void MediaPlay::SaveToStream(QDataStream *stream)
{
    *stream << recordId() << qint16(0);
    *stream << double(m_posX) << double(m_posY) << double(m_angle) << double(m_scaleX)
            << double(m_scaleY);
    for (const QPointF &c : m_corner)
        *stream << c;
    *stream << FRoatePoint << FExtendPoint << FCenterPoint << FMySizeRect1 << m_path;
}

// Reads everything into locals and assigns only after all checks have passed, so a failed load
// leaves the object as it was. The values are checked as doubles, before they are narrowed to
// float.
bool MediaPlay::LoadFromStream(QDataStream *stream, float)
{
    double x = 0, y = 0, a = 0, sx = 1, sy = 1;
    *stream >> x >> y >> a >> sx >> sy;
    QPointF corners[4], rotate, extend, centre;
    QRectF rect;
    for (QPointF &c : corners)
        *stream >> c;
    QString path;
    *stream >> rotate >> extend >> centre >> rect >> path;
    if (!DocStream::ok(stream))
        return false;
    for (double v : {x, y, a, sx, sy, rect.x(), rect.y(), rect.width(), rect.height()})
        if (!DocStream::saneReal(v))
            return false;
    // The placeholder as drawn is bounded like any framed figure's size: no
    // handle makes it millions of pixels wide, and painting it so took seconds.
    if (!DocStream::saneReal(m_placeholder.width() * sx) || !DocStream::saneReal(m_placeholder.height() * sy))
        return false;
    // The frame's corners and handles are drawn and hit-tested like any
    // container's, and bounded like them.
    for (const QPointF &p : {corners[0], corners[1], corners[2], corners[3], rotate, extend, centre})
        if (!DocStream::saneReal(p.x()) || !DocStream::saneReal(p.y()))
            return false;
    m_posX = float(x);
    m_posY = float(y);
    m_angle = float(a);
    m_scaleX = float(sx);
    m_scaleY = float(sy);
    for (int i = 0; i < 4; ++i)
        m_corner[i] = corners[i];
    FRoatePoint = rotate;
    FExtendPoint = extend;
    FCenterPoint = centre;
    FMySizeRect1 = rect;
    m_path = path;
    // The file name is drawn into the picture, so it can be painted only once the path is known.
    paintPlaceholder(30);
    return true;
}

// The live player is not copied: each object deletes its own, and the copy gets one from
// setVisible when it needs it.
void MediaPlay::copyMediaState(const MediaPlay *source)
{
    Copy(const_cast<MediaPlay *>(source));
    m_posX = source->m_posX;
    m_posY = source->m_posY;
    m_angle = source->m_angle;
    m_scaleX = source->m_scaleX;
    m_scaleY = source->m_scaleY;
    for (int i = 0; i < 4; ++i)
        m_corner[i] = source->m_corner[i];
    m_path = source->m_path;
    // The same picture, shared: undo copies every object at each change.
    m_placeholder = source->m_placeholder;
}

// --- Flash

FlashPlay::FlashPlay() : MediaPlay(QSize(300, 200)) {}

FlashPlay::FlashPlay(QString path, float x, float y) : MediaPlay(QSize(300, 200), path, x, y, 20) {}

FigureContainer *FlashPlay::Clone()
{
    auto *copy = new FlashPlay();
    copy->copyMediaState(this);
    return copy;
}

// Without a live player the cast gives null and the answer is false.
bool FlashPlay::isMouseIn() const
{
    auto *p = qobject_cast<FlashPlayer *>(m_player.data());
    return p && p->isMouseIn();
}

QWidget *FlashPlay::createPlayer(QWidget *parent)
{
    auto *p = new FlashPlayer(parent);
    // No parent means link mode. setVisible passes none for a link object, and also when no main
    // canvas has been set.
    if (!parent)
        p->setbLink(true);
    return p;
}

void FlashPlay::initPlayer(QWidget *player)
{
    // The unchecked cast holds because setVisible passes only the widget that createPlayer made.
    static_cast<FlashPlayer *>(player)->Init(m_path);
}

// --- audio and video

AudioVideoPlay::AudioVideoPlay() : MediaPlay(QSize(400, 300)) {}

AudioVideoPlay::AudioVideoPlay(QString path, float x, float y) : MediaPlay(QSize(400, 300), path, x, y, 30) {}

FigureContainer *AudioVideoPlay::Clone()
{
    auto *copy = new AudioVideoPlay();
    copy->copyMediaState(this);
    return copy;
}

// Only an existing player has texts to refresh; with none, this does nothing.
void AudioVideoPlay::LoadLanguage()
{
    if (auto *p = qobject_cast<Player *>(m_player.data()))
        p->LoadLanguage();
}

QWidget *AudioVideoPlay::createPlayer(QWidget *parent)
{
    auto *p = new Player(parent);
    if (!parent)
        p->setbLink(true);
    return p;
}

// Like its Flash counterpart, relies on createPlayer having made a Player; change the two
// together.
void AudioVideoPlay::initPlayer(QWidget *player)
{
    static_cast<Player *>(player)->Init(m_path);
}
