#include "classroom/CSpotLight.h"

#include "classroom/DesktopGrab.h"
#include "classroom/GroupBox.h"
#include "classroom/ScreenToolTexts.h"
#include "classroom/Slider.h"
#include "services/OSInfo.h"
#include "services/SafeSaveFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QSlider>
#include <cmath>

namespace {
const QString kGroup = QStringLiteral("spotlight/");
const QColor kRing(64, 0, 128);

int truncTo(double v)
{
    return int(std::trunc(v));
}

// An edge given as left/top/right/bottom doubles; QRectF keeps them as such.
QRectF edges(double l, double t, double r, double b)
{
    return QRectF(QPointF(l, t), QPointF(r, b));
}

QRect truncated(const QRectF &r)
{
    return QRect(QPoint(truncTo(r.left()), truncTo(r.top())), QPoint(truncTo(r.right()), truncTo(r.bottom())));
}

QPolygon star(const QRect &r)
{
    const int l = r.left(), t = r.top(), b = r.bottom(), rr = r.right();
    const int w = rr + 1 - l, h = b + 1 - t;
    const int y36 = truncTo(t + 0.36 * h);
    return QPolygon(QList<QPoint>{QPoint(l + w / 2, t), QPoint(l + w / 3, y36), QPoint(l, y36),
                     QPoint(l + w / 4, t + (14 * h) / 24), QPoint(truncTo(l + 0.19 * w), b + 1),
                     QPoint(l + w / 2, t + (18 * h) / 24), QPoint(truncTo(l + 0.81 * w), b + 1),
                     QPoint(l + (3 * w) / 4, t + (14 * h) / 24), QPoint(rr + 1, y36),
                     QPoint(l + (2 * w) / 3, y36)});
}

QRegion polygonRegion(const QPolygon &p)
{
    return QRegion(p, Qt::OddEvenFill);
}

QRegion ellipse(const QRect &b)
{
    const int cx = (b.left() + b.right()) / 2, cy = (b.top() + b.bottom()) / 2;
    const int w = b.right() - b.left() + 1, h = b.bottom() - b.top() + 1;
    return QRegion(cx - w / 2, cy - h / 2, w, h, QRegion::Ellipse);
}

QPolygon rhombus(const QRect &b)
{
    const int cx = (b.left() + b.right()) / 2, cy = (b.top() + b.bottom()) / 2;
    return QPolygon(QList<QPoint>{QPoint(cx, b.top()), QPoint(b.left(), cy), QPoint(cx, b.bottom()), QPoint(b.right(), cy)});
}

QPolygon pentagon(const QRect &b)
{
    const int cx = (b.left() + b.right()) / 2, cy = (b.top() + b.bottom()) / 2;
    return QPolygon(QList<QPoint>{QPoint(cx, b.top()), QPoint(b.left(), cy), QPoint(b.left() + 50, b.bottom()),
                     QPoint(b.right() - 50, b.bottom()), QPoint(b.right(), cy)});
}
} // namespace

CSpotLight::CSpotLight(QWidget *parent) : ScreenOverlay(parent)
{
    m_opacity = 0.99;
    m_pressed = false;
    // Flags and attributes before the first showing: changed while shown,
    // the toolkit would hide the window again.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(DesktopGrab::desktopRect());
}

CSpotLight::~CSpotLight()
{
    if (m_settings)
        writeSettings();
    delete m_settings;
}

void CSpotLight::defaultHole()
{
    const int cx = width() / 2, cy = height() / 2;
    m_inner = edges(cx - 190, cy - 190, cx + 190, cy + 190);
    m_outer = edges(cx - 200, cy - 200, cx + 200, cy + 200);
    m_innerBounds = truncated(m_inner);
    m_outerBounds = truncated(m_outer);
    m_paintedBounds = m_outerBounds;
}

