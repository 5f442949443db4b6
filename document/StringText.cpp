#include "document/StringText.h"

#include "document/DocStream.h"
#include "document/FigureAlpha.h"
#include "document/LessonHtml.h"
#include "document/LessonTextModel.h"
#include "document/FrameBudget.h"
#include "document/TextCost.h"
#include "document/TextRecording.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <QPicture>
#include <QTextDocument>
#include <algorithm>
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

void StringText::layOutAgain()
{
    FLayout.reset();
    FLaidOut = false;
    FModel.reset();
    FCost.reset();
    FContents.reset();
    FMadeOf.clear();
}

void StringText::setHtmlStr(QString html)
{
    FHtml = html;
    layOutAgain();
}

void StringText::setSizeEditFrm(QSize size)
{
    FEditFrame = size;
    layOutAgain();
}

qint64 StringText::layoutCost()
{
    if (!FCost)
        FCost = TextRecording::layoutCost(FHtml, FEditFrame, QSizeF(FWidth, FHeight));
    // Text beyond the bounds is never laid out.
    return std::max<qint64>(0, *FCost);
}

QTextDocument *StringText::laidOut()
{
    // Built once, when first drawn here, and kept for every later paint.
    if (!FLaidOut) {
        FLayout = TextRecording::layOut(*model(), FEditFrame, QSizeF(FWidth, FHeight));
        FLaidOut = true;
    }
    return FLayout.get();
}

const std::shared_ptr<const LessonHtml::Model> &StringText::model()
{
    if (!FModel)
        FModel = std::make_shared<const LessonHtml::Model>(LessonHtml::read(FHtml));
    return FModel;
}

const TextCost::Contents &StringText::contents()
{
    if (!FContents)
        FContents = TextCost::htmlContents(FHtml, FrameBudget::kCountedChars);
    return *FContents;
}

const QByteArray &StringText::madeOf()
{
    if (FMadeOf.isEmpty()) {
        QDataStream out(&FMadeOf, QIODevice::WriteOnly);
        out << QByteArray("text") << FrameBudget::digestOf(FHtml) << FEditFrame << FWidth << FHeight;
    }
    return FMadeOf;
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
    layOutAgain();
}

BaseFigure *StringText::Clone()
{
    StringText *t = new StringText();
    t->FHtml = FHtml;
    // Never changed once made: the copy reads the same.
    t->FModel = FModel;
    t->FPicture = FPicture ? new QPicture(*FPicture) : nullptr;
    t->copyFrame(this);
    t->FEditFrame = FEditFrame;
    return t;
}

void StringText::toDraw(QPainter *painter, QBrush *)
{
    if (!painter)
        return;
    // A frame squeezed flat shows nothing, and glyphs painted through such a
    // transform took seconds.
    if (std::fabs(FXScale) < 1e-4f || std::fabs(FYScale) < 1e-4f)
        return;
    if (FLaidOut && !FLayout)
        return;
    const QSizeF size(FWidth, FHeight);
    inLocalFrame(painter, [&]() {
        FrameBudget::Paint paint;
        paint.content = madeOf();
        paint.bounds = QRectF(QPointF(0, 0), size);
        const double largest = std::max(contents().largestPixels, 24.0);
        const double scale = FrameBudget::scaleOf(painter);
        paint.bound = FrameBudget::textBound(contents(), largest * scale, FrameBudget::deviceArea(painter),
                                             !FLaidOut, scale * scale * size.width() * size.height());
        paint.direct = [this, size](QPainter *p) {
            if (QTextDocument *text = laidOut())
                TextRecording::drawInFrame(p, text, size);
        };
        // Built afresh from copies: the figure may change meanwhile.
        paint.fromCopies = [model = model(), frame = FEditFrame, size](QPainter *p) {
            if (const auto text = TextRecording::layOut(*model, frame, size, TextRecording::Use::DrawnOnce))
                TextRecording::drawInFrame(p, text.get(), size);
        };
        paint.cheap = [size](QPainter *p) { FrameBudget::drawFrame(p, QRectF(QPointF(0, 0), size)); };
        paint.draw(painter);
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
    // The recording is taken as bytes, its stored length checked against
    // the bytes that are really there before anything is allocated, and
    // kept only to be written again.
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
    // Unset, or a frame the board could show; the layout's arithmetic
    // works on it.
    const auto frameSide = [](int side) { return side == -1 || (side >= 0 && side <= DocStream::MaxStoredReal); };
    if (!DocStream::require(stream, frameSide(FEditFrame.width()) && frameSide(FEditFrame.height())))
        return false;
    delete FPicture;
    FPicture = new QPicture();
    if (length > 0)
        FPicture->setData(data.constData(), uint(length));
    // The text is drawn from its HTML; text longer, nested or sized beyond
    // what the editor writes is damage. What laying it out costs is paid
    // where it is shown, never weighed here: a text the editor took opens.
    layOutAgain();
    return DocStream::require(stream, model()->complete);
}
