/*
 * Paints a colour swatch over a tool button and lets the user change it by dialog or by drop.
 * m_color is the settled colour; while a colour is dragged over the button, shownColor switches to
 * m_dragColor, so painting previews the drop. Both user paths store the colour before they emit
 * colorChanged, so a listener that calls color() gets the new value.
 */
#include "properties/QtColorButton.h"

#include "properties/FillCommon.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

namespace lumenta
{
QtColorButton::QtColorButton(QWidget *parent) : QToolButton(parent)
{
    setAcceptDrops(true);
    connect(this, &QToolButton::clicked, this, &QtColorButton::slotEditColor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void QtColorButton::setColor(const QColor &colour)
{
    if (m_color == colour)
        return;
    m_color = colour;
    update();
}

void QtColorButton::setBackgroundCheckered(bool checkered)
{
    if (m_checkered == checkered)
        return;
    m_checkered = checkered;
    update();
}

void QtColorButton::slotEditColor()
{
    // A cancelled dialog returns an invalid colour; neither that nor an unchanged pick emits a
    // signal.
    const QColor picked = FillCommon::runColorDialog(m_color, nullptr);
    if (!picked.isValid() || picked == m_color)
        return;
    setColor(picked);
    emit colorChanged(picked);
}

void QtColorButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!isEnabled())
        return;
    QBrush brush(shownColor());
    if (m_checkered) {
        QPixmap tile(20, 20);
        QPainter t(&tile);
        t.fillRect(0, 0, 10, 10, Qt::white);
        t.fillRect(10, 10, 10, 10, Qt::white);
        t.fillRect(0, 10, 10, 10, Qt::black);
        t.fillRect(10, 0, 10, 10, Qt::black);
        // Laid over the squares, so they show only as far as the colour is transparent.
        t.fillRect(0, 0, 20, 20, shownColor());
        t.end();
        brush = QBrush(tile);
    }
    const int W = width(), H = height();
    const QRect r(4, 4, W - 8, H - 8);
    QPainter p(this);
    // Centres the squares: at width 61 the inner width is 53, the origin is 4 + 13 / 2 = 10, and
    // cut squares of 6 and 7 pixels remain at the sides.
    p.setBrushOrigin(4 + ((W - 8) % 10 + 10) / 2, 4 + ((H - 8) % 10 + 10) / 2);
    p.fillRect(r, brush);
    p.setPen(QColor(0, 0, 0, 26));
    // With a one-pixel pen, drawRect covers one pixel more than the given width and height, hence
    // the extra 1 taken off.
    p.drawRect(r.adjusted(1, 1, -2, -2));
    p.setPen(QColor(0, 0, 0, 51));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void QtColorButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStart = event->position().toPoint();
    QToolButton::mousePressEvent(event);
}

void QtColorButton::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton)
        && (m_dragStart - event->position().toPoint()).manhattanLength() > QApplication::startDragDistance()) {
        auto *mime = new QMimeData;
        mime->setColorData(m_color);
        auto *drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->setPixmap(generatePixmap());
        // The drag takes the mouse release, so without this the button would stay pressed.
        setDown(false);
        event->accept();
        drag->exec(Qt::CopyAction);
        return;
    }
    QToolButton::mouseMoveEvent(event);
}

QPixmap QtColorButton::generatePixmap() const
{
    QPixmap tile(40, 40);
    QPainter t(&tile);
    t.fillRect(0, 0, 20, 20, Qt::lightGray);
    t.fillRect(20, 20, 20, 20, Qt::lightGray);
    t.fillRect(0, 20, 20, 20, Qt::darkGray);
    t.fillRect(20, 0, 20, 20, Qt::darkGray);
    t.fillRect(0, 0, 40, 40, shownColor());
    t.end();
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Puts the corner shared by the tile's four squares at the middle of the pixmap.
    p.setBrushOrigin(12, 12);
    p.fillRect(1, 1, 22, 22, QBrush(tile));
    // The centre shows the colour without its transparency, the rim shows it with.
    QColor opaque = shownColor();
    opaque.setAlpha(255);
    p.fillRect(6, 6, 11, 11, opaque);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 23, 23);
    return pixmap;
}

void QtColorButton::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime->hasColor())
        return;
    m_dragColor = qvariant_cast<QColor>(mime->colorData());
    m_dragging = true;
    event->accept();
    update();
}

void QtColorButton::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
    m_dragging = false;
    update();
}

void QtColorButton::dropEvent(QDropEvent *event)
{
    event->accept();
    m_dragging = false;
    // Also covers the button's own colour dropped back on it. The preview looked the same, so no
    // repaint is needed.
    if (m_dragColor == m_color)
        return;
    setColor(m_dragColor);
    emit colorChanged(m_dragColor);
}
} // namespace lumenta
