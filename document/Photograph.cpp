#include "document/Photograph.h"

#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/PictureReader.h"

#include <QPainter>

Photograph::Photograph() = default;

Photograph::Photograph(QPixmap pixmap, float x, float y)
    : FImage(pixmap.toImage())
{
    FX = x;
    FY = y;
    FWidth = FImage.width();
    FHeight = FImage.height();
}

Photograph::Photograph(QString path, float x, float y)
{
    // Read as the kind its suffix names, bounded; a file refused stays an
    // empty picture, which the inserting code reports.
    FImage = PictureReader::decodeFile(path);
    FX = x;
    FY = y;
    FWidth = FImage.width();
    FHeight = FImage.height();
}

Photograph::~Photograph() = default;

float Photograph::getWidth() const
{
    return FWidth * qAbs(FXScale);
}

float Photograph::getHeight() const
{
    return FHeight * qAbs(FYScale);
}

void Photograph::setWidth(float w)
{
    // A zero scale or size carries no direction and no ratio to keep.
    if (FXScale == 0.0f || FWidth == 0.0f)
        return;
    FXScale = (FXScale / qAbs(FXScale)) * w / FWidth;
}

void Photograph::setHeight(float h)
{
    if (FYScale == 0.0f || FHeight == 0.0f)
        return;
    FYScale = (FYScale / qAbs(FYScale)) * h / FHeight;
}

BaseFigure *Photograph::Clone()
{
    Photograph *p = new Photograph();
    // Shared until one of the two changes its picture: undo copies the page
    // at every change, and a photo is tens of megabytes.
    p->FImage = FImage;
    p->copyFrame(this);
    return p;
}

void Photograph::toDraw(QPainter *painter, QBrush *)
{
    if (!painter || FImage.isNull())
        return;
    inLocalFrame(painter, [&]() {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->drawImage(QPointF(0, 0), FImage);
    });
}

QRectF Photograph::getRectF(int)
{
    return cornersBounds();
}

bool Photograph::getEmpty()
{
    return FImage.isNull();
}

void Photograph::SaveToStream(QDataStream *stream)
{
    *stream << qint16(24) << qint16(0);
    DocStream::writeImage(stream, FImage);
    writeFrame(stream);
}

bool Photograph::LoadFromStream(QDataStream *stream, float version)
{
    const int v = qRound(version * 10000.0f);
    // Both forms hold the same bytes; older documents had them read as a
    // pixmap, which is a 32-bit picture once painted.
    QImage stored;
    if (!PictureReader::readStored(stream, &stored))
        return false;
    if (v > 46199 || stored.isNull()) {
        FImage = stored;
    } else {
        FImage = QImage(stored.size(), QImage::Format_ARGB32);
        // Cleared first so that transparent parts of the pixmap stay transparent.
        FImage.fill(Qt::transparent);
        QPainter p(&FImage);
        p.drawImage(0, 0, stored);
    }
    readFrame(stream);
    return DocStream::ok(stream);
}
