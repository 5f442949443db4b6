#include "classroom/CGrabScreenimpl.h"

#include "classroom/DesktopGrab.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cstdlib>

CGrabScreenimpl::CGrabScreenimpl(QWidget *parent) : QDialog(parent)
{
    m_snapshot = DesktopGrab::grab();
    m_penWidth = 2;
    // An alpha channel, fully opaque, so the free-shape cut can clear pixels.
    m_working = m_snapshot.convertToFormat(QImage::Format_ARGB32);
    setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
}

QImage CGrabScreenimpl::grabScreen()
{
    return DesktopGrab::grab();
}

QImage CGrabScreenimpl::grabRect()
{
    // Both corners belong to the picture.
    const QRect area(QPoint(std::min(m_start.x(), m_end.x()), std::min(m_start.y(), m_end.y())),
                     QPoint(std::max(m_start.x(), m_end.x()), std::max(m_start.y(), m_end.y())));
    return m_working.copy(area);
}

QRect CGrabScreenimpl::shapeBox() const
{
    if (m_xs.isEmpty())
        return QRect();
    return QRect(QPoint(m_xs.first(), m_ys.first()), QPoint(m_xs.last(), m_ys.last()));
}

QImage CGrabScreenimpl::grabPolygon()
{
    const QRect box = shapeBox();
    return box.isNull() ? QImage() : m_working.copy(box);
}

void CGrabScreenimpl::addPoint(const QPoint &p)
{
    m_points.append(p);
    m_xs.append(p.x());
    m_ys.append(p.y());
}

void CGrabScreenimpl::pickColour(const QPoint &p)
{
    if (m_snapshot.valid(p))
        m_colour = m_snapshot.pixel(p);
}

void CGrabScreenimpl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    m_start = p;
    pickColour(p);
    if (m_mode == 1)
        addPoint(p);
}

void CGrabScreenimpl::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = event->position().toPoint();
    m_end = p;
    if (m_mode == 0)
        pickColour(p);
    else
        addPoint(p);
    update();
}

void CGrabScreenimpl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    m_end = p;
    update();
    if (m_mode == 1) {
        addPoint(p);
        std::sort(m_xs.begin(), m_xs.end());
        std::sort(m_ys.begin(), m_ys.end());
        cutShape();
    }
    close();
}

void CGrabScreenimpl::cutShape()
{
    const QRect box = shapeBox();
    const QRegion outside = QRegion(box).xored(QRegion(QPolygon(m_points.toVector()), Qt::OddEvenFill));
    QPainterPath path;
    path.addRegion(outside);
    QPainter painter(&m_working);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.drawPath(path);
}

QString CGrabScreenimpl::label() const
{
    return QStringLiteral("%1 x ").arg(std::abs(m_end.x() - m_start.x() + 1))
        + QStringLiteral("%1").arg(std::abs(m_end.y() - m_start.y() + 1)) + QStringLiteral(",")
        + QStringLiteral("RGB(") + QString::number(qRed(m_colour)) + QStringLiteral(",")
        + QString::number(qGreen(m_colour)) + QStringLiteral(",") + QString::number(qBlue(m_colour))
        + QStringLiteral(")");
}

void CGrabScreenimpl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_working);
    painter.setPen(QPen(QBrush(Qt::red), m_penWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_mode == 0) {
        painter.drawText(QRect(m_start.x(), m_start.y() - 40, 200, 20), label());
        painter.drawRect(QRect(m_start, m_end));
    } else {
        for (int i = 1; i < m_points.size(); ++i)
            painter.drawLine(m_points.at(i - 1), m_points.at(i));
    }
}

void CGrabScreenimpl::closeEvent(QCloseEvent *event)
{
    // Closing after a release is how a capture ends: it counts as accepted.
    accept();
    event->accept();
}

void CGrabScreenimpl::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setGeometry(DesktopGrab::desktopRect());
    setWindowState(windowState() | Qt::WindowFullScreen);
}
