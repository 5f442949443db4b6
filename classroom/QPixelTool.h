#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <functional>

class GroupBox;
class QSettings;

// The magnifier: a square window floating above everything that shows the
// screen around the pointer enlarged 1 to 4 times, refreshed every 50 ms.
// Round or square, 200, 400 or 600 px, optionally with inverted colours;
// its choices live in the group "magnifier" of SystemSetting.cof.
class QPixelTool : public QWidget
{
    Q_OBJECT
public:
    explicit QPixelTool(QWidget *parent = nullptr);
    ~QPixelTool() override;

    // The screen rectangle a refresh grabs for pointer `p`, window size
    // `win`, zoom `zoom` and desktop size `desk`.
    static QRect sourceRect(const QPoint &p, const QSize &win, int zoom, const QSize &desk);
    // Refreshes once: grabs around the pointer unless it is over the window.
    void grabScreen();

    int zoom() const { return m_zoom; }
    int sideLength() const { return m_size; }
    bool inverted() const { return m_invert; }
    bool isRound() const { return m_round; }
    bool isSquare() const { return m_square; }
    const QPixmap &picture() const { return m_picture; }
    GroupBox *buttonBox() const { return m_box; }
    // Where the pointer is, for the refresh; tests put their own.
    void setPointerSource(std::function<QPoint()> source) { m_pointer = std::move(source); }

public slots:
    void setround();
    void setsquare();
    void setonescale() { setScale(1); }
    void settwoscale() { setScale(2); }
    void setthreescale() { setScale(3); }
    void setfourscale() { setScale(4); }
    void setonesize() { setSide(200, 1); }
    void settwosize() { setSide(400, 2); }
    void setthreesize() { setSide(600, 3); }
    void settype();
    void showcontextmenu();

protected:
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void readsettiings();
    void writesettings();
    void applyShape();
    void setScale(int zoom);
    void setSide(int size, int entry);

    int m_zoom = 1;
    int m_size = 200;
    QPoint m_dragOffset;
    QPixmap m_picture;
    QSettings *m_settings = nullptr;
    bool m_invert = false;
    bool m_round = false;
    bool m_square = false;
    int m_shapeEntry = 0;
    int m_zoomEntry = 0;
    int m_sizeEntry = 0;
    GroupBox *m_box = nullptr;
    std::function<QPoint()> m_pointer;
};
