#pragma once

#include "document/FramedFigure.h"
#include "document/StoredPicture.h"

#include <QImage>
#include <QPixmap>
#include <QString>

// A still picture on the page, kept in the document itself.
class Photograph : public FramedFigure
{
public:
    Photograph();
    Photograph(QPixmap pixmap, float x, float y);
    // Read as the kind its suffix names; a file refused leaves an empty
    // picture, with the reason in `status`.
    Photograph(QString path, float x, float y, PictureReader::Status *status = nullptr);
    // A picture already read (StoredPicture::importFile), at its own size.
    Photograph(StoredPicture picture, float x, float y);
    ~Photograph() override;

    // Every pixel, decoded now: for edits and exports. Painting never
    // needs it.
    QImage getImage() const { return FPicture.image(); }
    const StoredPicture &picture() const { return FPicture; }
    float getWidth() const;
    float getHeight() const;
    void setWidth(float w);
    void setHeight(float h);

    BaseFigure *Clone() override;
    int getFigureType() const override { return FigureType::Photograph; }
    void toDraw(QPainter *painter, QBrush *brush) override;
    QRectF getRectF(int flag) override;
    bool getEmpty() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;

private:
    StoredPicture FPicture;
};
