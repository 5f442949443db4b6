#pragma once

#include "classroom/ScreenOverlay.h"

#include <QImage>
#include <QList>
#include <QRegion>

class QSettings;

// The highlight: a nearly opaque layer over the whole screen in which the
// teacher outlines see-through holes. Single mode: each outline replaces the
// hole; contiguous mode: the holes add up. Mode, colour and opacity live in
// the group "screenlight" of SystemSetting.ini.
class COutScreen : public ScreenOverlay
{
    Q_OBJECT
public:
    explicit COutScreen(QWidget *parent = nullptr);
    ~COutScreen() override;

    bool isContiguous() const { return m_contiguous; }
    QColor colour() const { return palette().color(QPalette::Window); }
    const QImage &outlineImage() const { return m_outline; }
    void buildMenu(QMenu *menu) override;

public slots:
    void setsingalLight();
    void setcontiguouslyLight() { m_contiguous = true; }
    void setcancelLight();
    void setunclarity() { setOpacity(0.99); }
    void setdefault();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void setBackgroundColour(const QColor &colour) override;

private:
    void readSetting();
    void writeSetting();
    void drawSegment(const QPoint &from, const QPoint &to);
    void setWindowMask();

    QSettings *m_settings = nullptr;
    bool m_pressed = false;
    QPoint m_last;
    QList<QPoint> m_points;
    QImage m_outline;
    QRegion m_visible;
    bool m_contiguous = false;
    bool m_firstPaint = false;
};