void CSpotLight::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setWindowState(windowState() | Qt::WindowFullScreen);
    makeButtonBox()->setGeometry(width() - 41, height() - 21, 41, 21);
    m_box->show();
    m_brush = QBrush(QColor(0, 0, 64));
    setAttribute(Qt::WA_MouseTracking);
    setCursor(Qt::SizeAllCursor);
    m_shape = Circle;
    m_doubleClicks = 0;
    setWindowOpacity(1.0);
    defaultHole();
    if (!m_settings)
        m_settings = ScreenToolTexts::openAppSettings(QStringLiteral("SystemSetting.cof"));
    readSettings();
    m_picture = QImage(size(), QImage::Format_ARGB32);
    m_picture.fill(0xFFFFFFFF);
    if (!m_picturePath.isEmpty())
        processingImage(m_picturePath);
}

void CSpotLight::readSettings()
{
    if (m_settings->contains(kGroup + QStringLiteral("currentshape")))
        m_shape = qBound(0, m_settings->value(kGroup + QStringLiteral("currentshape")).toInt(), 5);
    if (m_settings->contains(kGroup + QStringLiteral("backgroundcolorvalue")))
        m_brush = QBrush(QColor(m_settings->value(kGroup + QStringLiteral("backgroundcolorvalue")).toString()));
    setWindowOpacity(m_settings->value(kGroup + QStringLiteral("clarityvalue"), 1.0).toDouble());
    m_picturePath = m_settings->value(kGroup + QStringLiteral("backgroundpicturevalue"), QString()).toString();
}

void CSpotLight::writeSettings()
{
    // Through the safe save: the other groups of the shared settings file
    // survive, and a failed write leaves the file as it was.
    SafeSaveFile::saveSettings(m_settings->fileName(), [&](QSettings &ini) {
        ini.setValue(kGroup + QStringLiteral("currentshape"), m_shape);
        ini.setValue(kGroup + QStringLiteral("backgroundcolorvalue"), m_brush.color().name());
        ini.setValue(kGroup + QStringLiteral("clarityvalue"), windowOpacity());
        ini.setValue(kGroup + QStringLiteral("backgroundpicturevalue"), m_picturePath);
        ini.setValue(kGroup + QStringLiteral("flagvalue"), true);
    });
}

void CSpotLight::setTypeSize()
{
    const QRect ib = m_innerBounds, ob = m_outerBounds;
    // Horizontal axis.
    double il = m_inner.left(), ir = m_inner.right(), ol = m_outer.left(), orr = m_outer.right();
    if (orr - ol <= 200) {
        const int c1 = (ib.left() + ib.right()) / 2, c2 = (ob.left() + ob.right()) / 2;
        il = c1 - 100, ir = c1 + 100, ol = c2 - 110, orr = c2 + 110;
    }
    if (orr - ol >= 600) {
        const int c1 = (ib.left() + ib.right()) / 2, c2 = (ob.left() + ob.right()) / 2;
        const int h1 = (ib.right() - ib.left() + 1) / 2, h2 = (ob.right() - ob.left() + 1) / 2;
        il = c1 - h1, ir = c1 + h1, ol = c2 - h2, orr = c2 + h2;
    }
    // Vertical axis.
    double it = m_inner.top(), ibt = m_inner.bottom(), ot = m_outer.top(), obt = m_outer.bottom();
    if (obt - ot <= 200) {
        const int c1 = (ib.top() + ib.bottom()) / 2, c2 = (ob.top() + ob.bottom()) / 2;
        it = c1 - 100, ibt = c1 + 100, ot = c2 - 110, obt = c2 + 110;
    }
    if (obt - ot >= 600) {
        const int c1 = (ib.top() + ib.bottom()) / 2, c2 = (ob.top() + ob.bottom()) / 2;
        const int h1 = (ib.bottom() - ib.top() + 1) / 2, h2 = (ob.bottom() - ob.top() + 1) / 2;
        it = c1 - h1, ibt = c1 + h1, ot = c2 - h2, obt = c2 + h2;
    }
    m_inner = edges(il, it, ir, ibt);
    m_outer = edges(ol, ot, orr, obt);
    m_innerBounds = truncated(m_inner);
    m_outerBounds = truncated(m_outer);
    m_paintedBounds = m_outerBounds;
}

