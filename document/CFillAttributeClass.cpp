/*
 * Paints a path in the current fill style and keeps the values of the other styles beside it.
 * Setters store values and build the hatch and picture brushes ahead of painting, while a gradient
 * is built at each paint because it depends on the bounds. A picture lives as decoded pixels in
 * picture, with pictureBrush made from them, or as an undecoded record in stored, which
 * getPicFillImage turns into pixels on demand. SaveToStream and LoadFromStream must keep the same
 * field order. The brushes, picture and gradient lists belong to the fill and are freed by the
 * toDelete methods.
 */
#include "document/CFillAttributeClass.h"

#include "document/DocStream.h"
#include "document/PictureReader.h"

#include <QBrush>
#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// A stored record may carry a spacing of 0 or less; painting with it would
// never leave the page-hatch loop, so every use goes through this.
int usableSpacing(int spacing)
{
    return std::max(1, spacing);
}

// The tile is one spacing wide and high; a damaged record must not make it
// gigabytes large. Real hatches are far below this.
constexpr int kMaxTileSide = 2048;

// Clamps to 1..2048: a spacing of -5 gives 1, 10 stays 10, and 5000 gives 2048.
int tileSide(int spacing)
{
    return std::min(usableSpacing(spacing), kMaxTileSide);
}

// A damaged record may hold a width that is no number at all.
float usableWidth(float width)
{
    // The finite test is needed because NaN fails every comparison and would pass straight through
    // std::min. A width of 0 is let through; Qt draws such a pen one pixel wide.
    if (!std::isfinite(width) || width < 0.0f)
        return 1.0f;
    return std::min(width, float(kMaxTileSide));
}


// On-disk size of one gradient stop: a colour record and a double.
constexpr qint64 kStopRecordBytes = 1 + 5 * 2 + 8;

bool streamOk(const QDataStream *stream)
{
    return stream->status() == QDataStream::Ok;
}

} // namespace

