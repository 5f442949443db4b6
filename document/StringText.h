#pragma once

#include "document/FramedFigure.h"

#include <QSize>
#include <QString>

class QPicture;

// A block of rich text: the editor's HTML, kept for re-editing, and the
// recorded drawing of the rendered text, which is what the page shows.
class StringText : public FramedFigure
{
public:
    StringText();
    StringText(QString html, QPicture *picture, float x, float y, QSize editFrame);
    ~StringText() override;

    QString getHtmlStr() const { return FHtml; }
    void setHtmlStr(QString html) { FHtml = html; }
    void setPicAndHtmlStr(QPicture *picture, QString html);
    QSize getSizeEditFrm() const { return FEditFrame; }
    void setSizeEditFrm(QSize size) { FEditFrame = size; }
    const QPicture *getPicture() const { return FPicture; }

    BaseFigure *Clone() override;
    int getFigureType() const override { return FigureType::StringText; }
    void toDraw(QPainter *painter, QBrush *brush) override;
    QRectF getRectF(int flag) override;
    bool getEmpty() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;

private:
    void takePictureSize();

    QString FHtml;
    QPicture *FPicture = nullptr;
    QSize FEditFrame = QSize(-1, -1);
};
