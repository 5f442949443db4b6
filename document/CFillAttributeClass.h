#pragma once

#include "document/StoredPicture.h"

#include <QColor>
#include <QList>
#include <Qt>

class QBrush;
class QDataStream;
class QImage;
class QPainter;
class QPainterPath;
class QPixmap;
class QString;

// How an area is filled: a plain colour (1), a hatch grid (2), a picture (3)
// or a linear gradient (4); any other style fills nothing. A page background
// fill (page-fill flag) paints hatches over the whole viewport and leaves the
// picture to the page. The values of every kind are kept side by side so that
// switching between hatch, picture and gradient loses nothing; only a switch
// to a plain colour frees the others.
//
// Owners keep their own fill: whoever receives one stores a Clone().
class CFillAttributeClass
{
public:
    explicit CFillAttributeClass(bool pageFill = false);
    ~CFillAttributeClass();

    CFillAttributeClass(const CFillAttributeClass &) = delete;
    CFillAttributeClass &operator=(const CFillAttributeClass &) = delete;

    // A new, independent copy (page-fill flag included); the caller owns it.
    CFillAttributeClass *Clone() const;

    int getFillStyle() const { return fillStyle; }
    QColor getColorFillColor() const { return color; }
    int getHatchFillStyle() const { return hatchStyle; }
    QColor getHatchFillForeColor() const { return hatchLineColor; }
    QColor getHatchFillBackColor() const { return hatchBackColor; }
    float getPenWidth() const { return lineWidth; }
    float getHatchFillWidth0() const { return float(spacing1); }
    int getHatchFillLineStyle() const { return hatchLineStyle; }
    // The pointers stay owned by the fill and die when it replaces them.
    // A picture read from a lesson is kept as its stored bytes; asking for
    // its pixels here decodes it whole, for edits, and it is written as
    // pixels from then on.
    QImage *getPicFillImage() const;
    bool hasPicture() const { return picture || !stored.isNull(); }
    QSize pictureSize() const;
    // Draws the picture at its own size with its top left at `at`, from
    // what the render queue has ready while a board canvas paints.
    void drawPicture(QPainter *painter, const QPointF &at) const;
    // The picture alone, as a picture record (a marker, then a PNG).
    void writePicture(QDataStream *stream) const;
    int getGradientFillStyle() const { return gradientStyle; }
    QList<QColor> *getGradientFillColoList() const { return gradientColors; }
    QList<float> *getGradientFillPosList() const { return gradientPositions; }
    int getGradientFillCount() const { return stopCount; }
    bool isPageFill() const { return pageFill; }

    void setFillStyle(int style);
    void setColorFillColor(const QColor &c);
    void setHatchFillAttri(int hatchStyle, const QColor &lineColor, const QColor &backColor,
                           float width, int spacing1, int spacing2, int lineStyle);
    void setPicFillAttri(const QString &path);
    void setPicFillImage(const QImage &image);
    void setPixFillPixmap(const QPixmap &pixmap);
    // Copies the first `count` entries of each list; the caller keeps its lists.
    void setGradientFillAttri(int gradientStyle, QList<QColor> *colors,
                              QList<float> *positions, int count);

    void toFill(QPainter *painter, const QPainterPath &path);
    // The same, for a path cut to what shows: a gradient still spans
    // `bounds`, the bounds of the whole region.
    void toFill(QPainter *painter, const QPainterPath &path, const QRectF &bounds);

    // The pen style of a hatch line style (0 solid, 1 dash, 2 dot,
    // 3 dash-dot, 4 dash-dot-dot).
    static Qt::PenStyle penStyleOf(int lineStyle);

    void SaveToStream(QDataStream *stream) const;
    // Reads into a freshly constructed fill. False when the record is damaged
    // or truncated; the fill then holds whatever was read before the damage.
    bool LoadFromStream(QDataStream *stream, float version);

private:
    void toFillHatchPageBack(QPainter *painter, const QPainterPath &path);
    void toCreateCreateHatchFillBrush();
    void toCreatePicFillBrush();
    void toDeleteGradientFillObj();
    void toDeletePicFillObj();
    void toDeleteHatchObj();

    int fillStyle = 1;
    QColor color = Qt::white;
    bool pageFill = false;
    int hatchStyle = 1;
    QColor hatchLineColor = Qt::black;
    QColor hatchBackColor = Qt::white;
    QBrush *hatchBrush = nullptr;
    float lineWidth = 1.0f;
    int spacing1 = 10;
    int spacing2 = 10;
    int hatchLineStyle = 0;
    void fillWithStored(QPainter *painter, const QPainterPath &path) const;

    mutable QImage *picture = nullptr;
    mutable QBrush *pictureBrush = nullptr;
    // The picture as read, when it has not been made into pixels.
    mutable StoredPicture stored;
    int gradientStyle = 1;
    QList<QColor> *gradientColors = nullptr;
    QList<float> *gradientPositions = nullptr;
    int stopCount = 0;
};
