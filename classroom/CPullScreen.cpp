#include "classroom/CPullScreen.h"

#include "classroom/DesktopGrab.h"
#include "classroom/GroupBox.h"
#include "classroom/ScreenToolTexts.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {
const int kBox = 64;
const char *kImages[4] = {":/Other/ArrowUP.png", ":/Other/ArrowDown.png", ":/Other/ArrowLeft.png",
                          ":/Other/ArrowRight.png"};
} // namespace

CPullScreen::CPullScreen(QWidget *parent) : ScreenOverlay(parent)
{
    setObjectName(QStringLiteral("CPullScreen"));
    setWindowTitle(QStringLiteral("CPullScreen"));
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_DeleteOnClose);
    // The window starts fully opaque; 0.99 is only what the opacity dialog
    // opens at.
    m_opacity = 0.99;
    // Flags before the first showing, so the toolkit does not hide the
    // window again while it is being shown.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setGeometry(DesktopGrab::desktopRect());
}

void CPullScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_firstShow)
        return;
    setWindowState(windowState() | Qt::WindowFullScreen);
    makeButtonBox()->show();
    setBackgroundColour(QColor(0, 0, 64));
    initStyle();
    m_firstShow = false;
}

void CPullScreen::placeBox(const QRect &cover)
{
    makeButtonBox()->setGeometry(cover.right() + 1 - 42, cover.bottom() + 1 - 21, 42, 21);
    m_box->show();
}

void CPullScreen::initStyle()
{
    const int W = width(), H = height();
    for (int h = 0; h < 4; ++h) {
        m_images[h] = QPixmap();
        m_boxes[h] = QRect();
        m_grab[h] = false;
    }
    auto put = [&](Handle h, int x, int y) {
        m_images[h] = QPixmap(QLatin1String(kImages[h]));
        m_boxes[h] = QRect(x, y, kBox, kBox);
    };
    if (style == 1) {
        put(Upper, W / 2, H / 2 - kBox);
        put(Lower, W / 2, H / 2);
    } else if (style == 0) {
        put(Left, W / 2 - kBox, H / 2);
        put(Right, W / 2, H / 2);
    } else {
        put(Upper, W / 2 - kBox / 2, 0);
        put(Lower, W / 2 - kBox / 2, H - kBox);
        put(Left, 0, H / 2 - kBox / 2);
        put(Right, W - kBox, H / 2 - kBox / 2);
        for (QRect &s : m_strips)
            s = QRect();
        m_cover = DesktopGrab::desktopRect();
    }
    setMask(QRegion(QRect(QPoint(0, 0), DesktopGrab::desktopRect().size())));
    placeBox(rect());
}

void CPullScreen::switchStyle(int s)
{
    if (s == style)
        return;
    style = s;
    clearMask();
    initStyle();
    update();
}

void CPullScreen::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_press = event->position().toPoint();
    for (int h = 0; h < 4; ++h) {
        m_start[h] = (h == Upper || h == Lower) ? m_boxes[h].top() : m_boxes[h].left();
        m_grab[h] = !m_boxes[h].isNull() && m_boxes[h].contains(m_press);
    }
}

void CPullScreen::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (m_boxes[Upper].contains(p) || m_boxes[Lower].contains(p))
        setCursor(Qt::SizeVerCursor);
    else if (m_boxes[Left].contains(p) || m_boxes[Right].contains(p))
        setCursor(Qt::SizeHorCursor);
    else
        setCursor(Qt::ArrowCursor);
    const bool grabbed = m_grab[0] || m_grab[1] || m_grab[2] || m_grab[3];
    if (!m_pressed || !grabbed || !(event->buttons() & Qt::LeftButton))
        return;
    if (style == 2)
        pullSides(event);
    else
        pullBand(event);
}

void CPullScreen::pullBand(QMouseEvent *event)
{
    const int W = width(), H = height();
    const QPoint d = event->position().toPoint() - m_press;
    QRect &a = m_boxes[style == 1 ? Upper : Left];  // the handle before the opening
    QRect &b = m_boxes[style == 1 ? Lower : Right]; // the handle after it
    const bool vertical = style == 1;
    // Positions along the pulling direction.
    auto start = [&](const QRect &r) { return vertical ? r.top() : r.left(); };
    auto end = [&](const QRect &r) { return vertical ? r.bottom() : r.right(); };
    auto moveTo = [&](QRect &r, int pos) {
        if (vertical)
            r.moveTo(W / 2, pos);
        else
            r.moveTo(pos, H / 2);
    };
    const int length = vertical ? H : W;
    auto open = [&] {
        const QRect band = vertical ? QRect(0, end(a), W, start(b) - end(a))
                                    : QRect(end(a), 0, start(b) - end(a), H);
        setMask(whole().subtracted(band));
        update();
    };
    const bool grabA = m_grab[style == 1 ? Upper : Left];
    const bool grabB = m_grab[style == 1 ? Lower : Right];
    const int delta = vertical ? d.y() : d.x();
    if (grabA) {
        moveTo(a, m_start[style == 1 ? Upper : Left] + delta);
        if (end(a) >= start(b)) {
            moveTo(a, start(b) - kBox);
            setMask(whole());
            update();
            return;
        }
        if (start(a) <= 0)
            moveTo(a, 0);
        open();
    }
    if (grabB) {
        moveTo(b, m_start[style == 1 ? Lower : Right] + delta);
        if (start(b) <= end(a)) {
            moveTo(b, end(a));
            setMask(whole());
            update();
            return;
        }
        if (end(b) >= length)
            moveTo(b, length - kBox);
        open();
    }
}