CSpotLight::Outline CSpotLight::outline(int shape, const QRect &in, const QRect &out, const QRectF &o)
{
    Outline r;
    r.painted = out;
    QRegion inner, outer;
    switch (shape) {
    case Circle:
        inner = ellipse(in);
        outer = ellipse(out);
        break;
    case Square:
        inner = QRegion(in);
        outer = QRegion(out);
        break;
    case Rhombus:
        inner = polygonRegion(rhombus(in));
        outer = polygonRegion(rhombus(out));
        break;
    case Pentagon:
        inner = polygonRegion(pentagon(in));
        outer = polygonRegion(pentagon(out));
        break;
    case Triangle: {
        const int L = in.left(), T = in.top(), R = in.right(), B = in.bottom();
        const int cx = (L + R) / 2, cy = (T + B) / 2;
        inner = polygonRegion(QPolygon(QList<QPoint>{QPoint(cx, T), QPoint(L, B), QPoint(R, B)}));
        int t2 = truncTo(o.top() - 5), b2 = truncTo(o.bottom() + 5), l2 = truncTo(o.left() - 5), r2 = truncTo(o.right() + 5);
        const int cy2 = (t2 + b2) / 2, h2 = b2 - cy2;
        const int cx2 = (l2 + r2) / 2, w2 = cx2 - l2;
        const double rOut = double(w2) / h2;
        const double rIn = B == cy ? rOut : double(cx - L) / (B - cy);
        if (rIn >= rOut) {
            l2 = truncTo(cx - rIn * h2 - 5);
            r2 = truncTo(cx + rIn * h2 + 5);
        } else {
            t2 = truncTo(o.top() - 10);
            b2 = truncTo(o.bottom() + 10);
            l2 = truncTo(cx - rIn * h2 - 10);
            r2 = truncTo(cx + rIn * h2 + 10);
        }
        outer = polygonRegion(QPolygon(QList<QPoint>{QPoint((l2 + r2) / 2, t2), QPoint(l2, b2), QPoint(r2, b2)}));
        r.painted = QRect(QPoint(l2, t2), QPoint(r2, b2));
        break;
    }
    case Star:
    default:
        r.painted = QRect(QPoint(truncTo(o.left() - 10), truncTo(o.top() - 10)),
                          QPoint(truncTo(o.right() + 10), truncTo(o.bottom() + 10)));
        inner = polygonRegion(star(in));
        outer = polygonRegion(star(r.painted));
        break;
    }
    r.hole = inner;
    r.ring = outer.xored(inner);
    return r;
}

void CSpotLight::updateHole()
{
    setTypeSize();
    const Outline o = outline(m_shape, m_innerBounds, m_outerBounds, m_outer);
    m_paintedBounds = o.painted;
    m_hole = o.hole;
    m_rings[m_shape] = o.ring;
}

void CSpotLight::paintEvent(QPaintEvent *)
{
    updateHole();
    Outline o;
    o.hole = m_hole;
    o.ring = m_rings[m_shape];
    const QRegion screen(0, 0, width(), height());
    QPainter painter(this);
    if (m_picturePath.isEmpty()) {
        painter.setClipRegion(screen.subtracted(o.hole));
        painter.fillRect(rect(), m_brush);
        painter.setClipRegion(o.ring);
        painter.fillRect(rect(), kRing);
    } else {
        QImage copy = m_picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        {
            QPainter p(&copy);
            p.setClipRegion(o.ring);
            p.fillRect(copy.rect(), kRing);
            p.setClipRegion(o.hole);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.fillRect(copy.rect(), Qt::transparent);
        }
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, copy);
    }
}

void CSpotLight::maskWithoutCompositing()
{
    if (OSInfo::isCompositeRun())
        return;
    const QRegion screen(0, 0, width(), height());
    setMask(screen.xored(m_hole).united(m_box ? m_box->geometry() : QRect()));
}

void CSpotLight::toMustOneRepaint()
{
    if (OSInfo::isCompositeRun())
        return;
    // The hole is worked out here rather than taken from the last paint,
    // which may not have happened yet on a window just shown.
    updateHole();
    repaint();
    maskWithoutCompositing();
}

void CSpotLight::setShape(int shape)
{
    m_shape = shape;
    clearMask();
    update();
    toMustOneRepaint();
}

void CSpotLight::mouseDoubleClickEvent(QMouseEvent *)
{
    m_doubleClicks = (m_doubleClicks + 1) % 6;
    m_shape = m_doubleClicks;
    clearMask();
    update();
    toMustOneRepaint();
}

