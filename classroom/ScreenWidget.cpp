#include "classroom/ScreenWidget.h"

#include "classroom/DesktopGrab.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

ScreenWidget::ScreenWidget(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::WindowStaysOnTopHint);
    const QRect desk = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
    width = desk.width();
    height = desk.height();
}

void ScreenWidget::updatePixmap()
{
    snapshot = QPixmap::fromImage(DesktopGrab::grab());
}

void ScreenWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    x = p.x();
    y = p.y();
}

void ScreenWidget::mouseMoveEvent(QMouseEvent *event)
{
    band = QRect(QPoint(x, y), event->position().toPoint());
    repaint();
}

void ScreenWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint r = event->position().toPoint();
    const int px = x, py = y;
    x = qMin(px, r.x());
    y = qMin(py, r.y());
    width = qMax(px, r.x()) - x;
    height = qMax(py, r.y()) - y;
    band = QRect();
    // Ends the modal run as an acceptance, so the caller knows a region was picked.
    accept();
}

void ScreenWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!snapshot.isNull())
        painter.drawPixmap(0, 0, snapshot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(79, 106, 25), 4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawRect(band);
}
