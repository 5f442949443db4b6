#include "recorder/RecordRectWidget.h"
#include "recorder/platform/ScreenSource.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

RecordRectWidget::RecordRectWidget(QWidget *parent)
    : QWidget(parent)
{
}

void RecordRectWidget::Init()
{
    setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

void RecordRectWidget::setRect(int x, int y, int w, int h)
{
    m_x = x;
    m_y = y;
    m_width = w;
    m_height = h;
    applyMask();
}

QRegion RecordRectWidget::markRegion(int x, int y, int w, int h)
{
    QRegion r(x - 10, y - 10, w + 20, h + 20);
    r -= QRegion(x, y, w, h);
    r -= QRegion(x - 10, y + 10, w + 20, h - 20);
    r -= QRegion(x + 10, y - 10, w - 20, h + 20);
    return r;
}

void RecordRectWidget::applyMask()
{
    // Without a compositor a see-through window shows black, and a window
    // over the whole screen would take every click: limit it to the marks.
    if (m_width > 0 && m_height > 0)
        setMask(markRegion(m_x, m_y, m_width, m_height));
}

QSize RecordRectWidget::desktopSize() const
{
    return ScreenSource::instance()->desktopSize();
}

void RecordRectWidget::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    m_last = event->position().toPoint();
}

void RecordRectWidget::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
}

void RecordRectWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPoint pos = event->position().toPoint();
    const int dx = pos.x() - m_last.x();
    const int dy = pos.y() - m_last.y();
    const QSize desk = desktopSize();
    if (m_x + dx > 0 && m_y + dy > 0 && m_x + dx + m_width < desk.width()
        && m_y + dy + m_height < desk.height()) {
        m_x += dx;
        m_y += dy;
        m_last = pos;
        applyMask();
        repaint();
        emit updateRect();
    }
}

void RecordRectWidget::paintEvent(QPaintEvent *)
{
    if (m_firstPaint) {
        m_firstPaint = false;
        // The first paint comes before the window is in place; draw the marks
        // on the next one, which is not otherwise bound to come.
        QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
        return;
    }
    QPainterPath path;
    path.addRegion(markRegion(m_x, m_y, m_width, m_height));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawPath(path);
    p.fillPath(path, QBrush(QColor(85, 255, 0)));
}

void RecordRectWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!isFullScreen())
        showFullScreen();
}
