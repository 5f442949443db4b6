#pragma once

#include "classroom/CGrabScreen.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QRgb>

// The full-screen capture dialog: shows the desktop as it was when the
// dialog was made and lets the user drag a rectangle (mode 0) or draw a free
// shape (mode 1) over it; the release ends the run as an acceptance.
class CGrabScreenimpl : public QDialog, public CGrabScreen
{
    Q_OBJECT
public:
    explicit CGrabScreenimpl(QWidget *parent = nullptr);

    QImage grabScreen() override;
    QImage grabRect() override;
    QImage grabPolygon() override;

    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    // The size and colour readout drawn over a rectangle being dragged.
    QString label() const;
    const QImage &workingCopy() const { return m_working; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void addPoint(const QPoint &p);
    void pickColour(const QPoint &p);
    QRect shapeBox() const;
    void cutShape();

    int m_mode = 0;
    QImage m_snapshot;
    QImage m_working;
    QPoint m_start;
    QPoint m_end;
    int m_penWidth = 2;
    QList<QPoint> m_points;
    QList<int> m_xs;
    QList<int> m_ys;
    QRgb m_colour = 0;
};
