#pragma once

#include "classroom/ScreenOverlay.h"

#include <QPixmap>
#include <QRect>

// The curtain: covers the whole screen and is pulled open by arrow handles.
// Style 0 opens a full-height band from the middle sideways, style 1 a
// full-width band up and down, style 2 pushes each of the four edges in.
class CPullScreen : public ScreenOverlay
{
    Q_OBJECT
public:
    explicit CPullScreen(QWidget *parent = nullptr);

    enum Handle { Upper, Lower, Left, Right };
    int style = 0;
    // A handle's hit box (empty when the style has no such handle).
    QRect box(Handle h) const { return m_boxes[h]; }
    // The part still covered in the four-sides style.
    QRect cover() const { return m_cover; }
    void buildMenu(QMenu *menu) override;
    // Sets up the current style: handles back, curtain closed.
    void initStyle();

public slots:
    void setblank() { setBackgroundColour(QColor(0, 0, 0)); }
    void setblue() { setBackgroundColour(QColor(0, 0, 64)); }
    void setgray() { setBackgroundColour(QColor(80, 80, 80)); }
    void setunclarity() { setOpacity(1.0); }
    void backgroundpicture();
    void setNormalLamu() { switchStyle(2); }
    void setZongLamu() { switchStyle(1); }
    void setHengLamu() { switchStyle(0); }
    void setdefault();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void switchStyle(int s);
    void placeBox(const QRect &cover);
    QRegion whole() const { return QRegion(0, 0, width(), height()); }
    void pullBand(QMouseEvent *event);
    void pullSides(QMouseEvent *event);

    QPixmap m_images[4];
    QRect m_boxes[4];
    int m_start[4] = {};
    bool m_grab[4] = {};
    QPoint m_press;
    bool m_pressed = false;
    bool m_firstShow = true;
    QRect m_strips[4];
    QRect m_cover;
};
