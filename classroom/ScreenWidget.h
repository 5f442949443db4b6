#pragma once

#include <QDialog>
#include <QPixmap>
#include <QRect>

// Full-screen still of the desktop on which the user drags out the region to
// record. The result persists between runs: a run that ends without a drag
// (Escape) leaves the previous region, at first the whole desktop.
class ScreenWidget : public QDialog
{
    Q_OBJECT
public:
    explicit ScreenWidget(QWidget *parent = nullptr);

    // Takes a fresh picture of the desktop to draw under the rubber band.
    void updatePixmap();
    int getX() const { return x; }
    int getY() const { return y; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    QRect rubberBand() const { return band; }
    const QPixmap &picture() const { return snapshot; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QRect band;
    QPixmap snapshot;
};
