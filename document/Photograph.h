#pragma once

#include "document/FramedFigure.h"

#include <QImage>
#include <QPixmap>
#include <QString>

// A still picture on the page, kept in the document itself.
class Photograph : public FramedFigure
{
public:
    Photograph();
    Photograph(QPixmap pixmap, float x, float y);
    Photograph(QString path, float x, float y);
    ~Photograph() override;

    QImage getImage() const { return FImage; }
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
    QImage FImage;
};