void CSpotLight::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_press = event->position().toPoint();
    m_borderPress = m_rings[m_shape].contains(m_press);
    m_innerAtPress = m_inner;
    m_outerAtPress = m_outer;
}

void CSpotLight::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    setCursorShape(p);
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    const double dx = p.x() - m_press.x(), dy = p.y() - m_press.y();
    auto apply = [](const QRectF &s, double l, double t, double r, double b) {
        return edges(s.left() + l, s.top() + t, s.right() + r, s.bottom() + b);
    };
    if (!m_borderPress) {
        m_inner = apply(m_innerAtPress, dx, dy, dx, dy);
        m_outer = apply(m_outerAtPress, dx, dy, dx, dy);
    } else {
        const int cx = (m_outerBounds.left() + m_outerBounds.right()) / 2;
        const int cy = (m_outerBounds.top() + m_outerBounds.bottom()) / 2;
        const int sx = m_press.x() < cx ? -1 : 1, sy = m_press.y() < cy ? -1 : 1;
        if (m_shape == Star) {
            const double g = sx * dx + sy * dy;
            m_inner = apply(m_innerAtPress, -g, -g, g, g);
            m_outer = apply(m_outerAtPress, -g, -g, g, g);
        } else {
            const double gx = sx * dx, gy = sy * dy;
            m_inner = apply(m_innerAtPress, -gx, -gy, gx, gy);
            m_outer = apply(m_outerAtPress, -gx, -gy, gx, gy);
        }
    }
    setscope();
    const int grow = (m_shape == Triangle || m_shape == Star) ? 10 : 0;
    QRect area = truncated(m_outer.adjusted(-grow, -grow, grow, grow)).united(m_paintedBounds);
    clearMask();
    update(area);
    if (!OSInfo::isCompositeRun()) {
        updateHole();
        maskWithoutCompositing();
    }
}

void CSpotLight::setscope()
{
    const int SW = width(), SH = height();
    auto axis = [](double &il, double &ir, double &ol, double &orr, int limit) {
        const int hx = (truncTo(ir) + 1 - truncTo(il)) / 2, ox = (truncTo(orr) + 1 - truncTo(ol)) / 2;
        const int s = truncTo(ol) + truncTo(orr);
        if (s <= 1) {
            il = -hx, ir = hx, ol = -ox, orr = ox;
        } else if (s / 2 >= limit) {
            il = limit - hx, ir = limit + hx, ol = limit - ox, orr = limit + ox;
        }
    };
    double il = m_inner.left(), ir = m_inner.right(), ol = m_outer.left(), orr = m_outer.right();
    double it = m_inner.top(), ib = m_inner.bottom(), ot = m_outer.top(), ob = m_outer.bottom();
    axis(il, ir, ol, orr, SW);
    axis(it, ib, ot, ob, SH);
    m_inner = edges(il, it, ir, ib);
    m_outer = edges(ol, ot, orr, ob);
}

