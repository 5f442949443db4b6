#pragma once

#include "document/FigureContainer.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

// What Flash and audio/video objects share: only the file's path is kept;
// the page shows a placeholder with the file's name and a badge whose click
// opens a live player laid over the main canvas. The object owns the player.
class MediaPlay : public FigureContainer
{
public:
    ~MediaPlay() override;

    void toDraw(QPainter *painter, bool withSelection, QBrush *brush) override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    void setRect() override;
    QPointF getCenterPoint() override;
    QRectF getOnDrawSizeRect() override;
    int getDragType(float x, float y) override;
    void toMove(float dx, float dy) override;
    void toExtend(float dx, float dy) override;
    void toRotate(float step) override;
    void toSelect(float x, float y) override;
    void toContain(QRectF r, QPointF p) override;
    void toSurround(QRectF r) override;
    bool EraserPath(QPainterPath *eraser, bool partial) override;
    QRectF getDrawRegion() override;

    void setVisible(bool visible, float x = 0, float y = 0);
    void ReInit();
    void toSetbLinkObj(bool on) { m_linkObject = on; }
    void toSetPosAndSize(int x, int y, int width, int height);
    void toSetParent(QWidget *parent);
    void toRotate_step(float a, QPointF p);
    void toExtend_step(float kx, float ky, QPointF p);
    void SetCirclePoint(QPointF p);

    QString getFilePath() const { return m_path; }
    QPointF getPosition() const { return QPointF(m_posX, m_posY); }
    float getObjAngle() const { return m_angle; }
    QPointF getObjScale() const { return QPointF(m_scaleX, m_scaleY); }
    QPointF getCorner(int i) const { return m_corner[i]; }
    QWidget *getPlayer() const { return m_player.data(); }
    const QImage &getPlaceholder() const { return m_placeholder; }

protected:
    MediaPlay(QSize placeholder);
    MediaPlay(QSize placeholder, QString path, float x, float y, int baselineLift);

    virtual qint16 recordId() const = 0;
    virtual int badgeCode() const = 0;
    virtual QString badgePicture() const = 0;
    // A new player widget for the file; parent null in link mode.
    virtual QWidget *createPlayer(QWidget *parent) = 0;
    // Loads the file into the player.
    virtual void initPlayer(QWidget *player) = 0;
    virtual bool reloadsOnShow() const = 0;

    void copyMediaState(const MediaPlay *source);
    void paintPlaceholder(int baselineLift);
    QTransform drawingTransform() const;
    QPolygonF framePolygon() const;

    QString m_path;
    QImage m_placeholder;
    float m_posX = 0, m_posY = 0;
    float m_angle = 0;
    float m_scaleX = 1, m_scaleY = 1;
    QPointF m_corner[4];
    QPointer<QWidget> m_player;
    bool m_linkObject = false;

private:
    void extendBounded(float dx, float dy, int depth);
};

// A Flash movie: there is no Flash runtime here, so its player says so.
class FlashPlay : public MediaPlay
{
public:
    static constexpr qint16 RecordId = 11;
    FlashPlay();
    FlashPlay(QString path, float x, float y);
    FigureContainer *Clone() override;
    bool isFlash() override { return true; }
    bool isMouseIn() const;
    void DeleteMask() {}
    void RecreaterMask() {}
    void AdjustMask() {}

protected:
    qint16 recordId() const override { return RecordId; }
    int badgeCode() const override { return 23; }
    QString badgePicture() const override { return QStringLiteral(":/Other/LinkFlash.png"); }
    QWidget *createPlayer(QWidget *parent) override;
    void initPlayer(QWidget *player) override;
    bool reloadsOnShow() const override { return true; }
};

// A sound or video file, played through Qt Multimedia.
class AudioVideoPlay : public MediaPlay
{
public:
    static constexpr qint16 RecordId = 10;
    AudioVideoPlay();
    AudioVideoPlay(QString path, float x, float y);
    FigureContainer *Clone() override;
    bool isAudioVideo() override { return true; }
    void LoadLanguage();

protected:
    qint16 recordId() const override { return RecordId; }
    int badgeCode() const override { return 22; }
    QString badgePicture() const override { return QStringLiteral(":/Other/LinkVideo.png"); }
    QWidget *createPlayer(QWidget *parent) override;
    void initPlayer(QWidget *player) override;
    bool reloadsOnShow() const override { return false; }
};
