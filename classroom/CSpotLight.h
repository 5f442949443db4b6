#pragma once

#include "classroom/ScreenOverlay.h"

#include <QBrush>
#include <QImage>
#include <QRectF>
#include <QRegion>

class QSettings;

// The spotlight: a dimmed cover over the whole screen with one hole the
// class looks through: circle, triangle, square, rhombus, pentagon or star.
// A drag moves the hole, a drag on its border resizes it, a double click
// steps to the next shape. Choices live in the group "spotlight" of
// SystemSetting.cof.
class CSpotLight : public ScreenOverlay
{
    Q_OBJECT
public:
    enum Shape { Circle, Triangle, Square, Rhombus, Pentagon, Star };
    explicit CSpotLight(QWidget *parent = nullptr);
    ~CSpotLight() override;

    // The hole (inner shape) and the border (outer XOR inner) of `shape`
    // for the inner and outer bounds; `painted` gets the outer shape's
    // extent.
    struct Outline
    {
        QRegion hole;
        QRegion ring;
        QRect painted;
    };
    static Outline outline(int shape, const QRect &inner, const QRect &outer, const QRectF &outerF);
    // Keeps the inner and outer extents between the limits (an outer extent
    // of 200 or less snaps to 200/220, one of 600 or more returns to the
    // last accepted one).
    void setTypeSize();
    // Works out the hole and border of the current shape for the current
    // rectangles.
    void updateHole();

    int shape() const { return m_shape; }
    QRectF innerRect() const { return m_inner; }
    QRectF outerRect() const { return m_outer; }
    QRegion hole() const { return m_hole; }
    QRegion ring(int shape) const { return m_rings[shape]; }
    QBrush coverBrush() const { return m_brush; }
    const QImage &pictureBuffer() const { return m_picture; }
    // How many times a background picture has been decoded.
    int pictureDecodes() const { return m_pictureDecodes; }
    void buildMenu(QMenu *menu) override;
    void toMustOneRepaint();

public slots:
    void setblank() { setCoverColour(QColor(Qt::black)); }
    void setblue() { setCoverColour(QColor(Qt::blue)); }
    void setgray() { setCoverColour(QColor(Qt::gray)); }
    void setunclarity();
    void setcircle() { setShape(Circle); }
    void settrigon() { setShape(Triangle); }
    void setsquare() { setShape(Square); }
    void setrhombus() { setShape(Rhombus); }
    void setpentagon() { setShape(Pentagon); }
    void setstar() { setShape(Star); }
    void setdefault();
    void backgroundpicture();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void setBackgroundColour(const QColor &colour) override { setCoverColour(colour); }

private:
    void setCoverColour(const QColor &colour);
    void setShape(int shape);
    void defaultHole();
    void readSettings();
    void writeSettings();
    void processingImage(const QString &path);
    void setscope();
    void setCursorShape(const QPoint &p);
    void maskWithoutCompositing();

    int m_doubleClicks = 0;
    bool m_pressed = false;
    int m_shape = Circle;
    QPoint m_press;
    QRegion m_rings[6];
    QRegion m_hole;
    QRect m_innerBounds;
    QRect m_outerBounds;
    QRect m_paintedBounds;
    QRectF m_inner;
    QRectF m_outer;
    QRectF m_innerAtPress;
    QRectF m_outerAtPress;
    bool m_borderPress = false;
    QString m_picturePath;
    QSettings *m_settings = nullptr;
    QBrush m_brush = QBrush(QColor(0, 0, 64));
    QImage m_picture;
    // The background picture as last decoded, and what it was decoded from.
    QImage m_decoded;
    QString m_decodedKey;
    int m_pictureDecodes = 0;
};