void CSpotLight::setCursorShape(const QPoint &p)
{
    const int cx = (m_outerBounds.left() + m_outerBounds.right()) / 2;
    const int cy = (m_outerBounds.top() + m_outerBounds.bottom()) / 2;
    const int mx = (m_innerBounds.left() + m_innerBounds.right()) / 2;
    const int my = (m_innerBounds.top() + m_innerBounds.bottom()) / 2;
    const bool left = p.x() < cx, right = p.x() > cx, above = p.y() < cy, below = p.y() > cy;
    bool onAny = false;
    for (const QRegion &r : m_rings)
        onAny = onAny || r.contains(p);
    if (!onAny) {
        setCursor(m_pressed ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    if (!m_rings[m_shape].contains(p))
        return;
    if (m_shape == Square) {
        const int L = m_innerBounds.left(), T = m_innerBounds.top(), R = m_innerBounds.right(),
                  B = m_innerBounds.bottom();
        const int x = p.x(), y = p.y();
        if (x <= L || x >= R)
            setCursor(Qt::SizeHorCursor);
        if (y <= T && x >= L + 5 && x <= L + 20)
            setCursor(Qt::SizeFDiagCursor);
        if (y >= B && x >= R - 20 && x <= R - 5)
            setCursor(Qt::SizeFDiagCursor);
        if (y <= T && x >= R - 20 && x <= R - 5)
            setCursor(Qt::SizeBDiagCursor);
        if (y >= B && x >= L + 5 && x <= L + 20)
            setCursor(Qt::SizeBDiagCursor);
        if ((y <= T || y >= B) && x > L + 20 && x < R - 20)
            setCursor(Qt::SizeVerCursor);
        return;
    }
    if ((left && below) || (right && above))
        setCursor(Qt::SizeBDiagCursor);
    if ((left && above) || (right && below))
        setCursor(Qt::SizeFDiagCursor);
    const bool rhombusShape = m_shape == Rhombus;
    if (p.x() == mx)
        setCursor(rhombusShape ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    if (p.y() == my)
        setCursor(rhombusShape ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void CSpotLight::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
    setCursor(Qt::ArrowCursor);
}

void CSpotLight::setCoverColour(const QColor &colour)
{
    m_brush = QBrush(colour);
    m_picturePath.clear();
    update();
}

void CSpotLight::setunclarity()
{
    setOpacity(0.99);
    m_slider->sliderbox->setValue(100);
}

void CSpotLight::processingImage(const QString &path)
{
    m_picture.fill(0xFFFFFFFF);
    // Decoded once, for the whole desktop: every opening of the spotlight
    // paints it again, and the file is read again only when it is another or
    // has changed.
    const QFileInfo file(path);
    const QString key = path + QLatin1Char('\n') + QString::number(file.size()) + QLatin1Char('\n')
        + QString::number(file.lastModified().toMSecsSinceEpoch());
    if (key != m_decodedKey) {
        m_decoded = readCoverPicture(path, DesktopGrab::desktopRect().size());
        ++m_pictureDecodes;
        // A refused picture is said once, not at every opening.
        m_decodedKey = key;
    }
    if (m_decoded.isNull() || m_picture.isNull())
        return;
    QPainter p(&m_picture);
    p.drawImage(0, 0, m_decoded.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void CSpotLight::backgroundpicture()
{
    m_picturePath = askPicturePath();
    if (!m_picturePath.isEmpty() && QFileInfo::exists(m_picturePath)) {
        m_decodedKey.clear(); // chosen again: read again
        processingImage(m_picturePath);
        if (m_decoded.isNull())
            m_picturePath.clear(); // refused: the cover keeps its colour
        update();
    }
}

void CSpotLight::setdefault()
{
    m_picturePath.clear();
    m_brush = QBrush(QColor(0, 0, 64));
    m_shape = Circle;
    setWindowOpacity(0.99);
    clearMask();
    defaultHole();
    update();
    toMustOneRepaint();
}

void CSpotLight::buildMenu(QMenu *menu)
{
    auto spot = [](const char *key) { return ScreenToolTexts::text(QStringLiteral("spotlight"), QLatin1String(key)); };
    addColourMenu(menu, spot("backcolor"),
                  {[this] { setblank(); }, [this] { setblue(); }, [this] { setgray(); }, QColor(Qt::blue), QString()});
    addClarityMenu(menu, [this] { setunclarity(); });
    QMenu *shapes = menu->addMenu(spot("shape"));
    connect(shapes->addAction(spot("circle")), &QAction::triggered, this, &CSpotLight::setcircle);
    connect(shapes->addAction(spot("trigon")), &QAction::triggered, this, &CSpotLight::settrigon);
    connect(shapes->addAction(spot("square")), &QAction::triggered, this, &CSpotLight::setsquare);
    connect(shapes->addAction(spot("rhombus")), &QAction::triggered, this, &CSpotLight::setrhombus);
    connect(shapes->addAction(spot("pentagon")), &QAction::triggered, this, &CSpotLight::setpentagon);
    connect(shapes->addAction(spot("star")), &QAction::triggered, this, &CSpotLight::setstar);
    connect(menu->addAction(blankText("backgroundpicture")), &QAction::triggered, this,
            &CSpotLight::backgroundpicture);
    connect(menu->addAction(blankText("returndefault")), &QAction::triggered, this, &CSpotLight::setdefault);
    connect(menu->addAction(blankText("quit")), &QAction::triggered, this, &QWidget::close);
}
