#include "document/StringText.h"

#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/PictureCheck.h"
#include "document/TextRecording.h"
#include "document/LessonHtml.h"

#include <QPainter>
#include <QPicture>
#include <cmath>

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
    // A frame squeezed flat shows nothing, and glyphs painted through such a
    // transform took seconds.
    if (std::fabs(FXScale) < 1e-4f || std::fabs(FYScale) < 1e-4f)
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
    // Text nested or sized far beyond what the editor writes would hold the
    // board when opened for editing: damage.
    if (!DocStream::require(stream, LessonHtml::withinBounds(FHtml)))
        return false;
    // The picture is read by hand so that its stored length is checked against
    // the bytes that are really there before anything is allocated.
    quint32 length = 0;
    *stream >> length;
    if (!DocStream::ok(stream) || qint64(length) > DocStream::bytesLeft(stream))
        return false;
    QByteArray data(int(length), Qt::Uninitialized);
    if (length > 0 && stream->readRawData(data.data(), int(length)) != int(length))
        return false;
    readFrame(stream);
    *stream >> FEditFrame;
    if (!DocStream::ok(stream))
        return false;
#ifdef LUMENTA_FUZZING
    // The fuzzer's changes to a recording would all stop at its checksum;
    // here it is made to match, so that the check below sees them.
    if (data.size() >= 10 && data.startsWith("QPIC")) {
        const quint16 sum = PictureCheck::checksum(data);
        data[4] = char(sum >> 8);
        data[5] = char(sum & 0xff);
    }
#endif
    delete FPicture;
    FPicture = nullptr;
    // The painting library replays a recording without bounds; one this
    // build's writer could not have made is not replayed, and the text is
    // drawn again from its HTML instead.
    if (PictureCheck::isSound(data)) {
        FPicture = new QPicture();
        if (length > 0)
            FPicture->setData(data.constData(), uint(length));
    } else {
        const int width = FEditFrame.width() > 0 ? TextRecording::textWidthInFrame(FEditFrame.width()) : -1;
        FPicture = TextRecording::recordHtml(FHtml, width);
    }
    // Text that records beyond the bounds is damage as well.
    return DocStream::require(stream, FPicture != nullptr);
}