// Unknown values fall back to a solid line, so an odd number in a record still paints.
Qt::PenStyle CFillAttributeClass::penStyleOf(int lineStyle)
{
    switch (lineStyle) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

CFillAttributeClass::CFillAttributeClass(bool pageFill)
    : pageFill(pageFill)
{
}

CFillAttributeClass::~CFillAttributeClass()
{
    toDeleteHatchObj();
    toDeletePicFillObj();
    toDeleteGradientFillObj();
}

// Copies what the raw pointers refer to, since both fills delete their own objects. Sharing a
// pointer would free it twice.
CFillAttributeClass *CFillAttributeClass::Clone() const
{
    auto *copy = new CFillAttributeClass(pageFill);
    copy->fillStyle = fillStyle;
    copy->color = color;
    copy->hatchStyle = hatchStyle;
    copy->hatchLineColor = hatchLineColor;
    copy->hatchBackColor = hatchBackColor;
    copy->lineWidth = lineWidth;
    copy->spacing1 = spacing1;
    copy->spacing2 = spacing2;
    copy->hatchLineStyle = hatchLineStyle;
    if (hatchBrush)
        copy->hatchBrush = new QBrush(*hatchBrush);
    if (picture)
        copy->picture = new QImage(*picture);
    if (pictureBrush)
        copy->pictureBrush = new QBrush(*pictureBrush);
    // Copied alongside picture, because both can be present: getPicFillImage keeps the record when
    // its pixels could not be had.
    copy->stored = stored;
    copy->gradientStyle = gradientStyle;
    // A stop count is only meaningful with both lists, so a fill with one of them missing is
    // copied with a count of 0.
    if (gradientColors && gradientPositions) {
        copy->gradientColors = new QList<QColor>(*gradientColors);
        copy->gradientPositions = new QList<float>(*gradientPositions);
        copy->stopCount = stopCount;
    } else {
        if (gradientColors)
            copy->gradientColors = new QList<QColor>(*gradientColors);
        if (gradientPositions)
            copy->gradientPositions = new QList<float>(*gradientPositions);
        copy->stopCount = 0;
    }
    return copy;
}

void CFillAttributeClass::setFillStyle(int style)
{
    // Only style 1 frees anything here. A switch to style 2 builds no brush; toFill makes a
    // missing one at the first paint.
    fillStyle = style;
    if (style == 1) {
        toDeleteHatchObj();
        toDeletePicFillObj();
        toDeleteGradientFillObj();
    }
}

void CFillAttributeClass::setColorFillColor(const QColor &c)
{
    color = c;
}

void CFillAttributeClass::setHatchFillAttri(int style, const QColor &lineColor,
                                            const QColor &backColor, float width,
                                            int s1, int s2, int lineStyle)
{
    hatchStyle = style;
    hatchLineColor = lineColor;
    hatchBackColor = backColor;
    lineWidth = width;
    spacing1 = s1;
    spacing2 = s2;
    hatchLineStyle = lineStyle;
    // Page fills draw their hatch lines straight from these values at paint time and need no tile
    // brush.
    if (style >= 1 && style <= 6 && !pageFill)
        toCreateCreateHatchFillBrush();
}

void CFillAttributeClass::setPicFillAttri(const QString &path)
{
    // Also drops any stored record, so that writePicture later writes the new pixels and not the
    // old bytes.
    toDeletePicFillObj();
    picture = new QImage(PictureReader::decodeFile(path));
    toCreatePicFillBrush();
}

void CFillAttributeClass::setPicFillImage(const QImage &image)
{
    toDeletePicFillObj();
    picture = new QImage(image);
    toCreatePicFillBrush();
}

void CFillAttributeClass::setPixFillPixmap(const QPixmap &pixmap)
{
    toDeletePicFillObj();
    picture = new QImage(pixmap.size(), QImage::Format_ARGB32);
    // Cleared so that transparent parts of the pixmap stay transparent.
    picture->fill(Qt::transparent);
    // A null pixmap has size 0 by 0 and yields a null image, on which a painter cannot be opened.
    if (!pixmap.isNull()) {
        // The painter's scope ends before the brush is made, so the drawing is finished when the
        // image is shared with the brush.
        QPainter p(picture);
        p.drawPixmap(0, 0, pixmap);
    }
    toCreatePicFillBrush();
}

void CFillAttributeClass::setGradientFillAttri(int style, QList<QColor> *colors,
                                               QList<float> *positions, int count)
{
    toDeleteGradientFillObj();
    gradientStyle = style;
    // Never copy more than the caller actually handed over.
    int n = std::max(0, count);
    // The shortest of count and the two lists wins: a count of 5 with 3 colours and 4 positions
    // keeps 3 stops.
    if (colors)
        n = std::min<int>(n, colors->size());
    if (positions)
        n = std::min<int>(n, positions->size());
    // A stop needs both a colour and a position, so a missing list means no stops at all.
    if (!colors || !positions)
        n = 0;
    stopCount = n;
    // Both lists are created even when there are no stops, so after this call the getters return
    // empty lists rather than null.
    gradientColors = new QList<QColor>();
    gradientPositions = new QList<float>();
    for (int i = 0; i < n; ++i) {
        gradientColors->append(colors->at(i));
        gradientPositions->append(positions->at(i));
    }
}

void CFillAttributeClass::toFill(QPainter *painter, const QPainterPath &path)
{
    // Without separate bounds a gradient spans the path's own bounding box.
    toFill(painter, path, path.boundingRect());
}

void CFillAttributeClass::toFill(QPainter *painter, const QPainterPath &path, const QRectF &bounds)
{
    if (!painter)
        return;
    switch (fillStyle) {
    case 1:
        painter->fillPath(path, QBrush(color));
        break;
    case 2:
        // The page hatch covers the whole viewport, so the path plays no part in it.
        if (pageFill) {
            toFillHatchPageBack(painter, path);
        } else {
            // A hatch chosen without ever setting its values paints the
            // default grid rather than nothing.
            if (!hatchBrush)
                toCreateCreateHatchFillBrush();
            painter->fillPath(path, *hatchBrush);
        }
        break;
    // Decoded pixels come first. The stored record is used only while no brush exists, which is
    // the state after loading a picture that nobody has asked to edit.
    case 3:
        if (pageFill)
            painter->fillPath(path, QBrush(color));
        else if (pictureBrush)
            painter->fillPath(path, *pictureBrush);
        else if (!stored.isNull())
            fillWithStored(painter, path);
        break;
    case 4: {
        const QRectF &r = bounds;
        QPointF start(r.x(), r.y());
        // The default axis runs left to right along the top edge. For bounds at (10, 20) sized 100
        // by 50 it goes from (10, 20) to (110, 20); style 2 ends at (10, 70), style 3 at (110,
        // 70), and style 4 runs from (110, 70) back to (10, 20).
        QPointF end(r.x() + r.width(), r.y());
        switch (gradientStyle) {
        case 2:
            end = QPointF(r.x(), r.y() + r.height());
            break;
        case 3:
            end = QPointF(r.x() + r.width(), r.y() + r.height());
            break;
        case 4:
            start = QPointF(r.x() + r.width(), r.y() + r.height());
            end = QPointF(r.x(), r.y());
            break;
        default:
            break;
        }
        QLinearGradient gradient(start, end);
        if (gradientColors && gradientPositions) {
            // The count is checked against both lists again, because the getters hand out the
            // lists and callers can change their length.
            const int n = std::min<int>({stopCount, int(gradientColors->size()),
                                         int(gradientPositions->size())});
            for (int i = 0; i < n; ++i) {
                // A position that is NaN fails both comparisons below and is skipped as well.
                const qreal pos = gradientPositions->at(i);
                // Qt drops stops outside 0..1 with a warning; a damaged
                // file should not spam the log.
                if (pos >= 0.0 && pos <= 1.0)
                    gradient.setColorAt(pos, gradientColors->at(i));
            }
        }
        // If no stop was accepted, Qt paints its default gradient from black to white.
        painter->fillPath(path, QBrush(gradient));
        break;
    }
    default:
        break;
    }
}

void CFillAttributeClass::toFillHatchPageBack(QPainter *painter, const QPainterPath &)
{
    const QRect viewport = painter->viewport();
    const qreal W = viewport.width();
    const qreal H = viewport.height();
    // An empty viewport has nothing to paint, and the height and width are divided or compared
    // below.
    if (W < 1 || H < 1)
        return;

    QPen pen(hatchLineColor, usableWidth(lineWidth), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setStyle(penStyleOf(hatchLineStyle));

    painter->fillRect(QRectF(viewport), hatchBackColor);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen);

    // The spacing is at least 1 here, which is what makes the loops below advance and end.
    const int is1 = usableSpacing(spacing1);
    const qreal s1 = is1;
    const qreal s2 = usableSpacing(spacing2);

    // Starts at 1 and stops before the edge, so no line lies on the border: a height of 100 with
    // spacing 10 gives nine lines, at 10 to 90.
    auto horizontal = [&] {
        for (int k = 1; k * s2 < H; ++k)
            painter->drawLine(QLineF(0, k * s2, W, k * s2));
    };
    auto vertical = [&] {
        for (int k = 1; k * s1 < W; ++k)
            painter->drawLine(QLineF(k * s1, 0, k * s1, H));
    };
    // Diagonals follow the viewport's own diagonal, spaced s1 apart along x.
    auto diagonal = [&](bool back) {
        // With less than one step across the width there is no room for a diagonal pattern.
        if (W / s1 < 1)
            return;
        // The step down y that matches one step of s1 along x. A viewport of 800 by 600 with
        // spacing 10 has 80 steps, so t is 7.5. For i = 2 the lines run from (20, 0) to (800, 585)
        // and from (0, 15) to (780, 600), both with the slope of the full diagonal.
        const qreal t = H / (W / s1);
        for (int i = 0;; ++i) {
            const qreal x = qreal(i * is1);
            const qreal y = i * t;
            // This is the loop's only exit; x grows by at least 1 each round, so it is reached.
            if (x > W || y > H)
                break;
            if (!back) {
                painter->drawLine(QLineF(x, 0, W, H - y));
                // At i = 0 both lines would be the main diagonal itself, so it is drawn once. The
                // later rounds add one line on each side of it.
                if (i > 0)
                    painter->drawLine(QLineF(0, y, W - x, H));
            } else {
                // The same pair mirrored left to right, running from the top right to the bottom
                // left.
                painter->drawLine(QLineF(W - x, 0, 0, H - y));
                if (i > 0)
                    painter->drawLine(QLineF(W, y, x, H));
            }
        }
    };

    switch (hatchStyle) {
    case 1: horizontal(); break;
    case 2: vertical(); break;
    case 3: horizontal(); vertical(); break;
    case 4: diagonal(false); break;
    case 5: diagonal(true); break;
    case 6: diagonal(false); diagonal(true); break;
    default: break;
    }
}

// Builds one tile that the brush repeats, spacing1 wide and spacing2 high, so one line per tile
// gives lines one spacing apart. It must run again whenever a hatch value changes, since the brush
// holds finished pixels.
void CFillAttributeClass::toCreateCreateHatchFillBrush()
{
    toDeleteHatchObj();
    const int w = tileSide(spacing1);
    const int h = tileSide(spacing2);
    const float p = usableWidth(lineWidth);

    // An image rather than a pixmap, so that records can be read without a
    // GUI application (conversion tools, tests).
    QImage tile(w, h, QImage::Format_ARGB32_Premultiplied);
    tile.fill(hatchBackColor);
    {
        // The inner scope ends the painter before the brush takes the tile.
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(hatchLineColor, p, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // Moves the line in from the far edge by the pen width: a tile 10 high with width 1 gets
        // its line at 9.
        const int hp = int(h - p);
        const int wp = int(w - p);
        auto style1 = [&] { painter.drawLine(QLine(0, hp, w, hp)); };
        auto style2 = [&] { painter.drawLine(QLine(wp, 0, wp, h)); };
        // Two half diagonals that meet those of the neighbouring tiles. In a 10 by 10 tile they
        // run from (5, 0) to (10, 5) and from (0, 5) to (5, 10); the first leaves at the right
        // edge at height 5, just where the next tile's second one begins.
        auto style4 = [&] {
            painter.drawLine(QLine(w / 2, 0, w, h / 2));
            painter.drawLine(QLine(0, h / 2, w / 2, h));
        };
        // The mirror image of style4; style 6 draws both and gets a crossed pattern.
        auto style5 = [&] {
            painter.drawLine(QLine(w / 2, 0, 0, h / 2));
            painter.drawLine(QLine(w, h / 2, w / 2, h));
        };
        switch (hatchStyle) {
        case 2: style2(); break;
        case 3: style1(); style2(); break;
        case 4: style4(); break;
        case 5: style5(); break;
        case 6: style4(); style5(); break;
        // Style 1 and unknown styles share the horizontal line. A brush is made in every case,
        // which toFill relies on when it dereferences hatchBrush.
        default: style1(); break;
        }
    }
    hatchBrush = new QBrush(tile);
}

// Decodes at the first request and keeps the result, which is why the picture members are mutable.
// Returns null when the fill has no picture.
QImage *CFillAttributeClass::getPicFillImage() const
{
    if (!picture && !stored.isNull()) {
        picture = new QImage(stored.image());
        // Bytes that could not be had as they were read stay where they
        // are, so that writing the fill fails rather than storing nothing.
        if (!picture->isNull() || !stored.inFile())
            stored = StoredPicture();
        // toFill prefers pictureBrush, so a fill that shows its picture needs one as soon as the
        // pixels replace the record.
        if (fillStyle == 3)
            pictureBrush = new QBrush(*picture);
    }
    return picture;
}

QSize CFillAttributeClass::pictureSize() const
{
    // The size of an undecoded picture comes from its record, so asking for it does not cause a
    // decode.
    if (picture)
        return picture->size();
    return stored.size();
}

void CFillAttributeClass::drawPicture(QPainter *painter, const QPointF &at) const
{
    if (!painter)
        return;
    // Once an image object exists it decides alone: a null image draws nothing and the record is
    // not consulted.
    if (picture) {
        if (!picture->isNull())
            painter->drawImage(at, *picture);
        return;
    }
    stored.draw(painter, QRectF(at, QSizeF(stored.size())));
}

void CFillAttributeClass::writePicture(QDataStream *stream) const
{
    // Pixels are written only when no record is left. An untouched picture, or one whose decoding
    // failed with the record kept, is written from the record.
    if (picture && stored.isNull())
        StoredPicture::writePixels(stream, *picture);
    else
        stored.write(stream);
}

void CFillAttributeClass::fillWithStored(QPainter *painter, const QPainterPath &path) const
{
    // Tiled at the picture's own size, as a brush of its pixels would be,
    // from pixels made at the size the tiles are shown.
    const QSizeF whole(stored.size());
    QImage tile = stored.pixelsFor(painter, whole);
    if (tile.isNull()) {
        painter->fillPath(path, StoredPicture::placeholderColour());
        return;
    }
    QBrush brush(tile);
    // Stretches the tile back to the picture's full size. If a picture of 1000 by 500 came back as
    // 250 by 125 pixels, the scale is 4 both ways and each repeat still covers 1000 by 500.
    brush.setTransform(QTransform::fromScale(whole.width() / tile.width(), whole.height() / tile.height()));
    const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
    // The scaled tile is smoothed, and the painter's own setting is put back afterwards so that
    // later drawing is unaffected.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->fillPath(path, brush);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void CFillAttributeClass::toCreatePicFillBrush()
{
    delete pictureBrush;
    // Cleared first, so with no decoded picture the brush stays null and toFill goes on to the
    // stored record.
    pictureBrush = nullptr;
    if (picture)
        pictureBrush = new QBrush(*picture);
}

void CFillAttributeClass::toDeleteGradientFillObj()
{
    delete gradientColors;
    gradientColors = nullptr;
    delete gradientPositions;
    gradientPositions = nullptr;
    // Reset together with the lists, so that no count outlives the entries it describes.
    stopCount = 0;
}

void CFillAttributeClass::toDeletePicFillObj()
{
    delete pictureBrush;
    pictureBrush = nullptr;
    delete picture;
    picture = nullptr;
    // The record is part of the picture too; if it stayed, hasPicture would still report one.
    stored = StoredPicture();
}

void CFillAttributeClass::toDeleteHatchObj()
{
    delete hatchBrush;
    hatchBrush = nullptr;
}

void CFillAttributeClass::SaveToStream(QDataStream *stream) const
{
    QDataStream &s = *stream;
    // Integers are written as qint32 to fix their size in the file, and the loader reads the same
    // types in the same order.
    s << qint32(fillStyle) << color << qint32(hatchStyle) << hatchLineColor
      << hatchBackColor << lineWidth << qint32(spacing1) << qint32(spacing2)
      << qint32(hatchLineStyle);
    // Tells the loader whether a picture record follows; with 0 the gradient part comes next.
    s << qint64(hasPicture() ? 1 : 0);
    if (hasPicture())
        writePicture(stream);
    const bool lists = gradientColors && gradientPositions;
    // Writes the smallest of the count and both list lengths, so the two loops below stay inside
    // their lists and the stored count matches what follows.
    const qint32 n = lists ? qint32(std::min<qsizetype>(
                                 {qsizetype(stopCount), gradientColors->size(),
                                  gradientPositions->size()}))
                           : 0;
    s << qint32(gradientStyle) << n;
    if (n > 0) {
        // All colours come first and then all positions, not in pairs.
        for (int i = 0; i < n; ++i)
            s << gradientColors->at(i);
        for (int i = 0; i < n; ++i)
            s << gradientPositions->at(i);
    }
}

bool CFillAttributeClass::LoadFromStream(QDataStream *stream, float)
{
    if (!stream || !stream->device())
        return false;
    QDataStream &s = *stream;
    // The head is read into locals, and the members are set only after the stream has proved good,
    // so a damaged head leaves the fill as it was.
    qint32 style = 0, hStyle = 0, sp1 = 0, sp2 = 0, lStyle = 0;
    QColor c, lineC, backC;
    float width = 0;
    DocIn(stream) >> style >> c >> hStyle >> lineC >> backC >> width >> sp1 >> sp2 >> lStyle;
    // The hatch line is painted with this width.
    DocStream::require(stream, width >= 0 && width <= DocStream::MaxPenWidth);
    if (!streamOk(stream))
        return false;
    fillStyle = style;
    color = c;
    hatchStyle = hStyle;
    hatchLineColor = lineC;
    hatchBackColor = backC;
    lineWidth = width;
    spacing1 = sp1;
    spacing2 = sp2;
    hatchLineStyle = lStyle;

    qint64 marker = 0;
    s >> marker;
    if (!streamOk(stream))
        return false;
    toDeletePicFillObj();
    if (marker != 0) {
        // Walked and kept as read: decoded only where it is shown.
        if (!stored.read(stream))
            return false;
        // The marker announced a picture but the record was empty. An empty image keeps hasPicture
        // true, so saving writes the marker again.
        if (stored.isNull())
            picture = new QImage();
    }

    qint32 gStyle = 0, n = 0;
    s >> gStyle >> n;
    // A negative count cannot come from a valid record and is refused before it reaches reserve.
    if (!streamOk(stream) || n < 0)
        return false;
    // Checks that the announced stops can fit in the bytes left, before memory is reserved for
    // them. At 19 bytes each, 3 stops need 57. The product is taken in 64 bits so that a huge
    // count cannot wrap round.
    if (n > 0 && qint64(n) * kStopRecordBytes > s.device()->bytesAvailable())
        return false;
    toDeleteGradientFillObj();
    gradientStyle = gStyle;
    if (n > 0) {
        auto *colors = new QList<QColor>();
        auto *positions = new QList<float>();
        colors->reserve(n);
        positions->reserve(n);
        for (int i = 0; i < n; ++i) {
            QColor stop;
            DocIn(stream) >> stop;
            colors->append(stop);
        }
        DocIn in(stream);
        for (int i = 0; i < n; ++i) {
            float pos = 0;
            in >> pos;
            positions->append(pos);
        }
        // Handed to the fill before the status check, so that a truncated record still leaves the
        // lists owned and freed.
        gradientColors = colors;
        gradientPositions = positions;
        stopCount = n;
        if (!streamOk(stream))
            return false;
    }

    // Only the style in use gets its brush now. For a picture still held as a record this leaves
    // the brush null, and toFill paints from the record.
    if (fillStyle == 3)
        toCreatePicFillBrush();
    else if (fillStyle == 2)
        toCreateCreateHatchFillBrush();
    return true;
}
