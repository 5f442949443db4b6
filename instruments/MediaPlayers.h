#pragma once

#include <QWidget>

class QLabel;
class QMediaPlayer;
class QAudioOutput;
class QSlider;
class QToolButton;
class QVideoWidget;

// The panel that plays a sound or video over the board: the picture, a
// play/pause button, a position slider with the time, and the volume.
// The multimedia objects are made only when a panel opens.
class Player : public QWidget
{
    Q_OBJECT
public:
    explicit Player(QWidget *parent = nullptr);
    ~Player() override;

    void Init(const QString &path);
    void LoadLanguage();
    void setbLink(bool on) { m_link = on; }

    // "m:ss / m:ss" of a position and a duration in milliseconds; hours
    // appear once the duration reaches one hour.
    static QString timeString(qint64 position, qint64 duration);

    QMediaPlayer *mediaPlayer() const { return m_media; }
    void play();
    void pause();
    void seek(qint64 ms);

private:
    void updateTime();

    QMediaPlayer *m_media = nullptr;
    QAudioOutput *m_audio = nullptr;
    QVideoWidget *m_video = nullptr;
    QToolButton *m_play = nullptr;
    QSlider *m_position = nullptr;
    QSlider *m_volume = nullptr;
    QLabel *m_time = nullptr;
    bool m_link = false;
    bool m_sliderHeld = false;
};

// Stands where a Flash movie would play: no Flash runtime exists here, and
// the panel says so plainly.
class FlashPlayer : public QWidget
{
    Q_OBJECT
public:
    explicit FlashPlayer(QWidget *parent = nullptr);
    void Init(const QString &path);
    void setbLink(bool on) { m_link = on; }
    bool isMouseIn() const { return underMouse(); }
    int loadCount() const { return m_loads; }

private:
    QLabel *m_text = nullptr;
    bool m_link = false;
    int m_loads = 0;
};
