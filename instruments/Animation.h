#pragma once

#include "document/FigureContainer.h"
#include "document/PictureReader.h"

#include <QByteArray>
#include <QLabel>
#include <QPointer>

class QMovie;

// An animated picture on the page. The file's bytes live in the object (and
// in every document holding it); the animation plays in a label over the main
// canvas, and the page image gets a still of the current frame.
class Animation : public FigureContainer
{
public:
    static constexpr qint16 RecordId = 9;
    // Resizing never takes either side below this.
    static constexpr float MinSide = 40.0f;

    Animation();
    Animation(QString path, float x, float y);
    ~Animation() override;

    FigureContainer *Clone() override;
    void toDraw(QPainter *painter, bool withSelection, QBrush *brush) override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    void setRect() override;
    QPointF getCenterPoint() override;
    QRectF getOnDrawSizeRect() override;
    int getDragType(float x, float y) override;
    void toMove(float dx, float dy) override;
    void toExtend(float dx, float dy) override;
    void toRotate(float angle) override;
    void toSelect(float x, float y) override;
    void toContain(QRectF r, QPointF p) override;
    void toSurround(QRectF r) override;
    bool isAnimation() override { return true; }
    bool EraserPath(QPainterPath *eraser, bool partial) override;
    QRectF getDrawRegion() override;

    void setVisible(bool visible);
    bool getVisible() const { return m_visible; }
    QLabel *getFoLabel() const { return m_label.data(); }
    QByteArray getPictureBytes() const { return m_bytes; }
    QMovie *getMovie() const;
    // Why a file or record gave no animation (Ok when it did).
    PictureReader::Status pictureStatus() const { return m_status; }

private:
    // Buffer, label and movie on the bytes, the label on the main canvas.
    void buildPlayer();
    QRect labelRect() const;
    void placeLabel(int x, int y, int w, int h);

    QPointer<QLabel> m_label;
    QByteArray m_bytes;
    PictureReader::Status m_status = PictureReader::Status::Unreadable;
    bool m_visible = true;
    // Set on copies: the movie starts when the copy is first drawn.
    bool m_playWhenDrawn = false;
    // Where the label stands while there is none (no canvas, or it is gone).
    QRect m_labelRect;
};

// Registers the media container kinds with the figure readers.
void registerMediaKinds();
