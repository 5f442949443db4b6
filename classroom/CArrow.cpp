#include "classroom/CArrow.h"

#include "classroom/CSelectArrow.h"
#include "classroom/ScreenToolTexts.h"
#include "engine/menus/ModalRun.h"
#include "services/OSInfo.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTransform>

namespace {
// The direction samples of a handle drag alternate for the program's whole
// run, as a pair of first and second sample.
struct Samples
{
    QPoint first;
    bool haveFirst = false;
};
Samples &samples()
{
    static Samples s;
    return s;
}
} // namespace

CArrow::CArrow(QWidget *parent) : ScreenOverlay(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QSize avail = screen ? screen->availableGeometry().size() : QSize(800, 600);
    setMinimumSize(avail);
    setGeometry(QRect(QPoint(0, 0), avail));
    m_shape = arrowTemplate().translated(width() / 2, height() / 2);
    m_handle = handleTemplate().translated(width() / 2, height() / 2);
    m_direction = Left;
    setOpacity(0.99);
    setAttribute(Qt::WA_DeleteOnClose);
    updateMask();
}

QRegion CArrow::arrowTemplate()
{
    return QRegion(QPolygon(QList<QPoint>{{0, 15}, {50, 30}, {50, 20}, {100, 20}, {100, 10}, {50, 10}, {50, 0}}),
                   Qt::OddEvenFill);
}

QRegion CArrow::handleTemplate()
{
    return QRegion(QPolygon(QList<QPoint>{{-50, 0}, {-50, 30}, {50, 30}, {50, 0}}), Qt::OddEvenFill);
}

int CArrow::turnAngle(int from, int to)
{
    // Rows: to right, left, up, down; columns: from left, right, up, down.
    static const int table[4][4] = {{180, 0, 90, -90}, {0, 180, -90, 90}, {90, -90, 0, 180}, {-90, 90, 180, 0}};
    const int row = to == Right ? 0 : to == Left ? 1 : to == Up ? 2 : 3;
    const int col = from == Left ? 0 : from == Right ? 1 : from == Up ? 2 : 3;
    return table[row][col];
}

void CArrow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setWindowState(windowState() | Qt::WindowFullScreen);
}

void CArrow::updateMask()
{
    // Without a compositing window manager the see-through background would
    // show black over the whole desktop: the window then exists only where
    // the arrow is.
    if (!OSInfo::isCompositeRun())
        setMask(m_shape);
}

void CArrow::setRotateX_Y()
{
    const QRect b = m_shape.boundingRect();
    const int L = b.left(), T = b.top(), W = b.width(), H = b.height();
    switch (m_direction) {
    case Left:
        m_pivot = QPoint(L, T + H / 2);
        break;
    case Right:
        m_pivot = QPoint(L + W - 1, T + H / 2);
        break;
    case Up:
        m_pivot = QPoint(L + W / 2, T);
        break;
    case Down:
        m_pivot = QPoint(L + W / 2, T + H - 1);
        break;
    default:
        m_pivot += m_release - m_press;
        m_release = m_press;
        break;
    }
}

void CArrow::rotate(int degrees)
{
    QTransform t;
    t.translate(m_pivot.x(), m_pivot.y());
    t.rotate(degrees);
    t.translate(-m_pivot.x(), -m_pivot.y());
    m_shape = t.map(m_shape);
    m_handle = t.map(m_handle);
}

void CArrow::translate(const QPoint &by)
{
    m_shape.translate(by);
    m_handle.translate(by);
}

void CArrow::turnTo(int direction)
{
    if (m_direction == Free)
        backRotate();
    setRotateX_Y();
    rotate(turnAngle(m_direction, direction));
    m_direction = direction;
    updateMask();
    update();
}

void CArrow::backRotate()
{
    switch (m_direction) {
    case Left:
        m_angle = 0;
        break;
    case Up:
        m_angle = 90;
        break;
    case Right:
        m_angle = 180;
        break;
    case Down:
        m_angle = 270;
        break;
    default:
        break;
    }
    setRotateX_Y();
    m_shape = arrowTemplate().translated(m_pivot);
    m_handle = handleTemplate().translated(m_pivot);
    m_direction = Left;
}

void CArrow::setDefArrow()
{
    CSelectArrow dialog(nullptr);
    dialog.setAngle(m_angle);
    if (ModalRun::execDialog(&dialog) != QDialog::Accepted)
        return;
    backRotate();
    m_angle = dialog.getangle();
    rotate(m_angle);
    m_direction = Free;
    updateMask();
    update();
}