void CPullScreen::pullSides(QMouseEvent *event)
{
    const int W = width(), H = height();
    const QPoint d = event->position().toPoint() - m_press;
    const int L = m_cover.left(), T = m_cover.top(), R = m_cover.right(), B = m_cover.bottom();
    const int xc = L + m_cover.width() / 2 - kBox / 2;
    const int yc = T + m_cover.height() / 2 - kBox / 2;
    QRect &top = m_boxes[Upper], &bottom = m_boxes[Lower], &left = m_boxes[Left], &right = m_boxes[Right];
    if (m_grab[Upper]) {
        top.moveTo(xc, m_start[Upper] + d.y());
        left.moveTo(L, yc);
        right.moveTo(R - kBox, yc);
        if (top.bottom() >= bottom.top()) {
            top.moveTo(xc, bottom.top() - kBox);
            return;
        }
        if (top.top() < 0)
            top.moveTop(0);
        m_strips[Upper] = QRect(0, 0, W, top.top());
    }
    if (m_grab[Lower]) {
        bottom.moveTo(xc, m_start[Lower] + d.y());
        left.moveTo(L, yc);
        right.moveTo(R - kBox, yc);
        if (bottom.top() <= top.bottom()) {
            bottom.moveTop(top.bottom());
            return;
        }
        if (bottom.bottom() > H)
            bottom.moveTop(H - kBox);
        m_strips[Lower] = QRect(0, bottom.bottom(), W, H - bottom.bottom());
    }
    if (m_grab[Left]) {
        left.moveTo(m_start[Left] + d.x(), yc);
        top.moveTo(xc, T);
        bottom.moveTo(xc, B - kBox);
        if (left.right() >= right.left()) {
            left.moveLeft(right.left() - kBox);
            return;
        }
        if (left.left() <= 0)
            left.moveLeft(0);
        m_strips[Left] = QRect(0, 0, left.left(), H);
    } else if (m_grab[Right]) {
        right.moveTo(m_start[Right] + d.x(), yc);
        top.moveTo(xc, T);
        bottom.moveTo(xc, B - kBox);
        if (right.left() <= left.right()) {
            right.moveLeft(left.right());
            return;
        }
        if (right.right() >= W)
            right.moveLeft(W - kBox);
        m_strips[Right] = QRect(right.right(), 0, W - right.right(), H);
    }
    QRegion open;
    for (const QRect &s : m_strips)
        open += s;
    const QRegion shape = whole().subtracted(open);
    setMask(shape);
    m_cover = shape.boundingRect();
    placeBox(m_cover);
    update();
}

void CPullScreen::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    for (bool &g : m_grab)
        g = false;
}

void CPullScreen::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    style = (style + 1) % 3;
    initStyle();
    clearMask();
    update();
}

void CPullScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The handles are drawn where they are grabbed.
    for (int h = 0; h < 4; ++h)
        if (!m_images[h].isNull() && !m_boxes[h].isNull())
            painter.drawPixmap(m_boxes[h].topLeft(), m_images[h]);
}

void CPullScreen::backgroundpicture()
{
    const QImage picture = askBackgroundPicture();
    if (!picture.isNull())
        setBackgroundPicture(picture, size());
}

void CPullScreen::setdefault()
{
    setOpacity(1.0);
    setBackgroundColour(QColor(0, 0, 64));
    initStyle();
    clearMask();
    placeBox(rect());
    update();
}

void CPullScreen::buildMenu(QMenu *menu)
{
    addColourMenu(menu, blankText("backcolor"),
                  {[this] { setblank(); }, [this] { setblue(); }, [this] { setgray(); }, QColor(Qt::green),
                   QStringLiteral("Select Color")});
    addClarityMenu(menu, [this] { setunclarity(); });
    QMenu *styles = menu->addMenu(ScreenToolTexts::text(QStringLiteral("pullscreen"), QStringLiteral("LamuStyleChoose")));
    auto styleText = [](const char *key) { return ScreenToolTexts::text(QStringLiteral("pullscreen"), QLatin1String(key)); };
    connect(styles->addAction(styleText("NormalLamu")), &QAction::triggered, this, &CPullScreen::setNormalLamu);
    connect(styles->addAction(styleText("ZongLamu")), &QAction::triggered, this, &CPullScreen::setZongLamu);
    connect(styles->addAction(styleText("HengLamu")), &QAction::triggered, this, &CPullScreen::setHengLamu);
    connect(menu->addAction(blankText("backgroundpicture")), &QAction::triggered, this,
            &CPullScreen::backgroundpicture);
    connect(menu->addAction(blankText("returndefault")), &QAction::triggered, this, &CPullScreen::setdefault);
    connect(menu->addAction(blankText("quit")), &QAction::triggered, this, &QWidget::close);
}
