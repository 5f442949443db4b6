#pragma once

#include <QPoint>
#include <QRegion>
#include <QWidget>

// Green corner marks just outside the recorded rectangle, over the whole
// screen. Only the marks are part of the window (an input and shape mask), so
// the desktop stays visible and usable around and inside them; dragging a mark
// moves the rectangle.
class RecordRectWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RecordRectWidget(QWidget *parent = nullptr);

    void Init();
    void setRect(int x, int y, int w, int h);
    int getX() const { return m_x; }
    int getY() const { return m_y; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    // The four L-shaped marks of a rectangle, in screen pixels.
    static QRegion markRegion(int x, int y, int w, int h);

signals:
    void updateRect();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyMask();
    QSize desktopSize() const;

    bool m_pressed = false;
    QPoint m_last;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    bool m_firstPaint = true;
};