void CArrow::settransledX_Y(const QPoint &p)
{
    const QRect b = m_shape.boundingRect();
    const int L = b.left(), T = b.top(), W = b.width(), H = b.height();
    QPoint ref;
    switch (m_direction) {
    case Left:
        ref = QPoint(L, T + H / 2);
        break;
    case Right:
        ref = QPoint(L + W, T + H / 2);
        break;
    case Up:
        ref = QPoint(L + W / 2, T);
        break;
    case Down:
        ref = QPoint(L + W / 2, T + H);
        break;
    default:
        update();
        return;
    }
    translate(p - ref);
    updateMask();
    update();
}

void CArrow::mousePressEvent(QMouseEvent *event)
{
    m_last = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_press = m_last;
        if (m_handle.contains(event->position().toPoint())) {
            m_dragging = true;
            m_grabbed = true;
            setCursor(Qt::SizeAllCursor);
        }
    }
    QWidget::mousePressEvent(event);
}

void CArrow::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        const QPoint p = event->globalPosition().toPoint();
        if (m_grabbed) {
            const QPoint d = p - m_last;
            if (qAbs(d.x()) <= 4 && qAbs(d.y()) <= 4)
                return;
            settransledX_Y(mapFromGlobal(p));
            m_grabbed = false;
        }
        dragArrow(p);
    }
    QWidget::mouseMoveEvent(event);
}

void CArrow::dragArrow(const QPoint &p)
{
    if (m_dragging && m_direction != Free) {
        Samples &s = samples();
        if (!s.haveFirst) {
            s.first = p;
            s.haveFirst = true;
            return;
        }
        s.haveFirst = false;
        const int dx = p.x() - s.first.x(), dy = p.y() - s.first.y();
        int turn = -1;
        if (qAbs(dx) > qAbs(dy) && qAbs(dx) >= 3)
            turn = dx > 0 ? Right : Left;
        else if (qAbs(dy) > qAbs(dx) && qAbs(dy) >= 3)
            turn = dy > 0 ? Down : Up;
        if (turn >= 0 && turn != m_direction)
            turnTo(turn);
    }
    const QPoint d = p - m_last;
    if (d.manhattanLength() > QApplication::startDragDistance()) {
        translate(d);
        m_last = p;
        updateMask();
        update();
    }
}

void CArrow::mouseReleaseEvent(QMouseEvent *event)
{
    setCursor(Qt::ArrowCursor);
    m_dragging = false;
    if (event->button() == Qt::LeftButton)
        m_release = event->globalPosition().toPoint();
}

void CArrow::paintEvent(QPaintEvent *)
{
    // The arrow shows from the first paint on: without compositing an
    // unpainted arrow would stand black on the screen.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRegion(m_shape);
    painter.fillPath(path, m_brush);
}

void CArrow::setColour(const QColor &colour)
{
    m_brush = QBrush(colour);
    update();
}

void CArrow::setBackgroundColour(const QColor &colour)
{
    setColour(colour);
}

void CArrow::setdefault()
{
    setOpacity(0.99);
    setred();
    update();
    turnTo(Left);
}

void CArrow::buildMenu(QMenu *menu)
{
    auto a = [](const char *key) { return ScreenToolTexts::text(QStringLiteral("arrow"), QLatin1String(key)); };
    QMenu *colours = menu->addMenu(a("ColorChoose"));
    connect(colours->addAction(a("Red")), &QAction::triggered, this, &CArrow::setred);
    connect(colours->addAction(a("Green")), &QAction::triggered, this, &CArrow::setgreen);
    connect(colours->addAction(a("SkyBlue")), &QAction::triggered, this, &CArrow::setskyblue);
    connect(colours->addAction(blankText("customcolor")), &QAction::triggered, this, [this] {
        const QColor chosen = askColour(QColor(Qt::white), QString());
        if (chosen.isValid())
            setColour(chosen);
    });
    addClarityMenu(menu, [this] { setunclarity(); });
    QMenu *directions = menu->addMenu(a("ArrowDirectonChoose"));
    connect(directions->addAction(a("RightArrow")), &QAction::triggered, this, &CArrow::setRightArrow);
    connect(directions->addAction(a("LeftArrow")), &QAction::triggered, this, &CArrow::setLeftArrow);
    connect(directions->addAction(a("UpArrow")), &QAction::triggered, this, &CArrow::setUpArrow);
    connect(directions->addAction(a("DownArrow")), &QAction::triggered, this, &CArrow::setDownArrow);
    connect(directions->addAction(a("DefArrow")), &QAction::triggered, this, &CArrow::setDefArrow);
    connect(menu->addAction(blankText("returndefault")), &QAction::triggered, this, &CArrow::setdefault);
    connect(menu->addAction(blankText("quit")), &QAction::triggered, this, &QWidget::close);
}
