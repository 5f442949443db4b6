#include "document/StringText.h"

#include "document/DocStream.h"
#include "document/FigureAlpha.h"

#include <QPainter>
#include <QPicture>

StringText::StringText() = default;

StringText::StringText(QString html, QPicture *picture, float x, float y, QSize editFrame)
    : FHtml(html), FPicture(picture), FEditFrame(editFrame)
{
    FX = x;
    FY = y;
    takePictureSize();
}

StringText::~StringText()
{
    delete FPicture;
}

void StringText::takePictureSize()
{
    FWidth = FPicture ? float(FPicture->width()) : 0.0f;
    FHeight = FPicture ? float(FPicture->height()) : 0.0f;
}

void StringText::setPicAndHtmlStr(QPicture *picture, QString html)
{
    if (picture != FPicture)
        delete FPicture;
    FPicture = picture;
    takePictureSize();
    FHtml = html;
}

BaseFigure *StringText::Clone()
{
    StringText *t = new StringText();
    t->FHtml = FHtml;
    t->FPicture = FPicture ? new QPicture(*FPicture) : nullptr;
    t->copyFrame(this);
    t->FEditFrame = FEditFrame;
    return t;
}

void StringText::toDraw(QPainter *painter, QBrush *)
{
    if (!painter || !FPicture)
        return;
    inLocalFrame(painter, [&]() {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setRenderHint(QPainter::TextAntialiasing, true);
        painter->drawPicture(QPointF(0, 0), *FPicture);
    });
}

QRectF StringText::getRectF(int)
{
    return cornersBounds();
}

bool StringText::getEmpty()
{
    return FHtml.isEmpty();
}

void StringText::SaveToStream(QDataStream *stream)
{
    *stream << qint16(16) << qint16(0) << FHtml;
    if (FPicture)
        *stream << *FPicture;
    else
        *stream << QPicture();
    writeFrame(stream);
    *stream << FEditFrame;
}

bool StringText::LoadFromStream(QDataStream *stream, float)
{
    *stream >> FHtml;
    // The picture is read by hand so that its stored length is checked against
    // the bytes that are really there before anything is allocated.
    quint32 length = 0;
    *stream >> length;
    if (!DocStream::ok(stream) || qint64(length) > DocStream::bytesLeft(stream))
        return false;
    QByteArray data(int(length), Qt::Uninitialized);
    if (length > 0 && stream->readRawData(data.data(), int(length)) != int(length))
        return false;
    delete FPicture;
    FPicture = new QPicture();
    if (length > 0)
        FPicture->setData(data.constData(), uint(length));
    readFrame(stream);
    *stream >> FEditFrame;
    return DocStream::ok(stream);
}
