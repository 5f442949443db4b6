#pragma once

#include "document/FigureContainer.h"
#include "document/PictureReader.h"
#include "document/RenderQueue.h"

#include <QByteArray>
#include <QLabel>
#include <QPointer>

#include <memory>

class AnimationPlayer;

// An animated picture on the page. The file's bytes live in the object (and
// in every document holding it); the animation plays in a label over the main
// canvas, and the page image gets a still of the current frame.
//
// Frames are made only while the object's page is shown: each one off the
// board's thread, through the render queue, at the size it is shown. The
// board's thread only draws a frame that is ready (or the last one that was,
// or a placeholder), and the frame timer runs only while the label is shown.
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
    QLabel *getFoLabel() const;
    QByteArray getPictureBytes() const { return m_bytes; }
    // Frames the picture holds (0 when it is not read).
    int frameCount() const { return m_frames; }
    // Whether the frame timer runs: only while the page is shown.
    bool isPlaying() const;
    // The frame shown now (-1 before the first is ready).
    int currentFrame() const;
    // The picture's own size (a GIF's logical screen).
    QSize pictureSize() const { return m_pictureSize; }
    // Files the work on the object's frames under `group` of the render
    // queue (its page), so that leaving the page drops that work.
    void setQueueGroup(quintptr group);

    // Frames made so far by the whole program, and how many of them were
    // made on the board's own thread (none should be): for tests.
    static int framesMade();
    static int framesMadeOnBoardThread();
    // Why a file or record gave no animation (Ok when it did).
    PictureReader::Status pictureStatus() const { return m_status; }

private:
    // The label that plays the frames, on the main canvas.
    void buildPlayer();
    QRect labelRect() const;
    void placeLabel(int x, int y, int w, int h);
    // Starts or stops the frame timer as the visible flag and the canvas say.
    void followVisibility();
    // The first frame at the size `target` is shown, made on the calling thread.
    QImage stillFrame(QPainter *painter, const QRect &target) const;
    // The same frame when the render queue has made it; asked for otherwise
    // (null meanwhile), for a board canvas that repaints when it is ready.
    QImage stillFrameWhenMade(QPainter *painter, const QRect &target) const;
    // The render queue's key of that frame and the job that makes it; false
    // when the object holds no frame to show.
    bool stillFrameKey(QPainter *painter, const QRect &target, QByteArray *key, RenderQueue::Job *job) const;
    static std::shared_ptr<const QByteArray> digestOf(const QByteArray &bytes);

    QPointer<AnimationPlayer> m_label;
    QByteArray m_bytes;
    // Names the picture in the render queue's keys: worked out once, when the
    // bytes come, and shared by the copies; never changed after, so the
    // frames made on other threads read it freely.
    std::shared_ptr<const QByteArray> m_digest = std::make_shared<const QByteArray>();
    PictureReader::Status m_status = PictureReader::Status::Unreadable;
    int m_frames = 0;
    QSize m_pictureSize;
    bool m_visible = true;
    // Set on copies: the frames play once the copy is first drawn.
    bool m_playWhenDrawn = false;
    // Where the label stands while there is none (no canvas, or it is gone).
    QRect m_labelRect;
};

// Registers the media container kinds with the figure readers.
void registerMediaKinds();
