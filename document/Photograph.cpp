#include "document/Photograph.h"

#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "services/FileUtility.h"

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
    // Never a pipe or device: the reader would block or read without end.
    if (FileUtility::isRegularFile(path))
        FImage = QImage(path);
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
    if (v > 46199) {
        *stream >> FImage;
    } else {
        QPixmap pixmap;
        *stream >> pixmap;
        FImage = QImage();
        if (!pixmap.isNull()) {
            FImage = QImage(pixmap.size(), QImage::Format_ARGB32);
            // Cleared first so that transparent parts of the pixmap stay transparent.
            FImage.fill(Qt::transparent);
            QPainter p(&FImage);
            p.drawPixmap(0, 0, pixmap);
        }
    }
    readFrame(stream);
    return DocStream::ok(stream);
}
