#pragma once

#include "classroom/ScreenOverlay.h"

#include <QBrush>
#include <QRegion>

// The screen arrow: a large filled arrow floating above the desktop. Dragged
// by its head it follows the pointer and turns towards the movement; its
// menu sets colour, opacity, one of four directions or any angle.
class CArrow : public ScreenOverlay
{
    Q_OBJECT
public:
    enum Direction { Left, Right, Up, Down, Free };
    explicit CArrow(QWidget *parent = nullptr);

    // The left-pointing arrow with its tip at (0, 15), and the grip around
    // the tip.
    static QRegion arrowTemplate();
    static QRegion handleTemplate();
    // Degrees to turn from one fixed direction to another (clockwise on
    // screen).
    static int turnAngle(int from, int to);

    QRegion shape() const { return m_shape; }
    QRegion handle() const { return m_handle; }
    int direction() const { return m_direction; }
    int angle() const { return m_angle; }
    QColor colour() const { return m_brush.color(); }
    void buildMenu(QMenu *menu) override;

public slots:
    void setred() { setColour(QColor(255, 0, 0)); }
    void setgreen() { setColour(QColor(0, 255, 0)); }
    void setskyblue() { setColour(QColor(0, 128, 255)); }
    void setunclarity() { setOpacity(0.99); }
    void setRightArrow() { turnTo(Right); }
    void setLeftArrow() { turnTo(Left); }
    void setUpArrow() { turnTo(Up); }
    void setDownArrow() { turnTo(Down); }
    void setDefArrow();
    void setdefault();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void setBackgroundColour(const QColor &colour) override;

private:
    void setColour(const QColor &colour);
    void setRotateX_Y();
    void backRotate();
    void settransledX_Y(const QPoint &p);
    void dragArrow(const QPoint &p);
    void turnTo(int direction);
    void rotate(int degrees);
    void translate(const QPoint &by);
    void updateMask();

    QRegion m_shape;
    QRegion m_handle;
    int m_direction = Left;
    int m_angle = 0;
    QPoint m_pivot;
    QPoint m_last;
    QPoint m_press;
    QPoint m_release;
    bool m_dragging = false;
    bool m_grabbed = false;
    QBrush m_brush = QBrush(QColor(255, 0, 0));
};
