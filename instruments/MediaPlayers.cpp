#include "instruments/MediaPlayers.h"

#include "services/CMultiLanguage.h"
#include "services/FileUtility.h"

#include <QAudioOutput>
#include <QHBoxLayout>
#include <QLabel>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

static QString playerText(const QString &key, const QString &fallback)
{
    return gLanguage ? gLanguage->getLangStr(QStringLiteral("Player"), key, fallback) : fallback;
}

Player::Player(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_video = new QVideoWidget(this);
    layout->addWidget(m_video, 1);
    auto *bar = new QHBoxLayout;
    m_play = new QToolButton(this);
    m_play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_position = new QSlider(Qt::Horizontal, this);
    m_time = new QLabel(timeString(0, 0), this);
    m_volume = new QSlider(Qt::Horizontal, this);
    m_volume->setRange(0, 100);
    m_volume->setValue(80);
    m_volume->setMaximumWidth(80);
    bar->addWidget(m_play);
    bar->addWidget(m_position, 1);
    bar->addWidget(m_time);
    bar->addWidget(m_volume);
    layout->addLayout(bar);

    m_media = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_audio->setVolume(0.8f);
    // Without any sound device the FFmpeg backend would crash on playing;
    // the picture still plays then, silently.
    if (!QMediaDevices::audioOutputs().isEmpty())
        m_media->setAudioOutput(m_audio);
    m_media->setVideoOutput(m_video);

    connect(m_play, &QToolButton::clicked, this, [this] {
        if (m_media->playbackState() == QMediaPlayer::PlayingState)
            pause();
        else
            play();
    });
    connect(m_media, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState s) {
        m_play->setIcon(style()->standardIcon(s == QMediaPlayer::PlayingState ? QStyle::SP_MediaPause
                                                                              : QStyle::SP_MediaPlay));
    });
    connect(m_media, &QMediaPlayer::durationChanged, this, [this](qint64 d) {
        m_position->setRange(0, int(d));
        updateTime();
    });
    connect(m_media, &QMediaPlayer::positionChanged, this, [this](qint64 p) {
        if (!m_sliderHeld)
            m_position->setValue(int(p));
        updateTime();
    });
    connect(m_position, &QSlider::sliderPressed, this, [this] { m_sliderHeld = true; });
    connect(m_position, &QSlider::sliderReleased, this, [this] {
        m_sliderHeld = false;
        seek(m_position->value());
    });
    connect(m_volume, &QSlider::valueChanged, this,
            [this](int v) { m_audio->setVolume(float(v) / 100.0f); });
    LoadLanguage();
}

Player::~Player() = default;

void Player::Init(const QString &path)
{
    // Only a regular file is handed to the decoder.
    if (FileUtility::isRegularFile(path))
        m_media->setSource(QUrl::fromLocalFile(path));
}

void Player::LoadLanguage()
{
    m_play->setToolTip(playerText(QStringLiteral("btnPlay_hint"), QStringLiteral("Play or pause")));
    m_position->setToolTip(playerText(QStringLiteral("sliderPosition_hint"), QStringLiteral("Position")));
    m_volume->setToolTip(playerText(QStringLiteral("sliderVolume_hint"), QStringLiteral("Volume")));
}

void Player::play() { m_media->play(); }
void Player::pause() { m_media->pause(); }
void Player::seek(qint64 ms) { m_media->setPosition(ms); }

QString Player::timeString(qint64 position, qint64 duration)
{
    const bool hours = duration >= 3600 * 1000;
    auto format = [hours](qint64 ms) {
        const qint64 s = std::max<qint64>(0, ms) / 1000;
        if (hours)
            return QStringLiteral("%1:%2:%3").arg(s / 3600).arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
                .arg(s % 60, 2, 10, QLatin1Char('0'));
        return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    };
    return format(position) + QStringLiteral(" / ") + format(duration);
}

void Player::updateTime()
{
    m_time->setText(timeString(m_media->position(), m_media->duration()));
}

FlashPlayer::FlashPlayer(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_text);
}

void FlashPlayer::Init(const QString &path)
{
    ++m_loads;
    m_text->setText(playerText(QStringLiteral("flashNotSupported"),
                               QStringLiteral("Flash movies cannot be played on this system."))
                    + QStringLiteral("\n") + FileUtility::getNameFromPath(path));
}
