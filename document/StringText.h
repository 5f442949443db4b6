#pragma once

#include "document/FramedFigure.h"
#include "document/TextCost.h"

#include <QByteArray>

#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QPicture;
class QTextDocument;

// A block of rich text: the editor's HTML and its recording of the rendered
// text. The page shows the text laid out from its HTML as the editor laid it
// out; the recording only travels with the text, into files and to peers,
// and is never replayed: a recording read from a file could hold anything.
namespace LessonHtml {
struct Model;
}

class StringText : public FramedFigure
{
public:
    StringText();
    StringText(QString html, QPicture *picture, float x, float y, QSize editFrame);
    ~StringText() override;

    QString getHtmlStr() const { return FHtml; }
    void setHtmlStr(QString html);
    void setPicAndHtmlStr(QPicture *picture, QString html);
    QSize getSizeEditFrm() const { return FEditFrame; }
    void setSizeEditFrm(QSize size);
    // The recording as it is written; never drawn.
    const QPicture *getPicture() const { return FPicture; }

    BaseFigure *Clone() override;
    int getFigureType() const override { return FigureType::StringText; }
    void toDraw(QPainter *painter, QBrush *brush) override;
    QRectF getRectF(int flag) override;
    bool getEmpty() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    qint64 layoutCost() override;

private:
    void takePictureSize();
    void layOutAgain();
    // The text laid out for drawing, made when first needed; null when its
    // HTML is beyond the bounds lesson text is held to.
    QTextDocument *laidOut();
    const std::shared_ptr<const LessonHtml::Model> &model();
    // What the text holds and what it is made of, known without building it.
    const TextCost::Contents &contents();
    const QByteArray &madeOf();

    QString FHtml;
    QPicture *FPicture = nullptr;
    QSize FEditFrame = QSize(-1, -1);
    std::unique_ptr<QTextDocument> FLayout;
    bool FLaidOut = false;
    // The HTML as read into the text model: read once, when the text is
    // read or first shown, and laid out from, here and off the board's
    // thread alike. Never changed once made; a new HTML makes a new one.
    std::shared_ptr<const LessonHtml::Model> FModel;
    std::optional<qint64> FCost;
    std::optional<TextCost::Contents> FContents;
    QByteArray FMadeOf;
};
