#include "document/Photograph.h"

#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/PictureReader.h"

#include <QPainter>

Photograph::Photograph() = default;

Photograph::Photograph(QPixmap pixmap, float x, float y)
    : FPicture(pixmap.toImage())
{
    FX = x;
    FY = y;
    FWidth = FPicture.size().width();
    FHeight = FPicture.size().height();
}

Photograph::Photograph(QString path, float x, float y, PictureReader::Status *status)
{
    // Bounded; a file refused stays an empty picture, which the inserting
    // code reports. A PNG is kept as its bytes and decoded where shown.
    FPicture = StoredPicture::fromFile(path, status);
    FX = x;
    FY = y;
    FWidth = FPicture.size().width();
    FHeight = FPicture.size().height();
}

Photograph::Photograph(StoredPicture picture, float x, float y)
    : FPicture(std::move(picture))
{
    FX = x;
    FY = y;
    FWidth = FPicture.size().width();
    FHeight = FPicture.size().height();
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
    p->FPicture = FPicture;
    p->copyFrame(this);
    return p;
}

void Photograph::toDraw(QPainter *painter, QBrush *)
{
    if (!painter || FPicture.isNull())
        return;
    inLocalFrame(painter, [&]() {
        painter->setRenderHint(QPainter::Antialiasing, true);
        FPicture.draw(painter, QRectF(QPointF(0, 0), QSizeF(FPicture.size())));
    });
}

QRectF Photograph::getRectF(int)
{
    return cornersBounds();
}

bool Photograph::getEmpty()
{
    return FPicture.isNull();
}

void Photograph::SaveToStream(QDataStream *stream)
{
    *stream << qint16(24) << qint16(0);
    FPicture.write(stream);
    writeFrame(stream);
}

bool Photograph::LoadFromStream(QDataStream *stream, float version)
{
    const int v = qRound(version * 10000.0f);
    // Both forms hold the same bytes; older documents had them read as a
    // pixmap, which is a 32-bit picture once painted. Walked, not decoded.
    if (!FPicture.read(stream, v <= 46199))
        return false;
    readFrame(stream);
    return DocStream::ok(stream);
}
